// What the kinds' mission tests share: data faults that stop the mission
// before it starts.
#pragma once

#include "tests/runner/FightRun.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kindtest {

// A file of the run replaced by the text, and the message it stops with.
struct BadData {
    std::string name;
    std::string file;
    std::string text;
    std::string message;
};

// Each case in a run of its own, with its file replaced.
inline void ExpectStopsBeforeTheMission(const std::function<runner::ProgramRun()>& makeRun,
                                        const std::vector<BadData>& cases)
{
    for (const BadData& c : cases) {
        SCOPED_TRACE(c.name);
        runner::ProgramRun run = makeRun();
        run.data.Add(c.file, fixturegen::TextBytes(c.text));
        EXPECT_EQ(runner::StopsBeforeTheMission(std::move(run), c.message), "");
    }
}

} // namespace kindtest

// What the kinds' mission tests share: data faults that stop the mission
// before it starts.
#pragma once

#include "tests/runner/FightRun.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kindtest {

// The run (an old result put on its disk) stops before the mission starts:
// the program exits with code 0 and the message on the console, and the
// old result stays as it was.
inline void ExpectStopsBeforeTheMission(runner::ProgramRun run, const std::string& message)
{
    const char* fightOut = "dat\\save\\fightout.des";
    const std::string old = "[Destination]\r\nDestination = old\r\n";
    run.timeLimit = 10.0;
    run.data.Add(fightOut, fixturegen::TextBytes(old));
    const runner::RunResult result = runner::Run(run);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.console.find(message), std::string::npos) << result.console;
    const std::vector<std::uint8_t> out = result.ReadFile(fightOut);
    EXPECT_EQ(std::string(out.begin(), out.end()), old);
}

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
        ExpectStopsBeforeTheMission(std::move(run), c.message);
    }
}

} // namespace kindtest

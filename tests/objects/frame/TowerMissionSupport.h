// What the gun tower's and torpedo tower's mission tests share: the data
// faults that stop the mission before it starts, run one by one.
#pragma once

#include "tests/runner/FightRun.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace towertest {

// A file of the run replaced by the text, and the message it stops with.
struct BadData {
    std::string name;
    std::string file;
    std::string text;
    std::string message;
};

// The tower's file (vfx\sobjects\<fileName>) of the entry Movable2049 with
// Plane xz and with PatchNumber 77 in its turret's section.
inline std::vector<BadData> BadMountData(const std::string& fileName, const fixturegen::EffectFile& file,
                                         const std::string& turretSection)
{
    fixturegen::EffectFile plane = file;
    fixturegen::SetKey(plane, turretSection, "Plane", "xz");
    fixturegen::EffectFile patch = file;
    fixturegen::SetKey(patch, turretSection, "PatchNumber", "77");
    const std::string path = "vfx\\sobjects\\" + fileName;
    return {{"plane xz", path, fixturegen::EffectText(plane), "SCENARIO ERROR: Movable2049: no member for Plane xz"},
            {"patch 77", path, fixturegen::EffectText(patch),
             "SCENARIO ERROR: Movable2049: no member for PatchNumber 77"}};
}

// Each case in a run of its own (an old result on the disk): the program
// exits with code 0 and the message on the console, and the old result
// stays as it was.
inline void ExpectStopsBeforeTheMission(const std::function<runner::ProgramRun()>& makeRun,
                                        const std::vector<BadData>& cases)
{
    const char* fightOut = "dat\\save\\fightout.des";
    const std::string old = "[Destination]\r\nDestination = old\r\n";
    for (const BadData& c : cases) {
        SCOPED_TRACE(c.name);
        runner::ProgramRun run = makeRun();
        run.timeLimit = 10.0;
        run.data.Add(c.file, fixturegen::TextBytes(c.text));
        run.data.Add(fightOut, fixturegen::TextBytes(old));
        const runner::RunResult result = runner::Run(run);
        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_NE(result.console.find(c.message), std::string::npos) << result.console;
        const std::vector<std::uint8_t> out = result.ReadFile(fightOut);
        EXPECT_EQ(std::string(out.begin(), out.end()), old);
    }
}

} // namespace towertest

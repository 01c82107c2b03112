// The monitors' keys as a user types them in the demo mission: F1-F4 turn
// the first slave monitor's pages, i the second's armour and systems pages,
// Alt+r the scopes' range steps, r the active sonar (the scopes' displays
// stay); the trace line shows the pages. On the demo mission and on the
// convoy.
#include "mission/app/FightApplication.h"
#include "tests/runner/FightRun.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tests/support/MachineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using runner::TraceField;

namespace {

class MonitorKeysTest : public testsupport::MachineTest {};

// The same on the demo mission and on the convoy (a cargo ship's blocks
// heard by the sonar, its turrets firing at the ship).
TEST_F(MonitorKeysTest, FunctionKeysIAndAltR)
{
    for (const char* dramaturgy : {"demo", "convoy"}) {
        SCOPED_TRACE(dramaturgy);
        fixturegen::FightInOptions options;
        options.dramaturgy = dramaturgy;
        runner::ProgramRun run = runner::FightRun(
            options, "1.0:f1 1.5:f1 2.0:f2 2.5:f3 3.0:i 3.5:i 4.0:lalt+r 4.5:lalt+r 5.0:r 5.5:f4 6:esc 6.5:2 7:1");
        const runner::RunResult result = runner::Run(run);
        ASSERT_FALSE(result.stopped) << result.failure;
        // The monitors' states of the running frames, each change once.
        std::vector<std::vector<int>> states;
        for (const std::string& line : result.trace) {
            if (TraceField(line, "state") != 1 || TraceField(line, "slave0") < -1e8)
                continue;
            std::vector<int> state;
            for (const char* field : {"slave0", "slave1", "scope0", "step0", "scope1", "step1"})
                state.push_back(static_cast<int>(TraceField(line, field)));
            if (states.empty() || states.back() != state)
                states.push_back(state);
        }
        const std::vector<std::vector<int>> expected = {
            {2, 5, 0, 1, 1, 1}, // the first pages: the magazine, the armour, full and half range
            {1, 5, 0, 1, 1, 1}, // F1: the gun
            {0, 5, 0, 1, 1, 1}, // F1 again: the weapon table
            {2, 5, 0, 1, 1, 1}, // F2: the magazine
            {3, 5, 0, 1, 1, 1}, // F3: the first turret
            {3, 6, 0, 1, 1, 1}, // i: the systems on the second
            {3, 5, 0, 1, 1, 1}, // i: the armour again
            {3, 5, 0, 2, 1, 2}, // Alt+r: the next step on both scopes
            {3, 5, 0, 3, 1, 3}, // Alt+r: half of the sonar's range; r changes none of them
            {4, 5, 0, 3, 1, 3}, // F4: the second turret
        };
        EXPECT_EQ(states, expected);
        EXPECT_EQ(result.exitCode, 2);
    }
}

} // namespace

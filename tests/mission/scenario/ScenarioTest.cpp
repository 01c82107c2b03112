// The Scenario: the goal table and what ReadDescription takes from the
// hand-over file and the scenario description.
#include "mission/scenario/Scenario.h"

#include "cockpit/Cockpit.h"
#include "engine3d/texture/VECT.h"
#include "mission/app/FightApplication.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/machine/Machine.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/FightFixtures.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The goal table by its rules: over a list of slot states, failed as soon as
// one is failed; else open while one is open; else completed when one is
// completed; none only when all are none.
int ByTheRules(const std::vector<int>& states)
{
    bool open = false, completed = false;
    for (int s : states) {
        if (s == Scenario::Failed)
            return Scenario::Failed;
        open |= s == Scenario::Open;
        completed |= s == Scenario::Completed;
    }
    return open ? Scenario::Open : completed ? Scenario::Completed : Scenario::NoGoal;
}

TEST(ScenarioGoalTest, TheGoalTableFollowsItsRules)
{
    // Every sequence of up to four slot states, folded from none.
    std::vector<int> states;
    std::function<void(int)> all = [&](int depth) {
        int combined = Scenario::NoGoal;
        for (int s : states)
            combined = Scenario::Combine(combined, s);
        ASSERT_EQ(combined, ByTheRules(states));
        if (depth == 4)
            return;
        for (int s = 0; s < 4; ++s) {
            states.push_back(s);
            all(depth + 1);
            states.pop_back();
        }
    };
    all(0);
}

class ScenarioTest : public testsupport::MachineTest {};

// Runs the mission with the hand-over options and calls the check in the
// fifth frame.
void AtFrame5(const fixturegen::FightInOptions& options, const std::function<void(Scenario&)>& check,
              const std::function<void()>& beforeStart = nullptr)
{
    std::string console;
    EXPECT_TRUE(runner::CheckScenarioAtFrame(options, 5, check, beforeStart, &console)) << console;
}

TEST_F(ScenarioTest, TheDemoHandOverAndScenario)
{
    AtFrame5({}, [](Scenario& s) {
        EXPECT_EQ(s.Difficulty(), 1);
        EXPECT_EQ(s.AttackerLockCapacity(), 6);
        EXPECT_EQ(s.Language(), 0);
        EXPECT_EQ(s.BackgroundColour(), 5) << "005 reads as octal";
        EXPECT_EQ(s.EndType(), 0);
        EXPECT_EQ(s.CdTrack(), 1);
        ASSERT_EQ(s.StationCount(), 2);
        EXPECT_EQ(s.StationName(0), "Tethys Deep");
        EXPECT_EQ(s.StationCode(0), "st0101");
        EXPECT_EQ(s.StationName(1), "Coral Gate");
        EXPECT_EQ(s.StationCode(1), "st0102");
        EXPECT_EQ(s.StationName(2), "");
        ASSERT_EQ(s.MissionCount(), 1);
        EXPECT_EQ(s.MissionName(0), "demo");
        // [AttitudeMatrix] X0Y8 = 2, X8Y0 = 2; row and column 9 stay 0.
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j)
                EXPECT_EQ(s.Attitude(i, j), (i == 0 && j == 8) || (i == 8 && j == 0) ? 2 : 0) << i << j;
        EXPECT_EQ(s.Primary(), Scenario::NoGoal);
        EXPECT_EQ(s.User(), Scenario::NoGoal);
        EXPECT_EQ(s.Secondary(), Scenario::NoGoal);
        EXPECT_EQ(s.CompletionTime(), 0.0f);
        EXPECT_EQ(s.SelectedNavigation(), -1);
        EXPECT_EQ(RenderContext().affineMapping, 1) << "Perspective = no";
        EXPECT_EQ(RenderContext().shadingMode, 2) << "Flat = no";
        EXPECT_EQ(RenderContext().colourMode, 2);
        EXPECT_EQ(RenderContext().rasterView.subdivision, 5);
    });
}

TEST_F(ScenarioTest, HandOverVariants)
{
    fixturegen::FightInOptions o;
    o.difficulty = 2;
    o.language = 2;
    o.perspective = "yes";
    o.flat = "yes";
    o.stations.clear();
    o.missions.clear();
    o.shipCockpit.reset(); // [Ship] without Cockpit: vfx\cockpit\000.des
    AtFrame5(o, [](Scenario& s) {
        EXPECT_EQ(s.AttackerLockCapacity(), 8);
        EXPECT_EQ(s.Language(), 2);
        EXPECT_EQ(s.StationCount(), 0);
        EXPECT_EQ(s.MissionCount(), 0);
        EXPECT_EQ(RenderContext().affineMapping, 0) << "Perspective = yes";
        EXPECT_EQ(RenderContext().shadingMode, 1) << "Flat = yes";
        EXPECT_EQ(s.GetCockpit()->ColourName(), "vfx\\cockpit\\cpit000.r16");
    });
    o.difficulty = 0;
    o.stations = {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}, {"5", "e"}, {"6", "f"}, {"7", "g"}, {"8", "h"},
                  {"9", "i"}};
    AtFrame5(o, [](Scenario& s) {
        EXPECT_EQ(s.AttackerLockCapacity(), 4);
        EXPECT_EQ(s.StationCount(), 8) << "at most eight stations";
        EXPECT_EQ(s.StationCode(7), "h");
    });
}

// In the low-memory setting (the 8 MB lock fails at start) the mission
// renders flat whatever the hand-over says, with the texture
// transformations on.
TEST_F(ScenarioTest, TheLowMemorySettingRendersFlat)
{
    AtFrame5(
        {},
        [](Scenario&) {
            EXPECT_EQ(RenderContext().shadingMode, 1);
            EXPECT_EQ(RenderContext().transformationsOff, 0);
        },
        [] { platform::DpmiHost::Instance().SetLockLimit(4 * 1024 * 1024); });
}

TEST_F(ScenarioTest, AltF6TogglesThePerspectiveSwitch)
{
    runner::ProgramRun run = runner::FightRun("1:lalt+f6 2:lalt+f6 3:esc 3.5:2 4:1");
    runner::Timeline<int> affine;
    run.onFrame = [&](std::uint64_t) { affine.Add(platform::Machine::Instance().Now(), RenderContext().affineMapping); };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(affine.At(500000, -1), 1);
    EXPECT_EQ(affine.At(1500000, -1), 0);
    EXPECT_EQ(affine.At(2500000, -1), 1);
}

} // namespace

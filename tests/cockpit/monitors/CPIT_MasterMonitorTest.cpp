// The master monitor's commands and menus in a running mission.
#include "cockpit/monitors/CPIT_MasterMonitor.h"

#include "cockpit/Cockpit.h"
#include "display/canvas/Canvas.h"
#include "mission/app/FightApplication.h"
#include "mission/scenario/Scenario.h"
#include "platform/machine/Machine.h"
#include "tests/cockpit/support/MonitorTestSupport.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/FightFixtures.h"

#include <functional>
#include <string>
#include <vector>

using runner::TraceField;
using testsupport::TheMachine;

namespace {

class MasterMonitorTest : public testsupport::MachineTest {};

// Runs the demo mission (end type, stations) and calls the check at frame
// 40 with the master monitor; the mission is left afterwards.
void AtFrame40(int endType, std::vector<std::pair<std::string, std::string>> stations,
               const std::function<void(CPIT_MasterMonitor&, Scenario&)>& check)
{
    fixturegen::FightInOptions options;
    options.dramaturgy = endType == 0 ? "demo" : "demoend" + std::to_string(endType);
    options.stations = std::move(stations);
    runner::ProgramRun run = runner::FightRun(options);
    run.timeLimit = 2.0;
    bool called = false;
    run.onFrame = [&](std::uint64_t frame) {
        if (frame != 40)
            return;
        Scenario& scenario = FightApplication::Current()->GetScenario();
        check(*scenario.GetCockpit()->MasterMonitor(), scenario);
        called = true;
    };
    runner::Run(run);
    EXPECT_TRUE(called);
}

struct Step {
    int command;
    int accepted;
    int page;
};

void Expect(CPIT_MasterMonitor& monitor, const std::vector<Step>& steps)
{
    for (const Step& s : steps) {
        EXPECT_EQ(monitor.HandleCommand(s.command), s.accepted) << "command " << s.command;
        EXPECT_EQ(monitor.Page(), s.page) << "command " << s.command;
        if (s.accepted) {
            EXPECT_EQ(monitor.Pending(), s.command);
        }
    }
}

TEST_F(MasterMonitorTest, CommandsAreTakenOnlyOnTheirPages)
{
    AtFrame40(0, {{"A", "a1"}, {"B", "b2"}}, [](CPIT_MasterMonitor& m, Scenario&) {
        // The target page takes only 9 and 24 (22 and 25 belong to the
        // turret and ship-lost pages).
        Expect(m, {{10, 0, 0}, {11, 0, 0}, {13, 0, 0}, {19, 0, 0}, {20, 0, 0}, {21, 0, 0}, {23, 0, 0},
                   {8, 0, 0}, {24, 1, 4}});
        // The end menu: no second menu, no destinations; 10-19 go through.
        Expect(m, {{24, 0, 4}, {9, 0, 4}, {20, 0, 4}, {21, 0, 4}, {13, 1, 4}, {19, 1, 4}, {11, 1, 4}});
    });
}

TEST_F(MasterMonitorTest, LeavingDependsOnTheEndType)
{
    for (int endType : {1, 2}) {
        AtFrame40(endType, {{"A", "a1"}}, [](CPIT_MasterMonitor& m, Scenario& s) {
            EXPECT_EQ(m.HandleCommand(9), 0) << "refused before the goal is reached";
            EXPECT_EQ(m.EndChoiceValue(), -1);
            s.ForceCompletion();
            s.Update();
            ASSERT_TRUE(s.IsPrimaryCompleted());
            EXPECT_EQ(m.HandleCommand(9), 1);
            EXPECT_EQ(m.EndChoiceValue(), 0);
            EXPECT_EQ(m.Page(), 0);
        });
    }
    for (int endType : {3, 4}) {
        AtFrame40(endType, {{"A", "a1"}}, [](CPIT_MasterMonitor& m, Scenario& s) {
            s.ForceCompletion();
            s.Update();
            s.RequestEnd();
            EXPECT_EQ(m.HandleCommand(9), 0) << "always refused";
            EXPECT_EQ(m.EndChoiceValue(), -1);
        });
    }
}

TEST_F(MasterMonitorTest, TheDestinationList)
{
    // Before the end may be asked for: the list has no entries.
    AtFrame40(0, {{"A", "a1"}, {"B", "b2"}}, [](CPIT_MasterMonitor& m, Scenario&) {
        EXPECT_EQ(m.HandleCommand(9), 1);
        EXPECT_EQ(m.Page(), 2);
        EXPECT_EQ(m.Step(), 0);
        EXPECT_EQ(m.EntryCount(), 0);
        EXPECT_EQ(m.ReturnPage(), 0);
    });
    // One listed destination is taken at once.
    AtFrame40(0, {{"A", "a1"}}, [](CPIT_MasterMonitor& m, Scenario& s) {
        s.RequestEnd();
        EXPECT_EQ(m.HandleCommand(9), 1);
        EXPECT_EQ(m.EndChoiceValue(), 0);
        EXPECT_EQ(m.Page(), 0);
    });
    // Two: a digit beyond the list stays pending without effect; a listed
    // one asks for confirmation; 0 goes back; 1 confirms entry n as n - 1.
    AtFrame40(0, {{"A", "a1"}, {"B", "b2"}}, [](CPIT_MasterMonitor& m, Scenario& s) {
        s.RequestEnd();
        ASSERT_EQ(m.HandleCommand(9), 1);
        EXPECT_EQ(m.EntryCount(), 2);
        m.HandleCommand(13);
        m.Draw();
        EXPECT_EQ(m.Step(), 0);
        EXPECT_EQ(m.Pending(), 13);
        m.HandleCommand(12);
        m.Draw();
        EXPECT_EQ(m.Step(), 1);
        EXPECT_EQ(m.SelectedEntry(), 2);
        m.HandleCommand(10);
        m.Draw();
        EXPECT_EQ(m.Page(), 0);
        EXPECT_EQ(m.SelectedEntry(), -1);
        EXPECT_EQ(m.TargetRedraw(), 1);
        ASSERT_EQ(m.HandleCommand(9), 1);
        m.HandleCommand(12);
        m.Draw();
        m.HandleCommand(11);
        m.Draw();
        EXPECT_EQ(m.EndChoiceValue(), 1);
        EXPECT_EQ(m.Page(), 0);
    });
}

// The turret page of a ship without turrets: entered only from the target
// page; a turret choice that finds no turret is used up and the list stays;
// 3 (every turret on the ship's target) and 0 go back.
TEST_F(MasterMonitorTest, TheTurretPageWithoutTurrets)
{
    AtFrame40(0, {{"A", "a1"}}, [](CPIT_MasterMonitor& m, Scenario&) {
        Expect(m, {{22, 1, 3}, {22, 0, 3}, {24, 0, 3}, {9, 0, 3}, {20, 0, 3}, {21, 0, 3}});
        EXPECT_EQ(m.Step(), 2);
        EXPECT_EQ(m.ReturnPage(), 0);
        for (const int choice : {11, 12, 14, 19}) {
            ASSERT_EQ(m.HandleCommand(choice), 1);
            m.Draw();
            EXPECT_EQ(m.Page(), 3) << choice;
            EXPECT_EQ(m.Step(), 2) << choice;
            EXPECT_EQ(m.Pending(), -1) << choice;
        }
        for (const int leave : {13, 10}) {
            ASSERT_EQ(m.HandleCommand(leave), 1);
            m.Draw();
            EXPECT_EQ(m.Page(), 0) << leave;
            EXPECT_EQ(m.TargetRedraw(), 1) << leave;
            ASSERT_EQ(m.HandleCommand(22), 1);
        }
    });
}

// The destination page before the end may be asked for: fight texts 31 and
// 32 in the highlight font (its own colour); 0 leaves it.
TEST_F(MasterMonitorTest, LeavingTooEarlyShowsTheNotYetLinesInTheHighlightFont)
{
    runner::ProgramRun run = runner::FightRun("2:lalt+a 3:0 3.5:esc 4:2 4.5:1");
    std::vector<std::uint32_t> screen;
    int w = 0, h = 0;
    run.onFrame = [&](std::uint64_t) {
        if (screen.empty() && TheMachine().Now() > 2500000)
            runner::CaptureScreen(screen, w, h);
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 2);
    // The pages the trace went through: 2 at step 0, back to 0, the end
    // menu, its restart confirmation.
    std::vector<std::pair<int, int>> pages;
    for (const std::string& line : result.trace) {
        const std::pair<int, int> p{static_cast<int>(TraceField(line, "page")), static_cast<int>(TraceField(line, "step"))};
        if (pages.empty() || pages.back() != p)
            pages.push_back(p);
    }
    const std::vector<std::pair<int, int>> want = {{0, 0}, {2, 0}, {0, 0}, {4, 4}, {4, 6}, {0, 6}};
    EXPECT_EQ(pages, want);
    // Rows 40-57 of the monitor hold yellow glyph pixels, rows 10-27 white
    // ones.
    namespace c = fixturegen::cockpit;
    ASSERT_EQ(w, 640);
    auto count = [&](int from, int to, std::uint32_t colour) {
        int n = 0;
        for (int y = c::MasterMonitor.y + from; y < c::MasterMonitor.y + to; ++y)
            for (int x = c::MasterMonitor.x; x < c::MasterMonitor.x + c::MasterMonitor.width; ++x)
                n += screen[static_cast<std::size_t>(y) * 640 + x] == colour;
        return n;
    };
    // The fonts' colours at full scale: white 0xFFFF and yellow 0xFFE0.
    const std::uint32_t white = 0xFFFFFF, highlight = 0xFFFF00;
    EXPECT_GT(count(40, 58, highlight), 50);
    EXPECT_EQ(count(40, 58, white), 0);
    EXPECT_GT(count(10, 28, white), 50);
    EXPECT_EQ(count(10, 28, highlight), 0);
}

// The ship-lost page on the transparent cockpit, where the monitor draws
// on the scene itself: the shown phase lays the monitor's background once
// more under the page, which lays its own, so the scene behind its texts is
// darkened twice; the hidden phase darkens it once. Each darkening takes
// (pixel & 0xF7DE) >> 1: 0xF7DE, then 0x7BEF, then 0x39E7.
TEST_F(MasterMonitorTest, OnADirectCockpitTheShipLostPageStandsOnTheSceneDarkenedTwice)
{
    monitortest::AtFrame(
        40,
        [](Scenario& s) {
            CPIT_MasterMonitor& m = *s.GetCockpit()->MasterMonitor();
            const Canvas& c = *m.MonitorCanvas();
            ASSERT_EQ(s.GetCockpit()->CameraMode(), 0);
            ASSERT_EQ(m.HandleCommand(25), 1);
            ASSERT_EQ(m.Page(), CPIT_MasterMonitor::PageShipLost);
            // Below the texts, clear of the corners.
            const int x = c.GetWidth() / 2, y = c.GetHeight() - 12;
            const struct {
                int phase; // before the frame
                std::uint16_t pixel;
            } blinks[] = {{1, 0x39E7}, {0, 0x7BEF}, {1, 0x39E7}};
            for (const auto& b : blinks) {
                SCOPED_TRACE(b.phase);
                ASSERT_EQ(m.BlinkPhase(), b.phase);
                monitortest::Fill(c, 0xF7DE);
                s.SetTime(m.NextBlinkTime() + 0.05f);
                m.Draw();
                EXPECT_EQ(monitortest::At(c, x, y), b.pixel);
                EXPECT_EQ(m.BlinkPhase(), 1 - b.phase);
            }
        },
        "demo", 1);
}

} // namespace

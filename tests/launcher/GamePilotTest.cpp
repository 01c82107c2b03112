// The story's two missions flown by a closed-loop pilot (tests/runner/
// FightPilot.h), which sees only what the cockpit shows, in the ship a new
// player has at that point of the road: the road as the README tells it
// buys nothing at the depot, so the ship keeps the gun a new game starts
// with. And the canyon's towers break a ship that the pilot holds still in
// their reach.
#include "tests/runner/FightPilot.h"
#include "tests/runner/FightRun.h"
#include "tests/runner/GameRun.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/GameData.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using launcher::Program;

// What the HUD prints above the targets, in the game's language (German:
// the hand-over's Language 0), and the stations the missions lead to.
constexpr const char* Debris = "Truemmer";
constexpr const char* Tower = "Geschuetzturm";

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(GamePilotTest, ThePilotWinsBothMissionsInTheShipANewGameStartsWith)
{
    testsupport::ScratchDirectory scratch;
    runner::GameRunOptions options;
    ASSERT_TRUE(fixturegen::GameDataSet().WriteTo(scratch.Path().string()));
    options.directory = scratch.Path().string();
    options.trace = true;
    // The road's desktop starts (tests/runner/GameRun.h) without the dock
    // man's depot: the title's new game, the dock hand, Mira in the bar,
    // the dock's departure and Triton on the monitor.
    const std::vector<runner::GameStart> road = runner::DemoRoad();
    runner::GameStart cold = road[0];
    cold.clicks = "1:320,295 6:270,84 7:270,84 "
                  "15:195,81 16:220,196 17:318,228 19:95,84 20:95,84 21:200,200/r "
                  "22:420,222 23:437,283 25:320,147";
    cold.marks.clear();
    runner::GameStart first, second;
    first.timeLimit = 240.0;
    second.timeLimit = 360.0;
    runner::GameStart triton = road[2];
    triton.marks.clear();
    options.starts = {cold, first, triton, second};
    options.maxStarts = 4;
    runner::FightPilot toTriton(Debris, "Triton");
    runner::FightPilot toOkeanos(Tower, "Okeanos");
    options.adjust = [&](runner::ProgramRun& run, Program program, int start) {
        if (program != Program::Fight)
            return;
        (start == 1 ? toTriton : toOkeanos).Board(run);
    };
    const runner::GameRunResult result = runner::RunGame(options);
    std::printf("pilot: m01 goal at %.1f s, m02 goal at %.1f s\n", toTriton.Log().goalTime, toOkeanos.Log().goalTime);
    ASSERT_EQ(result.runs.size(), 4u) << result.output;
    EXPECT_TRUE(Has(result.output, "launcher: fight lizl\nlauncher: desktop warm\nlauncher: fight lizl\n"))
        << result.output;

    // m01: the nine pieces broken within three minutes of mission time, and
    // Triton chosen.
    const runner::RunResult& m01 = result.runs[1].second;
    EXPECT_EQ(m01.exitCode, 1) << m01.failure << m01.console;
    EXPECT_GE(toTriton.Log().goalTime, 0.0);
    EXPECT_LT(toTriton.Log().goalTime, 180.0);
    EXPECT_TRUE(Has(m01.Text("dat\\save\\fightout.des"), "completed = 1")) << m01.Text("dat\\save\\fightout.des");
    // m02, handed over at Triton: both towers within five minutes, Okeanos
    // chosen.
    const runner::RunResult& m02 = result.runs[3].second;
    EXPECT_EQ(m02.exitCode, 1) << m02.failure << m02.console;
    EXPECT_GE(toOkeanos.Log().goalTime, 0.0);
    EXPECT_LT(toOkeanos.Log().goalTime, 300.0);
    EXPECT_TRUE(Has(m02.Text("dat\\save\\fightout.des"), "Destination = st03")) << m02.Text("dat\\save\\fightout.des");
}

// The same pilot, told to hold still once it is in front of a tower, is
// broken there: the ship-lost page comes up with the towers alive.
TEST(GamePilotTest, AShipHeldStillInTheTowersReachIsLost)
{
    testsupport::ScratchDirectory scratch;
    runner::GameRunOptions options;
    ASSERT_TRUE(fixturegen::GameDataSet().WriteTo(scratch.Path().string()));
    options.directory = scratch.Path().string();
    fixturegen::FightInOptions in;
    in.dramaturgy = "scen02";
    in.mission = "m02";
    in.map = "map1";
    in.stations = {{"Okeanos", "st03"}, {"Triton", "st02"}};
    in.missions = {"m02"};
    // The ship a new game starts with, which the road keeps: the first
    // armour, sonar, generator, gun and magazine, one torpedo.
    in.mountings = {fixturegen::EquipmentMounting(0, 0, 0, false, false), fixturegen::EngineMounting(0, false, false),
                    fixturegen::GunMounting(0), fixturegen::MagazineMounting(0, {0})};
    fixturegen::DataSet handOver;
    handOver.Add(fixturegen::kFightIn, fixturegen::TextBytes(fixturegen::FightInText(in)));
    ASSERT_TRUE(handOver.WriteTo(scratch.Path().string()));
    options.first = {Program::Fight, "lizl"};
    options.trace = true;
    options.starts.resize(1);
    options.starts[0].timeLimit = 150.0;
    options.maxStarts = 1;
    runner::FightPilot still(Tower, "", runner::FightPilot::Mode::HoldStill);
    options.adjust = [&](runner::ProgramRun& run, Program, int) { still.Board(run); };
    const runner::GameRunResult result = runner::RunGame(options);
    ASSERT_EQ(result.runs.size(), 1u);
    const runner::RunResult& fight = result.runs[0].second;
    const auto lost = std::find_if(fight.trace.begin(), fight.trace.end(),
                                   [](const std::string& line) { return Has(line, " page=5 "); });
    ASSERT_NE(lost, fight.trace.end()) << "the ship was never lost";
    EXPECT_LT(runner::TraceField(*lost, "time"), 120.0) << *lost;
    EXPECT_TRUE(Has(*lost, " goals=2/")) << *lost;
    for (const char* tower : {"obj2049", "obj2050"})
        EXPECT_GT(runner::TraceField(*lost, tower), 0.0) << tower << ": " << *lost;
}

} // namespace

// The whole game through the launcher, headless: desktop and fight started
// in turn in one directory that holds the game's data set, each start
// in-process on the runner, as a player goes from the title through both
// story missions to chapter 2 (the demo road, tests/runner/GameRun.h); the
// training mission, the end menu's choices, a ship lost to the canyon's gun
// towers, and a desktop that cannot start.
#include "tests/runner/GameRun.h"

#include "platform/input/DosMouseDriver.h"
#include "platform/machine/Machine.h"
#include "tests/runner/FightRun.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/GameData.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using launcher::Program;

runner::GameRunOptions GameIn(const testsupport::ScratchDirectory& scratch)
{
    runner::GameRunOptions options;
    EXPECT_TRUE(fixturegen::GameDataSet().WriteTo(scratch.Path().string()));
    options.directory = scratch.Path().string();
    if (const char* dumps = std::getenv("GAME_TEST_DUMPS"))
        options.dumpDirectory = dumps;
    return options;
}

// desktop, fight and desktop again, which ends the game: the launcher's
// lines and its 0.
void ExpectToAMissionAndBack(const runner::GameRunResult& result)
{
    EXPECT_EQ(result.output, "launcher: desktop cold\n"
                             "launcher: fight lizl\n"
                             "launcher: desktop warm\n"
                             "launcher: desktop ended with exit code 0\n");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.runs.size(), 3u);
}

std::string Text(const runner::RunResult& run, const char* dosPath)
{
    return run.Text(dosPath);
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The demo road: Nereus, the first mission won by the gun, Triton, the
// second mission won the same way, Okeanos, where the game is saved, the
// captain installs chapter 2, that is saved too, and the first save is
// loaded again. The starts share one directory, so the files each start
// left are read before the next one begins.
TEST(GameRoadTest, TheRoadGoesThroughBothMissionsToChapterTwoWithASaveAndALoad)
{
    testsupport::ScratchDirectory scratch;
    runner::GameRunOptions options = GameIn(scratch);
    options.starts = runner::DemoRoad();
    // The fights are flown and shot: no debug key (both Ctrl keys) on the
    // road.
    for (const runner::GameStart& start : options.starts)
        EXPECT_FALSE(Has(start.keys, "ctrl")) << start.keys;
    std::vector<std::string> handOvers, results;
    const std::string directory = options.directory;
    options.adjust = [&](runner::ProgramRun&, Program program, int start) {
        const auto read = [&](const char* name) {
            const std::vector<std::uint8_t> bytes =
                testsupport::ScratchDirectory::ReadBytes(std::filesystem::path(directory) / "dat" / "save" / name);
            return std::string(bytes.begin(), bytes.end());
        };
        if (program == Program::Fight)
            handOvers.push_back(read("fightin.des"));
        else if (start > 0)
            results.push_back(read("fightout.des"));
    };
    const runner::GameRunResult result = runner::RunGame(options);
    EXPECT_EQ(result.output, "launcher: desktop cold\n"
                             "launcher: fight lizl\n"
                             "launcher: desktop warm\n"
                             "launcher: fight lizl\n"
                             "launcher: desktop warm\n"
                             "launcher: desktop ended with exit code 0\n");
    EXPECT_EQ(result.code, 0);
    ASSERT_EQ(result.runs.size(), 5u);
    ASSERT_EQ(handOvers.size(), 2u);
    ASSERT_EQ(results.size(), 2u);
    const int codes[5] = {2, 1, 2, 1, 0};
    for (std::size_t i = 0; i < 5; ++i) {
        const runner::RunResult& run = result.runs[i].second;
        EXPECT_EQ(run.console, "") << i;
        EXPECT_EQ(run.exitCode, codes[i]) << i << " " << run.failure;
    }

    // Nereus: Mira's mission m01 handed over with the gun bought from the
    // dock man.
    EXPECT_TRUE(Has(handOvers[0], "Dramaturgy = scen01\r\n")) << handOvers[0];
    EXPECT_TRUE(Has(handOvers[0], "Mission = m01\r\n"));
    EXPECT_TRUE(Has(handOvers[0], "model = 3\r\n")) << "the gun bought at the depot";
    // The debris field broken by the gun (no torpedo fired), Triton chosen.
    EXPECT_TRUE(Has(results[0], "[Global]\r\ncompleted = 1\r\n")) << results[0];
    EXPECT_TRUE(Has(results[0], "[TorpedoMagazine]\r\nTorpedo0 = 4\r\nTorpedo1 = 4\r\n")) << results[0];
    EXPECT_TRUE(Has(results[0], "[Destination]\r\nDestination = st02\r\n")) << results[0];

    // Triton: the officer gave the area m02 and opened Okeanos; the dock's
    // monitor handed m02 over with the ship whole (it started whole and came
    // back from m01 unhurt: the weapon man's repair panel had nothing to
    // repair, the credit stays 4901), and the stations to come back to:
    // Nereus, Okeanos and Triton itself.
    EXPECT_TRUE(Has(handOvers[1], "Dramaturgy = scen02\r\n")) << handOvers[1];
    EXPECT_TRUE(Has(handOvers[1], "Mission = m02\r\n"));
    EXPECT_TRUE(Has(handOvers[1], "FArm = 1.000000\r\n")) << handOvers[1];
    EXPECT_TRUE(Has(handOvers[1], "[Station]\r\nName0 = Nereus\r\nNameCode0 = st01\r\nName1 = Okeanos\r\n"
                                  "NameCode1 = st03\r\nName2 = Triton\r\nNameCode2 = st02\r\n"))
        << handOvers[1];
    // The towers broken, Okeanos chosen.
    EXPECT_TRUE(Has(results[1], "[Global]\r\ncompleted = 1\r\n")) << results[1];
    EXPECT_TRUE(Has(results[1], "[Destination]\r\nDestination = st03\r\n")) << results[1];

    // Okeanos: saved in slot 3 as "Road" before the captain (chapter 1,
    // both missions flown), the captain's chapter 2 saved in slot 4 as
    // "Two" (its credit 8000), then slot 3 loaded: the autosave of the
    // loaded game's visit is chapter 1 again.
    const runner::RunResult& okeanos = result.runs[4].second;
    const std::string slot = Text(okeanos, "dat\\save\\save3.des");
    EXPECT_TRUE(Has(slot, "[Global]\r\nName = Road\r\nCredit = 4901\r\n")) << slot;
    EXPECT_TRUE(Has(slot, "[Chapter]\r\nCode = 1\r\nArea = area1\r\nStartStation = st03\r\n")) << slot;
    EXPECT_TRUE(Has(slot, "Mission1 = m01\r\nMission2 = m02\r\n")) << slot;
    // Triton's conversations, held before the save, are gone from it with
    // their messages applied: the guard's task running, Okeanos no longer
    // disabled.
    EXPECT_FALSE(Has(slot, "= guard\r\n")) << slot;
    EXPECT_FALSE(Has(slot, "= officer2\r\n")) << slot;
    EXPECT_TRUE(Has(slot, "[RunningTasks]\r\nClearTasks = yes\r\nTask1 = 2\r\nTask2 = 3\r\n")) << slot;
    EXPECT_TRUE(Has(slot, "[DisabledStations]\r\n\r\n")) << slot;
    // The films seen by then: the opening film and, on the arrival at
    // Okeanos, the new film the news at Triton told of.
    EXPECT_TRUE(Has(slot, "[Movies]\r\nMovie0 = 2\r\nMovie1 = 5\r\n")) << slot;
    const std::string second = Text(okeanos, "dat\\save\\save4.des");
    EXPECT_TRUE(Has(second, "[Global]\r\nName = Two\r\nCredit = 8000\r\n")) << second;
    EXPECT_TRUE(Has(second, "[Chapter]\r\nCode = 2\r\nArea = area1\r\nStartStation = st03\r\n")) << second;
    // Chapter 2's one task, on the notebook's task page, says it has begun.
    EXPECT_TRUE(Has(second, "[RunningTasks]\r\nClearTasks = yes\r\nTask1 = 4\r\n")) << second;
    const std::string autosave = Text(okeanos, "dat\\save\\save98.des");
    EXPECT_TRUE(Has(autosave, "Credit = 4901\r\n")) << autosave;
    EXPECT_TRUE(Has(autosave, "[Chapter]\r\nCode = 1\r\n")) << autosave;
    EXPECT_TRUE(Has(autosave, "StartStation = st03\r\n")) << autosave;
}

// The title's training mission: its template handed over (exit 2) naming
// fight's whole mission and two stations, the mission won and left for the
// second station (Alt+A, 2, 1: exit 1), the warm start back at the title,
// whose quit ends the run.
TEST(GameRoadTest, TheTrainingMissionThroughTheLauncher)
{
    testsupport::ScratchDirectory scratch;
    runner::GameRunOptions options = GameIn(scratch);
    options.starts.resize(3);
    options.starts[0].clicks = "1:320,335 1.5:320,288 2:320,366"; // training, its first mission, start
    options.starts[1].keys = "4:lshift 5:lctrl+rctrl+0 6:lalt+a 6.5:2 7:1";
    options.starts[2].clicks = "3:320,415";                        // the title's quit
    options.starts[2].keys = "5:space";
    for (runner::GameStart& start : options.starts)
        start.timeLimit = 30.0;
    const runner::GameRunResult result = runner::RunGame(options);
    ExpectToAMissionAndBack(result);
    ASSERT_EQ(result.runs.size(), 3u);
    const std::string handOver = Text(result.runs[1].second, "dat\\save\\fightin.des");
    EXPECT_NE(handOver.find("Dramaturgy = demo-full\r\n"), std::string::npos) << handOver;
    EXPECT_NE(handOver.find("[Station]\r\nName0 = Nereus\r\nNameCode0 = st01\r\nName1 = Triton\r\n"
                            "NameCode1 = st02\r\n"),
              std::string::npos)
        << handOver;
    const std::string out = Text(result.runs[1].second, "dat\\save\\fightout.des");
    EXPECT_NE(out.find("[Global]\r\ncompleted = 1\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[Destination]\r\nDestination = st02\r\n"), std::string::npos) << out;
    // A training mission writes no autosave.
    EXPECT_FALSE(result.runs[2].second.HasFile("dat\\save\\save99.des"));
}

TEST(GameRoadTest, ADesktopWithoutAMouseDriverStopsTheLauncher)
{
    testsupport::ScratchDirectory scratch;
    runner::GameRunOptions options = GameIn(scratch);
    options.adjust = [](runner::ProgramRun& run, Program, int) {
        run.beforeStart = [] { platform::Machine::Instance().Mouse().SetInstalled(false); };
    };
    const runner::GameRunResult result = runner::RunGame(options);
    EXPECT_EQ(result.output, "launcher: desktop cold\nlauncher: desktop ended with exit code 102\n");
    // The launcher ends with the code of a program that did not start.
    EXPECT_EQ(result.code, 102);
    ASSERT_EQ(result.runs.size(), 1u);
    EXPECT_EQ(result.runs[0].second.exitCode, 102);
}

} // namespace

// fight's end menu through the launcher, on the title's training mission:
// the restart (exit 2) starts fight again, the return to the last save
// (exit 4) starts desktop's autosave start, and the abort (exit 3) ends
// the run with 0.
TEST(GameRoadTest, TheEndMenusChoicesAreFollowedByTheLauncher)
{
    testsupport::ScratchDirectory scratch;
    runner::GameRunOptions options = GameIn(scratch);
    options.starts.resize(5);
    options.starts[0].clicks = "1:320,335 1.5:320,288 2:320,366"; // training, its first mission, start
    options.starts[1].keys = "4:lshift 5:esc 5.5:2 6:1";         // restart
    options.starts[2].keys = "4:lshift 5:esc 5.5:3 6:1";         // the last save
    options.starts[3].clicks = "1:320,335 1.5:320,288 2:320,366"; // the title again, the training mission
    options.starts[4].keys = "4:lshift 5:esc 5.5:1 6:1";         // abort
    for (runner::GameStart& start : options.starts)
        start.timeLimit = 30.0;
    const runner::GameRunResult result = runner::RunGame(options);
    EXPECT_EQ(result.output, "launcher: desktop cold\n"
                             "launcher: fight lizl\n"
                             "launcher: fight lizl\n"
                             "launcher: desktop autosave\n"
                             "launcher: fight lizl\n"
                             "launcher: fight ended with exit code 3\n");
    EXPECT_EQ(result.code, 0);
    ASSERT_EQ(result.runs.size(), 5u);
    const int codes[5] = {2, 2, 4, 2, 3};
    for (int i = 0; i < 5; ++i) {
        const runner::RunResult& run = result.runs[static_cast<std::size_t>(i)].second;
        EXPECT_EQ(run.exitCode, codes[i]) << i << " " << run.console << run.failure;
    }
    // The starts share the directory: the result left is the last fight's.
    const std::string out = Text(result.runs[4].second, "dat\\save\\fightout.des");
    EXPECT_NE(out.find("Destination = AbortGame\r\n"), std::string::npos) << out;
}

namespace {

// The story's second mission handed over from Triton as the road hands it
// (the demo ship with its armour, the stations Nereus, Okeanos and Triton).
std::string CanyonHandOver()
{
    fixturegen::FightInOptions in;
    in.dramaturgy = "scen02";
    in.mission = "m02";
    in.map = "map1";
    in.stations = {{"Nereus", "st01"}, {"Okeanos", "st03"}, {"Triton", "st02"}};
    in.missions = {"m02"};
    return fixturegen::FightInText(in);
}

} // namespace

// The canyon's gun towers can lose the mission: a ship that flies to them
// and stops in their reach (a cell short of them) without firing is broken
// within a minute, the ship-lost page comes up, and 1 there aborts the
// game (exit 3, which ends the launcher's run).
TEST(GameRoadTest, TheCanyonsTowersBreakAShipThatStaysInTheirReach)
{
    testsupport::ScratchDirectory scratch;
    runner::GameRunOptions options = GameIn(scratch);
    fixturegen::DataSet handOver;
    handOver.Add(fixturegen::kFightIn, fixturegen::TextBytes(CanyonHandOver()));
    ASSERT_TRUE(handOver.WriteTo(scratch.Path().string()));
    options.first = {Program::Fight, "lizl"};
    options.trace = true;
    options.starts.resize(1);
    // Two steps of speed north, stopped at 17 s; the abort at 75 s.
    options.starts[0].keys = "4:lshift 5:s 5.2:s 17:c 75:1";
    options.starts[0].timeLimit = 90.0;
    const runner::GameRunResult result = runner::RunGame(options);
    EXPECT_EQ(result.output, "launcher: fight lizl\nlauncher: fight ended with exit code 3\n");
    ASSERT_EQ(result.runs.size(), 1u);
    const runner::RunResult& fight = result.runs[0].second;
    EXPECT_EQ(fight.exitCode, 3);
    // The first frame of the ship-lost page: the hull spent, the towers
    // alive, the goal still open, within a minute of the stop (at about
    // 13 s of mission time).
    const auto lost = std::find_if(fight.trace.begin(), fight.trace.end(),
                                   [](const std::string& line) { return Has(line, " page=5 "); });
    ASSERT_NE(lost, fight.trace.end()) << "the ship was never lost";
    EXPECT_LT(runner::TraceField(*lost, "time"), 73.0) << *lost;
    EXPECT_LE(runner::TraceField(*lost, "hull"), 0.0) << *lost;
    EXPECT_TRUE(Has(*lost, " goals=2/")) << *lost;
    for (const char* tower : {"obj2049", "obj2050"})
        EXPECT_GT(runner::TraceField(*lost, tower), 0.0) << tower << ": " << *lost;
    const std::string out = Text(fight, "dat\\save\\fightout.des");
    EXPECT_TRUE(Has(out, "[Global]\r\ncompleted = 0\r\n")) << out;
    EXPECT_TRUE(Has(out, "[Destination]\r\nDestination = AbortGame\r\n")) << out;
}


// The whole game through the launcher, headless: desktop and fight started
// in turn in one directory that holds the game's data set, each start
// in-process on the runner, as a player goes from the title to a mission
// and back (the demo road, tests/runner/GameRun.h); and a desktop that
// cannot start.
#include "tests/runner/GameRun.h"

#include "platform/input/DosMouseDriver.h"
#include "platform/machine/Machine.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/GameData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

TEST(GameRoadTest, FromTheTitleToAMissionAndBackToTheTitle)
{
    testsupport::ScratchDirectory scratch;
    runner::GameRunOptions options = GameIn(scratch);
    options.starts = runner::DemoRoad();
    const runner::GameRunResult result = runner::RunGame(options);
    ExpectToAMissionAndBack(result);
    ASSERT_EQ(result.runs.size(), 3u);
    const runner::RunResult& cold = result.runs[0].second;
    const runner::RunResult& fight = result.runs[1].second;
    const runner::RunResult& warm = result.runs[2].second;
    for (const auto& [start, run] : result.runs)
        EXPECT_EQ(run.console, "") << launcher::ProgramName(start.program) << " " << start.word;

    // desktop handed m01 over with the gun bought at Nereus; its autosave
    // is the game the warm start goes on from.
    EXPECT_EQ(cold.exitCode, 2);
    const std::string handOver = Text(fight, "dat\\save\\fightin.des");
    EXPECT_NE(handOver.find("Dramaturgy = scen01\r\n"), std::string::npos) << handOver;
    EXPECT_NE(handOver.find("Mission = m01\r\n"), std::string::npos);
    EXPECT_NE(handOver.find("model = 3\r\n"), std::string::npos) << "the gun bought at the depot";

    // fight won the mission and chose Triton: exit 1, with the ship's
    // magazines and its damage (the front armour at half) as they came.
    EXPECT_EQ(fight.exitCode, 1);
    const std::string out = Text(fight, "dat\\save\\fightout.des");
    EXPECT_NE(out.find("[Global]\r\ncompleted = 1\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[TorpedoMagazine]\r\nTorpedo0 = 4\r\nTorpedo1 = 4\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("FArm = 0.500000\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[Destination]\r\nDestination = st02\r\n"), std::string::npos) << out;

    // desktop warm at Triton with the ship's results: the front armour
    // repaired at the weapon man (4901 less the repair's 23), saved in
    // slot 3 and loaded again.
    EXPECT_EQ(warm.exitCode, 0);
    const std::string mission = Text(warm, "dat\\save\\save99.des");
    EXPECT_NE(mission.find("Credit = 4901\r\n"), std::string::npos) << mission;
    const std::string slot = Text(warm, "dat\\save\\save3.des");
    EXPECT_NE(slot.find("[Global]\r\nName = Road\r\nCredit = 4878\r\n"), std::string::npos) << slot;
    EXPECT_NE(slot.find("StartStation = st02\r\n"), std::string::npos) << slot;
    EXPECT_NE(slot.find("FArm = 1.000000\r\n"), std::string::npos) << slot;
    // The guard's conversation, held before the save, is gone from it with
    // its message applied (Nereus disabled): the loaded game does not open
    // it again.
    EXPECT_EQ(slot.find("= guard\r\n"), std::string::npos) << slot;
    EXPECT_NE(slot.find("[DisabledStations]\r\nStation0 = 3\r\nStation1 = 1\r\n"), std::string::npos) << slot;
    const std::string autosave = Text(warm, "dat\\save\\save98.des");
    EXPECT_NE(autosave.find("Credit = 4878\r\n"), std::string::npos) << autosave;
    EXPECT_NE(autosave.find("StartStation = st02\r\n"), std::string::npos) << autosave;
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
    EXPECT_EQ(result.code, 1);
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

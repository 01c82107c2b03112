// desktop run as a user runs it, up to the hand-over of a mission to fight:
// a new game whose first station holds a mission, and a training mission
// from the title screen. What it leaves: exit code 2, the hand-over file
// byte for byte, the autosave, and the ship's cockpit picture on the screen
// in graphics mode; and, when the files cannot be written, the message and
// exit code 0 with every old file as it was.
#include "tests/runner/DesktopRun.h"

#include "base/files/SafeFileWriter.h"
#include "platform/files/FileSystem.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/desktop/game/GameFixture.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/DemoPlaces.h"
#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace {

// The places of the demo set's screens.
namespace place = fixturegen::place;

// The cockpit picture's 5-6-5 pixel darkened one step: each channel halved.
std::uint16_t Halved(std::uint16_t pixel)
{
    const int r = (pixel >> 11) & 31, g = (pixel >> 5) & 63, b = pixel & 31;
    return static_cast<std::uint16_t>((r / 2) << 11 | (g / 2) << 5 | (b / 2));
}

std::string Text(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class HandOverRunTest : public testsupport::MachineTest {
protected:
    runner::RunResult RunDesktop(runner::ProgramRun run)
    {
        if (const char* dumps = std::getenv("GAME_TEST_DUMPS")) {
            run.dumpDirectory = dumps;
            run.endDump = ::testing::UnitTest::GetInstance()->current_test_info()->name() + std::string("-end");
        }
        return runner::Run(run);
    }
    // "cold", then the title's new game at 1 s; the first chapter's start
    // station holds mission m01.
    static runner::ProgramRun NewGame(fixturegen::DesktopDataOptions data = {})
    {
        data.missionAtStart = true;
        runner::ProgramRun run = runner::DesktopRun("cold", data);
        run.mouse = [](platform::MouseScript& mouse) { runner::ClickAt(mouse, 1000000, place::TitleNewGame); };
        return run;
    }
    // The end screen is the cockpit picture, darkened, in the desktop's mode.
    static void ExpectCockpitPicture(const runner::RunResult& result, bool present)
    {
        ASSERT_EQ(result.screenWidth, 640);
        ASSERT_EQ(result.screenHeight, 480);
        for (const auto& [x, y] : {std::pair{10, 10}, {320, 400}, {639, 479}, {100, 300}}) {
            const std::uint16_t expected =
                present ? Halved(fixturegen::RawPicturePixel(fixturegen::CockpitPictureKind, x, y)) : 0;
            EXPECT_EQ(result.screen[static_cast<std::size_t>(y) * 640 + x], desktoptest::Rgb565(expected))
                << x << "," << y;
        }
    }
};

TEST_F(HandOverRunTest, ANewGameWhoseStartStationHoldsAMissionHandsItToFight)
{
    const runner::RunResult result = RunDesktop(NewGame());
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.console, "");
    EXPECT_EQ(Text(result.ReadFile("dat\\save\\fightin.des")), desktoptest::Golden("handover/story-m01.des"));
    // save99 holds the game at the mission's start, m01 among the missions
    // won; no station was visited, so no save98.
    const std::string autosave = result.Text("dat\\save\\save99.des");
    EXPECT_EQ(autosave.rfind("[Global]\r\nName = autosave\r\nCredit = 5000\r\n", 0), 0u);
    EXPECT_NE(autosave.find("[SuccessMissions]\r\nClearMissions = yes\r\nMission1 = m01\r\n"), std::string::npos);
    EXPECT_NE(autosave.find("\r\n[Movies]\r\nMovie0 = 2\r\n"), std::string::npos) << "the opening film was seen";
    EXPECT_FALSE(result.HasFile("dat\\save\\save98.des"));
    ExpectCockpitPicture(result, true);
    // The options files are written after a hand-over too.
    EXPECT_TRUE(result.HasFile("config.des"));
    EXPECT_TRUE(result.HasFile("configi.des"));
}

TEST_F(HandOverRunTest, WithoutTheCockpitPictureTheScreenStaysBlack)
{
    fixturegen::DesktopDataOptions data;
    data.cockpitPicture = false;
    const runner::RunResult result = RunDesktop(NewGame(data));
    EXPECT_EQ(result.exitCode, 2);
    ExpectCockpitPicture(result, false);
}

TEST_F(HandOverRunTest, ATrainingMissionFromTheTitleHandsItsTemplateToFight)
{
    runner::ProgramRun run = runner::DesktopRun("cold");
    // The training options of an earlier run.
    run.data.Add("configi.des", fixturegen::TextBytes(fixturegen::DosLineEnds("[Sound]\nVolume = 40\n")));
    run.mouse = [](platform::MouseScript& mouse) {
        runner::ClickAt(mouse, 1000000, place::TitleTraining);         // training
        runner::ClickAt(mouse, 1500000, place::TrainingFirstMission);  // its first mission
        runner::ClickAt(mouse, 2000000, place::TrainingStart);         // start
    };
    const runner::RunResult result = RunDesktop(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.console, "");
    EXPECT_EQ(Text(result.ReadFile("dat\\save\\fightin.des")), desktoptest::Golden("handover/training-0.des"));
    EXPECT_FALSE(result.HasFile("dat\\save\\save99.des"));
    ExpectCockpitPicture(result, true);
}

TEST_F(HandOverRunTest, AWarmStartTakesFightsResultOnTheMissionsAutosave)
{
    // save99 as the demo game was saved at st02; fight came back with AutoEnd.
    runner::ProgramRun run = runner::DesktopRun("warm");
    run.data.Add("dat\\save\\save99.des", fixturegen::TextBytes(desktoptest::Golden("saves/save3.des")));
    run.data.Add("dat\\save\\fightout.des",
                 fixturegen::TextBytes(desktoptest::Golden("handover/fightout-autoend.des")));
    // The visit of st02 (the guard's pulled conversation in the office
    // first) ends through the notebook's quit (the icon, the main page's
    // quit, its confirmation), which leads to the title, where the player
    // quits.
    run.mouse = [](platform::MouseScript& mouse) {
        runner::ClickAt(mouse, 6000000, place::FirstRoomAnswer);   // the guard's answer
        runner::ClickAt(mouse, 7000000, place::FirstRoomAnswer);   // the continue mark
        runner::ClickAt(mouse, 8000000, place::OfficeExit);        // the office's exit button
        runner::ClickAt(mouse, 9000000, place::NotebookIcon);      // the notebook's icon
        runner::ClickAt(mouse, 10000000, place::BookQuit);         // quit
        runner::ClickAt(mouse, 11000000, place::BookConfirmQuit);  // its confirmation
        runner::ClickAt(mouse, 13000000, place::TitleQuit);
    };
    run.keys = "14:space";
    const runner::RunResult result = RunDesktop(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 0);
    // save98 after the visit: the save's game at its start station with the
    // torpedoes, the buzzer and the damage that came back.
    const std::string autosave = result.Text("dat\\save\\save98.des");
    EXPECT_EQ(autosave.rfind("[Global]\r\nName = autosave\r\nCredit = 4321\r\n", 0), 0u);
    EXPECT_NE(autosave.find("StartStation = st02\r\n"), std::string::npos);
    EXPECT_NE(autosave.find("model = 1026\r\ntorpedo0 = 5\r\ntorpedo1 = 12\r\n"), std::string::npos);
    EXPECT_NE(autosave.find("sensor = 6146\r\nbuzzer0 = 0\r\n\r\n"), std::string::npos);
    EXPECT_NE(autosave.find("[Defect]\r\nGun = 0.750000\r\nToMa = 1.000000\r\nFArm = 0.500000\r\n"
                            "LArm = 0.870000\r\n"),
              std::string::npos);
    EXPECT_NE(autosave.find("[Movies]\r\nMovie0 = 2\r\nMovie1 = 5\r\nMovie2 = 36\r\nMovie3 = 2\r\n"),
              std::string::npos);
}

TEST_F(HandOverRunTest, AWarmStartsDamageIsRepairedAtTritonsWeaponMan)
{
    // As above, but between the office and the notebook the weapon man's
    // depot: its repair panel shows the damage that came back, repair all
    // pays for it, and save98 holds the repaired ship and the credit left.
    runner::ProgramRun run = runner::DesktopRun("warm");
    run.data.Add("dat\\save\\save99.des", fixturegen::TextBytes(desktoptest::Golden("saves/save3.des")));
    run.data.Add("dat\\save\\fightout.des",
                 fixturegen::TextBytes(desktoptest::Golden("handover/fightout-autoend.des")));
    run.mouse = [](platform::MouseScript& mouse) {
        runner::ClickAt(mouse, 6000000, place::FirstRoomAnswer);    // the guard's answer
        runner::ClickAt(mouse, 7000000, place::FirstRoomAnswer);    // the continue mark
        runner::ClickAt(mouse, 8000000, place::OfficeExit);         // the office's exit button
        runner::ClickAt(mouse, 9000000, place::SecondRoomLabel);    // "Depot" on the map
        runner::ClickAt(mouse, 10000000, place::WeaponMan);         // the weapon man
        runner::ClickAt(mouse, 12000000, place::DepotRepairPanel);  // the repair panel button
        runner::ClickAt(mouse, 13000000, place::DepotRepairAll);    // repair all
        runner::ClickAt(mouse, 14000000, place::DepotScreen, platform::MouseScript::DefaultHold,
                        platform::HostMouse::RightButton);
        runner::ClickAt(mouse, 15000000, place::SecondRoomExit);   // the room's exit button
        runner::ClickAt(mouse, 16000000, place::NotebookIcon);     // the notebook's icon
        runner::ClickAt(mouse, 17000000, place::BookQuit);         // quit
        runner::ClickAt(mouse, 18000000, place::BookConfirmQuit);  // its confirmation
        runner::ClickAt(mouse, 20000000, place::TitleQuit);
    };
    run.keys = "21:space";
    run.marks = {{"repair-panel", 12.8}, {"repaired", 13.8}};
    const runner::RunResult result = RunDesktop(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 0);
    // The panel replaced the ship's film: the two pictures differ in the
    // rows' costs ($14 for the gun at 75 %, $30 for the armour at 84 %).
    const runner::ScreenPicture* panel = result.Mark("repair-panel");
    const runner::ScreenPicture* repaired = result.Mark("repaired");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(repaired, nullptr);
    bool rowsChanged = false;
    for (int y = 133 + 56; y < 133 + 120 && !rowsChanged; ++y)
        for (int x = 67 + 146; x < 67 + 200 && !rowsChanged; ++x)
            rowsChanged = panel->Pixel(x, y) != repaired->Pixel(x, y);
    EXPECT_TRUE(rowsChanged);
    // 4321 less 14 for the gun (3074 at Triton: 2339 x 0.25 x 0.025) and
    // 30 for the armour (5121 at Triton: 1529 x 0.16 x 0.125).
    const std::string autosave = result.Text("dat\\save\\save98.des");
    EXPECT_EQ(autosave.rfind("[Global]\r\nName = autosave\r\nCredit = 4277\r\n", 0), 0u) << autosave;
    EXPECT_NE(autosave.find("[Defect]\r\nGun = 1.000000\r\nToMa = 1.000000\r\nFArm = 1.000000\r\n"
                            "LArm = 1.000000\r\nRArm = 1.000000\r\nBArm = 1.000000\r\n"),
              std::string::npos)
        << autosave;
}

// A file of the hand-over whose temporary file cannot be made or written,
// or not renamed over its place. Each case is a test of its own.
struct UnwritableFile {
    const char* name; // the test's
    const char* failing;
    platform::FileSystem::Fault fault;
    const char* message;
    bool newSave99;
};

void PrintTo(const UnwritableFile& c, std::ostream* out)
{
    *out << c.name;
}

class HandOverUnwritableTest : public HandOverRunTest, public ::testing::WithParamInterface<UnwritableFile> {};

TEST_P(HandOverUnwritableTest, FilesThatCannotBeWrittenEndTheRunWithTheMessageAndKeepTheOldFiles)
{
    const UnwritableFile& c = GetParam();
    const std::string old99 = "old autosave 99", old98 = "old autosave 98", oldIn = "old hand-over";
    runner::ProgramRun run = NewGame();
    run.data.Add("dat\\save\\save99.des", fixturegen::TextBytes(old99));
    run.data.Add("dat\\save\\save98.des", fixturegen::TextBytes(old98));
    run.data.Add("dat\\save\\fightin.des", fixturegen::TextBytes(oldIn));
    const std::string name = c.fault == platform::FileSystem::Fault::Rename
                                 ? std::string(c.failing)
                                 : SafeFileWriter::TemporaryNameFor(c.failing);
    run.beforeStart = [name, fault = c.fault] { platform::FileSystem::Instance().SetFault(name, fault); };
    const runner::RunResult result = RunDesktop(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_TRUE(result.exited) << c.message;
    EXPECT_EQ(result.exitCode, 0) << c.message;
    EXPECT_EQ(result.console, c.message);
    EXPECT_EQ(result.Text("dat\\save\\save98.des"), old98);
    EXPECT_EQ(result.Text("dat\\save\\fightin.des"), oldIn) << c.message;
    if (c.newSave99)
        EXPECT_EQ(result.Text("dat\\save\\save99.des").rfind("[Global]\r\nName = autosave\r\n", 0), 0u);
    else
        EXPECT_EQ(result.Text("dat\\save\\save99.des"), old99) << c.message;
    EXPECT_FALSE(result.HasFile("dat\\save\\save99.tmp"));
    EXPECT_FALSE(result.HasFile("dat\\save\\fightin.tmp"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, HandOverUnwritableTest,
    ::testing::Values(UnwritableFile{"Save99NotMade", "dat\\save\\save99.des", platform::FileSystem::Fault::Create,
                                     "FILE CREATE ERROR: dat\\save\\save99.des ERRNO: 13\n", false},
                      UnwritableFile{"Save99NotWritten", "dat\\save\\save99.des", platform::FileSystem::Fault::Write,
                                     "FILE CREATE ERROR: dat\\save\\save99.des ERRNO: 28\n", false},
                      UnwritableFile{"HandOverNotMade", "dat\\save\\fightin.des", platform::FileSystem::Fault::Create,
                                     "FILE CREATE ERROR: dat\\save\\fightin.des ERRNO: 13\n", true},
                      UnwritableFile{"HandOverNotRenamed", "dat\\save\\fightin.des",
                                     platform::FileSystem::Fault::Rename,
                                     "FILE CREATE ERROR: dat\\save\\fightin.des ERRNO: 13\n", true}),
    [](const ::testing::TestParamInfo<UnwritableFile>& info) { return std::string(info.param.name); });

} // namespace

// desktop runs on the headless runner from its start word through the title
// screen to its end: what the screen at marks, the sound log, the console
// and the files show.
#include "tests/runner/DesktopRun.h"

#include "platform/headless/HeadlessBackend.h"
#include "platform/input/GamePort.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundLog.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/DemoPlaces.h"
#include "tools/fixturegen/DesktopData.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The places of the demo set's screens: a title button's middle (from its
// top) in the large and the medium font.
namespace place = fixturegen::place;
constexpr auto Large = place::LargeTitleButton;
constexpr auto Medium = place::MediumTitleButton;
// GUI colour 1 (250, 230, 140) as a 5-6-5 pixel and as the card shows it.
const std::uint32_t kTextColour = desktoptest::Rgb565((250 >> 3) << 11 | (230 >> 2) << 5 | (140 >> 3));

class TitleRunTest : public testsupport::MachineTest {
protected:
    runner::RunResult RunDesktop(runner::ProgramRun run)
    {
        if (const char* dumps = std::getenv("GAME_TEST_DUMPS")) {
            run.dumpDirectory = dumps;
            run.endDump = ::testing::UnitTest::GetInstance()->current_test_info()->name() + std::string("-end");
        }
        return runner::Run(run);
    }
};

// Whether the text colour shows in the rows of the picture.
bool TextInRows(const runner::ScreenPicture* picture, int y0, int y1)
{
    if (picture == nullptr)
        return false;
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < picture->width; ++x)
            if (picture->Pixel(x, y) == kTextColour)
                return true;
    return false;
}

// The start lines of the log that hold every one of the words, each with
// the pan and loop lines that follow it for its voice at the same time.
std::vector<std::string> Starts(const std::vector<std::string>& log, std::initializer_list<std::string> words)
{
    std::vector<std::string> found;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].find(" start ") == std::string::npos)
            continue;
        std::string line = log[i];
        const std::string time = line.substr(0, line.find(' '));
        const std::string voice = line.substr(line.find(" voice "), line.find(" size ") - line.find(" voice "));
        for (std::size_t j = i + 1; j < log.size() && log[j].rfind(time + " ", 0) == 0; ++j)
            if (log[j].find(voice + " ") != std::string::npos && log[j].find(" start ") == std::string::npos)
                line += " |" + log[j].substr(time.size());
        bool all = true;
        for (const std::string& w : words)
            all = all && (line + " ").find(" " + w + " ") != std::string::npos;
        if (all)
            found.push_back(line);
    }
    return found;
}

TEST_F(TitleRunTest, ColdRunsTheTrainingOptionsAndQuitsThroughTheClosingPicture)
{
    runner::ProgramRun run = runner::DesktopRun("cold");
    struct Click {
        double time;
        fixturegen::ScreenPlace at;
    };
    std::vector<Click> clicks;
    double t = 1.0;
    run.marks = {{"cold-title", 0.9}};
    clicks.push_back({t, place::TitleTraining}); // training
    run.marks.push_back({"cold-training", t += 0.5});
    clicks.push_back({t += 0.1, place::TrainingFirstMission}); // the first mission
    run.marks.push_back({"cold-mission", t += 0.5});
    clicks.push_back({t += 0.1, Medium(309)}); // its sound panel
    run.marks.push_back({"cold-sound", t += 0.5});
    for (int i = 0; i < 5; ++i)
        clicks.push_back({t += 0.5, Medium(294)}); // Volume
    run.marks.push_back({"cold-sound-40", t += 0.5});
    clicks.push_back({t += 0.1, Large(428)}); // back to the mission
    clicks.push_back({t += 0.5, Large(428)}); // back to the main menu
    clicks.push_back({t += 0.5, place::TitleQuit}); // quit
    const double quit = t;
    run.marks.push_back({"cold-closing", quit + 0.6});
    run.mouse = [clicks](platform::MouseScript& mouse) {
        for (const Click& c : clicks)
            runner::ClickAt(mouse, static_cast<std::uint64_t>(c.time * 1e6), c.at);
    };
    run.keys = std::to_string(quit + 1.0) + ":space";

    const runner::RunResult result = RunDesktop(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.console, "");
    // The key, then half a second more.
    EXPECT_NEAR(static_cast<double>(result.endTime) / 1e6, quit + 1.5, 0.1);
    // The title's main menu, the sound panel's first line, the closing picture.
    EXPECT_TRUE(TextInRows(result.Mark("cold-title"), 288, 302));
    EXPECT_TRUE(TextInRows(result.Mark("cold-sound-40"), 294, 306));
    ASSERT_NE(result.Mark("cold-closing"), nullptr);
    EXPECT_EQ(result.Mark("cold-closing")->Pixel(10, 470),
              desktoptest::Rgb565(fixturegen::RawPicturePixel(4, 10, 470)));
    // The sound panel edited the training options: 100 becomes 0, then 40.
    EXPECT_NE(result.Text("configi.des").find("Volume = 40\r\n"), std::string::npos);
    EXPECT_NE(result.Text("config.des").find("Volume = 100\r\n"), std::string::npos);

    const std::vector<std::string>& log = result.soundLog;
    const std::string left = desktoptest::SampleHash("sfx\\snd\\bground\\b02.pcl");
    const std::string right = desktoptest::SampleHash("sfx\\snd\\bground\\b02.pcr");
    const std::string click = desktoptest::SampleHash("sfx\\snd\\desktop\\click.pcm");
    const std::string shore = desktoptest::SampleHash("sfx\\snd\\bground\\seashore.pcm");
    // The background sound: b02 left on voice 0, right on voice 1, looping.
    EXPECT_EQ(Starts(log, {"voice 0", left, "volume 64", "pan voice 0 0", "loops voice 0 0"}).size(), 1u);
    EXPECT_EQ(Starts(log, {"voice 1", right, "volume 64", "pan voice 1 128", "loops voice 1 0"}).size(), 1u);
    // A click for every press: training, mission, sound, five volumes, two
    // backs and quit; all on the effect voices.
    const std::vector<std::string> played = Starts(log, {click});
    EXPECT_EQ(played.size(), clicks.size());
    for (const std::string& line : played)
        EXPECT_NE(line.find(" voice 3 "), std::string::npos) << line;
    // The sea shore at 5512 Hz, volume 8, on both sides.
    EXPECT_EQ(Starts(log, {"voice 0", shore, "rate 5512", "volume 8", "pan voice 0 0"}).size(), 1u);
    EXPECT_EQ(Starts(log, {"voice 1", shore, "rate 5512", "volume 8", "pan voice 1 128"}).size(), 1u);
}

TEST_F(TitleRunTest, IceShowsTheOpeningPictureEightSecondsThenDarkThenTheTitle)
{
    runner::ProgramRun run = runner::DesktopRun("ice");
    run.marks = {{"ice-present", 4.0}, {"ice-present-late", 7.9}, {"ice-dark", 8.2},
                 {"ice-dark-late", 9.9}, {"ice-title", 10.2}};
    run.mouse = [](platform::MouseScript& mouse) { runner::ClickAt(mouse, 11000000, place::TitleQuit); };
    run.keys = "12.5:space";
    const runner::RunResult result = RunDesktop(run);
    ASSERT_EQ(result.marks.size(), 5u);
    EXPECT_EQ(result.exitCode, 0);
    const std::uint32_t sun = result.Mark("ice-present")->Pixel(320, 300);
    EXPECT_NE(sun, 0u);
    EXPECT_EQ(result.Mark("ice-present-late")->Pixel(320, 300), sun);
    EXPECT_EQ(result.Mark("ice-dark")->Pixel(320, 300), 0u);
    EXPECT_EQ(result.Mark("ice-dark-late")->Pixel(320, 300), 0u);
    EXPECT_NE(result.Mark("ice-title")->Pixel(320, 300), 0u);
    EXPECT_NE(result.Mark("ice-title")->Pixel(320, 300), sun);
}

TEST_F(TitleRunTest, AKeyDuringTheSecondCreditsPictureReturnsToTheMainMenu)
{
    runner::ProgramRun run = runner::DesktopRun("cold");
    run.marks = {{"credits-second", 14.0}, {"credits-back", 16.0}};
    run.mouse = [](platform::MouseScript& mouse) {
        runner::ClickAt(mouse, 1000000, Large(348)); // credits
        runner::ClickAt(mouse, 17000000, place::TitleQuit);
    };
    // The first picture stays 12 s; the key comes during the second.
    run.keys = "15:space 18:space";
    const runner::RunResult result = RunDesktop(run);
    EXPECT_EQ(result.exitCode, 0);
    const runner::ScreenPicture* second = result.Mark("credits-second");
    const runner::ScreenPicture* back = result.Mark("credits-back");
    ASSERT_TRUE(second != nullptr && back != nullptr);
    EXPECT_EQ(second->Pixel(300, 100), desktoptest::Rgb565(fixturegen::RawPicturePixel(1, 300, 100)));
    EXPECT_TRUE(TextInRows(back, place::TitleNewGame.y - 7, place::TitleNewGame.y + 7));
    // Quit came at 17 s: the third and fourth pictures were never shown.
    EXPECT_LT(result.endTime, 20000000u);
}

TEST_F(TitleRunTest, WithoutAJoystickTheCalibrationSaysSoForThreeSeconds)
{
    runner::ProgramRun run = runner::DesktopRun("cold");
    run.marks = {{"joystick-none", 2.5}, {"joystick-back", 5.2}};
    run.mouse = [](platform::MouseScript& mouse) {
        runner::ClickAt(mouse, 1000000, Large(368));  // joystick
        runner::ClickAt(mouse, 1500000, Large(308));  // calibrate
        runner::ClickAt(mouse, 6000000, place::TitleQuit);
    };
    run.keys = "7:space";
    const runner::RunResult result = RunDesktop(run);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(TextInRows(result.Mark("joystick-none"), 328, 342));
    // Three seconds later the main menu is back (its credits line).
    EXPECT_TRUE(TextInRows(result.Mark("joystick-back"), 348, 362));
    EXPECT_FALSE(result.HasFile("joystick.cfg"));
    // The refusal sound of the calibration: the error effect.
    const std::string error = desktoptest::SampleHash("sfx\\snd\\desktop\\error.pcm");
    EXPECT_EQ(Starts(result.soundLog, {error}).size(), 1u);
}

TEST_F(TitleRunTest, AJoystickWithoutCalibrationIsCalibratedBeforeTheMainMenu)
{
    runner::ProgramRun run = runner::DesktopRun("cold");
    run.beforeStart = [] {
        platform::JoystickState stick;
        stick.connected = true;
        stick.xCount = 400;
        stick.yCount = 400;
        testsupport::Headless().ScriptJoystick(0, stick);
    };
    run.marks = {{"joystick-centre", 1.5}};
    // Each step ends with a key; the last screen waits 2 s.
    run.keys = "2:space 3:space 4:space 9:space";
    run.mouse = [](platform::MouseScript& mouse) { runner::ClickAt(mouse, 8000000, place::TitleQuit); };
    const runner::RunResult result = RunDesktop(run);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(TextInRows(result.Mark("joystick-centre"), 328, 342));
    EXPECT_EQ(result.ReadFile("joystick.cfg").size(), 48u);
}

TEST_F(TitleRunTest, ACalibratedJoystickGoesStraightToTheMainMenu)
{
    runner::ProgramRun run = runner::DesktopRun("cold");
    run.data.Add("joystick.cfg", std::vector<std::uint8_t>(48, 1));
    run.beforeStart = [] {
        platform::JoystickState stick;
        stick.connected = true;
        testsupport::Headless().ScriptJoystick(0, stick);
    };
    run.marks = {{"menu", 0.9}};
    run.mouse = [](platform::MouseScript& mouse) { runner::ClickAt(mouse, 1000000, place::TitleQuit); };
    run.keys = "2:space";
    const runner::RunResult result = RunDesktop(run);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(TextInRows(result.Mark("menu"), place::TitleNewGame.y - 7, place::TitleNewGame.y + 7));
}

TEST_F(TitleRunTest, WithoutInputTheTitleWaitsUntilTheRunIsStopped)
{
    runner::ProgramRun run = runner::DesktopRun("cold");
    run.timeLimit = 5.0;
    const runner::RunResult result = RunDesktop(run);
    EXPECT_TRUE(result.stopped);
    EXPECT_NE(result.failure.find("title screen"), std::string::npos) << result.failure;
}

} // namespace

// desktop runs from its start word through the title screen to its end:
// what the screen, the sound kit and the files show.
#include "tests/desktop/DesktopFixture.h"

#include "base/sound/SoundSystem.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/GamePort.h"
#include "platform/sound/SoundKit.h"
#include "platform/sound/SoundLog.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/DesktopData.h"

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

using desktoptest::DesktopTest;
using testsupport::ScratchDirectory;

namespace {

constexpr int kCentre = 320;
// The middle of a button: its top and half the font's height (large 15,
// medium 13).
constexpr int Large(int top) { return top + 7; }
constexpr int Medium(int top) { return top + 6; }
constexpr std::uint8_t kSpaceMake = 0x39;

class TitleRunTest : public DesktopTest {
protected:
    bool Exists(const char* name) { return std::filesystem::exists(Scratch().Path() / name); }
    std::string FileText(const char* name)
    {
        const std::vector<std::uint8_t> bytes = ScratchDirectory::ReadBytes(name);
        return std::string(bytes.begin(), bytes.end());
    }
    // The text colour of the title (GUI colour 1) somewhere in the rows.
    bool TextInRows(int y0, int y1)
    {
        const std::uint32_t text = 0xFAE68C; // 250, 230, 140 as the card shows it
        const std::vector<std::uint32_t> screen = Screen();
        for (int y = y0; y <= y1; ++y)
            for (int x = 0; x < 640; ++x)
                if ((screen[static_cast<std::size_t>(y) * 640 + x] & 0xF8FCF8) == (text & 0xF8FCF8))
                    return true;
        return false;
    }
};

// The sound log's data hash of a sample file of the demo set (its bytes
// as the kit plays them: signed).
std::string DataHashOf(const char* dosPath)
{
    const fixturegen::DataSet set = fixturegen::DesktopDataSet();
    const fixturegen::DataFile* file = set.Find(dosPath);
    if (file == nullptr)
        return "missing";
    std::vector<std::int8_t> data;
    for (std::size_t i = 31; i < file->bytes.size(); ++i)
        data.push_back(static_cast<std::int8_t>(file->bytes[i] ^ 0x80));
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", platform::SoundLog::DataHash(data.data(), data.size()));
    return hex;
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
    std::filesystem::remove(Scratch().Path() / "configi.des");
    platform::Machine::Instance().Kit().Log().SetEnabled(true);
    double t = 1.0;
    DumpAt(0.9, "cold-title");
    ClickAt(t, kCentre, Large(328)); // training
    DumpAt(t += 0.5, "cold-training");
    ClickAt(t += 0.1, kCentre, Medium(282)); // the first mission
    DumpAt(t += 0.5, "cold-mission");
    ClickAt(t += 0.1, kCentre, Medium(309)); // its sound panel
    DumpAt(t += 0.5, "cold-sound");
    for (int i = 0; i < 5; ++i)
        ClickAt(t += 0.5, kCentre, Medium(294)); // Volume
    DumpAt(t += 0.5, "cold-sound-40");
    ClickAt(t += 0.1, kCentre, Large(428)); // back to the mission
    ClickAt(t += 0.5, kCentre, Large(428)); // back to the main menu
    ClickAt(t += 0.5, kCentre, Large(408)); // quit
    const double quit = t;
    DumpAt(quit + 0.6, "cold-closing");
    AtTime(quit + 0.7, [this] {
        EXPECT_EQ(ScreenPixel(10, 470), desktoptest::Rgb565(fixturegen::RawPicturePixel(4, 10, 470)));
    });
    KeyAt(quit + 1.0, kSpaceMake);

    const int code = RunMain({"cold"});
    const double end = Seconds();
    StopEngine();
    EXPECT_EQ(code, 0);
    // The key, then half a second more.
    EXPECT_NEAR(end, quit + 1.5, 0.1);
    // The sound panel edited the training options: 100 becomes 0, then 40.
    EXPECT_NE(FileText("configi.des").find("Volume = 40\r\n"), std::string::npos);
    EXPECT_NE(FileText("config.des").find("Volume = 100\r\n"), std::string::npos);

    const std::vector<std::string> log = platform::Machine::Instance().Kit().Log().Lines();
    const std::string left = DataHashOf("sfx\\snd\\bground\\b02.pcl");
    const std::string right = DataHashOf("sfx\\snd\\bground\\b02.pcr");
    const std::string click = DataHashOf("sfx\\snd\\desktop\\click.pcm");
    const std::string shore = DataHashOf("sfx\\snd\\bground\\seashore.pcm");
    // The background sound: b02 left on voice 0, right on voice 1, looping.
    EXPECT_EQ(Starts(log, {"voice 0", left, "volume 64", "pan voice 0 0", "loops voice 0 0"}).size(), 1u);
    EXPECT_EQ(Starts(log, {"voice 1", right, "volume 64", "pan voice 1 128", "loops voice 1 0"}).size(), 1u);
    // A click for every press: training, mission, sound, five volumes, two
    // backs and quit; all on the effect voices.
    const std::vector<std::string> clicks = Starts(log, {click});
    EXPECT_EQ(clicks.size(), 11u);
    for (const std::string& line : clicks)
        EXPECT_NE(line.find(" voice 3 "), std::string::npos) << line;
    // The sea shore at 5512 Hz, volume 8, on both sides.
    EXPECT_EQ(Starts(log, {"voice 0", shore, "rate 5512", "volume 8", "pan voice 0 0"}).size(), 1u);
    EXPECT_EQ(Starts(log, {"voice 1", shore, "rate 5512", "volume 8", "pan voice 1 128"}).size(), 1u);
}

TEST_F(TitleRunTest, IceShowsTheOpeningPictureEightSecondsThenDarkThenTheTitle)
{
    // The sun of the opening picture at the middle, then colour 0, then
    // the title window.
    std::uint32_t sun = 0, sunLater = 0, dark = 1, title = 0;
    AtTime(4.0, [&] { sun = ScreenPixel(320, 300); });
    AtTime(7.9, [&] { sunLater = ScreenPixel(320, 300); });
    AtTime(8.2, [&] { dark = ScreenPixel(320, 300); });
    AtTime(9.9, [&] { dark |= ScreenPixel(320, 300); });
    AtTime(10.2, [&] { title = ScreenPixel(320, 300); });
    DumpAt(4.0, "ice-present");
    ClickAt(11.0, kCentre, Large(408));
    KeyAt(12.5, kSpaceMake);
    EXPECT_EQ(RunMain({"ice"}), 0);
    EXPECT_NE(sun, 0u);
    EXPECT_EQ(sunLater, sun);
    EXPECT_EQ(dark, 0u);
    EXPECT_NE(title, 0u);
    EXPECT_NE(title, sun);
}

TEST_F(TitleRunTest, AKeyDuringTheSecondCreditsPictureReturnsToTheMainMenu)
{
    std::uint32_t second = 0, menu = 0;
    ClickAt(1.0, kCentre, Large(348)); // credits
    // The first picture stays 12 s; the second follows.
    AtTime(14.0, [&] { second = ScreenPixel(300, 100); });
    KeyAt(15.0, kSpaceMake);
    AtTime(16.0, [&] { menu = ScreenPixel(320, 100); });
    DumpAt(16.0, "credits-back");
    ClickAt(17.0, kCentre, Large(408));
    KeyAt(18.0, kSpaceMake);
    EXPECT_EQ(RunMain({"cold"}), 0);
    EXPECT_EQ(second, desktoptest::Rgb565(fixturegen::RawPicturePixel(1, 300, 100)));
    EXPECT_NE(menu, second);
    EXPECT_NE(menu, 0u);
    // Quit came at 17 s: the third and fourth pictures were never shown.
    EXPECT_LT(Seconds(), 20.0);
}

TEST_F(TitleRunTest, WithoutAJoystickTheCalibrationSaysSoForThreeSeconds)
{
    bool message = false, back = false;
    ClickAt(1.0, kCentre, Large(368)); // joystick
    ClickAt(1.5, kCentre, Large(308)); // calibrate
    AtTime(2.5, [&] { message = TextInRows(328, 342); });
    DumpAt(2.5, "joystick-none");
    // Three seconds later the main menu is back (its credits button).
    AtTime(5.2, [&] { back = TextInRows(348, 362); });
    ClickAt(6.0, kCentre, Large(408));
    KeyAt(7.0, kSpaceMake);
    EXPECT_EQ(RunMain({"cold"}), 0);
    EXPECT_TRUE(message);
    EXPECT_TRUE(back);
    EXPECT_FALSE(Exists("joystick.cfg"));
}

TEST_F(TitleRunTest, AJoystickWithoutCalibrationIsCalibratedBeforeTheMainMenu)
{
    platform::JoystickState stick;
    stick.connected = true;
    stick.xCount = 400;
    stick.yCount = 400;
    testsupport::Headless().ScriptJoystick(0, stick);
    // Four steps, each ended by a key.
    for (double at : {2.0, 3.0, 4.0})
        KeyAt(at, kSpaceMake);
    DumpAt(1.5, "joystick-centre");
    ClickAt(8.0, kCentre, Large(408));
    KeyAt(9.0, kSpaceMake);
    EXPECT_EQ(RunMain({"cold"}), 0);
    EXPECT_TRUE(Exists("joystick.cfg"));
    EXPECT_EQ(std::filesystem::file_size(Scratch().Path() / "joystick.cfg"), 48u);
}

TEST_F(TitleRunTest, ACalibratedJoystickGoesStraightToTheMainMenu)
{
    ScratchDirectory::WriteBytes("joystick.cfg", std::vector<std::uint8_t>(48, 1));
    platform::JoystickState stick;
    stick.connected = true;
    testsupport::Headless().ScriptJoystick(0, stick);
    bool menu = false;
    AtTime(0.9, [&] { menu = TextInRows(Large(288) - 7, Large(288) + 7); });
    ClickAt(1.0, kCentre, Large(408));
    KeyAt(2.0, kSpaceMake);
    EXPECT_EQ(RunMain({"cold"}), 0);
    EXPECT_TRUE(menu);
}

} // namespace

/*
 * Checks how Options loads and saves its config file, which defaults it picks under low memory,
 * the master volume it derives from its volume, and how a failed save is reported. Each test
 * builds a fresh Options, so every starting value comes from the constructor. Saved files are read
 * back through FileText and compared as exact text, line ends included. The last fixture starts
 * the engine and the sound system so that ApplyVolume can be checked against the driver's own
 * master volume.
 */
#include "desktop/options/Options.h"

#include "base/memory/MemoryManager.h"
#include "platform/dpmi/DpmiHost.h"
#include "base/sound/SoundSystem.h"
#include "platform/sound/SoundKit.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/MachineTest.h"
#include "tests/support/ScratchDirectory.h"

#include <filesystem>
#include <string>

using testsupport::ScratchDirectory;

namespace {

class OptionsTest : public testsupport::MachineTest {};

// Reads the file as raw bytes so each \r\n pair survives, which lets the tests compare line ends
// exactly.
std::string FileText(const char* name)
{
    const std::vector<std::uint8_t> bytes = ScratchDirectory::ReadBytes(name);
    return std::string(bytes.begin(), bytes.end());
}

// The exact text Save is expected to write for default options: sections in this order, each key
// as "Name = value", every line ending in \r\n, and a blank line after each section.
const char* const kDefaultFile =
    "[Sound]\r\nVolume = 100\r\nFlipStereo = 0\r\nCDMusic = 1\r\nNumOfVoices = 8\r\n\r\n"
    "[Vgfx]\r\nHalfline = 0\r\nShading = 1\r\nPerspective = 1\r\nCockpit = 0\r\nDifficulty = 1\r\n"
    "Transparency = 0\r\n\r\n"
    "[Movie]\r\nAutopilot = 1\r\nApproach = 1\r\nHarbour = 1\r\n\r\n"
    "[Input]\r\nSteering = 0\r\nJoystick = 0\r\n\r\n";

TEST_F(OptionsTest, DefaultsWriteTheWholeFileWithDosLineEnds)
{
    Options options;
    // Nothing has been written to the scratch directory yet, so Load is expected to find no file,
    // return 0 and keep the defaults; Save then returns 1.
    EXPECT_EQ(options.Load("config.des"), 0);
    ASSERT_EQ(options.Save("config.des"), 1);
    EXPECT_EQ(FileText("config.des"), kDefaultFile);
}

TEST_F(OptionsTest, LowMemoryDefaultsAreFlatShadingAndTheSmallCockpit)
{
    // The 8 MB lock fails: the memory manager starts with low memory.
    platform::DpmiHost::Instance().SetLockLimit(4 * 1024 * 1024);
    // If big memory were still reported, the default checks below would test the wrong branch.
    ASSERT_EQ(MemoryManager::Instance().BigMemory(), 0);
    Options options;
    EXPECT_EQ(options.shading, 0);
    EXPECT_EQ(options.cockpit, 2);
    options.Save("configi.des");
    std::string expected = kDefaultFile;
    // Each replacement keeps the length of 11 characters, so the rest of the expected text stays
    // the default byte for byte.
    expected.replace(expected.find("Shading = 1"), 11, "Shading = 0");
    expected.replace(expected.find("Cockpit = 0"), 11, "Cockpit = 2");
    EXPECT_EQ(FileText("configi.des"), expected);
}

TEST_F(OptionsTest, LoadTakesTheKeysFoundAndKeepsTheDefaultsOfTheOthers)
{
    // The file uses lower-case names, bare \n line ends, no spaces around "=" and yes/no words, so
    // Load must accept all of these forms; Volume 250 lies above the panel's range of 0 to 100 and
    // is still kept as read.
    ScratchDirectory::WriteText("configi.des",
                                "[vgfx]\ncockpit = 5\nShading=0\n[Movie]\nHarbour = no\nApproach = yes\n"
                                "[Sound]\nFlipStereo = 1\nVolume = 250\n");
    Options options;
    options.autopilot = 0; // Load starts from the defaults
    ASSERT_EQ(options.Load("configi.des"), 1);
    EXPECT_EQ(options.cockpit, 5);
    EXPECT_EQ(options.shading, 0);
    EXPECT_EQ(options.harbour, 0);
    EXPECT_EQ(options.approach, 1);
    EXPECT_EQ(options.autopilot, 1);
    EXPECT_EQ(options.flipStereo, 1);
    EXPECT_EQ(options.volume, 250);
    // numOfVoices and steering are missing from the file, so they keep their defaults of 8 and 0.
    EXPECT_EQ(options.numOfVoices, 8);
    EXPECT_EQ(options.steering, 0);
}

TEST_F(OptionsTest, MasterVolumeTruncatesTheTenthsTimesTwelvePointSix)
{
    // Volume 0, 10, ..., 100 and values between.
    const int expected[] = {0, 12, 25, 37, 50, 63, 75, 88, 100, 113, 126};
    Options options;
    for (int v = 0; v <= 100; ++v) {
        options.volume = v;
        // v / 10 picks the expected tenth. For v = 37 the tenth is 3, and 3 x 12.6 = 37.8
        // truncates to 37, so every value between two multiples of ten gives the same result as
        // the lower multiple.
        EXPECT_EQ(options.MasterVolume(), expected[v / 10]) << v;
    }
    options.volume = -15; // the tenths truncate toward zero: -1 x 12.6
    EXPECT_EQ(options.MasterVolume(), -12);
}

TEST_F(OptionsTest, AFailedWriteKeepsTheOldFileAndSaysSo)
{
    // The old contents use bare \n, so any rewrite by Save would show up in the comparison below.
    ScratchDirectory::WriteText("config.des", "[Sound]\nVolume = 30\n");
    // A directory where the temporary file would go makes the write fail.
    std::filesystem::create_directory(Scratch().Path() / "config.tmp");
    Options options;
    options.volume = 70;
    testsupport::ConsoleCapture console;
    // Save returns 0 and the original bytes stay in config.des, so the failed temporary write
    // never reaches the target file.
    EXPECT_EQ(options.Save("config.des"), 0);
    EXPECT_EQ(FileText("config.des"), "[Sound]\nVolume = 30\n");
    EXPECT_NE(console.Text().find("FILE CREATE ERROR: config.des ERRNO: "), std::string::npos) << console.Text();
    // The error names the target file and never the temporary one.
    EXPECT_EQ(console.Text().find("config.tmp"), std::string::npos);
}

// Derives from DesktopTest, which provides StartEngine; that is needed here to bring up a real
// sound driver.
class OptionsSoundTest : public desktoptest::DesktopTest {};

TEST_F(OptionsSoundTest, ApplyVolumeSetsTheMasterVolumeWhenSoundIsOn)
{
    StartEngine();
    SoundSystem& sound = SoundSystem::Instance();
    Options options;
    options.ApplyVolume(); // sound not started: nothing happens
    sound.Init();
    ASSERT_TRUE(sound.Enabled());
    const int expected[] = {0, 12, 25, 37, 50, 63, 75, 88, 100, 113, 126};
    for (int v = 0; v <= 100; ++v) {
        options.volume = v;
        options.ApplyVolume();
        // The value is read back from the driver itself, so it matches the MasterVolume table only
        // if ApplyVolume passed that value on.
        EXPECT_EQ(AIL_digital_master_volume(sound.Driver()), expected[v / 10]) << v;
    }
}

} // namespace

// A whole install on the headless runner: setup started as D:\SETUP.EXE
// with the hand-over file C:\TEMP\PATH.TXT, the CD in D: and an empty hard
// disk C:, the player's keys scripted.
#include "setup/app/SetupState.h"
#include "tests/runner/SetupRun.h"
#include "tests/setup/SetupTest.h"
#include "tools/fixturegen/SetupFixtures.h"

#include "platform/machine/Machine.h"
#include "platform/shell/CommandInterpreter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class InstallRunTest : public setuptest::SetupTest {};

// Where the dialogs' pictures go when asked for (SETUP_DIALOG_DUMPS).
std::string DumpDirectory()
{
    const char* directory = std::getenv("SETUP_DIALOG_DUMPS");
    return directory != nullptr ? directory : "";
}

std::string Bytes(const std::vector<std::uint8_t>& b)
{
    return std::string(b.begin(), b.end());
}

TEST_F(InstallRunTest, TheInstallCopiesTheTreeWritesSetupIniAndTheHandOverFile)
{
    runner::ProgramRun run = runner::SetupRun(fixturegen::SetupInstallDataSet(), {"C:\\TEMP\\PATH.TXT"},
                                              // OK of the greeting, drive C (its hot key is the
                                              // capital letter), the path GAME as it
                                              // stands, Yes, the read-me closed.
                                              "1:enter 2:shift+c 3:enter 4:y 5:pgdn 6:esc");
    run.beforeStart = [] {
        runner::PrepareSetupMachine();
        platform::Machine::Instance().SetCoprocessor(true);
    };
    run.marks = {{"info", 0.9}, {"drives", 1.9}, {"path", 2.9}, {"assert", 3.9}, {"viewer", 4.9}, {"page2", 5.9}};
    run.dumpDirectory = DumpDirectory();
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 0) << result.console;

    // The tree, byte for byte.
    for (const auto& [name, bytes] : fixturegen::SetupInstallTree()) {
        EXPECT_TRUE(result.HasFile("c\\GAME\\" + name)) << name;
        EXPECT_EQ(result.ReadFile("c\\GAME\\" + name), bytes) << name;
    }
    // The DOS command ran in the target directory.
    EXPECT_EQ(result.Text("c\\GAME\\MARKER.TXT"), "installed\n");
    ASSERT_EQ(platform::CommandInterpreter::Instance().Log().size(), 1u);
    EXPECT_EQ(platform::CommandInterpreter::Instance().Log()[0].command, "echo installed > MARKER.TXT");
    EXPECT_EQ(platform::CommandInterpreter::Instance().Log()[0].interpreter, "COMMAND.COM");
    EXPECT_EQ(platform::CommandInterpreter::Instance().Log()[0].directory, "C:\\GAME");

    // setup.ini: the prepared lines kept, section SYSTEM and the card's
    // section VESA written (the language came from the CD's setup.ini).
    EXPECT_EQ(result.Text("c\\GAME\\SETUP.INI"), "[SYSTEM]\r\n"
                                                 "VESA=Y\r\n"
                                                 "LANGUAGE=2\r\n"
                                                 "; kept as it stands\r\n"
                                                 "\r\n"
                                                 "FPU=Y\r\n"
                                                 "SOURCE_PATH=D:\\\r\n"
                                                 "[VESA]\r\n"
                                                 "OEM=Stand-in VBE 2.0 display card\r\n"
                                                 "MEMORY=4194304\r\n"
                                                 "MODE_1024x768x16.2M=N\r\n"
                                                 "MODE_800x600x16.2M=Y\r\n"
                                                 "MODE_640x480x16.2M=Y\r\n"
                                                 "MODE_1024x768x64k=Y\r\n"
                                                 "MODE_800x600x64k=Y\r\n"
                                                 "MODE_640x480x64k=Y\r\n"
                                                 "MODE_1024x768x32k=Y\r\n"
                                                 "MODE_800x600x32k=Y\r\n"
                                                 "MODE_640x480x32k=Y\r\n"
                                                 "MODE_1024x768x256=Y\r\n"
                                                 "MODE_800x600x256=Y\r\n"
                                                 "MODE_640x480x256=Y\r\n"
                                                 "MODE_640x400x256=Y\r\n"
                                                 "VESA_VERSION_SUBNUMBER=0\r\n"
                                                 "VESA_VERSION_NUMBER=2\r\n"
                                                 "[GAME]\r\n"
                                                 "NAME=Velmora deep sea\r\n");
    EXPECT_FALSE(result.HasFile("c\\GAME\\SETUP.TMP"));
    EXPECT_EQ(Bytes(result.ReadFile("c\\TEMP\\PATH.TXT")), std::string("[PATH]\r\nPATH=C:\\GAME\0", 21));
    EXPECT_EQ(result.Text("d\\SETUP.INI"), fixturegen::SetupPreparedIni()) << "the CD's file is untouched";

    // Every dialog was on the screen at its mark, and gone afterwards.
    for (const char* mark : {"info", "drives", "path", "assert", "viewer", "page2"}) {
        const runner::ScreenPicture* picture = result.Mark(mark);
        ASSERT_NE(picture, nullptr) << mark;
        EXPECT_EQ(picture->width, 320) << mark;
    }
    EXPECT_NE(result.Mark("info")->pixels, result.Mark("drives")->pixels);
    EXPECT_NE(result.Mark("viewer")->pixels, result.Mark("page2")->pixels) << "page down moved the text";
    EXPECT_EQ(SETUP_State.targetDrive, 'C');
}

TEST_F(InstallRunTest, EndBeforeUpdateIniHandsOverDollars)
{
    runner::ProgramRun run = runner::SetupRun(
        runner::SetupScriptData({"MAKEDIR C:\\TEMP", "EXECUTE_OWN_SCREEN echo own screen", "END"}),
        {"C:\\TEMP\\PATH.TXT"});
    const runner::RunResult result = runner::Run(run);
    EXPECT_EQ(result.exitCode, 0) << result.console;
    EXPECT_EQ(Bytes(result.ReadFile("c\\TEMP\\PATH.TXT")), std::string("[PATH]\r\nPATH=$$$\0", 17));
    // The command's output went to the text screen while the graphics
    // screen was closed; the graphics screen came back.
    EXPECT_NE(result.console.find("own screen\n"), std::string::npos) << result.console;
    EXPECT_EQ(result.graphicsWidth, 320);
}

} // namespace

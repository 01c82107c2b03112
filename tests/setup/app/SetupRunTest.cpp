// setup as a whole program on the headless runner, started as D:\SETUP.EXE
// from the CD in drive D: with the hard disk C:.
#include "setup/app/SetupProgram.h"
#include "setup/app/SetupState.h"
#include "tests/runner/SetupRun.h"
#include "tests/setup/script/ScriptTestSupport.h"
#include "tools/fixturegen/SetupFixtures.h"

#include "platform/dpmi/DpmiHost.h"
#include "platform/files/FileSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using runner::SetupRun;
using runner::SetupScriptData;

namespace {

const std::string kBanner = "\nStarting Velmora's setup-program...\nLoading the install script INSTALL.SCR...\n";

std::uint32_t Rgb(int red, int green, int blue)
{
    return static_cast<std::uint32_t>(red << 16 | green << 8 | blue);
}

// The interface colours as the card shows them: percent x 255 / 100, to the
// DAC's six bits, widened again by (v x 255 + 31) / 63.
const std::uint32_t kLight = Rgb(162, 182, 255);  // 249: 63 %, 72 %, 100 %
const std::uint32_t kFace = Rgb(20, 113, 186);    // 248: 9 %, 45 %, 73 %
const std::uint32_t kShadow = Rgb(0, 69, 150);    // 247: 0 %, 28 %, 59 %
const std::uint32_t kInner = Rgb(0, 32, 105);     // 246: 0 %, 13 %, 42 %

class SetupRunTest : public setuptest::SetupTest {};

TEST_F(SetupRunTest, TheDemoScriptEndsWithEndAndExitCodeZero)
{
    const runner::RunResult result = runner::Run(SetupRun());
    EXPECT_FALSE(result.stopped) << result.failure;
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.console, kBanner);
    EXPECT_STREQ(SETUP_State.sourcePath, "D:\\");
    EXPECT_STREQ(SETUP_State.iniPath, "D:\\SETUP.ini");
    EXPECT_STREQ(SETUP_State.targetPath, "$$$");
    EXPECT_EQ(SETUP_State.screenOpen, 0);
    EXPECT_EQ(SETUP_AllocatedBlocks(), 0) << "the run gave its memory back";

    // The last picture before text mode: the background, a triple bevel over
    // the whole screen.
    ASSERT_EQ(result.graphicsWidth, 320);
    ASSERT_EQ(result.graphicsHeight, 200);
    auto at = [&](int x, int y) { return result.graphics[static_cast<std::size_t>(y * 320 + x)]; };
    const struct {
        int x, y;
        std::uint32_t colour;
    } samples[] = {
        {0, 0, kLight},    {318, 0, kLight},  {319, 0, kFace},   {0, 198, kLight},  {0, 199, kFace},
        {1, 1, kFace},     {319, 199, kShadow}, {319, 1, kShadow}, {1, 199, kShadow}, {3, 3, kShadow},
        {315, 3, kShadow}, {316, 4, kLight},  {4, 196, kLight},  {4, 4, kInner},    {160, 100, kInner},
        {315, 195, kInner},
    };
    for (const auto& s : samples)
        EXPECT_EQ(at(s.x, s.y), s.colour) << s.x << "," << s.y;
}

TEST_F(SetupRunTest, ScriptsEndNormallyOrFatally)
{
    // Text after the last line end: a script cut short, which is not run.
    const std::string kCutShort = "\n\nInterner Fehler 1003 !\nKann Script nicht lesen:INSTALL.SCR.\n";
    struct Case {
        const char* name;
        std::string script; // written as it stands
        int code;
        std::string fatal;  // after the banner
        bool screen;        // the graphics screen was opened
    };
    const Case cases[] = {
        {"an empty script", "", 0, "", true},
        {"blanks, line feeds and Ctrl-Z after the last line", "END\r\n \t\n\x1a", 0, "", true},
        {"no carriage return: text that is no line", "GOTO nowhere\nEND\n", 255, kCutShort, false},
        {"text after the last CR: cut short", "IF_LANGUAGE 1\r\nENDIF\r\nNO KEYWORD", 255, kCutShort, false},
        {"a comment after the last CR: cut short", "END\r\n// the end", 255, kCutShort, false},
        {"a NUL after the last CR", std::string("END\r\n\0", 6), 255, kCutShort, false},
        {"running past the last line", ":a\r\n", 0, "", true},
        {"END inside a block", "IF_LANGUAGE 1\r\nEND\r\n", 0, "", true},
        {"the end inside a block", "IF_LANGUAGE 1\r\n", 255, "\n\nInterner Fehler 1024 !\nEOF statt ENDIF gefunden.\n",
         true},
        {"a line without keyword", "\r\n\r\nend\r\n", 255,
         "\n\nInterner Fehler 1006 !\nUnbekanntes Token in Zeile 3:end.\n", true},
    };
    for (const Case& c : cases) {
        fixturegen::DataSet data;
        data.Add("d\\install.scr", std::vector<std::uint8_t>(c.script.begin(), c.script.end()));
        const runner::RunResult result = runner::Run(SetupRun(data));
        EXPECT_EQ(result.exitCode, c.code) << c.name;
        EXPECT_EQ(result.exited, c.code == 255) << c.name;
        EXPECT_EQ(result.console, kBanner + c.fatal) << c.name;
        EXPECT_EQ(!result.graphics.empty(), c.screen) << c.name;
        EXPECT_EQ(SETUP_AllocatedBlocks(), 0) << c.name;
    }
}

TEST_F(SetupRunTest, AMissingScriptIsFatalOnTheTextScreen)
{
    const runner::RunResult result = runner::Run(SetupRun(fixturegen::DataSet()));
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_EQ(result.console,
              kBanner + setuptest::Cp437("\n\nInterner Fehler 1002 !\nKann Scriptfile nicht öffnen:INSTALL.SCR.\n"));
    EXPECT_TRUE(result.graphics.empty()) << "the screen never opened";
}

TEST_F(SetupRunTest, AScreenThatCannotBeMadeIsFatal1000)
{
    runner::ProgramRun run = SetupRun(SetupScriptData({"END"}));
    run.beforeStart = [] {
        runner::PrepareSetupMachine();
        platform::DpmiHost::Instance().SetLinearMemoryLimit(32 * 1024); // no room for the screen
    };
    const runner::RunResult result = runner::Run(run);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_EQ(result.console, kBanner + "\n\nInterner Fehler 1000 !\nKeine VGA-Karte vorhanden.\n");
    EXPECT_TRUE(result.graphics.empty());
}

TEST_F(SetupRunTest, TheScriptIsTakenFromTheCurrentDirectory)
{
    // Started as C:\TOOLS\SETUP.EXE from D:\: the script of D:\ runs, the
    // source path is the program's own directory.
    runner::ProgramRun run = SetupRun(SetupScriptData({"IF_EXISTS D:\\INSTALL.SCR", "END", "ENDIF", "GOTO x"}));
    run.beforeStart = [] {
        runner::PrepareSetupMachine("C:\\TOOLS\\SETUP.EXE");
        platform::FileSystem::Instance().SetCurrentDrive(4);
    };
    const runner::RunResult result = runner::Run(run);
    EXPECT_EQ(result.exitCode, 0) << result.console;
    EXPECT_STREQ(SETUP_State.sourcePath, "C:\\TOOLS\\");
    EXPECT_STREQ(SETUP_State.iniPath, "C:\\TOOLS\\SETUP.ini");
}

TEST_F(SetupRunTest, TheCriticalErrorHandlerGrantsThreeRetriesInARun)
{
    // Drive E: fails every read: the first access is retried three times,
    // then fails; the second fails at once. The script goes on.
    runner::ProgramRun run =
        SetupRun(SetupScriptData({"IF_EXISTS E:\\A", "GOTO a", "ENDIF", ":a", "IF_NOT_EXISTS E:\\B", "END", "ENDIF"}));
    run.beforeStart = [] {
        runner::PrepareSetupMachine();
        platform::FileSystem& files = platform::FileSystem::Instance();
        files.Drives().Map('E', files.Drives().HostRoot('C').value());
        files.Drives().SetFault('E', platform::DriveFault{platform::DriveFaultKind::ReadError, 0x0B, 100});
    };
    const runner::RunResult result = runner::Run(run);
    EXPECT_EQ(result.exitCode, 0) << result.console;
    EXPECT_EQ(SETUP_State.diskRetries, 3);
    EXPECT_EQ(SETUP_State.diskErrorSeen, 1);
    EXPECT_EQ('A' + (SETUP_State.diskErrorDrive & 0x7F), 'E');
    EXPECT_EQ(SETUP_State.diskErrorCode, 0x0B);
    EXPECT_EQ(platform::FileSystem::Instance().Drives().Fault('E').times, 100 - 5) << "4 tries, then 1";
}

} // namespace

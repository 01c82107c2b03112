// setup on a disk that fills: a copy (the DOS handles' free space runs out in
// its second block, or the copy's writes fail from the first), the update
// of setup.ini and the hand-over file (the file layer's faults of chosen
// names) each fail. Every failure is
// the fatal write error naming the file, exit code 255; the files written
// keep their old bytes, and no partial or temporary file is left behind. A
// hand-over file that cannot be created is passed over in silence.
#include "tests/runner/SetupRun.h"
#include "tests/setup/SetupTest.h"
#include "tools/fixturegen/SetupFixtures.h"

#include "platform/files/DosFiles.h"
#include "platform/files/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

class FullDiskRunTest : public setuptest::SetupTest {};

using Fault = platform::FileSystem::Fault;

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Runs setup on the data with the arguments, with the file layer's fault
// set on the name before it starts (none when null) or, without a name and
// with a space limit, the disk's free space ending after that many bytes.
runner::RunResult RunWith(const fixturegen::DataSet& data, const std::vector<std::string>& arguments,
                          const char* faultName, Fault fault, std::optional<std::uint64_t> space = std::nullopt)
{
    runner::ProgramRun run = runner::SetupRun(data, arguments);
    run.beforeStart = [faultName, fault, space] {
        runner::PrepareSetupMachine();
        if (faultName != nullptr)
            platform::FileSystem::Instance().SetFault(faultName, fault);
        else if (space)
            platform::DosFiles::Instance().SetSpaceLimit(*space);
    };
    return runner::Run(run);
}

const std::string kOldIni = "[SYSTEM]\r\nLANGUAGE=1\r\nVESA=N\r\n[VESA]\r\nMEMORY=1\r\n";
const std::string kOldHandOver = std::string("[PATH]\r\nPATH=C:\\OLD\0", 19);

TEST_F(FullDiskRunTest, AFailedWriteIsFatalAndKeepsTheOldFiles)
{
    struct Case {
        const char* name;
        std::vector<std::string> script;
        const char* faultName; // as setup gives it to the file layer; null: the
        Fault fault;           // disk's free space ends after 40000 bytes
        const char* named; // the file the message names
    };
    const Case cases[] = {
        {"a copy's block", {"COPY D:\\A.DAT C:\\GAME\\", "UPDATE_INI", "END"}, nullptr, Fault::Write,
         "C:\\GAME\\A.DAT"},
        {"a copy's first block", {"COPY D:\\A.DAT C:\\GAME\\", "UPDATE_INI", "END"}, "C:\\GAME\\A.TMP",
         Fault::Write, "C:\\GAME\\A.DAT"},
        {"UPDATE_INI's copy of setup.ini", {"UPDATE_INI", "END"}, "D:\\SETUP.TMP", Fault::Write, "D:\\SETUP.ini"},
        {"UPDATE_INI's rename of setup.ini", {"UPDATE_INI", "END"}, "D:\\SETUP.TMP", Fault::Rename, "D:\\SETUP.ini"},
        {"the copy of setup.ini cannot be made", {"UPDATE_INI", "END"}, "D:\\SETUP.TMP", Fault::Create,
         "D:\\SETUP.ini"},
        {"END's hand-over file", {"END"}, "PATH.TMP", Fault::Write, "C:\\TEMP\\PATH.TXT"},
    };
    for (const Case& c : cases) {
        fixturegen::DataSet data = runner::SetupScriptData(c.script);
        data.Add("d\\SETUP.INI", Bytes(kOldIni));
        std::vector<std::uint8_t> big(70000); // three blocks of the copy
        for (std::size_t i = 0; i < big.size(); ++i)
            big[i] = static_cast<std::uint8_t>(i * 7);
        data.Add("d\\A.DAT", big);
        data.Add("c\\GAME\\OTHER.DAT", Bytes("other"));
        data.Add("c\\TEMP\\PATH.TXT", Bytes(kOldHandOver));
        const runner::RunResult result = RunWith(data, {"C:\\TEMP\\PATH.TXT"}, c.faultName, c.fault, 40000);
        EXPECT_FALSE(result.stopped) << c.name << result.failure;
        EXPECT_TRUE(result.exited) << c.name;
        EXPECT_EQ(result.exitCode, 255) << c.name;
        const std::string message =
            "\n\nInterner Fehler 1016 !\nKann " + std::string(c.named) + " nicht schreiben. Speicherplatz ?\n";
        EXPECT_NE(result.console.find(message), std::string::npos) << c.name << ": " << result.console;
        EXPECT_EQ(result.Text("d\\SETUP.INI"), kOldIni) << c.name;
        EXPECT_EQ(result.ReadFile("c\\TEMP\\PATH.TXT"), Bytes(kOldHandOver)) << c.name;
        EXPECT_FALSE(result.HasFile("c\\GAME\\A.DAT")) << c.name << ": no shortened copy";
        EXPECT_FALSE(result.HasFile("c\\GAME\\A.TMP")) << c.name;
        EXPECT_FALSE(result.HasFile("d\\SETUP.TMP")) << c.name;
        EXPECT_FALSE(result.HasFile("c\\TEMP\\PATH.TMP")) << c.name;
    }
}

// The same scripts with room on the disk: the copy is whole, setup.ini
// updated and the hand-over file replaced.
TEST_F(FullDiskRunTest, WithRoomTheSameScriptsWriteEverything)
{
    fixturegen::DataSet data = runner::SetupScriptData({"COPY D:\\A.DAT C:\\GAME\\", "UPDATE_INI", "END"});
    data.Add("d\\SETUP.INI", Bytes(kOldIni));
    data.Add("d\\A.DAT", Bytes("whole"));
    data.Add("c\\GAME\\OTHER.DAT", Bytes("other"));
    data.Add("c\\TEMP\\PATH.TXT", Bytes(kOldHandOver));
    const runner::RunResult result = runner::Run(runner::SetupRun(data, {"C:\\TEMP\\PATH.TXT"}));
    EXPECT_EQ(result.exitCode, 0) << result.console;
    EXPECT_EQ(result.Text("c\\GAME\\A.DAT"), "whole");
    EXPECT_NE(result.Text("d\\SETUP.INI").find("SOURCE_PATH=D:\\\r\n"), std::string::npos) << result.Text("d\\SETUP.INI");
    // UPDATE_INI ran with no target path: the hand-over names none.
    EXPECT_EQ(result.ReadFile("c\\TEMP\\PATH.TXT"), Bytes(std::string("[PATH]\r\nPATH=\0", 14)));
    EXPECT_FALSE(result.HasFile("d\\SETUP.TMP"));
    EXPECT_FALSE(result.HasFile("c\\TEMP\\PATH.TMP"));
}

// An install over an old one: C:\GAME holds GAME.DAT of 1000 bytes and a
// SETUP.INI; the script copies the new GAME.DAT (70000 bytes, three blocks)
// and SETUP.INI over them. When the disk fills in the copy's second block
// the old files stay whole and no temporary file is left; with room both
// are replaced.
TEST_F(FullDiskRunTest, ACopyOverAnOldFileKeepsItUntilTheNewOneIsWhole)
{
    std::vector<std::uint8_t> game(70000);
    for (std::size_t i = 0; i < game.size(); ++i)
        game[i] = static_cast<std::uint8_t>(i * 11 + 3);
    const std::vector<std::uint8_t> oldGame(1000, 0x4F);
    const std::string newIni = "[SYSTEM]\r\nLANGUAGE=1\r\nVESA=Y\r\n"; // beside setup: its language is read at start
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "the disk fills" : "room on the disk");
        fixturegen::DataSet data =
            runner::SetupScriptData({"COPY D:\\GAME.DAT C:\\GAME\\", "COPY D:\\SETUP.INI C:\\GAME\\", "END"});
        data.Add("d\\GAME.DAT", game);
        data.Add("d\\SETUP.INI", Bytes(newIni));
        data.Add("c\\GAME\\GAME.DAT", oldGame);
        data.Add("c\\GAME\\SETUP.INI", Bytes(kOldIni));
        const runner::RunResult result =
            RunWith(data, {}, nullptr, Fault::Write, full ? std::optional<std::uint64_t>(40000) : std::nullopt);
        ASSERT_FALSE(result.stopped) << result.failure;
        if (full) {
            EXPECT_EQ(result.exitCode, 255);
            EXPECT_NE(result.console.find("\n\nInterner Fehler 1016 !\nKann C:\\GAME\\GAME.DAT nicht schreiben. "
                                          "Speicherplatz ?\n"),
                      std::string::npos)
                << result.console;
            EXPECT_EQ(result.ReadFile("c\\GAME\\GAME.DAT"), oldGame);
            EXPECT_EQ(result.Text("c\\GAME\\SETUP.INI"), kOldIni);
        } else {
            EXPECT_EQ(result.exitCode, 0) << result.console;
            EXPECT_EQ(result.ReadFile("c\\GAME\\GAME.DAT"), game);
            EXPECT_EQ(result.Text("c\\GAME\\SETUP.INI"), newIni);
        }
        EXPECT_EQ(setuptest::Listing(result.directory / "c/GAME"), "GAME.DAT SETUP.INI") << "no temporary file";
    }
}

// A hand-over file that cannot be created is passed over in silence: a
// directory stands under its name, or the file may not be created (the
// file layer's faults; the temporary file beside it either). The run ends
// with 0, what stood under the name is as it was, and no temporary file is
// left.
TEST_F(FullDiskRunTest, AHandOverFileThatCannotBeCreatedIsPassedOverInSilence)
{
    struct Case {
        const char* name;
        bool directory;        // a directory PATH.TXT (with a file in it), else the old file
        const char* faultName; // null: none
        Fault fault;
    };
    const Case cases[] = {
        {"a directory of that name", true, nullptr, Fault::Create},
        {"no right to create it", false, "PATH.TXT", Fault::Create},
        {"its rename refused", false, "PATH.TXT", Fault::Rename},
        {"no right to create the temporary file", false, "PATH.TMP", Fault::Create},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixturegen::DataSet data = runner::SetupScriptData({"END"});
        if (c.directory)
            data.Add("c\\TEMP\\PATH.TXT\\IN.DAT", Bytes("inside"));
        else
            data.Add("c\\TEMP\\PATH.TXT", Bytes(kOldHandOver));
        const runner::RunResult result = RunWith(data, {"C:\\TEMP\\PATH.TXT"}, c.faultName, c.fault);
        ASSERT_FALSE(result.stopped) << result.failure;
        EXPECT_EQ(result.exitCode, 0) << result.console;
        EXPECT_EQ(result.console.find("Interner Fehler"), std::string::npos) << result.console;
        if (c.directory) {
            EXPECT_TRUE(std::filesystem::is_directory(result.directory / "c/TEMP/PATH.TXT"));
            EXPECT_EQ(result.Text("c\\TEMP\\PATH.TXT\\IN.DAT"), "inside");
        } else {
            EXPECT_EQ(result.ReadFile("c\\TEMP\\PATH.TXT"), Bytes(kOldHandOver));
        }
        EXPECT_EQ(setuptest::Listing(result.directory / "c/TEMP"), "PATH.TXT") << "no temporary file";
    }
}

} // namespace

// setup on a disk that fills: a copy (the DOS handles' free space runs out in
// its second block, or the target's writes fail from the first), the update
// of setup.ini and the hand-over file (the file layer's faults of chosen
// names) each fail. Every failure is
// the fatal write error naming the file, exit code 255; setup.ini and the
// hand-over file keep their old bytes, and no partial or temporary file is
// left behind.
#include "tests/runner/SetupRun.h"
#include "tests/setup/SetupTest.h"
#include "tools/fixturegen/SetupFixtures.h"

#include "platform/files/DosFiles.h"
#include "platform/files/FileSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FullDiskRunTest : public setuptest::SetupTest {};

using Fault = platform::FileSystem::Fault;

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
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
        {"a copy's first block", {"COPY D:\\A.DAT C:\\GAME\\", "UPDATE_INI", "END"}, "C:\\GAME\\A.DAT",
         Fault::Write, "C:\\GAME\\A.DAT"},
        {"UPDATE_INI's copy of setup.ini", {"UPDATE_INI", "END"}, "D:\\SETUP.TMP", Fault::Write, "D:\\SETUP.ini"},
        {"UPDATE_INI's rename of setup.ini", {"UPDATE_INI", "END"}, "D:\\SETUP.TMP", Fault::Rename, "D:\\SETUP.ini"},
        {"the copy of setup.ini cannot be made", {"UPDATE_INI", "END"}, "D:\\SETUP.TMP", Fault::Create,
         "D:\\SETUP.ini"},
        {"END's hand-over file", {"END"}, "PATH.TMP", Fault::Write, "C:\\TEMP\\PATH.TXT"},
        {"END's rename of the hand-over file", {"END"}, "PATH.TXT", Fault::Rename, "C:\\TEMP\\PATH.TXT"},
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
        runner::ProgramRun run = runner::SetupRun(data, {"C:\\TEMP\\PATH.TXT"});
        run.beforeStart = [&c] {
            runner::PrepareSetupMachine();
            if (c.faultName != nullptr)
                platform::FileSystem::Instance().SetFault(c.faultName, c.fault);
            else
                platform::DosFiles::Instance().SetSpaceLimit(40000);
        };
        const runner::RunResult result = runner::Run(run);
        EXPECT_FALSE(result.stopped) << c.name << result.failure;
        EXPECT_TRUE(result.exited) << c.name;
        EXPECT_EQ(result.exitCode, 255) << c.name;
        const std::string message =
            "\n\nInterner Fehler 1016 !\nKann " + std::string(c.named) + " nicht schreiben. Speicherplatz ?\n";
        EXPECT_NE(result.console.find(message), std::string::npos) << c.name << ": " << result.console;
        EXPECT_EQ(result.Text("d\\SETUP.INI"), kOldIni) << c.name;
        EXPECT_EQ(result.ReadFile("c\\TEMP\\PATH.TXT"), Bytes(kOldHandOver)) << c.name;
        EXPECT_FALSE(result.HasFile("c\\GAME\\A.DAT")) << c.name << ": no shortened copy";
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

} // namespace

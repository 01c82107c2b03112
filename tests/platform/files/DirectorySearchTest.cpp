// The DOS run-time's directory search, directories and deletion on the
// stand-in, each drive's own free space, and reads that meet a bad place in
// a file's data.
#include "platform/files/CriticalError.h"
#include "platform/files/DosFiles.h"
#include "platform/files/FileSystem.h"
#include "platform/machine/Cpu.h"
#include "platform/machine/Machine.h"
#include "tests/support/DosSandbox.h"
#include "tests/support/MachineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using platform::DosFiles;
using platform::FileSystem;
using testsupport::TheMachine;

namespace {

// Counts calls of FailingHandler; SetUp resets it.
int gHandlerCalls = 0;
// Answers Fail to every critical error, so each one fails its operation after a single call.
void FailingHandler(platform::DpmiRegisters& regs)
{
    ++gHandlerCalls;
    regs.SetAL(platform::CriticalError::Fail);
}

class DirectorySearchTest : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        sandbox = std::make_unique<testsupport::DosSandbox>(Scratch().Path());
        gHandlerCalls = 0;
    }
    // The names a search gives, with "/" after directories.
    static std::vector<std::string> Names(const char* pattern, unsigned attributes, unsigned* result = nullptr)
    {
        std::vector<std::string> names;
        DosFiles::FindData found;
        // FindFirst and FindNext return 0 while they find a name; the first nonzero result ends
        // the loop, and only FindFirst's result goes back through result.
        unsigned r = DosFiles::Instance().FindFirst(pattern, attributes, found);
        if (result != nullptr)
            *result = r;
        while (r == 0) {
            names.push_back(std::string(found.name) + ((found.attributes & DosFiles::AttributeDirectory) ? "/" : ""));
            r = DosFiles::Instance().FindNext(found);
        }
        return names;
    }
    std::unique_ptr<testsupport::DosSandbox> sandbox;
};

TEST_F(DirectorySearchTest, WildcardsMatchAsDosMatchesEightThreeNames)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // Under DOS rules, "*" alone matches only names without an extension. "?" may match nothing at
    // the end of a part (GAME?.DAT matches GAME.DAT) but not in the middle (GA?E.DAT does not
    // match GAE.DAT). Case is ignored, and ".." matches *.* but not *.DAT.
    const Case cases[] = {
        {"*.*", "GAME.DAT", true},     {"*.*", "README", true},      {"*", "README", true},
        {"*", "GAME.DAT", false},      {"*.DAT", "game.dat", true},  {"G*.D?T", "GAME.DOT", true},
        {"GA?E.DAT", "GAE.DAT", false}, {"GAME?.DAT", "GAME.DAT", true}, {"*.D*", "X.D", true},
        {"A*B.TXT", "AXXB.TXT", true},  {"????????.???", "LONGNAME.EXT", true}, {"*.TXT", "GAME.DAT", false},
        {"*.*", "..", true},           {"*.DAT", "..", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DosFiles::WildcardMatches(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(DirectorySearchTest, SearchesGiveFilesAndAskedForDirectoriesInNameOrder)
{
    sandbox->WriteText("C:\\GAME\\b.dat", "bb");
    sandbox->WriteText("C:\\GAME\\A.DAT", "a");
    sandbox->WriteText("C:\\GAME\\NOTE.TXT", "");
    // A name with blanks and a name that starts with a dot are not 8.3 names, so no search lists
    // them.
    sandbox->WriteText("C:\\GAME\\a name with blanks.dat", "invisible");
    sandbox->WriteText("C:\\GAME\\.hidden", "invisible");
    sandbox->MakeDirectory("C:\\GAME\\SUB.DIR");
    sandbox->MakeDirectory("C:\\ROOTDIR");
    // Names come back in upper case (b.dat is listed as B.DAT) and sorted.
    EXPECT_EQ(Names("C:\\GAME\\*.DAT", 0), (std::vector<std::string>{"A.DAT", "B.DAT"}));
    // 0x16 adds hidden, system and directory entries, so "." and ".." appear first, followed by
    // SUB.DIR.
    EXPECT_EQ(Names("C:\\GAME\\*.*", 0x16), (std::vector<std::string>{"./", "../", "A.DAT", "B.DAT", "NOTE.TXT", "SUB.DIR/"}));
    EXPECT_EQ(Names("C:\\*.*", 0x10), (std::vector<std::string>{"GAME/", "ROOTDIR/"})) << "a root has no dots";
    EXPECT_EQ(Names("\\GAME\\N*", 0), (std::vector<std::string>{})) << "N* has no extension";
    // A relative pattern is found from the current directory.
    EXPECT_EQ(Names("GAME\\N*.*", 0), (std::vector<std::string>{"NOTE.TXT"}));
    DosFiles::FindData found;
    ASSERT_EQ(DosFiles::Instance().FindFirst("C:\\GAME\\B.DAT", 0, found), 0u);
    EXPECT_EQ(found.size, 2u);
    EXPECT_EQ(found.attributes, DosFiles::AttributeArchive);
    // 18 is DOS's "no more files", here after the single match.
    EXPECT_EQ(DosFiles::Instance().FindNext(found), 18u);
    unsigned result = 0;
    Names("C:\\GAME\\*.XYZ", 0, &result);
    EXPECT_EQ(result, 18u) << "no more files";
    Names("C:\\NOWHERE\\*.*", 0, &result);
    EXPECT_EQ(result, 3u) << "path not found";
    Names("Q:\\*.*", 0, &result);
    EXPECT_EQ(result, 3u) << "an unmapped drive";
}

TEST_F(DirectorySearchTest, ADriveThatIsNotReadyFailsTheSearchThroughTheHandler)
{
    sandbox->AddDrive('A');
    TheMachine().SetVector(0x24, FailingHandler);
    FileSystem::Instance().Drives().SetFault('A', {platform::DriveFaultKind::NotReady});
    unsigned result = 0;
    // The search fails with 5, access denied, after exactly one handler call.
    EXPECT_TRUE(Names("A:\\*.*", 0x16, &result).empty());
    EXPECT_EQ(result, 5u);
    EXPECT_EQ(gHandlerCalls, 1);
}

TEST_F(DirectorySearchTest, DirectoriesAreMadeAndRemovedFilesUnlinked)
{
    DosFiles& files = DosFiles::Instance();
    const std::vector<std::string> outside = sandbox->EntriesOutsideDrives();
    EXPECT_EQ(files.MakeDirectory("C:\\NEW"), 0);
    EXPECT_TRUE(sandbox->Exists("C:\\NEW"));
    EXPECT_EQ(files.MakeDirectory("c:\\new"), -1) << "it exists";
    EXPECT_EQ(files.Errno(), platform::DosErrno::AccessDenied);
    EXPECT_EQ(files.MakeDirectory("C:\\MISSING\\NEW"), -1);
    EXPECT_EQ(files.Errno(), platform::DosErrno::NoEntry);
    sandbox->WriteText("C:\\NEW\\X.TXT", "x");
    EXPECT_EQ(files.RemoveDirectory("C:\\NEW"), -1) << "not empty";
    EXPECT_EQ(files.Unlink("C:\\NEW"), -1) << "a directory is no file";
    EXPECT_EQ(files.Unlink("C:\\NEW\\x.txt"), 0);
    EXPECT_EQ(files.RemoveDirectory("C:\\NEW"), 0);
    EXPECT_FALSE(sandbox->Exists("C:\\NEW"));
    EXPECT_EQ(files.MakeDirectory("C:\\..\\..\\ESCAPE"), 0) << "stays on the drive";
    EXPECT_TRUE(sandbox->Exists("C:\\ESCAPE"));
    EXPECT_EQ(sandbox->EntriesOutsideDrives(), outside);
}

TEST_F(DirectorySearchTest, EachDriveHasItsOwnFreeSpace)
{
    sandbox->AddDrive('A');
    sandbox->AddDrive('F');
    FileSystem& fs = FileSystem::Instance();
    fs.OverrideDriveFreeSpace('C', std::uint64_t{10} << 20);
    fs.OverrideDriveFreeSpace('F', std::uint64_t{64} * 1024);
    // With D's free space set to none, its query fails on its own without raising a critical
    // error.
    fs.OverrideDriveFreeSpace('D', std::nullopt);
    TheMachine().SetVector(0x24, FailingHandler);
    fs.Drives().SetFault('A', {platform::DriveFaultKind::NotReady});
    const auto query = [](int drive) {
        platform::DpmiRegisters regs;
        regs.SetAX(0x3600);
        regs.SetDX(static_cast<std::uint16_t>(drive));
        platform::SoftwareInterrupt(0x21, regs);
        // Free kilobytes are sectors per cluster times free clusters times bytes per sector,
        // divided by 1024; 10 MB gives 10240 and 64 KB gives 64, and an AX of 0xFFFF becomes -1.
        return regs.AX() == 0xFFFF ? -1 : static_cast<long>(regs.AX()) * regs.BX() * regs.CX() / 1024;
    };
    EXPECT_EQ(query(3), 10240);
    EXPECT_EQ(query(6), 64);
    EXPECT_EQ(query(4), -1) << "a drive whose query fails";
    EXPECT_EQ(gHandlerCalls, 0);
    EXPECT_EQ(query(1), -1) << "not ready";
    EXPECT_EQ(gHandlerCalls, 1);
    EXPECT_EQ(query(17), -1) << "unmapped: no critical error";
    EXPECT_EQ(gHandlerCalls, 1);
}

TEST_F(DirectorySearchTest, AReadMeetsABadPlaceInTheData)
{
    sandbox->AddDrive('D');
    sandbox->WriteBytes("D:\\BIG.DAT", std::vector<std::uint8_t>(100, 7));
    TheMachine().SetVector(0x24, FailingHandler);
    platform::DriveFault fault;
    fault.kind = platform::DriveFaultKind::ReadError;
    // dataOnly leaves directory access working so the open succeeds, and goodBytes lets the first
    // 60 bytes read.
    fault.dataOnly = true;
    fault.goodBytes = 60;
    FileSystem::Instance().Drives().SetFault('D', fault);
    DosFiles& files = DosFiles::Instance();
    const int handle = files.Open("D:\\BIG.DAT", DosFiles::ReadOnly);
    ASSERT_GT(handle, 0) << "the directory reads";
    std::uint8_t buffer[100];
    EXPECT_EQ(files.Read(handle, buffer, 50), 50);
    // The second read stops at byte 60 without a critical error; the third starts at the bad
    // place, raises one, and fails after the handler answers Fail.
    EXPECT_EQ(files.Read(handle, buffer, 50), 10) << "up to the bad place";
    EXPECT_EQ(gHandlerCalls, 0);
    EXPECT_EQ(files.Read(handle, buffer, 50), -1);
    EXPECT_EQ(gHandlerCalls, 1);
    files.Close(handle);
}

} // namespace

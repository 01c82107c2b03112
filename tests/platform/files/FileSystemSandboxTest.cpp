// The host file layer once a DOS current drive is chosen: names resolve
// inside the drives, as DOS resolves them.
#include "platform/files/FileSystem.h"

#include "platform/files/DosFiles.h"
#include "tests/support/DosSandbox.h"
#include "tests/support/MachineTest.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

using platform::FileSystem;
using platform::PathUse;

namespace {

class FileSystemSandboxTest : public testsupport::MachineTest {
protected:
    // One shared instance, so the current drive and per-drive directories set by one call hold for
    // the later calls in a test.
    FileSystem& fs = FileSystem::Instance();
    std::unique_ptr<testsupport::DosSandbox> sandbox;

    void SetUp() override
    {
        MachineTest::SetUp();
        // Built after MachineTest::SetUp so that Scratch() already names this test's directory.
        sandbox = std::make_unique<testsupport::DosSandbox>(Scratch().Path());
    }

    // The host path of a DOS name relative to the sandbox root, or "<none>".
    std::string Where(const std::string& dos, PathUse use = PathUse::Existing)
    {
        auto host = fs.Resolve(dos, use);
        if (!host)
            return "<none>";
        // The trailing "/" stops a sibling such as root "/s" matching "/s2/..."; with root "/s",
        // "/s/c/X.TXT" gives "c/X.TXT", while a path elsewhere keeps its full form behind
        // "<outside> " so an escape shows in the failure message.
        const std::string root = sandbox->Root().string() + "/";
        return host->compare(0, root.size(), root) == 0 ? host->substr(root.size()) : "<outside> " + *host;
    }
};

TEST_F(FileSystemSandboxTest, NamesResolveOnTheCurrentDriveAndItsCurrentDirectory)
{
    // One file per directory makes each expected host path tell which directory a name reached.
    sandbox->WriteText("C:\\X.TXT", "root");
    sandbox->WriteText("C:\\Game\\X.TXT", "game");
    sandbox->WriteText("D:\\CD\\Y.TXT", "cd");
    // Drives count from A: = 1, so 3 is C:, and D: and E: are 4 and 5 below.
    EXPECT_EQ(fs.CurrentDrive(), 3);

    struct Case {
        const char* name;
        const char* where;
    };
    // With both drives at their roots, a name without a drive goes to C:, "D:cd" goes through D:'s
    // current directory, either slash separates, and "C:" or "\" alone is C:'s root, "c/".
    const Case atRoot[] = {
        {"x.txt", "c/X.TXT"},       {"\\x.txt", "c/X.TXT"},           {"/X.TXT", "c/X.TXT"},
        {"game\\x.txt", "c/Game/X.TXT"}, {"C:x.txt", "c/X.TXT"},        {"D:cd\\y.txt", "d/CD/Y.TXT"},
        {"d:\\CD\\Y.TXT", "d/CD/Y.TXT"}, {"C:", "c/"},                  {"\\", "c/"},
    };
    for (const Case& c : atRoot)
        EXPECT_EQ(Where(c.name), c.where) << c.name;

    ASSERT_TRUE(fs.ChangeDirectory("\\GAME"));
    // This names D:, so it changes D:'s own directory to \CD while C: stays the current drive.
    ASSERT_TRUE(fs.ChangeDirectory("d:\\cd"));
    EXPECT_EQ(fs.CurrentDrive(), 3) << "chdir changes no drive";
    std::string current;
    ASSERT_TRUE(fs.CurrentDirectory(current));
    EXPECT_EQ(current, "C:\\GAME");

    const Case inGame[] = {
        {"x.txt", "c/Game/X.TXT"},   {"\\x.txt", "c/X.TXT"},         {"..\\x.txt", "c/X.TXT"},
        {".\\x.txt", "c/Game/X.TXT"}, {"C:x.txt", "c/Game/X.TXT"},    {"D:y.txt", "d/CD/Y.TXT"},
        {"D:..\\CD\\Y.TXT", "d/CD/Y.TXT"}, {"D:\\y.txt", "<none>"},   {"C:", "c/Game"},
    };
    for (const Case& c : inGame)
        EXPECT_EQ(Where(c.name), c.where) << c.name;

    // Switching to D: brings back the directory set on it earlier. Drive 5 fails because E: is
    // unmapped, and 27 lies past Z: (26); a failed switch keeps D: current.
    ASSERT_TRUE(fs.SetCurrentDrive(4));
    ASSERT_TRUE(fs.CurrentDirectory(current));
    EXPECT_EQ(current, "D:\\CD") << "each drive keeps its own directory";
    EXPECT_EQ(Where("y.txt"), "d/CD/Y.TXT");
    EXPECT_FALSE(fs.SetCurrentDrive(5)) << "E: is not mapped";
    EXPECT_FALSE(fs.SetCurrentDrive(27));
    EXPECT_EQ(fs.CurrentDrive(), 4);

    // A file created there lands in the drive's current directory.
    std::FILE* f = fs.Open("new.txt", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // Checked through the sandbox's own lookup, not through fs.
    EXPECT_TRUE(sandbox->Exists("D:\\CD\\new.txt"));
}

TEST_F(FileSystemSandboxTest, ChangeDirectoryNeedsAnExistingDirectoryOfDosLength)
{
    sandbox->WriteText("C:\\FILE.TXT", "x");
    std::string deep = "C:";
    // Each pass adds 9 characters ("\DIRECTRY"), so deep ends as the longest such chain whose
    // length stays within MaxCurrentDirectory.
    while (deep.size() + 9 <= FileSystem::MaxCurrentDirectory) {
        deep += "\\DIRECTRY";
        sandbox->MakeDirectory(deep);
    }
    ASSERT_TRUE(fs.ChangeDirectory(deep)) << deep;
    const std::string tooDeep = deep + "\\MORE";
    sandbox->MakeDirectory(tooDeep);
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"missing", "C:\\NONE"},
        {"a file", "C:\\FILE.TXT"},
        {"unmapped drive", "Q:\\"},
        {"longer than DOS keeps", tooDeep},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        // Cleared so each ENOENT comes from this call. Every refusal here, even an empty name or
        // an unmapped drive, reports ENOENT.
        errno = 0;
        EXPECT_FALSE(fs.ChangeDirectory(c.path)) << c.what;
        EXPECT_EQ(errno, ENOENT) << c.what;
    }
    // The failed calls must leave the deep directory in place.
    std::string current;
    ASSERT_TRUE(fs.CurrentDirectory(current));
    EXPECT_EQ(current, deep);
    EXPECT_LE(current.size(), FileSystem::MaxCurrentDirectory);

    // Without a current drive (the games' state) there is no DOS directory.
    fs.Reset();
    EXPECT_FALSE(fs.CurrentDirectory(current));
    EXPECT_FALSE(fs.ChangeDirectory("\\"));
}

TEST_F(FileSystemSandboxTest, NothingNamedOnADriveReachesOutsideIt)
{
    // Taken first so the test can compare at the end: no open, write, remove or chdir below may
    // add to or change this listing.
    const std::vector<std::string> outsideAtStart = sandbox->EntriesOutsideDrives();
    ASSERT_EQ(outsideAtStart, (std::vector<std::string>{"outside", "outside/KEEP.TXT"}));
    sandbox->MakeDirectory("C:\\GAME");
    sandbox->MakeDirectory("D:\\GAME");
    const std::string absolute = (sandbox->Root() / "outside" / "KEEP.TXT").string();

    // Both separators, doubled separators, "." steps, more ".." than the tree is deep, with and
    // without a drive, and one host path; each must resolve inside c/ or d/ or to nothing.
    const std::vector<std::string> names = {
        "..\\outside\\KEEP.TXT",
        "../outside/KEEP.TXT",
        "..\\..\\..\\..\\..\\..\\..\\..\\outside\\KEEP.TXT",
        "C:..\\outside\\KEEP.TXT",
        "C:\\..\\outside\\KEEP.TXT",
        "c:/../outside/KEEP.TXT",
        "C:\\GAME\\..\\..\\outside\\KEEP.TXT",
        "D:\\GAME\\..\\..\\..\\outside\\KEEP.TXT",
        "\\..\\outside\\KEEP.TXT",
        "/../outside/KEEP.TXT",
        "\\\\..\\\\..\\\\outside\\\\KEEP.TXT",
        "C:\\.\\..\\.\\..\\outside\\KEEP.TXT",
        "GAME\\..\\..\\outside/KEEP.TXT",
        absolute,
        "..",
        "C:..",
        "\\..\\..",
    };
    platform::DosFiles& files = platform::DosFiles::Instance();
    // The second round starts in C:\GAME, so each ".." begins one level lower.
    for (int round = 0; round < 2; ++round) {
        // The second round from a directory below the root.
        if (round == 1) {
            ASSERT_TRUE(fs.ChangeDirectory("C:\\GAME"));
        }
        for (const std::string& name : names) {
            const std::string where = Where(name, PathUse::Create);
            EXPECT_TRUE(where == "<none>" || where.rfind("c/", 0) == 0 || where.rfind("d/", 0) == 0)
                << name << " -> " << where;
            // Try to write, truncate, delete and enter.
            const int h = files.Open(name.c_str(), platform::DosFiles::WriteOnly | platform::DosFiles::Create |
                                                       platform::DosFiles::Truncate);
            // A negative handle means DOS refused the name; only a handle that was opened is
            // written to and closed.
            if (h >= 0) {
                files.Write(h, "escaped", 7);
                files.Close(h);
            }
            if (std::FILE* f = fs.Open(name.c_str(), "wb"))
                std::fclose(f);
            fs.Remove(name.c_str());
            // A chdir that succeeds is expected to stop at a drive root. A file is made there, and
            // then the round's starting directory is restored so every name starts from the same
            // place.
            if (fs.ChangeDirectory(name)) {
                std::string current;
                fs.CurrentDirectory(current);
                EXPECT_TRUE(current == "C:\\" || current == "D:\\") << name << " -> " << current;
                if (std::FILE* f = fs.Open("ESCAPED.TXT", "wb"))
                    std::fclose(f);
                ASSERT_TRUE(fs.ChangeDirectory(round == 1 ? "C:\\GAME" : "C:\\"));
            }
        }
    }
    EXPECT_EQ(sandbox->EntriesOutsideDrives(), outsideAtStart);
    // Every attempt must leave KEEP.TXT's bytes as they were.
    EXPECT_EQ(testsupport::ScratchDirectory::ReadBytes(absolute),
              (std::vector<std::uint8_t>{'o', 'u', 't', 's', 'i', 'd', 'e'}));
}

TEST_F(FileSystemSandboxTest, DriveNamesClimbNoHigherThanTheRootEvenWithoutACurrentDrive)
{
    sandbox->WriteText("D:\\X.TXT", "x");
    // After Reset no drive is current (0) and only D: is mapped again.
    fs.Reset();
    ASSERT_TRUE(fs.Drives().Map('D', sandbox->Drive('D').string()));
    EXPECT_EQ(fs.CurrentDrive(), 0);
    EXPECT_EQ(Where("D:\\..\\..\\X.TXT"), "d/X.TXT");
    EXPECT_EQ(Where("D:..\\outside\\KEEP.TXT"), "<none>");
    // The games' names without a drive keep the host's meaning.
    EXPECT_EQ(Where("outside\\KEEP.TXT"), "<outside> outside/KEEP.TXT");
}

} // namespace

#include "platform/files/FileSystem.h"

#include "platform/machine/Cpu.h"
#include "tests/support/MachineTest.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using platform::FileSystem;
using platform::PathUse;
using testsupport::ScratchDirectory;

namespace {

class FileSystemTest : public testsupport::MachineTest {
protected:
    FileSystem& fs = FileSystem::Instance();

    std::string ResolveExisting(const char* dos)
    {
        auto host = fs.Resolve(dos, PathUse::Existing);
        return host ? *host : std::string("<none>");
    }
};

TEST_F(FileSystemTest, BackslashesBecomeSlashesAndRelativeNamesStayRelative)
{
    ScratchDirectory::WriteText("gfx/img/x.img", "x");
    EXPECT_EQ(ResolveExisting("gfx\\img\\x.img"), "gfx/img/x.img");
    EXPECT_EQ(ResolveExisting("gfx/img/x.img"), "gfx/img/x.img");
    EXPECT_EQ(ResolveExisting(".\\gfx\\\\img\\x.img"), "./gfx/img/x.img");
}

TEST_F(FileSystemTest, ComponentsMatchWithoutRegardToCaseDirectoriesToo)
{
    ScratchDirectory::WriteText("GFX/IMG/X.IMG", "x");
    EXPECT_EQ(ResolveExisting("gfx\\img\\x.img"), "GFX/IMG/X.IMG");
    EXPECT_EQ(ResolveExisting("Gfx\\iMg\\X.img"), "GFX/IMG/X.IMG");
    EXPECT_EQ(ResolveExisting("gfx\\img\\y.img"), "<none>");
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(FileSystemTest, ExactSpellingWinsThenFirstInSortedOrder)
{
    ScratchDirectory::WriteText("a.txt", "lower");
    ScratchDirectory::WriteText("A.txt", "mixed");
    ScratchDirectory::WriteText("A.TXT", "upper");
    EXPECT_EQ(ResolveExisting("a.txt"), "a.txt");
    EXPECT_EQ(ResolveExisting("A.txt"), "A.txt");
    // No exact match: "A.TXT" < "A.txt" < "a.txt" in byte order.
    EXPECT_EQ(ResolveExisting("a.TXT"), "A.TXT");
}

TEST_F(FileSystemTest, DrivesMapThroughTheTableAndUnmappedDrivesDoNotExist)
{
    ScratchDirectory::WriteText("cd/GAME/SETUP.EXE", "x");
    const std::string cd = (Scratch().Path() / "cd").string();
    EXPECT_EQ(ResolveExisting("D:\\GAME\\setup.exe"), "<none>");
    ASSERT_TRUE(fs.Drives().Map('d', cd));
    EXPECT_EQ(ResolveExisting("D:\\GAME\\setup.exe"), cd + "/GAME/SETUP.EXE");
    EXPECT_EQ(ResolveExisting("d:\\game\\setup.exe"), cd + "/GAME/SETUP.EXE");
    EXPECT_EQ(ResolveExisting("D:\\"), cd + "/");
    EXPECT_EQ(ResolveExisting("E:\\GAME\\setup.exe"), "<none>");
    fs.Drives().Unmap('D');
    EXPECT_EQ(ResolveExisting("D:\\GAME\\setup.exe"), "<none>");
    EXPECT_FALSE(fs.Drives().Map('1', cd));
}

TEST_F(FileSystemTest, CreateReusesACaseInsensitiveMatchElseTheSpellingGiven)
{
    ScratchDirectory::WriteText("SAVE/SLOT.DES", "old");
    std::FILE* f = fs.Open("save\\slot.des", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("new", f);
    std::fclose(f);
    EXPECT_EQ(ScratchDirectory::ReadBytes("SAVE/SLOT.DES"), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
    EXPECT_FALSE(std::filesystem::exists("SAVE/slot.des"));

    f = fs.Open("save\\Fresh.Des", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(std::filesystem::exists("SAVE/Fresh.Des"));

    // The directories of a new file must exist.
    EXPECT_EQ(fs.Open("nowhere\\x.des", "wb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(FileSystemTest, OpenCanOpenAndRemoveGoThroughTheMapping)
{
    ScratchDirectory::WriteText("DAT/README.TXT", "hello");
    EXPECT_TRUE(fs.CanOpen("dat\\readme.txt"));
    std::FILE* f = fs.Open("dat\\readme.txt", "rb");
    ASSERT_NE(f, nullptr);
    char buffer[8] = {};
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, f), 5u);
    std::fclose(f);
    EXPECT_STREQ(buffer, "hello");

    // Directories are not files to DOS.
    EXPECT_FALSE(fs.CanOpen("dat"));
    EXPECT_EQ(fs.Open("dat", "rb"), nullptr);

    EXPECT_EQ(fs.Remove("dat\\readme.txt"), 0);
    EXPECT_FALSE(std::filesystem::exists("DAT/README.TXT"));
    EXPECT_FALSE(fs.CanOpen("dat\\readme.txt"));
    EXPECT_EQ(fs.Remove("dat\\readme.txt"), -1);
}

TEST_F(FileSystemTest, RenameNeverReplacesAnExistingFileButReplaceDoes)
{
    auto text = [](const char* path) {
        const auto bytes = ScratchDirectory::ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    };
    ScratchDirectory::WriteText("DAT/OLD.DES", "old");
    ScratchDirectory::WriteText("DAT/Kept.des", "kept");
    std::filesystem::create_directories("SAVE");

    // Into another directory of the drive, names matched without regard to case.
    EXPECT_EQ(fs.Rename("dat\\old.des", "save\\new.des"), 0);
    EXPECT_FALSE(std::filesystem::exists("DAT/OLD.DES"));
    EXPECT_EQ(text("SAVE/new.des"), "old");
    EXPECT_TRUE(fs.CanOpen("SAVE\\NEW.DES")) << "the directory listing saw the change";

    // An existing new name (in any case) is never replaced: access denied.
    errno = 0;
    EXPECT_EQ(fs.Rename("save\\new.des", "DAT\\KEPT.DES"), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(text("DAT/Kept.des"), "kept");
    EXPECT_EQ(text("SAVE/new.des"), "old");

    // Missing file, missing directory of the new name.
    errno = 0;
    EXPECT_EQ(fs.Rename("save\\none.des", "save\\x.des"), -1);
    EXPECT_EQ(errno, ENOENT);
    errno = 0;
    EXPECT_EQ(fs.Rename("save\\new.des", "nodir\\x.des"), -1);
    EXPECT_EQ(errno, ENOENT);

    // Replace takes the place of the existing file and keeps its spelling.
    EXPECT_EQ(fs.Replace("save\\new.des", "DAT\\KEPT.DES"), 0);
    EXPECT_EQ(text("DAT/Kept.des"), "old");
    EXPECT_FALSE(std::filesystem::exists("DAT/KEPT.DES"));
    EXPECT_FALSE(std::filesystem::exists("SAVE/new.des"));
    EXPECT_EQ(fs.Replace("save\\new.des", "dat\\kept.des"), -1);
    EXPECT_EQ(text("DAT/Kept.des"), "old");
}

TEST_F(FileSystemTest, FaultsMakeCreatingWritingOrRenamingFailForTheChosenNamesOnly)
{
    auto text = [](const char* path) {
        const auto bytes = ScratchDirectory::ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    };
    ScratchDirectory::WriteText("dat/save/a.des", "old a");
    ScratchDirectory::WriteText("dat/save/b.des", "old b");
    fs.SetFault("DAT/SAVE/A.DES", FileSystem::Fault::Create); // matched without regard to case
    fs.SetFault("dat\\save\\w.des", FileSystem::Fault::Write);
    fs.SetFault("dat\\save\\b.des", FileSystem::Fault::Rename);

    // Creating fails; reading the old file still works.
    errno = 0;
    EXPECT_EQ(fs.Open("dat\\save\\a.des", "wb"), nullptr);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(fs.Open("dat\\save\\a.des", "at"), nullptr);
    EXPECT_EQ(text("dat/save/a.des"), "old a");
    std::FILE* read = fs.Open("dat\\save\\a.des", "rb");
    ASSERT_NE(read, nullptr);
    std::fclose(read);
    // A file renamed onto the name would create it as well.
    ScratchDirectory::WriteText("dat/save/a.tmp", "new a");
    errno = 0;
    EXPECT_EQ(fs.Replace("dat\\save\\a.tmp", "dat\\save\\a.des"), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(text("dat/save/a.des"), "old a");
    EXPECT_EQ(fs.Replace("dat\\save\\a.des", "dat\\save\\e.des"), 0) << "the name may go";
    EXPECT_EQ(fs.Replace("dat\\save\\e.des", "dat\\save\\a.des"), -1);
    EXPECT_EQ(text("dat/save/e.des"), "old a");

    // Writing: the file is made, but what is written never reaches it.
    std::FILE* full = fs.Open("dat\\save\\w.des", "wb");
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(fs.CanOpen("dat\\save\\w.des"));
    std::fputs("lost", full);
    errno = 0;
    EXPECT_FALSE(FileSystem::Sync(full));
    EXPECT_EQ(errno, ENOSPC);
    std::fclose(full);
    EXPECT_EQ(text("dat/save/w.des"), "");

    // Renaming fails for the old and for the new name.
    ScratchDirectory::WriteText("dat/save/b.tmp", "new b");
    errno = 0;
    EXPECT_EQ(fs.Replace("dat\\save\\b.tmp", "dat\\save\\b.des"), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(fs.Rename("dat\\save\\b.des", "dat\\save\\c.des"), -1);
    EXPECT_EQ(text("dat/save/b.des"), "old b");

    // Other names are untouched; a reset of the machine clears the faults.
    EXPECT_EQ(fs.Replace("dat\\save\\b.tmp", "dat\\save\\c.des"), 0);
    fs.Reset();
    std::FILE* created = fs.Open("dat\\save\\a.des", "wb");
    ASSERT_NE(created, nullptr);
    std::fclose(created);
    EXPECT_EQ(fs.Rename("dat\\save\\b.des", "dat\\save\\d.des"), 0);
}

TEST_F(FileSystemTest, ReplaceTakesTheFileUnderAnySpellingAndNeverSucceedsWithoutIt)
{
    auto text = [](const char* path) {
        const auto bytes = ScratchDirectory::ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    };
    // The file itself under its own name, missing or there.
    errno = 0;
    EXPECT_EQ(fs.Replace("a.tmp", "a.tmp"), -1);
    EXPECT_EQ(errno, ENOENT);
    ScratchDirectory::WriteText("a.tmp", "a");
    EXPECT_EQ(fs.Replace("a.tmp", "A.TMP"), 0);
    EXPECT_EQ(text("a.tmp"), "a");
    // Spelt otherwise than the file, over a target spelt otherwise too.
    ScratchDirectory::WriteText("Save.DES", "old");
    EXPECT_EQ(fs.Replace("A.TMP", "save.des"), 0);
    EXPECT_EQ(text("Save.DES"), "a");
    EXPECT_FALSE(std::filesystem::exists("a.tmp"));
    EXPECT_FALSE(std::filesystem::exists("save.des"));
    // Gone now: the target stays.
    errno = 0;
    EXPECT_EQ(fs.Replace("a.tmp", "save.des"), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(text("Save.DES"), "a");
}

TEST_F(FileSystemTest, ListingsOfQuietDirectoriesAreKeptAndChangesAreSeen)
{
    ScratchDirectory::WriteText("SND/A.PCM", "a");
    ScratchDirectory::Age("SND");
    ScratchDirectory::Age(".");
    EXPECT_EQ(ResolveExisting("snd\\a.pcm"), "SND/A.PCM");
    const int read = fs.Cache().ListingsRead();
    EXPECT_EQ(ResolveExisting("snd\\a.pcm"), "SND/A.PCM");
    EXPECT_EQ(fs.Cache().ListingsRead(), read) << "a quiet directory is listed once";

    // A file added behind the layer's back changes the directory's time.
    ScratchDirectory::WriteText("SND/B.PCM", "b");
    EXPECT_EQ(ResolveExisting("snd\\b.pcm"), "SND/B.PCM");
    std::filesystem::remove("SND/A.PCM");
    EXPECT_EQ(ResolveExisting("snd\\a.pcm"), "<none>");
}

TEST_F(FileSystemTest, ChangesInTheSameClockTickAreSeen)
{
    // The directory changes several times within the file system's time
    // granularity; every lookup must still see the current contents.
    for (int i = 0; i < 20; ++i) {
        const std::string name = "FAST/F" + std::to_string(i) + ".DAT";
        ScratchDirectory::WriteText(name, "x");
        const std::string dos = "fast\\f" + std::to_string(i) + ".dat";
        EXPECT_EQ(ResolveExisting(dos.c_str()), name);
    }
}

TEST_F(FileSystemTest, DosFreeSpaceOfTheCurrentDriveInSixteenBitRegisters)
{
    struct Case {
        std::optional<std::uint64_t> bytes;
        std::uint16_t ax, bx, cx;
    };
    const Case cases[] = {
        {std::uint64_t{3} << 20, 64, 96, 512},             // 3 MB: 96 clusters of 32 KB
        {std::uint64_t{2097151}, 64, 63, 512},             // just under 2 MB
        {std::uint64_t{10} << 30, 64, 0xFFFF, 512},        // 10 GB reads as the most DOS can say
        {std::nullopt, 0xFFFF, 0, 0},                      // the query fails
    };
    for (const Case& c : cases) {
        FileSystem::Instance().OverrideFreeSpace(c.bytes);
        platform::DpmiRegisters regs;
        regs.SetAX(0x3600);
        platform::SoftwareInterrupt(0x21, regs);
        EXPECT_EQ(regs.AX(), c.ax);
        if (c.ax != 0xFFFF) {
            EXPECT_EQ(regs.BX(), c.bx);
            EXPECT_EQ(regs.CX(), c.cx);
        }
    }
    // The host's own answer.
    FileSystem::Instance().ClearFreeSpaceOverride();
    std::uint64_t bytes = 0;
    EXPECT_TRUE(FileSystem::Instance().FreeSpace(bytes));
    platform::DpmiRegisters regs;
    regs.SetAX(0x3600);
    platform::SoftwareInterrupt(0x21, regs);
    EXPECT_EQ(regs.AX(), 64);
}

} // namespace

namespace {

std::string ReadAllText(FileSystem& fs, const char* dos, bool& ok)
{
    std::vector<char> bytes{'o', 'l', 'd'};
    ok = fs.ReadAll(dos, bytes);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST_F(FileSystemTest, ReadAllGivesTheWholeFileUnderAnySpellingAndWhateverItsSize)
{
    const std::string big(70000, 'b'); // more than one chunk
    ScratchDirectory::WriteText("dat/small.des", "[Ship]\r\ntype = 2\r\n");
    ScratchDirectory::WriteText("dat/EMPTY.DES", "");
    ScratchDirectory::WriteText("dat/empty2.des", "");
    ScratchDirectory::WriteText("dat/big.des", big);
    ScratchDirectory::WriteText("DAT/UPPER.DES", "upper");
    const struct {
        const char* dos;
        std::string bytes;
    } cases[] = {
        {"dat\\small.des", "[Ship]\r\ntype = 2\r\n"}, // exact spelling: its size is known
        {"dat\\SMALL.DES", "[Ship]\r\ntype = 2\r\n"}, // matched without regard to case
        {"dat\\empty2.des", ""},
        {"dat\\empty.des", ""},
        {"dat\\big.des", big},       // straight into a buffer of its size
        {"dat\\BIG.DES", big},       // its size unknown: chunk by chunk
        {"dat/../DAT/upper.des", "upper"},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_EQ(ReadAllText(fs, c.dos, ok), c.bytes) << c.dos;
        EXPECT_TRUE(ok) << c.dos;
    }
}

// A caller that keeps what it read learns without reading whether the name
// still gives those bytes: every change in between is seen, however made,
// and an unchanged file is not read again where the host reports changes.
TEST_F(FileSystemTest, ReadAllIfChangedSeesEveryChangeAndReadsAnUnchangedFileOnce)
{
    std::filesystem::create_directories("dat");
    std::filesystem::create_directories("other");
    ScratchDirectory::WriteText("dat/ship.des", "abcd");
    FileSystem::FileStamp stamp;
    std::vector<char> bytes;
    const auto read = [&](const char* dos) {
        errno = 0;
        return fs.ReadAllIfChanged(dos, bytes, stamp);
    };
    const auto text = [&] { return std::string(bytes.begin(), bytes.end()); };
    ASSERT_EQ(read("dat\\ship.des"), 1);
    EXPECT_EQ(text(), "abcd");
    // Where the host reports nothing, every call reads; the rest holds.
    const bool reported = stamp.watch.watch >= 0;
    const int unchanged = reported ? 0 : 1;
    EXPECT_EQ(read("dat\\ship.des"), unchanged);
    EXPECT_EQ(read("dat/ship.des"), unchanged) << "another form of the same name";

    const struct {
        const char* change;
        std::function<void()> make;
        std::string bytes;
    } changes[] = {
        {"rewritten in place, same length",
         [] {
             std::FILE* f = std::fopen("dat/ship.des", "r+b");
             std::fwrite("wxyz", 1, 4, f);
             std::fclose(f);
         },
         "wxyz"},
        {"cut short", [] { std::filesystem::resize_file("dat/ship.des", 2); }, "wx"},
        {"replaced by a rename",
         [] {
             ScratchDirectory::WriteText("dat/new.des", "wy");
             std::filesystem::rename("dat/new.des", "dat/ship.des");
         },
         "wy"},
        {"changed through a link in another directory",
         [] {
             std::filesystem::create_hard_link("dat/ship.des", "other/link.des");
             std::FILE* f = std::fopen("other/link.des", "r+b");
             std::fwrite("q", 1, 1, f);
             std::fclose(f);
         },
         "qy"},
    };
    for (const auto& c : changes) {
        c.make();
        EXPECT_EQ(read("dat\\ship.des"), 1) << c.change;
        EXPECT_EQ(text(), c.bytes) << c.change;
        EXPECT_EQ(read("dat\\ship.des"), unchanged) << c.change;
        EXPECT_EQ(text(), c.bytes) << c.change;
    }

    // Another file under the name read before: read, whatever the stamp.
    EXPECT_EQ(read("other\\link.des"), unchanged) << "the same file under another name";
    ScratchDirectory::WriteText("other/b.des", "bb");
    EXPECT_EQ(read("other\\b.des"), 1);
    EXPECT_EQ(text(), "bb");

    // Gone: the bytes stay, as for ReadAll.
    std::filesystem::remove("other/b.des");
    EXPECT_EQ(read("other\\b.des"), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(text(), "bb");
    EXPECT_EQ(read("dat"), -1);
    EXPECT_EQ(errno, EACCES);
}

// Names matched without regard to case, and hosts that report nothing,
// read the file every time.
TEST_F(FileSystemTest, ReadAllIfChangedReadsEveryTimeWithoutReports)
{
    ScratchDirectory::WriteText("DAT/SHIP.DES", "x");
    FileSystem::FileStamp stamp;
    std::vector<char> bytes;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(fs.ReadAllIfChanged("dat\\ship.des", bytes, stamp), 1) << i;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "x");

    ScratchDirectory::WriteText("e.des", "e");
    struct NoReports {
        explicit NoReports(FileSystem& fs) : cache(fs.Cache()) { cache.AllowReports(false); }
        ~NoReports() { cache.AllowReports(true); }
        platform::DirectoryCache& cache;
    } noReports(fs);
    FileSystem::FileStamp unwatched;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(fs.ReadAllIfChanged("e.des", bytes, unwatched), 1) << i;
}

TEST_F(FileSystemTest, ReadAllReadsPastASizeThatDoesNotTellTheContent)
{
    // The host's process files say 0 bytes and hold more.
    std::FILE* probe = std::fopen("/proc/self/status", "rb");
    if (probe == nullptr)
        GTEST_SKIP() << "no /proc";
    std::fclose(probe);
    bool ok = false;
    const std::string text = ReadAllText(fs, "/proc/self/status", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text.rfind("Name:", 0), 0u) << text.substr(0, 40);
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(FileSystemTest, ReadAllFailsAsOpeningForReadingDoesAndLeavesTheBytes)
{
    ScratchDirectory::WriteText("dat/x.des", "x");
    const struct {
        const char* dos;
        int error;
    } cases[] = {
        {"dat\\missing.des", ENOENT},
        {"nodir\\x.des", ENOENT},
        {"dat", EACCES}, // DOS opens files only
        {"DAT", EACCES},
    };
    for (const auto& c : cases) {
        errno = 0;
        bool ok = true;
        EXPECT_EQ(ReadAllText(fs, c.dos, ok), "old") << c.dos;
        EXPECT_FALSE(ok) << c.dos;
        EXPECT_EQ(errno, c.error) << c.dos;
        errno = 0;
        EXPECT_EQ(fs.Open(c.dos, "rb"), nullptr) << c.dos;
        EXPECT_EQ(errno, c.error) << c.dos;
    }
}

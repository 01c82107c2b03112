/*
 * Checks File, the program's file wrapper. It covers the search path built from SOURCE_PATH in
 * setup.ini, eight shared I/O buffer slots, little-endian typed reads and writes, seeks, and
 * whole-file helpers. It also covers the fatal error paths, which print a message and end the
 * program with code 0. The shared state, meaning the source path and the buffers, comes with the
 * first live File and goes with the last; tests follow it through LiveCount, MemoryManager and the
 * DPMI host's locked regions. Fatal paths run under RunCapturingExit, which records the console
 * text and whether the program exited.
 */
#include "base/files/File.h"

#include "base/files/DirectoryTable.h"
#include "base/memory/MemoryManager.h"
#include "base/strings/TextString.h"
#include "platform/files/Console.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/files/FileSystem.h"
#include "platform/machine/ProgramExit.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/MachineTest.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using testsupport::ScratchDirectory;

namespace {

// Fixture on a simulated machine; SearchPath wraps MakeSearchPath for one entry and expects it to
// succeed.
class FileTest : public testsupport::MachineTest {
protected:
    // Entry 0 is the current directory and entry 1 the source path, as the tests below show.
    static std::string SearchPath(const char* name, int entry)
    {
        char buffer[512];
        EXPECT_EQ(File::MakeSearchPath(name, buffer, sizeof buffer, entry), 1);
        return buffer;
    }
};

// --- setup.ini and the search path ---------------------------------------

TEST_F(FileTest, WithoutSetupIniEveryNameIsTriedTwiceInTheCurrentDirectory)
{
    // Constructing a File sets up the shared state. Without setup.ini both entries are empty, so
    // both search paths are the bare name and ReadSourcePath returns 0.
    File f;
    EXPECT_STREQ(File::SearchPathEntry(0), "");
    EXPECT_STREQ(File::SearchPathEntry(1), "");
    EXPECT_EQ(SearchPath("gfx\\img\\x.img", 0), "gfx\\img\\x.img");
    EXPECT_EQ(SearchPath("gfx\\img\\x.img", 1), "gfx\\img\\x.img");
    EXPECT_EQ(File::ReadSourcePath(), 0);
}

TEST_F(FileTest, SourcePathValuesFromSetupIni)
{
    struct Row {
        const char* contents;
        const char* entry;
    } rows[] = {
        {"[SYSTEM]\r\nSOURCE_PATH=D:\\GAME\\\r\nLANG=1\r\n", "D:\\GAME\\"},
        {"SOURCE_PATH=D:\\GAME\\  \r\n", "D:\\GAME\\  "},     // trailing spaces stay
        {"source_path=D:\\GAME\\\r\n", ""},                  // the key is case-sensitive
        {"[VESA]\nMODE=7 SOURCE_PATH=E:\\X\\\tmore", "E:\\X\\"}, // anywhere; a tab ends it
        {"SOURCE_PATH=C:\\A\\\nSOURCE_PATH=C:\\B\\\n", "C:\\A\\"}, // the first one counts
        {"SOURCE_PATH=D:\\\xc4\\", "D:\\"},                  // a non-printable byte ends it
        {"SOURCE_PATH=", ""},
        {"SOURCE_PATH=D:\\LAST\\", "D:\\LAST\\"},            // up to the end of the file
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.contents);
        ScratchDirectory::WriteText("setup.ini", r.contents);
        // setup.ini is read only when no other File is alive, and the previous row's File is
        // destroyed at the end of its iteration, so each row sees its own file.
        File f;
        EXPECT_STREQ(File::SearchPathEntry(1), r.entry);
    }
}

TEST_F(FileTest, OverlongSourcePathIsCutAt144Characters)
{
    // The value is 3 + 300 + 1 = 304 characters long. Only the first 144 are kept: "D:\" followed
    // by 141 'A's.
    const std::string value = "D:\\" + std::string(300, 'A') + "\\";
    ScratchDirectory::WriteText("setup.ini", "SOURCE_PATH=" + value + "\r\n");
    File f;
    EXPECT_EQ(std::string(File::SearchPathEntry(1)), value.substr(0, 144));
}

// The first File reads setup.ini. A second File made while the first lives does not reread it, but
// ReadSourcePath does, returning 1. With setup.ini removed, ReadSourcePath returns 0 and empties
// the entry. Once the last File is gone, a new File reads the file afresh.
TEST_F(FileTest, SetupIniIsReadAgainWhenTheLastFileWasGone)
{
    ScratchDirectory::WriteText("setup.ini", "SOURCE_PATH=A:\\\r\n");
    {
        File f;
        EXPECT_STREQ(File::SearchPathEntry(1), "A:\\");
        ScratchDirectory::WriteText("setup.ini", "SOURCE_PATH=B:\\\r\n");
        File g;
        EXPECT_STREQ(File::SearchPathEntry(1), "A:\\") << "shared state still alive";
        EXPECT_EQ(File::ReadSourcePath(), 1);
        EXPECT_STREQ(File::SearchPathEntry(1), "B:\\");
        std::filesystem::remove("setup.ini");
        EXPECT_EQ(File::ReadSourcePath(), 0);
        EXPECT_STREQ(File::SearchPathEntry(1), "");
        ScratchDirectory::WriteText("setup.ini", "SOURCE_PATH=C:\\\r\n");
    }
    EXPECT_EQ(File::LiveCount(), 0);
    File h;
    EXPECT_STREQ(File::SearchPathEntry(1), "C:\\");
}

TEST_F(FileTest, SearchPathJoinsTheEntryAndTheNamesDirectory)
{
    ScratchDirectory::WriteText("setup.ini", "SOURCE_PATH=D:\\GAME\\\r\n");
    File f;
    EXPECT_EQ(SearchPath("gfx\\img\\x.img", 1), "D:\\GAME\\gfx\\img\\x.img");
    EXPECT_EQ(SearchPath("x.img", 1), "D:\\GAME\\x.img");
    EXPECT_EQ(SearchPath("x.img", 0), "x.img");

    ScratchDirectory::WriteText("setup.ini", "SOURCE_PATH=cdrom\r\n");
    // Rereads setup.ini while f keeps the shared state alive, switching the entry to one without a
    // final backslash.
    File::ReadSourcePath();
    // The entry is put in front of the name's directory as it is, so an entry
    // without a final backslash runs into it; after the whole directory a
    // separator is added when missing.
    EXPECT_EQ(SearchPath("dat\\x.des", 1), "cdromdat\\x.des");
    EXPECT_EQ(SearchPath("x.des", 1), "cdrom\\x.des");
    // Six bytes hold only five characters and the terminator, so the joined path is cut to
    // "cdrom".
    char small[6];
    File::MakeSearchPath("dat\\x.des", small, sizeof small, 1);
    EXPECT_STREQ(small, "cdrom");
}

TEST_F(FileTest, DataFileOnlyUnderSourcePathInAnotherCaseOpens)
{
    ScratchDirectory::WriteBytes("cd/GAME/GFX/IMG/X.IMG", {0x34, 0x12, 0x78, 0x56});
    ScratchDirectory::WriteText("setup.ini", "[SYSTEM]\r\nSOURCE_PATH=D:\\GAME\\\r\n");
    platform::FileSystem::Instance().Drives().Map('D', (Scratch().Path() / "cd").string());

    EXPECT_EQ(File::Exists("gfx\\img\\x.img"), 1);
    EXPECT_EQ(File::Size("gfx\\img\\x.img"), 4);
    File f;
    f.Open("gfx\\img\\x.img");
    std::uint16_t a = 0, b = 0;
    // The bytes 34 12 78 56, read as two little-endian shorts, give 0x1234 and 0x5678.
    EXPECT_EQ(f.ReadShort(a), 1);
    EXPECT_EQ(f.ReadShort(b), 1);
    EXPECT_EQ(a, 0x1234);
    EXPECT_EQ(b, 0x5678);

    // A copy in the current directory comes first.
    ScratchDirectory::WriteBytes("gfx/img/x.img", {0x01, 0x00});
    File g;
    g.Open("gfx\\img\\x.img");
    EXPECT_EQ(g.ReadShort(a), 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(g.Remaining(), 0);

    // Files are created in the current directory only.
    File out;
    out.Create("gfx\\img\\new.img");
    out.Close();
    EXPECT_TRUE(std::filesystem::exists("gfx/img/new.img"));
    EXPECT_FALSE(std::filesystem::exists("cd/GAME/GFX/IMG/new.img"));
}

// --- buffers ----------------------------------------------------------------

TEST_F(FileTest, NinthOpenFileGetsNoBufferAndSlotsAreReused)
{
    // Nine files compete for eight buffer slots, so the last file opened has to do without one.
    const std::string names[9] = {"f0", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8"};
    for (const std::string& name : names)
        ScratchDirectory::WriteText(name, "data");
    std::vector<std::unique_ptr<File>> files;
    for (const std::string& name : names) {
        files.push_back(std::make_unique<File>());
        files.back()->Open(name.c_str());
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(files[static_cast<std::size_t>(i)]->BufferSlot(), 7 - i) << "taken from the top";
    EXPECT_EQ(files[8]->BufferSlot(), -1);
    EXPECT_EQ(File::FreeSlotCount(), 0);
    std::uint32_t word = 0;
    EXPECT_EQ(files[8]->ReadInt(word), 1) << "the run-time's own buffering works";

    files[8]->Close();
    EXPECT_EQ(File::FreeSlotCount(), 0) << "closing the ninth pushes nothing";
    // files[3] holds slot 7-3 = 4; closing it frees that slot, and files[8] takes it when
    // reopened.
    files[3]->Close();
    EXPECT_EQ(File::FreeSlotCount(), 1);
    files[8]->Open("f8");
    EXPECT_EQ(files[8]->BufferSlot(), 4) << "slot of the closed file reused";
}

// A File destroyed while open gives back its buffer slot, just as Close does.
TEST_F(FileTest, FileDestroyedWhileOpenReturnsItsSlot)
{
    ScratchDirectory::WriteText("a", "x");
    File keep;
    EXPECT_EQ(File::FreeSlotCount(), 8);
    {
        File f;
        f.Open("a");
        EXPECT_EQ(File::FreeSlotCount(), 7);
    }
    EXPECT_EQ(File::FreeSlotCount(), 8);
}

TEST_F(FileTest, SharedStateIsCountedLockedAndReleasedWithTheLastFile)
{
    MemoryManager& mm = MemoryManager::Instance();
    ASSERT_EQ(mm.Current(), 0);
    {
        File f;
        // One File brings 10 blocks, 2 + 8, of at least 2*145 + 8*4096 = 33058 bytes, with one
        // locked region per block. A second File adds no blocks, and all of it goes with the last
        // File.
        EXPECT_EQ(mm.BlockCount(), 2 + 8);
        EXPECT_GE(mm.Current(), 2 * 145 + 8 * 4096);
        EXPECT_EQ(platform::DpmiHost::Instance().LockedRegionCount(), 10);
        File g;
        EXPECT_EQ(File::LiveCount(), 2);
        EXPECT_EQ(mm.BlockCount(), 10);
    }
    EXPECT_EQ(File::LiveCount(), 0);
    EXPECT_EQ(mm.Current(), 0);
    EXPECT_EQ(platform::DpmiHost::Instance().LockedRegionCount(), 0);
}

// --- little-endian reads and writes -------------------------------------------

TEST_F(FileTest, LittleEndianRoundTripsOfEveryWidth)
{
    {
        File f;
        f.Create("le.bin");
        // Wider values are cut: 0x1A5 is stored as A5, and 0x12345 as 0x2345, written low byte
        // first as 45 23.
        EXPECT_EQ(f.WriteChar(0x1A5), 1);              // the low byte
        EXPECT_EQ(f.WriteShort(0x12345), 1);           // the low 16 bits
        EXPECT_EQ(f.WriteShort(-2), 1);
        EXPECT_EQ(f.WriteInt(0x12345678), 1);
        EXPECT_EQ(f.WriteInt(-2), 1);
        EXPECT_EQ(f.WriteLong(static_cast<std::int32_t>(0x89ABCDEFu)), 1);
        EXPECT_EQ(f.WriteFloat(1.5f), 1);
        EXPECT_EQ(f.WriteFloat(-0.0f), 1);
        EXPECT_EQ(f.Close(), 1);
    }
    // Every value is laid out low byte first. -2 is FE FF as a short and FE FF FF FF as an int.
    // -0.0f differs from 0.0f only in its top byte, 80.
    const std::vector<std::uint8_t> expected = {
        0xA5,
        0x45, 0x23,
        0xFE, 0xFF,
        0x78, 0x56, 0x34, 0x12,
        0xFE, 0xFF, 0xFF, 0xFF,
        0xEF, 0xCD, 0xAB, 0x89,
        0x00, 0x00, 0xC0, 0x3F,
        0x00, 0x00, 0x00, 0x80,
    };
    EXPECT_EQ(ScratchDirectory::ReadBytes("le.bin"), expected);

    File f;
    f.Open("le.bin");
    unsigned char c = 0;
    std::uint16_t us = 0;
    std::int16_t s = 0;
    std::int32_t i = 0;
    std::uint32_t u = 0;
    std::int32_t l = 0;
    float x = 0, y = 0;
    EXPECT_EQ(f.ReadChar(c), 1);
    EXPECT_EQ(f.ReadShort(us), 1);
    EXPECT_EQ(f.ReadShort(s), 1);
    EXPECT_EQ(f.ReadInt(u), 1);
    EXPECT_EQ(f.ReadInt(i), 1);
    EXPECT_EQ(f.ReadLong(l), 1);
    EXPECT_EQ(f.ReadFloat(x), 1);
    EXPECT_EQ(f.ReadFloat(y), 1);
    EXPECT_EQ(c, 0xA5);
    EXPECT_EQ(us, 0x2345);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(u, 0x12345678u);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(l, static_cast<std::int32_t>(0x89ABCDEFu));
    EXPECT_EQ(x, 1.5f);
    // -0.0f compares equal to 0.0f, so signbit is what shows that the sign survived the round
    // trip.
    EXPECT_TRUE(y == 0.0f && std::signbit(y));

    char sc = 0;
    signed char ssc = 0;
    // ReadChar also fills char and signed char; the byte 80 read into a signed char gives -128.
    ScratchDirectory::WriteBytes("signed.bin", {0xFF, 0x80});
    File g;
    g.Open("signed.bin");
    EXPECT_EQ(g.ReadChar(sc), 1);
    EXPECT_EQ(static_cast<unsigned char>(sc), 0xFF);
    EXPECT_EQ(g.ReadChar(ssc), 1);
    EXPECT_EQ(ssc, -128);
}

TEST_F(FileTest, ReadsAtTheEndOfTheFileLeaveTheVariableUnchanged)
{
    // Each read needs its full width from the current position. A read that comes up short returns
    // 0 and leaves the variable alone; from offset 2 only one byte is left, so even a short fails.
    ScratchDirectory::WriteBytes("short.bin", {0x11, 0x22, 0x33});
    File f;
    f.Open("short.bin");
    std::int32_t i = -7;
    EXPECT_EQ(f.ReadInt(i), 0);
    EXPECT_EQ(i, -7) << "three bytes are not an int";
    f.SeekSet(1);
    std::uint32_t u = 9;
    EXPECT_EQ(f.ReadLong(u), 0);
    EXPECT_EQ(u, 9u);
    f.SeekSet(2);
    std::int16_t s = 5;
    EXPECT_EQ(f.ReadShort(s), 0);
    EXPECT_EQ(s, 5);
    float x = 2.5f;
    f.SeekSet(0);
    EXPECT_EQ(f.ReadFloat(x), 0);
    EXPECT_EQ(x, 2.5f);
    f.SeekEnd(0);
    unsigned char c = 0x42;
    EXPECT_EQ(f.ReadChar(c), 0);
    EXPECT_EQ(c, 0x42);
}

TEST_F(FileTest, BlocksSeeksAndRemainingBytes)
{
    ScratchDirectory::WriteText("block.bin", "0123456789");
    File f;
    f.Open("block.bin");
    EXPECT_EQ(f.Remaining(), 10);
    char buffer[4] = {};
    EXPECT_EQ(f.ReadBlock(buffer, 4), 1);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(f.Tell(), 4);
    EXPECT_EQ(f.Remaining(), 6);
    EXPECT_EQ(f.SeekCurrent(2), 1);
    EXPECT_EQ(f.Tell(), 6);
    EXPECT_EQ(f.SeekEnd(-1), 1);
    EXPECT_EQ(f.Tell(), 9);
    EXPECT_EQ(f.ReadBlock(buffer, 2), 0) << "one byte is not two";
    EXPECT_EQ(f.SeekSet(-1), 0);
    EXPECT_EQ(f.SeekSet(0), 1);
    EXPECT_EQ(f.ReadBlock(buffer, 0), 1);
    f.Close();
    EXPECT_EQ(f.ReadBlock(buffer, 1), 0) << "closed";
    EXPECT_EQ(f.Remaining(), 0);

    // Reusable after Close.
    f.Open("block.bin");
    EXPECT_EQ(f.Remaining(), 10);
}

// --- fatal errors -------------------------------------------------------------------

TEST_F(FileTest, FatalOpenRestoresTextModePrintsAndExitsZeroAfterTheHooks)
{
    // Records the order of the callbacks. The text-mode restore runs first and prints ahead of the
    // message, then the exit hooks run, and the exit code is 0.
    std::string order;
    platform::ProgramExit::SetRestoreTextMode([&] { order += "restore,"; platform::Console::Print("[text]"); });
    platform::ProgramExit::AddHook([&] { order += "hook,"; });
    auto outcome = testsupport::RunCapturingExit([] {
        File f;
        f.Open("gfx\\img\\nope.img");
    });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.console, "[text]FILE OPEN ERROR: gfx\\img\\nope.img ERRNO: 2\n");
    EXPECT_EQ(order, "restore,hook,");
    EXPECT_EQ(File::LiveCount(), 0) << "the File was unwound";
}

TEST_F(FileTest, FatalSizeAndCreateMessages)
{
    // The size of a missing file is fatal with errno 2. So is Create into a missing directory, and
    // so are TextString's Save and LoadTagged, which end with the same messages.
    auto size = testsupport::RunCapturingExit([] { File::Size("dat\\missing.des"); });
    EXPECT_TRUE(size.exited);
    EXPECT_EQ(size.code, 0);
    EXPECT_EQ(size.console, "FILE SIZE ERROR: dat\\missing.des ERRNO: 2\n");

    auto create = testsupport::RunCapturingExit([] {
        File f;
        f.Create("nodir\\save.des");
    });
    EXPECT_TRUE(create.exited);
    EXPECT_EQ(create.code, 0);
    EXPECT_EQ(create.console, "FILE CREATE ERROR: nodir\\save.des ERRNO: 2\n");

    auto save = testsupport::RunCapturingExit([] { TextString("x").Save("nodir\\x.str"); });
    EXPECT_EQ(save.console, "FILE CREATE ERROR: nodir\\x.str ERRNO: 2\n");
    auto load = testsupport::RunCapturingExit([] { TextString x; x.LoadTagged("x.str"); });
    EXPECT_EQ(load.console, "FILE OPEN ERROR: x.str ERRNO: 2\n");
    EXPECT_EQ(MemoryManager::Instance().Current(), 0) << "nothing leaks on the fatal paths";
}

TEST_F(FileTest, ReadersRaiseTheFatalErrorsThemselves)
{
    // A reader that finds its file short ends the program as File does,
    // naming the file as the caller gave it.
    struct Case {
        File::Error kind;
        int error;
        const char* console;
    };
    // File::Fatal builds the message from the given kind and errno alone, whatever the named file
    // is; the hook added for each case must run once.
    const Case cases[] = {
        {File::Error::Open, 5, "[text]FILE OPEN ERROR: gfx\\img\\a.img ERRNO: 5\n"},
        {File::Error::Size, 2, "[text]FILE SIZE ERROR: gfx\\img\\a.img ERRNO: 2\n"},
        {File::Error::Create, 28, "[text]FILE CREATE ERROR: gfx\\img\\a.img ERRNO: 28\n"},
    };
    for (const Case& c : cases) {
        int hooks = 0;
        platform::ProgramExit::SetRestoreTextMode([] { platform::Console::Print("[text]"); });
        platform::ProgramExit::AddHook([&] { ++hooks; });
        auto outcome = testsupport::RunCapturingExit([&] { File::Fatal(c.kind, "gfx\\img\\a.img", c.error); });
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.code, 0);
        EXPECT_EQ(outcome.console, c.console);
        EXPECT_EQ(hooks, 1);
    }
}

// A file that cannot be written while the program ends anyway: the message
// alone, on the text screen the first one began, one below the other.
TEST_F(FileTest, TheFatalMessageAloneEndsNothingAndASecondGoesBelowTheFirst)
{
    int restores = 0;
    platform::ProgramExit::SetRestoreTextMode([&] { ++restores; });
    auto outcome = testsupport::RunCapturingExit([] {
        // FatalMessage prints but does not exit. The text-mode restore runs only for the first
        // message, and the second line follows the first on the same text screen.
        File::FatalMessage(File::Error::Create, "config.des", 28);
        File::FatalMessage(File::Error::Create, "configi.des", 13);
    });
    EXPECT_FALSE(outcome.exited);
    EXPECT_EQ(restores, 1);
    ASSERT_TRUE(platform::Console::TextScreenOn());
    EXPECT_EQ(platform::Console::TextScreen(),
              "FILE CREATE ERROR: config.des ERRNO: 28\nFILE CREATE ERROR: configi.des ERRNO: 13\n");
}

TEST_F(FileTest, AFileAReaderCannotUseIsNamedWithTheReasonsNumber)
{
    // Missing: the host's "no such file"; a directory: DOS's "access
    // denied"; a file that opens: the damaged file's EINVAL, never 0.
    ScratchDirectory::WriteText("cut.pcx", "PCX");
    std::filesystem::create_directory("pictures");
    struct Case {
        File::Error kind;
        const char* name;
        const char* console;
    };
    // FatalUnusable picks the kind and errno from what it finds at the name. A missing name gives
    // OPEN with 2, and a directory gives OPEN with 13. A file that opens keeps the given kind with
    // 22, even when named in another case.
    const Case cases[] = {
        {File::Error::Size, "gone.pcx", "FILE OPEN ERROR: gone.pcx ERRNO: 2\n"},
        {File::Error::Size, "pictures\\", "FILE OPEN ERROR: pictures\\ ERRNO: 13\n"},
        {File::Error::Size, "cut.pcx", "FILE SIZE ERROR: cut.pcx ERRNO: 22\n"},
        {File::Error::Open, "CUT.PCX", "FILE OPEN ERROR: CUT.PCX ERRNO: 22\n"},
    };
    for (const Case& c : cases) {
        auto outcome = testsupport::RunCapturingExit([&] { File::FatalUnusable(c.kind, c.name); });
        EXPECT_TRUE(outcome.exited) << c.name;
        EXPECT_EQ(outcome.code, 0) << c.name;
        EXPECT_EQ(outcome.console, c.console);
    }
    EXPECT_EQ(File::LiveCount(), 0);
    EXPECT_EQ(MemoryManager::Instance().Current(), 0) << "nothing leaks on the fatal paths";
}

TEST_F(FileTest, TryCreateAnswersInsteadOfEndingTheProgram)
{
    File f;
    auto outcome = testsupport::RunCapturingExit([&] {
        errno = 0;
        // TryCreate reports failure by returning 0 with errno set. It prints nothing, leaves the
        // File closed and takes no buffer slot.
        EXPECT_EQ(f.TryCreate("nodir\\save.des"), 0);
        EXPECT_EQ(errno, ENOENT);
    });
    EXPECT_FALSE(outcome.exited);
    EXPECT_EQ(outcome.console, "");
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(File::FreeSlotCount(), File::BufferCount);

    ASSERT_EQ(f.TryCreate("save.des"), 1);
    EXPECT_GE(f.BufferSlot(), 0);
    EXPECT_EQ(f.WriteInt(0x01020304), 1);
    // Flush writes the buffered int to disk while the file stays open; once the file is closed,
    // Flush returns 0.
    EXPECT_EQ(f.Flush(), 1);
    EXPECT_EQ(ScratchDirectory::ReadBytes("save.des"), (std::vector<std::uint8_t>{4, 3, 2, 1}))
        << "flushed before the close";
    EXPECT_EQ(f.Close(), 1);
    EXPECT_EQ(f.Flush(), 0) << "nothing open";
}

// --- whole-file operations ----------------------------------------------------

TEST_F(FileTest, ExistsCopyAndDelete)
{
    // Copy from a missing source does nothing and does not end the program. Names are matched
    // regardless of case, so DAT/A.DES answers to dat\a.des and B.DES deletes b.des. Delete
    // returns 0 on success and -1 when there is nothing to delete.
    EXPECT_EQ(File::Exists("dat\\a.des"), 0);
    auto outcome = testsupport::RunCapturingExit([] { File::Copy("dat\\a.des", "b.des"); });
    EXPECT_FALSE(outcome.exited) << "copy of a missing source does nothing";
    EXPECT_FALSE(std::filesystem::exists("b.des"));

    ScratchDirectory::WriteText("DAT/A.DES", "[x]\r\n");
    EXPECT_EQ(File::Exists("dat\\a.des"), 1);
    EXPECT_EQ(File::Exists("dat"), 0) << "a directory is no file";
    File::Copy("dat\\a.des", "b.des");
    EXPECT_EQ(ScratchDirectory::ReadBytes("b.des"), ScratchDirectory::ReadBytes("DAT/A.DES"));

    // Copying an empty file still creates the destination, with size 0.
    ScratchDirectory::WriteText("empty", "");
    File::Copy("empty", "empty2");
    EXPECT_TRUE(std::filesystem::exists("empty2"));
    EXPECT_EQ(File::Size("empty2"), 0);

    EXPECT_EQ(File::Delete("B.DES"), 0);
    EXPECT_FALSE(std::filesystem::exists("b.des"));
    EXPECT_EQ(File::Delete("b.des"), -1);
    EXPECT_EQ(MemoryManager::Instance().Current(), 0);
}

// A copy whose writes fail on the disk leaves the file it would have
// replaced as it was, and no temporary file beside it.
TEST_F(FileTest, AFailedCopyKeepsTheOldDestination)
{
    ScratchDirectory::WriteText("new.des", "[new]\r\n");
    ScratchDirectory::WriteText("old.des", "[old]\r\n");
    platform::FileSystem& files = platform::FileSystem::Instance();
    // Write faults on old.des and old.tmp make the copy's writes fail; the copy must not end the
    // program.
    files.SetFault("old.des", platform::FileSystem::Fault::Write);
    files.SetFault("old.tmp", platform::FileSystem::Fault::Write);
    auto outcome = testsupport::RunCapturingExit([] { File::Copy("new.des", "old.des"); });
    files.ClearFaults();
    EXPECT_FALSE(outcome.exited);
    EXPECT_EQ(ScratchDirectory::ReadBytes("old.des"), (std::vector<std::uint8_t>{'[', 'o', 'l', 'd', ']', '\r', '\n'}));
    EXPECT_FALSE(std::filesystem::exists("old.tmp"));
    EXPECT_EQ(MemoryManager::Instance().Current(), 0);
}

TEST_F(FileTest, DirectoryTable)
{
    // Entries end in a backslash, so a file name can be appended directly. The table's last entry
    // is empty, and an index past the table, such as 99, gives an empty string too.
    const char* expected[] = {"vfx\\",     "txt\\",     "sfx\\",       "dat\\",        "gfx\\img\\",
                              "gfx\\pic\\", "sfx\\snd\\", "gfx\\mvi\\", "gfx\\fnt\\",   "gfx\\pal\\",
                              "txt\\dia\\", "dat\\world\\", "dat\\story\\", ""};
    for (int i = 0; i < DirectoryTable::Count; ++i)
        EXPECT_EQ(DirectoryTable::Entry(i), expected[i]) << i;
    EXPECT_EQ(DirectoryTable::Entry(99), "");
    EXPECT_EQ(DirectoryTable::Entry(4) + "x.img", "gfx\\img\\x.img");
}

} // namespace

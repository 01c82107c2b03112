/*
 * Tests the DOS file library against sandboxed drives, driving its open modes, handle table, read,
 * write and seek calls, whole-file read and write, existence checks and current directory. The
 * fake run-time (DosFiles), file system and DPMI host are singletons that tests adjust directly,
 * for example with a disk space limit, a linear memory limit or a reset. Failures land on the
 * error stack, and TakeErrors drains them as printed lines that are compared with lines built by
 * Line. Each test starts after the fixture's SetUp has run DOS_Init, and ExpectNothingOpen
 * confirms that no handle, run-time file or base memory entry was left behind.
 */
#include "setup/support/DosFile.h"

#include "setup/support/BaseMemory.h"
#include "setup/support/ErrorStack.h"
#include "tests/setup/SetupTest.h"

#include "platform/dpmi/DpmiHost.h"
#include "platform/files/DosFiles.h"
#include "platform/files/FileSystem.h"

#include <cstring>
#include <string>
#include <vector>

using platform::DosFiles;
namespace dos = platform::DosErrno;

namespace {

// Byte i is (i * 7 + 1) cut to 8 bits, so neighbouring positions differ and an off-by-one read
// shows up. For example, i = 60 gives 421, which is stored as 165.
std::vector<std::uint8_t> Counting(int n)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + 1);
    return bytes;
}

// The line an error record prints as.
std::string Line(const std::string& message, const std::string& name, long data, int osError)
{
    // Data and osError are printed as plain decimal numbers, so a record for handle 5 with no
    // error number ends "DATA: 5 - OSERROR: 0".
    return "KZDOS Library:  " + message + " - FILENAME: " + name + " - DATA: " + std::to_string(data) +
           " - OSERROR: " + std::to_string(osError);
}

class DosFileTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        // An ASSERT here stops the test, so no test body runs against a library that failed to
        // initialise.
        ASSERT_EQ(DOS_Init(), 1);
    }

    // Checks three separate counts: handles in the library's table, files the fake run-time holds
    // and entries the base memory library still has allocated.
    void ExpectNothingOpen()
    {
        EXPECT_EQ(DOS_OpenHandles(), 0);
        EXPECT_EQ(DosFiles::Instance().OpenCount(), 0);
        EXPECT_EQ(BASEMEM_UsedEntries(), 0);
    }
};

TEST_F(DosFileTest, TheFourOpenModes)
{
    Sandbox().WriteBytes("C:\\DATA.BIN", {1, 2, 3, 4});
    std::uint8_t buffer[4] = {};

    // Read: the file must exist; writing is refused.
    std::int16_t h = DOS_Open("data.bin", DOS_READ);
    ASSERT_EQ(h, 0);
    EXPECT_EQ(DOS_Read(h, buffer, 4), 4);
    EXPECT_EQ(buffer[3], 4);
    // A handle opened for reading refuses writes with -1. The record keeps the name as the caller
    // spelled it and carries AccessDenied.
    EXPECT_EQ(DOS_Write(h, buffer, 1), -1);
    DOS_Close(h);
    EXPECT_EQ(TakeErrors(),
              std::vector<std::string>{Line("DOS_Write: write() oserror", "data.bin", 0, dos::AccessDenied)});

    // Read and write: the file must exist and keeps its contents.
    h = DOS_Open("C:\\DATA.BIN", DOS_READWRITE);
    ASSERT_GE(h, 0);
    // The write replaces byte 0, and the read then continues from position 1, taking 2, 3 and 4.
    EXPECT_EQ(DOS_Write(h, "\x09", 1), 1);
    EXPECT_EQ(DOS_Read(h, buffer, 3), 3);
    DOS_Close(h);
    EXPECT_EQ(Sandbox().ReadBytes("C:\\DATA.BIN"), (std::vector<std::uint8_t>{9, 2, 3, 4}));

    // Append: every write goes to the end, even after a seek.
    h = DOS_Open("\\data.bin", DOS_APPEND);
    ASSERT_GE(h, 0);
    EXPECT_EQ(DOS_Write(h, "\x05", 1), 1);
    // The seek itself succeeds, yet the next write still lands after the 5, giving 9, 2, 3, 4, 5,
    // 6.
    EXPECT_EQ(DOS_Seek(h, DOS_SEEK_START, 0), 1);
    EXPECT_EQ(DOS_Write(h, "\x06", 1), 1);
    DOS_Close(h);
    EXPECT_EQ(Sandbox().ReadBytes("C:\\DATA.BIN"), (std::vector<std::uint8_t>{9, 2, 3, 4, 5, 6}));

    // Write: truncates an existing file, creates a missing one.
    h = DOS_Open("data.bin", DOS_WRITE);
    ASSERT_GE(h, 0);
    EXPECT_EQ(DOS_Write(h, "\x07", 1), 1);
    DOS_Close(h);
    EXPECT_EQ(Sandbox().ReadBytes("C:\\DATA.BIN"), std::vector<std::uint8_t>{7});
    h = DOS_Open("C:\\NEW.DAT", DOS_WRITE);
    ASSERT_GE(h, 0);
    DOS_Close(h);
    EXPECT_TRUE(Sandbox().Exists("C:\\NEW.DAT"));
    EXPECT_EQ(ERROR_IsStackEmpty(), 1);

    // Missing files for the modes that need one; a mode the library does not know.
    EXPECT_EQ(DOS_Open("C:\\MISSING", DOS_READ), -1);
    EXPECT_EQ(DOS_Open("C:\\MISSING", DOS_READWRITE), -1);
    EXPECT_EQ(DOS_Open("C:\\MISSING", DOS_APPEND), -1);
    // Mode 3 is not one of the four modes, so the open fails with Invalid rather than NoEntry.
    EXPECT_EQ(DOS_Open("C:\\DATA.BIN", 3), -1);
    EXPECT_EQ(DOS_Open("E:\\ANY", DOS_WRITE), -1) << "a drive that does not exist";
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{
                                Line("DOS_Open: open() oserror", "C:\\MISSING", 0, dos::NoEntry),
                                Line("DOS_Open: open() oserror", "C:\\MISSING", 0, dos::NoEntry),
                                Line("DOS_Open: open() oserror", "C:\\MISSING", 0, dos::NoEntry),
                                Line("DOS_Open: open() oserror", "C:\\DATA.BIN", 0, dos::Invalid),
                                Line("DOS_Open: open() oserror", "E:\\ANY", 0, dos::NoEntry),
                            }));
    // None of the three existing-file modes creates the missing file.
    EXPECT_FALSE(Sandbox().Exists("C:\\MISSING"));
    ExpectNothingOpen();
}

TEST_F(DosFileTest, TheFiftyFirstOpenFileFindsNoEntry)
{
    Sandbox().WriteText("C:\\X.DAT", "x");
    // Handles are handed out in order from 0 while all lower ones are taken.
    for (int i = 0; i < DOS_MAX_HANDLES; ++i)
        ASSERT_EQ(DOS_Open("C:\\X.DAT", DOS_READ), i) << "the lowest closed handle";
    EXPECT_EQ(DOS_Open("C:\\X.DAT", DOS_READ), -1);
    // A full table records a line of its own with no error number, unlike an open() failure.
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{Line("DOS_Open: No free entry", "C:\\X.DAT", 0, 0)});
    EXPECT_EQ(DOS_Close(17), 1);
    // Closing handle 17 frees it, and the next open takes that lowest free slot instead of a new
    // one.
    EXPECT_EQ(DOS_Open("C:\\X.DAT", DOS_READ), 17);
    // DOS_Exit closes every handle still open, which is what lets ExpectNothingOpen pass without
    // closing each one.
    DOS_Exit();
    ExpectNothingOpen();
}

TEST_F(DosFileTest, AShortReadIsAnErrorAndTheFileStaysOpen)
{
    Sandbox().WriteBytes("C:\\DATA.BIN", Counting(100));
    const std::int16_t h = DOS_Open("C:\\DATA.BIN", DOS_READ);
    ASSERT_EQ(DOS_Seek(h, DOS_SEEK_START, 60), 1);
    std::uint8_t buffer[100];
    // From 60 only 40 of the 100 bytes remain, so the read returns -1 rather than a count of 40.
    // The record's data field holds the handle.
    EXPECT_EQ(DOS_Read(h, buffer, 100), -1);
    // The read itself sets no error number: the record shows the one before.
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{Line("DOS_Read: read() oserror", "C:\\DATA.BIN", h, 0)});
    // Seeking again makes the next read start at 60, whatever position the failed read left
    // behind.
    EXPECT_EQ(DOS_Seek(h, DOS_SEEK_START, 60), 1);
    EXPECT_EQ(DOS_Read(h, buffer, 40), 40);
    // Counting(100)[60] is 165, so this confirms the read started at byte 60.
    EXPECT_EQ(buffer[0], Counting(100)[60]);
    EXPECT_EQ(DOS_Read(h, buffer, 0), 0) << "nothing asked, nothing missing";
    EXPECT_EQ(DOS_Close(h), 1);
    EXPECT_EQ(ERROR_IsStackEmpty(), 1);
}

TEST_F(DosFileTest, SeeksByOrigin)
{
    Sandbox().WriteBytes("C:\\DATA.BIN", Counting(100));
    const std::int16_t h = DOS_Open("C:\\DATA.BIN", DOS_READWRITE);
    struct Case {
        int origin;
        std::int32_t offset;
        int result;
        std::int32_t position;
    };
    // Each from position 10.
    const Case cases[] = {
        {DOS_SEEK_CURRENT, 0, 1, 10}, {DOS_SEEK_CURRENT, 5, 1, 15},  {DOS_SEEK_CURRENT, -10, 1, 0},
        {DOS_SEEK_START, 20, 1, 20},  {DOS_SEEK_END, 0, 1, 100},     {DOS_SEEK_END, -10, 1, 90},
        {DOS_SEEK_END, 5, 1, 105},    {DOS_SEEK_START, -1, 0, 10},   {DOS_SEEK_CURRENT, -11, 0, 10},
        {3, 0, 0, 10},
    };
    // Every case seeks back to 10 first, so each row is independent of the one before. A failed
    // seek must leave the position at 10.
    for (const Case& c : cases) {
        ASSERT_EQ(DOS_Seek(h, DOS_SEEK_START, 10), 1);
        // Seeking past the end (END + 5 = 105) is allowed. Going below 0 (START - 1, or CURRENT -
        // 11 from 10) and origin 3 fail with 0.
        EXPECT_EQ(DOS_Seek(h, c.origin, c.offset), c.result) << c.origin << " " << c.offset;
        EXPECT_EQ(DOS_GetSeekPosition(h), c.position) << c.origin << " " << c.offset;
    }
    // The three failing rows each record an identical line carrying the handle and Invalid.
    EXPECT_EQ(TakeErrors(), std::vector<std::string>(3, Line("DOS_Seek: SetFPos() oserror", "C:\\DATA.BIN", h,
                                                             dos::Invalid)));
    DOS_Close(h);
}

TEST_F(DosFileTest, EndOfFile)
{
    Sandbox().WriteBytes("C:\\DATA.BIN", Counting(3));
    const std::int16_t h = DOS_Open("C:\\DATA.BIN", DOS_READ);
    EXPECT_EQ(DOS_eof(h), 0);
    // Positioning at the end of a 3-byte file is what makes DOS_eof report 1.
    DOS_Seek(h, DOS_SEEK_END, 0);
    EXPECT_EQ(DOS_eof(h), 1);
    EXPECT_EQ(ERROR_IsStackEmpty(), 1);

    // A handle the library does not have open: 0, recorded with the error
    // number the run-time holds.
    DosFiles::Instance().SetErrno(dos::NoEntry);
    // Handle 7 was never opened, so DOS_eof returns 0 rather than -1. The error number set just
    // above is what the record shows.
    EXPECT_EQ(DOS_eof(7), 0);
    // A handle the run-time no longer knows (closed behind the library's back).
    DosFiles::Instance().Reset();
    // After the run-time forgets its files, the library still holds h but the run-time rejects it,
    // giving -1 with BadHandle.
    EXPECT_EQ(DOS_eof(h), -1);
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{Line("DOS_eof: File not open", " ", 7, dos::NoEntry),
                                                       Line("DOS_eof: invalid File Handle", " ", h, dos::BadHandle)}));
}

TEST_F(DosFileTest, HandlesThatAreNotOpen)
{
    std::uint8_t byte = 0;
    // The values cover a negative handle, handle 0 with nothing opened, the top of the range, one
    // past it and a far value. Each call on them records exactly one line, with name " " and the
    // handle as data.
    for (std::int16_t h : {std::int16_t{-1}, std::int16_t{0}, std::int16_t{49}, std::int16_t{50}, std::int16_t{300}}) {
        EXPECT_EQ(DOS_Close(h), 0);
        EXPECT_EQ(DOS_Read(h, &byte, 1), -1);
        EXPECT_EQ(DOS_Write(h, &byte, 1), -1);
        EXPECT_EQ(DOS_Seek(h, DOS_SEEK_START, 0), 0);
        EXPECT_EQ(DOS_GetSeekPosition(h), 0);
        EXPECT_EQ(TakeErrors(), (std::vector<std::string>{
                                    Line("DOS_Close: File is not open", " ", h, 0),
                                    Line("DOS_Read: File not open", " ", h, 0),
                                    Line("DOS_Write: File not open", " ", h, 0),
                                    Line("DOS_Seek: File not open", " ", h, 0),
                                    Line("DOS_GetSeekPosition: File not open", " ", h, 0),
                                }));
    }
}

TEST_F(DosFileTest, AShortWriteIsAcceptedButNotInAWholeFile)
{
    const std::int16_t h = DOS_Open("C:\\OUT.DAT", DOS_WRITE);
    // The limit is set after the open, so it is the writes that run out of space.
    DosFiles::Instance().SetSpaceLimit(10);
    const std::vector<std::uint8_t> bytes = Counting(30);
    // A partial write returns the bytes written (10 of 30) and records nothing.
    EXPECT_EQ(DOS_Write(h, bytes.data(), 30), 10) << "the disk filled up";
    EXPECT_EQ(ERROR_IsStackEmpty(), 1);
    // With no space left at all, the write returns -1 and records NoSpace.
    EXPECT_EQ(DOS_Write(h, bytes.data(), 30), -1);
    DOS_Close(h);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{Line("DOS_Write: write() oserror", "C:\\OUT.DAT", h, dos::NoSpace)});

    // A whole-file write that does not get all its bytes onto the disk fails.
    DosFiles::Instance().SetSpaceLimit(20);
    // DOS_WriteFile returns 0 when it does not get all 30 bytes onto the disk. Its record has data
    // 0 and no error number.
    EXPECT_EQ(DOS_WriteFile("C:\\WHOLE.DAT", bytes.data(), 30), 0);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{Line("DOS_WriteFile: DOS_Write() error", "C:\\WHOLE.DAT", 0, 0)});
    // nullopt removes the limit, so later tests are not affected.
    DosFiles::Instance().SetSpaceLimit(std::nullopt);
    ExpectNothingOpen();
}

TEST_F(DosFileTest, WholeFileWriteAndRead)
{
    const std::vector<std::uint8_t> bytes = Counting(5000);
    // The ".." cancels GAME, so the file is written at C:\SAVE.DAT. The later relative and
    // lowercase names reach the same file.
    EXPECT_EQ(DOS_WriteFile("C:\\GAME\\..\\SAVE.DAT", bytes.data(), 5000), 1);
    EXPECT_EQ(Sandbox().ReadBytes("C:\\SAVE.DAT"), bytes);
    EXPECT_EQ(DOS_GetFileLength("save.dat"), 5000);

    // Into a new zero-filled linear block (8192 bytes: the rest stays 0).
    auto* block = static_cast<std::uint8_t*>(DOS_ReadFile("C:\\save.dat", nullptr, 0));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(block, block + 5000), bytes);
    EXPECT_EQ(block[5000], 0);
    EXPECT_EQ(block[8191], 0);
    // Exactly one block was taken from the DPMI host for the read.
    EXPECT_EQ(platform::DpmiHost::Instance().LinearBlockCount(), 1);
    EXPECT_EQ(BASEMEM_Free(block), 1);

    // Into the caller's buffer, which is returned.
    std::vector<std::uint8_t> buffer(5000);
    // Given a buffer, the library returns that same pointer and allocates nothing.
    EXPECT_EQ(DOS_ReadFile("SAVE.DAT", buffer.data(), 0), buffer.data());
    EXPECT_EQ(buffer, bytes);
    EXPECT_EQ(ERROR_IsStackEmpty(), 1);
    ExpectNothingOpen();
}

TEST_F(DosFileTest, FailedWholeFileOperationsRecordTheirOwnEntryAfterTheInnerOne)
{
    // A missing file: the open, the length and the read each record.
    EXPECT_EQ(DOS_ReadFile("C:\\NONE.DAT", nullptr, 0), nullptr);
    // Records appear inner first. The length lookup reports the failed handle -1 as its data, and
    // DOS_ReadFile adds its own line last.
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{
                                Line("DOS_Open: open() oserror", "C:\\NONE.DAT", 0, dos::NoEntry),
                                Line("DOS_GetFileLength: Open error", "C:\\NONE.DAT", -1, 0),
                                Line("DOS_ReadFile: DOS_GetFileLength() error", "C:\\NONE.DAT", 0, 0),
                            }));

    // An empty file gets no block.
    Sandbox().WriteText("C:\\EMPTY.DAT", "");
    // A length of 0 gets no block and is reported as "No Mem for File Buf" with data 0.
    EXPECT_EQ(DOS_ReadFile("C:\\EMPTY.DAT", nullptr, 0), nullptr);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{Line("DOS_ReadFile: No Mem for File Buf", "C:\\EMPTY.DAT", 0, 0)});
    // (Into a buffer of the caller's it reads nothing and succeeds.)
    std::uint8_t buffer[1] = {0x55};
    // The read succeeds but leaves the caller's byte 0x55 untouched.
    EXPECT_EQ(DOS_ReadFile("C:\\EMPTY.DAT", buffer, 0), buffer);
    EXPECT_EQ(buffer[0], 0x55);

    // No memory for the block.
    Sandbox().WriteBytes("C:\\BIG.DAT", Counting(100000));
    // A 64 KiB limit is below the 100000 bytes the file needs.
    platform::DpmiHost::Instance().SetLinearMemoryLimit(64 * 1024);
    EXPECT_EQ(DOS_ReadFile("C:\\BIG.DAT", nullptr, 0), nullptr);
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 2u);
    // Only the prefix is compared, because the memory library's message goes on with a line
    // number.
    EXPECT_EQ(errors[0].rfind("BASEMEM: Out of XMS memory (DPMI error code : 0x8013).\n(line ", 0), 0u) << errors[0];
    // Here the data field is the file's length, 100000.
    EXPECT_EQ(errors[1], Line("DOS_ReadFile: No Mem for File Buf", "C:\\BIG.DAT", 100000, 0));

    // A directory that does not exist.
    EXPECT_EQ(DOS_WriteFile("C:\\NODIR\\X.DAT", "x", 1), 0);
    // The open fails inside DOS_WriteFile, and the outer record carries the failed handle -1 as
    // data.
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{
                                Line("DOS_Open: open() oserror", "C:\\NODIR\\X.DAT", 0, dos::NoEntry),
                                Line("DOS_WriteFile: DOS_Open() error", "C:\\NODIR\\X.DAT", -1, 0),
                            }));
    ExpectNothingOpen();
}

TEST_F(DosFileTest, ExistsRecordsOnlyWhatIsNotAMissingFile)
{
    Sandbox().WriteText("C:\\GAME\\SETUP.INI", "x");
    const std::uint8_t marker = 1;
    // The marker makes it visible whether any DOS_exists call below adds a record. It prints as
    // "MARKER: ".
    ERROR_PushError(nullptr, "MARKER", 1, &marker);

    EXPECT_EQ(DOS_exists("C:\\GAME\\setup.ini"), 1);
    // A relative name without a drive resolves against C:\, and case does not matter.
    EXPECT_EQ(DOS_exists("game\\SETUP.INI"), 1);
    EXPECT_EQ(DOS_exists("C:\\GAME\\NONE.INI"), 0);
    EXPECT_EQ(DOS_exists("C:\\NODIR\\NONE.INI"), 0);
    // A missing drive counts as a missing file, not as an error.
    EXPECT_EQ(DOS_exists("Q:\\NONE.INI"), 0);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"MARKER: "}) << "missing files leave the stack unchanged";

    // A name that is a directory returns 0 but records AccessDenied.
    EXPECT_EQ(DOS_exists("C:\\GAME"), 0);
    EXPECT_EQ(TakeErrors(),
              std::vector<std::string>{Line("DOS_exists: unknown error", "C:\\GAME", 0, dos::AccessDenied)});
    ExpectNothingOpen();
}

TEST_F(DosFileTest, CurrentDirectory)
{
    Sandbox().MakeDirectory("D:\\GAME\\SUB");
    Sandbox().MakeDirectory("C:\\TOOLS");
    platform::FileSystem& fs = platform::FileSystem::Instance();
    EXPECT_STREQ(DOS_getcurrentdir(), "C:\\");

    // A path with a drive makes the drive current first.
    EXPECT_EQ(DOS_setcurrentdir("d:\\game"), 1);
    // Drive numbers start with A as 1, so D is 4.
    EXPECT_EQ(fs.CurrentDrive(), 4);
    EXPECT_STREQ(DOS_getcurrentdir(), "D:\\GAME");
    // "C:" (two characters) changes no drive; as a directory it is C:'s
    // current one, so nothing changes at all.
    EXPECT_EQ(DOS_setcurrentdir("C:"), 1);
    EXPECT_EQ(fs.CurrentDrive(), 4);
    EXPECT_STREQ(DOS_getcurrentdir(), "D:\\GAME");

    struct Case {
        const char* path;
        int result;
        const char* current;
    };
    // Rows run in order, and each one starts from the directory the row before left current.
    const Case cases[] = {
        {"sub", 1, "D:\\GAME\\SUB"},
        {"..", 1, "D:\\GAME"},
        {"..\\..\\..", 1, "D:\\"},
        {"\\game\\.\\sub\\", 1, "D:\\GAME\\SUB"},
        {"c:tools", 1, "C:\\TOOLS"},   // C:'s own current directory was the root
        {"c:\\nowhere", 0, "C:\\TOOLS"}, // the drive changes, the directory not
        {"C:\\TOOLS\\..\\..\\GAME", 0, "C:\\TOOLS"},
        {"D:\\GAME\\SUB", 1, "D:\\GAME\\SUB"},
        {"Q:\\", 0, "D:\\GAME\\SUB"}, // a drive that does not exist does not become current
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DOS_setcurrentdir(c.path), c.result) << c.path;
        EXPECT_STREQ(DOS_getcurrentdir(), c.current) << c.path;
    }
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{
                                Line("DOS_setcurrentdir: unknown error", "c:\\nowhere", 0, dos::NoEntry),
                                Line("DOS_setcurrentdir: unknown error", "C:\\TOOLS\\..\\..\\GAME", 0, dos::NoEntry),
                                Line("DOS_setcurrentdir: unknown error", "Q:\\", 0, dos::NoEntry),
                            }));

    // Relative names follow the current directory.
    Sandbox().WriteText("D:\\GAME\\SUB\\HERE.TXT", "here");
    EXPECT_EQ(DOS_GetFileLength("here.txt"), 4);

    // No drive current (the games' state): no current directory to give.
    fs.Reset();
    EXPECT_EQ(DOS_getcurrentdir(), nullptr);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{Line("DOS_getcurrentdir: unknown error", "---", 0, dos::NoEntry)});
}

TEST_F(DosFileTest, TheThirtyThirdNamedFailureReusesTheFirstSlot)
{
    char name[32];
    // There are 33 failed opens, each naming its file through a ring of name slots.
    for (int i = 0; i < 33; ++i) {
        std::snprintf(name, sizeof name, "C:\\MISS%02d.DAT", i);
        EXPECT_EQ(DOS_Open(name, DOS_READ), -1);
    }
    const std::vector<std::string> errors = TakeErrors();
    // The stack holds 19 records. Each push after that is dropped, and a single STACK FULL line
    // ends the list.
    ASSERT_EQ(errors.size(), 20u) << "19 kept and STACK FULL";
    // The first record belongs to MISS00, but the 33rd failure wrapped round into slot 0. The
    // record therefore prints MISS32, because records point at slots rather than holding copies of
    // the names.
    EXPECT_EQ(errors[0], Line("DOS_Open: open() oserror", "C:\\MISS32.DAT", 0, dos::NoEntry));
    EXPECT_EQ(errors[1], Line("DOS_Open: open() oserror", "C:\\MISS01.DAT", 0, dos::NoEntry));
    EXPECT_EQ(errors[19], "KZERROR Library: INTERNAL ERROR: STACK FULL");

    // DOS_Init starts the ring again: the next two names go to slots 0 and 1,
    // and the second overwrites the name of the failure just before the
    // init, which sits in slot 1.
    EXPECT_EQ(DOS_Open("C:\\FIRST.DAT", DOS_READ), -1);
    // The re-init also restarts the ring, so FIRST's record in slot 1 ends up printing THIRD.
    DOS_Init();
    EXPECT_EQ(DOS_Open("C:\\AGAIN.DAT", DOS_READ), -1);
    EXPECT_EQ(DOS_Open("C:\\THIRD.DAT", DOS_READ), -1);
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{
                                Line("DOS_Open: open() oserror", "C:\\THIRD.DAT", 0, dos::NoEntry),
                                Line("DOS_Open: open() oserror", "C:\\AGAIN.DAT", 0, dos::NoEntry),
                                Line("DOS_Open: open() oserror", "C:\\THIRD.DAT", 0, dos::NoEntry),
                            }));
}

TEST_F(DosFileTest, LongNamesAreCutToTheirSlots)
{
    // A name of 150 characters: the handle's slot and the ring keep 127.
    const std::string file(140, 'L');
    const std::string name = "C:\\GAME\\" + file;
    Sandbox().WriteText(name, "abc");
    const std::int16_t h = DOS_Open(name.c_str(), DOS_READ);
    ASSERT_GE(h, 0);
    std::uint8_t buffer[10];
    // The file holds only 3 bytes, so the read of 10 fails and records the name held in the
    // handle's slot.
    EXPECT_EQ(DOS_Read(h, buffer, 10), -1);
    const std::string missing = name + std::string(300, 'M');
    // The missing name shares its first 127 characters with name, so both records print the same
    // cut string.
    EXPECT_EQ(DOS_Open(missing.c_str(), DOS_READ), -1);
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{
                                Line("DOS_Read: read() oserror", name.substr(0, 127), h, 0),
                                Line("DOS_Open: open() oserror", name.substr(0, 127), 0, dos::NoEntry),
                            }));
    DOS_Close(h);
}

TEST_F(DosFileTest, InitInitialisesTheMemoryLibraryAndExitClosesEverything)
{
    // Both libraries go back to their program-start state so that the next DOS_Init really
    // initialises the memory library.
    DOS_ResetForProgramStart();
    BASEMEM_ResetForProgramStart();
    const int before = platform::DpmiHost::Instance().CallCount(platform::dpmi::GetVersion);
    EXPECT_EQ(DOS_Init(), 1);
    // The first DOS_Init triggers one DPMI GetVersion call. The second returns 1 without calling
    // again.
    EXPECT_EQ(platform::DpmiHost::Instance().CallCount(platform::dpmi::GetVersion), before + 1);
    EXPECT_EQ(DOS_Init(), 1);
    EXPECT_EQ(platform::DpmiHost::Instance().CallCount(platform::dpmi::GetVersion), before + 1);

    Sandbox().WriteText("C:\\A.DAT", "a");
    DOS_Open("C:\\A.DAT", DOS_READ);
    DOS_Open("C:\\A.DAT", DOS_READ);
    // The two handles opened above are left for DOS_Exit to close.
    DOS_Exit();
    ExpectNothingOpen();
    EXPECT_EQ(ERROR_IsStackEmpty(), 1);
}

TEST_F(DosFileTest, NothingTheLibraryDoesReachesOutsideTheDrives)
{
    const std::vector<std::string> outsideAtStart = Sandbox().EntriesOutsideDrives();
    // This is a host path outside every drive, passed to the library unchanged as a file name.
    const std::string absolute = (Sandbox().Root() / "outside" / "KEEP.TXT").string();
    // Each drive has an "outside" directory of its own: a name that climbs
    // above a drive's root lands there.
    Sandbox().MakeDirectory("C:\\outside");
    Sandbox().MakeDirectory("D:\\GAME");
    Sandbox().MakeDirectory("D:\\outside");
    int written = 0;
    const std::vector<std::string> names = {
        "..\\outside\\KEEP.TXT", "../outside/KEEP.TXT", "C:\\..\\outside\\KEEP.TXT", "D:..\\..\\outside\\KEEP.TXT",
        "\\..\\outside/KEEP.TXT", "/../../outside/KEEP.TXT", absolute,
    };
    // The last two directories climb above a root. Their results are ignored, and the loop only
    // checks which drive stays current.
    for (const char* directory : {"C:\\", "D:\\GAME", "..\\..", "\\..\\outside"}) {
        DOS_setcurrentdir(directory);
        for (const std::string& name : names) {
            // Names the library refuses are skipped. Each one that is written gets a "!" appended
            // and is read back as "escaped!".
            if (!DOS_WriteFile(name.c_str(), "escaped", 7))
                continue;
            ++written;
            const std::int16_t h = DOS_Open(name.c_str(), DOS_APPEND);
            ASSERT_GE(h, 0) << name;
            DOS_Write(h, "!", 1);
            DOS_Close(h);
            void* copy = DOS_ReadFile(name.c_str(), nullptr, 0);
            ASSERT_NE(copy, nullptr) << name;
            EXPECT_EQ(std::memcmp(copy, "escaped!", 8), 0) << name;
            BASEMEM_Free(copy);
        }
        const char* current = DOS_getcurrentdir();
        ASSERT_NE(current, nullptr);
        // Whatever was asked, the current directory must stay on drive C or D.
        EXPECT_TRUE(current[0] == 'C' || current[0] == 'D') << current;
    }
    // At least 20 of the 28 name and directory pairs must be accepted, so this test checks more
    // than refusals.
    EXPECT_GE(written, 20);
    // Each drive's own outside file ends as the 8 bytes "escaped!", because every accepted write
    // landed there.
    EXPECT_EQ(Sandbox().ReadBytes("C:\\outside\\KEEP.TXT").size(), 8u);
    EXPECT_EQ(Sandbox().ReadBytes("D:\\outside\\KEEP.TXT").size(), 8u);
    // Host entries outside the drives are exactly those present before the test.
    EXPECT_EQ(Sandbox().EntriesOutsideDrives(), outsideAtStart);
    // The file at the absolute host path holds the seven bytes "outside", not "escaped!".
    EXPECT_EQ(testsupport::ScratchDirectory::ReadBytes(absolute),
              (std::vector<std::uint8_t>{'o', 'u', 't', 's', 'i', 'd', 'e'}));
    ExpectNothingOpen();
}

} // namespace

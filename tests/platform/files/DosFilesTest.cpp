/*
 * Host errno values map to the DOS run-time's error numbers. Handles are numbered from FirstHandle
 * below MaxHandles and reused once closed. Open, Read, Write, Seek and the other handle calls set
 * Errno when they fail and leave it alone when they succeed. Files live in a DosSandbox of drives
 * under the scratch directory, and SetSpaceLimit and the FileSystem's faults by name shape what
 * writes and opens may do.
 */
#include "platform/files/DosFiles.h"

#include "platform/files/FileSystem.h"
#include "tests/support/DosSandbox.h"
#include "tests/support/MachineTest.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using platform::DosFiles;
namespace dos = platform::DosErrno;

namespace {

class DosFilesTest : public testsupport::MachineTest {
protected:
    // Bound to the shared instance when the fixture is built.
    DosFiles& files = DosFiles::Instance();
    std::unique_ptr<testsupport::DosSandbox> sandbox;

    void SetUp() override
    {
        MachineTest::SetUp();
        sandbox = std::make_unique<testsupport::DosSandbox>(Scratch().Path());
    }
};

TEST_F(DosFilesTest, HostErrorsBecomeTheDosRunTimesNumbers)
{
    struct Case {
        int host;
        int dos;
    };
    // Several host errors fold into one DOS number: EACCES, EPERM, EISDIR, EROFS and EIO all
    // become 6; 0 stays 0.
    const Case cases[] = {
        {0, 0},           {ENOENT, 1},  {ENOTDIR, 1}, {ENAMETOOLONG, 1}, {EBADF, 4},  {ENOMEM, 5},
        {EACCES, 6},      {EPERM, 6},   {EISDIR, 6},  {EROFS, 6},        {EIO, 6},    {EEXIST, 7},
        {EINVAL, 9},      {EMFILE, 11}, {ENFILE, 11}, {ENOSPC, 12},      {EFBIG, 12}, {ERANGE, 14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dos::FromHost(c.host), c.dos) << c.host;
}

TEST_F(DosFilesTest, HandlesStartAtFiveAndRunOut)
{
    sandbox->WriteText("C:\\A.TXT", "a");
    std::vector<int> handles;
    // Each open of the same file takes the next number, from FirstHandle up to MaxHandles - 1,
    // after which opens fail with TooManyOpen.
    for (int i = DosFiles::FirstHandle; i < DosFiles::MaxHandles; ++i) {
        handles.push_back(files.Open("a.txt", DosFiles::ReadOnly));
        ASSERT_EQ(handles.back(), i);
    }
    EXPECT_EQ(files.Open("a.txt", DosFiles::ReadOnly), -1);
    EXPECT_EQ(files.Errno(), dos::TooManyOpen);
    EXPECT_EQ(files.Close(9), 0);
    // Closing 9 frees that number and the next open takes it again, so the count is back at the
    // maximum.
    EXPECT_EQ(files.Open("a.txt", DosFiles::ReadOnly), 9);
    EXPECT_EQ(files.OpenCount(), DosFiles::MaxHandles - DosFiles::FirstHandle);
    // Reset closes every handle, so closing 9 then fails with BadHandle.
    files.Reset();
    EXPECT_EQ(files.OpenCount(), 0);
    EXPECT_EQ(files.Close(9), -1);
    EXPECT_EQ(files.Errno(), dos::BadHandle);
}

TEST_F(DosFilesTest, OpenFailuresAndTheirNumbers)
{
    sandbox->WriteText("C:\\A.TXT", "a");
    sandbox->MakeDirectory("C:\\DIR");
    struct Case {
        const char* name;
        int flags;
        int error;
    };
    // An unmapped drive gives NoEntry, and a directory gives AccessDenied whether opened to read
    // or to write. An access mode of 3 and the unknown bit 0x1000 are both Invalid.
    const Case cases[] = {
        {"C:\\NONE.TXT", DosFiles::ReadOnly, dos::NoEntry},
        {"C:\\NODIR\\A.TXT", DosFiles::WriteOnly | DosFiles::Create, dos::NoEntry},
        {"Z:\\A.TXT", DosFiles::ReadOnly, dos::NoEntry},
        {"C:\\DIR", DosFiles::ReadOnly, dos::AccessDenied},
        {"C:\\DIR", DosFiles::WriteOnly, dos::AccessDenied},
        {"C:\\A.TXT", DosFiles::WriteOnly | DosFiles::Create | DosFiles::Exclusive, dos::Exists},
        {"C:\\A.TXT", 3, dos::Invalid},
        {"C:\\A.TXT", DosFiles::ReadOnly | 0x1000, dos::Invalid},
        {"", DosFiles::ReadOnly, dos::NoEntry},
    };
    for (const Case& c : cases) {
        // Clear Errno so each case shows only the number its own failure sets.
        files.SetErrno(0);
        EXPECT_EQ(files.Open(c.name, c.flags), -1) << c.name;
        EXPECT_EQ(files.Errno(), c.error) << c.name;
    }
    // A success leaves the number as it was, as the C library does.
    EXPECT_GE(files.Open("C:\\A.TXT", DosFiles::ReadOnly), 0);
    // NoEntry is left over from the last case.
    EXPECT_EQ(files.Errno(), dos::NoEntry);
}

TEST_F(DosFilesTest, ReadWriteSeekAndEndOfFile)
{
    const int h = files.Open("C:\\NEW.DAT", DosFiles::ReadWrite | DosFiles::Create | DosFiles::Binary);
    ASSERT_GE(h, DosFiles::FirstHandle);
    EXPECT_EQ(files.Write(h, "abcdef", 6), 6);
    // After writing, the position is at the end of the file, so Eof is 1; seeking back to 2 makes
    // it 0.
    EXPECT_EQ(files.Eof(h), 1);
    EXPECT_EQ(files.Seek(h, 2, DosFiles::FromStart), 2);
    EXPECT_EQ(files.Eof(h), 0);
    char buffer[8] = {};
    // Six bytes read from position 2 leave 4.
    EXPECT_EQ(files.Read(h, buffer, 8), 4) << "fewer at the end of the file";
    EXPECT_STREQ(buffer, "cdef");
    EXPECT_EQ(files.Read(h, buffer, 8), 0);
    // FromEnd -1 gives 5, FromCurrent -1 gives 4, and -5 from 4 would fall before the start, so
    // that seek fails with Invalid.
    EXPECT_EQ(files.Seek(h, -1, DosFiles::FromEnd), 5);
    EXPECT_EQ(files.Seek(h, -1, DosFiles::FromCurrent), 4);
    EXPECT_EQ(files.Tell(h), 4);
    EXPECT_EQ(files.Seek(h, -5, DosFiles::FromCurrent), -1);
    EXPECT_EQ(files.Errno(), dos::Invalid);
    // An unknown origin, 7, also fails.
    EXPECT_EQ(files.Seek(h, 0, 7), -1);
    EXPECT_EQ(files.FileLength(h), 6);
    EXPECT_EQ(files.Commit(h), 0);
    EXPECT_EQ(files.Close(h), 0);
    EXPECT_EQ(sandbox->ReadBytes("C:\\NEW.DAT"), (std::vector<std::uint8_t>{'a', 'b', 'c', 'd', 'e', 'f'}));

    // Bad handles.
    for (int bad : {-1, 0, 4, h, 255, 1000}) {
        files.SetErrno(0);
        EXPECT_EQ(files.Read(bad, buffer, 1), -1) << bad;
        EXPECT_EQ(files.Write(bad, buffer, 1), -1) << bad;
        EXPECT_EQ(files.Seek(bad, 0, DosFiles::FromStart), -1) << bad;
        EXPECT_EQ(files.FileLength(bad), -1) << bad;
        EXPECT_EQ(files.Eof(bad), -1) << bad;
        EXPECT_EQ(files.Errno(), dos::BadHandle) << bad;
        // Commit is checked with Errno cleared again, so BadHandle is its own result.
        files.SetErrno(0);
        EXPECT_EQ(files.Commit(bad), -1) << bad;
        EXPECT_EQ(files.Errno(), dos::BadHandle) << bad;
    }
}

TEST_F(DosFilesTest, TheModeOfAHandleAndOfACreatedFile)
{
    sandbox->WriteText("C:\\A.TXT", "abc");
    char buffer[4];
    int h = files.Open("C:\\A.TXT", DosFiles::ReadOnly);
    EXPECT_EQ(files.Write(h, "x", 1), -1);
    EXPECT_EQ(files.Errno(), dos::AccessDenied);
    files.Close(h);
    // Append writes after the existing bytes, so "abc" becomes "abcd".
    h = files.Open("C:\\A.TXT", DosFiles::WriteOnly | DosFiles::Append);
    EXPECT_EQ(files.Read(h, buffer, 1), -1);
    EXPECT_EQ(files.Errno(), dos::AccessDenied);
    EXPECT_EQ(files.Write(h, "d", 1), 1);
    files.Close(h);
    EXPECT_EQ(sandbox->ReadBytes("C:\\A.TXT"), (std::vector<std::uint8_t>{'a', 'b', 'c', 'd'}));

    // Created without write permission: DOS's read-only attribute.
    h = files.Open("C:\\RO.TXT", DosFiles::WriteOnly | DosFiles::Create, DosFiles::PermitRead);
    ASSERT_GE(h, 0);
    files.Close(h);
    const auto permissions = std::filesystem::status(sandbox->HostPath("C:\\RO.TXT")).permissions();
    EXPECT_EQ(permissions & std::filesystem::perms::owner_write, std::filesystem::perms::none);
    EXPECT_EQ(permissions & std::filesystem::perms::owner_exec, std::filesystem::perms::none);
}

TEST_F(DosFilesTest, AFullDiskCutsWritesShort)
{
    const int h = files.Open("C:\\OUT.DAT", DosFiles::WriteOnly | DosFiles::Create);
    files.SetSpaceLimit(5);
    EXPECT_EQ(files.Write(h, "abc", 3), 3);
    // A limit of 5 fits "abc" whole, then 2 of the 4 bytes; after that a write fails with NoSpace.
    EXPECT_EQ(files.Write(h, "defg", 4), 2);
    EXPECT_EQ(files.Write(h, "h", 1), -1);
    EXPECT_EQ(files.Errno(), dos::NoSpace);
    EXPECT_EQ(files.Write(h, "", 0), 0) << "nothing to write needs no space";
    files.Close(h);
    EXPECT_EQ(sandbox->ReadBytes("C:\\OUT.DAT").size(), 5u);
}

// The file layer's faults of chosen names reach the handle calls too: a
// Create fault refuses every open that may create the file, a Write fault
// lets the file open as asked and fails every write through that handle.
TEST_F(DosFilesTest, TheFileLayersFaultsHoldForHandles)
{
    using Fault = platform::FileSystem::Fault;
    platform::FileSystem& fs = platform::FileSystem::Instance();
    sandbox->WriteText("C:\\OLD.DAT", "old");
    sandbox->WriteText("C:\\KEPT.DAT", "kept");
    fs.SetFault("c:/new.dat", Fault::Create); // matched without regard to case, either separator
    fs.SetFault("C:\\KEPT.DAT", Fault::Create);
    fs.SetFault("C:\\OLD.DAT", Fault::Write);
    auto text = [this](const char* name) {
        const std::vector<std::uint8_t> bytes = sandbox->ReadBytes(name);
        return std::string(bytes.begin(), bytes.end());
    };

    // NEW.DAT matches the fault set as "c:/new.dat"; the open is refused and no file is created.
    EXPECT_EQ(files.Open("C:\\NEW.DAT", DosFiles::WriteOnly | DosFiles::Create | DosFiles::Truncate), -1);
    EXPECT_EQ(files.Errno(), dos::AccessDenied);
    EXPECT_FALSE(sandbox->Exists("C:\\NEW.DAT"));
    // KEPT.DAT exists, but the Create flag alone is enough for the refusal.
    EXPECT_EQ(files.Open("C:\\KEPT.DAT", DosFiles::ReadWrite | DosFiles::Create), -1);
    EXPECT_EQ(files.Errno(), dos::AccessDenied);
    // Opens that create nothing are not refused.
    int h = files.Open("C:\\KEPT.DAT", DosFiles::ReadWrite);
    ASSERT_GE(h, 0);
    // Without Truncate the write lands at the start, so "K" replaces "k" and gives "Kept".
    EXPECT_EQ(files.Write(h, "K", 1), 1);
    files.Close(h);
    EXPECT_EQ(text("C:\\KEPT.DAT"), "Kept");

    // The Write fault: the file is emptied as the flags ask, nothing is
    // written, and reading it still works.
    const int full = files.Open("C:\\OLD.DAT", DosFiles::ReadWrite | DosFiles::Create | DosFiles::Truncate);
    ASSERT_GE(full, 0);
    files.SetErrno(0);
    EXPECT_EQ(files.Write(full, "abc", 3), -1);
    EXPECT_EQ(files.Errno(), dos::NoSpace);
    EXPECT_EQ(files.Write(full, "", 0), 0) << "nothing to write needs no space";
    // Truncate emptied the file and the failed write added nothing, so its length is 0.
    EXPECT_EQ(files.FileLength(full), 0);
    const int reader = files.Open("C:\\OLD.DAT", DosFiles::ReadOnly);
    char byte = 0;
    // A second handle on the same file reads 0 bytes at the end of the emptied file.
    EXPECT_EQ(files.Read(reader, &byte, 1), 0);
    files.Close(reader);
    files.Close(full);
    // The handle's number, taken again by another file, writes.
    const int other = files.Open("C:\\OTHER.DAT", DosFiles::WriteOnly | DosFiles::Create);
    // Closing full freed its number, and the new file takes it; the Write fault follows the file,
    // not the number.
    EXPECT_EQ(other, full);
    EXPECT_EQ(files.Write(other, "x", 1), 1);
    files.Close(other);

    // ClearFaults removes every fault, so OLD.DAT can be truncated and written again.
    fs.ClearFaults();
    h = files.Open("C:\\OLD.DAT", DosFiles::WriteOnly | DosFiles::Truncate);
    EXPECT_EQ(files.Write(h, "new", 3), 3);
    files.Close(h);
    EXPECT_EQ(text("C:\\OLD.DAT"), "new");
}

} // namespace

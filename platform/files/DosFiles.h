// The DOS C library's low-level file calls: open, close, read, write, lseek,
// tell, filelength and eof on small integer handles, as the 32-bit DOS run-time
// gives them to a program.
//
// Names go through the host file layer (platform/files/FileSystem.h): drive
// letters, the DOS current drive and directory, matching without regard to
// case. Files are always binary (no CR/LF translation is served).
//
// Error numbers
// -------------
// A failing call returns -1 and sets the library's errno (Errno) to the DOS
// run-time's number for the failure (DosErrno below), never the host's: the
// numbers reach the programs' error reports, and they are those of the DOS
// run-time. A call that succeeds leaves errno as it was, as the C library
// does. The host's errors map onto the few a DOS program can see: a missing
// file or directory is NoEntry; a directory, a read-only file or any other
// refusal is AccessDenied (DOS answers "access denied" for them all).
//
// Handles
// -------
// 0-4 are DOS's standard handles (not served here); files get the lowest free
// handle from 5 on, up to MaxHandles - 1; then TooManyOpen. Reset closes every
// handle (the tests' fixture calls it; a program's handles close with it).
//
// A read of a file on a drive with a data fault (DriveFault::dataOnly)
// meets the drive's critical error where the fault lies; when the handler
// lets it fail, the read fails with AccessDenied.
//
// A test can give the disk a limit of free space (SetSpaceLimit): a write
// then stores what still fits and returns that count, as DOS does when the
// disk fills up; a write of which nothing fits fails with NoSpace. The file
// layer's faults of chosen names (FileSystem::SetFault) hold here too: with
// Create an open that may create the file fails with AccessDenied; with
// Write the file opens (and is created or emptied) as the flags ask, but
// every write through that handle stores nothing and fails with NoSpace.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The DOS run-time's errno values.
namespace DosErrno {
constexpr int None = 0;
constexpr int NoEntry = 1;      // ENOENT: no such file or directory
constexpr int BadHandle = 4;    // EBADF: bad file number
constexpr int NoMemory = 5;     // ENOMEM
constexpr int AccessDenied = 6; // EACCES
constexpr int Exists = 7;       // EEXIST: file exists (create with Exclusive)
constexpr int Invalid = 9;      // EINVAL: invalid argument (flags, origin, position)
constexpr int TooManyOpen = 11; // EMFILE
constexpr int NoSpace = 12;     // ENOSPC
constexpr int Range = 14;       // ERANGE: a result does not fit its buffer

// The DOS number for a host errno value.
int FromHost(int hostErrno);
} // namespace DosErrno

class DosFiles {
public:
    // Open flags, as the DOS run-time numbers them.
    static constexpr int ReadOnly = 0x0000;
    static constexpr int WriteOnly = 0x0001;
    static constexpr int ReadWrite = 0x0002;
    static constexpr int Append = 0x0010;
    static constexpr int Create = 0x0020;
    static constexpr int Truncate = 0x0040;
    static constexpr int Binary = 0x0200;
    static constexpr int Exclusive = 0x0400;
    // Permission of a created file: only whether it may be written counts
    // (DOS's read-only attribute); the host file gets read and write for its
    // owner and group and others as the host's umask allows, or read only.
    static constexpr int PermitRead = 0x0100;  // S_IREAD
    static constexpr int PermitWrite = 0x0080; // S_IWRITE

    static constexpr int FirstHandle = 5;
    static constexpr int MaxHandles = 255;

    // lseek origins.
    static constexpr int FromStart = 0;
    static constexpr int FromCurrent = 1;
    static constexpr int FromEnd = 2;

    static DosFiles& Instance();

    // A new handle, or -1.
    int Open(const char* dosName, int flags, int permission = PermitRead | PermitWrite);
    // 0, or -1 (BadHandle).
    int Close(int handle);
    // The number of bytes read (fewer at the end of the file, 0 there), or -1.
    int Read(int handle, void* buffer, std::uint32_t length);
    // The number of bytes written (fewer when the disk is full), or -1.
    int Write(int handle, const void* buffer, std::uint32_t length);
    // The new position, or -1 (BadHandle; Invalid for another origin or a
    // position before the start).
    long Seek(int handle, long offset, int origin);
    long Tell(int handle);
    // The file's length, or -1.
    long FileLength(int handle);
    // 1 at or past the end of the file, 0 before it, -1 (BadHandle).
    int Eof(int handle);
    // _dos_commit (DOS function 68h): what was written through the handle
    // is put on the disk. 0, or -1 (BadHandle; NoSpace or AccessDenied when
    // the host cannot put it there).
    int Commit(int handle);

    // _dos_getfileattr: the DOS attributes of a file or a directory (a
    // drive's root is a directory): 0, or the DOS error code (2 file not
    // found, 3 path not found, 5 access denied: a drive that failed its
    // critical error), also kept in errno as the run-time's number.
    static constexpr unsigned AttributeReadOnly = 0x01;
    static constexpr unsigned AttributeDirectory = 0x10;
    static constexpr unsigned AttributeArchive = 0x20;
    unsigned GetFileAttributes(const char* dosName, unsigned& attributes);

    // _dos_findfirst and _dos_findnext: a directory search for a pattern
    // with DOS wildcards ('*' fills the rest of the name or the extension
    // with '?', '?' matches any character or none at the end), without
    // regard to case. Host entries whose names are no DOS 8.3 names are not
    // seen. Files always come, directories (with "." and ".." in a
    // directory below the root) only with AttributeDirectory in the
    // attributes asked for; entries in the order of their names. The result
    // is 0, or the DOS error code: 3 path not found (5 when the drive's
    // critical error failed the search), 18 no more files.
    static constexpr unsigned AttributeHidden = 0x02;
    static constexpr unsigned AttributeSystem = 0x04;
    static constexpr unsigned AttributeVolume = 0x08;
    struct FindData {
        unsigned attributes = 0;
        std::uint32_t size = 0;
        char name[13] = {};
        // The entries the search has still to give.
        std::vector<std::pair<std::string, std::pair<unsigned, std::uint32_t>>> pending;
    };
    unsigned FindFirst(const char* dosPattern, unsigned attributes, FindData& found);
    unsigned FindNext(FindData& found);
    // Whether the DOS name matches the pattern as a directory search matches.
    static bool WildcardMatches(const char* pattern, const char* name);

    // mkdir, rmdir and unlink: 0, or -1 with errno (AccessDenied for a
    // directory that exists already, is not empty, or a file that cannot be
    // deleted; NoEntry for a missing path).
    int MakeDirectory(const char* dosName);
    int RemoveDirectory(const char* dosName);
    int Unlink(const char* dosName);

    int Errno() const { return errno_; }
    void SetErrno(int value) { errno_ = value; }

    // --- tests -------------------------------------------------------------
    int OpenCount() const;
    // Free space for writes from now on (nothing: unlimited).
    void SetSpaceLimit(std::optional<std::uint64_t> bytes) { space_ = bytes; }

    // Closes every handle; errno 0; no space limit.
    void Reset();

private:
    DosFiles() = default;
    int Fail(int dosErrno);
    int HostFd(int handle) const;

    std::vector<int> fds_ = std::vector<int>(MaxHandles, -1); // host fd by handle, -1 free
    std::vector<int> drives_ = std::vector<int>(MaxHandles, 0); // DOS drive of the handle's file, 0 none
    std::vector<bool> full_ = std::vector<bool>(MaxHandles, false); // writes fail (a Write fault)
    int errno_ = 0;
    std::optional<std::uint64_t> space_;
};

} // namespace platform

/*
 * Gives the run-time's DOS file calls on host descriptors: each handle indexes the parallel arrays
 * `fds_`, `drives_` and `full_`, and a slot holding fd -1 is free. A failing call stores a DOS
 * error code in `errno_` through `Fail` and returns -1; the attribute and search calls also return
 * a numbered DOS code. Names reach the host through `FileSystem::Resolve`, with a `PathUse` saying
 * whether the name must exist, will be changed or will be created. Calls that add or remove a
 * directory entry then drop the parent's listing in the directory cache. Reads and writes also
 * obey injected faults: drive read errors, full handles and an optional space budget.
 */
#include "platform/files/DosFiles.h"

#include "platform/files/CriticalError.h"
#include "platform/files/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// Each host error not listed becomes AccessDenied, for instance EACCES, EPERM or EISDIR; a missing
// directory on the way (ENOTDIR) counts as a missing entry.
int DosErrno::FromHost(int hostErrno)
{
    switch (hostErrno) {
    case 0:
        return None;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return NoEntry;
    case EBADF:
        return BadHandle;
    case ENOMEM:
        return NoMemory;
    case EEXIST:
        return Exists;
    case EINVAL:
        return Invalid;
    case EMFILE:
    case ENFILE:
        return TooManyOpen;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return NoSpace;
    case ERANGE:
        return Range;
    default:
        return AccessDenied;
    }
}

namespace {

// A read or write the handle's mode does not allow: the host says "bad file
// descriptor" of a descriptor that is open; DOS denies the access.
int AccessError(int hostErrno)
{
    return hostErrno == EBADF ? DosErrno::AccessDenied : DosErrno::FromHost(hostErrno);
}

} // namespace

// A function-local static, so there is one table of handles per process, built on the first call.
DosFiles& DosFiles::Instance()
{
    static DosFiles files;
    return files;
}

// Returning -1 lets callers write `return Fail(...)`; the long-returning calls get -1 the same
// way.
int DosFiles::Fail(int dosErrno)
{
    errno_ = dosErrno;
    return -1;
}

// A handle out of range gives -1, just like a free slot, so callers answer BadHandle for both.
int DosFiles::HostFd(int handle) const
{
    if (handle < FirstHandle || handle >= MaxHandles)
        return -1;
    return fds_[static_cast<std::size_t>(handle)];
}

int DosFiles::Open(const char* dosName, int flags, int permission)
{
    // The low two bits choose the access; the value 3 and any flag bit outside `known` are refused
    // before a handle is taken.
    const int access = flags & 3;
    const int known = 3 | Append | Create | Truncate | Binary | Exclusive;
    if (dosName == nullptr || access == 3 || (flags & ~known) != 0)
        return Fail(DosErrno::Invalid);
    // The lowest free handle at or above FirstHandle is used; handles below it are never handed
    // out.
    int handle = FirstHandle;
    while (handle < MaxHandles && fds_[static_cast<std::size_t>(handle)] >= 0)
        ++handle;
    if (handle == MaxHandles)
        return Fail(DosErrno::TooManyOpen);

    FileSystem& fs = FileSystem::Instance();
    const bool creates = (flags & Create) != 0;
    // Truncating counts as a change even on a read-only handle, so Resolve is asked for a writable
    // existing name.
    const bool writes = access != ReadOnly || (flags & Truncate) != 0;
    // The Create fault is checked before resolving, so the name is denied whether or not it would
    // resolve.
    if (creates && fs.HasFault(dosName, FileSystem::Fault::Create))
        return Fail(DosErrno::AccessDenied);
    std::optional<std::string> host =
        fs.Resolve(dosName, creates ? PathUse::Create : writes ? PathUse::Change : PathUse::Existing);
    if (!host)
        return Fail(DosErrno::FromHost(errno));

    int hostFlags = access == ReadOnly ? O_RDONLY : access == WriteOnly ? O_WRONLY : O_RDWR;
    if (flags & Append)
        hostFlags |= O_APPEND;
    if (creates)
        hostFlags |= O_CREAT;
    if (flags & Truncate)
        hostFlags |= O_TRUNC;
    if (flags & Exclusive)
        hostFlags |= O_EXCL;
    hostFlags |= O_CLOEXEC;
    // Without PermitWrite a newly created file gets no write bits (the host's umask may clear
    // more); the mode matters only when O_CREAT creates the file.
    const mode_t mode = (permission & PermitWrite) ? 0666 : 0444;
    const int fd = ::open(host->c_str(), hostFlags, mode);
    if (fd < 0)
        return Fail(DosErrno::FromHost(errno));
    // DOS opens files only: a directory answers "access denied".
    struct stat st;
    // A failing fstat is also answered with access denied, after the descriptor is closed.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Fail(DosErrno::AccessDenied);
    }
    // Dropped so that a later case-insensitive lookup in that directory sees the new entry.
    if (creates)
        fs.Cache().Invalidate(FileSystem::ParentDirectory(*host));
    fds_[static_cast<std::size_t>(handle)] = fd;
    // The drive number lets Read find the drive's fault; 0 means no drive, and Read then skips the
    // fault check.
    drives_[static_cast<std::size_t>(handle)] = fs.DriveOfName(dosName);
    // A writable handle on a name with a Write fault refuses every nonempty write with NoSpace.
    full_[static_cast<std::size_t>(handle)] = access != ReadOnly && fs.HasFault(dosName, FileSystem::Fault::Write);
    return handle;
}

// Clearing the slot lets the next Open hand out the same number again.
int DosFiles::Close(int handle)
{
    const int fd = HostFd(handle);
    if (fd < 0)
        return Fail(DosErrno::BadHandle);
    ::close(fd);
    fds_[static_cast<std::size_t>(handle)] = -1;
    drives_[static_cast<std::size_t>(handle)] = 0;
    full_[static_cast<std::size_t>(handle)] = false;
    return 0;
}

int DosFiles::Read(int handle, void* buffer, std::uint32_t length)
{
    const int fd = HostFd(handle);
    if (fd < 0)
        return Fail(DosErrno::BadHandle);
    // The count is returned as an int: one call reads at most INT_MAX bytes.
    std::size_t left = std::min<std::uint32_t>(length, INT_MAX);
    const int drive = drives_[static_cast<std::size_t>(handle)];
    if (drive > 0 && left > 0) {
        // A bad place in the file's data: what lies before it reads, the
        // read that reaches it meets the drive's critical error.
        const DriveFault fault = FileSystem::Instance().Drives().Fault(static_cast<char>('A' + drive - 1));
        // The position is asked for only under a data-only read error; -1 skips the check below.
        const off_t position =
            fault.kind == DriveFaultKind::ReadError && fault.dataOnly ? ::lseek(fd, 0, SEEK_CUR) : -1;
        if (position >= 0 && static_cast<std::uint64_t>(position) + left > fault.goodBytes) {
            // Example: goodBytes 1000, position 900, 300 asked: the read is cut to 100 bytes. The
            // next read starts at 1000 and asks CriticalError::Access; when that returns false the
            // read fails AccessDenied, otherwise it proceeds.
            if (static_cast<std::uint64_t>(position) < fault.goodBytes)
                left = static_cast<std::size_t>(fault.goodBytes - static_cast<std::uint64_t>(position));
            else if (!CriticalError::Access(drive, false, true))
                return Fail(DosErrno::AccessDenied);
        }
    }
    auto* at = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    // Short host reads are continued and EINTR retried until the request is filled; at end of file
    // the count read so far is returned.
    while (left > 0) {
        const ssize_t n = ::read(fd, at + done, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // AccessError turns EBADF on an open descriptor, such as reading a write-only handle,
            // into AccessDenied.
            return Fail(AccessError(errno));
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
        left -= static_cast<std::size_t>(n);
    }
    return static_cast<int>(done);
}

int DosFiles::Write(int handle, const void* buffer, std::uint32_t length)
{
    const int fd = HostFd(handle);
    if (fd < 0)
        return Fail(DosErrno::BadHandle);
    std::size_t left = std::min<std::uint32_t>(length, INT_MAX);
    // A full handle refuses before any space budget is consulted; a zero-length write still
    // succeeds.
    if (full_[static_cast<std::size_t>(handle)] && left > 0)
        return Fail(DosErrno::NoSpace);
    // Example: a budget of 10 and a write of 25 write 10 bytes and return 10; with the budget at 0
    // the next write fails with NoSpace.
    if (space_ && *space_ < left) {
        if (*space_ == 0 && left > 0)
            return Fail(DosErrno::NoSpace);
        left = static_cast<std::size_t>(*space_);
    }
    const auto* at = static_cast<const std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, at + done, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Once some bytes are written, a host error ends the loop and the partial count is
            // returned with no error recorded.
            if (done > 0)
                break;
            return Fail(AccessError(errno));
        }
        done += static_cast<std::size_t>(n);
        left -= static_cast<std::size_t>(n);
    }
    // The budget shrinks only by the bytes actually written.
    if (space_)
        *space_ -= done;
    return static_cast<int>(done);
}

long DosFiles::Seek(int handle, long offset, int origin)
{
    const int fd = HostFd(handle);
    if (fd < 0)
        return Fail(DosErrno::BadHandle);
    int whence;
    switch (origin) {
    case FromStart:
        whence = SEEK_SET;
        break;
    case FromCurrent:
        whence = SEEK_CUR;
        break;
    case FromEnd:
        whence = SEEK_END;
        break;
    default:
        return Fail(DosErrno::Invalid);
    }
    const off_t position = ::lseek(fd, static_cast<off_t>(offset), whence);
    // Positions are 32-bit signed in DOS.
    if (position < 0 || position > 0x7FFFFFFF)
        return Fail(position < 0 ? DosErrno::FromHost(errno) : DosErrno::Invalid);
    return static_cast<long>(position);
}

long DosFiles::Tell(int handle)
{
    // Tell is a Seek of 0 from the current position, so it shares Seek's 32-bit limit and errors.
    return Seek(handle, 0, FromCurrent);
}

long DosFiles::FileLength(int handle)
{
    const int fd = HostFd(handle);
    if (fd < 0)
        return Fail(DosErrno::BadHandle);
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return Fail(DosErrno::FromHost(errno));
    // Sizes above 0x7FFFFFFF fail with Invalid rather than being cut down.
    if (st.st_size > 0x7FFFFFFF)
        return Fail(DosErrno::Invalid);
    return static_cast<long>(st.st_size);
}

int DosFiles::Eof(int handle)
{
    const int fd = HostFd(handle);
    if (fd < 0)
        return Fail(DosErrno::BadHandle);
    // Tell and FileLength set `errno_` themselves; Eof returns -1 without changing it further.
    const long position = Tell(handle);
    const long length = FileLength(handle);
    if (position < 0 || length < 0)
        return -1;
    return position >= length ? 1 : 0;
}

int DosFiles::Commit(int handle)
{
    const int fd = HostFd(handle);
    if (fd < 0)
        return Fail(DosErrno::BadHandle);
    // Writes go straight to the host (no buffer of the run-time's own): the
    // host's sync puts them on the disk.
    if (::fsync(fd) != 0)
        return Fail(AccessError(errno));
    return 0;
}

// Returns the DOS code besides setting `errno_`: 0 found, 2 file not found, 3 path not found, 5
// access denied.
unsigned DosFiles::GetFileAttributes(const char* dosName, unsigned& attributes)
{
    attributes = 0;
    if (dosName == nullptr) {
        Fail(DosErrno::NoEntry);
        return 2;
    }
    std::optional<std::string> host = FileSystem::Instance().Resolve(dosName, PathUse::Existing);
    struct stat st;
    if (!host || ::stat(host->c_str(), &st) != 0) {
        const int error = DosErrno::FromHost(errno);
        Fail(error);
        if (error == DosErrno::AccessDenied)
            return 5;
        // A missing last component is "file not found", a missing directory
        // on the way "path not found".
        const std::string name(dosName);
        const std::size_t cut = name.find_last_of("\\/:");
        // Example: a missing "C:\GAMES\SAVE.DAT" gives 2 when "C:\GAMES\" resolves and 3 when it
        // does not; a name with no separator always gives 2.
        if (cut == std::string::npos || FileSystem::Instance().Resolve(name.substr(0, cut + 1), PathUse::Existing))
            return 2;
        return 3;
    }
    // Directories carry only the Directory bit; files carry Archive, plus ReadOnly when the owner
    // write bit is clear.
    if (S_ISDIR(st.st_mode))
        attributes = AttributeDirectory;
    else
        attributes = AttributeArchive | ((st.st_mode & S_IWUSR) == 0 ? AttributeReadOnly : 0);
    return 0;
}

namespace {

// A name of the DOS 8.3 form: one to eight characters, optionally a dot and
// one to three more; no blanks, no second dot, no wildcard, no leading dot.
bool IsDosName(const std::string& name)
{
    if (name == "." || name == "..")
        return true;
    // Examples: "README.TXT" passes; "LONGNAME1.TXT" (nine before the dot), "A.TEXT", ".PROFILE",
    // "FOO." and "A.B.C" all fail.
    const std::size_t dot = name.find('.');
    const std::size_t base = dot == std::string::npos ? name.size() : dot;
    if (base == 0 || base > 8)
        return false;
    if (dot != std::string::npos) {
        const std::size_t extension = name.size() - dot - 1;
        if (extension == 0 || extension > 3 || name.find('.', dot + 1) != std::string::npos)
            return false;
    }
    // Spaces and control characters are refused; lower-case letters pass here and are upper-cased
    // by the caller.
    for (const char c : name)
        if (static_cast<unsigned char>(c) <= ' ' || std::strchr("*?\\/:\"<>|+=;,[]", c) != nullptr)
            return false;
    return true;
}

// The eleven characters of a name as a directory entry holds them: the base
// name padded with blanks to eight, the extension to three, upper case. In
// a pattern, '*' fills the rest of its part with '?'.
void EntryForm(const char* name, char (&form)[11])
{
    std::memset(form, ' ', sizeof form);
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
        std::memcpy(form, name, std::strlen(name));
        return;
    }
    const char* p = name;
    // Characters beyond a part's room are dropped. Examples: "foo.c" gives "FOO     C  ", "*.TXT"
    // gives eight '?' then "TXT", and a plain "*" leaves the extension blank.
    for (int part = 0; part < 2; ++part) {
        const int start = part == 0 ? 0 : 8;
        const int room = part == 0 ? 8 : 3;
        for (int i = 0; *p != '\0' && *p != '.'; ++p) {
            // After the '*' has filled the part, `i` equals `room`, so the rest of that part is
            // skipped.
            if (*p == '*') {
                for (; i < room; ++i)
                    form[start + i] = '?';
                continue;
            }
            if (i < room) {
                char c = *p;
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
                form[start + i++] = c;
            }
        }
        if (*p == '.')
            ++p;
    }
}

} // namespace

// A '?' in the pattern matches any character, blank padding included: "FOO?" matches "FOO" and
// "FOOD". A plain "*" matches only names without an extension. Both sides are upper-cased, so
// letter case never matters.
bool DosFiles::WildcardMatches(const char* pattern, const char* name)
{
    char want[11];
    char have[11];
    EntryForm(pattern, want);
    EntryForm(name, have);
    for (int i = 0; i < 11; ++i)
        if (want[i] != '?' && want[i] != have[i])
            return false;
    return true;
}

// Collects every match at once and keeps them in `found.pending`; each FindNext call hands out one
// entry. It returns 3 for a bad path, 5 for denied access and 18 when nothing matches.
unsigned DosFiles::FindFirst(const char* dosPattern, unsigned attributes, FindData& found)
{
    found = FindData{};
    if (dosPattern == nullptr) {
        Fail(DosErrno::NoEntry);
        return 3;
    }
    const std::string pattern(dosPattern);
    const std::size_t cut = pattern.find_last_of("\\/:");
    // A pattern with no separator searches the current directory ".".
    const std::string directory = cut == std::string::npos ? std::string(".") : pattern.substr(0, cut + 1);
    const std::string filePattern = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    FileSystem& fs = FileSystem::Instance();
    // Cleared so that a Resolve failure which sets no errno is not mapped from an earlier call's
    // error.
    errno = 0;
    const std::optional<std::string> host = fs.Resolve(directory, PathUse::Existing);
    DIR* dir = host ? ::opendir(host->c_str()) : nullptr;
    if (dir == nullptr) {
        // A path that resolves but cannot be opened is reported as a missing path.
        const int error = host ? DosErrno::NoEntry : DosErrno::FromHost(errno);
        Fail(error);
        return error == DosErrno::AccessDenied ? 5 : 3;
    }
    // Below a drive's root a directory holds "." and "..".
    bool root = true;
    // Trailing slashes are trimmed before comparing with the drive's host root; a name with no
    // drive counts as a root and gets no dots.
    if (const int drive = fs.DriveOfName(directory); drive != 0) {
        const auto trimmed = [](std::string path) {
            while (path.size() > 1 && path.back() == '/')
                path.pop_back();
            return path;
        };
        const std::optional<std::string> driveRoot = fs.Drives().HostRoot(static_cast<char>('A' + drive - 1));
        root = driveRoot && trimmed(*driveRoot) == trimmed(*host);
    }
    std::vector<std::pair<std::string, std::pair<unsigned, std::uint32_t>>> entries;
    const bool directories = (attributes & AttributeDirectory) != 0;
    // The dots come only when directories are asked for and the pattern matches them; they stay
    // ahead of the sorted names.
    if (!root && directories)
        for (const char* dots : {".", ".."})
            if (WildcardMatches(filePattern.c_str(), dots))
                entries.push_back({dots, {AttributeDirectory, 0}});
    std::vector<std::pair<std::string, std::pair<unsigned, std::uint32_t>>> named;
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        // Host names not of 8.3 form are hidden from the search; the host's own dots are skipped
        // because they are added above.
        if (name == "." || name == ".." || !IsDosName(name))
            continue;
        for (char& c : name)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        if (!WildcardMatches(filePattern.c_str(), name.c_str()))
            continue;
        struct stat st;
        // The host spelling `d_name` is used for the path, not the upper-cased name.
        const std::string path = *host + (host->back() == '/' ? "" : "/") + entry->d_name;
        // stat follows links; entries it cannot read and any entry that is neither a directory nor
        // a regular file are left out.
        if (::stat(path.c_str(), &st) != 0)
            continue;
        unsigned entryAttributes = 0;
        std::uint32_t size = 0;
        if (S_ISDIR(st.st_mode)) {
            if (!directories)
                continue;
            entryAttributes = AttributeDirectory;
        } else if (S_ISREG(st.st_mode)) {
            entryAttributes = AttributeArchive | ((st.st_mode & S_IWUSR) == 0 ? AttributeReadOnly : 0);
            // Sizes are clamped to what a 32-bit field holds.
            size = static_cast<std::uint32_t>(std::min<off_t>(st.st_size, 0xFFFFFFFF));
        } else {
            continue;
        }
        named.push_back({name, {entryAttributes, size}});
    }
    ::closedir(dir);
    // Sorted by upper-cased name, then by attributes and size.
    std::sort(named.begin(), named.end());
    entries.insert(entries.end(), named.begin(), named.end());
    // The search hands the entries out from the back.
    found.pending.assign(entries.rbegin(), entries.rend());
    return FindNext(found);
}

// Each call copies the next entry, truncating the name to the buffer, and pops it; with none left
// it empties the name and returns 18.
unsigned DosFiles::FindNext(FindData& found)
{
    if (found.pending.empty()) {
        found.name[0] = '\0';
        Fail(DosErrno::NoEntry);
        return 18;
    }
    const auto& next = found.pending.back();
    std::snprintf(found.name, sizeof found.name, "%s", next.first.c_str());
    found.attributes = next.second.first;
    found.size = next.second.second;
    found.pending.pop_back();
    return 0;
}

int DosFiles::MakeDirectory(const char* dosName)
{
    if (dosName == nullptr)
        return Fail(DosErrno::NoEntry);
    FileSystem& fs = FileSystem::Instance();
    const std::optional<std::string> host = fs.Resolve(dosName, PathUse::Create);
    if (!host)
        return Fail(DosErrno::FromHost(errno));
    // An existing entry is answered with access denied.
    if (::mkdir(host->c_str(), 0777) != 0)
        return Fail(errno == EEXIST ? DosErrno::AccessDenied : DosErrno::FromHost(errno));
    fs.Cache().Invalidate(FileSystem::ParentDirectory(*host));
    return 0;
}

int DosFiles::RemoveDirectory(const char* dosName)
{
    if (dosName == nullptr)
        return Fail(DosErrno::NoEntry);
    FileSystem& fs = FileSystem::Instance();
    const std::optional<std::string> host = fs.Resolve(dosName, PathUse::Change);
    if (!host)
        return Fail(DosErrno::FromHost(errno));
    // Every rmdir error but a missing entry, a non-empty directory among them, becomes access
    // denied.
    if (::rmdir(host->c_str()) != 0)
        return Fail(errno == ENOENT ? DosErrno::NoEntry : DosErrno::AccessDenied);
    fs.Cache().Invalidate(FileSystem::ParentDirectory(*host));
    return 0;
}

int DosFiles::Unlink(const char* dosName)
{
    if (dosName == nullptr)
        return Fail(DosErrno::NoEntry);
    FileSystem& fs = FileSystem::Instance();
    const std::optional<std::string> host = fs.Resolve(dosName, PathUse::Change);
    if (!host)
        return Fail(DosErrno::FromHost(errno));
    struct stat st;
    // lstat sees a link to a directory as a link, so the link itself is removed instead of being
    // refused.
    if (::lstat(host->c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return Fail(DosErrno::AccessDenied);
    if (::unlink(host->c_str()) != 0)
        return Fail(DosErrno::FromHost(errno));
    fs.Cache().Invalidate(FileSystem::ParentDirectory(*host));
    return 0;
}

int DosFiles::OpenCount() const
{
    return static_cast<int>(std::count_if(fds_.begin(), fds_.end(), [](int fd) { return fd >= 0; }));
}

// Closes every open descriptor, clears the drive and full flags and the stored error, and removes
// the space budget, so writes become unlimited.
void DosFiles::Reset()
{
    for (int& fd : fds_) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    std::fill(drives_.begin(), drives_.end(), 0);
    std::fill(full_.begin(), full_.end(), false);
    errno_ = 0;
    space_.reset();
}

} // namespace platform

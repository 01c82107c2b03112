#include "platform/files/DosFiles.h"

#include "platform/files/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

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

DosFiles& DosFiles::Instance()
{
    static DosFiles files;
    return files;
}

int DosFiles::Fail(int dosErrno)
{
    errno_ = dosErrno;
    return -1;
}

int DosFiles::HostFd(int handle) const
{
    if (handle < FirstHandle || handle >= MaxHandles)
        return -1;
    return fds_[static_cast<std::size_t>(handle)];
}

int DosFiles::Open(const char* dosName, int flags, int permission)
{
    const int access = flags & 3;
    const int known = 3 | Append | Create | Truncate | Binary | Exclusive;
    if (dosName == nullptr || access == 3 || (flags & ~known) != 0)
        return Fail(DosErrno::Invalid);
    int handle = FirstHandle;
    while (handle < MaxHandles && fds_[static_cast<std::size_t>(handle)] >= 0)
        ++handle;
    if (handle == MaxHandles)
        return Fail(DosErrno::TooManyOpen);

    FileSystem& fs = FileSystem::Instance();
    const bool creates = (flags & Create) != 0;
    const bool writes = access != ReadOnly || (flags & Truncate) != 0;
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
    const mode_t mode = (permission & PermitWrite) ? 0666 : 0444;
    const int fd = ::open(host->c_str(), hostFlags, mode);
    if (fd < 0)
        return Fail(DosErrno::FromHost(errno));
    // DOS opens files only: a directory answers "access denied".
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Fail(DosErrno::AccessDenied);
    }
    if (creates)
        fs.Cache().Invalidate(FileSystem::ParentDirectory(*host));
    fds_[static_cast<std::size_t>(handle)] = fd;
    return handle;
}

int DosFiles::Close(int handle)
{
    const int fd = HostFd(handle);
    if (fd < 0)
        return Fail(DosErrno::BadHandle);
    ::close(fd);
    fds_[static_cast<std::size_t>(handle)] = -1;
    return 0;
}

int DosFiles::Read(int handle, void* buffer, std::uint32_t length)
{
    const int fd = HostFd(handle);
    if (fd < 0)
        return Fail(DosErrno::BadHandle);
    // The count is returned as an int: one call reads at most INT_MAX bytes.
    std::size_t left = std::min<std::uint32_t>(length, INT_MAX);
    auto* at = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (left > 0) {
        const ssize_t n = ::read(fd, at + done, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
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
            if (done > 0)
                break;
            return Fail(AccessError(errno));
        }
        done += static_cast<std::size_t>(n);
        left -= static_cast<std::size_t>(n);
    }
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
    if (st.st_size > 0x7FFFFFFF)
        return Fail(DosErrno::Invalid);
    return static_cast<long>(st.st_size);
}

int DosFiles::Eof(int handle)
{
    const int fd = HostFd(handle);
    if (fd < 0)
        return Fail(DosErrno::BadHandle);
    const long position = Tell(handle);
    const long length = FileLength(handle);
    if (position < 0 || length < 0)
        return -1;
    return position >= length ? 1 : 0;
}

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
        if (cut == std::string::npos || FileSystem::Instance().Resolve(name.substr(0, cut + 1), PathUse::Existing))
            return 2;
        return 3;
    }
    if (S_ISDIR(st.st_mode))
        attributes = AttributeDirectory;
    else
        attributes = AttributeArchive | ((st.st_mode & S_IWUSR) == 0 ? AttributeReadOnly : 0);
    return 0;
}

int DosFiles::OpenCount() const
{
    return static_cast<int>(std::count_if(fds_.begin(), fds_.end(), [](int fd) { return fd >= 0; }));
}

void DosFiles::Reset()
{
    for (int& fd : fds_) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    errno_ = 0;
    space_.reset();
}

} // namespace platform

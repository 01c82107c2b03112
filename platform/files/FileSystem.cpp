#include "platform/files/FileSystem.h"

#include "platform/files/CriticalError.h"
#include "platform/files/DosFiles.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

bool HostEntryExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

FileSystem& FileSystem::Instance()
{
    static FileSystem fileSystem;
    return fileSystem;
}

namespace {

std::vector<std::string_view> SplitComponents(std::string_view path)
{
    std::vector<std::string_view> components;
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

std::string WithSlashes(std::string_view dosName)
{
    std::string name(dosName);
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return name;
}

} // namespace

int FileSystem::DriveOf(std::string_view name, std::string_view& rest) const
{
    if (name.size() >= 2 && name[1] == ':' && DriveTable::IsDriveLetter(name[0])) {
        rest = name.substr(2);
        const char letter = name[0];
        return (letter >= 'a' ? letter - 'a' : letter - 'A') + 1;
    }
    rest = name;
    return currentDrive_;
}

std::vector<std::string_view> FileSystem::DriveComponents(int drive, std::string_view rest) const
{
    std::vector<std::string_view> components;
    if (rest.empty() || rest[0] != '/')
        for (const std::string& c : currentDirectories_[static_cast<std::size_t>(drive - 1)])
            components.push_back(c);
    for (std::string_view c : SplitComponents(rest)) {
        if (c == ".")
            continue;
        if (c == "..") {
            if (!components.empty())
                components.pop_back();
            continue;
        }
        components.push_back(c);
    }
    return components;
}

std::optional<std::string> FileSystem::Resolve(std::string_view dosName, PathUse use)
{
    EntryKind kind = EntryKind::Unknown;
    return Resolve(dosName, use, kind);
}

std::optional<std::string> FileSystem::Resolve(std::string_view dosName, PathUse use, EntryKind& kind,
                                               EntryFacts* facts)
{
    kind = EntryKind::Unknown;
    if (facts != nullptr)
        *facts = EntryFacts{};
    const std::string name = WithSlashes(dosName);
    if (name.empty()) {
        errno = ENOENT;
        return std::nullopt;
    }
    std::string_view rest;
    const int drive = DriveOf(name, rest);
    if (drive != 0) {
        std::optional<std::string> root = drives_.HostRoot(static_cast<char>('A' + drive - 1));
        if (!root) {
            errno = ENOENT;
            return std::nullopt;
        }
        if (!CriticalError::Access(drive, use != PathUse::Existing)) {
            errno = EIO;
            return std::nullopt;
        }
        std::string host = *root;
        if (!host.empty() && host.back() != '/')
            host += '/';
        return Match(std::move(host), DriveComponents(drive, rest), use, kind, facts);
    }
    // No drive: the host's tree, as the games see it.
    return Match(name[0] == '/' ? std::string("/") : std::string(), SplitComponents(name), use, kind, facts);
}

std::optional<std::string> FileSystem::Match(std::string host, const std::vector<std::string_view>& components,
                                             PathUse use, EntryKind& kind, EntryFacts* facts)
{
    kind = EntryKind::Unknown;
    if (components.empty()) {
        // A bare drive or root names a directory; an empty name names nothing.
        if (host.empty()) {
            errno = ENOENT;
            return std::nullopt;
        }
        return host;
    }

    // The names the programs use are mostly spelt as the files are: one
    // look at the whole path settles every component at once (the host
    // walks the same components exactly). Only when it fails are the
    // components matched one by one.
    std::string exact = host;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i > 0)
            exact += '/';
        exact += components[i];
    }
    struct stat st;
    if (::stat(exact.c_str(), &st) == 0) {
        kind = S_ISDIR(st.st_mode) ? EntryKind::Directory : EntryKind::File;
        if (facts != nullptr) {
            if (S_ISREG(st.st_mode))
                facts->size = static_cast<std::int64_t>(st.st_size);
            facts->device = static_cast<std::uint64_t>(st.st_dev);
            facts->inode = static_cast<std::uint64_t>(st.st_ino);
        }
        return exact;
    }

    // Whether every component so far was taken as spelt: then the path up to
    // the last component is the one looked at above, and the last component
    // is known to be missing under its own spelling.
    bool spelt = true;
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::string_view component = components[i];
        const bool last = i + 1 == components.size();
        if (component == "." || component == "..") {
            host += component;
        } else {
            std::string candidate = host;
            candidate += component;
            if (!(last && spelt) && HostEntryExists(candidate)) {
                host = std::move(candidate);
            } else {
                std::string directory = host.empty() ? std::string(".") : host;
                if (directory.size() > 1 && directory.back() == '/')
                    directory.pop_back();
                std::optional<std::string> match = cache_.FindNoCase(directory, component);
                spelt = false;
                if (match) {
                    host += *match;
                } else if (last && use == PathUse::Create) {
                    host += component;
                    kind = EntryKind::Missing;
                } else {
                    errno = ENOENT;
                    return std::nullopt;
                }
            }
        }
        if (!last)
            host += '/';
    }
    return host;
}

// DOS opens files only: a directory answers "access denied".
bool FileSystem::IsDirectory(const std::string& hostPath, EntryKind kind)
{
    bool directory = kind == EntryKind::Directory;
    if (kind == EntryKind::Unknown) {
        struct stat st;
        directory = ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    if (directory)
        errno = EACCES;
    return directory;
}

std::string FileSystem::ParentDirectory(const std::string& hostPath)
{
    const std::size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return hostPath.substr(0, slash);
}

std::FILE* FileSystem::Open(const char* dosName, const char* mode, std::string* hostPath)
{
    const bool creates = mode[0] == 'w' || mode[0] == 'a';
    if (creates && HasFault(dosName, Fault::Create)) {
        errno = EACCES;
        return nullptr;
    }
    EntryKind kind = EntryKind::Unknown;
    std::optional<std::string> host = Resolve(dosName, creates ? PathUse::Create : PathUse::Existing, kind);
    if (!host || IsDirectory(*host, kind))
        return nullptr;
    if (creates && HasFault(dosName, Fault::Write)) {
        // The entry is made as the mode asks; the stream writes to the
        // host's full device, whose writes fail with ENOSPC.
        std::FILE* entry = std::fopen(host->c_str(), mode);
        if (entry == nullptr)
            return nullptr;
        std::fclose(entry);
        cache_.Invalidate(ParentDirectory(*host));
        if (hostPath != nullptr)
            *hostPath = *host;
        return std::fopen("/dev/full", "wb");
    }
    std::FILE* stream = std::fopen(host->c_str(), mode);
    if (stream != nullptr && creates)
        cache_.Invalidate(ParentDirectory(*host));
    if (stream != nullptr && !creates)
        LogRead(*host);
    if (stream != nullptr && hostPath != nullptr)
        *hostPath = *host;
    return stream;
}

namespace {

// The whole of an open file from its start; expected is the size the
// lookup saw (-1 when unknown).
void ReadOpenFile(int fd, std::int64_t expectedSize, std::vector<char>& bytes)
{
    bytes.clear();
    // With the size the resolution saw, the bytes go straight into a buffer
    // of that size and one byte more (growing it chunk by chunk copied a
    // large file's bytes several times over). The reads ask for that one
    // byte more: when they stop exactly at that size, short of what they
    // asked, the file ends there and the read that would return nothing is
    // saved. A file that changed since (grown, cut) reads on to its end as
    // any other.
    std::size_t filled = 0;
    bool ended = false;
    if (expectedSize >= 0) {
        const std::size_t expected = static_cast<std::size_t>(expectedSize);
        bytes.resize(expected + 1);
        for (;;) {
            const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ended = true; // the end, or an error, which ends the bytes as well
                break;
            }
            filled += static_cast<std::size_t>(n);
            if (filled == expected || filled == bytes.size())
                break;
        }
        bytes.resize(filled);
        ended = ended || filled == expected;
    }
    // Chunks until a read returns nothing.
    char chunk[65536];
    while (!ended) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

} // namespace

bool FileSystem::ReadAll(const char* dosName, std::vector<char>& bytes)
{
    EntryKind kind = EntryKind::Unknown;
    EntryFacts facts;
    std::optional<std::string> host = Resolve(dosName, PathUse::Existing, kind, &facts);
    if (!host || IsDirectory(*host, kind))
        return false;
    const int fd = ::open(host->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    LogRead(*host);
    ReadOpenFile(fd, facts.size, bytes);
    ::close(fd);
    return true;
}

int FileSystem::ReadAllIfChanged(const char* dosName, std::vector<char>& bytes, FileStamp& stamp)
{
    EntryKind kind = EntryKind::Unknown;
    EntryFacts facts;
    std::optional<std::string> host = Resolve(dosName, PathUse::Existing, kind, &facts);
    if (!host || IsDirectory(*host, kind))
        return -1;
    // The name reaches the very file that was read (same device and inode,
    // learnt by the lookup's own look at it), and its watch reported no
    // change since: the kept bytes are still the file's.
    if (kind == EntryKind::File && stamp.watch.watch >= 0 && stamp.device == facts.device
        && stamp.inode == facts.inode && cache_.Unchanged(stamp.watch)) {
        LogRead(*host);
        return 0;
    }
    const int fd = ::open(host->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    LogRead(*host);
    // The watch goes on the file that is open, before its reading: every
    // change after it is reported, every one before it is in what is read.
    stamp = FileStamp{};
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        stamp.watch = cache_.WatchOpenFile(fd);
        stamp.device = static_cast<std::uint64_t>(st.st_dev);
        stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    }
    ReadOpenFile(fd, facts.size, bytes);
    ::close(fd);
    return 1;
}

bool FileSystem::CanOpen(const char* dosName)
{
    EntryKind kind = EntryKind::Unknown;
    std::optional<std::string> host = Resolve(dosName, PathUse::Existing, kind);
    if (!host || IsDirectory(*host, kind))
        return false;
    const int fd = ::open(host->c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    ::close(fd);
    LogRead(*host);
    return true;
}

int FileSystem::Remove(const char* dosName)
{
    std::optional<std::string> host = Resolve(dosName, PathUse::Change);
    if (!host)
        return -1;
    if (std::remove(host->c_str()) != 0)
        return -1;
    cache_.Invalidate(ParentDirectory(*host));
    return 0;
}

int FileSystem::Rename(const char* oldName, const char* newName)
{
    if (HasFault(oldName, Fault::Rename) || HasFault(newName, Fault::Rename)) {
        errno = EACCES;
        return -1;
    }
    std::optional<std::string> from = Resolve(oldName, PathUse::Change);
    if (!from)
        return -1;
    EntryKind kind = EntryKind::Unknown;
    std::optional<std::string> to = Resolve(newName, PathUse::Create, kind);
    if (!to)
        return -1;
    // A new name that matches an existing entry (in any case) is taken,
    // unless it is the file itself.
    const bool exists = kind == EntryKind::Unknown ? HostEntryExists(*to) : kind != EntryKind::Missing;
    if (*to != *from && exists) {
        errno = EACCES;
        return -1;
    }
    return Replace(*from, *to);
}

int FileSystem::Replace(const char* oldName, const char* newName)
{
    if (HasFault(oldName, Fault::Rename) || HasFault(newName, Fault::Rename)) {
        errno = EACCES;
        return -1;
    }
    std::optional<std::string> from = Resolve(oldName, PathUse::Change);
    if (!from)
        return -1;
    return ReplaceCreated(*from, oldName, newName);
}

int FileSystem::ReplaceCreated(const std::string& oldHostPath, const char* oldName, const char* newName)
{
    // The new name is created (or its file replaced) by the rename: a name
    // that may not be created may not be renamed onto either.
    if (HasFault(oldName, Fault::Rename) || HasFault(newName, Fault::Rename) || HasFault(newName, Fault::Create)) {
        errno = EACCES;
        return -1;
    }
    std::optional<std::string> to = Resolve(newName, PathUse::Create);
    if (!to)
        return -1;
    return Replace(oldHostPath, *to);
}

int FileSystem::Replace(const std::string& fromHost, const std::string& toHost)
{
    if (fromHost == toHost)
        return 0;
    if (std::rename(fromHost.c_str(), toHost.c_str()) != 0)
        return -1;
    const std::string fromDirectory = ParentDirectory(fromHost);
    const std::string toDirectory = ParentDirectory(toHost);
    cache_.Invalidate(fromDirectory);
    if (toDirectory != fromDirectory)
        cache_.Invalidate(toDirectory);
    return 0;
}

bool FileSystem::Sync(std::FILE* stream)
{
    if (stream == nullptr)
        return false;
    if (std::fflush(stream) != 0)
        return false;
    if (std::ferror(stream) != 0) {
        // A write failed earlier; its error number may be gone by now.
        errno = EIO;
        return false;
    }
    return ::fsync(::fileno(stream)) == 0;
}

bool FileSystem::FreeSpace(std::uint64_t& bytes)
{
    if (freeSpaceOverridden_) {
        if (!freeSpace_)
            return false;
        bytes = *freeSpace_;
        return true;
    }
    struct statvfs info;
    if (::statvfs(".", &info) != 0)
        return false;
    bytes = static_cast<std::uint64_t>(info.f_bavail) * static_cast<std::uint64_t>(info.f_frsize);
    return true;
}

bool FileSystem::FreeSpace(int drive, std::uint64_t& bytes)
{
    if (drive < 1 || drive > 26)
        return false;
    const std::size_t i = static_cast<std::size_t>(drive - 1);
    const std::optional<std::string> root = drives_.HostRoot(static_cast<char>('A' + i));
    if (!root)
        return false;
    if (driveSpaceOverridden_[i]) {
        if (!driveSpace_[i])
            return false;
        bytes = *driveSpace_[i];
        return true;
    }
    if (freeSpaceOverridden_)
        return FreeSpace(bytes);
    struct statvfs info;
    if (::statvfs(root->c_str(), &info) != 0)
        return false;
    bytes = static_cast<std::uint64_t>(info.f_bavail) * static_cast<std::uint64_t>(info.f_frsize);
    return true;
}

void FileSystem::OverrideDriveFreeSpace(char drive, std::optional<std::uint64_t> bytes)
{
    if (!DriveTable::IsDriveLetter(drive))
        return;
    const std::size_t i = static_cast<std::size_t>((drive | 0x20) - 'a');
    driveSpaceOverridden_[i] = true;
    driveSpace_[i] = bytes;
}

void FileSystem::OverrideFreeSpace(std::optional<std::uint64_t> bytes)
{
    freeSpaceOverridden_ = true;
    freeSpace_ = bytes;
}

void FileSystem::ClearFreeSpaceOverride()
{
    freeSpaceOverridden_ = false;
    freeSpace_.reset();
    driveSpaceOverridden_.fill(false);
    driveSpace_.fill(std::nullopt);
}

bool FileSystem::SetCurrentDrive(int drive)
{
    if (drive < 1 || drive > 26 || !drives_.HostRoot(static_cast<char>('A' + drive - 1)))
        return false;
    currentDrive_ = drive;
    return true;
}

bool FileSystem::ChangeDirectory(std::string_view dosPath)
{
    const std::string name = WithSlashes(dosPath);
    std::string_view rest;
    const int drive = DriveOf(name, rest);
    if (name.empty() || drive == 0 || !drives_.HostRoot(static_cast<char>('A' + drive - 1))) {
        errno = ENOENT;
        return false;
    }
    const std::vector<std::string_view> components = DriveComponents(drive, rest);
    std::string dos = "X:";
    for (std::string_view c : components) {
        dos += '\\';
        dos += c;
    }
    if (components.empty())
        dos += '\\';
    dos[0] = static_cast<char>('A' + drive - 1);
    struct stat st;
    const std::optional<std::string> host = Resolve(dos, PathUse::Existing);
    if (!host || dos.size() > MaxCurrentDirectory || ::stat(host->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        errno = ENOENT; // DOS: path not found
        return false;
    }
    std::vector<std::string> kept;
    for (std::string_view c : components) {
        std::string upper(c);
        for (char& ch : upper)
            if (ch >= 'a' && ch <= 'z')
                ch = static_cast<char>(ch - 'a' + 'A');
        kept.push_back(std::move(upper));
    }
    currentDirectories_[static_cast<std::size_t>(drive - 1)] = std::move(kept);
    return true;
}

bool FileSystem::CurrentDirectory(std::string& dosPath) const
{
    if (currentDrive_ == 0) {
        errno = ENOENT;
        return false;
    }
    dosPath.assign(1, static_cast<char>('A' + currentDrive_ - 1));
    dosPath += ":\\";
    const std::vector<std::string>& components = currentDirectories_[static_cast<std::size_t>(currentDrive_ - 1)];
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i > 0)
            dosPath += '\\';
        dosPath += components[i];
    }
    return true;
}

namespace {

// A DOS name as the fault table keeps it: lower case, backslashes.
std::string FaultKey(std::string_view dosName)
{
    std::string key(dosName);
    for (char& c : key) {
        if (c == '/')
            c = '\\';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

} // namespace

void FileSystem::SetFault(std::string_view dosName, Fault fault)
{
    faults_.emplace_back(FaultKey(dosName), fault);
}

void FileSystem::ClearFaults()
{
    faults_.clear();
}

bool FileSystem::HasFault(std::string_view dosName, Fault fault) const
{
    if (faults_.empty())
        return false;
    const std::string key = FaultKey(dosName);
    for (const auto& entry : faults_)
        if (entry.second == fault && entry.first == key)
            return true;
    return false;
}

void FileSystem::Reset()
{
    ClearFaults();
    DosFiles::Instance().Reset();
    drives_.Clear();
    currentDrive_ = 0;
    for (auto& directory : currentDirectories_)
        directory.clear();
    cache_.Clear();
    ClearFreeSpaceOverride();
    programPath_.clear();
    readLog_ = nullptr;
}

} // namespace platform

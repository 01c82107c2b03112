// The host file layer: the one place where a DOS file name becomes a host path.
//
// The system names files in DOS form ("gfx\img\x.img", "D:\GAME\"). Here:
// - backslashes become slashes;
// - a drive letter maps through the drive table (an unmapped drive does not
//   exist); a name that starts with a slash starts at the host's root; any
//   other name stays relative to the current directory;
// - each component is matched exactly first and then without regard to case
//   (directories too); when several entries differ only in case, the first in
//   byte order wins;
// - creating a file reuses an entry that matches without regard to case and
//   otherwise uses the spelling given.
// Callers keep the DOS name for their messages; the host path never reaches
// the user.
#pragma once

#include "platform/files/DirectoryCache.h"
#include "platform/files/DriveTable.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class PathUse {
    Existing, // every component must exist
    Create,   // the directories must exist; the last component may be new
};

class FileSystem {
public:
    static FileSystem& Instance();

    DriveTable& Drives() { return drives_; }
    DirectoryCache& Cache() { return cache_; }

    // The host path of a DOS name, or nothing (errno ENOENT) when it cannot
    // be found (for Create: when its directory cannot be found).
    std::optional<std::string> Resolve(std::string_view dosName, PathUse use);

    // The run-time's stream open (fopen modes). Modes beginning with 'r' need
    // an existing file; 'w' and 'a' create one as described above. Null with
    // errno set on failure.
    std::FILE* Open(const char* dosName, const char* mode);

    // DOS open for reading as a test: true when the file can be opened (the
    // handle is closed again). errno is set on failure.
    bool CanOpen(const char* dosName);

    // DOS delete: 0 on success, -1 with errno set on failure.
    int Remove(const char* dosName);

    // DOS rename (function 56h): the file takes the new name, which may lie
    // in another directory of the same drive. 0 on success, -1 with errno on
    // failure: ENOENT when the file or the new directory is missing, EACCES
    // when the new name exists already (DOS answers "access denied" there
    // and never replaces a file), EXDEV across host file systems.
    int Rename(const char* oldName, const char* newName);
    // The host's rename over an existing file, in one step: the new name
    // keeps the spelling of the file it replaces (matched without regard to
    // case). No DOS call does this; the safe writer uses it so that the
    // target is at every moment either the old file or the new one.
    int Replace(const char* oldName, const char* newName);
    // Writes what the stream buffers to the file and makes the host put it
    // on the disk: false when that fails or an earlier write failed.
    static bool Sync(std::FILE* stream);

    // Free space of the current drive (the host file system of the current
    // directory) in bytes; false when it cannot be learnt. Tests can replace
    // the answer: a value, or failure (nullopt); ClearFreeSpaceOverride goes
    // back to the host's answer.
    bool FreeSpace(std::uint64_t& bytes);
    void OverrideFreeSpace(std::optional<std::uint64_t> bytes);
    void ClearFreeSpaceOverride();

    // Back to the state at program start: no drives mapped, no listings kept,
    // the host's free space.
    void Reset();

private:
    FileSystem() = default;

    static std::string ParentDirectory(const std::string& hostPath);
    int Replace(const std::string& fromHost, const std::string& toHost);

    DriveTable drives_;
    DirectoryCache cache_;
    bool freeSpaceOverridden_ = false;
    std::optional<std::uint64_t> freeSpace_;
};

} // namespace platform

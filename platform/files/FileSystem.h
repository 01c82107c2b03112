// The host file layer: the one place where a DOS file name becomes a host path.
//
// The system names files in DOS form ("gfx\img\x.img", "D:\GAME\"). Here:
// - backslashes become slashes;
// - a drive letter maps through the drive table (an unmapped drive does not
//   exist); a name that starts with a slash starts at the host's root; any
//   other name stays relative to the current directory;
// - once a DOS current drive is chosen (SetCurrentDrive; `setup` does, the
//   games keep the host's working directory), names resolve as DOS resolves
//   them, inside the drives: a name without a drive letter is on the current
//   drive, a leading slash means that drive's root, a name without one starts
//   at the drive's current directory (each drive has its own, as in DOS);
// - on a drive, "." and ".." are taken out of the name first, as DOS does,
//   and ".." never climbs above the drive's root, so nothing named on a
//   drive reaches outside the host directory that plays it;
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

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class PathUse {
    Existing, // every component must exist
    Create,   // the directories must exist; the last component may be new
    Change,   // as Existing, for an entry that is to be written, deleted or renamed
};

class FileSystem {
public:
    static FileSystem& Instance();

    DriveTable& Drives() { return drives_; }
    DirectoryCache& Cache() { return cache_; }

    // The host path of a DOS name, or nothing (errno ENOENT) when it cannot
    // be found (for Create: when its directory cannot be found). A name on
    // a drive reaches that drive: a fault of the drive raises DOS's critical
    // error (platform/files/CriticalError.h; Create and Change are writes),
    // and when the handler lets the access fail there is nothing (errno
    // EIO, which DOS reports as "access denied").
    std::optional<std::string> Resolve(std::string_view dosName, PathUse use);

    // The run-time's stream open (fopen modes). Modes beginning with 'r' need
    // an existing file; 'w' and 'a' create one as described above. Null with
    // errno set on failure. hostPath, when given, receives the host path
    // opened (for a created file, the entry made).
    std::FILE* Open(const char* dosName, const char* mode, std::string* hostPath = nullptr);

    // The whole of an existing file, as opening it with mode "rb" and reading
    // to its end gives it: false with errno set when it cannot be opened
    // (as Open), true otherwise; a read error ends the bytes there.
    bool ReadAll(const char* dosName, std::vector<char>& bytes);

    // What a caller keeps of a file it read, so that it learns later, without
    // reading it, whether the name still gives those bytes.
    struct FileStamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        DirectoryCache::FileWatch watch; // none where the host reports nothing
    };
    // ReadAll for a caller that keeps the bytes of its last read with their
    // stamp: 0 when the name reaches the file read then and the host has
    // reported no change to it since (bytes and stamp untouched); 1 when
    // the file was read (bytes and stamp replaced); -1 with errno set when
    // it cannot be opened (as ReadAll). Where the host reports no changes
    // (no inotify, network file systems, names matched without regard to
    // case) every call reads. Writes through a shared memory mapping are not
    // reported by the host: nothing in the system writes files that way.
    int ReadAllIfChanged(const char* dosName, std::vector<char>& bytes, FileStamp& stamp);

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
    // Replace for a file whose host path the caller kept when it created it
    // (Open's hostPath): the old name is not looked up again. A file gone
    // since fails in the host's rename (ENOENT), as the lookup would.
    int ReplaceCreated(const std::string& oldHostPath, const char* oldName, const char* newName);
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
    // Free space of a drive (1 for A:): its own setting when a test gave it
    // one (a value, or failure), else the answer of the current drive's
    // override, else the host file system that plays the drive. False for
    // a drive that is not mapped.
    bool FreeSpace(int drive, std::uint64_t& bytes);
    void OverrideDriveFreeSpace(char drive, std::optional<std::uint64_t> bytes);

    // --- the DOS current drive and directories -----------------------------
    // The current drive, 1 for A: (DOS numbering); 0 while none is chosen.
    int CurrentDrive() const { return currentDrive_; }
    // Makes the drive current; as DOS, a drive that does not exist (not
    // mapped) changes nothing (false).
    bool SetCurrentDrive(int drive);
    // DOS chdir: makes the directory the current directory of its drive (the
    // drive named, else the current one); the current drive stays. "C:"
    // names C:'s current directory and so changes nothing. False with errno
    // ENOENT when the directory does not exist, the drive is unmapped, no
    // drive is named or current, or the result would be longer than DOS
    // keeps (MaxCurrentDirectory characters with drive and root).
    bool ChangeDirectory(std::string_view dosPath);
    // DOS getcwd: the current drive and its directory, "C:\GAME\SUB" (upper
    // case, as DOS keeps it); false with errno ENOENT when no drive is current.
    bool CurrentDirectory(std::string& dosPath) const;
    static constexpr std::size_t MaxCurrentDirectory = 66;

    // The drive a DOS name is on (1 for A:): its drive letter, else the
    // current drive; 0 when it names none and no drive is current.
    int DriveOfName(std::string_view dosName) const
    {
        std::string_view rest;
        return DriveOf(dosName, rest);
    }

    // --- the running program's own file -----------------------------------
    // The full DOS name of the program's file as DOS hands it to the program
    // (after its environment strings; "D:\SETUP.EXE"); empty when the
    // program was not given one (the games never ask).
    const std::string& ProgramPath() const { return programPath_; }
    void SetProgramPath(std::string dosName) { programPath_ = std::move(dosName); }

    // --- faults of chosen files (tests) -------------------------------------
    // Makes an operation fail for a DOS name, as a full or write-protected
    // disk would (tests run as root, where read-only directories stop
    // nothing). Names are matched as given to the operation, without regard
    // to case and with either separator.
    //   Create  creating the file (Open with "w" or "a") fails: EACCES;
    //           so does Replace onto it, which creates it too
    //   Write   the file is created empty, but every write to the stream
    //           fails when it reaches the disk: ENOSPC
    //   Rename  Rename and Replace fail when the file is the old or the new
    //           name: EACCES
    // The DOS run-time's handle calls (platform/files/DosFiles.h) honour
    // Create and Write alike for their opens and writes.
    enum class Fault { Create, Write, Rename };
    void SetFault(std::string_view dosName, Fault fault);
    void ClearFaults();
    // Whether the fault was set for the name.
    bool HasFault(std::string_view dosName, Fault fault) const;

    // --- the files a program reads (tests) ---------------------------------
    // While a log is given, the host path of every file opened for reading
    // (Open with "r", ReadAll, ReadAllIfChanged, found unchanged or read,
    // CanOpen: a probe whose answer the program goes by) is appended to it;
    // null ends the logging.
    void LogReads(std::vector<std::string>* log) { readLog_ = log; }

    // Back to the state at program start: no drives mapped, no current drive,
    // no DOS file handles open (platform/files/DosFiles.h), no listings kept,
    // the host's free space, no program file name, no faults, no read log.
    void Reset();

    // The directory part of a host path ("." for a bare name).
    static std::string ParentDirectory(const std::string& hostPath);

private:
    FileSystem() = default;

    // What the resolution learnt of the entry a host path names, so that
    // callers need not ask the host again: a file or a directory (it was
    // found under its exact name), missing (a new name for Create), or
    // unknown (matched without regard to case: not looked at itself).
    enum class EntryKind { Unknown, File, Directory, Missing };

    // What the look at an entry found under its exact name learnt of it:
    // the byte count of a regular file (-1 otherwise), device and inode.
    struct EntryFacts {
        std::int64_t size = -1;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
    };
    std::optional<std::string> Resolve(std::string_view dosName, PathUse use, EntryKind& kind,
                                       EntryFacts* facts = nullptr);
    int Replace(const std::string& fromHost, const std::string& toHost);
    // The host path of the components below host (a directory path, empty
    // for the current directory, ending in a slash otherwise).
    std::optional<std::string> Match(std::string host, const std::vector<std::string_view>& components,
                                     PathUse use, EntryKind& kind, EntryFacts* facts = nullptr);
    // Whether the resolved entry is a directory (errno EACCES then: DOS
    // opens files only).
    static bool IsDirectory(const std::string& hostPath, EntryKind kind);
    // A name's drive (1 for A:) and the name after the drive letter; drive 0
    // when the name has no drive letter and no drive is current.
    int DriveOf(std::string_view name, std::string_view& rest) const;
    // The components of a name on a drive, from the drive's root: the
    // drive's current directory unless the name starts with a slash, then
    // the name's own, with "." and ".." taken out (never above the root).
    std::vector<std::string_view> DriveComponents(int drive, std::string_view rest) const;
    void LogRead(const std::string& hostPath)
    {
        if (readLog_ != nullptr)
            readLog_->push_back(hostPath);
    }

    DriveTable drives_;
    DirectoryCache cache_;
    int currentDrive_ = 0;
    std::array<std::vector<std::string>, 26> currentDirectories_; // components, upper case
    bool freeSpaceOverridden_ = false;
    std::optional<std::uint64_t> freeSpace_;
    std::array<bool, 26> driveSpaceOverridden_{};
    std::array<std::optional<std::uint64_t>, 26> driveSpace_{};
    std::string programPath_;
    std::vector<std::pair<std::string, Fault>> faults_; // normalised names
    std::vector<std::string>* readLog_ = nullptr;
};

} // namespace platform

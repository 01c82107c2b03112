// Shared by the fuzz targets: the input of one run goes into a scratch file
// that the reader under test opens by its host path (a name starting with a
// slash), through the engine's File or by name.
//
// Each target defines FuzzOneInput; the one LLVMFuzzerTestOneInput
// (fuzz/FuzzEntry.cpp) runs it with an exit handler that throws, so that a
// reader that ends the program (a fatal file error, as the engine's readers
// raise for a file they cannot use) rejects its input cleanly: the files and
// blocks of the run are released by the unwinding, and the fuzzer, or the
// corpus replay, goes on with the next input.
#pragma once

#include "base/files/File.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

int FuzzOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzzinput {

// The libFuzzer flags a target runs with unless its command line says
// otherwise: a list ended by a null pointer, or none (the default).
const char* const* DefaultFlags();

// The address sanitizer's options a target runs with unless ASAN_OPTIONS
// says otherwise (fuzz/FuzzEntry.cpp gives these of every target, and says
// why). Asked for before anything else of the program runs: a constant text.
#define FUZZ_SANITIZER_OPTIONS "quarantine_size_mb=64:clear_shadow_mmap_threshold=1073741824"
const char* SanitizerOptions();

// Where the scratch folders go, given the value of FUZZ_SCRATCH (or null):
// that folder when the process may write it (fuzz/run_all.sh gives every
// target of its run one folder, which it removes when the run ends, however
// it ends); else the host's memory file system when it has one (/dev/shm),
// else /tmp. The writers under test put their files on the disk (fsync)
// before they rename them; on a memory file system that costs nothing, on a
// real disk it would bound a target to a few inputs a second. A relative
// folder is taken from the current directory and made absolute (without a
// separator at its end): the targets change their current directory (a
// scratch tree's), and the signal handler must find the same folder
// wherever they are.
inline std::string ScratchBaseFor(const char* given)
{
    const auto writable = [](const char* path) {
        std::error_code error;
        return path != nullptr && *path != '\0' && std::filesystem::is_directory(path, error) &&
               ::access(path, W_OK) == 0;
    };
    if (writable(given)) {
        std::error_code error;
        std::string base = std::filesystem::absolute(given, error).lexically_normal().string();
        while (base.size() > 1 && base.back() == '/')
            base.pop_back();
        if (!error && !base.empty())
            return base;
    }
    return std::string(writable("/dev/shm") ? "/dev/shm" : "/tmp");
}

// The process's scratch base, ScratchBaseFor(FUZZ_SCRATCH), taken at the
// program's start (fuzz/FuzzEntry.cpp asks for it then), before anything
// changes the current directory.
inline const std::string& ScratchBase()
{
    static const std::string base = ScratchBaseFor(std::getenv("FUZZ_SCRATCH"));
    return base;
}

// Removes the entry of the name in the directory (a file, or a folder with
// everything in it) with the host's calls only, no memory taken and no lock:
// safe inside a signal handler. A folder is read and emptied again until it
// can go (entries removed while it is read may hide others from that read).
inline void RemoveEntrySafely(int directory, const char* name, int depth = 0)
{
    if (::unlinkat(directory, name, 0) == 0 || errno == ENOENT || depth > 16)
        return;
    for (int pass = 0; pass < 8; ++pass) {
        if (::unlinkat(directory, name, AT_REMOVEDIR) == 0 || errno != ENOTEMPTY)
            return;
        const int inner = ::openat(directory, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0)
            return;
        alignas(8) char entries[4096];
        for (ssize_t n; (n = ::getdents64(inner, entries, sizeof entries)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                unsigned short length = 0;
                std::memcpy(&length, entries + at + offsetof(struct dirent64, d_reclen), sizeof length);
                const char* entry = entries + at + offsetof(struct dirent64, d_name);
                if (std::strcmp(entry, ".") != 0 && std::strcmp(entry, "..") != 0)
                    RemoveEntrySafely(inner, entry, depth + 1);
                if (length == 0)
                    break;
                at += length;
            }
        }
        ::close(inner);
    }
}

// Whether the process has ended: there is none of that number, or it is
// dead and waits only for its parent to take its status (its number cannot
// be taken by another until then).
inline bool ProcessEnded(pid_t pid)
{
    if (::kill(pid, 0) != 0)
        return errno == ESRCH;
    std::FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (stat == nullptr)
        return false;
    char line[512] = {};
    const std::size_t n = std::fread(line, 1, sizeof line - 1, stat);
    std::fclose(stat);
    // "pid (name) S ...": the state follows the name's closing parenthesis.
    const char* close = std::strrchr(line, ')');
    return n > 0 && close != nullptr && close[1] == ' ' && (close[2] == 'Z' || close[2] == 'X');
}

// The name of the scratch root of the process of that number: the prefix
// and the number in decimal.
inline constexpr char ScratchRootPrefix[] = "undersea-fuzz-";
inline std::string ScratchRootName(pid_t pid)
{
    return ScratchRootPrefix + std::to_string(pid);
}

// Whether the path is absolute and its last component exactly
// undersea-fuzz-<pid> (the number in decimal as ScratchRootName writes it):
// the one folder the signal handler of that process removes. No memory
// taken, no lock: safe inside a signal handler.
inline bool IsOwnScratchRoot(const char* path, pid_t pid)
{
    if (path == nullptr || path[0] != '/' || pid <= 0)
        return false;
    const char* last = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '/')
            last = p + 1;
    for (const char* p = ScratchRootPrefix; *p != '\0'; ++p, ++last)
        if (*last != *p)
            return false;
    char digits[16];
    int count = 0;
    for (pid_t rest = pid; rest > 0; rest /= 10)
        digits[count++] = static_cast<char>('0' + rest % 10);
    while (count > 0)
        if (*last++ != digits[--count])
            return false;
    return *last == '\0';
}

namespace detail {
// The scratch root's path for the signal handler (fuzz/FuzzEntry.cpp): the
// path is copied whole into the array first, and only then published by
// the pointer, so that a signal during the copy finds none (null) rather
// than a part of it. The array is never destroyed: a signal at the exit
// still reads it.
inline char scratchRootPath[4096] = {};
inline std::atomic<const char*> scratchRoot{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "read inside a signal handler");
} // namespace detail

// The scratch root of the process, <base>/undersea-fuzz-<pid>: every scratch
// file, tree and data folder of the process lies in it. Made at the first
// call, which first removes the roots that processes now ended left behind
// (a target ended by a crash, or by SIGKILL, removes nothing itself);
// removed when the program ends (at exit, after everything made later and
// so destroyed earlier wrote into it) and when SIGINT or SIGTERM ends it
// (RemoveScratchOnSignals).
inline const std::string& ScratchRoot()
{
    static const std::string root = [] {
        const std::string prefix = ScratchRootPrefix;
        std::error_code error;
        std::vector<std::filesystem::path> ended;
        for (const auto& entry : std::filesystem::directory_iterator(ScratchBase(), error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0)
                continue;
            const std::string digits = name.substr(prefix.size());
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
                continue;
            if (ProcessEnded(static_cast<pid_t>(std::stol(digits))))
                ended.push_back(entry.path());
        }
        for (const std::filesystem::path& path : ended)
            std::filesystem::remove_all(path, error);
        const std::string made = ScratchBase() + "/" + ScratchRootName(::getpid());
        std::filesystem::create_directories(made, error);
        if (made.size() < sizeof detail::scratchRootPath) {
            std::memcpy(detail::scratchRootPath, made.c_str(), made.size() + 1);
            detail::scratchRoot.store(detail::scratchRootPath, std::memory_order_release);
        }
        return made;
    }();
    // Registered once the root stands, so that its removal comes after that
    // of everything made later.
    static const bool removed = [] {
        return std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(root, error);
        }) == 0;
    }();
    (void)removed;
    return root;
}

// From the call on, SIGINT and SIGTERM (Ctrl+C, a stop by hand, libFuzzer's
// -max_total_time does not use them) first remove the scratch root and then
// go on as they went before: to libFuzzer's handler, which prints its final
// statistics and ends the program without running its exit handlers, or to
// the default end. Called by the entry at the first input, after libFuzzer
// made its own handlers, which it does not make over one that is there.
void RemoveScratchOnSignals();

// The directory of the run in which a target keeps the data it works beside
// (<scratch root>/<stem>-data), named at the first call, removed when the
// program ends: after everything made later (and so destroyed earlier)
// wrote its files into it.
inline const std::filesystem::path& RunDataDirectory(const char* stem)
{
    static const std::filesystem::path root = std::filesystem::path(ScratchRoot()) / (std::string(stem) + "-data");
    // Registered once the name stands, so that it goes after the removal.
    static const bool removed = [] {
        return std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(root, error);
        }) == 0;
    }();
    (void)removed;
    return root;
}

// Thrown by the exit handler of a run.
struct ProgramEnded {
    int code;
};

// Inputs so far that ended the program (the replay reports them).
int EndedRuns();

// The bytes as <scratch root>/<stem><suffix>; the file, and every name taken
// with Beside, is removed when the object goes.
class ScratchInput {
public:
    ScratchInput(const char* stem, const std::uint8_t* data, std::size_t size, const char* suffix = "")
        : path_(ScratchRoot() + "/" + std::string(stem) + suffix)
    {
        // Straight to the host, without a stream and its buffer: a few
        // calls per input instead of a buffer to make and free.
        const int out = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0) {
            path_.clear();
            return;
        }
        std::size_t written = 0;
        while (written < size) {
            const ssize_t n = ::write(out, data + written, size - written);
            if (n <= 0)
                break;
            written += static_cast<std::size_t>(n);
        }
        if (::close(out) != 0 || written != size) {
            std::remove(path_.c_str());
            path_.clear();
        }
    }
    ~ScratchInput()
    {
        file_.reset(); // closed before it goes
        for (const std::string& name : beside_)
            std::remove(name.c_str());
        if (!path_.empty())
            std::remove(path_.c_str());
    }
    ScratchInput(const ScratchInput&) = delete;
    ScratchInput& operator=(const ScratchInput&) = delete;

    // False when the file could not be written: the run then tests nothing.
    explicit operator bool() const { return !path_.empty(); }
    const char* Path() const { return path_.c_str(); }

    // The file opened for reading through the engine's File; it stays open
    // until the object goes.
    File& Open()
    {
        file_.emplace();
        file_->Open(path_.c_str());
        return *file_;
    }

    // A name beside the input for what the target writes back.
    std::string Beside(const char* suffix)
    {
        beside_.push_back(path_ + suffix);
        return beside_.back();
    }

private:
    std::string path_;
    std::vector<std::string> beside_;
    std::optional<File> file_;
};

// A scratch tree <scratch root>/<stem> with the directory below
// it, made the current directory while the object lives, and removed (with
// the previous current directory back) when it goes, however a run ends:
// for readers that open game files by their DOS names. A target keeps one
// for a run, or one for the process when each input rewrites or removes
// every file it uses.
class ScratchTree {
public:
    ScratchTree(const char* stem, const char* directory)
        : root_(ScratchRoot() + "/" + std::string(stem))
    {
        std::error_code error;
        std::filesystem::remove_all(root_, error);
        std::filesystem::create_directories(root_ / directory, error);
        previous_ = std::filesystem::current_path(error);
        std::filesystem::current_path(root_, error);
        ok_ = !error;
    }
    ~ScratchTree()
    {
        std::error_code error;
        std::filesystem::current_path(previous_, error);
        std::filesystem::remove_all(root_, error);
    }
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;
    explicit operator bool() const { return ok_; }

    // Writes the bytes to the path below the root (its directory must exist).
    void Write(const std::string& path, const std::uint8_t* data, std::size_t size) const
    {
        if (std::FILE* out = std::fopen((root_ / path).string().c_str(), "wb")) {
            if (size > 0)
                std::fwrite(data, 1, size, out);
            std::fclose(out);
        }
    }

    // Removes the file at the path below the root, if it is there.
    void Remove(const std::string& path) const
    {
        std::error_code error;
        std::filesystem::remove(root_ / path, error);
    }

private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
    bool ok_ = false;
};

// Removes the named files below a scratch tree when it goes: the files of
// one input in a tree kept for the process.
class RemovedAtEnd {
public:
    template <std::size_t N>
    RemovedAtEnd(const ScratchTree& tree, const char* const (&names)[N], const char* directory)
        : tree_(tree)
    {
        for (const char* name : names)
            paths_.push_back(std::string(directory) + name);
    }
    ~RemovedAtEnd()
    {
        for (const std::string& path : paths_)
            tree_.Remove(path);
    }
    RemovedAtEnd(const RemovedAtEnd&) = delete;
    RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;

private:
    const ScratchTree& tree_;
    std::vector<std::string> paths_;
};

} // namespace fuzzinput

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

// Where the scratch files go: the host's memory file system when it has one
// (/dev/shm), else /tmp. The writers under test put their files on the disk
// (fsync) before they rename them; on a memory file system that costs
// nothing, on a real disk it would bound a target to a few inputs a second.
inline const std::string& ScratchRoot()
{
    static const std::string root = [] {
        std::error_code error;
        const bool shm = std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0;
        return std::string(shm ? "/dev/shm" : "/tmp");
    }();
    return root;
}

// The directory of the run in which a target keeps the data it works beside
// (<temp>/undersea-fuzz-<stem>-data-<pid>), named at the first call, removed
// when the program ends: after everything made later (and so destroyed
// earlier) wrote its files into it.
inline const std::filesystem::path& RunDataDirectory(const char* stem)
{
    static const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                              ("undersea-fuzz-" + std::string(stem) + "-data-" +
                                               std::to_string(::getpid()));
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

// The bytes as <root>/undersea-fuzz-<stem>-<pid><suffix>; the file, and every
// name taken with Beside, is removed when the object goes.
class ScratchInput {
public:
    ScratchInput(const char* stem, const std::uint8_t* data, std::size_t size, const char* suffix = "")
        : path_(ScratchRoot() + "/undersea-fuzz-" + std::string(stem) + "-" + std::to_string(::getpid()) + suffix)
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

// A scratch tree <root>/undersea-fuzz-<stem>-<pid> with the directory below
// it, made the current directory while the object lives, and removed (with
// the previous current directory back) when it goes, however a run ends:
// for readers that open game files by their DOS names. A target keeps one
// for a run, or one for the process when each input rewrites or removes
// every file it uses.
class ScratchTree {
public:
    ScratchTree(const char* stem, const char* directory)
        : root_(ScratchRoot() + "/undersea-fuzz-" + std::string(stem) + "-" + std::to_string(::getpid()))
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

// Removes the scratch trees <root>/undersea-fuzz-<stem>-<pid> of processes
// that have ended: a tree kept for the process outlives it, as libFuzzer
// ends without running static destructors.
inline void RemoveTreesOfEndedProcesses(const char* stem)
{
    const std::string prefix = "undersea-fuzz-" + std::string(stem) + "-";
    std::error_code error;
    std::vector<std::filesystem::path> ended;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchRoot(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        const auto pid = static_cast<pid_t>(std::stol(digits));
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            ended.push_back(entry.path());
    }
    for (const std::filesystem::path& path : ended)
        std::filesystem::remove_all(path, error);
}

} // namespace fuzzinput

// A scratch directory for one test: created empty under the host's temporary
// directory, made the current directory, and removed (with the previous
// current directory restored) when the object goes away.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Host-side fixture helpers; relative paths are below the scratch
    // directory (host spelling, slashes), parent directories are created.
    static void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
    static void WriteText(const std::filesystem::path& path, std::string_view text);
    static std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
    // The files below the directory whose names end in ".tmp" or ".$$$"
    // (without regard to case), the temporary files of the writers that
    // replace a file (SafeFileWriter): their paths relative to it.
    static std::vector<std::string> TemporaryFiles(const std::filesystem::path& directory);
    // Sets the modification time of a directory (or file) an hour back, so
    // that the platform's directory listings of it are trusted.
    static void Age(const std::filesystem::path& path);
    // The names below a folder, all the way down, relative to it (generic
    // spelling), sorted: what a test compares to see that nothing was made.
    static std::vector<std::string> NamesBelow(const std::filesystem::path& folder);

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

} // namespace testsupport

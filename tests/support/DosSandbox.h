// A DOS sandbox for a test: drive letters mapped to host directories below
// one root (the test's scratch directory), a current drive chosen, and a
// directory beside the drives that nothing named on a drive may reach.
//
// Layout below the root: c/ plays C: (the hard disk, the current drive, its
// root the current directory), d/ plays D: (the CD), outside/KEEP.TXT stands
// for the host's tree. Further drives map to <root>/<letter>. Once the
// sandbox is set up, every DOS name a program uses (relative, with a leading
// backslash, with a drive letter) resolves inside a drive.
//
// The fixture helpers name files in DOS form with a drive letter
// ("C:\\GAME\\X.DAT") and reach them on the host with the spelling given, so
// that a test can lay out a drive with the case it wants.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class DosSandbox {
public:
    explicit DosSandbox(const std::filesystem::path& root);
    DosSandbox(const DosSandbox&) = delete;
    DosSandbox& operator=(const DosSandbox&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // Maps the drive letter to <root>/<letter> (created) and returns it.
    std::filesystem::path AddDrive(char letter);
    std::filesystem::path Drive(char letter) const;

    // The host path of a DOS name with a drive letter, as spelled.
    std::filesystem::path HostPath(std::string_view dosName) const;
    void WriteBytes(std::string_view dosName, const std::vector<std::uint8_t>& bytes) const;
    void WriteText(std::string_view dosName, std::string_view text) const;
    std::vector<std::uint8_t> ReadBytes(std::string_view dosName) const;
    bool Exists(std::string_view dosName) const;
    void MakeDirectory(std::string_view dosName) const;

    // Every entry below the root that lies in no drive, relative to the root
    // ("outside/KEEP.TXT", ...): a test compares it before and after.
    std::vector<std::string> EntriesOutsideDrives() const;
    static constexpr const char* OutsideFile = "outside/KEEP.TXT";

private:
    std::filesystem::path root_;
};

} // namespace testsupport

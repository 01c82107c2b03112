/*
 * Lays out a DOS view under one host root for a test: the constructor maps C: and D: through the
 * platform file system's drive table, writes a file beside them and makes C: current. Fixture
 * helpers turn a drive-lettered DOS name into a host path with HostPath and hand it to
 * ScratchDirectory's static helpers, keeping the given spelling. EntriesOutsideDrives lets a test
 * prove that nothing reached beyond the drives.
 */
#include "tests/support/DosSandbox.h"

#include "platform/files/FileSystem.h"
#include "tests/support/ScratchDirectory.h"

#include <algorithm>
#include <stdexcept>

namespace testsupport {

namespace {

char Lower(char letter)
{
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

} // namespace

DosSandbox::DosSandbox(const std::filesystem::path& root) : root_(root)
{
    AddDrive('C');
    AddDrive('D');
    // Written before any test runs, so the list of entries outside the drives starts non-empty and
    // a later change to it shows.
    ScratchDirectory::WriteText(root_ / OutsideFile, "outside");
    if (!platform::FileSystem::Instance().SetCurrentDrive(3))
        throw std::logic_error("the sandbox cannot make C: current");
}

std::filesystem::path DosSandbox::AddDrive(char letter)
{
    const std::filesystem::path directory = Drive(letter);
    std::filesystem::create_directories(directory);
    if (!platform::FileSystem::Instance().Drives().Map(letter, directory.string()))
        throw std::logic_error("no drive letter");
    return directory;
}

std::filesystem::path DosSandbox::Drive(char letter) const
{
    // Letters fold to lower case, so 'C' and 'c' both give <root>/c.
    return root_ / std::string(1, Lower(letter));
}

std::filesystem::path DosSandbox::HostPath(std::string_view dosName) const
{
    if (dosName.size() < 2 || dosName[1] != ':')
        throw std::logic_error("a sandbox fixture name needs a drive letter");
    std::filesystem::path path = Drive(dosName[0]);
    std::string rest(dosName.substr(2));
    std::replace(rest.begin(), rest.end(), '\\', '/');
    // 'C:\\GAME\\X.DAT' becomes <root>/c/GAME/X.DAT; the leading slashes go because joining an
    // absolute path with / would replace the drive directory.
    while (!rest.empty() && rest.front() == '/')
        rest.erase(rest.begin());
    return rest.empty() ? path : path / rest;
}

void DosSandbox::WriteBytes(std::string_view dosName, const std::vector<std::uint8_t>& bytes) const
{
    ScratchDirectory::WriteBytes(HostPath(dosName), bytes);
}

void DosSandbox::WriteText(std::string_view dosName, std::string_view text) const
{
    ScratchDirectory::WriteText(HostPath(dosName), text);
}

std::vector<std::uint8_t> DosSandbox::ReadBytes(std::string_view dosName) const
{
    return ScratchDirectory::ReadBytes(HostPath(dosName));
}

bool DosSandbox::Exists(std::string_view dosName) const
{
    return std::filesystem::exists(HostPath(dosName));
}

void DosSandbox::MakeDirectory(std::string_view dosName) const
{
    std::filesystem::create_directories(HostPath(dosName));
}

std::vector<std::string> DosSandbox::EntriesOutsideDrives() const
{
    std::vector<std::string> entries;
    for (auto it = std::filesystem::recursive_directory_iterator(root_);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const std::filesystem::path relative = it->path().lexically_relative(root_);
        const std::string first = relative.begin()->string();
        // Only one-letter lower-case directories directly under the root count as drives; their
        // contents are skipped, and everything else is listed.
        if (it.depth() == 0 && first.size() == 1 && first[0] >= 'a' && first[0] <= 'z' && it->is_directory()) {
            it.disable_recursion_pending(); // a drive
            continue;
        }
        entries.push_back(relative.generic_string());
    }
    // Sorted because the order of directory iteration is unspecified.
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace testsupport

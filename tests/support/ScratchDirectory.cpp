/*
 * Creates a uniquely named directory under the system temporary directory, makes it the process's
 * current directory and undoes both on destruction. Its static helpers write, read, list and age
 * host files; relative paths given to them land in whatever directory is current, which is the
 * scratch directory while one exists.
 */
#include "tests/support/ScratchDirectory.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace testsupport {

ScratchDirectory::ScratchDirectory()
{
    previous_ = std::filesystem::current_path();
    // mkdtemp fills in the trailing XXXXXX in place, so pattern holds the created name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "undersea-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a scratch directory");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory()
{
    // Error codes are used instead of exceptions, so the destructor never throws and the removal
    // is tried even when restoring fails.
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

void ScratchDirectory::WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check after the write catches a failed open as well as a failed write.
    if (!out)
        throw std::runtime_error("cannot write fixture " + path.string());
}

void ScratchDirectory::WriteText(const std::filesystem::path& path, std::string_view text)
{
    WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> ScratchDirectory::ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty instead of throwing.
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> ScratchDirectory::TemporaryFiles(const std::filesystem::path& directory)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        std::string extension = entry.path().extension().string();
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The extension is lowered first, so 'A.TMP' and 'b.$$$' both match; directories with such
        // names are listed too.
        if (extension == ".tmp" || extension == ".$$$")
            found.push_back(std::filesystem::relative(entry.path(), directory).string());
    }
    return found;
}

void ScratchDirectory::Age(const std::filesystem::path& path)
{
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

std::vector<std::string> ScratchDirectory::NamesBelow(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testsupport

/*
 * Implements the SeedDir members that touch the disk. The constructor makes the folder below the
 * current directory. Save routes bytes through an LeWriter to name_/file. Failed reports the path
 * joined with root_, which is used only in messages, and clears ok_. One failure leaves Ok() false
 * for all later saves.
 */
#include "tools/fuzzseeds/SeedDir.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fuzzseeds {

SeedDir::SeedDir(std::string root, std::string name) : root_(std::move(root)), name_(std::move(name))
{
    std::error_code error;
    std::filesystem::create_directories(name_, error);
    // Testing is_directory rather than only the error code lets a folder that already exists pass,
    // while a file of that name still fails.
    if (!std::filesystem::is_directory(name_)) {
        std::fprintf(stderr, "fuzzseeds: cannot make the folder %s: %s\n",
                     (std::filesystem::path(root_) / name_).generic_string().c_str(),
                     error ? error.message().c_str() : "a file is in its place");
        ok_ = false;
    }
}

void SeedDir::Save(const std::string& file, const std::vector<uint8_t>& bytes)
{
    fixturegen::LeWriter w;
    w.Bytes(bytes);
    if (!w.SaveTo(name_ + "/" + file))
        Failed(file);
}

void SeedDir::Failed(const std::string& file)
{
    std::fprintf(stderr, "fuzzseeds: cannot write %s\n",
                 (std::filesystem::path(root_) / name_ / file).generic_string().c_str());
    ok_ = false;
}

} // namespace fuzzseeds

#include "tools/fuzzseeds/SeedDir.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fuzzseeds {

SeedDir::SeedDir(std::string name) : name_(std::move(name))
{
    std::error_code error;
    std::filesystem::create_directories(name_, error);
}

void SeedDir::Save(const std::string& file, const std::vector<uint8_t>& bytes)
{
    fixturegen::LeWriter w;
    w.Bytes(bytes);
    const std::string path = name_ + "/" + file;
    if (!w.SaveTo(path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        ok_ = false;
    }
}

} // namespace fuzzseeds

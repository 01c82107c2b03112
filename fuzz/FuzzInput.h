// Shared by the fuzz targets: the input goes into a scratch file that the
// reader under test opens by its host path (a name starting with a slash).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace fuzzinput {

// Writes the bytes to /tmp/undersea-fuzz-<stem>-<pid><suffix> and returns
// that path; empty when the file cannot be written.
inline std::string WriteScratch(const char* stem, const char* suffix, const std::uint8_t* data, std::size_t size)
{
    std::string path = "/tmp/undersea-fuzz-" + std::string(stem) + "-" + std::to_string(::getpid()) + suffix;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return {};
    const bool ok = size == 0 || std::fwrite(data, 1, size, out) == size;
    if (std::fclose(out) != 0 || !ok)
        return {};
    return path;
}

} // namespace fuzzinput

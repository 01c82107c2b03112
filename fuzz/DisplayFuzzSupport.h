// Shared by the display fuzz targets: the input as a scratch file that File
// can open, and small canvases to draw what was read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace displayfuzz {

// Writes the bytes to a file of this process; the name is a host path in the
// current directory's form that File::Open accepts.
inline std::string ScratchFile(const char* stem, const std::uint8_t* data, std::size_t size)
{
    const std::string path = std::string("/tmp/undersea-fuzz-") + stem + "-" + std::to_string(::getpid());
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return {};
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    return path;
}

} // namespace displayfuzz

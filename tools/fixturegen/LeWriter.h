// A little-endian byte writer for building binary fixtures by hand.
//
// Every field is appended byte by byte, least significant byte first, so the
// layout of a fixture is exactly what the code that builds it says, whatever
// the host's own byte order or struct layout.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace fixturegen {

class LeWriter {
public:
    // The byte and block appends are compiled in LeWriter.cpp, not inline:
    // inlined into a fixture that appends a block right after a few bytes,
    // GCC 12 at -O2 and above follows the vector's growth wrongly and warns
    // of reads and writes out of bounds (-Wstringop-overread,
    // -Wstringop-overflow) that cannot happen.
    LeWriter& U8(uint32_t v);
    LeWriter& U16(uint32_t v) { U8(v); return U8(v >> 8); }
    LeWriter& U32(uint32_t v) { U16(v); return U16(v >> 16); }
    LeWriter& I8(int32_t v) { return U8(static_cast<uint32_t>(v)); }
    LeWriter& I16(int32_t v) { return U16(static_cast<uint32_t>(v)); }
    LeWriter& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    // IEEE single precision, little-endian.
    LeWriter& F32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return U32(bits);
    }
    // Raw bytes, no length and no terminator.
    LeWriter& Bytes(std::string_view s);
    LeWriter& Bytes(const std::vector<uint8_t>& b);
    LeWriter& Fill(size_t n, uint8_t v);

    // Overwrites a 32-bit field written earlier (for sizes known only later).
    void PatchU32(size_t offset, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes_.at(offset + i) = static_cast<uint8_t>(v >> (8 * i));
    }

    size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t>& Data() const { return bytes_; }

    // Writes the bytes to a host file, through a temporary file beside it
    // (the target's name with ".tmp" added) renamed over it; returns false on
    // failure, which leaves the target as it was.
    bool SaveTo(const std::string& hostPath) const;

private:
    std::vector<uint8_t> bytes_;
};

} // namespace fixturegen

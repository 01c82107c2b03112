// Texture blocks (.imb) and shading tables (.s08, .s15, .s16) built byte by
// byte with the fixture generator's own writer (header only, so that every
// test program can use it).
//
// PutByteArray: the byte-array record (int32 step, int32 capacity, int32
// size, the bytes); a capacity of -1 gives the size raised to the next
// multiple of the step. TextureRecord: the texel array, then n, mask, side;
// TextureBlockFile puts the class tag 1039 in front. ShadeTableFile: the tag
// 2050, rowSize, tableType, the palette record (0, 256, 768 bytes of RGB),
// the level block. LevelTexelTable16: 32 rows whose entry (L, c) is
// (L << 8) | c. RampPalette: colour i is (i, 255 - i, i / 2).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/fixturegen/LeWriter.h"

namespace fixturegen {


inline void PutByteArray(LeWriter& w, const std::vector<uint8_t>& bytes, uint32_t step = 16, int64_t capacity = -1)
{
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    const uint32_t cap = capacity >= 0 ? static_cast<uint32_t>(capacity)
                                       : (step == 0 ? size : (size + step - 1) / step * step);
    w.U32(step).U32(cap).U32(size).Bytes(bytes);
}

inline std::vector<uint8_t> TexelPattern(uint32_t side, uint8_t (*pattern)(uint32_t x, uint32_t y))
{
    std::vector<uint8_t> texels;
    texels.reserve(static_cast<size_t>(side) * side);
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
            texels.push_back(pattern(x, y));
    return texels;
}

inline std::vector<uint8_t> TextureRecord(uint32_t n, uint32_t mask, uint32_t side, const std::vector<uint8_t>& texels,
                                   uint32_t step = 16, int64_t capacity = -1)
{
    LeWriter w;
    PutByteArray(w, texels, step, capacity);
    w.U32(n).U32(mask).U32(side);
    return w.Data();
}

inline std::vector<uint8_t> TextureBlockFile(uint32_t n, const std::vector<uint8_t>& texels)
{
    LeWriter w;
    w.U16(1039);
    const uint32_t side = 1u << n;
    w.Bytes(TextureRecord(n, side - 1, side, texels));
    return w.Data();
}

inline std::vector<uint8_t> ShadeTableFile(int32_t rowSize, int32_t tableType, const std::vector<uint8_t>& rgb,
                                    const std::vector<uint8_t>& levels, uint32_t step = 16, int64_t capacity = -1)
{
    LeWriter w;
    w.U16(2050).I32(rowSize).I32(tableType);
    w.U16(0).U16(256).Bytes(rgb);
    PutByteArray(w, levels, step, capacity);
    return w.Data();
}

inline std::vector<uint8_t> LevelTexelTable16()
{
    LeWriter w;
    for (uint32_t level = 0; level < 32; ++level)
        for (uint32_t c = 0; c < 256; ++c)
            w.U16(level << 8 | c);
    return w.Data();
}

inline std::vector<uint8_t> RampPalette()
{
    std::vector<uint8_t> rgb;
    for (uint32_t i = 0; i < 256; ++i) {
        rgb.push_back(static_cast<uint8_t>(i));
        rgb.push_back(static_cast<uint8_t>(255 - i));
        rgb.push_back(static_cast<uint8_t>(i / 2));
    }
    return rgb;
}

} // namespace fixturegen

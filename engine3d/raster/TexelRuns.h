// The inner loops of the textured drawers: runs of 16-bit pixels, each the
// shading-table entry of the texel at (v >> 16 & 255, u >> 16 & 255), with
// u and v (and the light) stepping per pixel as wrapping 16.16 values.
//
// The operands are the functions' own locals: the pixel stores go through
// byte pointers, which could otherwise alias them and force a reload per
// pixel.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine3d/raster/RasterState.h"

namespace texelruns {

[[gnu::always_inline]] inline uint32_t TexelIndex(uint32_t u, uint32_t v)
{
    return ((v >> 8) & 0xFF00) | ((u >> 16) & 0xFF);
}

[[gnu::always_inline]] inline void Put(uint8_t* out, const uint8_t* shade, uint8_t texel)
{
    std::memcpy(out, shade + 2 * static_cast<size_t>(texel), 2);
}

// Runs are drawn in groups of four pixels whatever their length, a pixel
// past the run's end being stored into a scratch word instead: the loop then
// turns once per four pixels, and a run's length decides one branch instead
// of one per pixel and one for an odd pixel (the lengths follow no pattern
// the processor could learn).

// n pixels from out through one shading-table row (byte-addressed words).
[[gnu::always_inline]] inline void Flat(uint8_t* out, int32_t n, const uint8_t* texels, const uint8_t* shade,
                                        uint32_t u, uint32_t v, uint32_t du, uint32_t dv)
{
    uint8_t scratch[8];
    for (int32_t i = 0; i < n; i += 4) {
        for (int32_t k = 0; k < 4; ++k) {
            uint8_t* const dst = i + k < n ? out + 2 * (i + k) : scratch + 2 * k;
            Put(dst, shade, texels[TexelIndex(u, v)]);
            u += du;
            v += dv;
        }
    }
}

// The same with the light stepping per pixel; its integer part, clamped to
// 0..31, picks the row. (Pixel by pixel: the row lookup makes each pixel
// dear enough that groups of four do not pay.)
[[gnu::always_inline]] inline void Gouraud(uint8_t* out, int32_t n, const uint8_t* texels, const uint8_t* levels,
                                           uint32_t u, uint32_t v, uint32_t l, uint32_t du, uint32_t dv, uint32_t dl)
{
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t* shade = levels + LightRow(static_cast<int32_t>(l)) * 512;
        Put(out + 2 * i, shade, texels[TexelIndex(u, v)]);
        u += du;
        v += dv;
        l += dl;
    }
}

} // namespace texelruns

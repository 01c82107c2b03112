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
//
// u and v step side by side in one 64-bit word, so that one add steps both:
// the low 24 bits of u at bits 40..63, those of v at bits 0..23. v's carries
// out of bit 23 gather in bits 24..39, at most one per pixel, so a run of
// fewer than 65536 pixels never carries into u; u's carries out of bit 63
// are dropped as the 32-bit register drops them. Bits 16..23 of u and v, all
// that the texel index reads, are then those of the values stepped apart:
// u's at bits 56..63, v's at bits 16..23.
[[gnu::always_inline]] inline void Flat(uint8_t* out, int32_t n, const uint8_t* texels, const uint8_t* shade,
                                        uint32_t u, uint32_t v, uint32_t du, uint32_t dv)
{
    uint64_t uv = (uint64_t{u} << 40) | (v & 0xFFFFFF);
    const uint64_t duv = (uint64_t{du} << 40) | (dv & 0xFFFFFF);
    uint8_t scratch[8];
    for (int32_t i = 0; i < n; i += 4) {
        for (int32_t k = 0; k < 4; ++k) {
            uint8_t* const dst = i + k < n ? out + 2 * (i + k) : scratch + 2 * k;
            const uint32_t index = static_cast<uint32_t>(((uv >> 8) & 0xFF00) | (uv >> 56));
            Put(dst, shade, texels[index]);
            uv += duv;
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

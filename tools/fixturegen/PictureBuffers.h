// The generated pictures as the display's pixel buffers, for the programs
// that draw with them (fixture seeds, benchmarks). Header only, so that the
// fixture generator itself stays free of the display's classes.
#pragma once

#include "display/canvas/PixelBuffer.h"
#include "tools/fixturegen/DisplayFixtures.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace fixturegen {

// An 8-bit buffer of the picture's size holding its pixels.
inline std::unique_ptr<PixelBuffer> Buffer8(const Picture8& p)
{
    auto b = std::make_unique<PixelBuffer>(p.width, p.height);
    std::memcpy(b->Pixels(), p.pixels.data(), p.pixels.size());
    return b;
}

// A 16-bit buffer of the picture's size (two bytes a pixel, low byte
// first), holding its pixels.
inline std::unique_ptr<PixelBuffer> Buffer16(const Picture16& p)
{
    auto b = std::make_unique<PixelBuffer>(2 * p.width, p.height);
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
        b->Pixels()[2 * i] = static_cast<std::uint8_t>(p.pixels[i]);
        b->Pixels()[2 * i + 1] = static_cast<std::uint8_t>(p.pixels[i] >> 8);
    }
    return b;
}

} // namespace fixturegen

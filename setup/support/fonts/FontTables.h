// setup's three built-in bitmap fonts: a header of width and height (16 bits
// each, little-endian) and 256 glyphs in character-code order, each height
// rows of (width + 7) / 8 bytes, the leftmost pixel in bit 7. The 6x6 and
// 8x16 fonts hold the code page 437 characters, the 8x8 font the code page
// 866 letters at 80h-AFh and E0h-EFh and code page 437 elsewhere. The 8x16
// font is the display card's ROM font (platform/video/RomFont.h), which the
// text screen shows as well.
#pragma once

#include "platform/video/RomFont.h"

#include <cstdint>

extern const std::uint8_t kFont6x6[4 + 256 * 6];
extern const std::uint8_t kFont8x8[4 + 256 * 8];
inline constexpr const std::uint8_t* kFont8x16 = platform::kRomFont8x16;

// The display card's 8x16 ROM font: the glyphs the text modes show, in code
// page 437 order (the card's own character set). A header of width and
// height (16 bits each, little-endian: 8 and 16), then 256 glyphs in
// character-code order, each 16 rows of one byte, the leftmost pixel in bit
// 7. setup's pixel maps draw with the same table.
#pragma once

#include <cstdint>

namespace platform {

extern const std::uint8_t kRomFont8x16[4 + 256 * 16];

} // namespace platform

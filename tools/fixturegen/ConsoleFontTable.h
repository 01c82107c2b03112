// Bitmap glyphs for the desktop's demo fonts: codes 32..255 of code page
// 866 (Latin letters, the Cyrillic alphabet, box drawing), taken once from
// the X11 "misc-fixed" fonts, which are in the public domain (fonts/LICENCE;
// fonts/convert_misc_fixed.py made ConsoleFontTable.cpp). Nothing reads
// host fonts at build or test time.
#pragma once

#include <cstdint>

namespace fixturegen {

struct ConsoleFont {
    int32_t width;   // every glyph's advance in pixels (at most 16)
    int32_t height;  // line height in pixels
    const uint16_t* rows; // 224 glyphs x height rows; bit 15 is the leftmost pixel

    static constexpr int32_t FirstCode = 32;
    static constexpr int32_t GlyphCount = 224;

    bool Pixel(int32_t code, int32_t x, int32_t y) const
    {
        return (rows[(code - FirstCode) * height + y] >> (15 - x)) & 1;
    }
};

extern const ConsoleFont kConsoleFontSmall;  // 6 x 10
extern const ConsoleFont kConsoleFontMedium; // 7 x 13
extern const ConsoleFont kConsoleFontLarge;  // 9 x 15

} // namespace fixturegen

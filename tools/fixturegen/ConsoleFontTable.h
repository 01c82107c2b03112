// Bitmap glyphs for the game's demo fonts: codes 32..255 of code page 866
// (Latin letters, the Cyrillic alphabet, box drawing) and the seven German
// letters of code page 437, taken once from the X11 "misc-fixed" fonts,
// which are in the public domain (fonts/LICENCE; fonts/convert_misc_fixed.py
// made ConsoleFontTable.cpp). Nothing reads host fonts at build or test time.
#pragma once

#include <cstdint>

namespace fixturegen {

struct ConsoleFont {
    int32_t width;   // every glyph's advance in pixels (at most 16)
    int32_t height;  // line height in pixels
    const uint16_t* rows;   // 224 glyphs x height rows; bit 15 is the leftmost pixel
    const uint16_t* german; // the seven GermanCodes glyphs x height rows

    static constexpr int32_t FirstCode = 32;
    static constexpr int32_t GlyphCount = 224;
    // Where code page 437 keeps ü, ä, Ä, ö, Ö, Ü and ß: in code page 866 the
    // same codes are the Cyrillic letters Б, Д, О, Ф, Щ, Ъ and с, so that a
    // font carries one or the other set.
    static constexpr uint8_t GermanCodes[7] = {0x81, 0x84, 0x8E, 0x94, 0x99, 0x9A, 0xE1};

    // Pixel (x, y) of the code's glyph in code page 866.
    bool Pixel(int32_t code, int32_t x, int32_t y) const
    {
        return (rows[(code - FirstCode) * height + y] >> (15 - x)) & 1;
    }
    // Pixel (x, y) of German letter i (the code GermanCodes[i] of code page 437).
    bool GermanPixel(int32_t i, int32_t x, int32_t y) const
    {
        return (german[i * height + y] >> (15 - x)) & 1;
    }
};

extern const ConsoleFont kConsoleFontTiny;   // 5 x 8
extern const ConsoleFont kConsoleFontSmall;  // 6 x 10
extern const ConsoleFont kConsoleFontMedium; // 7 x 13
extern const ConsoleFont kConsoleFontLarge;  // 9 x 15

} // namespace fixturegen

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

    // Pixel (x, y) of the code's glyph in code page 866, as the table has it.
    bool Pixel(int32_t code, int32_t x, int32_t y) const
    {
        return (rows[(code - FirstCode) * height + y] >> (15 - x)) & 1;
    }
    // Pixel (x, y) of the code's glyph as the generated fonts and pictures
    // draw it: the table's, with the dots of the full stop, the colon and the
    // semicolon drawn square. The tables draw those dots as small plus signs
    // (a pixel and its four neighbours), which on the game's screens read as
    // a lowered "+" after a word and as a crossed pair of dots, not as a stop
    // and a colon. Each becomes a square of 2 x 2 pixels: its lower row the
    // plus's middle row (the full stop's on the base line), its columns the
    // plus's middle and the one right of it, where the comma's stroke stands.
    bool Ink(int32_t code, int32_t x, int32_t y) const
    {
        if (code != '.' && code != ':' && code != ';')
            return Pixel(code, x, y);
        bool inPlus = false;
        for (int32_t cy = y - 1; cy <= y + 1; ++cy)
            for (int32_t cx = x - 1; cx <= x + 1; ++cx) {
                if (!PlusDotAt(code, cx, cy))
                    continue;
                if ((cx == x || cx + 1 == x) && (cy == y || cy - 1 == y))
                    return true;
                inPlus = inPlus || cx == x || cy == y;
            }
        return !inPlus && Pixel(code, x, y);
    }
    // Whether (x, y) is the middle of a dot drawn as a small plus: the pixel
    // and its four neighbours ink, its four diagonal neighbours blank.
    bool PlusDotAt(int32_t code, int32_t x, int32_t y) const
    {
        const auto ink = [&](int32_t px, int32_t py) {
            return px >= 0 && py >= 0 && px < width && py < height && Pixel(code, px, py);
        };
        return ink(x, y) && ink(x - 1, y) && ink(x + 1, y) && ink(x, y - 1) && ink(x, y + 1) && !ink(x - 1, y - 1) &&
               !ink(x + 1, y - 1) && !ink(x - 1, y + 1) && !ink(x + 1, y + 1);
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

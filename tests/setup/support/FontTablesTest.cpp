// setup's built-in fonts, glyph by glyph: each character of the code page
// is drawn as itself. The 8x16 font is the display card's ROM font, which
// the text screen shows too.
#include "setup/support/fonts/FontTables.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

struct Font {
    const char* name;
    const std::uint8_t* table;
    int width;
    int height;
};

const Font kFonts[] = {
    {"6x6", kFont6x6, 6, 6},
    {"8x8", kFont8x8, 8, 8},
    {"8x16", kFont8x16, 8, 16},
};

// The glyph of a code: its rows, one byte each (all three fonts are at most
// 8 pixels wide), the leftmost pixel in bit 7.
std::string Glyph(const Font& font, int code)
{
    const std::uint8_t* at = font.table + 4 + static_cast<std::size_t>(code) * static_cast<std::size_t>(font.height);
    return std::string(at, at + font.height);
}

// The glyph as rows of '#' and '.', for the messages.
std::string Picture(const std::string& glyph, int width)
{
    std::string text;
    for (char row : glyph) {
        text += '\n';
        for (int x = 0; x < width; ++x)
            text += (static_cast<std::uint8_t>(row) >> (7 - x)) & 1 ? '#' : '.';
    }
    return text;
}

std::string Rows(const std::vector<std::string>& drawn)
{
    std::string rows;
    for (const std::string& line : drawn) {
        std::uint8_t row = 0;
        for (std::size_t x = 0; x < line.size(); ++x)
            row |= line[x] == '#' ? static_cast<std::uint8_t>(0x80 >> x) : 0;
        rows += static_cast<char>(row);
    }
    return rows;
}

bool Blank(const std::string& glyph)
{
    return glyph.find_first_not_of('\0') == std::string::npos;
}

// The codes of code page 866's Cyrillic letters in the 8x8 font.
std::vector<int> CyrillicCodes()
{
    std::vector<int> codes;
    for (int code = 0x80; code <= 0xAF; ++code)
        codes.push_back(code);
    for (int code = 0xE0; code <= 0xEF; ++code)
        codes.push_back(code);
    return codes;
}

// The capitals Г (83h), П (8Fh) and Ф (94h) of the 8x8 font, drawn by hand:
// the letters, not pieces of box drawing (├, a Ш-like ╨, ╥).
TEST(FontTablesTest, TheCyrillicCapitalsGhePeAndEfAreTheirLetters)
{
    const Font& font = kFonts[1];
    const struct {
        const char* letter;
        int code;
        std::vector<std::string> drawn;
    } letters[] = {
        {"Ghe", 0x83, {"#######.", "##......", "##......", "##......", "##......", "##......", "##......", "........"}},
        {"Pe", 0x8F, {"#######.", "##...##.", "##...##.", "##...##.", "##...##.", "##...##.", "##...##.", "........"}},
        {"Ef", 0x94, {"...#....", ".#####..", "##.#.##.", "##.#.##.", "##.#.##.", ".#####..", "...#....", "...#...."}},
    };
    for (const auto& l : letters) {
        SCOPED_TRACE(l.letter);
        const std::string glyph = Glyph(font, l.code);
        EXPECT_EQ(glyph, Rows(l.drawn)) << Picture(glyph, 8);
    }
}

// Every Cyrillic letter of the 8x8 font has a glyph, none another letter's,
// none a box-drawing piece's or a block's (B0h-DFh).
TEST(FontTablesTest, EachCyrillicLetterOfThe8x8FontHasAGlyphOfItsOwn)
{
    const Font& font = kFonts[1];
    std::map<std::string, int> pieces;
    for (int code = 0xB0; code <= 0xDF; ++code)
        pieces.emplace(Glyph(font, code), code);
    std::map<std::string, int> letters;
    for (int code : CyrillicCodes()) {
        SCOPED_TRACE("code " + std::to_string(code));
        const std::string glyph = Glyph(font, code);
        EXPECT_FALSE(Blank(glyph));
        const auto piece = pieces.find(glyph);
        EXPECT_TRUE(piece == pieces.end()) << "drawn as the piece " << piece->second << Picture(glyph, 8);
        const auto [letter, added] = letters.emplace(glyph, code);
        EXPECT_TRUE(added) << "drawn as the letter " << letter->second << Picture(glyph, 8);
    }
}

// Code page 437's 48 box-drawing pieces and blocks (B0h-DFh) are 48
// different glyphs in every font: the double lines are not drawn as the
// single ones (═ as ─, ╔ as ┌).
TEST(FontTablesTest, EachBoxDrawingPieceIsDrawnApart)
{
    for (const Font& font : kFonts) {
        SCOPED_TRACE(font.name);
        std::map<std::string, int> seen;
        for (int code = 0xB0; code <= 0xDF; ++code) {
            SCOPED_TRACE("code " + std::to_string(code));
            const std::string glyph = Glyph(font, code);
            EXPECT_FALSE(Blank(glyph));
            const auto [other, added] = seen.emplace(glyph, code);
            EXPECT_TRUE(added) << "drawn as code " << other->second << Picture(glyph, font.width);
        }
    }
}

// The display card's ROM font draws every character of code page 437 but
// NUL, the space and the no-break space, each with a glyph of its own: the
// graphics of 01h-1Fh and 7Fh, the shades and half blocks too.
TEST(FontTablesTest, TheRomFontDrawsEveryCharacterOfCodePage437)
{
    const Font& font = kFonts[2];
    std::map<std::string, int> seen;
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        if (code == 0x00 || code == 0x20 || code == 0xFF)
            continue;
        const std::string glyph = Glyph(font, code);
        EXPECT_FALSE(Blank(glyph));
        const auto [other, added] = seen.emplace(glyph, code);
        EXPECT_TRUE(added) << "drawn as code " << other->second << Picture(glyph, 8);
    }
}

// NUL, the space and the no-break space draw nothing in any font.
TEST(FontTablesTest, NulSpaceAndNoBreakSpaceAreBlank)
{
    for (const Font& font : kFonts) {
        SCOPED_TRACE(font.name);
        for (int code : {0x00, 0x20, 0xFF})
            EXPECT_TRUE(Blank(Glyph(font, code))) << "code " << code << Picture(Glyph(font, code), font.width);
    }
}

} // namespace

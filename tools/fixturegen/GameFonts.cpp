#include "tools/fixturegen/GameFonts.h"

#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/LeWriter.h"

#include <functional>

namespace fixturegen {

namespace {

// Whether pixel (x, y) of a glyph is ink.
using GlyphInk = std::function<bool(int32_t x, int32_t y)>;

// The glyph of the code as the font's letters show it.
GlyphInk Letter(const ConsoleFont& font, FontLetters letters, int32_t code)
{
    if (letters == FontLetters::German)
        for (int32_t i = 0; i < 7; ++i)
            if (code == ConsoleFont::GermanCodes[i])
                return [&font, i](int32_t x, int32_t y) { return font.GermanPixel(i, x, y); };
    return [&font, code](int32_t x, int32_t y) { return font.Ink(code, x, y); };
}

// Piece `cell` (0 .. ArrowCells - 1, left to right) of an arrow four cells
// wide: a triangle over the upper half of the rows between a blank top and
// bottom row, widening from the two middle columns to one column short of
// the edges, and a shaft a quarter of the width over the lower half; the
// down arrow is the up arrow upside down.
GlyphInk ArrowPiece(int32_t cellWidth, int32_t height, int32_t cell, bool up)
{
    return [=](int32_t x, int32_t y) {
        const int32_t total = ArrowCells * cellWidth;
        const int32_t half = total / 2;
        const int32_t row = up ? y : height - 1 - y;
        const int32_t top = 1, bottom = height - 2;
        const int32_t headRows = (bottom - top + 2) / 2;
        const int32_t at = cell * cellWidth + x;
        if (row < top || row > bottom)
            return false;
        if (row < top + headRows) {
            // Half-widths from 1 on the top row to half - 1 on the last row
            // of the head, growing evenly (integer steps).
            const int32_t r = row - top;
            const int32_t reach = headRows > 1 ? 1 + r * (half - 2) / (headRows - 1) : half - 1;
            return at >= half - reach && at < half + reach;
        }
        return at >= half - total / 8 && at < half + total / 8;
    };
}

// The extra pictures of a font; none for other codes.
GlyphInk Extra(const ConsoleFont& font, FontExtra extra, int32_t code)
{
    const int32_t w = font.width, h = font.height;
    if (extra == FontExtra::Caret && code == CaretCode)
        return [h](int32_t, int32_t y) { return y >= h - 2; };
    if (extra == FontExtra::Arrows && code >= FirstUpArrowCode && code < FirstUpArrowCode + ArrowCells)
        return ArrowPiece(w, h, code - FirstUpArrowCode, true);
    if (extra == FontExtra::Arrows && code >= FirstDownArrowCode && code < FirstDownArrowCode + ArrowCells)
        return ArrowPiece(w, h, code - FirstDownArrowCode, false);
    return nullptr;
}

std::vector<uint8_t> ShapeFontFileOf(const ShapeFont& f)
{
    const ConsoleFont& font = f.source;
    LeWriter w;
    w.U16(TagFontShape).I32(ConsoleFont::FirstCode).I32(ConsoleFont::GlyphCount).I32(font.width).I32(font.height);
    for (int32_t code = ConsoleFont::FirstCode; code < ConsoleFont::FirstCode + ConsoleFont::GlyphCount; ++code) {
        GlyphInk ink = Extra(font, f.extra, code);
        if (!ink)
            ink = Letter(font, f.letters, code);
        Picture8 glyph{font.width, font.height, {}};
        for (int32_t y = 0; y < font.height; ++y)
            for (int32_t x = 0; x < font.width; ++x)
                glyph.pixels.push_back(ink(x, y) ? 1 : 0);
        w.Bytes(ImageRecord(glyph.width, glyph.height, 0, 0, RunLengthData(glyph, 0)).Data());
    }
    return w.Data();
}

} // namespace

// The depot prints the items' Russian names in dpsmall, dpmedium, dplarge
// and std3, the title its version line ("... РУ") in dpsmall. The
// conversation window prints in dpsmamon, the notebook in nfont1a and
// nfont1b, fight's intro in nfont1a; no text of the programs goes to
// dpmedmon, std1 or std2 beside the German ones. The notebook's text font
// nfont1b is the small one: the main page's 22 lines fit its page of 284
// pixels. nfont1a is small too: fight's intro prints its prompt on a strip
// 10 pixels high and the task page its INFO buttons 10 pixels high, and the
// notebook's menu buttons take the size of their captions in nfont1b.
const std::vector<ShapeFont>& ShapeFonts()
{
    static const std::vector<ShapeFont> fonts = {
        {"dpsmall.fnt", kConsoleFontSmall, FontLetters::Russian, FontExtra::None},
        {"dpmedium.fnt", kConsoleFontMedium, FontLetters::Russian, FontExtra::None},
        {"dplarge.fnt", kConsoleFontLarge, FontLetters::Russian, FontExtra::None},
        {"dpmedmon.fnt", kConsoleFontMedium, FontLetters::German, FontExtra::None},
        {"dpsmamon.fnt", kConsoleFontSmall, FontLetters::German, FontExtra::None},
        {"nfont1a.fnt", kConsoleFontSmall, FontLetters::German, FontExtra::Arrows},
        {"nfont1b.fnt", kConsoleFontSmall, FontLetters::German, FontExtra::Caret},
        {"std1.fnt", kConsoleFontSmall, FontLetters::German, FontExtra::None},
        {"std2.fnt", kConsoleFontMedium, FontLetters::German, FontExtra::None},
        {"std3.fnt", kConsoleFontLarge, FontLetters::Russian, FontExtra::None},
    };
    return fonts;
}

std::vector<uint8_t> ShapeFontFile(const std::string& name)
{
    for (const ShapeFont& f : ShapeFonts())
        if (name == f.name)
            return ShapeFontFileOf(f);
    return {};
}

std::vector<uint8_t> CockpitLetterFontFile(uint16_t colour)
{
    const ConsoleFont& font = kConsoleFontTiny;
    const int32_t h = font.height;
    // The rule glyph: the т whose bar (its first row of ink) runs across the
    // whole cell.
    int32_t barRow = 0;
    while (barRow < h - 1 && (font.rows[(RuleCode - ConsoleFont::FirstCode) * h + barRow] & 0xFFFF) == 0)
        ++barRow;
    const auto ink = [&](int32_t code, int32_t x, int32_t y) {
        if (x >= font.width)
            return false;
        return font.Ink(code, x, y) || (code == RuleCode && y == barRow);
    };
    // The table's glyphs leave their last column blank between letters,
    // except a few wide ones (Ж, Ш, Щ, m, w, ...): those get one more
    // column. The rule glyph keeps the cell's width, so that its bars meet.
    const auto width = [&](int32_t code) {
        if (code == RuleCode)
            return font.width;
        for (int32_t y = 0; y < h; ++y)
            if (font.Ink(code, font.width - 1, y))
                return font.width + 1;
        return font.width;
    };
    int32_t charWidth = 0;
    for (int32_t code = ConsoleFont::FirstCode; code < ConsoleFont::FirstCode + ConsoleFont::GlyphCount; ++code)
        charWidth = width(code) > charWidth ? width(code) : charWidth;
    LeWriter w;
    w.U16(TagFontRle16).I32(ConsoleFont::FirstCode).I32(ConsoleFont::GlyphCount).I32(charWidth).I32(h);
    for (int32_t code = ConsoleFont::FirstCode; code < ConsoleFont::FirstCode + ConsoleFont::GlyphCount; ++code) {
        Picture16 glyph{width(code), h, {}};
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < glyph.width; ++x)
                glyph.pixels.push_back(ink(code, x, y) ? colour : 0);
        w.Bytes(ImageRecord(glyph.width, glyph.height, 0, 0, RunLengthData16(glyph)).Data());
    }
    return w.Data();
}

} // namespace fixturegen

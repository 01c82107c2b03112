/*
 * Tests the font classes. Each font kind is loaded from a generated block-font file and saved back
 * byte for byte. The tests also cover glyph lookup at the ends of the character range, text
 * widths, glyph colour and background, building glyphs from a sheet of frame markers, and the
 * refusal of malformed font files. Fonts are created empty through CreateDisplayObject and filled
 * by LoadTagged, or built directly from a canvas holding a sheet. Glyphs fetched with GetGlyph
 * take their colour and background from the font.
 */
#include "display/images/Font.h"

#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/DisplayClasses.h"
#include "tests/display/DisplayTest.h"

#include <cstring>
#include <memory>

namespace {

using displaytest::DisplayTest;
using displaytest::Get16;
using testsupport::ScratchDirectory;
using namespace fixturegen;

class FontTest : public DisplayTest {};

// Creates the registered class for the tag; the cast gives null when that class is not a Font, and
// the caller owns the result.
Font* NewFont(std::uint16_t tag)
{
    return dynamic_cast<Font*>(CreateDisplayObject(tag));
}

TEST_F(FontTest, EveryKindRoundTripsByteForByte)
{
    for (std::uint16_t tag : {TagFontRle, TagFontShape, TagFontShape16, TagFontRle16}) {
        // Glyphs start at character 32 and there are 96 of them, so the covered range is 32 to
        // 127; 10 and 200 fall outside it.
        const LeWriter file = BlockFontFile(tag, 32, 96);
        WriteFixture("in.fnt", file);
        std::unique_ptr<Font> font(NewFont(tag));
        ASSERT_NE(font, nullptr);
        ASSERT_EQ(font->LoadTagged("in.fnt"), 1) << tag;
        EXPECT_EQ(font->GetGlyphCount(), 96);
        EXPECT_EQ(font->GlyphWidth('A'), BlockGlyphWidth('A'));
        EXPECT_EQ(font->GlyphWidth(10), 0);  // below the first character
        EXPECT_EQ(font->GlyphWidth(200), 0); // beyond the last
        EXPECT_EQ(font->GetGlyph(200), nullptr);
        EXPECT_EQ(font->GlyphHeight('z'), BlockGlyphHeight);
        // Only the two shape kinds report themselves as shape fonts.
        EXPECT_EQ(font->IsShapeFont(), tag == TagFontShape || tag == TagFontShape16 ? 1 : 0);
        ASSERT_EQ(font->SaveTagged("out.fnt"), 1);
        // Saving must reproduce the generator's bytes exactly, which pins the on-disk layout for
        // every kind.
        EXPECT_EQ(ScratchDirectory::ReadBytes("out.fnt"), file.Data()) << tag;
    }
    // A font of no glyphs ends after its header.
    WriteFixture("none.fnt", BlockFontFile(TagFontShape, 65, 0));
    std::unique_ptr<Font> none(NewFont(TagFontShape));
    EXPECT_EQ(none->LoadTagged("none.fnt"), 1);
    // 18 bytes is the header alone: a 2-byte tag and four 32-bit fields, the same layout the
    // malformed cases below write by hand.
    EXPECT_EQ(ScratchDirectory::ReadBytes("none.fnt").size(), 18u);
}

TEST_F(FontTest, WidthsAndColours)
{
    WriteFixture("f.fnt", BlockFontFile(TagFontShape, 32, 96));
    std::unique_ptr<Font> font(NewFont(TagFontShape));
    ASSERT_EQ(font->LoadTagged("f.fnt"), 1);
    // Character 1 lies outside the font's range and adds nothing to the width.
    EXPECT_EQ(font->TextWidth("AB\x01"), BlockGlyphWidth('A') + BlockGlyphWidth('B'));
    EXPECT_EQ(font->StringWidth(TextString("Hi")), BlockGlyphWidth('H') + BlockGlyphWidth('i'));
    // Colour and background are set on the font and read back from a glyph, so glyphs take them
    // from the font.
    font->SetColour(5);
    font->SetBackground(257);
    Glyph* glyph = font->GetGlyph('A');
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->GetColour(), 5);
    EXPECT_EQ(glyph->GetBackground(), 257);

    // A shape glyph draws in the font's colour and, with background 257,
    // leaves the canvas under its transparent pixels.
    PixelBuffer b(10, 6);
    // 0xEE marks every pixel the draw leaves alone; the buffer is 10 x 6, so 60 bytes.
    std::memset(b.Pixels(), 0xEE, 60);
    Canvas canvas(&b);
    glyph->Draw(canvas, 1, 0);
    // The reference is the generator's own glyph for 'A'; its nonzero pixels are the ones the
    // shape covers.
    const Picture8 shape = BlockGlyph('A', 1);
    for (int j = 0; j < shape.height; ++j)
        for (int i = 0; i < shape.width; ++i)
            EXPECT_EQ(b.Pixels()[j * 10 + 1 + i], shape.At(i, j) != 0 ? 5 : 0xEE);
    // With background 0, the glyph's transparent pixels are written as 0 instead of being left at
    // 0xEE.
    font->SetBackground(0);
    font->GetGlyph('A')->Draw(canvas, 1, 0);
    for (int j = 0; j < shape.height; ++j)
        for (int i = 0; i < shape.width; ++i)
            EXPECT_EQ(b.Pixels()[j * 10 + 1 + i], shape.At(i, j) != 0 ? 5 : 0);
}

// A sheet: corner markers (colour 250) with end markers (251) below and right
// of them; the glyph is the interior of the frame.
TEST_F(FontTest, SheetsBuildGlyphsFromTheirCells)
{
    PixelBuffer sheet(40, 16);
    std::memset(sheet.Pixels(), 0, 40 * 16);
    // Writes one byte of the 40-pixel-wide sheet at (x, y).
    auto put = [&](int x, int y, std::uint8_t v) { sheet.Pixels()[y * 40 + x] = v; };
    put(0, 0, 250);
    put(9, 11, 251); // 8 x 10 from (1, 1)
    put(2, 3, 7);    // a pixel inside the first cell
    put(12, 1, 250);
    put(16, 5, 251); // 3 x 3 from (13, 2)
    put(14, 3, 9);
    Canvas canvas(&sheet);
    // The constructor finds each corner marker and its end marker and makes one glyph per frame,
    // numbering the glyphs from character 65.
    Font_Rle font(canvas, 65, 250, 251);
    ASSERT_EQ(font.GetGlyphCount(), 2);
    EXPECT_EQ(font.GetFirstChar(), 65);
    EXPECT_EQ(font.GlyphWidth('A'), 8);
    EXPECT_EQ(font.GlyphHeight('A'), 10);
    EXPECT_EQ(font.GlyphWidth('B'), 3);
    // Char width and line height match glyph 'A', 8 x 10, not the 3 x 3 glyph 'B'.
    EXPECT_EQ(font.GetCharWidth(), 8);
    EXPECT_EQ(font.GetLineHeight(), 10);
    // Drawn with background 257, each glyph shows its own pixel.
    PixelBuffer screen(20, 12);
    std::memset(screen.Pixels(), 0, 240);
    Canvas target(&screen);
    font.SetBackground(257);
    font.GetGlyph('A')->Draw(target, 0, 0);
    font.GetGlyph('B')->Draw(target, 10, 0);
    // Sheet pixel (2, 3) is at (1, 2) inside frame A, whose interior starts at (1, 1). Drawn at
    // (0, 0), it lands at index 2 * 20 + 1. Likewise, (14, 3) is (1, 1) inside B, and drawn at
    // (10, 0) it lands at 1 * 20 + 11.
    EXPECT_EQ(screen.Pixels()[2 * 20 + 1], 7);
    EXPECT_EQ(screen.Pixels()[1 * 20 + 11], 9);
    // Only those two pixels change, so 240 - 2 = 238 stay zero.
    EXPECT_EQ(std::count(screen.Pixels(), screen.Pixels() + 240, 0), 238);

    // The same sheet as a 16-bit font through a palette.
    Palette palette;
    palette.SetColour(7, 255, 0, 0);
    palette.SetColour(9, 0, 0, 255);
    // The 16-bit font maps sheet colours through the palette; index 7 was set to pure red.
    Font_Rle16 font16(canvas, 65, 250, 251, palette);
    ASSERT_EQ(font16.GetGlyphCount(), 2);
    PixelBuffer screen16(40, 12);
    std::memset(screen16.Pixels(), 0, 480);
    // The target canvas is 20 pixels wide over a 40-byte-wide buffer, two bytes per pixel.
    Canvas target16(&screen16, 0, 0, 20, 12);
    font16.SetBackground(257);
    font16.GetGlyph('A')->Draw(target16, 0, 0);
    // Glyph pixel (1, 2) starts at byte 2 * 40 + 2, and pure red in 5-6-5 format is 0xF800.
    EXPECT_EQ(Get16(screen16.Pixels() + 2 * 40 + 2), 0xF800);

    // A corner without an end is refused: no glyphs.
    put(30, 14, 250);
    // The extra corner at (30, 14) has no end marker, so the whole sheet is refused rather than
    // the two good frames being kept.
    Font_Shape refused(canvas, 65, 250, 251);
    EXPECT_EQ(refused.GetGlyphCount(), 0);
    // So is a 16-bit font without a palette.
    Font_Rle16 noPalette;
    // Clearing that corner makes the sheet valid again, so the empty result below comes from the
    // missing palette alone.
    sheet.Pixels()[14 * 40 + 30] = 0;
    noPalette.CreateFromSheet(canvas, 65, 250, 251);
    EXPECT_EQ(noPalette.GetGlyphCount(), 0);
}

TEST_F(FontTest, MalformedFontsLoadEmpty)
{
    const LeWriter good = BlockFontFile(TagFontRle, 32, 4);
    // Dropping the last 3 bytes cuts the final glyph record short.
    std::vector<std::uint8_t> cut(good.Data().begin(), good.Data().end() - 3);
    // The cases are a truncated file, a glyph count of -1, a count of 0x7FFFFFFF that no file
    // could hold, a header that stops after its first field, and a glyph whose run is longer than
    // its width.
    std::vector<std::vector<std::uint8_t>> cases = {
        cut,
        LeWriter().U16(TagFontRle).I32(32).I32(-1).I32(8).I32(8).Data(),
        LeWriter().U16(TagFontRle).I32(32).I32(0x7FFFFFFF).I32(8).I32(8).Data(),
        LeWriter().U16(TagFontRle).I32(32).Data(),
        // A glyph whose run passes its width.
        LeWriter().U16(TagFontRle).I32(32).I32(1).I32(8).I32(8).Bytes(ImageRecord(2, 1, 0, 0, {0, 0, 3, 0, 1, 2, 3, 0, 0, 0, 0}).Data()).Data(),
    };
    for (const auto& bytes : cases) {
        ScratchDirectory::WriteBytes("bad.fnt", bytes);
        std::unique_ptr<Font> font(NewFont(TagFontRle));
        WriteFixture("good.fnt", good);
        // A good font is loaded first, so the checks below show that a failed load clears the
        // earlier glyphs rather than leaving them in place.
        ASSERT_EQ(font->LoadTagged("good.fnt"), 1);
        EXPECT_EQ(font->LoadTagged("bad.fnt"), 0);
        EXPECT_EQ(font->GetGlyphCount(), 0);
        EXPECT_EQ(font->GetGlyph(32), nullptr);
        // Line height also returns to 0, so no size survives the failed load.
        EXPECT_EQ(font->GetLineHeight(), 0);
    }
}

} // namespace

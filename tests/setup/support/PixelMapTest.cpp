/*
 * Tests the pixel map routines by comparing pixels against hand-traced results. It covers creation
 * and deletion, clipped single pixels, views into a parent map, lines, boxes and fills, plain,
 * transparent, record-based and scaled copies, colour remapping, the fonts, and text and printf
 * output. Each test starts with base memory initialised, so allocations can be counted through
 * used entries. Most maps are built by Map over a vector the test owns, so pixels are read
 * straight from that vector. Gfx builds an image record in memory for the record-copy test.
 */
#include "setup/support/PixelMap.h"

#include "setup/support/BaseMemory.h"
#include "tests/setup/SetupTest.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class PixelMapTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        // Base memory must be ready before any OPM_New that allocates, and the creation test
        // counts its used entries.
        ASSERT_EQ(BASEMEM_Init(), 1);
    }

    // A map over a vector the test owns.
    OPM Map(int width, int height, std::vector<std::uint8_t>& pixels, std::uint8_t fill = 0)
    {
        // The product is taken in size_t. The map keeps pointing at this buffer, so later
        // assignments to the vector must keep its size, or the map's pixels and the vector part
        // ways.
        pixels.assign(static_cast<std::size_t>(width) * height, fill);
        OPM map;
        // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function
        // that returns a value.
        EXPECT_EQ(OPM_New(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 1, &map,
                          pixels.data()),
                  1);
        return map;
    }

    static int Count(const std::vector<std::uint8_t>& pixels, std::uint8_t colour)
    {
        int n = 0;
        for (std::uint8_t p : pixels)
            n += p == colour ? 1 : 0;
        return n;
    }
};

// A GFX record: header, pixels, "ENDE".
std::vector<std::uint8_t> Gfx(const char* info, int width, int height, std::int16_t xOffset, std::int16_t yOffset,
                              std::uint8_t transparent, const std::vector<std::uint8_t>& pixels)
{
    // Layout: a 26-byte header, then width*height pixel bytes, then the 4-byte "ENDE" tag. The
    // header holds the 4-character tag at 0, the transparent colour at 12, the constant 8 at 13,
    // and the little-endian offsets at 14 and 16. It also holds the low bytes of width and height
    // at 18 and 20, and "BODY" at 22.
    std::vector<std::uint8_t> g(26 + pixels.size() + 4, 0);
    std::memcpy(g.data(), info, 4);
    g[12] = transparent;
    g[13] = 8;
    // Little-endian split, so an offset of -1 becomes the bytes FFh FFh.
    g[14] = static_cast<std::uint8_t>(xOffset), g[15] = static_cast<std::uint8_t>(xOffset >> 8);
    g[16] = static_cast<std::uint8_t>(yOffset), g[17] = static_cast<std::uint8_t>(yOffset >> 8);
    // Only the low byte is written, so widths and heights above 255 cannot be built by this
    // helper.
    g[18] = static_cast<std::uint8_t>(width);
    g[20] = static_cast<std::uint8_t>(height);
    std::memcpy(g.data() + 22, "BODY", 4);
    std::memcpy(g.data() + 26, pixels.data(), pixels.size());
    std::memcpy(g.data() + 26 + pixels.size(), "ENDE", 4);
    return g;
}

TEST_F(PixelMapTest, NewMapOf320x200)
{
    const int before = BASEMEM_UsedEntries();
    OPM map;
    // With no memory given, the map allocates its own 320*200 = 64000 bytes, takes one base-memory
    // entry and starts all zero.
    ASSERT_EQ(OPM_New(320, 200, 1, &map, nullptr), 1);
    EXPECT_EQ(map.size, 64000u);
    EXPECT_EQ(map.bytesPerLine, 320);
    EXPECT_EQ(map.flags, OPM_FLAG_OWNS_MEMORY | OPM_FLAG_CHANGED | OPM_FLAG_CREATED);
    EXPECT_EQ(map.clipLeft, 0);
    EXPECT_EQ(map.clipTop, 0);
    EXPECT_EQ(map.clipWidth, 320);
    EXPECT_EQ(map.clipHeight, 200);
    EXPECT_EQ(std::vector<std::uint8_t>(map.data, map.data + 64000), std::vector<std::uint8_t>(64000, 0));
    EXPECT_EQ(BASEMEM_UsedEntries(), before + 1);
    // Deleting frees that entry and clears the flags, which brings the entry count back to where
    // it was.
    OPM_Del(&map);
    EXPECT_EQ(map.flags, 0u);
    EXPECT_EQ(BASEMEM_UsedEntries(), before);

    std::vector<std::uint8_t> own(16, 7);
    // Caller memory takes no base-memory entry, so the count stays unchanged after the delete
    // below.
    ASSERT_EQ(OPM_New(4, 4, 1, &map, own.data()), 1);
    EXPECT_EQ(map.flags & OPM_FLAG_OWNS_MEMORY, 0u) << "given memory is the caller's";
    EXPECT_EQ(own[5], 7) << "given memory is not cleared";
    OPM_Del(&map);
    EXPECT_EQ(BASEMEM_UsedEntries(), before);
}

TEST_F(PixelMapTest, NewWithoutMemoryRecordsTheError)
{
    OPM map;
    // 60000*60000 is 3.6 billion bytes, which cannot be allocated. The call returns 0 and records
    // an error that carries both sizes.
    EXPECT_EQ(OPM_New(60000, 60000, 1, &map, nullptr), 0);
    const auto errors = TakeErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(),
              "DURIR Library: ERROR!: OPM_New: Cannot Allocate Mem for PixelMap width,height   60000, 60000");
}

TEST_F(PixelMapTest, APixelOutsideChangesNothing)
{
    std::vector<std::uint8_t> pixels;
    OPM map = Map(320, 200, pixels);
    // OPM_New sets the changed flag, so it is cleared here to see whether any of the out-of-range
    // writes set it again.
    map.flags &= ~OPM_FLAG_CHANGED;
    // x 320 and y 200 lie one past the last column and row; -1 lies before the first.
    OPM_SetPixel(&map, 320, 10, 9);
    OPM_SetPixel(&map, -1, 10, 9);
    OPM_SetPixel(&map, 5, 200, 9);
    EXPECT_EQ(Count(pixels, 9), 0);
    EXPECT_EQ(map.flags & OPM_FLAG_CHANGED, 0u);
    EXPECT_EQ(OPM_GetPixel(&map, 320, 10), 0);
    // (319, 199) is the last pixel, index 199*320+319 = 63999, which is pixels.back().
    OPM_SetPixel(&map, 319, 199, 9);
    EXPECT_EQ(pixels.back(), 9);
    EXPECT_EQ(OPM_GetPixel(&map, 319, 199), 9);
    EXPECT_NE(map.flags & OPM_FLAG_CHANGED, 0u);
}

TEST_F(PixelMapTest, AViewCutOnTheLeft)
{
    std::vector<std::uint8_t> pixels;
    OPM parent = Map(320, 200, pixels);
    OPM view;
    // The view asks for x -5 with width 20, so its left 5 columns lie outside the parent and the
    // clip width shrinks to 15.
    OPM_CreateVirtualOPM(&parent, &view, -5, 10, 20, 30);
    EXPECT_EQ(view.flags, 0x0Eu);
    EXPECT_EQ(view.clipWidth, 15);
    EXPECT_EQ(view.clipHeight, 30);
    EXPECT_EQ(view.originX, -5);
    EXPECT_EQ(view.originY, 0);
    EXPECT_EQ(view.viewX, -5);
    EXPECT_EQ(view.parent, &parent);
    OPM_SetPixel(&view, 5, 0, 4);
    EXPECT_EQ(pixels[10 * 320 + 0], 4) << "view x 5 is the parent's column 0";
    // View x 4 falls on parent column -1, in the cut-away part, and view x 20 lies past the view's
    // width of 20.
    OPM_SetPixel(&view, 4, 0, 4);
    OPM_SetPixel(&view, 20, 0, 4);
    EXPECT_EQ(Count(pixels, 4), 1) << "the cut-away part and what lies right of the view stay";

    // Views cut on the right and at the bottom, and one wholly outside.
    OPM_CreateVirtualOPM(&parent, &view, 310, 190, 20, 20);
    // 310+20 exceeds the width of 320 by 10, and 190+20 exceeds the height of 200 by 10. The 50x50
    // fill is therefore held to 10x10 = 100 pixels.
    EXPECT_EQ(view.clipWidth, 10);
    EXPECT_EQ(view.clipHeight, 10);
    OPM_FillBox(&view, 0, 0, 50, 50, 6);
    EXPECT_EQ(Count(pixels, 6), 100);
    // Starting at x 400, the view lies wholly right of the 320-wide parent, so its width is 0 and
    // fills draw nothing.
    OPM_CreateVirtualOPM(&parent, &view, 400, 10, 20, 20);
    EXPECT_EQ(view.clipWidth, 0);
    OPM_FillBox(&view, 0, 0, 50, 50, 8);
    EXPECT_EQ(Count(pixels, 8), 0);
}

TEST_F(PixelMapTest, BoxSidesCutByTheClipRectangleAreNotDrawn)
{
    std::vector<std::uint8_t> pixels;
    OPM map = Map(10, 10, pixels);
    OPM_Box(&map, -2, 2, 6, 4, 1); // columns -2..3, rows 2..5
    std::string picture;
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 5; ++x)
            picture += pixels[static_cast<std::size_t>(y * 10 + x)] ? '#' : '.';
        picture += '/';
    }
    // Traced per row of 5 columns: rows 2 and 5 hold the top and bottom sides over columns 0..3,
    // and rows 3 and 4 hold only the right side at column 3. The left side, at column -2, is
    // dropped.
    EXPECT_EQ(picture, "...../...../####./...#./...#./####./...../");

    // Boxes cut on the other sides, in a view with an origin.
    pixels.assign(pixels.size(), 0);
    // Columns and rows 7..11 in a 10x10 map: the top side (row 7) and left side (column 7) each
    // keep columns or rows 7..9, which is 3 pixels each. They share the corner, which gives 5.
    OPM_Box(&map, 7, 7, 5, 5, 1); // right and bottom sides outside
    EXPECT_EQ(Count(pixels, 1), 3 + 3 - 1);
    EXPECT_EQ(pixels[7 * 10 + 9], 1);
    EXPECT_EQ(pixels[9 * 10 + 7], 1);
}

TEST_F(PixelMapTest, LinesAndFills)
{
    std::vector<std::uint8_t> pixels;
    OPM map = Map(16, 8, pixels);
    // Columns -3..2 on row 1 are clipped to 0..2, which is 3 pixels. The next line keeps columns
    // 14..15, which is 2 pixels.
    OPM_HorLine(&map, -3, 1, 6, 2);
    OPM_HorLine(&map, 14, 2, 10, 2);
    // Rows -4..1 are clipped to rows 0 and 1.
    OPM_VerLine(&map, 15, -4, 6, 3);
    // Clipped to columns 3..15 and rows 5..7: 13*3 = 39 pixels.
    OPM_FillBox(&map, 3, 5, 40, 40, 5);
    EXPECT_EQ(Count(pixels, 2), 3 + 2);
    EXPECT_EQ(pixels[1 * 16 + 2], 2);
    EXPECT_EQ(pixels[2 * 16 + 15], 2);
    EXPECT_EQ(Count(pixels, 3), 2) << "rows 0 and 1 of column 15";
    EXPECT_EQ(Count(pixels, 5), 13 * 3);
    // Nothing for empty lengths and sizes.
    std::vector<std::uint8_t> copy = pixels;
    // Zero width, negative length and zero height draw nothing and leave every pixel as it was.
    OPM_HorLine(&map, 0, 0, 0, 9);
    OPM_VerLine(&map, 0, 0, -5, 9);
    OPM_FillBox(&map, 0, 0, 0, 5, 9);
    OPM_Box(&map, 0, 0, 5, 0, 9);
    EXPECT_EQ(pixels, copy);
}

// A vertical line longer than 601 pixels after clipping: the map is 1024
// lines high, the caller asks for 5000.
TEST_F(PixelMapTest, AVerticalLineTallerThanTheOldTable)
{
    OPM map;
    ASSERT_EQ(OPM_New(1280, 1024, 1, &map, nullptr), 1);
    // Rows -100..4899 are clipped to 0..1023, so exactly one pixel per row is drawn in the last
    // column.
    OPM_VerLine(&map, 1279, -100, 5000, 7);
    int count = 0;
    for (std::uint32_t i = 0; i < map.size; ++i)
        count += map.data[i] == 7 ? 1 : 0;
    EXPECT_EQ(count, 1024);
    EXPECT_EQ(map.data[1023u * 1280 + 1279], 7);
    OPM_Del(&map);
}

TEST_F(PixelMapTest, CopyKeepsSourceAndTargetAligned)
{
    // Independent reference: every source pixel whose place in both maps
    // lies inside both clip rectangles lands at the target place.
    struct Case {
        // Source corner, copy size and target corner, all in pixels and allowed to be negative or
        // to run past either map.
        int sx, sy, w, h, tx, ty;
    };
    const Case cases[] = {
        {0, 0, 8, 6, 0, 0},    {-3, -2, 8, 6, 1, 1}, {4, 3, 8, 6, -2, -1}, {2, 2, 3, 3, 9, 5},
        {-10, 0, 5, 5, 0, 0},  {0, 0, 20, 20, 0, 0}, {5, 1, 4, 4, 3, 2},   {-1, -1, 13, 9, -1, -1},
    };
    std::vector<std::uint8_t> sourcePixels, targetPixels;
    for (const Case& c : cases) {
        OPM source = Map(10, 7, sourcePixels);
        for (std::size_t i = 0; i < sourcePixels.size(); ++i)
            sourcePixels[i] = static_cast<std::uint8_t>(i + 1);
        OPM target = Map(11, 6, targetPixels);
        // Cleared so that the flag can be compared with whether the reference placed any pixel.
        // For the case at -10, all source columns lie outside, nothing is copied, and the flag
        // must stay clear.
        target.flags &= ~OPM_FLAG_CHANGED;
        OPM_CopyOPMOPM(&source, &target, c.sx, c.sy, c.w, c.h, c.tx, c.ty);
        std::vector<std::uint8_t> expected(targetPixels.size(), 0);
        bool any = false;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const int sx = c.sx + x, sy = c.sy + y, tx = c.tx + x, ty = c.ty + y;
                // A pixel counts only when both its source place and its target place lie inside
                // their maps.
                if (sx < 0 || sy < 0 || sx >= 10 || sy >= 7 || tx < 0 || ty < 0 || tx >= 11 || ty >= 6)
                    continue;
                expected[static_cast<std::size_t>(ty * 11 + tx)] = sourcePixels[static_cast<std::size_t>(sy * 10 + sx)];
                any = true;
            }
        EXPECT_EQ(targetPixels, expected) << c.sx << "," << c.sy << " " << c.w << "x" << c.h << " to " << c.tx
                                          << "," << c.ty;
        EXPECT_EQ((target.flags & OPM_FLAG_CHANGED) != 0, any);
    }
}

TEST_F(PixelMapTest, TransparentCopyLeavesOutTheSourceColour)
{
    std::vector<std::uint8_t> sourcePixels, targetPixels;
    OPM source = Map(3, 1, sourcePixels);
    // The assigned list has the same size, so the map still points at the vector's buffer.
    sourcePixels = {4, 9, 5};
    OPM target = Map(3, 1, targetPixels, 1);
    // The transparent colour is a property of the source map, but the next copy shows it is
    // honoured only with the transparent flag set.
    source.transparentColor = 9;
    OPM_CopyOPMOPM(&source, &target, 0, 0, 3, 1, 0, 0);
    EXPECT_EQ(targetPixels, (std::vector<std::uint8_t>{4, 9, 5})) << "without flag bit 4 all pixels go";
    targetPixels.assign(3, 1);
    source.flags |= OPM_FLAG_TRANSPARENT;
    OPM_CopyOPMOPM(&source, &target, 0, 0, 3, 1, 0, 0);
    EXPECT_EQ(targetPixels, (std::vector<std::uint8_t>{4, 1, 5}));
}

TEST_F(PixelMapTest, GfxRecordsAreTestedForTheLetterIOnly)
{
    std::vector<std::uint8_t> pixels;
    OPM map = Map(8, 8, pixels);
    // 2x2 image with offsets (1, 2), transparent colour 3.
    const auto image = Gfx("Ixyz", 2, 2, 1, 2, 3, {7, 3, 8, 9});
    // The image lands at (4,4) plus its offsets (1,2), which is (5,6). The 2x2 pixels go to rows
    // 6..7 and columns 5..6.
    OPM_CopyGFXOPM(&map, image.data(), 4, 4, 12345);
    EXPECT_EQ(pixels[6 * 8 + 5], 7);
    EXPECT_EQ(pixels[6 * 8 + 6], 0) << "the transparent colour is left out";
    EXPECT_EQ(pixels[7 * 8 + 5], 8);
    EXPECT_EQ(pixels[7 * 8 + 6], 9);
    EXPECT_TRUE(TakeErrors().empty());

    // Cut at the edges.
    OPM_CopyGFXOPM(&map, image.data(), -2, -3, 0);
    EXPECT_EQ(pixels[0], 9);
    EXPECT_EQ(Count(pixels, 7), 1);

    const auto small = Gfx("info", 2, 2, 0, 0, 3, {1, 1, 1, 1});
    // The tag does not begin with 'I', so the record is rejected. It draws nothing and records one
    // error.
    OPM_CopyGFXOPM(&map, small.data(), 0, 0, 0);
    EXPECT_EQ(Count(pixels, 1), 0);
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("DURIR Library: ERROR!: OPM_CopyGFXOPM: unbekanntes Bobformat   ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[0].substr(errors[0].size() - 3), ", 0");
}

TEST_F(PixelMapTest, ScaledCopy)
{
    std::vector<std::uint8_t> sourcePixels, targetPixels;
    OPM source = Map(2, 2, sourcePixels);
    sourcePixels = {1, 2, 0, 4};
    OPM target = Map(5, 5, targetPixels, 9);
    // Scaling 2x2 to 4x4 doubles each source pixel. Target row 2 comes from source row 1, {0,4},
    // and gives 9,9,4,4,9 because colour 0 is skipped.
    OPM_ScaleOPMOPM(&source, &target, 0, 0, 4, 4);
    // Each source pixel doubled; colour 0 leaves the target as it was.
    const std::vector<std::uint8_t> expected = {1, 1, 2, 2, 9, 1, 1, 2, 2, 9, 9, 9, 4, 4, 9,
                                                9, 9, 4, 4, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(targetPixels, expected);

    // Cut on the left and at the top: the start moves by the cut pixels.
    targetPixels.assign(25, 9);
    // One scaled row and column are cut away. Target (0,0) shows scaled (1,1), which maps back to
    // source (0,0). Row 0 thus reads scaled columns 1..3, which are source columns 0,1,1 and give
    // 1,2,2.
    OPM_ScaleOPMOPM(&source, &target, -1, -1, 4, 4);
    const std::vector<std::uint8_t> cut = {1, 2, 2, 9, 9, 9, 4, 4, 9, 9, 9, 4, 4, 9, 9,
                                           9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(targetPixels, cut);

    // Shrinking: every second source pixel.
    std::vector<std::uint8_t> wide;
    OPM wideSource = Map(4, 1, wide);
    wide = {5, 6, 7, 8};
    targetPixels.assign(25, 9);
    // Four source pixels go into 2 target pixels at row 4, indices 21 and 22. They take source
    // columns 0 and 2, which are 5 and 7.
    OPM_ScaleOPMOPM(&wideSource, &target, 1, 4, 2, 1);
    EXPECT_EQ(targetPixels[21], 5);
    EXPECT_EQ(targetPixels[22], 7);
}

TEST_F(PixelMapTest, ScaledCopyRefusesTargetsAbove800x600)
{
    std::vector<std::uint8_t> sourcePixels, targetPixels;
    OPM source = Map(2, 2, sourcePixels, 5);
    OPM target = Map(1024, 768, targetPixels);
    target.flags &= ~OPM_FLAG_CHANGED;
    // A 1024x768 target is refused as a whole. No pixel changes and the changed flag stays clear.
    OPM_ScaleOPMOPM(&source, &target, 0, 0, 100, 100);
    EXPECT_EQ(Count(targetPixels, 0), 1024 * 768);
    EXPECT_EQ(target.flags & OPM_FLAG_CHANGED, 0u);
    OPM tall = Map(10, 601, targetPixels);
    // Height 601 is already refused, while 800x600 below is accepted and gets the 4*4 = 16 scaled
    // pixels.
    OPM_ScaleOPMOPM(&source, &tall, 0, 0, 4, 4);
    EXPECT_EQ(Count(targetPixels, 5), 0);
    OPM edge = Map(800, 600, targetPixels);
    OPM_ScaleOPMOPM(&source, &edge, 0, 0, 4, 4);
    EXPECT_EQ(Count(targetPixels, 5), 16);
}

TEST_F(PixelMapTest, RemapInsideTheClipRectangle)
{
    std::vector<std::uint8_t> pixels;
    OPM map = Map(4, 2, pixels);
    pixels = {0, 1, 2, 3, 4, 5, 6, 7};
    map.clipLeft = 1;
    // The clip spans columns 1..2, so columns 0 and 3 of both rows keep their values. Every pixel
    // inside maps to 255-i, so 1 becomes 254 and 6 becomes 249.
    map.clipWidth = 2;
    std::uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(255 - i);
    OPM_RemapColors(&map, table);
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{0, 254, 253, 3, 4, 250, 249, 7}));
}

// The glyph of a character in the 8x8 font as rows of '#' and '.'.
std::string Glyph8(unsigned char code)
{
    // The font data begins with a 4-byte header of width and height, then 8 bytes per character,
    // one per row, with bit 7 as the leftmost column.
    const std::uint8_t* font = OPM_Font(8);
    std::string rows;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c)
            rows += font[4 + code * 8 + r] & (0x80 >> c) ? '#' : '.';
        // Each row string is 9 characters including the '/', so callers index a glyph as r*9+c.
        rows += '/';
    }
    return rows;
}

TEST_F(PixelMapTest, TextPastTheRightEdgeIsCut)
{
    // A view 20 pixels wide inside a 40-pixel parent: what the text draws
    // past the view's right edge must not reach the parent.
    std::vector<std::uint8_t> pixels;
    OPM parent = Map(40, 10, pixels);
    OPM view;
    OPM_CreateVirtualOPM(&parent, &view, 0, 1, 20, 8);
    view.flags &= ~OPM_FLAG_CHANGED;
    // The first 'H' covers view columns 6..13. The second starts at 14 and would reach 21, but
    // only columns 14..19 fall inside the 20-wide view, so they take glyph columns 0..5.
    OPM_Text(&view, "HH", 6, 0, 3);
    EXPECT_EQ(view.flags & OPM_FLAG_CHANGED, 0u) << "text leaves the changed flag";
    std::string drawn, expected;
    const std::string h = Glyph8('H');
    for (int r = 0; r < 8; ++r) {
        for (int x = 0; x < 40; ++x) {
            drawn += pixels[static_cast<std::size_t>((r + 1) * 40 + x)] == 3 ? '#' : '.';
            char e = '.';
            if (x >= 6 && x < 14)
                e = h[static_cast<std::size_t>(r * 9 + x - 6)];
            else if (x >= 14 && x < 20)
                e = h[static_cast<std::size_t>(r * 9 + x - 14)];
            expected += e;
        }
        drawn += '/';
        expected += '/';
    }
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(Count(pixels, 3), static_cast<int>(std::count(expected.begin(), expected.end(), '#')));

    // Text above and left of the map is cut too; the origin is not added.
    pixels.assign(pixels.size(), 0);
    view.originX = 30;
    // At (-4,-4), only glyph rows 4..7 and columns 4..7 lie inside the view. The loop below counts
    // the set pixels of that quarter.
    OPM_Text(&view, "H", -4, -4, 5);
    int inside = 0;
    for (int r = 4; r < 8; ++r)
        for (int c = 4; c < 8; ++c)
            inside += h[static_cast<std::size_t>(r * 9 + c)] == '#' ? 1 : 0;
    EXPECT_EQ(Count(pixels, 5), inside);
}

TEST_F(PixelMapTest, TheFonts)
{
    const struct {
        int number;
        int width, height;
    } cases[] = {{0, 6, 6}, {7, 6, 6}, {8, 8, 8}, {15, 6, 6}, {16, 8, 16}};
    for (const auto& c : cases) {
        const std::uint8_t* font = OPM_Font(c.number);
        ASSERT_NE(font, nullptr) << c.number;
        // Header fields are little-endian 16-bit words: width, then height.
        EXPECT_EQ(font[0] | font[1] << 8, c.width) << c.number;
        EXPECT_EQ(font[2] | font[3] << 8, c.height) << c.number;
    }
    // Font numbers 0..16 are valid, and numbers outside that range give nullptr.
    EXPECT_EQ(OPM_Font(17), nullptr);
    EXPECT_EQ(OPM_Font(-1), nullptr);
    // The 8x8 font: a Cyrillic capital at 80h and E0h (code page 866), a box
    // line at B3h (both pages), nothing at the space.
    EXPECT_EQ(Glyph8(0x80), Glyph8('A')) << "the Cyrillic A looks like the Latin one";
    EXPECT_EQ(Glyph8(0x81), "######../##....../##....../######../##...##./##...##./######../......../")
        << "81h is the Cyrillic Be, not code page 437's u with diaeresis";
    EXPECT_EQ(Glyph8(' '), "......../......../......../......../......../......../......../......../");
    EXPECT_EQ(Glyph8(0xB3), "...##.../...##.../...##.../...##.../...##.../...##.../...##.../...##.../");
    // Code page 866's small "r" (E0h) has a descender; 437's alpha does not.
    EXPECT_NE(Glyph8(0xE0).substr(63), "......../");
}

TEST_F(PixelMapTest, PrintfFormatsAtMost200Characters)
{
    std::vector<std::uint8_t> pixels;
    OPM map = Map(2000, 8, pixels);
    const std::string text(300, 'H');
    // The 300 characters are formatted, but only the first 200 are drawn. In 8-pixel cells, the
    // 200th character covers columns 1592..1599, so the last lit column must fall there.
    OPM_Printf(&map, 0, 0, 6, "%s", text.c_str());
    int lastColumn = -1;
    for (int x = 0; x < 2000; ++x)
        for (int y = 0; y < 8; ++y)
            if (pixels[static_cast<std::size_t>(y * 2000 + x)] == 6)
                lastColumn = x;
    EXPECT_GE(lastColumn, 199 * 8);
    EXPECT_LT(lastColumn, 200 * 8) << "characters past the 200th are not drawn";

    pixels.assign(pixels.size(), 0);
    // The formatted text "42-x" drawn by printf must match OPM_Text drawing the same string on a
    // second map over a separate buffer.
    OPM_Printf(&map, 0, 0, 6, "%d-%s", 42, "x");
    std::vector<std::uint8_t> reference(pixels.size(), 0);
    OPM other;
    ASSERT_EQ(OPM_New(2000, 8, 1, &other, reference.data()), 1);
    OPM_Text(&other, "42-x", 0, 0, 6);
    EXPECT_EQ(pixels, reference);
}

} // namespace

// The untextured 8-bit drawers: points, Bresenham lines with their clipping,
// flat and gouraud polygons against the coverage rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine3d/raster/ColourPolygon.h"
#include "engine3d/raster/RasterLine.h"
#include "tests/engine3d/support/RasterFixture.h"

using namespace rastertest;

namespace {

using Runs = std::vector<std::pair<int32_t, int32_t>>;

// Every test starts from reset raster state, with the 8-bit level table installed as the first
// shade table, colour mode 0 and shading mode 1. In mode 1 a light of n << 16 reads table row n,
// which gives colour + n.
class ColourDrawers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRaster();
        // Held in a member so the table lives as long as the test that draws with it.
        table8 = MakeLevelTable8();
        SetRasterShadeTables(table8.get(), nullptr, nullptr);
        SetRasterColourMode(0);
        SetRasterShadingMode(1);
    }

    // Builds a corner block from a polygon's corners. With the defaults (colour 100, light 3 in
    // 16.16 fixed point), a mode-1 pixel comes out as 100 + 3 = 103.
    ColourCornerBlock Block(const Polygon& p, int32_t colour = 100, int32_t light = 3 << 16)
    {
        ColourCornerBlock b;
        b.colour = colour;
        b.flatLight = light;
        b.corners = p.corners;
        return b;
    }

    std::unique_ptr<ShadeTable_3D> table8;
};

// The colour is always 7. Tests that run in shading mode 0 therefore read a plain 7 from each
// pixel drawn.
LineRecord Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    LineRecord l;
    l.colour = 7;
    l.x0 = x0;
    l.y0 = y0;
    l.x1 = x1;
    l.y1 = y1;
    return l;
}

} // namespace

TEST_F(ColourDrawers, Points)
{
    // Column 20 and row -1 both lie just outside this 20 x 10 surface. Points there return 0 and
    // touch nothing.
    Surface s(1, 20, 10);
    const Polygon inside{{3, 4}}, right{{20, 0}}, above{{0, -1}};
    EXPECT_EQ(DrawPoint(s.Raster(), Block(inside), inside.points.data(), 1), 1);
    EXPECT_EQ(s.At(3, 4), 103u);  // row 3 of the table: colour + 3
    EXPECT_EQ(DrawPoint(s.Raster(), Block(right), right.points.data(), 1), 0);
    EXPECT_EQ(DrawPoint(s.Raster(), Block(above), above.points.data(), 1), 0);
    // Colour 50 at light 9 reads row 9, giving 59. In mode 0 the same block writes the raw 50.
    SetRasterShadingMode(2);  // the point reads the table in mode 2 too
    EXPECT_EQ(DrawPoint(s.Raster(), Block(inside, 50, 9 << 16), inside.points.data(), 1), 1);
    EXPECT_EQ(s.At(3, 4), 59u);
    SetRasterShadingMode(0);
    EXPECT_EQ(DrawPoint(s.Raster(), Block(inside, 50, 9 << 16), inside.points.data(), 1), 1);
    EXPECT_EQ(s.At(3, 4), 50u);
    // Three draws hit the same pixel, so it counts as one touched pixel.
    EXPECT_EQ(s.TouchedCount(), 1);
    // In colour mode 1 the point is refused with 0, and the earlier 50 stays in place.
    SetRasterColourMode(1);
    EXPECT_EQ(DrawPoint(s.Raster(), Block(inside, 1), inside.points.data(), 1), 0);
    EXPECT_EQ(s.At(3, 4), 50u);
}

TEST_F(ColourDrawers, LinesAndTheirClipping)
{
    // Mode 0 writes the raw colour 7, so pixel values do not depend on the light.
    SetRasterShadingMode(0);
    {
        Surface s(1, 20, 10);
        // The line is clipped to x = 0..10 on row 5, which makes 11 pixels.
        EXPECT_EQ(RasterLine(s.Raster(), Line(-10, 5, 10, 5)), 1);
        EXPECT_EQ(s.Runs(5), (Runs{{0, 10}}));
        EXPECT_EQ(s.TouchedCount(), 11);
    }
    {
        Surface s(1, 20, 10);
        // This line lies wholly left of the surface, so it returns 0 and draws nothing.
        EXPECT_EQ(RasterLine(s.Raster(), Line(-10, 5, -1, 8)), 0);
        // Crossing only the region above-left of the corner: both clips fail.
        EXPECT_EQ(RasterLine(s.Raster(), Line(-5, 2, 2, -5)), 0);
        EXPECT_EQ(s.TouchedCount(), 0);
    }
    {
        Surface s(1, 20, 10);
        // x is the major axis here: with dx 4 and dy 2, each row takes two pixels until the last.
        EXPECT_EQ(RasterLine(s.Raster(), Line(0, 0, 4, 2)), 1);
        EXPECT_EQ(s.Runs(0), (Runs{{0, 1}}));
        EXPECT_EQ(s.Runs(1), (Runs{{2, 3}}));
        EXPECT_EQ(s.Runs(2), (Runs{{4, 4}}));
        EXPECT_EQ(s.At(4, 2), 7u);
        // Steep, and drawn from its lower end: y is the major axis.
        EXPECT_EQ(RasterLine(s.Raster(), Line(10, 9, 9, 5)), 1);
        EXPECT_EQ(s.At(10, 9), 7u);
        EXPECT_EQ(s.At(10, 8), 7u);
        EXPECT_EQ(s.At(9, 6), 7u);
        EXPECT_EQ(s.At(9, 5), 7u);
        // A vertical run from the upper end down.
        EXPECT_EQ(RasterLine(s.Raster(), Line(15, 9, 15, -3)), 1);
        for (int y = 0; y < 10; ++y)
            EXPECT_EQ(s.At(15, y), 7u);
    }
    {
        // Highlight: colour 255 at light 31 + 15/16 (row 31 in mode 1: 255 + 31).
        SetRasterShadingMode(1);
        Surface s(1, 20, 10);
        LineRecord l = Line(1, 1, 3, 1);
        l.highlight = 1;
        EXPECT_EQ(RasterLine(s.Raster(), l), 1);
        EXPECT_EQ(s.At(2, 1), static_cast<uint8_t>(255 + 31));
        // A two-corner polygon goes through DrawLine, using colour 20 at light 2, which gives 22
        // on row 9.
        const Polygon two{{0, 9}, {5, 9}};
        ColourCornerBlock b = Block(two, 20, 2 << 16);
        EXPECT_EQ(DrawLine(s.Raster(), b, two.points.data(), 2), 1);
        EXPECT_EQ(s.Runs(9), (Runs{{0, 5}}));
        EXPECT_EQ(s.At(5, 9), 22u);
    }
}

// Both edge biases must give the same result: rows 10..20 filled across x = 10..20, with both ends
// included.
TEST_F(ColourDrawers, SquareWithBothBiases)
{
    const Polygon square{{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    for (auto bias : {std::pair<uint16_t, uint16_t>{0xFFFF, 0}, {0xC000, 0x4000}}) {
        SetRasterEdgeBias(bias.first, bias.second);
        Surface s(1, 40, 30);
        EXPECT_EQ(DrawFlatPolygon(s.Raster(), Block(square), square.points.data(), 4), 1);
        for (int y = 0; y < 30; ++y)
            EXPECT_EQ(s.Runs(y), (y >= 10 && y <= 20 ? Runs{{10, 20}} : Runs{})) << y;
        EXPECT_EQ(s.At(15, 15), 103u);
    }
}

TEST_F(ColourDrawers, WindingFlatRowsAndCoverage)
{
    const Polygon clockwise{{5, 2}, {12, 9}, {1, 9}};
    const Polygon anticlockwise{{5, 2}, {1, 9}, {12, 9}};
    const Polygon flat{{1, 4}, {5, 4}, {9, 4}};
    Surface s(1, 20, 12);
    // The anticlockwise triangle and the collinear one each return 1 but touch no pixel, so they
    // are accepted and then culled.
    EXPECT_EQ(DrawFlatPolygon(s.Raster(), Block(anticlockwise), anticlockwise.points.data(), 3), 1);
    EXPECT_EQ(DrawFlatPolygon(s.Raster(), Block(flat), flat.points.data(), 3), 1);
    EXPECT_EQ(s.TouchedCount(), 0);
    EXPECT_EQ(DrawFlatPolygon(s.Raster(), Block(clockwise), clockwise.points.data(), 3), 1);
    for (int y = 2; y <= 9; ++y)
        EXPECT_FALSE(s.Runs(y).empty()) << y;
    // The right edge steps by 7 x R(7) >> 14 = 65535: after the closing half
    // step it is just below 13, so the bottom line ends at pixel 11.
    EXPECT_EQ(s.Runs(9), (Runs{{1, 11}}));
    // Covered everywhere: drawn again in another colour, nothing changes, the
    // result is still 1 and the coverage rows stay as they were.
    const std::vector<uint8_t> before = s.Bytes();
    // A snapshot of the first 22 * 12 coverage entries, compared after the redraw.
    std::vector<int32_t> rows(s.Mask().Table(), s.Mask().Table() + 22 * 12);
    EXPECT_EQ(DrawFlatPolygon(s.Raster(), Block(clockwise, 9), clockwise.points.data(), 3), 1);
    EXPECT_EQ(s.Bytes(), before);
    EXPECT_EQ(std::vector<int32_t>(s.Mask().Table(), s.Mask().Table() + 22 * 12), rows);
}

TEST_F(ColourDrawers, HalfHeightOutlineAndRejection)
{
    SetRasterHalfHeight(1);
    const Polygon band{{2, 3}, {8, 3}, {8, 5}, {2, 5}};
    Surface s(1, 20, 10, 20);
    EXPECT_EQ(DrawFlatPolygon(s.Raster(), Block(band), band.points.data(), 4), 1);
    for (int row = 0; row < 20; ++row)
        EXPECT_EQ(s.Runs(row), (row == 6 || row == 8 || row == 10 ? Runs{{2, 8}} : Runs{})) << row;
    SetRasterHalfHeight(0);

    Surface t(1, 20, 10);
    ColourCornerBlock outline = Block(band, 40, 0);
    // The low byte 1 asks for an outline. Row 4 keeps only its two edge pixels. The bottom edge
    // takes the highlight value 255 + 31, even though the block's colour is 40 and its light is 0.
    outline.outline = 0x100 | 1;
    EXPECT_EQ(DrawFlatPolygon(t.Raster(), outline, band.points.data(), 4), 1);
    EXPECT_EQ(t.Runs(3), (Runs{{2, 8}}));
    EXPECT_EQ(t.Runs(4), (Runs{{2, 2}, {8, 8}}));
    EXPECT_EQ(t.At(5, 5), static_cast<uint8_t>(255 + 31));
    // Only the low byte of the flag counts.
    outline.outline = 0x100;
    Surface u(1, 20, 10);
    EXPECT_EQ(DrawFlatPolygon(u.Raster(), outline, band.points.data(), 4), 1);
    EXPECT_EQ(u.Runs(4), (Runs{{2, 8}}));

    // This triangle lies wholly left of column 0. It is rejected with 0, as is the twenty-corner
    // polygon after it.
    const Polygon outside{{-9, 0}, {-1, 0}, {-1, 5}};
    EXPECT_EQ(DrawFlatPolygon(t.Raster(), Block(outside), outside.points.data(), 3), 0);
    std::vector<std::pair<int32_t, int32_t>> many;
    Polygon twenty{};
    for (int i = 0; i < 20; ++i) {
        ScreenPoint p;
        p.x = i;
        p.y = i;
        RasterCorner c;
        c.vertex = i;
        twenty.points.push_back(p);
        twenty.corners.push_back(c);
    }
    EXPECT_EQ(DrawFlatPolygon(t.Raster(), Block(twenty), twenty.points.data(), 20), 0);
}

// In mode 2 the light is interpolated. The right corners (x = 20) have light 10 and the left ones
// 0, and with colour 0 each pixel equals its table row.
TEST_F(ColourDrawers, GouraudLightAcrossTheSpan)
{
    SetRasterShadingMode(2);
    const Polygon square{{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    ColourCornerBlock b = Block(square, 0, 0);
    b.corners[1].light = 10 << 16;
    b.corners[2].light = 10 << 16;
    Surface s(1, 40, 30);
    // Pixel 10 takes row 0, pixel 11 also row 0, and pixel 20 row 9. The light never reaches row
    // 10 at the right edge.
    EXPECT_EQ(DrawGouraudPolygon(s.Raster(), b, square.points.data(), 4), 1);
    // Across each span (11 pixels, R(10)) the light steps by 65535: pixel i
    // takes row max(i - 1, 0) and the table gives colour 0 + row.
    for (int y = 10; y <= 20; ++y)
        for (int x = 10; x <= 20; ++x)
            ASSERT_EQ(s.At(x, y), static_cast<uint32_t>(x == 10 ? 0 : x - 11)) << x << "," << y;
}

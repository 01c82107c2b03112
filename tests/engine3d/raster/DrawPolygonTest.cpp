// The fixed-point textured polygon drawer: which pixels a polygon covers,
// which texel and light level each pixel takes, coverage, clipping,
// half-height lines, and the polygons it must refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine3d/raster/DrawPolygon.h"
#include "tests/engine3d/support/RasterFixture.h"

using namespace rastertest;

namespace {

class DrawPolygonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRaster();
        columns = MakeTexture([](int x, int) { return x; });
        rows = MakeTexture([](int, int y) { return y; });
        table = MakeLevelTable16();
        texture.texture = columns.get();
        texture.shadeTable = table.get();
        texture.kind = 0;
    }

    // The corner block of a polygon with (u, v) per corner.
    CornerBlock Block(const Polygon& polygon, std::initializer_list<TexturePair> pairs, int32_t flatLight = 20 << 16)
    {
        texture.pairs.assign(pairs.begin(), pairs.end());
        CornerBlock block;
        block.textureBlock = &texture;
        block.flatLight = flatLight;
        block.corners = polygon.corners;
        return block;
    }

    std::unique_ptr<Texture_3D> columns, rows;
    std::unique_ptr<ShadeTable_3D> table;
    TextureBlock texture;
};

constexpr int32_t kOne = 1 << 16;

// The square from (10, 10) to (20, 20), clockwise on the screen, u from 0 at
// its left to 10 at its right, v from 0 at its top to 10 at its bottom.
const Polygon kSquare{{10, 10}, {20, 10}, {20, 20}, {10, 20}};
const std::initializer_list<TexturePair> kSquarePairs{{0, 0}, {10 * kOne, 0}, {10 * kOne, 10 * kOne}, {0, 10 * kOne}};

} // namespace

TEST_F(DrawPolygonTest, SquareCoversLinesAndPixelsTenToTwenty)
{
    for (auto bias : {std::pair<uint16_t, uint16_t>{0xFFFF, 0x0000}, {0xC000, 0x4000}}) {
        Surface s(2, 40, 30);
        SetRasterEdgeBias(bias.first, bias.second);
        EXPECT_EQ(DrawPolygon(s.Raster(), Block(kSquare, kSquarePairs), kSquare.points.data(), kSquare.Count()), 1);
        for (int y = 0; y < 30; ++y) {
            if (y >= 10 && y <= 20)
                EXPECT_EQ(s.Runs(y), (std::vector<std::pair<int32_t, int32_t>>{{10, 20}})) << "line " << y;
            else
                EXPECT_TRUE(s.Runs(y).empty()) << "line " << y;
        }
    }
}

TEST_F(DrawPolygonTest, SquareTexelsAndLevelFollowTheFixedPointSteps)
{
    // Edges: R(10) = 107374182, so a v change of 10 over 10 lines steps by
    // 10 x 65536 x R(10) >> 30 = 65535, and a u change of 10 over the 11
    // pixels of a span (w - 1 = 10) steps by 65535 per pixel. Pixel i of a
    // span has u = i x 65535: column 0 for i = 0 and 1, then i - 1.
    Surface s(2, 40, 30);
    ASSERT_EQ(DrawPolygon(s.Raster(), Block(kSquare, kSquarePairs, (20 << 16) | 0xFFFF), kSquare.points.data(),
                          kSquare.Count()),
              1);
    const uint32_t expectedColumns[11] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int y = 10; y <= 20; ++y)
        for (int x = 10; x <= 20; ++x)
            ASSERT_EQ(s.At(x, y), (20u << 8) | expectedColumns[x - 10]) << x << "," << y;

    // v: the left edge leans inward (x step 0), so line 10 + k (k >= 1) starts
    // at v = k x 65535 - 32767 (whole steps from half a step back); the
    // right edge leans outward and is half a step on: 32767 + k x 65535.
    // Line 10 spans v 0 .. 32767 (row 0); the closing line 20 has the left edge
    // a whole step on (622583) and the right one half a step (655349): row 9.
    texture.texture = rows.get();
    Surface t(2, 40, 30);
    ASSERT_EQ(DrawPolygon(t.Raster(), Block(kSquare, kSquarePairs, 5 << 16), kSquare.points.data(), kSquare.Count()),
              1);
    for (int x = 10; x <= 20; ++x) {
        EXPECT_EQ(t.At(x, 10), 5u << 8) << x;
        EXPECT_EQ(t.At(x, 20), (5u << 8) | 9) << x;
    }
    // Line 15 (k = 5): v from 294908 by (360442 - 294908) x R(10) >> 30 = 6553
    // per pixel: row 4 for pixels 10..15, row 5 from pixel 16 (334226).
    for (int x = 10; x <= 20; ++x)
        EXPECT_EQ(t.At(x, 15), (5u << 8) | (x <= 15 ? 4u : 5u)) << x;
    // Line 11: pixel 10 at v 32768 (row 0), pixel 20 at 98298 (row 1).
    EXPECT_EQ(t.At(10, 11), 5u << 8);
    EXPECT_EQ(t.At(20, 11), (5u << 8) | 1);
}

TEST_F(DrawPolygonTest, GouraudLightsRunAlongEdgesAndSpans)
{
    SetRasterShadingMode(2);
    texture.texture = columns.get();
    // Lights 0 at the left corners, 10.0 at the right ones: across each span
    // the light steps by 10 x 65536 x R(10) >> 30 = 65535, the same rounding
    // as u, so pixel i takes level max(i - 1, 0).
    CornerBlock block = Block(kSquare, kSquarePairs);
    block.corners[1].light = 10 * kOne;
    block.corners[2].light = 10 * kOne;
    Surface s(2, 40, 30);
    ASSERT_EQ(DrawPolygon(s.Raster(), block, kSquare.points.data(), kSquare.Count()), 1);
    for (int y = 10; y <= 20; ++y)
        for (int x = 10; x <= 20; ++x) {
            const uint32_t i = static_cast<uint32_t>(x - 10);
            const uint32_t c = i == 0 ? 0 : i - 1;
            ASSERT_EQ(s.At(x, y), (c << 8) | c) << x << "," << y;
        }
}

TEST_F(DrawPolygonTest, CoverageModeDrawsEachPixelOnce)
{
    Surface s(2, 40, 30);
    ASSERT_EQ(DrawPolygon(s.Raster(), Block(kSquare, kSquarePairs), kSquare.points.data(), kSquare.Count()), 1);
    const std::vector<uint8_t> first = s.Bytes();
    // The same polygon again, with another texture and light: nothing changes.
    texture.texture = rows.get();
    EXPECT_EQ(DrawPolygon(s.Raster(), Block(kSquare, kSquarePairs, 3 << 16), kSquare.points.data(), kSquare.Count()),
              1);
    EXPECT_EQ(s.Bytes(), first);
    // A bigger square behind it fills only the ring around it.
    const Polygon big{{5, 5}, {25, 5}, {25, 25}, {5, 25}};
    EXPECT_EQ(DrawPolygon(s.Raster(), Block(big, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 1 << 16), big.points.data(),
                          big.Count()),
              1);
    EXPECT_EQ(s.At(15, 15), first[2 * (15 * 40 + 15)] | first[2 * (15 * 40 + 15) + 1] << 8);
    EXPECT_EQ(s.At(5, 15), 1u << 8);
    EXPECT_EQ(s.At(25, 25), 1u << 8);
    EXPECT_EQ(s.TouchedCount(), 21 * 21);
}

TEST_F(DrawPolygonTest, ClippingAtTheLeftAndRejection)
{
    // A triangle with one corner left of the canvas: clipped at x = 0.
    const Polygon triangle{{-10, 0}, {10, 0}, {10, 20}};
    Surface s(2, 40, 30);
    EXPECT_EQ(DrawPolygon(s.Raster(), Block(triangle, {{0, 0}, {20 * kOne, 0}, {20 * kOne, 0}}), triangle.points.data(),
                          triangle.Count()),
              1);
    // Line 0 starts at the clipped corner x = 0, which took u = 10.
    ASSERT_FALSE(s.Runs(0).empty());
    EXPECT_EQ(s.Runs(0).front().first, 0);
    EXPECT_EQ(s.Runs(0).back().second, 10);
    EXPECT_EQ(s.At(0, 0) & 0xFF, 10u);
    EXPECT_EQ(s.At(10, 0) & 0xFF, 19u);
    EXPECT_EQ(s.Runs(10), (std::vector<std::pair<int32_t, int32_t>>{{0, 10}}));
    EXPECT_EQ(s.Runs(20), (std::vector<std::pair<int32_t, int32_t>>{{10, 10}}));
    EXPECT_TRUE(s.Runs(21).empty());

    // Wholly right of the canvas: 0, nothing drawn.
    const Polygon right{{50, 0}, {60, 0}, {60, 10}};
    Surface t(2, 40, 30);
    EXPECT_EQ(DrawPolygon(t.Raster(), Block(right, {{0, 0}, {0, 0}, {0, 0}}), right.points.data(), right.Count()), 0);
    EXPECT_EQ(t.TouchedCount(), 0);
}

TEST_F(DrawPolygonTest, CounterClockwiseDrawsNothing)
{
    const Polygon square{{10, 10}, {10, 20}, {20, 20}, {20, 10}};
    // A triangle with a pointed top: the step rules alone would set its top pixel.
    const Polygon pointed{{15, 5}, {10, 15}, {20, 15}};
    for (const Polygon* p : {&square, &pointed}) {
        Surface s(2, 40, 30);
        EXPECT_EQ(DrawPolygon(s.Raster(), Block(*p, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}), p->points.data(), p->Count()),
                  1);
        EXPECT_EQ(s.TouchedCount(), 0);
        // Nothing was covered either.
        EXPECT_EQ(s.Mask().Row(12)[0], -4 * 41);
    }
    // The same triangle clockwise: its top line is the one pixel 15. The
    // edges step by -32767 and 32767 (5 x R(10) >> 14, the negative one
    // corrected by 1): after ten lines and the closing half step the left
    // edge is at 11.0 and the right one just below 21, so the bottom line is
    // 11..19.
    const Polygon clockwise{{15, 5}, {20, 15}, {10, 15}};
    Surface s(2, 40, 30);
    EXPECT_EQ(DrawPolygon(s.Raster(), Block(clockwise, {{0, 0}, {0, 0}, {0, 0}}), clockwise.points.data(),
                          clockwise.Count()),
              1);
    EXPECT_EQ(s.Runs(5), (std::vector<std::pair<int32_t, int32_t>>{{15, 15}}));
    EXPECT_EQ(s.Runs(15), (std::vector<std::pair<int32_t, int32_t>>{{11, 19}}));
}

TEST_F(DrawPolygonTest, TransparentTexelsLeavePixelsOpen)
{
    texture.kind = 4;
    // All texels 0: nothing drawn and every pixel of the spans stays open.
    auto zero = MakeTexture([](int, int) { return 0; });
    texture.texture = zero.get();
    Surface s(2, 40, 30);
    EXPECT_EQ(DrawPolygon(s.Raster(), Block(kSquare, kSquarePairs), kSquare.points.data(), kSquare.Count()), 1);
    EXPECT_EQ(s.TouchedCount(), 0);
    for (int y = 0; y < 30; ++y)
        EXPECT_EQ(s.Mask().Row(y)[0], -4 * 41);

    // Texel 0 in the even columns: only odd-column texels are written and
    // covered; an opaque square behind fills the rest.
    auto stripes = MakeTexture([](int x, int) { return x % 2 ? x : 0; });
    texture.texture = stripes.get();
    ASSERT_EQ(DrawPolygon(s.Raster(), Block(kSquare, kSquarePairs), kSquare.points.data(), kSquare.Count()), 1);
    // Pixel i takes column max(i - 1, 0): pixels 10, 11 show column 0 (open).
    EXPECT_TRUE(s.Untouched(10, 12));
    EXPECT_TRUE(s.Untouched(11, 12));
    EXPECT_EQ(s.At(12, 12), (20u << 8) | 1);
    EXPECT_TRUE(s.Untouched(13, 12));
    EXPECT_EQ(s.At(20, 12), (20u << 8) | 9);
    texture.kind = 0;
    texture.texture = rows.get();
    const Polygon big{{0, 0}, {30, 0}, {30, 25}, {0, 25}};
    ASSERT_EQ(DrawPolygon(s.Raster(), Block(big, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 2 << 16), big.points.data(),
                          big.Count()),
              1);
    EXPECT_EQ(s.At(10, 12), 2u << 8);
    EXPECT_EQ(s.At(13, 12), 2u << 8);
    EXPECT_EQ(s.At(12, 12), (20u << 8) | 1);
}

TEST_F(DrawPolygonTest, HalfHeightWritesRowTwoY)
{
    SetRasterHalfHeight(1);
    const Polygon p{{2, 3}, {6, 3}, {6, 5}, {2, 5}};
    Surface s(2, 20, 10, 20);
    ASSERT_EQ(DrawPolygon(s.Raster(), Block(p, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}), p.points.data(), p.Count()), 1);
    for (int row = 0; row < 20; ++row) {
        if (row == 6 || row == 8 || row == 10)
            EXPECT_EQ(s.Runs(row), (std::vector<std::pair<int32_t, int32_t>>{{2, 6}})) << row;
        else
            EXPECT_TRUE(s.Runs(row).empty()) << row;
    }
    // A buffer of only 10 lines: lines 3 and 4 go to rows 6 and 8, line 5
    // (row 10) lies past its end and is skipped.
    Surface small(2, 20, 10);
    EXPECT_EQ(DrawPolygon(small.Raster(), Block(p, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}), p.points.data(), p.Count()), 1);
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(small.Runs(row).empty(), row != 6 && row != 8) << row;
}

TEST_F(DrawPolygonTest, WhatCannotBeDrawnIsSkipped)
{
    ShadeTable_3D table8(0, new Palette());
    Texture_3D small(4);
    struct Case {
        const char* what;
        Texture_3D* texture;
        ShadeTable_3D* table;
        int pairs;
    };
    const Case cases[] = {
        {"no texture", nullptr, table.get(), 4},
        {"texture 16 x 16", &small, table.get(), 4},
        {"no table and no current table", columns.get(), nullptr, 4},
        {"8-bit table", columns.get(), &table8, 4},
        {"fewer pairs than corners", columns.get(), table.get(), 3},
    };
    for (const Case& c : cases) {
        Surface s(2, 40, 30);
        CornerBlock block = Block(kSquare, kSquarePairs);
        texture.texture = c.texture;
        texture.shadeTable = c.table;
        texture.pairs.resize(static_cast<size_t>(c.pairs));
        EXPECT_EQ(DrawPolygon(s.Raster(), block, kSquare.points.data(), kSquare.Count()), 0) << c.what;
        EXPECT_EQ(s.TouchedCount(), 0) << c.what;
    }
    // A null block table falls back on the current one when there is one.
    texture.texture = columns.get();
    texture.shadeTable = nullptr;
    SetRasterShadeTables(nullptr, nullptr, table.get());
    SetRasterColourMode(2);
    Surface s(2, 40, 30);
    EXPECT_EQ(DrawPolygon(s.Raster(), Block(kSquare, kSquarePairs), kSquare.points.data(), kSquare.Count()), 1);
    EXPECT_EQ(s.TouchedCount(), 121);
    EXPECT_EQ(DrawPolygon(s.Raster(), CornerBlock(), kSquare.points.data(), kSquare.Count()), 0);
}

TEST_F(DrawPolygonTest, PolygonsBeyondTheWorkingAreaAreSkipped)
{
    // 21 corners: more than the drawer holds.
    std::vector<std::pair<int32_t, int32_t>> many;
    Polygon p{};
    for (int i = 0; i < 21; ++i) {
        ScreenPoint point;
        point.x = 10 + i;
        point.y = 10 + i / 2;
        RasterCorner corner;
        corner.vertex = i;
        p.points.push_back(point);
        p.corners.push_back(corner);
    }
    Surface s(2, 64, 64);
    CornerBlock block = Block(p, {});
    texture.pairs.assign(21, TexturePair{});
    EXPECT_EQ(DrawPolygon(s.Raster(), block, p.points.data(), p.Count()), 0);

    // A convex polygon of 20 corners at distinct heights: more than 12 steps.
    Polygon q{};
    for (int i = 0; i < 20; ++i) {
        const double a = 6.283185307179586 * i / 20 + 0.1;
        ScreenPoint point;
        point.x = 32 + static_cast<int32_t>(std::lround(25 * std::cos(a)));
        point.y = 32 + static_cast<int32_t>(std::lround(25 * std::sin(a)));
        RasterCorner corner;
        corner.vertex = i;
        q.points.push_back(point);
        q.corners.push_back(corner);
    }
    CornerBlock qb = Block(q, {});
    texture.pairs.assign(20, TexturePair{});
    EXPECT_EQ(DrawPolygon(s.Raster(), qb, q.points.data(), q.Count()), 0);
    // Twelve corners (at most 11 steps) still draw.
    Polygon r{};
    for (int i = 0; i < 12; ++i) {
        const double a = 6.283185307179586 * i / 12 + 0.1;
        ScreenPoint point;
        point.x = 32 + static_cast<int32_t>(std::lround(25 * std::cos(a)));
        point.y = 32 + static_cast<int32_t>(std::lround(25 * std::sin(a)));
        RasterCorner corner;
        corner.vertex = i;
        r.points.push_back(point);
        r.corners.push_back(corner);
    }
    Surface big(2, 64, 64);
    CornerBlock rb = Block(r, {});
    texture.pairs.assign(12, TexturePair{});
    EXPECT_EQ(DrawPolygon(big.Raster(), rb, r.points.data(), r.Count()), 1);
    EXPECT_GT(big.TouchedCount(), 1500);
    // A corner naming a vertex outside the points.
    CornerBlock bad = Block(kSquare, kSquarePairs);
    bad.corners[2].vertex = 4;
    EXPECT_EQ(DrawPolygon(s.Raster(), bad, kSquare.points.data(), kSquare.Count()), 0);
    EXPECT_EQ(s.TouchedCount(), 0);
}

TEST_F(DrawPolygonTest, PainterOrderOverdrawsWithRowZero)
{
    SetRasterTextureMode(0);
    SetRasterShadingMode(2);
    Surface s(2, 40, 30);
    ASSERT_EQ(DrawPolygon(s.Raster(), Block(kSquare, kSquarePairs, 20 << 16), kSquare.points.data(), kSquare.Count()),
              1);
    // Row 0 of the table, whatever the light and shading mode.
    EXPECT_EQ(s.At(10, 10), 0u);
    EXPECT_EQ(s.At(20, 15), 9u);
    EXPECT_EQ(s.Runs(20), (std::vector<std::pair<int32_t, int32_t>>{{10, 20}}));
    // No coverage row is read or written: a second polygon overdraws.
    EXPECT_EQ(s.Mask().Row(15)[0], -4 * 41);
    texture.texture = rows.get();
    const Polygon over{{15, 12}, {30, 12}, {30, 18}, {15, 18}};
    ASSERT_EQ(DrawPolygon(s.Raster(), Block(over, {{0, 7 * kOne}, {0, 7 * kOne}, {0, 7 * kOne}, {0, 7 * kOne}}),
                          over.points.data(), over.Count()),
              1);
    EXPECT_EQ(s.At(15, 15), 7u);
    EXPECT_EQ(s.At(14, 15), 3u);

    // Transparent: texel 0 leaves the pixel; the next pixel gets its own texel.
    texture.kind = 4;
    auto stripes = MakeTexture([](int x, int) { return x % 2 ? x : 0; });
    texture.texture = stripes.get();
    const Polygon line{{0, 25}, {9, 25}, {9, 26}, {0, 26}};
    ASSERT_EQ(DrawPolygon(s.Raster(), Block(line, {{0, 0}, {9 * kOne, 0}, {9 * kOne, 0}, {0, 0}}), line.points.data(),
                          line.Count()),
              1);
    // u steps by 9 x 65536 x R(9) >> 30 = 65535 per pixel: columns 0,0,1,..,8.
    EXPECT_TRUE(s.Untouched(0, 25));
    EXPECT_TRUE(s.Untouched(1, 25));
    EXPECT_EQ(s.At(2, 25), 1u);
    EXPECT_TRUE(s.Untouched(3, 25));
    EXPECT_EQ(s.At(4, 25), 3u);
}

TEST_F(DrawPolygonTest, PainterSpansOfOnePixelAndWrappingU)
{
    SetRasterTextureMode(0);
    // A one-pixel-wide column: every span is one pixel and takes the left u.
    const Polygon thin{{5, 2}, {5, 2}, {5, 6}, {5, 6}};
    Surface s(2, 40, 30);
    ASSERT_EQ(DrawPolygon(s.Raster(), Block(thin, {{77 * kOne, 0}, {200 * kOne, 0}, {200 * kOne, 0}, {77 * kOne, 0}}),
                          thin.points.data(), thin.Count()),
              1);
    for (int y = 2; y <= 6; ++y)
        EXPECT_EQ(s.Runs(y), (std::vector<std::pair<int32_t, int32_t>>{{5, 5}})) << y;
    EXPECT_EQ(s.At(5, 4), 77u);

    // u from 255.5 by one texel per pixel: columns 255, 0, 1, ...
    const Polygon strip{{10, 10}, {13, 10}, {13, 11}, {10, 11}};
    const int32_t u0 = 255 * kOne + kOne / 2;
    const int32_t u1 = u0 + 3 * kOne + 3;  // (3 x 65536 + 3) x R(3) >> 30 = 65536 per pixel
    ASSERT_EQ(DrawPolygon(s.Raster(), Block(strip, {{u0, 0}, {u1, 0}, {u1, 0}, {u0, 0}}), strip.points.data(),
                          strip.Count()),
              1);
    EXPECT_EQ(s.At(10, 10), 255u);
    EXPECT_EQ(s.At(11, 10), 0u);
    EXPECT_EQ(s.At(12, 10), 1u);
}

TEST_F(DrawPolygonTest, OutlineDrawsOnlyTheEdges)
{
    // The outline goes through the 8-bit line drawer, highlighted: colour 255.
    const Polygon triangle{{2, 2}, {12, 2}, {2, 8}};
    Surface s(1, 20, 12);
    CornerBlock block = Block(triangle, {{0, 0}, {0, 0}, {0, 0}});
    block.outline = 1;
    block.textureBlock = nullptr;  // not read for an outline
    EXPECT_EQ(DrawPolygon(s.Raster(), block, triangle.points.data(), triangle.Count()), 1);
    EXPECT_EQ(s.Runs(2), (std::vector<std::pair<int32_t, int32_t>>{{2, 12}}));
    EXPECT_EQ(s.Runs(5), (std::vector<std::pair<int32_t, int32_t>>{{2, 2}, {7, 7}}));
    EXPECT_EQ(s.At(2, 5), 255u);
    EXPECT_EQ(s.Mask().Row(5)[0], -4 * 21);
}

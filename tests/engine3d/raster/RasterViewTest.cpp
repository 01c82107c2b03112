// The span-buffer view: which pixels a polygon covers under its edge rule
// (line trunc(top y) + 1 on row trunc(top y), x taken at each line), which
// texel and light level each pixel takes in the four operations, coverage,
// half height, the perspective subdivision, and the polygons it refuses.
//
// The surface is 64 x 48 pixels. The camera projects with scale 64 and
// centre (32, 24); every corner lies at depth 64, so screen (x, y) is the
// view position (x - 32, 64, 24 - y). The texture's texel (x, y) is
// (y & 15) << 4 | (x & 15) and the shading table's entry (L, c) is
// (L << 8) | c, so every pixel shows its texel's row and column and its
// level.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine3d/math/Random.h"
#include "engine3d/raster/DrawPolygon.h"
#include "engine3d/raster/RasterView.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "tests/engine3d/support/RasterFixture.h"

using namespace rastertest;

namespace {

constexpr int32_t kOne = 1 << 16;
constexpr float kDepth = 64.0f;

class RasterViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateRenderContext();
        ResetRaster();
        texture = MakeTexture([](int x, int y) { return ((y & 15) << 4) | (x & 15); });
        table = MakeLevelTable16();
        camera.scale.Set(64.0f, 1.0f, -64.0f);
        camera.centre.Set(32.0f, 1.0f, 24.0f);
        View().SetCamera(&camera);
        View().SetSurface(surface.Raster());
        tb.texture = texture.get();
        tb.shadeTable = table.get();
        block.textureBlock = &tb;
        block.flatLight = 7 << 16;
    }

    RasterView& View() { return RenderContext().rasterView; }
    VertexBuffer& Buffer() { return *RenderContext().currentVertexBuffer; }

    // Appends a corner at screen (x, y), depth 64, with (u, v) in texels.
    void Corner(float x, float y, float u, float v, int32_t light = 0, float depth = kDepth)
    {
        const int32_t i = static_cast<int32_t>(block.corners.size());
        VertexBuffer& vb = Buffer();
        vb.projected[i] = ProjectedVertex{x, depth, y};
        vb.viewPositions[i] = Vector((x - 32.0f) * depth / 64.0f, depth, (24.0f - y) * depth / 64.0f);
        vb.lights[i] = light;
        block.corners.push_back(RasterCorner{i, 0, light});
        tb.pairs.push_back(TexturePair{static_cast<int32_t>(u * kOne), static_cast<int32_t>(v * kOne)});
    }

    // The square (10, 10) - (20, 20), clockwise on the screen, (u, v) =
    // (x - 10, y - 10); lights 8 on the left corners and 18 on the right.
    void Square()
    {
        Corner(10, 10, 0, 0, 8 << 16);
        Corner(20, 10, 10, 0, 18 << 16);
        Corner(20, 20, 10, 10, 18 << 16);
        Corner(10, 20, 0, 10, 8 << 16);
    }

    // The triangle (10, 10), (20, 20), (10, 20), clockwise, (u, v) =
    // (x - 10, y - 10); lights 8, 18, 8.
    void Triangle()
    {
        Corner(10, 10, 0, 0, 8 << 16);
        Corner(20, 20, 10, 10, 18 << 16);
        Corner(10, 20, 0, 10, 8 << 16);
    }

    int Draw(int op)
    {
        switch (op) {
        case 0:
            return View().DrawAffineFlat(block);
        case 1:
            return View().DrawAffineGouraud(block);
        case 2:
            View().SetTextureGradients(block);
            return View().DrawPerspectiveFlat(block, 4);
        default:
            View().SetTextureGradients(block);
            return View().DrawPerspectiveGouraud(block, 4);
        }
    }

    Surface surface{2, 64, 48};
    std::unique_ptr<Texture_3D> texture;
    std::unique_ptr<ShadeTable_3D> table;
    PerspectiveCamera camera;
    TextureBlock tb;
    CornerBlock block;
};

uint32_t Pixel(int32_t level, int32_t row, int32_t column)
{
    return static_cast<uint32_t>(level << 8 | (row & 15) << 4 | (column & 15));
}

} // namespace

// Line F = trunc(10) + 1 = 11 .. 20 go to rows 10..19; each line covers
// floor(10) .. floor(20) - 1. The fixed-point drawer covers the same square
// on lines 10..20, pixels 10..20.
TEST_F(RasterViewTest, SquareCoversRowsAndPixelsTenToNineteen)
{
    Square();
    for (int op = 0; op < 4; ++op) {
        surface.Clear();
        surface.Mask().ResetRows();
        ASSERT_EQ(Draw(op), 1) << op;
        for (int32_t y = 0; y < 48; ++y) {
            const auto runs = surface.Runs(y);
            if (y >= 10 && y <= 19)
                EXPECT_EQ(runs, (std::vector<std::pair<int32_t, int32_t>>{{10, 19}})) << op << " row " << y;
            else
                EXPECT_TRUE(runs.empty()) << op << " row " << y;
        }
    }

    Surface fixed(2, 64, 48);
    ScreenPoint points[4];
    const int32_t xy[4][2] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    for (int i = 0; i < 4; ++i) {
        points[i].x = xy[i][0];
        points[i].y = xy[i][1];
    }
    ASSERT_EQ(DrawPolygon(fixed.Raster(), block, points, 4), 1);
    for (int32_t y = 10; y <= 20; ++y)
        EXPECT_EQ(fixed.Runs(y), (std::vector<std::pair<int32_t, int32_t>>{{10, 20}})) << y;
    EXPECT_EQ(fixed.TouchedCount(), 121);
    EXPECT_EQ(surface.TouchedCount(), 100);
}

// Row r holds line r + 1, where the edges give v = r + 1 - 10; every row of
// the square shows the same columns and levels. The fillers step a 16.16
// difference over d pixels by difference x floor(2^30 / d) >> 30. Affine: u
// runs from the left edge's 0 to the right edge's 10 over 9 steps of
// 655360 x 119304647 >> 30 = 72817 (1.1111 texels), so pixel k shows column
// floor(1.1111 k): 0 to 9. Perspective: the exact values at x + 1, u = 1 at
// x = 11 and 10 at x = 20, stepped by 589824 x 119304647 >> 30 = 65535, one
// unit short of a texel: columns 1, then 1 + k - k / 65536, i.e. k. The
// gouraud light runs from 8 to 18 by the same 72817: levels 8 to 17.
TEST_F(RasterViewTest, SquareTexelsAndLevelsInTheFourOperations)
{
    Square();
    using Row = std::array<int32_t, 10>;
    const Row affineColumns = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Row perspectiveColumns = {1, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Row flatLevels = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    const Row gouraudLevels = {8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    struct Case {
        int op;
        const Row& columns;
        const Row& levels;
    };
    const Case cases[] = {
        {0, affineColumns, flatLevels},
        {1, affineColumns, gouraudLevels},
        {2, perspectiveColumns, flatLevels},
        {3, perspectiveColumns, gouraudLevels},
    };
    for (const Case& c : cases) {
        surface.Clear();
        surface.Mask().ResetRows();
        ASSERT_EQ(Draw(c.op), 1);
        for (int32_t y = 10; y <= 19; ++y)
            for (std::size_t k = 0; k < 10; ++k)
                ASSERT_EQ(surface.At(10 + static_cast<int32_t>(k), y), Pixel(c.levels[k], y - 9, c.columns[k]))
                    << c.op << " " << k << "," << y;
    }
    // The same as literal pixels: affine row 10 begins with texels (row 1)
    // columns 0, 1; the perspective gouraud row with level 8 column 1, level
    // 9 column 1, level 10 column 2 and ends with level 17 column 9.
    surface.Clear();
    surface.Mask().ResetRows();
    Draw(0);
    EXPECT_EQ(surface.At(10, 10), 0x0710u);
    EXPECT_EQ(surface.At(11, 10), 0x0711u);
    EXPECT_EQ(surface.At(19, 19), 0x07A9u);
    surface.Clear();
    surface.Mask().ResetRows();
    Draw(3);
    EXPECT_EQ(surface.At(10, 10), 0x0811u);
    EXPECT_EQ(surface.At(11, 10), 0x0911u);
    EXPECT_EQ(surface.At(12, 10), 0x0A12u);
    EXPECT_EQ(surface.At(19, 10), 0x1119u);
}

// Triangle (10, 10), (20, 20), (10, 20): the right edge has x = line - 10 + 10
// at each line, so row r (line r + 1) covers 10 .. r. Affine: the constant
// du/dx = 65536 and dl/dx = 65536 of the triangle from the left edge on:
// column k and level 8 + k at pixel k.
// Perspective: u = 1 at s = 11 up to u = d + 1 at e = r + 1 over d = r - 10
// pixels, a step of d x 65536 x floor(2^30 / d) >> 30. floor(2^30 / d) x d is
// 2^30 exactly when d is a power of two (1, 2, 4, 8): the step is 65536 and
// pixel k shows column k + 1. For any other d the product falls short of
// 2^30 by less than d, and the step is 65535: column 1 at k = 0, then
// floor(1 + k - k / 65536) = k.
// The gouraud light runs from the left edge's 8 to the right edge's d + 9 by
// (d + 1) x 65536 x floor(2^30 / d) >> 30, i.e. (d + 1) / d levels a pixel,
// a little less unless d is a power of two: level 8 + k for k < d, and at the
// end (k = d) 8 + d + 1 when d is a power of two, else 8 + d.
TEST_F(RasterViewTest, TriangleTexelsAndLevelsInTheFourOperations)
{
    Triangle();
    const auto powerOfTwo = [](int32_t d) { return d == 1 || d == 2 || d == 4 || d == 8; };
    for (int op = 0; op < 4; ++op) {
        surface.Clear();
        surface.Mask().ResetRows();
        ASSERT_EQ(Draw(op), 1) << op;
        EXPECT_EQ(surface.TouchedCount(), 55) << op;
        for (int32_t y = 10; y <= 19; ++y) {
            ASSERT_EQ(surface.Runs(y), (std::vector<std::pair<int32_t, int32_t>>{{10, y}})) << op << " row " << y;
            const int32_t d = y - 10;
            for (int32_t k = 0; k <= d; ++k) {
                int32_t column = k, level = 7;
                if (op >= 2)
                    column = powerOfTwo(d) ? k + 1 : std::max(k, 1);
                if (op == 1)
                    level = 8 + k;
                if (op == 3)
                    level = 8 + k + (k == d && powerOfTwo(d) ? 1 : 0);
                ASSERT_EQ(surface.At(10 + k, y), Pixel(level, y - 9, column)) << op << " " << k << "," << y;
            }
        }
    }
    // Row 13 in perspective: d = 3, step floor(3 x 65536 x floor(2^30 / 3) / 2^30)
    // = 65535: columns 1, 1, 2, 3; row 14 (d = 4): columns 1 to 5.
    surface.Clear();
    surface.Mask().ResetRows();
    Draw(2);
    EXPECT_EQ(surface.At(10, 13), Pixel(7, 4, 1));
    EXPECT_EQ(surface.At(11, 13), Pixel(7, 4, 1));
    EXPECT_EQ(surface.At(12, 13), Pixel(7, 4, 2));
    EXPECT_EQ(surface.At(13, 13), Pixel(7, 4, 3));
    EXPECT_EQ(surface.At(11, 14), Pixel(7, 5, 2));
    EXPECT_EQ(surface.At(14, 14), Pixel(7, 5, 5));
}

TEST_F(RasterViewTest, TopCornerLines)
{
    struct Case {
        float topY;
        int32_t firstRow;  // -1: nothing drawn
    };
    // trunc(0.5) + 1 = 1: row 0. trunc(-0.5) + 1 = 1 as well. trunc(-1) + 1
    // = 0 and trunc(-1.5) + 1 = 0: line 0 would go to row -1, nothing drawn.
    const Case cases[] = {{0.5f, 0}, {0.0f, 0}, {-0.5f, 0}, {-1.0f, -1}, {-1.5f, -1}, {3.9f, 3}};
    for (const Case& c : cases) {
        block.corners.clear();
        tb.pairs.clear();
        Corner(20, c.topY, 0, 0);
        Corner(30, 12, 10, 12);
        Corner(10, 12, 0, 12);
        surface.Clear();
        surface.Mask().ResetRows();
        View().DrawAffineFlat(block);
        int32_t first = -1;
        for (int32_t y = 47; y >= 0; --y)
            if (!surface.Runs(y).empty())
                first = y;
        EXPECT_EQ(first, c.firstRow) << c.topY;
        if (c.firstRow < 0) {
            EXPECT_EQ(surface.TouchedCount(), 0) << c.topY;
        }
    }
}

TEST_F(RasterViewTest, CounterClockwisePolygonsDrawNothing)
{
    // The square and a triangle listed the other way round.
    const float corners[][2] = {{10, 10}, {10, 20}, {20, 20}, {20, 10}};
    for (int shape = 0; shape < 2; ++shape) {
        block.corners.clear();
        tb.pairs.clear();
        if (shape == 0) {
            for (auto& c : corners)
                Corner(c[0], c[1], c[0] - 10, c[1] - 10);
        } else {
            Corner(15, 10, 5, 0);
            Corner(10, 20, 0, 10);
            Corner(20, 20, 10, 10);
        }
        for (int op = 0; op < 4; ++op) {
            surface.Clear();
            surface.Mask().ResetRows();
            Draw(op);
            EXPECT_EQ(surface.TouchedCount(), 0) << shape << " " << op;
        }
    }
}

TEST_F(RasterViewTest, PerspectiveGouraudWithEqualLightsEqualsFlat)
{
    // A receding quad with all corner lights 13.5.
    Corner(12, 8, 0, 0, 13 << 16 | 0x8000, 40);
    Corner(50, 14, 37, 0, 13 << 16 | 0x8000, 120);
    Corner(44, 40, 37, 29, 13 << 16 | 0x8000, 90);
    Corner(6, 30, 0, 29, 13 << 16 | 0x8000, 30);
    View().SetTextureGradients(block);
    ASSERT_EQ(View().DrawPerspectiveGouraud(block, 3), 1);
    EXPECT_EQ(block.flatLight, 13 << 16 | 0x8000);
    const std::vector<uint8_t> gouraud = surface.Bytes();
    surface.Clear();
    surface.Mask().ResetRows();
    block.flatLight = 13 << 16 | 0x8000;
    ASSERT_EQ(View().DrawPerspectiveFlat(block, 3), 1);
    EXPECT_EQ(surface.Bytes(), gouraud);
    EXPECT_GT(surface.TouchedCount(), 600);
}

// A quad receding from depth 30 at its bottom to 300 at its top, texture
// repeated 8 times across: pinned by golden hashes at subdivision 4 and 5.
// At the start of each segment (every 2^n pixels from xl) the texel is the
// exact perspective one at x + 1.
TEST_F(RasterViewTest, RecedingQuadGoldenHashes)
{
    Surface big(2, 320, 200);
    camera.scale.Set(160.0f, 1.0f, -160.0f);
    camera.centre.Set(160.0f, 1.0f, 100.0f);
    View().SetCamera(&camera);
    View().SetSurface(big.Raster());
    auto checker = MakeTexture([](int x, int y) { return (x / 8 + y / 8) % 2 ? 200 : 17 + (x ^ y) % 64; });
    tb.texture = checker.get();
    // View-space corners of a floor quad 10 units below the eye, from depth
    // 30 to 300.
    const Vector floor[4] = {{-20, 300, -10}, {20, 300, -10}, {20, 30, -10}, {-20, 30, -10}};
    const float uv[4][2] = {{0, 0}, {2048, 0}, {2048, 2048}, {0, 2048}};
    VertexBuffer& vb = Buffer();
    for (int i = 0; i < 4; ++i) {
        vb.viewPositions[i] = floor[i];
        camera.Project(floor[i], vb.projected[i]);
        block.corners.push_back(RasterCorner{i, 0, 0});
        tb.pairs.push_back(TexturePair{static_cast<int32_t>(uv[i][0] * kOne), static_cast<int32_t>(uv[i][1] * kOne)});
    }
    uint64_t hashes[2] = {};
    for (int n = 4; n <= 5; ++n) {
        big.Clear();
        big.Mask().ResetRows();
        ASSERT_EQ(View().SetTextureGradients(block), 1);
        ASSERT_EQ(View().DrawPerspectiveFlat(block, n), 1);
        hashes[n - 4] = rastertest::Fnv1a(big.Bytes());
        EXPECT_GT(big.TouchedCount(), 5000);
        // Segment starts agree with the exact mapping (the ray through
        // (x + 1, y + 1) meeting the floor) on every row, up to texel
        // boundaries closer than float precision.
        int32_t checked = 0;
        for (int32_t y = 0; y < 200; ++y) {
            const auto runs = big.Runs(y);
            if (runs.empty())
                continue;
            for (int32_t x = runs.front().first; x <= runs.front().second; x += 1 << n) {
                const double dx = (x + 1 - 160.0) / 160.0, dz = (y + 1 - 100.0) / -160.0;
                const double t = -10.0 / dz;
                const double u = (t * dx + 20.0) / 40.0 * 2048.0, v = (300.0 - t) / 270.0 * 2048.0;
                const double fu = u - std::floor(u), fv = v - std::floor(v);
                if (fu < 0.01 || fu > 0.99 || fv < 0.01 || fv > 0.99)
                    continue;
                const uint32_t expected =
                    7u << 8 | checker->Texel(static_cast<int32_t>(std::floor(u)), static_cast<int32_t>(std::floor(v)));
                ASSERT_EQ(big.At(x, y), expected) << n << " " << x << "," << y << " " << u << " " << v;
                ++checked;
            }
        }
        EXPECT_GT(checked, 100);
    }
    EXPECT_NE(hashes[0], hashes[1]);
    EXPECT_EQ(hashes[0], 14036030472719138640ull);
    EXPECT_EQ(hashes[1], 2731446335427238149ull);
}

TEST_F(RasterViewTest, CoverageWritesEachPixelOnce)
{
    Square();
    ASSERT_EQ(View().DrawAffineFlat(block), 1);
    const std::vector<uint8_t> first = surface.Bytes();
    // Drawn again with another light: every pixel is covered already.
    block.flatLight = 20 << 16;
    ASSERT_EQ(View().DrawAffineFlat(block), 1);
    EXPECT_EQ(surface.Bytes(), first);
    // A nearer polygon drawn first hides the middle of a later one.
    surface.Clear();
    surface.Mask().ResetRows();
    surface.Mask().ClipRow(surface.Mask().Row(12), 12, 4);
    block.flatLight = 7 << 16;
    View().DrawAffineFlat(block);
    EXPECT_EQ(surface.Runs(12), (std::vector<std::pair<int32_t, int32_t>>{{10, 11}, {16, 19}}));
    // The skipped pixels still advance the texture: column 6 at x = 16.
    EXPECT_EQ(surface.At(16, 12), Pixel(7, 3, 6 * 72817 >> 16));
}

TEST_F(RasterViewTest, HalfHeightWritesEverySecondRow)
{
    Surface tall(2, 64, 48);
    View().SetSurface(tall.Raster());
    View().SetHalfHeight(1);
    EXPECT_EQ(GetSpanHalfHeight(), 1);
    EXPECT_EQ(GetRasterHalfHeight(), 1);
    Corner(10, 3, 0, 0);
    Corner(20, 3, 10, 0);
    Corner(20, 6, 10, 3);
    Corner(10, 6, 0, 3);
    ASSERT_EQ(View().DrawAffineFlat(block), 1);
    // Lines 4, 5, 6 on rows 2 x 3, 2 x 4, 2 x 5.
    for (int32_t y = 0; y < 48; ++y) {
        const bool drawn = y == 6 || y == 8 || y == 10;
        EXPECT_EQ(tall.Runs(y).empty(), !drawn) << y;
    }
    View().SetHalfHeight(0);
}

// A corner projected beyond 32 bits or not a number (the convert gives the
// lowest integer) is held 2^20 pixels off the surface: an edge whose bottom
// lies above its top covers no line, one that spans the surface runs from
// far above it to far below it, and nothing overflows on the way (the
// lowest integer minus the top did).
TEST_F(RasterViewTest, EdgesFromCornersBeyondThirtyTwoBitsStayInRange)
{
    RasterView& view = View();
    const float nan = std::nanf("");
    struct Case {
        float top, bottom;
        bool covers;
        int32_t first, count;
    };
    const Case cases[] = {
        {47.5f, nan, false, 0, 0},
        {47.5f, -3.0e9f, false, 0, 0},
        {47.5f, 3.0e9f, true, 48, 1048576 - 47},
        {-3.0e9f, 3.0e9f, true, -1048575, 2097152},
        {nan, 10.5f, true, -1048575, 1048576 + 10},
    };
    for (const Case& c : cases) {
        view.cornerProjected[0] = {0.0f, 64.0f, c.top};
        view.cornerProjected[1] = {10.0f, 64.0f, c.bottom};
        SpanEdge edges[2];
        const SpanEdge* next = view.AddEdge(edges, 0, 1);
        EXPECT_EQ(next == edges + 1, c.covers) << c.top << " to " << c.bottom;
        if (c.covers) {
            EXPECT_EQ(edges[0].firstLine, c.first) << c.top << " to " << c.bottom;
            EXPECT_EQ(edges[0].lineCount, c.count) << c.top << " to " << c.bottom;
        }
    }
}

TEST_F(RasterViewTest, RefusedPolygons)
{
    Square();
    // No texture, a table of 8-bit rows, no coverage rows, a corner outside
    // the vertex buffer, too many corners: nothing drawn.
    auto table8 = MakeLevelTable8();
    struct Case {
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    const Case cases[] = {
        {[&] { tb.texture = nullptr; }, [&] { tb.texture = texture.get(); }},
        {[&] { tb.shadeTable = table8.get(); }, [&] { tb.shadeTable = table.get(); }},
        {[&] { tb.shadeTable = nullptr; }, [&] { tb.shadeTable = table.get(); }},
        {[&] { surface.Raster().mask = nullptr; View().SetSurface(surface.Raster()); },
         [&] { surface.Raster().mask = &surface.Mask(); View().SetSurface(surface.Raster()); }},
        {[&] { block.corners[2].vertex = VECT::kVertices; }, [&] { block.corners[2].vertex = 2; }},
        {[&] { block.corners[2].vertex = -1; }, [&] { block.corners[2].vertex = 2; }},
    };
    for (const Case& c : cases) {
        c.spoil();
        for (int op = 0; op < 4; ++op)
            EXPECT_EQ(Draw(op), 0) << op;
        EXPECT_EQ(surface.TouchedCount(), 0);
        c.mend();
    }
    // Thirteen corners: more than the view holds.
    block.corners.clear();
    tb.pairs.clear();
    for (int i = 0; i < 13; ++i)
        Corner(30 + 10 * std::cos(i * 0.48f), 20 + 10 * std::sin(i * 0.48f), 0, 0);
    for (int op = 0; op < 4; ++op)
        EXPECT_EQ(Draw(op), 0) << op;
    EXPECT_EQ(surface.TouchedCount(), 0);
}

TEST_F(RasterViewTest, DegenerateMappingIsSkipped)
{
    // Texture coordinates of corners 0..2 on one line: no texture plane.
    Corner(10, 10, 0, 0);
    Corner(20, 10, 5, 5);
    Corner(20, 20, 10, 10);
    Corner(10, 20, 3, 7);
    EXPECT_EQ(View().SetTextureGradients(block), 0);
    EXPECT_FALSE(View().GradientsUsable());
    EXPECT_EQ(View().DrawPerspectiveFlat(block, 4), 0);
    EXPECT_EQ(View().DrawPerspectiveGouraud(block, 4), 0);
    EXPECT_EQ(surface.TouchedCount(), 0);
    // The affine path needs no plane and draws it.
    EXPECT_EQ(View().DrawAffineFlat(block), 1);
    EXPECT_EQ(surface.TouchedCount(), 100);
}

TEST_F(RasterViewTest, TextureAtAndPlanePointFollowTheGradients)
{
    // A tilted quad: (u, v) at each corner's projection is its own.
    Corner(12, 8, 3, 4, 0, 40);
    Corner(50, 14, 40, 4, 0, 120);
    Corner(44, 40, 40, 33, 0, 90);
    ASSERT_EQ(View().SetTextureGradients(block), 1);
    const float uv[3][2] = {{3, 4}, {40, 4}, {40, 33}};
    VertexBuffer& vb = Buffer();
    for (int i = 0; i < 3; ++i) {
        float u = 0, v = 0;
        View().TextureAt(vb.projected[i], u, v);
        EXPECT_NEAR(u, uv[i][0], 1e-3) << i;
        EXPECT_NEAR(v, uv[i][1], 1e-3) << i;
        Vector p;
        View().PlanePointAt(uv[i][0], uv[i][1], p);
        EXPECT_NEAR(p.x, vb.viewPositions[i].x, 1e-3);
        EXPECT_NEAR(p.y, vb.viewPositions[i].y, 1e-3);
        EXPECT_NEAR(p.z, vb.viewPositions[i].z, 1e-3);
    }
}

TEST_F(RasterViewTest, SetCameraTakesTheProjectionAndHalfHeight)
{
    PerspectiveCamera cam;
    cam.scale.Set(200.0f, 1.0f, -150.0f);
    cam.centre.Set(160.5f, 1.0f, 99.75f);
    cam.clipBottom = 199.0f;
    SetSpanHalfHeight(1);
    View().SetCamera(&cam);
    EXPECT_EQ(cam.halfHeight, 1);
    EXPECT_EQ(GetRasterHalfHeight(), 1);
    EXPECT_FLOAT_EQ(View().centreX, 160.5f);
    EXPECT_FLOAT_EQ(View().centreY, 99.75f / 2);
    EXPECT_EQ(View().centreXInt, 160);
    EXPECT_EQ(View().centreYInt, 49);
    EXPECT_FLOAT_EQ(View().xFactor, 65536.0f / 200.0f);
    EXPECT_FLOAT_EQ(View().yFactor, 65536.0f / -75.0f);
    View().SetHalfHeight(0);
    EXPECT_EQ(cam.halfHeight, 0);
    EXPECT_EQ(View().GetHalfHeight(), 0);
    EXPECT_FLOAT_EQ(cam.centre.z, 99.75f);
}

// Where the fixed-point drawers take an edge on each line, worked out by
// hand: an edge leaning inward shows its start corner on its first line and
// then lies half a step behind whole steps (its accumulator starts at
// start - (step >> 1)), so an odd step is not rounded twice; an inward edge
// that continues after a step of one line is still half a step behind. The
// same walk serves every family, for x, u, v and the light alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine3d/raster/ColourPolygon.h"
#include "engine3d/raster/DrawPolygon.h"
#include "tests/engine3d/support/RasterFixture.h"

using namespace rastertest;

namespace {

using Runs = std::vector<std::pair<int32_t, int32_t>>;

struct Family {
    const char* name;
    bool textured;
    int textureMode;
    int shadingMode;
    int kind;
};

const Family kFamilies[] = {
    {"textured flat", true, 1, 1, 0},
    {"textured gouraud", true, 1, 2, 0},
    {"textured transparent", true, 1, 1, 4},
    {"painter's", true, 0, 1, 0},
    {"painter's transparent", true, 0, 1, 4},
    {"untextured flat", false, 1, 1, 0},
    {"untextured gouraud", false, 1, 2, 0},
};

constexpr int32_t kColour = 100;

class WalkSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRaster();
        // Texel = row + 1 (no texel 0: the transparent families draw it all).
        rows = MakeTexture([](int, int y) { return y + 1; });
        table16 = MakeLevelTable16();
        table8 = MakeLevelTable8();
        SetRasterShadeTables(table8.get(), nullptr, nullptr);
        SetRasterColourMode(0);
    }

    // Draws p with v and the light both at vl[i] on corner i, u 0.
    int Draw(const Family& f, Surface& s, const Polygon& p, const std::vector<int32_t>& vl)
    {
        SetRasterTextureMode(f.textureMode);
        SetRasterShadingMode(f.shadingMode);
        std::vector<RasterCorner> corners = p.corners;
        for (size_t i = 0; i < corners.size(); ++i)
            corners[i].light = vl[i];
        if (!f.textured) {
            ColourCornerBlock block;
            block.colour = kColour;
            block.flatLight = 0;
            block.corners = corners;
            return f.shadingMode == 2 ? DrawGouraudPolygon(s.Raster(), block, p.points.data(), p.Count())
                                      : DrawFlatPolygon(s.Raster(), block, p.points.data(), p.Count());
        }
        tb.texture = rows.get();
        tb.shadeTable = table16.get();
        tb.kind = f.kind;
        tb.pairs.clear();
        for (int32_t v : vl)
            tb.pairs.push_back({0, v});
        CornerBlock block;
        block.textureBlock = &tb;
        block.flatLight = 0;
        block.corners = corners;
        return DrawPolygon(s.Raster(), block, p.points.data(), p.Count());
    }

    // The pixel of a family for texture row / light level m (both alike in
    // these polygons): texel m + 1 at level 0, at level m in gouraud.
    static uint32_t Pixel(const Family& f, uint32_t m)
    {
        if (!f.textured)
            return f.shadingMode == 2 ? kColour + m : kColour;
        return (f.shadingMode == 2 && f.textureMode == 1 ? m << 8 : 0) | (m + 1);
    }

    std::unique_ptr<Texture_3D> rows;
    std::unique_ptr<ShadeTable_3D> table16, table8;
    TextureBlock tb;
};

} // namespace

TEST_F(WalkSteps, AnOddInwardStepDecidesAPixel)
{
    // Both edges lean inward over three lines: left (10, 10) to (11, 13),
    // right (20, 10) to (19, 13). With R(3) = 357913941 the left x step is
    // 357913941 >> 14 = 21845 and the right one -21846 + 1 = -21845; half
    // steps 10922 and -10923. Edge biases 0xD555 and 0x2AAA put the edges'
    // starts at 10 + 54613/65536 = 709973 and 21 + 10922/65536 = 1387178.
    //   line 10 (the corners): 709973 -> 10, 1387178 -> 21: pixels 10..20;
    //   line 11: 709973 + 21845 - 10922 = 720896 = 11.0 exactly, and
    //            1387178 - 21845 + 10923 = 1376256 = 21.0: pixels 11..20
    //            (half a step after the start, 720895 and 1376255, would
    //            give 10..19);
    //   line 12: 742741 -> 11, 1354411 -> 20: pixels 11..19;
    //   line 13, closing, a whole step each: 764586 -> 11, 1332566 -> 20.
    // v and the light run from 54613 at the top corners to 54613 + 65536 at
    // the bottom ones: steps 65536 x R(3) >> 30 = 21845 on both edges, which
    // follow their x. Line 11 lands on 54613 + 21845 - 10922 = 65536 on both
    // edges, so its whole span takes row (level) 1; line 10 takes 0, lines
    // 12 and 13 (87381, 109226) take 1.
    const Polygon quad{{10, 10}, {20, 10}, {19, 13}, {11, 13}};
    const std::vector<int32_t> vl{54613, 54613, 54613 + 65536, 54613 + 65536};
    const Runs expected[4] = {{{10, 20}}, {{11, 20}}, {{11, 19}}, {{11, 19}}};
    const uint32_t m[4] = {0, 1, 1, 1};
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        SetRasterEdgeBias(0xD555, 0x2AAA);
        Surface s(f.textured ? 2 : 1, 40, 30);
        ASSERT_EQ(Draw(f, s, quad, vl), 1);
        for (int32_t y = 0; y < 30; ++y) {
            if (y < 10 || y > 13) {
                EXPECT_TRUE(s.Runs(y).empty()) << "line " << y;
                continue;
            }
            ASSERT_EQ(s.Runs(y), expected[y - 10]) << "line " << y;
            for (int32_t x = expected[y - 10][0].first; x <= expected[y - 10][0].second; ++x)
                EXPECT_EQ(s.At(x, y), Pixel(f, m[y - 10])) << x << ", " << y;
        }
    }
}

TEST_F(WalkSteps, AnInwardEdgeContinuesHalfAStepBehind)
{
    // The left edge (10, 10) to (13, 16) leans inward; the right chain turns
    // at (21, 11), so the first step has one line and the left edge
    // continues into the second. Its step is 3 x R(6) >> 14 = 536870913 >>
    // 14 = 32768; with the left bias 0x8000 it starts at 10.5. Line 11 takes
    // it at 10.5 + 32768 - 16384 = 10.75 (where the edge is half a line above
    // the line): pixel 10. A whole step from its start (11.0) would lose it.
    // The right edge (21, 11) to (16, 16) is new on line 11 and leans inward:
    // its start 22.0, so line 11 ends at pixel 21.
    const Polygon p{{10, 10}, {20, 10}, {21, 11}, {16, 16}, {13, 16}};
    const std::vector<int32_t> vl(5, 0);
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        SetRasterEdgeBias(0x8000, 0x0000);
        Surface s(f.textured ? 2 : 1, 40, 30);
        ASSERT_EQ(Draw(f, s, p, vl), 1);
        EXPECT_EQ(s.Runs(10), (Runs{{10, 20}}));
        EXPECT_EQ(s.Runs(11), (Runs{{10, 21}}));
    }
}

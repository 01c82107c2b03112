// Golden hashes of two fixed scenes drawn from seeded lists of polygons: one
// with the 8-bit untextured drawers, one with the 16-bit textured drawer in
// every family. They pin the drawers' pixels against accidental change; a
// deliberate change of a rounding rule changes them and must be explained.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine3d/math/Random.h"
#include "engine3d/raster/ColourPolygon.h"
#include "engine3d/raster/DrawPolygon.h"
#include "engine3d/raster/RasterLine.h"
#include "tests/engine3d/support/RasterFixture.h"

using namespace rastertest;

namespace {

// A triangle or quadrilateral around a random centre, corners listed
// clockwise on the screen (a few reach past the canvas edges).
Polygon RandomPolygon(int32_t width, int32_t height)
{
    const int32_t cx = Between(-20, width + 20), cy = Between(-20, height + 20);
    const int32_t r = Between(3, 60);
    const int corners = Between(3, 4);
    Polygon p{};
    for (int i = 0; i < corners; ++i) {
        // Angles spread around the circle in order (clockwise on the screen).
        const int32_t a = i * (360 / corners) + Between(0, 40);
        static const int32_t kSin[] = {0, 64, 111, 128, 111, 64, 0, -64, -111, -128, -111, -64};
        const int32_t k = (a / 30) % 12;
        ScreenPoint s;
        s.x = cx + r * kSin[(k + 3) % 12] / 128;
        s.y = cy + r * kSin[k] / 128;
        RasterCorner c;
        c.vertex = i;
        const int32_t level = Between(0, 31);
        c.light = level << 16 | Between(0, 0xFFFF);
        p.points.push_back(s);
        p.corners.push_back(c);
    }
    return p;
}

} // namespace

TEST(GoldenScene, EightBitUntexturedScene)
{
    ResetRaster();
    auto table8 = MakeLevelTable8();
    SetRasterShadeTables(table8.get(), nullptr, nullptr);
    SeedRand(8);
    Surface s(1, 320, 200);
    for (int i = 0; i < 150; ++i) {
        const Polygon p = RandomPolygon(320, 200);
        ColourCornerBlock b;
        b.colour = Between(0, 200);
        b.flatLight = Between(0, 31) << 16;
        b.corners = p.corners;
        const int kind = Rand() % 8;
        SetRasterShadingMode(kind < 3 ? 1 : 2);
        if (kind == 0) {
            DrawLine(s.Raster(), b, p.points.data(), p.Count());
        } else if (kind == 1) {
            DrawPoint(s.Raster(), b, p.points.data(), p.Count());
        } else if (kind < 5) {
            DrawFlatPolygon(s.Raster(), b, p.points.data(), p.Count());
        } else {
            DrawGouraudPolygon(s.Raster(), b, p.points.data(), p.Count());
        }
    }
    EXPECT_GT(s.TouchedCount(), 10000);
    EXPECT_EQ(Fnv1a(s.Bytes()), 17316228822752344785ull);
}

TEST(GoldenScene, SixteenBitTexturedScene)
{
    ResetRaster();
    auto table = MakeLevelTable16();
    auto texture = MakeTexture([](int x, int y) { return (x * 3 + y * 5) & 255; });
    auto holes = MakeTexture([](int x, int y) { return ((x / 8 + y / 8) % 3 == 0) ? 0 : x ^ y; });
    SeedRand(16);
    Surface front(2, 320, 200), painter(2, 320, 200);
    for (int i = 0; i < 200; ++i) {
        const Polygon p = RandomPolygon(320, 200);
        TextureBlock tb;
        tb.kind = Rand() % 4 == 0 ? 4 : 0;
        tb.texture = tb.kind == 4 ? holes.get() : texture.get();
        tb.shadeTable = table.get();
        for (int k = 0; k < p.Count(); ++k)
            tb.pairs.push_back({DrawFixed(-512, 512, 14, 1), DrawFixed(-512, 512, 14, 1)});
        CornerBlock b;
        b.textureBlock = &tb;
        b.flatLight = DrawFixed(0, 31, 16, 1);
        b.corners = p.corners;
        SetRasterShadingMode(Rand() % 2 ? 1 : 2);
        SetRasterTextureMode(1);
        DrawPolygon(front.Raster(), b, p.points.data(), p.Count());
        SetRasterTextureMode(0);
        DrawPolygon(painter.Raster(), b, p.points.data(), p.Count());
    }
    EXPECT_GT(front.TouchedCount(), 20000);
    EXPECT_EQ(Fnv1a(front.Bytes()), 10430898777924363901ull);
    EXPECT_EQ(Fnv1a(painter.Bytes()), 7106966224167373491ull);
}

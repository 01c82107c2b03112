// Golden hashes of seeded front-to-back scenes through every drawer that
// covers the coverage rows: the fixed-point drawer in all its families and
// both texture modes, the span-buffer view's four operations with every
// perspective subdivision, and the untextured polygon drawers; on surfaces
// of several sizes, with coverage rows restored from mask pictures, in half
// height and with other edge biases. Each hash takes the pixels, every cell
// of the coverage table (stale cells too) and the drawers' answers. They pin
// the drawers' results, so that no change made for speed can move a pixel
// or a coverage cell; a change of an edge or rounding rule changes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine3d/math/Random.h"
#include "engine3d/raster/ColourPolygon.h"
#include "engine3d/raster/DrawPolygon.h"
#include "engine3d/raster/RasterView.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "tests/engine3d/support/RasterFixture.h"

using namespace rastertest;

namespace {

class Hash {
public:
    void Add(const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            h_ ^= bytes[i];
            h_ *= 0x100000001B3ull;
        }
    }
    void Add(int32_t value) { Add(&value, sizeof value); }
    void Add(Surface& s, int32_t lines)
    {
        const std::vector<uint8_t> bytes = s.Bytes();
        Add(bytes.data(), bytes.size());
        Add(s.Mask().Table(), sizeof(int32_t) * static_cast<size_t>(s.Mask().RowCells()) * lines);
    }
    uint64_t Value() const { return h_; }

private:
    uint64_t h_ = 0xCBF29CE484222325ull;
};

// Coverage rows restored from a mask picture of runs: none, random lengths,
// or a diagonal pattern, line by line.
void RandomMask(Surface& s, int32_t width, int32_t lines)
{
    std::vector<uint8_t> picture(static_cast<size_t>(width) * lines);
    for (int32_t y = 0; y < lines; ++y) {
        const int mode = Rand() % 3;
        uint8_t value = 0;
        for (int32_t x = 0; x < width;) {
            const int32_t n = mode == 1 ? Between(1, 40) : width;
            for (int32_t i = 0; i < n && x < width; ++i, ++x)
                picture[static_cast<size_t>(y) * width + x] = mode == 2 ? ((x * 7 + y) % 53 < 10) : value;
            value ^= 1;
        }
    }
    const MaskSpanCode code = s.Mask().Compile(picture.data(), width);
    MaskSpanCode::Run(code, s.Mask());
}

// A convex polygon of n corners around (cx, cy), clockwise on the screen
// (or, now and then, the other way round); angles in twelfths of a turn
// from a table, so that no library function takes part.
std::vector<ScreenPoint> RandomPolygon(int32_t cx, int32_t cy, int32_t r, int n, bool clockwise)
{
    static const int32_t kSin[] = {0, 64, 111, 128, 111, 64, 0, -64, -111, -128, -111, -64};
    std::vector<ScreenPoint> points;
    const int32_t first = Rand() % 12;
    for (int i = 0; i < n; ++i) {
        const int32_t k = ((clockwise ? first + i * 12 / n : first - i * 12 / n) % 12 + 12) % 12;
        ScreenPoint p;
        p.x = cx + r * kSin[(k + 3) % 12] / 128;
        p.y = cy + r * kSin[k] / 128;
        points.push_back(p);
    }
    return points;
}

// Every draw from the generator is a statement of its own (or sits in a
// sequenced place: a braced list, a condition, a declarator): the language
// leaves open the order in which a call's arguments and the operands of |
// are evaluated, and compilers differ in it, so that two draws in one such
// expression would give each compiler other scenes. Where an order had to be
// chosen, it is the one the pinned hashes were made with (the last argument
// first).

// A polygon of n corners centred within 20 pixels of a width x height
// surface, clockwise nine times in ten.
std::vector<ScreenPoint> DrawPolygonAround(int32_t width, int32_t height, int n)
{
    const bool clockwise = Rand() % 10 != 0;
    const int32_t r = Between(2, 60);
    const int32_t cy = Between(-20, height + 20);
    const int32_t cx = Between(-20, width + 20);
    return RandomPolygon(cx, cy, r, n, clockwise);
}

} // namespace

TEST(FrontToBackScene, FixedPointDrawer)
{
    auto texture = MakeTexture([](int x, int y) { return (x * 3 + y * 5 + (x ^ y)) & 255; });
    auto holes = MakeTexture([](int x, int y) { return ((x / 3 + y / 5) % 3 == 0) ? 0 : (x ^ (y * 3)) & 255; });
    auto table = MakeLevelTable16();
    SeedRand(31);
    Hash hash;
    int32_t touched = 0;
    for (int scene = 0; scene < 6; ++scene) {
        ResetRaster();
        if (scene % 3 == 1)
            SetRasterEdgeBias(0xC000, 0x4000);
        else if (scene % 3 == 2) {
            const uint16_t right = static_cast<uint16_t>(Rand() * 2);
            const uint16_t left = static_cast<uint16_t>(Rand() * 2);
            SetRasterEdgeBias(left, right);
        }
        const bool half = scene % 4 == 3;
        SetRasterHalfHeight(half ? 1 : 0);
        const int32_t width = scene == 0 ? 320 : Between(20, 300), height = scene == 0 ? 200 : Between(10, 200);
        const int32_t lines = half ? 2 * height : height;
        Surface s(2, width, height, lines);
        if (scene % 2 == 1)
            RandomMask(s, width, lines);
        for (int i = 0; i < 300; ++i) {
            const int n = Between(3, 6);
            const std::vector<ScreenPoint> points = DrawPolygonAround(width, height, n);
            TextureBlock tb;
            tb.kind = Rand() % 4 == 0 ? 4 : Between(0, 3);
            tb.texture = tb.kind == 4 ? holes.get() : texture.get();
            tb.shadeTable = table.get();
            CornerBlock block;
            for (int k = 0; k < n; ++k) {
                const bool wide = Rand() % 3 == 0;
                tb.pairs.push_back({wide ? DrawFixed(-512, 512, 14, 1) : (Rand() % 256) << 16,
                                    wide ? DrawFixed(-512, 512, 14, 1) : (Rand() % 256) << 16});
                RasterCorner c;
                c.vertex = k;
                c.light = Rand() % 8 == 0 ? Between(-40, 40) << 16 : DrawFixed(0, 31, 16, 2);
                block.corners.push_back(c);
            }
            block.textureBlock = &tb;
            block.flatLight = Rand() % 8 == 0 ? Between(-5, 40) << 16 : DrawFixed(0, 31, 16, 1);
            SetRasterShadingMode(Between(0, 2));
            SetRasterTextureMode(Rand() % 6 == 0 ? 0 : 1);
            hash.Add(DrawPolygon(s.Raster(), block, points.data(), n));
        }
        hash.Add(s, lines);
        touched += s.TouchedCount();
    }
    EXPECT_GT(touched, 100000);
    EXPECT_EQ(hash.Value(), 1811941801818333967ull);
}

TEST(FrontToBackScene, UntexturedDrawers)
{
    auto table8 = MakeLevelTable8();
    SeedRand(32);
    Hash hash;
    int32_t touched = 0;
    for (int scene = 0; scene < 4; ++scene) {
        ResetRaster();
        SetRasterShadeTables(table8.get(), nullptr, nullptr);
        if (scene % 2 == 1)
            SetRasterEdgeBias(0xC000, 0x4000);
        const bool half = scene == 3;
        SetRasterHalfHeight(half ? 1 : 0);
        const int32_t width = Between(20, 300), height = Between(10, 200);
        const int32_t lines = half ? 2 * height : height;
        Surface s(1, width, height, lines);
        if (scene % 2 == 0)
            RandomMask(s, width, lines);
        for (int i = 0; i < 200; ++i) {
            const int n = Between(3, 6);
            const std::vector<ScreenPoint> points = DrawPolygonAround(width, height, n);
            ColourCornerBlock block;
            block.colour = Between(0, 255);
            block.flatLight = DrawFixed(0, 31, 16, 1);
            for (int k = 0; k < n; ++k) {
                RasterCorner c;
                c.vertex = k;
                c.light = DrawFixed(0, 31, 16, 2);
                block.corners.push_back(c);
            }
            SetRasterShadingMode(Between(0, 2));
            hash.Add(Rand() % 2 ? DrawFlatPolygon(s.Raster(), block, points.data(), n)
                                : DrawGouraudPolygon(s.Raster(), block, points.data(), n));
        }
        hash.Add(s, lines);
        touched += s.TouchedCount();
    }
    EXPECT_GT(touched, 40000);
    EXPECT_EQ(hash.Value(), 546718229736885871ull);
}

TEST(FrontToBackScene, SpanBufferView)
{
    CreateRenderContext();
    auto texture = MakeTexture([](int x, int y) { return (x * 3 + y * 5 + (x ^ y)) & 255; });
    auto table = MakeLevelTable16();
    VertexBuffer vertices;
    vertices.Allocate(16, 1, 1);
    VECT& vect = RenderContext();
    vect.currentVertexBuffer = &vertices;
    RasterView& view = vect.rasterView;
    SeedRand(33);
    Hash hash;
    int32_t touched = 0;
    for (int scene = 0; scene < 6; ++scene) {
        ResetRaster();
        const bool half = scene % 4 == 3;
        const int32_t width = scene == 0 ? 320 : Between(20, 300), height = scene == 0 ? 200 : Between(10, 200);
        const int32_t lines = half ? 2 * height : height;
        PerspectiveCamera camera;
        const float scale = static_cast<float>(Between(50, 400));
        camera.scale.Set(scale, 1.0f, -scale);
        const int32_t centreY = height / 2 + Between(-10, 10);
        const int32_t centreX = width / 2 + Between(-10, 10);
        camera.centre.Set(static_cast<float>(centreX), 1.0f, static_cast<float>(centreY));
        view.SetCamera(&camera);
        view.SetHalfHeight(half ? 1 : 0);
        Surface s(2, width, height, lines);
        if (scene % 2 == 1)
            RandomMask(s, width, lines);
        view.SetSurface(s.Raster());
        for (int i = 0; i < 300; ++i) {
            // Corners at hundredths of a pixel inside the surface, clockwise
            // about a centre (the patches clip in 3D before drawing).
            const int n = Rand() % 3 == 0 ? Between(4, 8) : 3;
            const int32_t r = 100 * Between(1, 60);
            const int32_t cy = Between(0, 100 * height);
            const int32_t cx = Between(0, 100 * width);
            const std::vector<ScreenPoint> around = RandomPolygon(cx, cy, r, n, true);
            TextureBlock tb;
            tb.texture = texture.get();
            tb.shadeTable = table.get();
            CornerBlock block;
            const int32_t sameLight = Rand() % 3 == 0 ? Between(0, 31) << 16 : -1;
            for (int k = 0; k < n; ++k) {
                const float x = static_cast<float>(std::min(std::max(around[k].x, 0), 100 * width - 1)) / 100.0f;
                const float y = static_cast<float>(std::min(std::max(around[k].y, 0), 100 * height - 1)) / 100.0f;
                const float depth = static_cast<float>(Between(20, 220));
                vertices.projected[k] = ProjectedVertex{x, depth, y};
                vertices.viewPositions[k] =
                    Vector((x - camera.centre.x) * depth / scale, depth, (y - camera.centre.z) * depth / -scale);
                const int32_t light = sameLight >= 0 ? sameLight : DrawFixed(0, 31, 16, 2);
                vertices.lights[k] = light;
                block.corners.push_back(RasterCorner{k, 0, light});
                tb.pairs.push_back({DrawFixed(-300, 300, 16, 2), DrawFixed(-300, 300, 16, 2)});
            }
            block.textureBlock = &tb;
            block.flatLight = DrawFixed(0, 31, 16, 1);
            const int op = Rand() % 4;
            if (op == 0) {
                hash.Add(view.DrawAffineFlat(block));
            } else if (op == 1) {
                hash.Add(view.DrawAffineGouraud(block));
            } else {
                view.SetTextureGradients(block);
                const int exponent = Between(0, 6);
                hash.Add(op == 2 ? view.DrawPerspectiveFlat(block, exponent) : view.DrawPerspectiveGouraud(block, exponent));
            }
            hash.Add(block.flatLight);
        }
        hash.Add(s, lines);
        touched += s.TouchedCount();
        view.SetCamera(nullptr);
    }
    vect.currentVertexBuffer = &vect.vertexBuffer;
    EXPECT_GT(touched, 60000);
    EXPECT_EQ(hash.Value(), 12218753353071149865ull);
}

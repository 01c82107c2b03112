// Filling a 640 x 480 16-bit canvas with about 2,000 seeded textured
// triangles through the fixed-point drawer, front to back against the
// coverage rows (reset every iteration): flat, gouraud and transparent
// families, a scene of depth complexity 4, and a scene whose every span is
// already covered (the cost of rejecting hidden spans).
#include "bench/FrameCopy.h"
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/canvas/Palette.h"
#include "display/canvas/SpanMask.h"
#include "engine3d/math/Random.h"
#include "engine3d/raster/DrawPolygon.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/Texture_3D.h"

namespace {

constexpr int32_t kWidth = 640, kHeight = 480;
constexpr int kTriangles = 2000;

struct Triangle {
    ScreenPoint points[3];
    CornerBlock block;
    TextureBlock texture;
};

struct Scene {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight * 2);
    SpanMask mask{kWidth, kHeight};
    RasterSurface surface;
    std::unique_ptr<Texture_3D> texture = std::make_unique<Texture_3D>(8);
    std::unique_ptr<Texture_3D> holes = std::make_unique<Texture_3D>(8);
    std::unique_ptr<ShadeTable_3D> table;
    std::vector<std::unique_ptr<Triangle>> triangles;

    // kind: 0 flat, 1 gouraud, 2 transparent, 3 a mix of the three. depth:
    // the triangles' total area over the canvas's.
    Scene(int kind, double depth, int count = kTriangles)
    {
        surface = PackedRasterSurface(pixels.data(), 2, kWidth, kHeight, &mask);
        auto* palette = new Palette();
        for (int i = 0; i < 256; ++i)
            palette->SetColour(i, i * 7, i * 21, i * 35);
        table = std::make_unique<ShadeTable_3D>(2, palette);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                texture->Texels()[y * 256 + x] = static_cast<uint8_t>(x ^ y);
                holes->Texels()[y * 256 + x] = (x / 4 + y / 4) % 4 == 0 ? 0 : static_cast<uint8_t>(x + y);
            }
        SeedRand(2024);
        // A triangle inscribed in a circle of radius r has area about 1.3 r^2.
        const double radius = std::sqrt(depth * kWidth * kHeight / count / 1.3);
        for (int i = 0; i < count; ++i) {
            auto t = std::make_unique<Triangle>();
            const double cx = Rand() % kWidth, cy = Rand() % kHeight;
            const double r = radius * (0.5 + Rand() / 32768.0);
            const double a0 = Rand() / 32768.0 * 6.283;
            for (int k = 0; k < 3; ++k) {
                const double a = a0 + k * 2.094 + (Rand() / 32768.0 - 0.5) * 0.6;
                t->points[k].x = static_cast<int32_t>(cx + r * std::cos(a));
                t->points[k].y = static_cast<int32_t>(cy + r * std::sin(a));
                t->texture.pairs.push_back({(Rand() % 256) << 16, (Rand() % 256) << 16});
                t->block.corners.push_back({k, 0, (Rand() % 32) << 16});
            }
            const int family = kind == 3 ? Rand() % 3 : kind;
            t->texture.kind = family == 2 ? 4 : 0;
            t->texture.texture = family == 2 ? holes.get() : texture.get();
            t->texture.shadeTable = table.get();
            t->block.textureBlock = &t->texture;
            t->block.flatLight = 20 << 16;
            triangles.push_back(std::move(t));
        }
    }

    void Draw(int shadingMode)
    {
        SetRasterShadingMode(shadingMode);
        for (auto& t : triangles)
            DrawPolygon(surface, t->block, t->points, 3);
    }

    // Pixels covered on the mask (drawn this frame).
    int64_t Covered()
    {
        int64_t n = 0;
        for (int32_t y = 0; y < kHeight; ++y) {
            const int32_t* row = mask.Row(y);
            for (int32_t c = 0; row[c] != 0;) {
                const int32_t len = (row[c] < 0 ? -row[c] : row[c]) >> 2;
                if (row[c] > 0)
                    n += len;
                c += len;
            }
        }
        return n;
    }
};

void Prepare()
{
    InitRaster();
    SetRasterEdgeBias(0xFFFF, 0);
    SetRasterTextureMode(1);
    SetRasterHalfHeight(0);
}

void RunFill(benchmark::State& state, int kind, int shadingMode, double depth, int count = kTriangles)
{
    Prepare();
    Scene scene(kind, depth, count);
    scene.mask.ResetRows();
    scene.Draw(shadingMode);
    const int64_t pixels = scene.Covered();
    const bench::FrameCopyCounter copies;
    for (auto _ : state) {
        scene.mask.ResetRows();
        scene.Draw(shadingMode);
        benchmark::DoNotOptimize(scene.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * pixels);
    state.counters["pixels"] = static_cast<double>(pixels);
    state.counters["pixel_rate"] =
        benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsIterationInvariantRate);
    copies.Report(state);
}

void BM_FlatTexturedFill(benchmark::State& state) { RunFill(state, 0, 1, 1.0); }
void BM_GouraudTexturedFill(benchmark::State& state) { RunFill(state, 1, 2, 1.0); }
void BM_TransparentTexturedFill(benchmark::State& state) { RunFill(state, 2, 1, 1.0); }
void BM_MixedFillDepthComplexity4(benchmark::State& state) { RunFill(state, 3, 2, 4.0); }
void BM_FlatFillDepthComplexity4(benchmark::State& state) { RunFill(state, 0, 1, 4.0); }
// The same canvas filled by 200 larger triangles: the cost per pixel with
// less of the cost per triangle and per line.
void BM_FlatTexturedFill200(benchmark::State& state) { RunFill(state, 0, 1, 1.0, 200); }

// Every line already covered: each span is rejected by the coverage walk.
void BM_HiddenSpansRejected(benchmark::State& state)
{
    Prepare();
    Scene scene(0, 1.0);
    for (int32_t y = 0; y < kHeight; ++y)
        scene.mask.ClipRow(scene.mask.Row(y), 0, kWidth);
    for (auto _ : state) {
        scene.Draw(1);
        benchmark::DoNotOptimize(scene.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kTriangles);
}

} // namespace

BENCHMARK(BM_FlatTexturedFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GouraudTexturedFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransparentTexturedFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixedFillDepthComplexity4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatFillDepthComplexity4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatTexturedFill200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HiddenSpansRejected)->Unit(benchmark::kMicrosecond);

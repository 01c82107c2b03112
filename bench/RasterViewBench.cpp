// The span-buffer view filling a 640 x 480 16-bit canvas with the raster
// benchmark's set of about 2,000 seeded textured triangles (the same screen
// positions, texture coordinates and lights), front to back against the
// coverage rows (reset every iteration): affine and perspective-correct,
// flat and gouraud. For the perspective operations every corner gets a
// depth between 50 and 150 and the view position that projects onto it.
#include "bench/FrameCopy.h"
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/canvas/Palette.h"
#include "display/canvas/SpanMask.h"
#include "engine3d/math/Random.h"
#include "engine3d/raster/RasterView.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/Texture_3D.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/PerspectiveCamera.h"

namespace {

// With kScale 320 and the centre at (320, 240), screen x 480 at depth 100 is view x (480 - 320) *
// 100 / 320 = 50.
constexpr int32_t kWidth = 640, kHeight = 480;
constexpr int kTriangles = 2000;
constexpr float kScale = 320.0f;

// block.textureBlock points at texture in the same Triangle. Holding each one by unique_ptr keeps
// that address fixed while the vector grows.
struct Triangle {
    CornerBlock block;
    TextureBlock texture;
};

struct Scene {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight * 2);
    SpanMask mask{kWidth, kHeight};
    std::unique_ptr<Texture_3D> texture = std::make_unique<Texture_3D>(8);
    std::unique_ptr<ShadeTable_3D> table;
    // One slot per corner, slot = 3 * i + k, which makes 6000 slots.
    VertexBuffer vertices;
    PerspectiveCamera camera;
    std::vector<std::unique_ptr<Triangle>> triangles;

    Scene()
    {
        CreateRenderContext();
        SetRasterTextureMode(1);
        auto* palette = new Palette();
        for (int i = 0; i < 256; ++i)
            palette->SetColour(i, i * 7, i * 21, i * 35);
        table = std::make_unique<ShadeTable_3D>(2, palette);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                texture->Texels()[y * 256 + x] = static_cast<uint8_t>(x ^ y);

        // The negative z scale turns growing screen y into falling view z. Screen y 360 at depth
        // 100 gives z = (360 - 240) * 100 / -320 = -37.5.
        camera.scale.Set(kScale, 1.0f, -kScale);
        camera.centre.Set(kWidth / 2.0f, 1.0f, kHeight / 2.0f);
        VECT& vect = RenderContext();
        vect.rasterView.SetCamera(&camera);
        vect.rasterView.SetSurface(PackedRasterSurface(pixels.data(), 2, kWidth, kHeight, &mask));
        vertices.Allocate(3 * kTriangles, 1, 1);
        // The context is left pointing at this Scene's buffer, so the destructor must point it
        // back.
        vect.currentVertexBuffer = &vertices;

        // The raster benchmark's triangles (same generator calls in the
        // same order), corners kept inside the canvas as after clipping.
        SeedRand(2024);
        // sqrt(307200 / 2000 / 1.3) ≈ 10.9, the radius for depth complexity 1.
        const double radius = std::sqrt(1.0 * kWidth * kHeight / kTriangles / 1.3);
        for (int i = 0; i < kTriangles; ++i) {
            auto t = std::make_unique<Triangle>();
            // The Rand calls match the raster benchmark's in number and order: a texture pair,
            // then a light, for each corner. The same seed therefore yields the same triangles.
            const double cx = Rand() % kWidth, cy = Rand() % kHeight;
            const double r = radius * (0.5 + Rand() / 32768.0);
            const double a0 = Rand() / 32768.0 * 6.283;
            for (int k = 0; k < 3; ++k) {
                const double a = a0 + k * 2.094 + (Rand() / 32768.0 - 0.5) * 0.6;
                const int32_t slot = 3 * i + k;
                // Clamped to 0.5..639.5 across and 0.5..479.01 down, so a corner at x = -3.2 moves
                // to 0.5.
                const float x = static_cast<float>(std::fmin(std::fmax(cx + r * std::cos(a), 0.5), kWidth - 0.5));
                const float y = static_cast<float>(std::fmin(std::fmax(cy + r * std::sin(a), 0.5), kHeight - 0.99));
                // slot % 101 gives 50..150. Slot 100 is 150 and slot 101 is back at 50.
                const float depth = 50.0f + static_cast<float>(slot % 101);
                vertices.projected[slot] = ProjectedVertex{x, depth, y};
                vertices.viewPositions[slot] = Vector((x - kWidth / 2.0f) * depth / kScale, depth,
                                                      (y - kHeight / 2.0f) * depth / -kScale);
                t->texture.pairs.push_back({(Rand() % 256) << 16, (Rand() % 256) << 16});
                // The same light is stored in the vertex slot and in the corner.
                const int32_t light = (Rand() % 32) << 16;
                vertices.lights[slot] = light;
                t->block.corners.push_back({slot, 0, light});
            }
            t->texture.kind = 0;
            t->texture.texture = texture.get();
            t->texture.shadeTable = table.get();
            t->block.textureBlock = &t->texture;
            t->block.flatLight = 20 << 16;
            triangles.push_back(std::move(t));
        }
    }

    // Both pointers refer to this Scene's members, so they are restored or cleared before those
    // members go.
    ~Scene()
    {
        RenderContext().currentVertexBuffer = &RenderContext().vertexBuffer;
        RenderContext().rasterView.SetCamera(nullptr);
    }

    // op: 0 affine flat, 1 affine gouraud, 2 perspective flat, 3 perspective gouraud.
    void Draw(int op, int n)
    {
        RasterView& view = RenderContext().rasterView;
        for (auto& t : triangles) {
            switch (op) {
            case 0:
                view.DrawAffineFlat(t->block);
                break;
            case 1:
                view.DrawAffineGouraud(t->block);
                break;
            case 2:
                // The perspective operations set the block's texture gradients before each draw. n
                // is passed through unchanged: 4 or 5 from the registrations.
                view.SetTextureGradients(t->block);
                view.DrawPerspectiveFlat(t->block, n);
                break;
            default:
                view.SetTextureGradients(t->block);
                view.DrawPerspectiveGouraud(t->block, n);
                break;
            }
        }
    }

    // A row holds, at each run's first column, an entry whose absolute value shifted right by two
    // is the run's length, positive when the run is covered. The walk jumps by that length and
    // stops at a zero. For example, row[0] = 40 counts 10 pixels and the next entry read is
    // row[10].
    int64_t Covered()
    {
        int64_t count = 0;
        for (int32_t y = 0; y < kHeight; ++y) {
            const int32_t* row = mask.Row(y);
            for (int32_t c = 0; row[c] != 0;) {
                const int32_t len = (row[c] < 0 ? -row[c] : row[c]) >> 2;
                if (row[c] > 0)
                    count += len;
                c += len;
            }
        }
        return count;
    }
};

// One untimed draw against reset rows counts the covered pixels. Each iteration resets the rows
// too; without that, every frame after the first would find its spans already covered.
void RunView(benchmark::State& state, int op, int n)
{
    Scene scene;
    scene.mask.ResetRows();
    scene.Draw(op, n);
    const int64_t pixels = scene.Covered();
    const bench::FrameCopyCounter copies;
    for (auto _ : state) {
        scene.mask.ResetRows();
        scene.Draw(op, n);
        benchmark::DoNotOptimize(scene.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * pixels);
    state.counters["pixels"] = static_cast<double>(pixels);
    // An iteration-invariant rate, reported as covered pixels per second.
    state.counters["pixel_rate"] =
        benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsIterationInvariantRate);
    copies.Report(state);
}

void BM_ViewAffineFlat(benchmark::State& state) { RunView(state, 0, 0); }
void BM_ViewAffineGouraud(benchmark::State& state) { RunView(state, 1, 0); }
void BM_ViewPerspectiveFlat(benchmark::State& state) { RunView(state, 2, static_cast<int>(state.range(0))); }
void BM_ViewPerspectiveGouraud(benchmark::State& state) { RunView(state, 3, static_cast<int>(state.range(0))); }

} // namespace

BENCHMARK(BM_ViewAffineFlat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewAffineGouraud)->Unit(benchmark::kMicrosecond);
// range(0) becomes n. The gouraud operation runs only with 5.
BENCHMARK(BM_ViewPerspectiveFlat)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewPerspectiveGouraud)->Arg(5)->Unit(benchmark::kMicrosecond);

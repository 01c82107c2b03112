// The sea floor's queries and load: the 16.16 height at a position and the
// world ground height, a 20-cell segment march that clears the floor (every
// crossing tested), and loading the demo surface with its tiles, in flat
// and in gouraud mode (which reads the vertex normal file), and the two
// passes over the whole map of a load: the vertex normals (gouraud mode
// without a normal file) and the fold flags. Targets: under 20 ns a height query,
// under 1 us a segment, the load under 30 ms, the normals under 5 ms and the
// fold flags under 1 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/persistence/ClassFactory.h"
#include "base/persistence/NamedCollection.h"
#include "base/strings/TextString.h"
#include "bench/DemoFloor.h"
#include "engine3d/texture/RegisterEngine3dClasses.h"
#include "engine3d/texture/VECT.h"
#include "platform/files/FileSystem.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "terrain/surface/SurfaceMaps.h"
#include "tools/fixturegen/SurfaceFixtures.h"

namespace {

namespace d = fixturegen::demosurface;

using bench::DemoFloor;

void BM_SurfaceHeightAt(benchmark::State& state)
{
    auto surface = DemoFloor();
    const SurfaceQuery& q = surface->Query();
    std::mt19937 random(1);
    std::vector<int32_t> points(2048);
    for (int32_t& p : points)
        p = static_cast<int32_t>(random() & 0x00FFFFFF);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(q.HeightAt(points[i], points[i + 1]));
        i = (i + 2) & 2047;
    }
}
BENCHMARK(BM_SurfaceHeightAt);

void BM_SurfaceGroundHeight(benchmark::State& state)
{
    auto surface = DemoFloor();
    SurfaceQuery& q = surface->Query();
    std::mt19937 random(2);
    std::vector<float> points(2048);
    for (float& p : points)
        p = static_cast<float>(random() % 1000000) * 0.25f;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(q.GroundHeight(points[i], points[i + 1]));
        i = (i + 2) & 2047;
    }
}
BENCHMARK(BM_SurfaceGroundHeight);

void BM_SurfaceSegment20Cells(benchmark::State& state)
{
    // Segments of 20 cells in every direction, above the highest floor (no
    // contact: the march tests every crossing up to the end).
    auto surface = DemoFloor();
    SurfaceQuery& q = surface->Query();
    std::mt19937 random(3);
    struct Segment {
        Vector from, to;
    };
    std::vector<Segment> segments(256);
    for (Segment& s : segments) {
        const float x = static_cast<float>(random() % 256) * d::CellSize, y = static_cast<float>(random() % 256) * d::CellSize;
        const float angle = static_cast<float>(random() % 6283) * 0.001f;
        s.from = Vector(x, y, 230 * d::HeightStep);
        s.to = Vector(x + 20 * d::CellSize * std::cos(angle), y + 20 * d::CellSize * std::sin(angle), 210 * d::HeightStep);
    }
    size_t i = 0;
    int64_t contacts = 0;
    for (auto _ : state) {
        Vector hit;
        contacts += q.IntersectSegment(segments[i].from, segments[i].to, hit);
        i = (i + 1) & 255;
    }
    if (contacts != 0)
        state.SkipWithError("a segment above the floor met it");
}
BENCHMARK(BM_SurfaceSegment20Cells);

void BM_SurfaceVertexNormals(benchmark::State& state)
{
    auto surface = DemoFloor();
    for (auto _ : state) {
        surface->ComputeAllVertexNormals();
        benchmark::DoNotOptimize(surface->VertexNormals());
    }
}
BENCHMARK(BM_SurfaceVertexNormals)->Unit(benchmark::kMicrosecond);

void BM_SurfaceFoldFlags(benchmark::State& state)
{
    auto surface = DemoFloor();
    SurfaceMaps& maps = *surface->Maps();
    for (auto _ : state) {
        maps.UpdateAllFoldFlags(SurfaceMaps::kFoldThreshold);
        benchmark::DoNotOptimize(maps.Fold().Texels());
    }
}
BENCHMARK(BM_SurfaceFoldFlags)->Unit(benchmark::kMicrosecond);

// The demo surface's files below a scratch directory, made the current
// directory while a load benchmark runs.
class DemoFiles {
public:
    DemoFiles()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "undersea-bench-surface-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root_ = pattern;
        if (!fixturegen::SurfaceDataSet().WriteTo(root_.string()))
            std::abort();
        // Aged, so that the file layer trusts its cached listings.
        const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        for (const char* dir : {".", "vfx", "vfx/surface", "vfx/texture"})
            std::filesystem::last_write_time(root_ / dir, old);
    }
    ~DemoFiles() { std::filesystem::remove_all(root_); }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

void LoadDemoSurface(benchmark::State& state, int shadingMode)
{
    const DemoFiles files;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(files.Root());
    RegisterBaseClasses();
    RegisterEngine3dClasses();
    CreateRenderContext();
    VECT& vect = RenderContext();
    vect.SetColourMode(2);
    vect.textures->directory = "vfx\\texture\\";
    vect.shadeTables->directory = "vfx\\texture\\";
    vect.shadingMode = shadingMode;
    for (auto _ : state) {
        // Every load finds its tiles anew, as the first mission of a run does.
        vect.ResetLibraries();
        Surface surface;
        surface.ParseDescription(TextString(fixturegen::kSurfaceDescription), d::HeightStep, 0);
        benchmark::DoNotOptimize(surface.Maps());
    }
    DestroyRenderContext();
    platform::FileSystem::Instance().Cache().Clear();
    std::filesystem::current_path(previous);
}

void BM_SurfaceLoadFlat(benchmark::State& state)
{
    LoadDemoSurface(state, 1);
}
BENCHMARK(BM_SurfaceLoadFlat)->Unit(benchmark::kMillisecond);

void BM_SurfaceLoadGouraud(benchmark::State& state)
{
    LoadDemoSurface(state, 2);
}
BENCHMARK(BM_SurfaceLoadGouraud)->Unit(benchmark::kMillisecond);

} // namespace

// The terrain renderer: one frame of the demo sea floor (Surface::Draw with
// the clearing of the coverage rows before it and the background fill after
// it) through a 640 x 480 camera, cycling through the 32 poses of the pinned
// frames, flat and gouraud, with 50 crates standing round the camera's spot
// (the three test objects among them), at far planes whose footprints come
// near 1000 and 2048 vertices. Target: under 1.2 ms a frame at 2048
// vertices in gouraud light on one core. Counters: the footprint's mean
// and largest vertex count, the far plane, and the frame as a multiple of
// one frame's memcpy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/persistence/ClassFactory.h"
#include "bench/FrameCopy.h"
#include "engine3d/texture/VECT.h"
#include "terrain/render/SurfaceRenderState.h"
#include "terrain/surface/Surface.h"
#include "tools/surfacerender/SurfaceScene.h"

namespace {

// The scene's files below a scratch directory, made the current directory
// while the benchmark runs.
class SceneFiles {
public:
    SceneFiles()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "undersea-bench-draw-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root_ = pattern;
        if (!surfacedemo::SceneDataSet().WriteTo(root_.string()))
            std::abort();
        const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        for (const char* dir : {".", "vfx", "vfx/surface", "vfx/texture", "vfx/module", "vfx/sobjects"})
            std::filesystem::last_write_time(root_ / dir, old);
    }
    ~SceneFiles() { std::filesystem::remove_all(root_); }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

// The largest footprint over the poses at a far plane.
int64_t LargestFootprint(surfacedemo::SurfaceScene& scene, const std::vector<surfacedemo::Pose>& poses)
{
    int64_t largest = 0;
    PerspectiveCamera& camera = scene.Camera();
    for (const surfacedemo::Pose& pose : poses) {
        camera.position = surfacedemo::SurfaceScene::Eye();
        camera.heading.Set(pose.heading);
        camera.pitch.Set(pose.pitch);
        camera.UpdateView();
        largest = std::max(largest, scene.Floor().ComputeFootprint(camera).Vertices());
    }
    return largest;
}

void DrawFrames(benchmark::State& state, int32_t shading, int64_t vertices)
{
    static SceneFiles files;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(files.Root());
    CreateRenderContext();
    {
        surfacedemo::SurfaceScene scene;
        if (!scene.Load()) {
            state.SkipWithError("the scene does not load");
        } else {
            scene.AddCrates(47);
            scene.SetShading(shading);
            const std::vector<surfacedemo::Pose> poses = surfacedemo::StandardPoses();
            // The largest far plane whose footprints all stay within the
            // vertices asked for.
            float lo = 1000.0f, hi = 100000.0f;
            for (int i = 0; i < 40; ++i) {
                const float mid = 0.5f * (lo + hi);
                scene.SetFarPlane(mid);
                (LargestFootprint(scene, poses) <= vertices ? lo : hi) = mid;
            }
            scene.SetFarPlane(lo);
            size_t pose = 0;
            int64_t drawn = 0, frames = 0;
            bench::FrameCopyCounter copies;
            for (auto _ : state) {
                scene.Render(poses[pose]);
                drawn += scene.Floor().RenderState().vertexCount;
                ++frames;
                pose = (pose + 1) % poses.size();
            }
            copies.Report(state);
            state.counters["vertices"] = frames > 0 ? static_cast<double>(drawn) / static_cast<double>(frames) : 0.0;
            state.counters["far"] = lo;
            state.counters["largest"] = static_cast<double>(LargestFootprint(scene, poses));
        }
    }
    DestroyRenderContext();
    ClearClassRegistry();
    std::filesystem::current_path(previous);
}

void BM_SurfaceDraw(benchmark::State& state)
{
    DrawFrames(state, static_cast<int32_t>(state.range(0)), state.range(1));
}
BENCHMARK(BM_SurfaceDraw)
    ->ArgNames({"shading", "vertices"})
    ->Args({1, 1000})
    ->Args({2, 1000})
    ->Args({1, 2048})
    ->Args({2, 2048})
    ->Unit(benchmark::kMillisecond);

} // namespace

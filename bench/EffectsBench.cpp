// The effects' share of a mission frame: the four effect pools full (64
// explosions, 64 shots, 32 pieces of debris, 32 bubbles) in front of the
// camera over the demo sea floor; their updates (one pass of the world
// grid over them) and the whole frame (the updates, then the floor drawn
// with every sprite on it). The pools are topped up between iterations,
// outside the timing. Targets on one core: the updates under 0.1 ms, the
// whole frame under 2 ms.
#include <benchmark/benchmark.h>

#include "bench/ScratchData.h"
#include "display/canvas/SpanMask.h"
#include "engine3d/math/Angle.h"
#include "engine3d/texture/VECT.h"
#include "mission/effects/SOB_BubbleServer.h"
#include "mission/effects/SOB_DebrisServer.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/effects/SOB_ShootServer.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/GridObjects.h"
#include "mission/scenario/Scenario.h"
#include "mission/world/ObjectGrid.h"
#include "terrain/surface/Surface.h"
#include "tools/fixturegen/CollisionFixtures.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/SurfaceFixtures.h"
#include "tools/surfacerender/SurfaceScene.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace d = fixturegen::demosurface;

// The scene's files, the effect data and the collision types below a
// scratch directory, the current directory while the benchmark runs.
fixturegen::DataSet Collisions()
{
    fixturegen::DataSet set;
    const std::string text = fixturegen::CollideText(fixturegen::DemoCollisionTable());
    set.Add("vfx\\sobjects\\collide.des", std::vector<std::uint8_t>(text.begin(), text.end()));
    return set;
}

// A point of the stage in front of the camera: forward and side in world
// units from the eye, up from the plain's floor.
Vector Stage(float forward, float side, float up)
{
    const Vector eye = surfacedemo::SurfaceScene::Eye();
    return Vector(eye.x + side, eye.y + forward, static_cast<float>(d::Plain) * d::HeightStep + up);
}

// Spawns until every pool is full.
void TopUp(Scenario& s, int& turn)
{
    const Vector north(0.0f, 1.0f, 0.0f);
    for (int tries = 0; tries < 64 && s.GetExplosionServer()->Pool().FreeCount() > 0; ++tries, ++turn)
        s.GetExplosionServer()->Spawn(Stage(900.0f + 40.0f * static_cast<float>(turn % 50),
                                            -1200.0f + 37.0f * static_cast<float>(turn % 64), 300.0f),
                                      0.0f, 10 + turn % 27, 10);
    for (int tries = 0; tries < 64 && s.GetShootServer()->Pool().FreeCount() > 0; ++tries, ++turn)
        s.GetShootServer()->Fire(Stage(400.0f, -600.0f + 19.0f * static_cast<float>(turn % 64), 500.0f), north,
                                 1 + turn % 9, nullptr, 0);
    DebrisSpread spread;
    spread.distanceMax = 100.0f;
    spread.headingMin = -Angle::kPi;
    spread.headingMax = Angle::kPi;
    spread.pitchMin = 0.3f;
    spread.pitchMax = 1.2f;
    for (int tries = 0; tries < 32 && s.GetDebrisServer()->Pool().FreeCount() > 0; ++tries, ++turn)
        s.GetDebrisServer()->SpawnWreckage(Stage(1500.0f, -400.0f + 25.0f * static_cast<float>(turn % 32), 400.0f),
                                           spread, 38 + turn % 23, 10);
    for (int tries = 0; tries < 32 && s.GetBubbleServer()->Pool().FreeCount() > 0; ++tries, ++turn)
        s.GetBubbleServer()->Spawn(Stage(300.0f + 10.0f * static_cast<float>(turn % 32),
                                         -200.0f + 13.0f * static_cast<float>(turn % 32), 200.0f),
                                   37, 10);
}

void EffectFrames(benchmark::State& state, bool draw)
{
    static bench::ScratchData files("undersea-bench-effects",
                                    {surfacedemo::SceneDataSet(), fixturegen::EffectDataSet(), Collisions()});
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(files.Root());
    CreateRenderContext();
    {
        surfacedemo::SurfaceScene scene;
        if (!scene.Load()) {
            state.SkipWithError("the scene does not load");
        } else {
            auto floor = std::make_unique<Surface>();
            floor->ParseDescription(TextString(fixturegen::kSurfaceDescription), d::HeightStep, 0);
            Scenario scenario(nullptr);
            scenario.UseSurface(std::move(floor));
            scenario.SetTimeStep(30.0f);
            scenario.SetTime(1.0f);
            scenario.CreateEffectServers();
            ObjectGrid& grid = *scenario.Grid();
            PerspectiveCamera& camera = scene.Camera();
            camera.position = surfacedemo::SurfaceScene::Eye();
            camera.heading.Set(0.0f);
            camera.pitch.Set(-0.25f);
            camera.UpdateView();
            grid.SetViewer(camera.position, 20000.0f);
            int turn = 0;
            TopUp(scenario, turn);
            grid.Update(scenario.Time()); // the spawned objects become active
            std::int64_t live = 0;
            for (auto _ : state) {
                state.PauseTiming();
                TopUp(scenario, turn);
                live += grid.ActiveCount();
                state.ResumeTiming();
                grid.Update(scenario.Time());
                scenario.SetTime(scenario.Time() + scenario.TimeStep());
                if (draw) {
                    SpanMask& mask = *scene.View().Attachment();
                    mask.ResetRows();
                    RenderContext().rasterView.SetCamera(&camera);
                    scenario.GetSurface()->Draw(GridObjects(grid), camera);
                    mask.Fill(scene.View(), 1, surfacedemo::SurfaceScene::Background());
                }
                benchmark::ClobberMemory();
            }
            state.counters["objects"] = benchmark::Counter(static_cast<double>(live) /
                                                           static_cast<double>(std::max<std::int64_t>(1, state.iterations())));
            if (RenderContext().rasterView.camera == &camera)
                RenderContext().rasterView.SetCamera(nullptr);
        }
    }
    DestroyRenderContext();
    std::filesystem::current_path(previous);
}

void BM_EffectsUpdate(benchmark::State& state)
{
    EffectFrames(state, false);
}

void BM_EffectsFrame(benchmark::State& state)
{
    EffectFrames(state, true);
}

} // namespace

BENCHMARK(BM_EffectsUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond);

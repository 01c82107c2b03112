// One frame of the particle field in front of a 480 x 360 16-bit view:
// move, project and plot while the camera flies and turns.
#include <benchmark/benchmark.h>

#include <cstring>

#include "cockpit/ParticleField.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "engine3d/math/Angle.h"
#include "engine3d/math/Random.h"
#include "engine3d/view/PerspectiveCamera.h"

namespace {

void BM_ParticleFieldDraw(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    PixelBuffer buffer(2 * 480, 360);
    std::memset(buffer.Pixels(), 0, static_cast<std::size_t>(buffer.Width()) * buffer.Height());
    Canvas view(&buffer, 0, 0, 480, 360);
    PerspectiveCamera camera(&view, 480, 360);
    camera.SetViewAngle(Angle::kPi / 2);
    camera.nearPlane = 1.0f;
    camera.farPlane = 6000.0f;
    camera.heading.Set(0.3f);
    camera.UpdateView();
    SeedRand(7);
    ParticleField field(200.0f, count);
    float step = 0.0f;
    for (auto _ : state) {
        // A flight ahead and a slow turn, so that particles wrap every frame.
        step += 1.0f;
        camera.position.Set(step * 3.0f, step * 7.0f, 0.0f);
        camera.heading.Set(0.3f + step * 0.001f);
        camera.UpdateView();
        field.Draw(camera);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_ParticleFieldDraw)->Arg(500)->Arg(2000);

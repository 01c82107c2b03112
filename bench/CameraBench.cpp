// Transforming and projecting one model's vertices through a perspective
// camera: the per-model work of every drawn object in every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine3d/math/Angle.h"
#include "engine3d/math/Matrix.h"
#include "engine3d/math/Random.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/PerspectiveCamera.h"

namespace {

void BM_PerspectiveTransformVertices(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    PerspectiveCamera camera(nullptr, 640, 480);
    camera.SetViewport(nullptr, 640, 480);
    camera.SetCentre(640, 480);
    camera.nearPlane = 1.0f;
    camera.farPlane = 10000.0f;
    camera.SetViewAngle(Angle::kPi / 2);
    camera.position.Set(10.0f, -50.0f, 20.0f);
    camera.heading.Set(0.3f);
    camera.pitch.Set(-0.1f);
    camera.roll.Set(0.05f);
    camera.UpdateView();

    // A model of points spread around its origin, placed ahead of the camera
    // and turned on two axes, so that the full product and every clip test run.
    SeedRand(7);
    std::vector<Vector> vertices(count);
    // One draw per statement (a call's arguments are evaluated in an order
    // the language leaves open), z first, so every compiler builds one model.
    for (Vector& v : vertices) {
        const float z = Rand() * (400.0f / 32768.0f) - 200.0f;
        const float y = Rand() * (400.0f / 32768.0f) - 200.0f;
        const float x = Rand() * (400.0f / 32768.0f) - 200.0f;
        v.Set(x, y, z);
    }
    Matrix rotation;
    rotation.SetRotation(Angle(1.0f), Angle(0.4f), Angle(0.0f));
    const Vector modelPosition(0.0f, 600.0f, 0.0f);

    for (auto _ : state) {
        camera.TransformVertices(modelPosition, rotation, vertices.data(), count);
        benchmark::DoNotOptimize(RenderContext().currentVertexBuffer->clipCodes[count - 1]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_PerspectiveTransformVertices)->Arg(800);

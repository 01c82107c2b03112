// The world activity grid's share of a mission frame: every moving active
// object unlinked and linked again (the collision pass), then one grid pass
// (wake, update, park) with the viewer circling the middle of the field, so
// that objects keep being parked and woken; and the neighbourhood query of
// every object.
#include <benchmark/benchmark.h>

#include "engine3d/math/Random.h"
#include "mission/objects/WorldObject.h"
#include "mission/world/ObjectGrid.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kCell = 640.0f;
// A round field 50 cells across; the activation radius covers about 40 % of
// it, and the viewer's circle brings every edge within reach now and then,
// so that the numbers of active and parked objects stay steady.
constexpr float kCentre = 16000.0f;
constexpr float kField = 16000.0f;
constexpr float kRadius = 10000.0f;
constexpr float kOrbit = 8000.0f;
constexpr int kFramesPerOrbit = 600;
constexpr float kStep = 0.02f;

// A craft cruising in a straight line, turning back at the field's edge.
class Cruiser : public WorldObject {
public:
    Cruiser(float x, float y, float vx, float vy)
    {
        node->position = Vector(x, y, 0.0f);
        node->velocity = Vector(vx, vy, 0.0f);
        node->radius = 60.0f;
    }
    std::int32_t Update(float) override
    {
        Vector& p = node->position;
        Vector& v = node->velocity;
        p.x += v.x * kStep;
        p.y += v.y * kStep;
        const float dx = p.x - kCentre, dy = p.y - kCentre;
        if (dx * dx + dy * dy > kField * kField && dx * v.x + dy * v.y > 0.0f) {
            v.x = -v.x;
            v.y = -v.y;
        }
        return 0;
    }
};

struct World {
    // radius: the activation radius (kRadius, or one that holds the whole
    // field).
    World(int count, float radius) : grid(Vector(kCell, kCell, 36.0f)), activation(radius)
    {
        SeedRand(11);
        while (static_cast<int>(objects.size()) < count) {
            // One draw per statement, so that every compiler builds one field.
            const float x = Rand() * (2.0f * kField / 32768.0f) - kField;
            const float y = Rand() * (2.0f * kField / 32768.0f) - kField;
            const float vx = Rand() * (600.0f / 32768.0f) - 300.0f;
            const float vy = Rand() * (600.0f / 32768.0f) - 300.0f;
            if (x * x + y * y <= kField * kField)
                objects.push_back(std::make_unique<Cruiser>(kCentre + x, kCentre + y, vx, vy));
        }
        Viewer();
        // In batches, each parked outside the radius before the next enters,
        // so that the links suffice.
        for (std::size_t i = 0; i < objects.size(); ++i) {
            objects[i]->EnterWorld(grid);
            if (i % 1000 == 999 || i + 1 == objects.size()) {
                Frame();
                Frame();
            }
        }
    }

    void Viewer()
    {
        // Once round the circle every 600 frames: a new cell every few
        // frames.
        const float a = static_cast<float>(frame % kFramesPerOrbit) * (6.2831853f / kFramesPerOrbit);
        grid.SetViewer(Vector(kCentre + kOrbit * std::cos(a), kCentre + kOrbit * std::sin(a), 0.0f), activation);
    }

    void Frame()
    {
        grid.TakeSnapshot();
        for (WorldObject* o : grid.Snapshot()) {
            const Vector& v = o->node->velocity;
            if (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f) {
                grid.Remove(*o);
                grid.Insert(*o);
            }
        }
        Viewer();
        grid.Update(static_cast<float>(frame % 100000) * kStep);
        ++frame;
    }

    ObjectGrid grid;
    float activation;
    std::vector<std::unique_ptr<Cruiser>> objects;
    std::int64_t frame = 0;
};

void BM_ObjectGridFrame(benchmark::State& state)
{
    World world(static_cast<int>(state.range(0)), state.range(1) != 0 ? 1.0e6f : kRadius);
    std::int64_t active = 0, frames = 0;
    for (auto _ : state) {
        world.Frame();
        active += world.grid.ActiveCount();
        ++frames;
    }
    state.counters["active"] = static_cast<double>(active) / static_cast<double>(frames);
    state.counters["parked"] = world.grid.ParkedCount();
    state.counters["refused"] = world.grid.RefusedInserts();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ObjectGridQueries(benchmark::State& state)
{
    World world(2000, kRadius);
    const auto& objects = world.objects;
    std::size_t found = 0;
    for (auto _ : state) {
        for (const auto& o : objects)
            found += world.grid.Query(*o).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations() * 2000);
    state.SetItemsProcessed(state.iterations() * 2000);
}

} // namespace

// Second argument 1: every object active (1800, about as many as the links
// take with nine cells each).
BENCHMARK(BM_ObjectGridFrame)
    ->Args({256, 0})
    ->Args({2000, 0})
    ->Args({256, 1})
    ->Args({1800, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ObjectGridQueries)->Unit(benchmark::kMicrosecond);

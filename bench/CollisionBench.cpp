// The collision pass of a mission frame: every object of the snapshot
// without a contact and re-linked into the cells it now covers, then its
// sweep against the objects of its cells, for 256 and 2000 moving craft at
// one and at eight craft per map cell. Target on one core: 2000 craft at
// one per cell under 1 ms.
#include <benchmark/benchmark.h>

#include "bench/DemoCollisionTypes.h"
#include "bench/DemoFloor.h"
#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/world/ObjectGrid.h"
#include "tools/fixturegen/SurfaceFixtures.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

namespace d = fixturegen::demosurface;

// A craft of one of four parties that keeps its motion of one frame.
class Cruiser : public ScenarioObject {
public:
    explicit Cruiser(std::int32_t partyNumber)
    {
        SetKind(KindCraft, 0, partyNumber);
        InitCollisionMask();
        parkable = 0;
        radiusScale = 1.0f;
    }
    std::int32_t Update(float) override { return 0; }
    void ParseDescription(DescriptionReader&) override {}
};

// The demo collision types, read by the first construction.
void ReadCollisionTypes()
{
    bench::ReadDemoCollisionTypes([] { Cruiser first(0); });
}

// count craft of radius 60 over the plain, perCell of them in each cell of
// a square block of cells, at random places within their cells, each moved
// one frame (20 to 300 units) in a random direction: the grid's active
// objects and its snapshot.
struct Field {
    Field(int count, int perCell) : scenario(nullptr)
    {
        ReadCollisionTypes();
        scenario.UseSurface(bench::DemoFloor());
        SeedRand(21);
        const int cells = (count + perCell - 1) / perCell;
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells))));
        for (int i = 0; i < count; ++i) {
            const int cell = i / perCell;
            const float rx = static_cast<float>(Rand()) / 32768.0f;
            const float ry = static_cast<float>(Rand()) / 32768.0f;
            const float heading = static_cast<float>(Rand()) / 32768.0f * 6.2831855f;
            const float speed = 20.0f + static_cast<float>(Rand()) / 32768.0f * 280.0f;
            const Vector at((static_cast<float>(d::PlainX0 + cell % side) + rx) * d::CellSize,
                            (static_cast<float>(d::PlainY0 + cell / side) + ry) * d::CellSize, 3000.0f);
            auto craft = std::make_unique<Cruiser>(i % 4);
            craft->node->radius = 60.0f;
            craft->Birth(scenario);
            craft->SetMotion(&at, nullptr, 0.0f);
            craft->EnterWorld(*scenario.Grid());
            const Vector step(std::cos(heading) * speed, std::sin(heading) * speed, 0.0f);
            craft->node->Translate(ModelNode::kAllAxes, step);
            craft->SetMotion(nullptr, &step, speed);
            objects.push_back(std::move(craft));
        }
        scenario.Grid()->SetViewer(Vector(64.0f * d::CellSize, 192.0f * d::CellSize, 0.0f), 1.0e9f);
        scenario.Grid()->Update(0.0f);
        scenario.Grid()->TakeSnapshot();
    }
    Scenario scenario;
    std::vector<std::unique_ptr<Cruiser>> objects;
};

void BM_CollisionPass(benchmark::State& state)
{
    Field field(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        field.scenario.CollisionPass();
    std::int64_t contacts = 0;
    for (const auto& craft : field.objects)
        contacts += craft->contactPartner != nullptr ? 1 : 0;
    state.counters["objects"] = static_cast<double>(field.scenario.Grid()->Snapshot().size());
    state.counters["contacts"] = static_cast<double>(contacts);
    state.counters["refused"] = static_cast<double>(field.scenario.Grid()->RefusedInserts());
}
BENCHMARK(BM_CollisionPass)
    ->Args({256, 1})
    ->Args({256, 8})
    ->Args({2000, 1})
    ->Args({2000, 8})
    ->Unit(benchmark::kMicrosecond);

} // namespace

// The motion and steering share of a mission frame: every moving object
// steered toward a point and moved one frame (SteerToPoint, then
// ApplyForces), for 256 and 2000 objects; and the steering point of 256
// craft flying over the demo sea floor among each other (FlyToPoint with
// the feelers, the height band and object avoidance through the grid).
// Targets on one core: 2000 objects moved under 0.2 ms, 256 FlyToPoint
// calls under 0.3 ms.
#include <benchmark/benchmark.h>

#include "base/strings/TextString.h"
#include "bench/DemoCollisionTypes.h"
#include "bench/DemoFloor.h"
#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/objects/Kinematics.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/steering/SteeringHelper.h"
#include "mission/world/ObjectGrid.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "terrain/surface/SurfaceMaps.h"
#include "tools/fixturegen/SurfaceFixtures.h"

#include <memory>
#include <vector>

namespace {

namespace d = fixturegen::demosurface;

class Craft : public ScenarioObject {
public:
    Craft()
    {
        SetKind(KindCraft, 0, 1);
        InitCollisionMask();
    }
    std::int32_t Update(float) override { return 0; }
    void ParseDescription(DescriptionReader&) override {}
};

// The first scenario object reads the collision types.
void LoadCollisionTypes()
{
    bench::ReadDemoCollisionTypes([] { Craft first; });
}

using bench::DemoFloor;

// A scenario over the demo floor with count craft spread over the plain
// south of the hill (cells 20..100 square), each with a 60-unit box model,
// cruising in a random direction, linked into the grid.
struct Field {
    explicit Field(int count) : scenario(nullptr)
    {
        LoadCollisionTypes();
        scenario.UseSurface(DemoFloor());
        scenario.SetTimeStep(30.0f);
        SeedRand(5);
        for (int i = 0; i < count; ++i) {
            auto craft = std::make_unique<Craft>();
            auto model = std::make_unique<Object_3D>();
            model->Positions().Add(1, -60.0f, -90.0f, -30.0f);
            model->Positions().Add(2, 60.0f, 90.0f, 30.0f);
            model->ComputeBounds();
            craft->Node().SetModel(std::move(model));
            craft->Birth(scenario);
            const float x = (20.0f + Rand() * (80.0f / 32768.0f)) * d::CellSize;
            const float y = (140.0f + Rand() * (80.0f / 32768.0f)) * d::CellSize;
            const Vector at(x, y, 1500.0f);
            const Vector angles(Rand() * (6.2831853f / 32768.0f) - 3.1415927f, 0.0f, 0.0f);
            craft->SetMotion(&at, nullptr, 0.0f);
            craft->SetOrientation(&angles, nullptr, 0.0f);
            Vector forward;
            craft->Node().worldRotation.GetColumnY(forward);
            craft->SetMotion(nullptr, &forward, 250.0f);
            craft->Node().UpdateTransform(0);
            scenario.Grid()->Insert(*craft);
            targets.emplace_back(x + 20000.0f * forward.x, y + 20000.0f * forward.y, 1500.0f);
            craft_.push_back(std::move(craft));
        }
        kinematics.maxAngleAccel[0] = kinematics.maxAngleAccel[1] = 3.0f;
        kinematics.maxAngleVel[0] = kinematics.maxAngleVel[1] = kinematics.maxAngleVel[2] = 1.0f;
        kinematics.angleFriction[0] = kinematics.angleFriction[1] = 2.0f;
        kinematics.friction[0] = kinematics.friction[2] = 1.0f;
        kinematics.friction[1] = 0.2f;
        kinematics.thrust = 50.0f;
    }

    Scenario scenario;
    std::vector<std::unique_ptr<Craft>> craft_;
    std::vector<Vector> targets;
    Kinematics kinematics;
};

void BM_SteerAndApplyForces(benchmark::State& state)
{
    Field field(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (std::size_t i = 0; i < field.craft_.size(); ++i) {
            Craft& c = *field.craft_[i];
            c.SteerToPoint(ModelNode::kAllAxes, field.kinematics, field.targets[i]);
            c.ApplyForces(field.kinematics);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// A fixed count of frames, all before the craft reach their points (each
// flies about 8 units a frame toward a point 20000 ahead, so the first
// arrives after some 2400 frames): every run then measures the same work.
// Run for as long as the library chooses, the craft would pass their
// points and circle them, turning hard in every frame, and the time would
// depend on how many frames were run (a faster frame runs more of them,
// and more of them circling).
BENCHMARK(BM_SteerAndApplyForces)->Arg(256)->Arg(2000)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_FlyToPoint(benchmark::State& state)
{
    Field field(static_cast<int>(state.range(0)));
    SteeringHelper& steering = field.scenario.Steering();
    Vector out;
    for (auto _ : state) {
        for (std::size_t i = 0; i < field.craft_.size(); ++i)
            benchmark::DoNotOptimize(
                steering.FlyToPoint(*field.craft_[i], 300.0f, SteeringHelper::NoCeiling, field.targets[i], out, 1));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FlyToPoint)->Arg(256)->Unit(benchmark::kMicrosecond);

} // namespace

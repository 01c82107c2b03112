// One scan of the ship's sonar over the objects around the viewer: the
// contact list rebuilt from the grid's snapshot, the ping and blink steps,
// the classification of every contact (colours, passive hearing, active
// detection) and the lock slots, for 256 and 2000 objects. Target on one
// core: 2000 objects under 0.3 ms.
#include <benchmark/benchmark.h>

#include "bench/DemoCollisionTypes.h"
#include "bench/DemoFloor.h"
#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/world/ObjectGrid.h"
#include "ship/sonar/SonarSensor.h"
#include "tools/fixturegen/SurfaceFixtures.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

namespace d = fixturegen::demosurface;

class Contact : public ScenarioObject {
public:
    Contact(std::uint32_t kindBit, std::int32_t partyNumber)
    {
        SetKind(kindBit, 0, partyNumber);
        InitCollisionMask();
        parkable = 0;
    }
    std::int32_t Update(float) override { return 0; }
    void ParseDescription(DescriptionReader&) override {}
    ScenarioObject* CurrentTarget() const override { return target; }
    ScenarioObject* target = nullptr;
};

// The first construction reads the collision types.
void ReadCollisionTypes()
{
    bench::ReadDemoCollisionTypes([] { Contact first(ScenarioObject::KindCraft, 0); });
}

// The ship in the middle of the plain, count objects of four parties (two
// of them friendly) within 12,000 units around it, one in eight a torpedo
// and one in 64 a navigation point, with noise levels of 0 to 3000; the
// sonar of type 3 with its active sonar answering and two locks.
struct Field {
    explicit Field(int count) : scenario(nullptr)
    {
        ReadCollisionTypes();
        scenario.UseSurface(bench::DemoFloor());
        scenario.SetAttitude(2, ScenarioObject::PlayerParty, 2);
        scenario.SetAttitude(3, ScenarioObject::PlayerParty, 2);
        const Vector centre((d::PlainX0 + 8.0f) * d::CellSize, (d::PlainY0 + 8.0f) * d::CellSize, 3000.0f);
        ship = std::make_unique<Contact>(ScenarioObject::KindCraft, ScenarioObject::PlayerParty);
        ship->Birth(scenario);
        ship->SetMotion(&centre, nullptr, 0.0f);
        ship->EnterWorld(*scenario.Grid());
        scenario.SetPlayer(ship.get());
        SeedRand(31);
        for (int i = 0; i < count; ++i) {
            const float distance = static_cast<float>(Rand()) / 32768.0f * 12000.0f;
            const float heading = static_cast<float>(Rand()) / 32768.0f * 6.2831855f;
            const float noise = static_cast<float>(Rand() % 7) * 500.0f;
            const std::uint32_t kind = i % 64 == 0  ? ScenarioObject::KindNavpoint
                                       : i % 8 == 0 ? ScenarioObject::KindTorpedo
                                                    : ScenarioObject::KindCraft;
            auto object = std::make_unique<Contact>(kind, i % 4);
            const Vector at = centre + Vector(std::cos(heading) * distance, std::sin(heading) * distance, 0.0f);
            object->Birth(scenario);
            object->SetMotion(&at, nullptr, 0.0f);
            object->noise = noise;
            object->view.viewDistance2 = distance * distance;
            object->EnterWorld(*scenario.Grid());
            objects.push_back(std::move(object));
        }
        ship->target = objects[objects.size() / 2].get();
        scenario.Grid()->SetViewer(centre, 1.0e9f);
        scenario.Grid()->Update(0.0f);
        scenario.Grid()->TakeSnapshot();
        sonar = std::make_unique<SonarSensor>(ship.get(), &scenario, SonarSensor::ShipContactCapacity,
                                              SonarSensor::ShipLockCapacity);
        sonar->SetType(3, 180.0f, Angle(SonarSensor::ShipCone));
        sonar->excludedKinds = 0x2A230F;
        scenario.SetTime(1.0f);
        sonar->StartActive();
        scenario.SetTime(10.0f);
        sonar->Scan();
        std::int32_t slot = 0;
        sonar->Lock(objects[1].get(), slot);
        sonar->Lock(objects[2].get(), slot);
    }
    Scenario scenario;
    std::unique_ptr<Contact> ship;
    std::vector<std::unique_ptr<Contact>> objects;
    std::unique_ptr<SonarSensor> sonar;
};

void BM_SonarScan(benchmark::State& state)
{
    Field field(static_cast<int>(state.range(0)));
    float now = 10.0f;
    for (auto _ : state) {
        now += 0.05f;
        field.scenario.SetTime(now);
        field.sonar->Scan();
    }
    std::int64_t detected = 0;
    for (std::int32_t i = 0; i < field.sonar->contactCount; ++i)
        detected += field.sonar->Contact(i).IsDetected() ? 1 : 0;
    state.counters["contacts"] = static_cast<double>(field.sonar->contactCount);
    state.counters["detected"] = static_cast<double>(detected);
}
BENCHMARK(BM_SonarScan)->Arg(256)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

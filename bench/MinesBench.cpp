// The scenario frame (Scenario::Update: births, goals, the collision pass,
// the grid pass) with 256 hunting mines and 32 ground vehicles around a
// still ship over the demo sea floor's plain: 32 columns of eight mines on
// a ring of 1000 about the ship, all of them within 1600 of their homes'
// reach, so every mine chases (its pull, friction, current and floor
// clearance each frame), and 32 vehicles on a ring of 2500, each driving a
// patrol circle about its own cell (ground following, the climb's speed,
// trail puffs). BM_MinesAndVehicles: their own updates of a frame, target
// on one core under 0.5 ms; BM_MinesFrame: the whole scenario frame, in
// which the collision pass of 256 mines crowded about one ship weighs
// most. "chasing" counts the mines in the chase at the end, "driving" the
// vehicles on their patrol.
#include <benchmark/benchmark.h>

#include "base/description/DescriptionReader.h"
#include "base/devices/BaseSingletons.h"
#include "bench/DemoFloor.h"
#include "bench/ScratchData.h"
#include "engine3d/model/ModelNode.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "mission/world/ObjectGrid.h"
#include "objects/frame/KindSquadron.h"
#include "objects/groundvehicle/SOB_GroundVehicle.h"
#include "objects/groundvehicle/SquadronGroundVehicle.h"
#include "objects/mine/SOB_Mine.h"
#include "objects/mine/SquadronMine.h"
#include "tests/engine3d/support/GameRenderContext.h"
#include "tools/fixturegen/CollisionFixtures.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/GroundVehicleFixtures.h"
#include "tools/fixturegen/MineFixtures.h"
#include "tools/fixturegen/SurfaceFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace d = fixturegen::demosurface;

// The ship the mines chase: a craft of the player's sub-kind that stands
// still and is never damaged.
class StillShip : public ScenarioObject {
public:
    StillShip()
    {
        SetKind(KindCraft, SubKindPlayer, PlayerParty);
        InitCollisionMask();
    }
    void ParseDescription(DescriptionReader&) override {}
    std::int32_t Update(float) override { return 0; }
};

class MineField {
public:
    static constexpr int Columns = 32;
    static constexpr int PerColumn = 8;
    static constexpr int Vehicles = 32;

    MineField() : scenario(std::make_unique<Scenario>(nullptr))
    {
        const std::filesystem::path previous = std::filesystem::current_path();
        fixturegen::DataSet data = fixturegen::EffectDataSet();
        fixturegen::AddMines(data);
        fixturegen::AddGroundVehicles(data);
        data.Add("vfx\\sobjects\\collide.des",
                 fixturegen::TextBytes(fixturegen::CollideText(fixturegen::DemoCollisionTable())));
        // The ship at the centre of cell (64, 192); column k on the ring of
        // 1000 about it, in the cell under that point (its home is the
        // cell's centre, within 1000 + 453 of the ship).
        const float cx = 64.5f * d::CellSize, cy = 192.5f * d::CellSize;
        std::string entries;
        for (int k = 0; k < Columns; ++k) {
            const double a = 2.0 * 3.141592653589793 * k / Columns;
            const int x = static_cast<int>(std::floor((cx + 1000.0 * std::cos(a)) / d::CellSize));
            const int y = static_cast<int>(std::floor((cy + 1000.0 * std::sin(a)) / d::CellSize));
            entries += fixturegen::MineEntryText(Squadron::FirstSection + k, x, y, "28", std::to_string(PerColumn),
                                                 "4", "2");
        }
        // Vehicle k on the ring of 2500, patrolling a circle of 3 cells'
        // radius (the patrol's rad in units of 32) about its own cell.
        for (int k = 0; k < Vehicles; ++k) {
            const double a = 2.0 * 3.141592653589793 * (k + 0.5) / Vehicles;
            const std::string x =
                std::to_string(static_cast<int>(std::floor((cx + 2500.0 * std::cos(a)) / d::CellSize)));
            const std::string y =
                std::to_string(static_cast<int>(std::floor((cy + 2500.0 * std::sin(a)) / d::CellSize)));
            entries += fixturegen::GroundVehicleEntryText(
                Squadron::FirstSection + Columns + k, std::stoi(x), std::stoi(y),
                {{"o0typ", "3"}, {"o0refx", x}, {"o0refy", y}, {"o0vel", "80"}, {"o0mih", "0"}, {"o0mah", "0"},
                 {"o0rad", "60"}, {"o0dur", "100000"}});
        }
        data.Add("field.des", fixturegen::TextBytes(entries));
        scratch_.Add(data);
        std::filesystem::current_path(scratch_.Root());
        testsupport::CreateGameRenderContext();
        Scenario& s = *scenario;
        s.UseSurface(bench::DemoFloor());
        s.CreateEffectServers();
        s.SetTimeStep(30.0f);
        s.SetTime(1.0f);
        ship = std::make_unique<StillShip>();
        const Vector at(cx, cy, KindSquadron::GroundUnder(s, cx, cy) + 300.0f);
        ship->SetMotion(&at, nullptr, 0.0f);
        ship->Node().UpdateTransform(0);
        s.SetPlayer(ship.get());
        DescriptionReader reader;
        reader.Load("field.des");
        // Registered once the machine is on (its power-on clears the kinds).
        SquadronRegistry::Register(SquadronMine::Type, &SquadronMine::Create);
        SquadronRegistry::Register(SquadronGroundVehicle::Type, &SquadronGroundVehicle::Create);
        s.ReadSquadrons(reader);
        std::filesystem::current_path(previous);
        s.Grid()->SetViewer(Vector(cx, cy, 0.0f), 1.0e9f);
        // Born in the second frame, chasing from the fourth.
        for (int f = 0; f < 4; ++f)
            s.Update();
    }
    ~MineField()
    {
        scenario.reset();
        ship.reset();
        DestroyRenderContext();
        SquadronRegistry::Clear();
        // The engine's singletons the scenario made on its own (its clock)
        // go too: a later start would find them left from this one.
        DestroyBaseSingletons();
    }
    std::unique_ptr<Scenario> scenario;
    std::unique_ptr<StillShip> ship;

private:
    bench::ScratchData scratch_{"mines-bench", {}};
};

void Count(benchmark::State& state, const MineField& field)
{
    std::int64_t chasing = 0, inWorld = 0, vehicles = 0, driving = 0;
    for (std::int32_t i = 0; i < field.scenario->SquadronCount(); ++i) {
        const Squadron* squadron = field.scenario->SquadronAt(i);
        for (std::int32_t k = 0; squadron != nullptr && k < squadron->MemberCount(); ++k) {
            const ScenarioObject* member = squadron->Member(k);
            if (member->kind == ScenarioObject::KindGroundVehicle) {
                const auto* vehicle = static_cast<const SOB_GroundVehicle*>(member);
                vehicles += vehicle->inGrid;
                // Mode 2, the patrol, and moving.
                driving += vehicle->vehicleState.mode == 2 && vehicle->Node().speed > 1.0f ? 1 : 0;
                continue;
            }
            const auto* mine = static_cast<const SOB_Mine*>(member);
            inWorld += mine->inGrid;
            chasing += mine->state == ScenarioObject::Alive && mine->mineState.mode == 0 ? 1 : 0;
        }
    }
    state.counters["mines"] = static_cast<double>(inWorld);
    state.counters["chasing"] = static_cast<double>(chasing);
    state.counters["vehicles"] = static_cast<double>(vehicles);
    state.counters["driving"] = static_cast<double>(driving);
}

void BM_MinesAndVehicles(benchmark::State& state)
{
    MineField field;
    Scenario& s = *field.scenario;
    for (auto _ : state) {
        s.SetTime(s.Time() + s.TimeStep());
        for (std::int32_t i = 0; i < s.SquadronCount(); ++i) {
            Squadron* squadron = s.SquadronAt(i);
            for (std::int32_t k = 0; k < squadron->MemberCount(); ++k)
                benchmark::DoNotOptimize(squadron->Member(k)->Update(s.Time()));
        }
    }
    Count(state, field);
}
BENCHMARK(BM_MinesAndVehicles)->Unit(benchmark::kMicrosecond);

void BM_MinesFrame(benchmark::State& state)
{
    MineField field;
    for (auto _ : state)
        field.scenario->Update();
    Count(state, field);
}
BENCHMARK(BM_MinesFrame)->Unit(benchmark::kMicrosecond);

} // namespace

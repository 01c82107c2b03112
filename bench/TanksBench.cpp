// Tanks in combat over the sloped field: 64 tanks on the south flank of the
// demo sea floor's round hill (slopes of a tenth to a third), two sides of
// them (parties 0 and 8, hostile to each other), turret tanks and fixed-gun
// tanks in turn, each on an attack order against the tank beside it of the
// other side, a cell or two apart. The frames before the timing bring them
// into their attack cycles. BM_Tanks: the tanks' own updates of a frame
// (each with its node's transform, as the grid's pass makes it), target on
// one core under 0.6 ms; BM_TanksFrame: the whole scenario frame (births,
// the collision pass, the grid pass, the shots). "attacking" counts the
// tanks aligning or on their run at the end.
#include <benchmark/benchmark.h>

#include "bench/KindField.h"
#include "engine3d/model/ModelNode.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "objects/tank/SOB_Tank.h"
#include "objects/tank/SquadronTank.h"
#include "tools/fixturegen/SurfaceFixtures.h"
#include "tools/fixturegen/TankFixtures.h"

#include <cstdint>
#include <string>

namespace {

namespace d = fixturegen::demosurface;

// Tank i of n: side i % 2, on a grid of cells two apart on the hill's south
// flank (x 46..60, y 76..90: 12 to 28 cells from its top), attacking about
// its own cell the tank beside it of the other side.
std::string Entry(int i, int n)
{
    const int section = Squadron::FirstSection + i;
    const int x = d::HillX - 18 + (i % 8) * 2;
    const int y = d::HillY + 12 + (i / 8) * 2;
    const int partner = Squadron::FirstSection + ((i % 2 == 0) ? (i + 1) % n : i - 1);
    auto keys = fixturegen::TankAttackOrder(0, x, y, 20, 100, 100000, partner);
    keys.push_back({"iff", i % 2 == 0 ? "0" : "8"});
    return fixturegen::TankEntryText(section, x, y, (i / 2) % 2 == 0 ? "2" : "3", keys);
}

// The tanks' field on the hill, the viewer over its south flank; the hulls
// and shock shields made indestructible, then ten seconds to find each
// other.
class TankField : public bench::KindField {
public:
    static constexpr int Tanks = 64;

    TankField()
        : KindField({"tank-bench", &fixturegen::AddTanks, SquadronTank::Type, &SquadronTank::Create, true}, Entries(),
                    300, Vector(d::HillX * d::CellSize, (d::HillY + 20) * d::CellSize, 0.0f))
    {
    }

    void Count(benchmark::State& state) const
    {
        int attacking = 0, alive = 0;
        for (std::int32_t i = 0; i < scenario->SquadronCount(); ++i) {
            const auto& tank = *static_cast<const SOB_Tank*>(scenario->SquadronAt(i)->Member(0));
            alive += tank.state == ScenarioObject::Alive ? 1 : 0;
            attacking += tank.Code() >= SOB_Tank::Widening && tank.Code() <= SOB_Tank::Running ? 1 : 0;
        }
        state.counters["tanks"] = alive;
        state.counters["attacking"] = attacking;
    }

private:
    static std::string Entries()
    {
        std::string entries;
        for (int i = 0; i < Tanks; ++i)
            entries += Entry(i, Tanks);
        return entries;
    }
};

void BM_Tanks(benchmark::State& state)
{
    TankField field;
    Scenario& s = *field.scenario;
    for (auto _ : state) {
        s.SetTime(s.Time() + s.TimeStep());
        for (std::int32_t i = 0; i < s.SquadronCount(); ++i) {
            ScenarioObject& tank = *s.SquadronAt(i)->Member(0);
            benchmark::DoNotOptimize(tank.Update(s.Time()));
            tank.Node().UpdateTransform(0);
        }
    }
    field.Count(state);
}
BENCHMARK(BM_Tanks)->Unit(benchmark::kMicrosecond);

void BM_TanksFrame(benchmark::State& state)
{
    TankField field;
    for (auto _ : state)
        field.scenario->Update();
    field.Count(state);
}
BENCHMARK(BM_TanksFrame)->Unit(benchmark::kMicrosecond);

} // namespace

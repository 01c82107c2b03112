// Scouts in combat: the scenario frame (Scenario::Update: births, goals,
// the collision pass, the grid pass with every scout's behaviour, its shots
// and torpedoes) over the demo sea floor, with two sides of scouts (parties
// 0 and 8, hostile to each other) on the plain, each hunting a scout of the
// other side, a cell or two apart. The frames before the timing bring them
// into combat; "engaged" counts the scouts fighting a target at the end. Target on
// one core: 64 scouts under 0.4 ms a frame.
#include <benchmark/benchmark.h>

#include "bench/KindField.h"
#include "mission/objects/Shield.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "objects/scout/SOB_Scout.h"
#include "objects/scout/SquadronScout.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/ScoutFixtures.h"
#include "tools/fixturegen/SurfaceFixtures.h"

#include <string>

namespace {

class ScoutField : public bench::KindField {
public:
    // Their hulls made indestructible once born, so that the field stays
    // whole however long the benchmark runs; then ten seconds to find each
    // other.
    explicit ScoutField(int scouts)
        : KindField("scout", &fixturegen::AddScouts, Entries(scouts), SquadronScout::Type, &SquadronScout::Create,
                    [](Scenario& s) {
                        for (std::int32_t i = 0; i < s.SquadronCount(); ++i)
                            s.SquadronAt(i)->Member(0)->defense.Kinetic(0).SetStrength(Shield::Indestructible);
                    })
    {
    }

    // The live scouts engaged with a target (states 1026-1033).
    int Engaged() const
    {
        int n = 0;
        for (std::int32_t i = 0; i < scenario->SquadronCount(); ++i) {
            const Squadron* squadron = scenario->SquadronAt(i);
            const auto* scout = squadron != nullptr ? static_cast<const SOB_Scout*>(squadron->Member(0)) : nullptr;
            n += scout != nullptr && scout->state == ScenarioObject::Alive && scout->behaviour.code >= AICraft::CombatStart &&
                         scout->behaviour.code <= AICraft::BreakingAway
                     ? 1
                     : 0;
        }
        return n;
    }

private:
    static std::string Entries(int scouts)
    {
        std::string entries;
        for (int i = 0; i < scouts; ++i)
            entries += bench::HuntingEntry(i, scouts, "2049", "39", 8, 2, "100");
        return entries;
    }
};

void BM_ScoutsInCombat(benchmark::State& state)
{
    ScoutField field(static_cast<int>(state.range(0)));
    Scenario& s = *field.scenario;
    for (auto _ : state)
        s.Update();
    state.counters["engaged"] = field.Engaged();
}
BENCHMARK(BM_ScoutsInCombat)->Arg(64)->Unit(benchmark::kMicrosecond);

} // namespace

// Scouts in combat: the scenario frame (Scenario::Update: births, goals,
// the collision pass, the grid pass with every scout's behaviour, its shots
// and torpedoes) over the demo sea floor, with two sides of scouts (parties
// 0 and 8, hostile to each other) on the plain, each hunting a scout of the
// other side, a cell or two apart. The frames before the timing bring them
// into combat; "engaged" counts the scouts fighting a target at the end. Target on
// one core: 64 scouts under 0.4 ms a frame.
#include <benchmark/benchmark.h>

#include "bench/KindField.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "objects/scout/SOB_Scout.h"
#include "objects/scout/SquadronScout.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/ScoutFixtures.h"
#include "tools/fixturegen/SurfaceFixtures.h"

#include <string>

namespace {

void BM_ScoutsInCombat(benchmark::State& state)
{
    const int scouts = static_cast<int>(state.range(0));
    std::string entries;
    for (int i = 0; i < scouts; ++i)
        entries += bench::HuntingEntry(i, scouts, "2049", "39", 8, 2, "100");
    // Ten seconds to find each other.
    const bench::KindField field({"scout-bench", &fixturegen::AddScouts, SquadronScout::Type, &SquadronScout::Create, false},
                                 entries, 300);
    Scenario& s = *field.scenario;
    for (auto _ : state)
        s.Update();
    // The scouts engaged with a target (states 1026-1033).
    state.counters["engaged"] = field.CountMembers<SOB_Scout>([](const SOB_Scout& scout) {
        return scout.behaviour.code >= AICraft::CombatStart && scout.behaviour.code <= AICraft::BreakingAway;
    });
}
BENCHMARK(BM_ScoutsInCombat)->Arg(64)->Unit(benchmark::kMicrosecond);

} // namespace

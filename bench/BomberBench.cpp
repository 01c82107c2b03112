// Bombers with turrets in combat: the scenario frame (Scenario::Update:
// births, goals, the collision pass, the grid pass with every bomber's
// behaviour and its turrets' steps, their shots and torpedoes) over the
// demo sea floor, with two sides of bombers of eight turrets each (the
// generator's atbomber; parties 0 and 8, hostile to each other) on the
// plain, each hunting a bomber of the other side, a few cells apart. The
// frames before the timing bring them into combat; at the end "combat"
// counts the bombers in combat (mode 4), "engaged" those fighting a locked
// target (1026-1033), "locked" the turrets locked on one. Eight turrets
// lock an enemy bomber before its partner's hull does and fill its four
// locker slots (the scenario's attacker lock capacity at the default
// difficulty), so the hulls keep hunting while every turret fights: the
// turrets' aim and fire are what is measured. Target on one core: 16
// bombers under 0.8 ms a frame.
#include <benchmark/benchmark.h>

#include "bench/KindField.h"
#include "mission/objects/Shield.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "objects/bomber/SOB_Bomber.h"
#include "objects/bomber/SquadronBomber.h"
#include "objects/turret/SOB_Turret.h"
#include "tools/fixturegen/BomberFixtures.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/SurfaceFixtures.h"

#include <string>

namespace {

std::string Entries(int bombers)
{
    std::string entries;
    for (int i = 0; i < bombers; ++i)
        entries += bench::HuntingEntry(i, bombers, "2050", "41", 4, 3, "80");
    return entries;
}

// The turrets' hulls made indestructible as well as the bombers', so that
// the field stays whole however long the benchmark runs.
void Indestructible(Scenario& s)
{
    for (std::int32_t i = 0; i < s.SquadronCount(); ++i) {
        auto& bomber = *static_cast<SOB_Bomber*>(s.SquadronAt(i)->Member(0));
        for (std::int32_t t = 0; t < bomber.TurretCount(); ++t)
            bomber.Turret(t)->defense.Kinetic(0).SetStrength(Shield::Indestructible);
    }
}

void BM_BombersWithTurrets(benchmark::State& state)
{
    // Ten seconds to come into combat.
    const bench::KindField field(
        {"bomber-bench", &fixturegen::AddBombers, SquadronBomber::Type, &SquadronBomber::Create, false, &Indestructible},
        Entries(static_cast<int>(state.range(0))), 300);
    Scenario& s = *field.scenario;
    for (auto _ : state)
        s.Update();
    int combat = 0, engaged = 0, locked = 0, turrets = 0;
    for (std::int32_t i = 0; i < s.SquadronCount(); ++i) {
        const auto& bomber = *static_cast<const SOB_Bomber*>(s.SquadronAt(i)->Member(0));
        combat += bomber.behaviour.mode == AICraft::ModeCombat;
        engaged += bomber.behaviour.code >= AICraft::CombatStart && bomber.behaviour.code <= AICraft::BreakingAway;
        for (std::int32_t t = 0; t < bomber.TurretCount(); ++t) {
            ++turrets;
            locked += bomber.Turret(t)->behaviour.code == SOB_Turret::Engaged;
        }
    }
    state.counters["combat"] = combat;
    state.counters["engaged"] = engaged;
    state.counters["locked"] = locked;
    state.counters["turrets"] = turrets;
}
BENCHMARK(BM_BombersWithTurrets)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace

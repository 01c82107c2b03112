// Gun towers sweeping and attacking: the scenario frame (Scenario::Update:
// births, goals, the collision pass, the grid pass with every tower's
// behaviour and its turret, their shots) over the demo sea floor, with 64
// towers in two blocks of 8 x 4 of the plain's cells. In the first the two
// sides (parties 0 and 8, hostile to each other) stand on alternate cells
// like a chessboard, so that every tower has enemies a cell (640 units)
// away, inside its sensor's 1920: they fight. The second, of party 0 alone,
// lies 16 cells further north, beyond every enemy's reach: they sweep. In
// each block half the rows patrol (order type 7: the sweep, and the fight in
// 517 with what the sensor finds), the other half attack (type 8: the sweep
// while searching for the order's enemy, the tower beside it); the sectors
// go round the four cardinal codes. The frames before the timing bring the
// first block into the fight; "fighting" counts the towers in 517 at the
// end, "sweeping" those turning or pausing in their sector, "shots" the
// shots in flight. Target on one core: 64 towers under 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include "bench/KindField.h"
#include "mission/effects/SOB_ShootServer.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "objects/guntower/SOB_GunTower.h"
#include "objects/guntower/SquadronGunTower.h"
#include "tools/fixturegen/GunTowerFixtures.h"
#include "tools/fixturegen/SurfaceFixtures.h"

#include <string>

namespace {

namespace d = fixturegen::demosurface;

constexpr int Columns = 8, Rows = 4;
constexpr int Towers = 2 * Columns * Rows;
// The second block's first row, from the first's.
constexpr int SecondBlock = 16;
constexpr std::int32_t Cardinals[4] = {0, 2, 4, 6};

// Tower i: block i / 32, row and column in it; in the first block party 0
// on the white cells, 8 on the black, in the second party 0 everywhere;
// even rows patrol, odd rows attack the tower to their left or right.
std::string Entry(int i)
{
    const int block = i / (Columns * Rows);
    const int row = (i / Columns) % Rows, column = i % Columns;
    const int section = Squadron::FirstSection + i;
    const int neighbour = section + (column % 2 == 0 ? 1 : -1);
    const bool enemy = block == 0 && (row + column) % 2 == 1;
    const bool patrol = row % 2 == 0;
    return fixturegen::GunTowerEntryText(section, d::PlainX0 + 8 + column, d::PlainY0 + 8 + block * SecondBlock + row,
                                         std::to_string(5 + i % 3), patrol ? 7 : 8, Cardinals[(i / 2) % 4],
                                         "100000",
                                         {{"id", std::to_string(i + 2)},
                                          {"iff", enemy ? "8" : "0"},
                                          {"o0ene", std::to_string(neighbour)}});
}

void BM_GunTowers(benchmark::State& state)
{
    std::string entries;
    for (int i = 0; i < Towers; ++i)
        entries += Entry(i);
    // Ten seconds to find each other; no tower disabled either.
    const bench::KindField field(
        {"guntower-bench", &fixturegen::AddGunTowers, SquadronGunTower::Type, &SquadronGunTower::Create, true}, entries,
        300);
    Scenario& s = *field.scenario;
    for (auto _ : state)
        s.Update();
    state.counters["fighting"] =
        field.CountMembers<SOB_GunTower>([](const SOB_GunTower& t) { return t.Code() == SOB_GunTower::Fighting; });
    state.counters["sweeping"] = field.CountMembers<SOB_GunTower>([](const SOB_GunTower& t) {
        return t.Code() >= SOB_GunTower::PatrolEntered && t.Code() <= SOB_GunTower::AttackPausing;
    });
    state.counters["shots"] = s.GetShootServer()->Pool().LiveCount();
}
BENCHMARK(BM_GunTowers)->Unit(benchmark::kMicrosecond);

} // namespace

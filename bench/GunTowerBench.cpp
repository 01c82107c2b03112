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

#include "base/description/DescriptionReader.h"
#include "bench/DemoFloor.h"
#include "display/images/DisplayClasses.h"
#include "display/images/ResourceLibrary.h"
#include "mission/effects/SOB_ShootServer.h"
#include "mission/objects/Shield.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "mission/world/ObjectGrid.h"
#include "objects/guntower/SOB_GunTower.h"
#include "objects/guntower/SquadronGunTower.h"
#include "ship/weapons/WeaponPrototypeTables.h"
#include "tests/engine3d/support/GameRenderContext.h"
#include "tools/fixturegen/CollisionFixtures.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/GunTowerFixtures.h"
#include "tools/fixturegen/SurfaceFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/WeaponFixtures.h"

#include <filesystem>
#include <memory>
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

class TowerField {
public:
    TowerField() : scenario(std::make_unique<Scenario>(nullptr))
    {
        const std::filesystem::path previous = std::filesystem::current_path();
        root_ = std::filesystem::temp_directory_path() / "guntower-bench";
        std::filesystem::remove_all(root_);
        fixturegen::DataSet data = fixturegen::EffectDataSet();
        fixturegen::AddGunTowers(data);
        fixturegen::AddWeapons(data);
        data.Add("vfx\\sobjects\\collide.des",
                 fixturegen::TextBytes(fixturegen::CollideText(fixturegen::DemoCollisionTable())));
        std::string entries;
        for (int i = 0; i < Towers; ++i)
            entries += Entry(i);
        data.Add("field.des", fixturegen::TextBytes(entries));
        data.WriteTo(root_.string());
        std::filesystem::current_path(root_);
        RegisterDisplayClasses();
        testsupport::CreateGameRenderContext();
        WeaponPrototypeTables::Create();
        Scenario& s = *scenario;
        s.UseSurface(bench::DemoFloor());
        s.CreateEffectServers();
        s.SetAttitude(0, 8, 2);
        s.SetAttitude(8, 0, 2);
        s.SetTimeStep(30.0f);
        s.SetTime(1.0f);
        DescriptionReader reader;
        reader.Load("field.des");
        // Registered once the machine is on (its power-on clears the kinds).
        SquadronRegistry::Register(SquadronGunTower::Type, &SquadronGunTower::Create);
        s.ReadSquadrons(reader);
        s.Grid()->SetViewer(Vector(64.0f * d::CellSize, 192.0f * d::CellSize, 0.0f), 1.0e9f);
        // Born in the second frame; both shields made indestructible, so
        // that no tower is disabled or destroyed however long the benchmark
        // runs; then ten seconds to find each other.
        s.Update();
        s.Update();
        for (std::int32_t i = 0; i < s.SquadronCount(); ++i) {
            ScenarioObject* tower = s.SquadronAt(i)->Member(0);
            tower->defense.Kinetic(0).SetStrength(Shield::Indestructible);
            tower->defense.Shock(0).SetStrength(Shield::Indestructible);
        }
        for (int i = 0; i < 300; ++i)
            s.Update();
        std::filesystem::current_path(previous);
    }
    ~TowerField()
    {
        scenario.reset();
        WeaponPrototypeTables::Destroy();
        DestroyResourceLibraries();
        DestroyRenderContext();
        std::filesystem::remove_all(root_);
    }
    TowerField(const TowerField&) = delete;
    TowerField& operator=(const TowerField&) = delete;

    // The live towers whose state lies in [low, high].
    int InStates(std::int32_t low, std::int32_t high) const
    {
        int n = 0;
        for (std::int32_t i = 0; i < scenario->SquadronCount(); ++i) {
            const Squadron* squadron = scenario->SquadronAt(i);
            const auto* tower = squadron != nullptr ? static_cast<const SOB_GunTower*>(squadron->Member(0)) : nullptr;
            n += tower != nullptr && tower->state == ScenarioObject::Alive && tower->Code() >= low &&
                         tower->Code() <= high
                     ? 1
                     : 0;
        }
        return n;
    }

    std::unique_ptr<Scenario> scenario;

private:
    std::filesystem::path root_;
};

void BM_GunTowers(benchmark::State& state)
{
    TowerField field;
    Scenario& s = *field.scenario;
    for (auto _ : state)
        s.Update();
    state.counters["fighting"] = field.InStates(SOB_GunTower::Fighting, SOB_GunTower::Fighting);
    state.counters["sweeping"] = field.InStates(SOB_GunTower::PatrolEntered, SOB_GunTower::AttackPausing);
    state.counters["shots"] = s.GetShootServer()->Pool().LiveCount();
}
BENCHMARK(BM_GunTowers)->Unit(benchmark::kMicrosecond);

} // namespace

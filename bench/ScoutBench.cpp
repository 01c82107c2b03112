// Scouts in combat: the scenario frame (Scenario::Update: births, goals,
// the collision pass, the grid pass with every scout's behaviour, its shots
// and torpedoes) over the demo sea floor, with two sides of scouts (parties
// 0 and 8, hostile to each other) on the plain, each hunting a scout of the
// other side, a cell or two apart. The frames before the timing bring them
// into combat; "engaged" counts the scouts fighting a target at the end. Target on
// one core: 64 scouts under 0.4 ms a frame.
#include <benchmark/benchmark.h>

#include "base/description/DescriptionReader.h"
#include "bench/DemoFloor.h"
#include "display/images/DisplayClasses.h"
#include "display/images/ResourceLibrary.h"
#include "mission/objects/Shield.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "mission/world/ObjectGrid.h"
#include "objects/scout/SOB_Scout.h"
#include "objects/scout/SquadronScout.h"
#include "ship/weapons/WeaponPrototypeTables.h"
#include "tests/engine3d/support/GameRenderContext.h"
#include "tools/fixturegen/CollisionFixtures.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/ScoutFixtures.h"
#include "tools/fixturegen/SurfaceFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/WeaponFixtures.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace d = fixturegen::demosurface;

// Scout i of n: side i % 2 (party 0 or 8), on a grid of cells two apart
// from the plain's corner, hunting about its own cell the scout beside it
// of the other side.
std::string Entry(int i, int n)
{
    const int section = Squadron::FirstSection + i;
    const int x = d::PlainX0 + 8 + (i % 8) * 2;
    const int y = d::PlainY0 + 8 + (i / 8) * 2;
    const int partner = Squadron::FirstSection + ((i % 2 == 0) ? (i + 1) % n : i - 1);
    return fixturegen::SectionText("Movable" + std::to_string(section),
                                   {{"typ", "2049"},
                                    {"id", std::to_string(i + 2)},
                                    {"px", std::to_string(x)},
                                    {"py", std::to_string(y)},
                                    {"iff", i % 2 == 0 ? "0" : "8"},
                                    {"gun", "1"},
                                    {"tor", "0"},
                                    {"ntor", "4"},
                                    {"eng", "2"},
                                    {"dtyp", "39"},
                                    {"o0typ", "4"},
                                    {"o0refx", std::to_string(x)},
                                    {"o0refy", std::to_string(y)},
                                    {"o0vel", "100"},
                                    {"o0mih", "2"},
                                    {"o0mah", "40"},
                                    {"o0rad", "20"},
                                    {"o0dur", "100000"},
                                    {"o0ene", std::to_string(partner)},
                                    {"sen", "2"},
                                    {"senr", "100"}});
}

class ScoutField {
public:
    explicit ScoutField(int scouts) : scenario(std::make_unique<Scenario>(nullptr))
    {
        const std::filesystem::path previous = std::filesystem::current_path();
        root_ = std::filesystem::temp_directory_path() / "scout-bench";
        std::filesystem::remove_all(root_);
        fixturegen::DataSet data = fixturegen::EffectDataSet();
        fixturegen::AddScouts(data);
        fixturegen::AddWeapons(data);
        data.Add("vfx\\sobjects\\collide.des",
                 fixturegen::TextBytes(fixturegen::CollideText(fixturegen::DemoCollisionTable())));
        std::string entries;
        for (int i = 0; i < scouts; ++i)
            entries += Entry(i, scouts);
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
        SquadronRegistry::Register(SquadronScout::Type, &SquadronScout::Create);
        s.ReadSquadrons(reader);
        s.Grid()->SetViewer(Vector(64.0f * d::CellSize, 192.0f * d::CellSize, 0.0f), 1.0e9f);
        // Born in the second frame; their hulls made indestructible, so
        // that the field stays whole however long the benchmark runs; then
        // ten seconds to find each other.
        s.Update();
        s.Update();
        for (std::int32_t i = 0; i < s.SquadronCount(); ++i)
            s.SquadronAt(i)->Member(0)->defense.Kinetic(0).SetStrength(Shield::Indestructible);
        for (int i = 0; i < 300; ++i)
            s.Update();
        std::filesystem::current_path(previous);
    }
    ~ScoutField()
    {
        scenario.reset();
        WeaponPrototypeTables::Destroy();
        DestroyResourceLibraries();
        DestroyRenderContext();
        std::filesystem::remove_all(root_);
    }
    ScoutField(const ScoutField&) = delete;
    ScoutField& operator=(const ScoutField&) = delete;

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

    std::unique_ptr<Scenario> scenario;

private:
    std::filesystem::path root_;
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

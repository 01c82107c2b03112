// A convoy at its largest: a cargo ship of 32 blocks in a row, each
// carrying two turrets (64 in all, one- and two-armed), all of them locked
// on the enemy craft that keep abreast of the convoy on its right and
// firing their volleys while the ship drives on a go-to order over the
// demo sea floor.
//
// One iteration is one frame of 1/30 s: the world grid's pass, in which
// the ship moves, drags its blocks, runs them and their turrets (the aim,
// the lead point, the volleys) and takes over their damage, and the blocks'
// and turrets' own updates and the shots they fired run. Outside the
// timing, as the scenario's frame does it: the grid's snapshot the
// turrets' sensors scan, and the shields' bookkeeping.
//
// Target on one core: the frame under 0.8 ms.
#include <benchmark/benchmark.h>

#include "base/description/DescriptionReader.h"
#include "base/devices/BaseSingletons.h"
#include "bench/DemoFloor.h"
#include "bench/ScratchData.h"
#include "display/images/DisplayClasses.h"
#include "display/images/ResourceLibrary.h"
#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "mission/world/ObjectGrid.h"
#include "objects/cargoship/SOB_CargoShip.h"
#include "objects/cargoship/SquadronCargoShip.h"
#include "objects/moduleblock/SOB_ModuleBlock.h"
#include "objects/turret/SOB_Turret.h"
#include "ship/weapons/WeaponPrototypeTables.h"
#include "ship/weapons/Weapon_Gun.h"
#include "tools/fixturegen/CargoShipFixtures.h"
#include "tools/fixturegen/CollisionFixtures.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/WeaponFixtures.h"
#include "tests/engine3d/support/GameRenderContext.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace d = fixturegen::demosurface;

constexpr int Blocks = 32;
constexpr int Targets = Blocks / 4;
// The turrets' mounting angle on the block's top: a quarter turn to the
// right.
constexpr const char* TurretAlpha = "-1.5708";

// The enemy of the turrets: it does nothing in its update.
class Target : public ScenarioObject {
public:
    Target()
    {
        SetKind(KindCraft, 0, PlayerParty);
        InitCollisionMask();
        parkable = 0;
    }
    std::int32_t Update(float) override { return 0; }
    void ParseDescription(DescriptionReader&) override {}
};

class ConvoyScene {
public:
    ConvoyScene()
    {
        previous_ = std::filesystem::current_path();
        namespace fg = fixturegen;
        fg::DataSet data = fg::EffectDataSet();
        data.Add("vfx\\sobjects\\collide.des", fg::TextBytes(fg::CollideText(fg::DemoCollisionTable())));
        fg::AddWeapons(data);
        fg::AddCargoShips(data);
        // 32 hull sections of two turrets each, every one ahead of the one
        // before.
        std::vector<fg::cargo::BlockLink> row;
        for (int i = 0; i < Blocks; ++i)
            row.push_back({"cblock0", i > 0 ? i - 1 : 0, i > 0 ? 4 : 0});
        data.Add("vfx\\sobjects\\cship0.des", fg::TextBytes(fg::EffectText(fg::CargoShipFile(row))));
        // The turrets at rest face the convoy's right, where the enemies
        // are.
        fg::EffectFile block = fg::ModuleBlockFile(0);
        fg::SetKey(block, "Turret0", "Alpha", TurretAlpha);
        fg::SetKey(block, "Turret1", "Alpha", TurretAlpha);
        data.Add("vfx\\sobjects\\cblock0.des", fg::TextBytes(fg::EffectText(block)));
        const int x = d::PlainX0 + 60, y = d::PlainY0 + 40;
        data.Add("convoy.des", fg::TextBytes(fg::CargoShipEntryText(
                                   Squadron::FirstSection, x, y, "68", 0,
                                   {{"sle", "0"}, {"hei", "8"}, {"o0typ", "2"}, {"o0refx", std::to_string(x)},
                                    {"o0refy", std::to_string(y + 60)}, {"o0vel", "50"}, {"o0hei", "8"}})));
        scratch_.Add(data);
        std::filesystem::current_path(scratch_.Root());
        RegisterDisplayClasses();
        testsupport::CreateGameRenderContext();
        WeaponPrototypeTables::Create();

        scenario_ = std::make_unique<Scenario>(nullptr);
        scenario_->UseSurface(bench::DemoFloor());
        scenario_->SetTimeStep(30.0f);
        scenario_->SetTime(1.0f);
        scenario_->SetAttitude(0, ScenarioObject::PlayerParty, 2);
        scenario_->CreateEffectServers();
        SeedRand(57);
        SquadronRegistry::Register(SquadronCargoShip::Type, &SquadronCargoShip::Create);
        DescriptionReader reader;
        reader.Load("convoy.des");
        scenario_->ReadSquadrons(reader);
        Squadron& squadron = *scenario_->SquadronAt(0);
        for (int frame = 0; frame < 3; ++frame) {
            scenario_->SetTime(scenario_->Time() + 0.1f);
            squadron.CheckBirth();
        }
        ship_ = static_cast<SOB_CargoShip*>(squadron.Member(0));
        start_ = ship_->Node().position;
        // Eight enemies along the convoy's right, one for every four blocks
        // (a craft takes at most eight lockers; each turret locks the
        // nearest, which is its group's).
        for (int k = 0; k < Targets; ++k) {
            auto target = std::make_unique<Target>();
            target->Node().SetModel(BoxModel());
            target->Birth(*scenario_);
            const Vector at = TargetPlace(k);
            target->SetMotion(&at, nullptr, 0.0f);
            target->EnterWorld(*scenario_->Grid());
            targets_.push_back(std::move(target));
        }
        scenario_->Grid()->SetViewer(ship_->Node().position, 20000.0f);
    }
    ~ConvoyScene()
    {
        scenario_.reset();
        targets_.clear();
        SquadronRegistry::Clear();
        WeaponPrototypeTables::Destroy();
        DestroyResourceLibraries();
        DestroyRenderContext();
        // The engine's singletons the scenario made on its own (its clock)
        // go too: a later start would find them left from this one.
        DestroyBaseSingletons();
        std::filesystem::current_path(previous_);
    }
    ConvoyScene(const ConvoyScene&) = delete;
    ConvoyScene& operator=(const ConvoyScene&) = delete;

    // The part of the frame outside the timing.
    void Prepare()
    {
        // The enemies keep their places beside the driving convoy.
        for (int k = 0; k < Targets; ++k) {
            const Vector at = TargetPlace(k);
            targets_[static_cast<std::size_t>(k)]->SetMotion(&at, nullptr, 0.0f);
        }
        scenario_->Grid()->TakeSnapshot();
        scenario_->SetTime(scenario_->Time() + scenario_->TimeStep());
        ship_->defense.Update();
        for (std::int32_t i = 0; i < ship_->BlockCount(); ++i) {
            SOB_ModuleBlock& block = *ship_->Block(i);
            block.defense.Update();
            for (std::int32_t t = 0; t < block.TurretCount(); ++t)
                block.Turret(t)->defense.Update();
        }
    }
    void Pass() { scenario_->Grid()->Update(scenario_->Time()); }
    int Engaged() const
    {
        int n = 0;
        for (std::int32_t i = 0; i < ship_->BlockCount(); ++i)
            for (std::int32_t t = 0; t < ship_->Block(i)->TurretCount(); ++t)
                n += ship_->Block(i)->Turret(t)->behaviour.code == SOB_Turret::Engaged ? 1 : 0;
        return n;
    }
    // How far the ship has come from its birth place.
    float Moved() const { return std::sqrt((ship_->Node().position - start_).SquaredLength()); }
    // The turrets whose right gun fired and rearms.
    int Firing() const
    {
        int n = 0;
        for (std::int32_t i = 0; i < ship_->BlockCount(); ++i)
            for (std::int32_t t = 0; t < ship_->Block(i)->TurretCount(); ++t)
                n += ship_->Block(i)->Turret(t)->armRGun->state != Weapon_Gun::Ready ? 1 : 0;
        return n;
    }
    int Turrets() const
    {
        int n = 0;
        for (std::int32_t i = 0; i < ship_->BlockCount(); ++i)
            n += ship_->Block(i)->TurretCount();
        return n;
    }

private:
    // Enemy k: 800 to the convoy's right, abreast of the middle of blocks
    // 4k to 4k + 3.
    Vector TargetPlace(int k) const
    {
        return ship_->Node().position + Vector(800.0f, 320.0f * static_cast<float>(k) + 120.0f, 0.0f);
    }
    static std::unique_ptr<Object_3D> BoxModel()
    {
        auto model = std::make_unique<Object_3D>();
        model->Positions().Add(1, -40.0f, -40.0f, -20.0f);
        model->Positions().Add(2, 40.0f, 40.0f, 20.0f);
        model->ComputeBounds();
        return model;
    }

    std::filesystem::path previous_;
    bench::ScratchData scratch_{"convoy-bench", {}};
    std::unique_ptr<Scenario> scenario_;
    SOB_CargoShip* ship_ = nullptr;
    Vector start_;
    std::vector<std::unique_ptr<Target>> targets_;
};

void BM_Convoy(benchmark::State& state)
{
    ConvoyScene scene;
    // Until every turret has turned to the enemy and locked it.
    for (int frame = 0; frame < 600 && scene.Engaged() < scene.Turrets(); ++frame) {
        scene.Prepare();
        scene.Pass();
    }
    for (auto _ : state) {
        state.PauseTiming();
        scene.Prepare();
        state.ResumeTiming();
        scene.Pass();
    }
    state.counters["turrets"] = scene.Turrets();
    state.counters["engaged"] = scene.Engaged();
    state.counters["moved"] = scene.Moved();
    state.counters["firing"] = scene.Firing();
}
BENCHMARK(BM_Convoy)->Unit(benchmark::kMicrosecond);

} // namespace

// The player's defence share of a mission frame: 8 homing torpedoes (four
// steered, four pursuing, every one influenceable, so that each looks for
// decoys with its sensor in every frame) run at the player's ship among
// 2000 objects over the demo sea floor, while the ship's two turrets (one
// against torpedoes above the view, one against both below it) scan the
// ship's lockers, lock through its sonar and fire their volleys.
//
// One iteration is one frame of 1/30 s: the world grid's pass (the
// torpedoes and what they and the turrets spawned are updated in it; the
// other objects are static and cost only their turn in the pass, about
// 1500 of them active, the far ones parked) and the two turret updates. Outside the timing, as the rest of the
// scenario's frame does it: the grid's snapshot, the ship's sonar scan over
// it (its own benchmark: SonarBench), the view records of the torpedoes,
// and a new launch for every torpedo that ended. BM_CrowdGridPass is the
// same grid pass without torpedoes and turrets.
//
// Target on one core: the frame under 0.3 ms.
#include <benchmark/benchmark.h>

#include "base/persistence/NamedCollection.h"
#include "bench/DemoFloor.h"
#include "bench/ScratchData.h"
#include "display/images/DisplayClasses.h"
#include "display/images/ResourceLibrary.h"
#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/texture/RegisterEngine3dClasses.h"
#include "engine3d/texture/VECT.h"
#include "mission/effects/SOB_TorpedoServer.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/torpedoes/SOB_Torpedo.h"
#include "mission/world/ObjectGrid.h"
#include "ship/engine/SOB_Engine.h"
#include "ship/sonar/SonarSensor.h"
#include "ship/weapons/WeaponPrototypeTables.h"
#include "ship/weapons/Weapon_Gun.h"
#include "ship/weapons/Weapon_Turret.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "tools/fixturegen/CollisionFixtures.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/SurfaceFixtures.h"
#include "tools/fixturegen/WeaponFixtures.h"
#include "tests/engine3d/support/GameRenderContext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace d = fixturegen::demosurface;

constexpr std::int32_t Enemy = 2;
constexpr int SceneObjects = 2000;
// The grid holds at most 16,384 cell links, 9 for each object of the scene:
// the objects beyond this radius are parked, as in a mission those far
// from the viewer are (about 1400 of the 2000 stay active).
constexpr float ActivationRadius = 9000.0f;
constexpr int Launchers = 8;
// Four steered and four pursuit homers.
constexpr std::array<std::int32_t, Launchers> TorpedoTypes = {63, 68, 64, 70, 65, 71, 66, 74};
// A turret gun of one barrel.
constexpr std::int32_t TurretGun = 11;

// An object of the scene: it does nothing in its update.
class Still : public ScenarioObject {
public:
    Still(std::uint32_t kindBit, std::int32_t partyNumber)
    {
        SetKind(kindBit, 0, partyNumber);
        InitCollisionMask();
        parkable = 0;
        nodeUpdate = 0;
    }
    std::int32_t Update(float) override { return 0; }
    void ParseDescription(DescriptionReader&) override {}
};

// The player's ship: a craft of the player's party with its sonar.
class Ship : public Still {
public:
    Ship() : Still(KindCraft, PlayerParty) { subKind = SubKindPlayer; }
    SonarSensor* GetSonar() const override { return sonar; }
    SonarSensor* sonar = nullptr;
};

fixturegen::DataSet SceneData()
{
    fixturegen::DataSet set = fixturegen::EffectDataSet();
    const std::string text = fixturegen::CollideText(fixturegen::DemoCollisionTable());
    set.Add("vfx\\sobjects\\collide.des", std::vector<std::uint8_t>(text.begin(), text.end()));
    fixturegen::AddWeapons(set);
    return set;
}

std::unique_ptr<Object_3D> Box(float r)
{
    auto model = std::make_unique<Object_3D>();
    model->Positions().Add(1, -r, -r, -r);
    model->Positions().Add(2, r, r, r);
    model->ComputeBounds();
    return model;
}

// The view record of an object as a cockpit camera at the ship looking
// north sees it: x right, y ahead, z up.
void See(ScenarioObject& object, const Vector& eye)
{
    const Vector v = object.Node().position - eye;
    object.view.viewPosition = v;
    object.view.viewPosition2 = v;
    object.view.viewDistance2 = v.SquaredLength();
    object.view.viewDistance2Copy = object.view.viewDistance2;
}

// The classes, the render context with the collections the effect servers
// load their models from, and the weapon tables; torn down after the scene.
struct Environment {
    Environment()
    {
        RegisterDisplayClasses();
        testsupport::CreateGameRenderContext();
        WeaponPrototypeTables::Create();
    }
    ~Environment()
    {
        WeaponPrototypeTables::Destroy();
        DestroyResourceLibraries();
        DestroyRenderContext();
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
};

// The ship at the foot of the hill's north slope (cell 64, 112), 1280
// units over the floor; 1999 objects of the enemy's party 1500 to
// 12,000 units around it, 300 to 2500 units over the floor, every 16th a tube on
// the floor; 8 of them, 7000 units off in the eight directions and by turns
// 900 units above and below the ship, launch the torpedoes.
class Scene {
public:
    explicit Scene(bool armed) : scenario_(nullptr), armed_(armed)
    {
        scenario_.UseSurface(bench::DemoFloor());
        scenario_.SetTimeStep(30.0f);
        scenario_.SetTime(1.0f);
        scenario_.SetAttitude(Enemy, ScenarioObject::PlayerParty, 2);
        scenario_.SetAttitude(ScenarioObject::PlayerParty, Enemy, 2);
        scenario_.CreateEffectServers();
        SurfaceQuery& floor = scenario_.GetSurface()->Query();
        ObjectGrid& grid = *scenario_.Grid();
        SeedRand(27);

        const Vector centre(64.0f * d::CellSize, 112.0f * d::CellSize, 0.0f);
        eye_ = Vector(centre.x, centre.y, floor.GroundHeight(centre.x, centre.y) + 1280.0f);
        ship_.Node().SetModel(Box(40.0f));
        ship_.Birth(scenario_);
        ship_.SetMotion(&eye_, nullptr, 0.0f);
        ship_.EnterWorld(grid);
        scenario_.SetPlayer(&ship_);

        for (int i = 0; i < SceneObjects - 1; ++i) {
            Vector at;
            std::uint32_t kind = ScenarioObject::KindCraft;
            if (i < Launchers) {
                const float a = static_cast<float>(i) * 0.7853982f;
                at = Vector(eye_.x + 7000.0f * std::sin(a), eye_.y + 7000.0f * std::cos(a),
                            eye_.z + (i % 2 == 0 ? 900.0f : -900.0f));
            } else {
                const float distance = 1500.0f + static_cast<float>(Rand()) / 32768.0f * 10500.0f;
                const float heading = static_cast<float>(Rand()) / 32768.0f * 6.2831855f;
                at = Vector(eye_.x + std::cos(heading) * distance, eye_.y + std::sin(heading) * distance, 0.0f);
                if (i % 16 == 0) {
                    kind = ScenarioObject::KindTube;
                    at.z = floor.GroundHeight(at.x, at.y);
                } else {
                    at.z = floor.GroundHeight(at.x, at.y) + 300.0f + static_cast<float>(Rand() % 2200);
                }
            }
            auto object = std::make_unique<Still>(kind, Enemy);
            object->Node().SetModel(Box(60.0f));
            object->Birth(scenario_);
            object->SetMotion(&at, nullptr, 0.0f);
            object->noise = static_cast<float>(Rand() % 7) * 500.0f;
            // Parked while beyond the grid's activation radius.
            object->parkable = 1;
            object->EnterWorld(grid);
            See(*object, eye_);
            crowd_.push_back(std::move(object));
        }
        // Entered objects are active from the grid's next pass, which parks
        // the far ones and so frees their links for the objects the full
        // grid refused.
        grid.SetViewer(eye_, ActivationRadius);
        grid.Update(scenario_.Time());
        grid.Update(scenario_.Time());
        for (auto& object : crowd_)
            if (object->grid == nullptr)
                object->EnterWorld(grid);
        grid.Update(scenario_.Time());
        grid.Update(scenario_.Time());

        sonar_ = std::make_unique<SonarSensor>(&ship_, &scenario_, SonarSensor::ShipContactCapacity,
                                               SonarSensor::ShipLockCapacity);
        sonar_->SetType(3, 180.0f, Angle(SonarSensor::ShipCone));
        sonar_->excludedKinds = 0x2A230F;
        ship_.sonar = sonar_.get();
        if (!armed)
            return;

        // Every homer looks for decoys in every frame, and homes until it
        // hits the floor (no collision pass runs: the torpedoes pass
        // through the ship and turn back to it).
        SOB_TorpedoServer& torpedoes = *scenario_.GetTorpedoServer();
        for (std::int32_t i = 0; i < torpedoes.VariantCount(); ++i) {
            torpedoes.VariantAt(i)->influenceProbability = 1.0f;
            torpedoes.VariantAt(i)->lifeTime = 1.0e9f;
        }
        for (int i = 0; i < Launchers; ++i)
            Launch(i);

        // Turret 1: software 0 (torpedoes) above the view; turret 2:
        // software 6 (both) below it. Unlimited rounds: a long run never
        // empties them.
        for (int k = 0; k < 2; ++k) {
            auto turret = std::make_unique<Weapon_Turret>(&ship_);
            turret->gun = std::make_unique<Weapon_Gun>(&ship_);
            turret->gun->muzzle[0] = Vector(k == 0 ? 30.0f : -30.0f, 60.0f, k == 0 ? 20.0f : -20.0f);
            turret->gun->muzzleCount = 1;
            turret->gun->SetModel(TurretGun);
            turret->gun->unlimited = 1;
            turret->software = k == 0 ? 0 : 6;
            turret->side = k;
            turret->state = Weapon_Turret::Scan;
            turret->nextTime = 0.0f;
            turrets_[k] = std::move(turret);
        }
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The launcher's torpedo at the ship, along the line to it at 300.
    void Launch(int i)
    {
        ScenarioObject& launcher = *crowd_[static_cast<std::size_t>(i)];
        TorpedoLaunch l;
        l.target = &ship_;
        l.position = launcher.Node().position;
        Vector direction = eye_ - l.position;
        direction.Normalize();
        l.direction = direction;
        l.velocity = direction * 300.0f;
        l.type = TorpedoTypes[static_cast<std::size_t>(i)];
        l.launcher = &launcher;
        if (scenario_.GetTorpedoServer()->Launch(l) != 0) {
            torpedo_[static_cast<std::size_t>(i)] = scenario_.GetTorpedoServer()->LastLaunchedTorpedo();
            ++launches_;
        }
    }

    // What the scenario's frame does around the timed part: the snapshot,
    // the sonar, the torpedoes' view records and new launches for those
    // that ended.
    void Prepare()
    {
        if (!armed_)
            return Snapshot();
        for (int i = 0; i < Launchers; ++i) {
            SOB_Torpedo* t = torpedo_[static_cast<std::size_t>(i)];
            if (t == nullptr || t->state != ScenarioObject::Alive)
                Launch(i);
        }
        for (SOB_Torpedo* t : torpedo_)
            if (t != nullptr)
                See(*t, eye_);
        Snapshot();
    }
    void Snapshot()
    {
        scenario_.Grid()->TakeSnapshot();
        sonar_->Scan();
    }

    // The timed part: the grid's pass and the turrets.
    void Frame()
    {
        scenario_.Grid()->Update(scenario_.Time());
        for (auto& turret : turrets_)
            if (turret)
                turret->Update(ship_.Node(), &engine_);
        scenario_.SetTime(scenario_.Time() + scenario_.TimeStep());
    }

    std::int64_t Launches() const { return launches_; }
    std::int32_t ActiveObjects() const { return scenario_.Grid()->ActiveCount(); }
    std::int32_t TurretState(int k) const { return turrets_[static_cast<std::size_t>(k)]->state; }
    const Ship& PlayerShip() const { return ship_; }

private:
    Environment environment_;
    Scenario scenario_;
    Vector eye_;
    Ship ship_;
    std::vector<std::unique_ptr<Still>> crowd_;
    std::unique_ptr<SonarSensor> sonar_;
    std::array<SOB_Torpedo*, Launchers> torpedo_{};
    std::array<std::unique_ptr<Weapon_Turret>, 2> turrets_;
    SOB_Engine engine_{nullptr};
    std::int64_t launches_ = 0;
    bool armed_;
};

void Frames(benchmark::State& state, bool armed)
{
    static bench::ScratchData files("undersea-bench-turret", {SceneData()});
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(files.Root());
    {
        Scene scene(armed);
        std::int64_t locked = 0;
        std::int64_t engaged = 0;
        std::int64_t active = 0;
        for (auto _ : state) {
            state.PauseTiming();
            scene.Prepare();
            locked += scene.PlayerShip().torpedoLockers.Count();
            active += scene.ActiveObjects();
            if (armed)
                for (int k = 0; k < 2; ++k)
                    engaged += scene.TurretState(k) != Weapon_Turret::Scan ? 1 : 0;
            state.ResumeTiming();
            scene.Frame();
            benchmark::ClobberMemory();
        }
        const double frames = static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
        // Torpedoes locked on the ship per frame, turrets not scanning (locking
        // or firing) per frame, launches over the run.
        state.counters["lockers"] = static_cast<double>(locked) / frames;
        state.counters["engaged"] = static_cast<double>(engaged) / frames;
        state.counters["launches"] = static_cast<double>(scene.Launches());
        state.counters["active"] = static_cast<double>(active) / frames;
    }
    std::filesystem::current_path(previous);
}

void BM_TorpedoesAndTurrets(benchmark::State& state)
{
    Frames(state, true);
}

void BM_CrowdGridPass(benchmark::State& state)
{
    Frames(state, false);
}

} // namespace

BENCHMARK(BM_TorpedoesAndTurrets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdGridPass)->Unit(benchmark::kMicrosecond);

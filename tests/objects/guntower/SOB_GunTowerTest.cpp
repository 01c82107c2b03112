// The gun tower: the squadron entry (one tower, the dtyp table), the tower
// on its flattened, darkened cell, its orders (wait, cardinal patrol and
// attack), the sweep held to its sector, retaliation, the disabled and
// destroyed states, parking, and the mended faults of its data.
#include "objects/guntower/SOB_GunTower.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/model/ModelNode.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/world/ObjectGrid.h"
#include "objects/gunturret/SOB_GunTurret.h"
#include "objects/guntower/SquadronGunTower.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "terrain/surface/SurfaceMaps.h"
#include "tests/objects/guntower/GunTowerTestSupport.h"
#include "tests/support/ExitCapture.h"
#include "tests/terrain/support/SurfaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using guntowertest::GunTowerTest;
namespace fg = fixturegen;
using objecttest::TestObject;

constexpr float Pi = 3.1415927f;

// A shot of the tests: it names its shooter.
class TestShot : public objecttest::TestObject {
public:
    explicit TestShot(ScenarioObject* from) : TestObject(KindShot, 1), shooter(from) {}
    ScenarioObject* Originator() const override { return shooter; }
    ScenarioObject* shooter;
};

class TowerTest : public GunTowerTest {
protected:
    // The entries read into a new scenario over the heights (default: the
    // flat floor at byte 20), with vertex normals and effect servers.
    Scenario& Read(const std::string& entries, const std::vector<std::uint8_t>* heights = nullptr)
    {
        objects.clear();
        if (heights != nullptr) {
            MakeScenarioOver(*heights, 0.02f);
            AddEffectServers();
            scenario->SetAttitude(0, 1, 2);
            scenario->SetAttitude(1, 0, 2);
        } else {
            World();
        }
        scenario->GetSurface()->ComputeAllVertexNormals();
        testsupport::ScratchDirectory::WriteText("scenario.des", entries);
        DescriptionReader reader;
        reader.Load("scenario.des");
        scenario->ReadSquadrons(reader);
        return *scenario;
    }
    // Birth conditions checked over two frames; the towers kept active
    // wherever the viewer is (the grid parks them otherwise).
    void Births()
    {
        for (std::int32_t i = 0; i < scenario->SquadronCount(); ++i)
            if (Squadron* s = scenario->SquadronAt(i))
                for (std::int32_t m = 0; m < s->MemberCount(); ++m)
                    s->Member(m)->parkable = 0;
        for (int f = 0; f < 2; ++f) {
            scenario->SetTime(scenario->Time() + 0.1f);
            for (std::int32_t i = 0; i < scenario->SquadronCount(); ++i)
                if (Squadron* s = scenario->SquadronAt(i))
                    s->CheckBirth();
        }
    }
    SOB_GunTower& Tower(std::int32_t section = 2048)
    {
        return *static_cast<SOB_GunTower*>(scenario->SquadronOfSection(section)->Member(0));
    }
    // One patrolling tower (car, dur) at cell (10, 10), born.
    SOB_GunTower& Patrol(int car, const std::string& dur = "1000", int type = 7)
    {
        Read(fg::GunTowerEntryText(2048, 10, 10, "5", type, car, dur));
        Births();
        return Tower();
    }
    // An enemy (party 1) at the offset from the tower's turret.
    TestObject& Enemy(const SOB_GunTower& tower, float dx, float dy, float dz = 60.0f)
    {
        const Vector& p = tower.Node().position;
        TestObject& enemy = Make(Vector(p.x + dx, p.y + dy, p.z + dz), ScenarioObject::KindCraft, 1);
        // In the grid, where the sensor's scan looks, and never parked.
        enemy.parkable = 0;
        enemy.EnterWorld(*scenario->Grid());
        return enemy;
    }
    // The tower hit in this frame by a shot of the attacker.
    void HitBy(SOB_GunTower& tower, ScenarioObject& attacker)
    {
        shots.push_back(std::make_unique<TestShot>(&attacker));
        tower.contactPartner = shots.back().get();
        tower.defense.Kinetic(0).change = -5;
    }
    std::vector<std::unique_ptr<TestShot>> shots;
};

// One tower whatever card says, of the dtyp's file and sub-kind; at the
// centre of its cell; the squadron's armament and sensor; the turret mounted
// on the model's top patch, upright, scaled with the tower.
TEST_F(TowerTest, OneTowerOfTheDtypsFileAndSubKind)
{
    struct Case {
        const char* dtyp;
        int subKind, arms;
        float scale;
    };
    const Case cases[] = {{"5", 83, 1, 1.0f}, {"6", 84, 2, 1.0f}, {"7", 85, 1, 1.5f}, {"90", 86, 2, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dtyp);
        Read(fg::GunTowerEntryText(2048, 10, 12, c.dtyp, 7, 2, "100", {{"card", "3"}}));
        Squadron& squadron = *scenario->SquadronOfSection(2048);
        ASSERT_EQ(squadron.MemberCount(), 1);
        SOB_GunTower& tower = Tower();
        EXPECT_EQ(tower.kind, ScenarioObject::KindGunTower);
        EXPECT_EQ(tower.subKind, c.subKind);
        EXPECT_EQ(tower.party, 0);
        EXPECT_EQ(tower.armament.gun, fg::guntower::Gun);
        EXPECT_EQ(tower.Turret().party, 0);
        EXPECT_EQ(tower.Turret().armL != nullptr, c.arms == 2);
        EXPECT_FLOAT_EQ(tower.Turret().scale, c.scale);
        EXPECT_FLOAT_EQ(squadron.position.x, 10.5f * 640.0f);
        EXPECT_FLOAT_EQ(squadron.position.y, 12.5f * 640.0f);
        Births();
        // The turret's node stands on the top face (height 120 x scale),
        // its up axis +z, its forward +y.
        const ModelNode& t = tower.Turret().Node();
        EXPECT_NEAR(t.position.z - tower.Node().position.z, fg::guntower::TowerHeight * c.scale, 0.01f);
        EXPECT_NEAR(t.worldRotation.m22, 1.0f, 1e-5f);
        EXPECT_NEAR(t.worldRotation.m11, 1.0f, 1e-5f);
    }
}

// The tower stands on the raw height sample of its cell (not the
// interpolated floor); the cell's four corners take that sample, their
// normals scaled to 0.25; the radar shade map stays.
TEST_F(TowerTest, StandsOnItsFlattenedDarkenedCell)
{
    const std::vector<std::uint8_t> heights = terraintest::Heights([](int x, int y) { return 10 + x + 2 * y; });
    Read(fg::GunTowerEntryText(2048, 10, 12, "5", 7, 2, "100"), &heights);
    Surface& surface = *scenario->GetSurface();
    SurfaceMaps& maps = *surface.Maps();
    const std::vector<std::uint8_t> shadeBefore(maps.Shade().Texels(),
                                                maps.Shade().Texels() + 256 * 256);
    Births();
    SOB_GunTower& tower = Tower();
    const int sample = 10 + 10 + 2 * 12;
    EXPECT_FLOAT_EQ(tower.Node().position.z, static_cast<float>(sample) * 36.0f);
    EXPECT_FLOAT_EQ(tower.Node().position.x, 10.5f * 640.0f);
    for (const auto& c : {std::pair{10, 12}, std::pair{11, 12}, std::pair{10, 13}, std::pair{11, 13}}) {
        SCOPED_TRACE(c.first * 1000 + c.second);
        EXPECT_EQ(SurfaceMaps::At(maps.Height(), c.first, c.second), sample);
        const Vector& n = surface.VertexNormal(c.first, c.second);
        EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 0.25f, 1e-5f);
    }
    EXPECT_EQ(SurfaceMaps::At(maps.Height(), 12, 12), 10 + 12 + 24);
    EXPECT_TRUE(std::equal(shadeBefore.begin(), shadeBefore.end(), maps.Shade().Texels()));
    EXPECT_TRUE(tower.inGrid);
}

// A wait of dur 0 ends in its first frame: the next order (a patrol) runs.
TEST_F(TowerTest, WaitOfDurationZeroEndsInItsFirstFrame)
{
    Read(fg::GunTowerEntryText(2048, 10, 10, "5", 1, 0, "0", {{"o1typ", "7"}, {"o1car", "2"}, {"o1dur", "50"}}));
    Births();
    SOB_GunTower& tower = Tower();
    EXPECT_EQ(tower.Code(), SOB_GunTower::Wait);
    tower.Update(scenario->Time());
    EXPECT_EQ(tower.Code() / 256, 1);
    EXPECT_EQ(tower.orderIndex, 1);
}

// Mended: with no order of nonzero type the search stops after one pass and
// the state stays.
TEST_F(TowerTest, NoOrderLeavesTheStateAlone)
{
    Read(fg::GunTowerEntryText(2048, 10, 10, "5", 0, 0, "0"));
    Births();
    SOB_GunTower& tower = Tower();
    EXPECT_EQ(tower.Code(), 0);
    tower.towerState.Set(scenario->Time(), SOB_GunTower::PatrolPausing);
    tower.NextOrder();
    EXPECT_EQ(tower.Code(), SOB_GunTower::PatrolPausing);
}

// The sweep of car 2 keeps to the right half (0 down to -pi) and of car 6
// to the left (0 up to pi), the turret with it; the put-back rules: an
// azimuth put at 0 turns right next (car 2) or left (car 6), one put at pi
// (car 2) left, at +pi/2 (car 6) right. Every patrol code is reached.
TEST_F(TowerTest, PatrolSweepsWithinItsSector)
{
    struct Case {
        int car;
        float low, high;
    };
    for (const Case& c : {Case{2, -Pi, 0.0f}, Case{6, 0.0f, Pi}}) {
        SCOPED_TRACE(c.car);
        SOB_GunTower& tower = Patrol(c.car);
        std::set<int> codes;
        float lowest = 10.0f, highest = -10.0f;
        int turns = 0;
        float last = tower.patrolAzimuth;
        for (int f = 0; f < 6000; ++f) {
            Frame();
            codes.insert(tower.Code());
            // The sweep keeps its azimuth within (-3 pi / 2, 3 pi / 2] only:
            // compared as a direction.
            float a = tower.patrolAzimuth;
            if (a >= Pi)
                a -= 2.0f * Pi;
            if (a < -Pi)
                a += 2.0f * Pi;
            ASSERT_GE(a, c.low - 1e-6f);
            ASSERT_LE(a, c.high + 1e-6f);
            lowest = std::min(lowest, a);
            highest = std::max(highest, a);
            // The order's start puts the azimuth at the sector centre.
            if (a != last && tower.towerState.previousCode == SOB_GunTower::PatrolEntered)
                last = a;
            if (a != last) {
                ++turns;
                const float raw = tower.patrolAzimuth;
                if (raw == 0.0f) {
                    EXPECT_EQ(tower.patrolTurnSide, c.car == 2 ? -1.0f : 1.0f);
                }
                if (c.car == 2 && raw == Pi) {
                    EXPECT_EQ(tower.patrolTurnSide, 1.0f);
                }
                if (c.car == 6 && raw == Pi / 2.0f) {
                    EXPECT_EQ(tower.patrolTurnSide, -1.0f);
                }
                last = a;
            }
            // The turret's heading follows within its sector's half.
            const float h = tower.Turret().body->heading.value;
            if (c.car == 2)
                EXPECT_TRUE(h <= 0.02f || h >= Pi - 0.02f) << h;
            else
                EXPECT_TRUE(h >= -0.02f || h <= -Pi + 0.02f) << h;
        }
        EXPECT_GT(turns, 10);
        EXPECT_LT(highest - lowest, Pi + 1e-6f);
        EXPECT_GT(highest - lowest, 1.0f);
        for (const int code : {258, 260})
            EXPECT_TRUE(codes.count(code) == 1) << code;
    }
}

// Hit by an enemy outside its sensor's range the tower keeps sweeping; hit
// by one its sensor perceives it locks it and attacks at once (517), the
// turret in its sector's attack.
TEST_F(TowerTest, RetaliatesOnlyAgainstWhatItSenses)
{
    SOB_GunTower& tower = Patrol(2);
    Frames(5);
    // 40 x 32 = 1280 units of range; the enemy at 3000 to the right.
    TestObject& far = Enemy(tower, 3000.0f, 0.0f);
    HitBy(tower, far);
    Frame();
    EXPECT_EQ(tower.Code() / 256, 1);
    EXPECT_EQ(tower.lock.target, nullptr);
    TestObject& near = Enemy(tower, 600.0f, 200.0f);
    HitBy(tower, near);
    Frame();
    EXPECT_EQ(tower.Code(), SOB_GunTower::Fighting);
    EXPECT_EQ(tower.lock.target, &near);
    // The next frame commands the sector attack, the one after runs it.
    Frames(2);
    EXPECT_EQ(tower.Turret().Code(), SOB_GunTurret::AttackingSector);
    EXPECT_EQ(tower.Turret().attackSector, 2);
}

// A cardinal attack order searches for its enemy squadron's member and
// fights it in its sector (513-517); a patrol that found a target goes back
// to the sweep (257) when its sensor loses it.
TEST_F(TowerTest, AttackOrderFindsItsEnemyAndPatrolLosesIt)
{
    // The enemy squadron: another tower of party 1 at 1000 to the east.
    Read(fg::GunTowerEntryText(2048, 10, 10, "5", 8, 2, "1000", {{"o0ene", "2049"}}) +
         fg::GunTowerEntryText(2049, 11, 10, "5", 1, 0, "1000", {{"iff", "1"}}));
    Births();
    SOB_GunTower& tower = Tower(2048);
    std::set<int> codes;
    for (int f = 0; f < 400 && tower.Code() != SOB_GunTower::Fighting; ++f) {
        Frame();
        codes.insert(tower.Code());
    }
    EXPECT_EQ(tower.Code(), SOB_GunTower::Fighting);
    EXPECT_EQ(tower.lock.target, &Tower(2049));
    EXPECT_EQ(tower.enemyCandidate, &Tower(2049));
    EXPECT_TRUE(codes.count(514) == 1);

    SOB_GunTower& patrol = Patrol(2);
    Frames(5);
    TestObject& enemy = Enemy(patrol, 600.0f, 0.0f);
    HitBy(patrol, enemy);
    Frame();
    ASSERT_EQ(patrol.Code(), SOB_GunTower::Fighting);
    enemy.Node().position.x += 5000.0f;
    Frame();
    EXPECT_EQ(patrol.Code() / 256, 1);
    EXPECT_EQ(patrol.lock.target, nullptr);
}

// A spent shock shield disables (768 -> 769 -> 770, the turret pointed to
// -14 degrees and then held); a disabled tower is still destroyed by a spent
// kinetic shield; both spent in one frame go straight to 1024.
TEST_F(TowerTest, DisabledAndDestroyed)
{
    SOB_GunTower& tower = Patrol(2);
    Frames(3);
    tower.defense.Shock(0).strength = 0;
    Frame();
    EXPECT_EQ(tower.Code(), SOB_GunTower::Drooping);
    EXPECT_EQ(tower.towerState.previousCode, SOB_GunTower::DisabledEntered);
    for (int f = 0; f < 400 && tower.Code() != SOB_GunTower::Disabled; ++f)
        Frame();
    EXPECT_EQ(tower.Code(), SOB_GunTower::Disabled);
    Frame();
    EXPECT_EQ(tower.Turret().Code(), SOB_GunTurret::Holding);
    EXPECT_NEAR(tower.Turret().armR->pitch.value, -0.2443461f, 0.02f);
    tower.defense.Kinetic(0).strength = 0;
    Frame();
    EXPECT_EQ(tower.towerState.previousCode, SOB_GunTower::Destroyed);

    SOB_GunTower& both = Patrol(2);
    Frames(3);
    both.defense.Shock(0).strength = 0;
    both.defense.Kinetic(0).strength = 0;
    Frame();
    EXPECT_EQ(both.Code(), 1025);
    EXPECT_EQ(both.towerState.previousCode, SOB_GunTower::Destroyed);
}

// The destruction: its explosions at once, the steps after their delays,
// 1030 after about 2 s; the tower dies (the squadron counts it, the cell's
// normals turn back up), the update reports finished.
TEST_F(TowerTest, DestructionSequenceEndsInDeath)
{
    SOB_GunTower& tower = Patrol(2);
    Frames(3);
    const Vector n0 = scenario->GetSurface()->VertexNormal(10, 10);
    tower.defense.Kinetic(0).strength = 0;
    std::set<int> codes;
    int frames = 0;
    while (tower.state == ScenarioObject::Alive && frames < 500) {
        codes.insert(tower.Code());
        Frame();
        ++frames;
    }
    EXPECT_EQ(tower.state, ScenarioObject::Destroyed);
    EXPECT_EQ(tower.Code(), SOB_GunTower::Dead);
    for (int code = 1025; code <= 1029; ++code)
        EXPECT_TRUE(codes.count(code) == 1) << code;
    // 0.4 + 0.5 + 0.4 + 0.3 + 0.4 = 2.0 s, each delay strictly passed.
    EXPECT_GE(frames, 100);
    EXPECT_LE(frames, 110);
    EXPECT_EQ(scenario->SquadronOfSection(2048)->MemberCount(), 1);
    const Vector n1 = scenario->GetSurface()->VertexNormal(10, 10);
    EXPECT_GT(n1.z, 0.0f);
    EXPECT_NE(n0.x * n0.x + n0.y * n0.y + n0.z * n0.z, 0.0f);
}

// Parked (in modes 0-2) the tower turns its turret to the sector centre,
// takes no damage check and runs no step; woken it restarts its order.
TEST_F(TowerTest, ParkedIgnoresDamageAndWakesToItsOrder)
{
    SOB_GunTower& tower = Patrol(2);
    Frames(30);
    EXPECT_EQ(tower.Park(scenario->Time()), 1);
    EXPECT_EQ(tower.Code(), SOB_GunTower::Parked);
    EXPECT_EQ(tower.Turret().Code(), SOB_GunTurret::TurnEntered);
    tower.defense.Shock(0).strength = 0;
    tower.defense.Kinetic(0).strength = 0;
    for (int f = 0; f < 20; ++f)
        tower.Update(scenario->Time());
    EXPECT_EQ(tower.Code(), SOB_GunTower::Parked);
    tower.defense.Shock(0).strength = 10;
    tower.defense.Kinetic(0).strength = 10;
    EXPECT_EQ(tower.Wake(scenario->Time()), 1);
    EXPECT_EQ(tower.Code(), SOB_GunTower::PatrolEntered);
    EXPECT_EQ(tower.orderIndex, 0);
    // Disabled towers stay active.
    tower.towerState.Set(scenario->Time(), SOB_GunTower::Disabled);
    EXPECT_EQ(tower.Park(scenario->Time()), 0);
}

// Every state code of the tower, each seen at the end of a frame or as the
// code the last change replaced (a code passed within a frame, such as
// 1024, which the destruction's first step leaves at once): the wait, the
// sweep of a patrol and its fight that loses its target (257), an attack
// order whose enemy lies beyond its sensor (the search's pauses) and one
// that finds it and then loses it (513), disabled, destroyed and parked.
TEST_F(TowerTest, EveryStateCodeIsReached)
{
    std::set<int> seen;
    auto note = [&](const SOB_GunTower& t) {
        seen.insert(t.Code());
        seen.insert(t.towerState.previousCode);
    };
    auto run = [&](SOB_GunTower& t, int frames) {
        for (int f = 0; f < frames; ++f) {
            Frame();
            note(t);
        }
    };
    // The wait (0, then 1 while it runs), then the patrol's sweep.
    Read(fg::GunTowerEntryText(2048, 10, 10, "5", 1, 0, "0.5", {{"o1typ", "7"}, {"o1car", "2"}, {"o1dur", "1000"}}));
    Births();
    note(Tower());
    run(Tower(), 600);
    // A patrol's fight with what hit it, lost when it leaves the sensor.
    SOB_GunTower& patrol = Patrol(2);
    run(patrol, 5);
    TestObject& enemy = Enemy(patrol, 600.0f, 0.0f);
    HitBy(patrol, enemy);
    run(patrol, 1);
    enemy.Node().position.x += 5000.0f;
    run(patrol, 2);
    // An attack order whose enemy stands four cells away, beyond the
    // sensor: it sweeps and pauses.
    Read(fg::GunTowerEntryText(2048, 10, 10, "5", 8, 2, "1000", {{"o0ene", "2049"}}) +
         fg::GunTowerEntryText(2049, 14, 10, "5", 1, 0, "1000", {{"iff", "1"}}));
    Births();
    note(Tower());
    run(Tower(), 600);
    // One whose enemy stands beside it: found, fought, and lost when it
    // moves out of reach.
    Read(fg::GunTowerEntryText(2048, 10, 10, "5", 8, 2, "1000", {{"o0ene", "2049"}}) +
         fg::GunTowerEntryText(2049, 11, 10, "5", 1, 0, "1000", {{"iff", "1"}}));
    Births();
    SOB_GunTower& attacker = Tower(2048);
    for (int f = 0; f < 400 && attacker.Code() != SOB_GunTower::Fighting; ++f)
        run(attacker, 1);
    Tower(2049).Node().position.x += 10000.0f;
    run(attacker, 2);
    // Disabled, then destroyed.
    SOB_GunTower& hurt = Patrol(2);
    run(hurt, 3);
    hurt.defense.Shock(0).strength = 0;
    for (int f = 0; f < 400 && hurt.Code() != SOB_GunTower::Disabled; ++f)
        run(hurt, 1);
    hurt.defense.Kinetic(0).strength = 0;
    for (int f = 0; f < 500 && hurt.state == ScenarioObject::Alive; ++f)
        run(hurt, 1);
    // Parked.
    SOB_GunTower& parked = Patrol(2);
    run(parked, 3);
    parked.Park(scenario->Time());
    note(parked);

    std::set<int> all = {0, 1, 1280};
    for (const auto& [low, high] : {std::pair{256, 260}, std::pair{512, 517}, std::pair{768, 770},
                                    std::pair{1024, 1030}})
        for (int code = low; code <= high; ++code)
            all.insert(code);
    EXPECT_EQ(seen, all);
}

// Mended faults of the data: each stops the mission before it starts with
// the kinds' message and exit code 0.
TEST_F(TowerTest, BadDataStopsWithTheKindsMessage)
{
    struct Case {
        const char* name;
        std::string entry;
        fg::EffectFile tower;
        const char* message;
    };
    const std::string patrol = fg::GunTowerEntryText(2048, 10, 10, "5", 7, 2, "100");
    fg::EffectFile plane = fg::GunTowerFile(0);
    fg::SetKey(plane, "GunTurret", "Plane", "xz");
    fg::EffectFile patch = fg::GunTowerFile(0);
    fg::SetKey(patch, "GunTurret", "PatchNumber", "77.9");
    const Case cases[] = {
        {"dtyp", fg::GunTowerEntryText(2048, 10, 10, "8", 7, 2, "100"), fg::GunTowerFile(0),
         "SCENARIO ERROR: Movable2048: no member for dtyp 8"},
        {"plane", patrol, plane, "SCENARIO ERROR: Movable2048: no member for Plane xz"},
        {"patch", patrol, patch, "SCENARIO ERROR: Movable2048: no member for PatchNumber 77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("vfx\\sobjects\\GunTow0.des", c.tower);
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { Read(c.entry); });
        EXPECT_TRUE(out.exited);
        EXPECT_EQ(out.code, 0);
        EXPECT_NE(out.console.find(c.message), std::string::npos) << out.console;
    }
}

} // namespace

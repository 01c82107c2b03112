// The torpedo tower: the squadron entry (one tower, the dtyp table), the
// tower on its levelled, darkened cell, its orders (wait, watch, hunt), the
// turret's sector in the attack, the designated target of a hunt, the
// stock of ntor torpedoes, the line of sight over a ridge, the disabled and
// destroyed states, parking, and the mended faults of its data.
#include "objects/torpedotower/SOB_TorpedoTower.h"

#include "engine3d/model/ModelNode.h"
#include "mission/armament/TorpedoMagazine.h"
#include "mission/effects/SOB_TorpedoServer.h"
#include "mission/torpedoes/SOB_Torpedo.h"
#include "objects/torpedoturret/SOB_TorpedoTurret.h"
#include "terrain/surface/SurfaceMaps.h"
#include "tests/objects/torpedotower/TorpedoTowerTestSupport.h"
#include "tests/support/ExitCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using torpedotest::TestObject;
using torpedotest::TorpedoTest;
namespace fg = fixturegen;

constexpr float Pi = 3.1415927f;
constexpr float Degree = Pi / 180.0f;

// A shot of the tests: it names its shooter.
class TestShot : public objecttest::TestObject {
public:
    explicit TestShot(ScenarioObject* from) : TestObject(KindShot, 1), shooter(from) {}
    ScenarioObject* Originator() const override { return shooter; }
    ScenarioObject* shooter;
};

class TorpedoTowerTest : public TorpedoTest {
protected:
    // The codes the tower and its turret pass in the frames.
    void Run(SOB_TorpedoTower& tower, int frames)
    {
        for (int f = 0; f < frames; ++f) {
            Frame();
            towerCodes.insert(tower.towerState.previousCode);
            towerCodes.insert(tower.Code());
        }
    }
    std::int32_t Launched(const SOB_TorpedoTower& tower) const
    {
        return fg::torpedotower::Torpedoes - tower.armament.torpedoes;
    }
    void HitBy(SOB_TorpedoTower& tower, ScenarioObject& attacker)
    {
        shots.push_back(std::make_unique<TestShot>(&attacker));
        tower.contactPartner = shots.back().get();
        tower.defense.Kinetic(0).change = -5;
    }
    std::set<int> towerCodes;
    std::vector<std::unique_ptr<TestShot>> shots;
};

// One tower whatever card says, of the dtyp's file and sub-kind; at the
// centre of its cell; the squadron's armament; the turret mounted on the
// model's top patch, upright, scaled with the tower, in the tower's party.
TEST_F(TorpedoTowerTest, OneTowerOfTheDtypsFileAndSubKind)
{
    const struct {
        const char* dtyp;
        int subKind;
        float scale;
        std::int32_t soft;
    } cases[] = {{"36", 88, 1.0f, 1}, {"37", 89, 1.0f, 0}, {"38", 90, 1.5f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dtyp);
        Read(fg::TorpedoTowerEntryText(2048, 10, 12, c.dtyp, 7, 2, "100", {{"card", "3"}}));
        Squadron& squadron = *scenario->SquadronOfSection(2048);
        ASSERT_EQ(squadron.MemberCount(), 1);
        SOB_TorpedoTower& tower = Tower();
        EXPECT_EQ(tower.kind, ScenarioObject::KindTorpedoTower);
        EXPECT_EQ(tower.subKind, c.subKind);
        EXPECT_EQ(tower.armament.torpedo, fg::torpedotower::Torpedo);
        EXPECT_EQ(tower.armament.torpedoes, fg::torpedotower::Torpedoes);
        EXPECT_EQ(tower.viewDirection, 2);
        const SOB_TorpedoTurret& turret = tower.Turret();
        EXPECT_EQ(turret.kind, ScenarioObject::KindTorpedoTurret);
        EXPECT_EQ(turret.party, tower.party);
        EXPECT_EQ(turret.stock, &tower.armament);
        EXPECT_EQ(turret.Magazine().owner, &tower);
        EXPECT_EQ(turret.softBodyAdjust, c.soft);
        EXPECT_FLOAT_EQ(turret.Magazine().mean.y, fg::torpedotower::LaunchY * c.scale);
        EXPECT_FLOAT_EQ(squadron.position.x, 10.5f * 640.0f);
        EXPECT_FLOAT_EQ(squadron.position.y, 12.5f * 640.0f);
        Births();
        const ModelNode& t = turret.Node();
        EXPECT_NEAR(t.position.z - tower.Node().position.z, fg::torpedotower::TowerHeight * c.scale, 0.01f);
        EXPECT_NEAR(t.worldRotation.m22, 1.0f, 1e-5f);
        EXPECT_NEAR(t.worldRotation.m11, 1.0f, 1e-5f);
    }
}

// The tower stands on the raw height value of its cell; the cell's four
// corners take it, their normals scaled to 0.35; the radar's shade map
// stays. At the tower's death the normals turn back up, the height stays.
TEST_F(TorpedoTowerTest, LevelledDarkenedCellRestoredInShadingAtDeath)
{
    const std::vector<std::uint8_t> heights = terraintest::Heights([](int x, int y) { return 10 + x + 2 * y; });
    Read(fg::TorpedoTowerEntryText(2048, 10, 12, "36", 7, 2, "100"), &heights);
    SurfaceMaps& maps = *scenario->GetSurface()->Maps();
    const std::vector<std::uint8_t> shadeBefore(maps.Shade().Texels(), maps.Shade().Texels() + 256 * 256);
    Births();
    SOB_TorpedoTower& tower = Tower();
    const int value = 10 + 10 + 2 * 12;
    EXPECT_FLOAT_EQ(tower.Node().position.z, static_cast<float>(value) * 36.0f);
    const std::pair<int, int> corners[] = {{10, 12}, {11, 12}, {10, 13}, {11, 13}};
    for (const auto& c : corners) {
        EXPECT_EQ(SurfaceMaps::At(maps.Height(), c.first, c.second), value);
        const Vector& n = scenario->GetSurface()->VertexNormal(c.first, c.second);
        EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 0.35f, 1e-5f);
    }
    EXPECT_EQ(SurfaceMaps::At(maps.Height(), 12, 12), 10 + 12 + 24);
    EXPECT_TRUE(std::equal(shadeBefore.begin(), shadeBefore.end(), maps.Shade().Texels()));
    EXPECT_TRUE(tower.inGrid);

    tower.defense.Kinetic(0).strength = 0;
    for (int f = 0; f < 200 && tower.state == ScenarioObject::Alive; ++f)
        Frame();
    ASSERT_EQ(tower.state, ScenarioObject::Destroyed);
    for (const auto& c : corners) {
        EXPECT_EQ(SurfaceMaps::At(maps.Height(), c.first, c.second), value);
        const Vector& n = scenario->GetSurface()->VertexNormal(c.first, c.second);
        EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0f, 1e-4f);
    }
}

// A wait of dur 0 ends in its first frame: the next order runs. A ring of
// empty orders ends the search after one pass with the state unchanged.
TEST_F(TorpedoTowerTest, WaitAndTheRingOfEmptyOrders)
{
    SOB_TorpedoTower& tower = Born(1, 0, "0", {{"o1typ", "7"}, {"o1car", "2"}, {"o1dur", "50"}});
    EXPECT_EQ(tower.Code(), SOB_TorpedoTower::WaitEntered);
    Frame();
    EXPECT_EQ(tower.Code() / 256, 1);
    EXPECT_EQ(tower.orderIndex, 1);

    SOB_TorpedoTower& idle = Born(0, 0, "0");
    EXPECT_EQ(idle.Code(), 0);
    idle.towerState.Set(scenario->Time(), SOB_TorpedoTower::WatchPausing);
    const std::int32_t index = idle.orderIndex;
    idle.NextOrder();
    EXPECT_EQ(idle.Code(), SOB_TorpedoTower::WatchPausing);
    EXPECT_EQ(idle.orderIndex, index);
    // The tower of empty orders keeps running frame after frame.
    idle.towerState.Set(scenario->Time(), SOB_TorpedoTower::WaitEntered);
    Frames(20);
    EXPECT_EQ(idle.Code(), SOB_TorpedoTower::Waiting);
}

// A watch with car 2 turns the turret to -pi/2 first, then sweeps by random
// turns within the right half; every watch code is reached.
TEST_F(TorpedoTowerTest, WatchTurnsToItsCardinalThenSweepsItsHalf)
{
    SOB_TorpedoTower& tower = Born(7, 2);
    EXPECT_EQ(tower.Code(), SOB_TorpedoTower::WatchEntered);
    for (int f = 0; f < 3 && tower.Code() == SOB_TorpedoTower::WatchEntered; ++f)
        Frame();
    // 256 and 257 pass within the first update.
    EXPECT_EQ(tower.Code(), SOB_TorpedoTower::WatchTurning);
    EXPECT_EQ(tower.towerState.previousCode, SOB_TorpedoTower::WatchTurn);
    Frame();
    EXPECT_EQ(tower.Turret().Code(), SOB_TorpedoTurret::Turning);
    EXPECT_FLOAT_EQ(tower.Turret().targetHeading, -Pi / 2.0f);
    EXPECT_FLOAT_EQ(tower.cardinalHeading, -Pi / 2.0f);
    for (int f = 0; f < 300 && tower.Code() == SOB_TorpedoTower::WatchTurning; ++f)
        Frame();
    EXPECT_NEAR(tower.Turret().Body().heading.value, -Pi / 2.0f, 1.0f * Degree);
    int turns = 0;
    float last = tower.watchAim;
    for (int f = 0; f < 5000; ++f) {
        Run(tower, 1);
        const float h = tower.Turret().Body().heading.value;
        ASSERT_TRUE(h <= 0.03f || h >= Pi - 0.03f) << h;
        if (tower.watchAim != last) {
            ++turns;
            last = tower.watchAim;
        }
    }
    EXPECT_GT(turns, 10);
    for (const int code : {258, 259, 260})
        EXPECT_EQ(towerCodes.count(code), 1u) << code;
}

// An enemy sensed in the watch is attacked (773, the turret in its sector
// attack of car 2), but only inside the 180-degree sector about -pi/2: one
// to the west draws no torpedo and the body stays at the sector's centre;
// one to the east draws them. Losing it from the sensor sends the tower
// back to 257.
TEST_F(TorpedoTowerTest, AWatchAttacksOnlyInsideItsSector)
{
    for (const float dx : {-3000.0f, 3000.0f}) {
        SCOPED_TRACE(dx);
        SOB_TorpedoTower& tower = Born(7, 2);
        Frames(5);
        TestObject& enemy = Enemy(tower, dx, 400.0f);
        Run(tower, 100);
        EXPECT_EQ(tower.Code(), SOB_TorpedoTower::Attacking);
        EXPECT_EQ(tower.lock.target, &enemy);
        EXPECT_EQ(tower.Turret().Code(), SOB_TorpedoTurret::AttackingSector);
        EXPECT_EQ(tower.Turret().sector, 2);
        Run(tower, 400);
        if (dx < 0.0f) {
            EXPECT_EQ(Launched(tower), 0);
            EXPECT_NEAR(tower.Turret().Body().heading.value, -Pi / 2.0f, 1.0f * Degree);
        } else {
            EXPECT_GE(Launched(tower), 1);
        }
        // Out of the sensor's range (12800): back to the sweep.
        enemy.Node().position.x += dx * 5.0f;
        Frame();
        EXPECT_EQ(tower.Code(), SOB_TorpedoTower::WatchTurn);
        EXPECT_EQ(tower.lock.target, nullptr);
        Frame();
        EXPECT_EQ(tower.Code(), SOB_TorpedoTower::WatchTurning);
        EXPECT_EQ(tower.Turret().targetHeading, -Pi / 2.0f);
    }
}

// A hunt (type 8) designates a live member of its ene squadron and prefers
// it whenever the sensor senses it, even while another target is locked;
// every hunt code is reached on the way.
TEST_F(TorpedoTowerTest, AHuntPrefersItsDesignatedTarget)
{
    // The designated squadron: a tower of party 1 at 3 cells to the east.
    Read(fg::TorpedoTowerEntryText(2048, 10, 10, "36", 8, 2, "1000", {{"o0ene", "2049"}}) +
         fg::TorpedoTowerEntryText(2049, 13, 10, "36", 1, 0, "100000", {{"iff", "1"}}));
    Births();
    SOB_TorpedoTower& tower = Tower(2048);
    SOB_TorpedoTower& designated = Tower(2049);
    EXPECT_EQ(tower.Code(), SOB_TorpedoTower::HuntEntered);
    // Out of range at first: the hunt sweeps.
    designated.Node().position.x += 20000.0f;
    Run(tower, 600);
    EXPECT_EQ(tower.designatedTarget, &designated);
    EXPECT_EQ(tower.lock.target, nullptr);
    // A nearer enemy hits the tower: locked and attacked.
    TestObject& other = Enemy(tower, 900.0f, 0.0f);
    HitBy(tower, other);
    Run(tower, 1);
    for (int f = 0; f < 400 && tower.Code() != SOB_TorpedoTower::Attacking; ++f)
        Run(tower, 1);
    ASSERT_EQ(tower.Code(), SOB_TorpedoTower::Attacking);
    EXPECT_EQ(tower.lock.target, &other);
    // The designated one comes into range: it takes the lock at once.
    designated.Node().position.x -= 20000.0f;
    Run(tower, 1);
    EXPECT_EQ(tower.lock.target, &designated);
    EXPECT_EQ(tower.Code(), SOB_TorpedoTower::Attacking);
    // 768 passes within the first update.
    for (const int code : {769, 770, 771, 772, 773})
        EXPECT_EQ(towerCodes.count(code), 1u) << code;
}

// The tower launches at most ntor torpedoes, however many launch points its
// turret has and however long it attacks: the torpedoes counted as they
// appear in the scenario's pool, launched in the tower's name.
TEST_F(TorpedoTowerTest, AtMostNtorTorpedoes)
{
    for (const char* ntor : {"1", "3"}) {
        SCOPED_TRACE(ntor);
        SOB_TorpedoTower& tower = Born(7, 2, "100000", {{"ntor", ntor}});
        ASSERT_EQ(tower.Turret().Magazine().pointCount, 2);
        Enemy(tower, 3000.0f, 0.0f);
        std::set<std::pair<const SOB_Torpedo*, float>> seen;
        for (int f = 0; f < 3000; ++f) {
            Frame();
            for (const SOB_Torpedo* torpedo : Live(scenario->GetTorpedoServer()->Pool())) {
                EXPECT_EQ(torpedo->launcher, &tower);
                seen.insert({torpedo, torpedo->birthTime});
            }
        }
        EXPECT_EQ(tower.Code(), SOB_TorpedoTower::Attacking);
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(std::stoi(ntor)));
        EXPECT_EQ(tower.armament.torpedoes, 0);
    }
}

// A tower behind a ridge sees its enemy (the active sensor needs no line)
// and aims at it, but launches nothing until the line from the launch
// point to the enemy clears the ridge.
TEST_F(TorpedoTowerTest, BehindARidgeItLaunchesOnlyWhenTheLineClears)
{
    // A wall of height value 60 (2160 high) across cells x 12..13, the
    // plain at 20 (720).
    const std::vector<std::uint8_t> heights =
        terraintest::Heights([](int x, int) { return x >= 12 && x <= 13 ? 60 : 20; });
    Read(fg::TorpedoTowerEntryText(2048, 10, 10, "36", 7, 2, "100000"), &heights);
    Births();
    SOB_TorpedoTower& tower = Tower();
    TestObject& enemy = Enemy(tower, 3000.0f, 0.0f, 200.0f);
    Frames(1500);
    EXPECT_EQ(tower.Code(), SOB_TorpedoTower::Attacking);
    EXPECT_NEAR(tower.Turret().Body().heading.value, -Pi / 2.0f, 2.0f * Degree);
    EXPECT_EQ(Launched(tower), 0);
    // High above the ridge the line clears (about 3700 high over the
    // wall's near foot).
    enemy.Node().position.z += 9000.0f;
    Frames(250);
    EXPECT_GE(Launched(tower), 1);
}

// Shock first: disabled (512 -> 513), the turret idle for good, the lock
// gone; still destroyed later by its hull. The wreck takes about 2.0 s and
// ends in death at 1030.
TEST_F(TorpedoTowerTest, DisabledThenDestroyedInAboutTwoSeconds)
{
    SOB_TorpedoTower& tower = Born(7, 2);
    Frames(3);
    tower.defense.Shock(0).strength = 0;
    Run(tower, 1);
    EXPECT_EQ(tower.Code(), SOB_TorpedoTower::Disabled);
    EXPECT_EQ(tower.towerState.previousCode, SOB_TorpedoTower::DisabledEntered);
    EXPECT_EQ(tower.lock.target, nullptr);
    Run(tower, 50);
    EXPECT_EQ(tower.Code(), SOB_TorpedoTower::Disabled);
    EXPECT_EQ(tower.Turret().Code(), SOB_TorpedoTurret::Idling);
    EXPECT_FLOAT_EQ(tower.Turret().idleTime, 10000000.0f);
    tower.defense.Kinetic(0).strength = 0;
    int frames = 0;
    while (tower.state == ScenarioObject::Alive && frames < 500) {
        Run(tower, 1);
        ++frames;
    }
    EXPECT_EQ(tower.state, ScenarioObject::Destroyed);
    EXPECT_EQ(tower.Code(), SOB_TorpedoTower::Dead);
    for (int code = 1024; code <= 1030; ++code)
        EXPECT_EQ(towerCodes.count(code), 1u) << code;
    // 0.4 + 0.5 + 0.4 + 0.3 + 0.4 = 2.0 s, each delay strictly passed.
    EXPECT_GE(frames, 100);
    EXPECT_LE(frames, 110);
}

// A wrecked tower does not command its turret: an attacking turret goes on
// aiming and launching through the wreck.
TEST_F(TorpedoTowerTest, AWreckedTowersTurretGoesOnAttacking)
{
    SOB_TorpedoTower& tower = Born(7, 2, "100000", {{"ntor", "20"}});
    Enemy(tower, 3000.0f, 600.0f);
    Frames(400);
    ASSERT_EQ(tower.Code(), SOB_TorpedoTower::Attacking);
    const std::int32_t before = tower.armament.torpedoes;
    // The next launch falls due 0.5 s into the wreck.
    TorpedoMagazine& magazine = tower.Turret().Magazine();
    magazine.lastLaunch = scenario->Time() - magazine.reloadDelay + 0.5f;
    tower.defense.Kinetic(0).strength = 0;
    int frames = 0;
    while (tower.state == ScenarioObject::Alive && frames < 500) {
        Frame();
        ++frames;
        EXPECT_EQ(tower.Turret().Code(), SOB_TorpedoTurret::AttackingSector);
    }
    EXPECT_EQ(tower.state, ScenarioObject::Destroyed);
    EXPECT_EQ(tower.armament.torpedoes, before - 1);
}

// Mended: an order's end condition that holds for good no longer restarts
// the order in the frame the tower is disabled or destroyed.
TEST_F(TorpedoTowerTest, AnOrdersEndConditionDoesNotUndoTheDamage)
{
    const std::vector<std::pair<std::string, std::string>> always = {
        {"o0bccond1", "0"}, {"o0bcdep1", "0"}, {"o0bcref1", "0"}, {"o0bcop", "0"},
        {"o0bccond2", "0"}, {"o0bcdep2", "0"}, {"o0bcref2", "0"}, {"o0bcdel", "0"}};
    SOB_TorpedoTower& tower = Born(7, 2, "1000", always);
    Frames(20);
    // The condition fired: the watch restarts every frame.
    EXPECT_EQ(tower.Code() / 256, 1);
    tower.defense.Shock(0).strength = 0;
    Frame();
    EXPECT_EQ(tower.Code(), SOB_TorpedoTower::Disabled);
    tower.defense.Kinetic(0).strength = 0;
    Frame();
    EXPECT_EQ(tower.Code(), 1025);
}

// Parked (in wait, watch or hunt) the turret turns to the cardinal heading,
// damage is not checked; woken, the order starts again from its first step.
// A disabled tower stays active.
TEST_F(TorpedoTowerTest, ParkedAndWoken)
{
    SOB_TorpedoTower& tower = Born(7, 6);
    Frames(30);
    EXPECT_EQ(tower.Park(scenario->Time()), 1);
    EXPECT_EQ(tower.Code(), SOB_TorpedoTower::Parked);
    EXPECT_EQ(tower.Turret().Code(), SOB_TorpedoTurret::TurnEntered);
    EXPECT_FLOAT_EQ(tower.Turret().targetHeading, Pi / 2.0f);
    tower.defense.Shock(0).strength = 0;
    tower.defense.Kinetic(0).strength = 0;
    for (int f = 0; f < 20; ++f)
        tower.Update(scenario->Time());
    EXPECT_EQ(tower.Code(), SOB_TorpedoTower::Parked);
    tower.defense.Shock(0).strength = 10;
    tower.defense.Kinetic(0).strength = 10;
    EXPECT_EQ(tower.Wake(scenario->Time()), 1);
    EXPECT_EQ(tower.Code(), SOB_TorpedoTower::WatchEntered);
    EXPECT_EQ(tower.orderIndex, 0);
    tower.towerState.Set(scenario->Time(), SOB_TorpedoTower::Disabled);
    EXPECT_EQ(tower.Park(scenario->Time()), 0);
}

// The view direction: "ud" every node, "u" the higher, "d" the lower; a
// value outside the three leaves the field as it was.
TEST_F(TorpedoTowerTest, ViewDirection)
{
    const struct {
        const char* value;
        std::int32_t code;
        bool above, below;
    } cases[] = {{"U", 0, true, false}, {"d", 1, false, true}, {"uD", 2, true, true}, {"x", 0, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        fg::EffectFile file = fg::TorpedoTowerFile(0);
        fg::SetKey(file, "ViewFrustrum", "ViewDirection", c.value);
        WriteFile("vfx\\sobjects\\TorTow0.des", file);
        SOB_TorpedoTower& tower = Born(7, 2);
        EXPECT_EQ(tower.viewDirection, c.code);
        const TestObject& high = Enemy(tower, 100.0f, 0.0f, 50.0f);
        const TestObject& low = Enemy(tower, 100.0f, 0.0f, -50.0f);
        EXPECT_EQ(tower.IsInViewDirection(high.Node()) == 1, c.above);
        EXPECT_EQ(tower.IsInViewDirection(low.Node()) == 1, c.below);
    }
}

// Mended faults of the data: each stops the mission before it starts with
// the kinds' message and exit code 0.
TEST_F(TorpedoTowerTest, BadDataStopsWithTheKindsMessage)
{
    const std::string watch = fg::TorpedoTowerEntryText(2048, 10, 10, "36", 7, 2, "100");
    fg::EffectFile plane = fg::TorpedoTowerFile(0);
    fg::SetKey(plane, "TorpedoTurret", "Plane", "xz");
    fg::EffectFile patch = fg::TorpedoTowerFile(0);
    fg::SetKey(patch, "TorpedoTurret", "PatchNumber", "77.9");
    const struct {
        const char* name;
        std::string entry;
        fg::EffectFile tower;
        const char* message;
    } cases[] = {
        {"dtyp 35", fg::TorpedoTowerEntryText(2048, 10, 10, "35", 7, 2, "100"), fg::TorpedoTowerFile(0),
         "SCENARIO ERROR: Movable2048: no member for dtyp 35"},
        {"dtyp 39", fg::TorpedoTowerEntryText(2048, 10, 10, "39", 7, 2, "100"), fg::TorpedoTowerFile(0),
         "SCENARIO ERROR: Movable2048: no member for dtyp 39"},
        {"plane", watch, plane, "SCENARIO ERROR: Movable2048: no member for Plane xz"},
        {"patch", watch, patch, "SCENARIO ERROR: Movable2048: no member for PatchNumber 77"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("vfx\\sobjects\\TorTow0.des", c.tower);
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { Read(c.entry); });
        EXPECT_TRUE(out.exited);
        EXPECT_EQ(out.code, 0);
        EXPECT_NE(out.console.find(c.message), std::string::npos) << out.console;
    }
}

} // namespace

// Combat of the computer-controlled craft: the hunt, the side it aligns
// on, the attack and the break-away, the gun's cone and volley, and the
// order tails that keep or give up the target.
#include "base/description/DescriptionReader.h"
#include "mission/armament/TorpedoMagazine.h"
#include "mission/effects/SOB_TorpedoServer.h"
#include "ship/engine/SOB_Engine.h"
#include "ship/weapons/Weapon_Gun.h"
#include "tests/objects/craft/CraftTestSupport.h"
#include "tests/ship/ShipTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using namespace crafttest;

// Fire half a second, hold half a second.
const char* const kVolley = "[VolleyGun]\r\nState0=a\r\nDuration0=0.5\r\nTolerance0=0\r\n"
                            "State1=p\r\nDuration1=0.5\r\nTolerance1=0\r\n";

// Fixture for the combat tests: it adds the weapon libraries on top of the craft setup and takes
// them down again in the reverse order.
class AICraftCombatTest : public CraftTest {
protected:
    void SetUp() override
    {
        CraftTest::SetUp();
        // Started after the base setup, so every craft made by a test can build its gun and
        // engine.
        shiptest::StartWeapons();
    }
    void TearDown() override
    {
        // The guns give their pictures back before the libraries go.
        objects.clear();
        // The scenario goes after the objects and before the weapon libraries, then the base
        // teardown runs last, the reverse of SetUp.
        scenario.reset();
        shiptest::StopWeapons();
        CraftTest::TearDown();
    }

    // A fighting craft: an ammunition gun with the volley above, an engine,
    // and attack values that use every state.
    TestCraft& MakeFighter(const Vector& at, float sensorRange = 3200.0f)
    {
        // Sensor range defaults to 3200, which is five cells of 640.
        TestCraft& craft = MakeCraft(at, sensorRange);
        AICraft::AttackData& a = craft.attack;
        // Front, left and right each get 0.25. The test with all three at zero shows the craft
        // then aligns behind.
        a.alignFront = 0.25f;
        a.alignLeft = 0.25f;
        a.alignRight = 0.25f;
        a.minAlignRadius = 500.0f;
        a.maxAlignRadius = 1500.0f;
        a.minAlignGamma = 0.0f;
        a.maxAlignGamma = 0.3f;
        a.minAlignTime = 4.0f;
        a.maxAlignTime = 8.0f;
        a.attackHit = 0.5f;
        a.attackTurn = 0.5f;
        a.minAttackTime = 2.0f;
        a.maxAttackTime = 4.0f;
        a.minFlightRadius = 200.0f;
        a.maxFlightRadius = 400.0f;
        // All four break-away directions are equally likely.
        a.flightUL = a.flightUR = a.flightDL = a.flightDR = 0.25f;
        a.minFlightTime = 2.0f;
        a.maxFlightTime = 4.0f;
        // Quick on the helm, so that its attacks come round to the target.
        for (int i = 0; i < 3; ++i) {
            // The same limits on all three axes.
            craft.kinematics.maxAngleAccel[i] = 12.0f;
            craft.kinematics.maxAngleVel[i] = 2.0f;
            craft.kinematics.angleFriction[i] = 3.0f;
        }
        craft.gun = std::make_unique<Weapon_Gun>(&craft);
        // One muzzle 40 units along the craft's y axis, which is the forward direction in these
        // tests (the enemy two cells north counts as ahead).
        craft.gun->muzzle[0] = Vector(0.0f, 40.0f, 0.0f);
        craft.gun->muzzleCount = 1;
        craft.gun->SetModel(6);
        craft.engine = std::make_unique<SOB_Engine>(&craft);
        // The volley pattern goes through a real description file, so the test also covers the
        // parser. Load and SelectSection both give 1 on success.
        testsupport::ScratchDirectory::WriteText("volley.des", kVolley);
        DescriptionReader reader;
        EXPECT_EQ(reader.Load("volley.des"), 1);
        EXPECT_EQ(reader.SelectSection("VolleyGun"), 1);
        craft.volley.ParseDescription(reader);
        return craft;
    }
    // The craft in combat with the enemy under a patrol order.
    void Engage(AICraft& craft, ScenarioObject& enemy, std::int32_t code)
    {
        // A long patrol (duration and timer at 1000) keeps the order from ending during any test.
        // The craft's maxHeight is the order's 100 times 32.
        SOB_Order& patrol = SetOrder(craft, 0, SOB_Order::Patrol, 20, 20);
        patrol.duration = 1000.0f;
        patrol.radius = 30.0f;
        patrol.maxHeight = 100.0f;
        craft.orderIndex = 0;
        craft.maxHeight = 100.0f * 32.0f;
        craft.speedFactor = 1.0f;
        craft.patrolTimer = 1000.0f;
        // The lock must succeed or the rest of the test means nothing. The sensor range is then
        // doubled.
        ASSERT_EQ(craft.lock.Lock(&enemy), 1);
        craft.sensor.range = 2.0f * craft.sensor.baseRange;
        // Puts the behaviour straight into the given code at the current time, skipping the hunt
        // that would normally lead there.
        craft.behaviour.Set(scenario->Time(), code);
    }
};

TEST_F(AICraftCombatTest, TheHunterCyclesThroughItsAttacksAndFires)
{
    MakeWorld(0.05f);
    std::int32_t section = 0;
    // MakeEnemy also reports the enemy's section, and the hunt order names that section.
    TestObject& enemy = MakeEnemy(CellCentre(24, 20, 600.0f), &section);
    TestCraft& craft = MakeFighter(CellCentre(20, 20, 600.0f));
    SOB_Order& hunt = SetOrder(craft, 0, SOB_Order::PatrolEngage, 20, 20);
    hunt.minHeight = 4.0f;
    hunt.maxHeight = 100.0f;
    hunt.radius = 40.0f;
    hunt.duration = 400.0f;
    hunt.enemy = section;
    Start(craft);
    // Baseline of free shots. Each later frame with fewer free shots counts, so shots counts
    // frames with a live shot rather than single shots.
    const std::int32_t freeShots = Shots().Pool().FreeCount();
    int shots = 0;
    float nearest = 1e9f;
    // 2400 frames of 0.05 s is 120 s, enough for several attack cycles.
    for (int i = 0; i < 2400; ++i) {
        Step(craft);
        if (Shots().Pool().FreeCount() < freeShots)
            ++shots;
        const Vector d = craft.Node().position - enemy.Node().position;
        nearest = std::min(nearest, std::sqrt(d.SquaredLength()));
    }
    EXPECT_EQ(craft.huntedMember, &enemy);
    EXPECT_EQ(craft.lock.target, &enemy);
    EXPECT_EQ(craft.behaviour.mode, AICraft::ModeCombat);
    // Every combat state from 1024 to 1033 must be seen at least once.
    for (std::int32_t code = 1024; code <= 1033; ++code)
        EXPECT_TRUE(Visited(code)) << code;
    const std::vector<std::int32_t>& codes = Codes();
    ASSERT_GE(codes.size(), 4u);
    // The recorded codes skip 1027 because 1026 passes through it within the same frame.
    EXPECT_EQ(std::vector<std::int32_t>(codes.begin(), codes.begin() + 4),
              (std::vector<std::int32_t>{1024, 1025, 1026, 1028}))
        << "1026 goes on as 1027 in its own frame";
    // The hunter came closer than the maximum align radius of 1500.
    EXPECT_LT(nearest, craft.attack.maxAlignRadius);
    EXPECT_GT(shots, 0);
}

TEST_F(AICraftCombatTest, WithNoSideProbabilitiesItAlignsBehind)
{
    MakeWorld(0.05f);
    TestObject& enemy = MakeEnemy(CellCentre(24, 20, 600.0f));
    TestCraft& craft = MakeFighter(CellCentre(20, 20, 600.0f));
    craft.attack.alignFront = craft.attack.alignLeft = craft.attack.alignRight = 0.0f;
    craft.attack.alignBack = 0.0f; // never consulted
    Engage(craft, enemy, 1027);
    for (int i = 0; i < 100; ++i) {
        craft.behaviour.Set(scenario->Time(), 1027);
        // Each step resets to 1027, so every iteration draws a fresh side and the check covers
        // many draws.
        Step(craft);
        ASSERT_EQ(craft.behaviour.code, 1028);
        ASSERT_EQ(craft.quadrant, AICraft::Back);
        const Vector& o = craft.alignOffset;
        // atan2(-x, y) is the offset's angle from the enemy's forward y axis. At least 150 degrees
        // means within 30 degrees of straight behind.
        ASSERT_GE(std::fabs(std::atan2(-o.x, o.y)), 150.0f * objecttest::Degree - 1e-4f);
    }
}

TEST_F(AICraftCombatTest, AHitWhileAligningAttacksByItsProbability)
{
    MakeWorld(0.05f);
    TestObject& enemy = MakeEnemy(CellCentre(30, 20, 600.0f));
    for (float probability : {1.0f, 0.0f}) {
        // A fresh craft for each probability. The enemy sits ten cells east.
        TestCraft& craft = MakeFighter(CellCentre(20, 20, 600.0f), 6400.0f);
        craft.attack.attackHit = probability;
        Engage(craft, enemy, 1028);
        // The long align time and the offset 1000 behind keep the craft aligning until the hit
        // arrives.
        craft.alignTime = 100.0f;
        craft.alignOffset = Vector(0.0f, -1000.0f, 0.0f);
        craft.quadrant = AICraft::Back;
        Step(craft);
        ASSERT_EQ(craft.behaviour.code, 1028) << "far from its side: aligning";
        // A negative change on the hull shield is what marks a hit in this frame.
        craft.defense.Kinetic(0).change = -10;
        Step(craft);
        // With attackHit 1 the hit starts the attack (1029). With 0 the craft picks a side again
        // (1027).
        EXPECT_EQ(craft.behaviour.code, probability > 0.5f ? 1029 : 1027) << probability;
        craft.defense.Kinetic(0).change = 0;
    }
}

TEST_F(AICraftCombatTest, TheGunFiresOnlyInTheConeInItsFireSteps)
{
    MakeWorld(0.05f);
    TestObject& enemy = MakeEnemy(CellCentre(20, 22, 600.0f)); // due north, ahead
    TestCraft& craft = MakeFighter(CellCentre(20, 20, 600.0f));
    ASSERT_EQ(craft.lock.Lock(&enemy), 1);
    auto fireAt = [&](float t) {
        // Both the craft's clock and the scenario's are moved, because the volley steps go by
        // time.
        craft.time = t;
        scenario->SetTime(t);
        return craft.FireGun();
    };
    EXPECT_EQ(fireAt(10.0f), 1) << "ahead, in step a";
    // 0.7 s into the pattern lies in the second half-second, the hold step.
    EXPECT_EQ(fireAt(10.7f), 0) << "ahead, in step p";
    EXPECT_EQ(craft.volley.CurrentStep(), 1);
    // Off the nose by 20 degrees (cosine 0.94): the pattern starts over.
    const Vector side = craft.Node().position + Vector(-std::sin(0.35f) * 1280.0f, std::cos(0.35f) * 1280.0f, 0.0f);
    enemy.SetMotion(&side, nullptr, 0.0f);
    enemy.Node().UpdateTransform(0);
    EXPECT_EQ(fireAt(10.8f), 0);
    EXPECT_EQ(craft.volley.CurrentStep(), 0);
    // Leaving the cone restarts the pattern at the time of the failed shot.
    EXPECT_FLOAT_EQ(craft.volley.StepStart(), 10.8f);
    // 10 degrees off (cosine 0.985): inside again, in the new step a.
    const Vector near = craft.Node().position + Vector(-std::sin(0.17f) * 1280.0f, std::cos(0.17f) * 1280.0f, 0.0f);
    enemy.SetMotion(&near, nullptr, 0.0f);
    enemy.Node().UpdateTransform(0);
    EXPECT_EQ(fireAt(10.9f), 1) << "the restarted pattern fires at once";
    // Without a target nothing is asked.
    craft.lock.Lock(nullptr);
    EXPECT_EQ(fireAt(11.0f), 0);
}

// The break-off tests of the attack run come before its gun: a hit in the
// frame of the first shot does not break off a craft that flees when hit;
// the next hit does.
TEST_F(AICraftCombatTest, AHitBreaksTheRunOffOnlyAfterAShotOfAnEarlierFrame)
{
    MakeWorld(0.05f);
    TestObject& enemy = MakeEnemy(CellCentre(20, 22, 600.0f)); // due north, ahead
    TestCraft& craft = MakeFighter(CellCentre(20, 20, 600.0f));
    Engage(craft, enemy, 1030);
    // Far from breaking off by distance or time.
    enemy.Node().WorldToLocal(craft.Node().position, craft.startPosition);
    craft.startDistance = 5000.0f;
    craft.flightRadius = 200.0f;
    craft.attackTime = 100.0f;
    craft.attackSpeed = 0.0f;
    craft.attackTorpedo = 0;
    craft.shotCount = 0;
    // With fleeOnHit set, a hit after a shot breaks the run off.
    craft.fleeOnHit = 1;
    craft.volley.Start(scenario->Time());
    craft.defense.Kinetic(0).change = -10;
    // The hit and the first shot fall in the same frame. The break-off checks run before the gun,
    // so shotCount is still 0 when they look.
    Step(craft);
    EXPECT_EQ(craft.shotCount, 1) << "the gun fired in the frame";
    EXPECT_EQ(craft.behaviour.code, 1030) << "no shot before the hit";
    Step(craft);
    // Now shotCount is 1 from the earlier frame, so the repeated hit takes the craft to 1032.
    EXPECT_EQ(craft.behaviour.code, 1032) << "hit again after a shot";
}

TEST_F(AICraftCombatTest, TorpedoesLeaveTheMagazineAtTheLockedTarget)
{
    MakeWorld(0.05f);
    TestObject& enemy = MakeEnemy(CellCentre(20, 23, 600.0f)); // ahead
    TestCraft& craft = MakeFighter(CellCentre(20, 20, 600.0f));
    craft.armament.torpedoes = 2;
    // A fixed craft time. The second launch at the same time is refused while reloading.
    craft.time = 5.0f;
    EXPECT_EQ(craft.LaunchTorpedo(), 0) << "no magazine";
    craft.torpedoMagazine = std::make_unique<TorpedoMagazine>(&craft);
    craft.torpedoMagazine->points[0] = Vector(0.0f, 40.0f, 0.0f);
    craft.torpedoMagazine->pointCount = 1;
    EXPECT_EQ(craft.LaunchTorpedo(), 0) << "no target";
    ASSERT_EQ(craft.lock.Lock(&enemy), 1);
    // The torpedo server's free pool must shrink by exactly one torpedo.
    const std::int32_t free = scenario->GetTorpedoServer()->Pool().FreeCount();
    EXPECT_EQ(craft.LaunchTorpedo(), 1);
    EXPECT_EQ(craft.armament.torpedoes, 1) << "the armament counts it";
    EXPECT_EQ(scenario->GetTorpedoServer()->Pool().FreeCount(), free - 1);
    EXPECT_EQ(craft.LaunchTorpedo(), 0) << "reloading";
}

TEST_F(AICraftCombatTest, ATargetBeyondTwiceTheRangeEndsTheCombat)
{
    MakeWorld(0.05f);
    struct Case {
        std::int32_t orderType;
        std::int32_t lostState;
    };
    // Each order type has its own state to fall back to when the target is lost.
    const Case cases[] = {{SOB_Order::Patrol, 513}, {SOB_Order::PatrolEngage, 1025}, {SOB_Order::Ambush, 1281}};
    int row = 0;
    for (const Case& c : cases) {
        // Each case sits ten cells further north so the craft do not meet.
        const Vector at = CellCentre(20, 20 + 10 * row++, 600.0f);
        TestCraft& craft = MakeFighter(at, 1600.0f);
        // 2400 is inside twice the sensor range of 1600, which is 3200.
        TestObject& enemy = MakeEnemy(at + Vector(0.0f, 2400.0f, 0.0f)); // 1.5 x the range
        Engage(craft, enemy, 1028);
        SOB_Order& order = SetOrder(craft, 0, c.orderType, 20, 20);
        order.duration = 100.0f;
        order.enemy = -1;
        craft.huntTimer = craft.ambushTimer = 100.0f;
        craft.alignTime = 100.0f;
        Step(craft);
        EXPECT_EQ(craft.behaviour.mode, AICraft::ModeCombat) << "within twice the range";
        // 3300 lies beyond 3200, so the next step ends the combat.
        const Vector away = at + Vector(0.0f, 3300.0f, 0.0f);
        enemy.SetMotion(&away, nullptr, 0.0f);
        enemy.Node().UpdateTransform(0);
        Step(craft);
        EXPECT_EQ(craft.behaviour.code, c.lostState) << c.orderType;
        EXPECT_EQ(craft.lock.target, nullptr);
        // Losing the target also removes the craft from the enemy's list of lockers.
        EXPECT_FALSE(enemy.otherLockers.Contains(&craft));
    }
}

TEST_F(AICraftCombatTest, InTheLineOfFireForOverOneAndAHalfSecondsItSwapsSides)
{
    MakeWorld(0.05f);
    TestObject& enemy = MakeEnemy(CellCentre(20, 20, 600.0f)); // facing north
    TestCraft& craft = MakeFighter(CellCentre(20, 22, 600.0f)); // right ahead of it
    Engage(craft, enemy, 1033);
    // The craft cannot move out of the line of fire, so its time there only grows.
    craft.speedFactor = 0.0f; // it hangs there
    // Only the sign of x is checked. The swap negates it and keeps its magnitude.
    craft.flightVector = Vector(27200.0f, 16000.0f, 16000.0f);
    craft.flightTime = 100.0f;
    // The front check counts from this time.
    craft.lastFrontCheck = scenario->Time();
    const float start = scenario->Time();
    while (scenario->Time() - start < 1.45f) {
        Step(craft);
        ASSERT_GT(craft.flightVector.x, 0.0f) << scenario->Time() - start;
    }
    // The swap comes within a few frames after 1.5 s, about 1.55 s with 0.05 s frames.
    ASSERT_TRUE(RunUntil(craft, 4, [&] { return craft.flightVector.x < 0.0f; }));
    EXPECT_NEAR(scenario->Time() - start, 1.55f, 0.06f);
    EXPECT_EQ(craft.flightVector.x, -27200.0f);
    // The check time is reset to the time of the frame that swapped, one frame before the current
    // time.
    EXPECT_NEAR(craft.lastFrontCheck, scenario->Time() - 0.05f, 1e-4f) << "the check starts again";
    // Out of the line of fire the check follows the time.
    const Vector aside = CellCentre(24, 20, 600.0f);
    craft.SetMotion(&aside, nullptr, 0.0f);
    Step(craft);
    // Away from the enemy's front the check time follows every frame, so the 1.5 s never builds
    // up.
    EXPECT_NEAR(craft.lastFrontCheck, scenario->Time() - 0.05f, 1e-4f);
}

} // namespace

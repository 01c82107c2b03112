// The pilot's commands on the player's ship: the throttle states, the cruise
// speed, the booster, the engine switch, the buzzer decoys and the choice of
// the target among the sonar's contacts. The demo ship: MaxVelocity 400,
// MinVelocity -100, acceleration 120, retardation -160.
#include "ship/player/SOB_Player.h"

#include "mission/effects/SOB_Debris.h"
#include "mission/effects/SOB_DebrisServer.h"
#include "ship/engine/SOB_Engine.h"
#include "ship/sonar/SonarSensor.h"
#include "tests/mission/objects/ObjectTestSupport.h"
#include "tests/ship/player/PlayerTestSupport.h"

#include <memory>
#include <vector>

namespace {

using playertest::PlayerTest;

constexpr float Step = SOB_Player::CruiseStep;

class PlayerCommandsTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        MakeShip();
        scenario->SetTime(10.0f);
    }
    // Throttle state as (set-point, acceleration, retardation, ahead
    // released, astern released).
    void ExpectThrottle(float setPoint, float accel, float retard, int aheadReleased, int asternReleased)
    {
        EXPECT_FLOAT_EQ(ship->throttleSetPoint, setPoint);
        EXPECT_FLOAT_EQ(ship->GetKinematics().maxAccel, accel);
        EXPECT_FLOAT_EQ(ship->GetKinematics().maxRetard, retard);
        EXPECT_EQ(ship->fullAheadReleased, aheadReleased);
        EXPECT_EQ(ship->fullAsternReleased, asternReleased);
    }
};

TEST_F(PlayerCommandsTest, FullAheadWhileAsternIsHeldAndBack)
{
    ExpectThrottle(0.0f, 120.0f, -160.0f, 1, 1);
    ship->DeceleratePressed();
    ExpectThrottle(-100.0f, 120.0f, -480.0f, 1, 0);
    // Full ahead releases astern first (retardation back to -160).
    ship->AcceleratePressed();
    ExpectThrottle(400.0f, 180.0f, -160.0f, 0, 1);
    // Still held: pressing again changes nothing.
    ship->AcceleratePressed();
    ExpectThrottle(400.0f, 180.0f, -160.0f, 0, 1);
    // Letting go of full ahead goes back to the astern key still held.
    ship->AccelerateReleased();
    ExpectThrottle(-100.0f, 120.0f, -480.0f, 1, 0);
    ship->DecelerateReleased();
    ExpectThrottle(0.0f, 120.0f, -160.0f, 1, 1);
}

TEST_F(PlayerCommandsTest, CruiseSpeedStaysWithinTheShipsLimits)
{
    struct Case {
        float delta;
        float expected;
    };
    const std::vector<Case> cases = {
        {Step, 88.8889f}, {Step, 177.7778f}, {Step, 266.6667f}, {Step, 355.5556f}, {Step, 400.0f},
        {Step, 400.0f},   {-Step, 311.1111f}, {-400.0f, -88.8889f}, {-Step, -100.0f}, {-Step, -100.0f},
    };
    for (const Case& c : cases) {
        ship->ChangeCruiseSpeed(c.delta);
        EXPECT_NEAR(ship->cruiseSpeed, c.expected, 1e-3f) << c.delta;
        EXPECT_FLOAT_EQ(ship->throttleSetPoint, ship->cruiseSpeed);
    }
}

TEST_F(PlayerCommandsTest, CruiseSpeedIsIgnoredWhileFullAheadAsternOrBoost)
{
    ship->ChangeCruiseSpeed(Step);
    ship->AcceleratePressed();
    ship->ChangeCruiseSpeed(Step);
    EXPECT_FLOAT_EQ(ship->throttleSetPoint, 400.0f);
    EXPECT_NEAR(ship->cruiseSpeed, 88.8889f, 1e-3f);
    ship->AccelerateReleased();
    EXPECT_NEAR(ship->throttleSetPoint, 88.8889f, 1e-3f);
    ship->DeceleratePressed();
    ship->ChangeCruiseSpeed(-Step);
    EXPECT_FLOAT_EQ(ship->throttleSetPoint, -100.0f);
    ship->DecelerateReleased();
    ship->boosterFitted = 1;
    ship->BoosterHeld();
    ASSERT_EQ(ship->boosting, 1);
    ship->ChangeCruiseSpeed(Step);
    EXPECT_FLOAT_EQ(ship->throttleSetPoint, 800.0f);
    EXPECT_NEAR(ship->cruiseSpeed, 88.8889f, 1e-3f);
}

TEST_F(PlayerCommandsTest, TheBoosterStartsAtPowerPoint8AndDrains)
{
    ship->boosterFitted = 1;
    SOB_Engine& engine = *ship->Engine();
    engine.power = 0.79f;
    ship->BoosterHeld();
    EXPECT_EQ(ship->boosting, 0);
    EXPECT_FLOAT_EQ(engine.power, 0.79f);
    EXPECT_FLOAT_EQ(ship->throttleSetPoint, 0.0f);

    engine.power = 0.8f;
    ship->BoosterHeld();
    EXPECT_EQ(ship->boosting, 1);
    EXPECT_NEAR(engine.power, 0.65f, 1e-6f);
    // Twice MaxVelocity at 2.5 x the acceleration; it counts as full ahead.
    ExpectThrottle(800.0f, 300.0f, -160.0f, 0, 1);
    // 0.25 s later: 1.2 per second less.
    scenario->SetTime(10.25f);
    ship->BoosterHeld();
    EXPECT_NEAR(engine.power, 0.35f, 1e-5f);
    EXPECT_EQ(ship->boosting, 1);
    // Another 0.5 s would take it below 0: it stops at 0 and the boost
    // ends with the full-ahead key held: full ahead again.
    ship->AcceleratePressed();
    scenario->SetTime(10.75f);
    ship->BoosterHeld();
    EXPECT_FLOAT_EQ(engine.power, 0.0f);
    EXPECT_EQ(ship->boosting, 0);
    ExpectThrottle(400.0f, 180.0f, -160.0f, 0, 1);
}

TEST_F(PlayerCommandsTest, ReleasingTheBoosterGoesBackToCruise)
{
    ship->boosterFitted = 1;
    ship->ChangeCruiseSpeed(Step);
    ship->BoosterHeld();
    ASSERT_EQ(ship->boosting, 1);
    ship->BoosterReleased();
    EXPECT_EQ(ship->boosting, 0);
    ExpectThrottle(ship->cruiseSpeed, 120.0f, -160.0f, 1, 1);
    // Without a booster the key does nothing.
    ship->boosterFitted = 0;
    ship->BoosterHeld();
    EXPECT_EQ(ship->boosting, 0);
}

TEST_F(PlayerCommandsTest, TheEngineSwitchesOnceIn5Seconds)
{
    ship->ChangeCruiseSpeed(2.0f * Step);
    const float noise = ship->noise;
    ASSERT_GT(ship->engineNoise, 0.0f);
    EXPECT_EQ(ship->ToggleEngine(), 1);
    EXPECT_EQ(ship->engineRunning, 0);
    EXPECT_FLOAT_EQ(ship->cruiseSpeed, 0.0f);
    EXPECT_FLOAT_EQ(ship->throttleSetPoint, 0.0f);
    EXPECT_FLOAT_EQ(ship->noise, noise - ship->engineNoise);
    // Off, the throttle does nothing.
    ship->AcceleratePressed();
    ship->ChangeCruiseSpeed(Step);
    EXPECT_FLOAT_EQ(ship->throttleSetPoint, 0.0f);
    ship->AccelerateReleased();
    // Within 5 s: refused.
    scenario->SetTime(14.9f);
    EXPECT_EQ(ship->ToggleEngine(), 0);
    EXPECT_EQ(ship->engineRunning, 0);
    scenario->SetTime(15.0f);
    EXPECT_EQ(ship->ToggleEngine(), 1);
    EXPECT_EQ(ship->engineRunning, 1);
    EXPECT_FLOAT_EQ(ship->noise, noise);
    // The ship coasts to a stop until the cruise speed is raised again.
    EXPECT_FLOAT_EQ(ship->cruiseSpeed, 0.0f);
    EXPECT_FLOAT_EQ(ship->throttleSetPoint, 0.0f);
}

TEST_F(PlayerCommandsTest, TenBuzzersGiveTenDecoys)
{
    ship->buzzerCount = 10;
    const std::int32_t before = Debris().Pool().LiveCount();
    for (int i = 0; i < 11; ++i)
        ship->EjectBuzzer();
    EXPECT_EQ(ship->buzzerCount, 0);
    EXPECT_EQ(Debris().Pool().LiveCount() - before, 10);
}

TEST_F(PlayerCommandsTest, TheDecoyLeavesUpwardsAndBackwardsFromTheStern)
{
    // The ship heads north (+y) at rest: the decoy starts at the stern
    // (y - 100) and moves along 2 up - forward, i.e. (0, -1, 2) / sqrt 5.
    ship->buzzerCount = 1;
    ship->EjectBuzzer();
    ASSERT_EQ(Debris().Pool().LiveCount(), 1);
    SOB_Debris* piece = nullptr;
    for (std::int32_t i = 0; i < Debris().Pool().Capacity() && piece == nullptr; ++i)
        if (Debris().Pool().Object(i).state == ScenarioObject::Alive)
            piece = &Debris().Pool().Object(i);
    ASSERT_NE(piece, nullptr);
    EXPECT_NEAR(piece->Node().position.y, playertest::ShipAt.y - 100.0f, 1.0f);
    EXPECT_LT(piece->Node().velocity.y, 0.0f);
    EXPECT_GT(piece->Node().velocity.z, 0.0f);
    EXPECT_NEAR(piece->Node().velocity.z, -2.0f * piece->Node().velocity.y, 1.0f);
}

class PlayerTargetTest : public PlayerCommandsTest {
protected:
    void SetUp() override
    {
        PlayerCommandsTest::SetUp();
        // Three contacts made in the order of their serial numbers.
        for (int i = 0; i < 3; ++i)
            objects.push_back(std::make_unique<objecttest::TestObject>());
        sonar = ship->Sonar();
        // Listed in another order than their serials, heard by the sonar.
        const int order[3] = {1, 2, 0};
        sonar->contactCount = 0;
        for (int i : order) {
            SonarContact& c = const_cast<SonarContact&>(sonar->Contact(sonar->contactCount++));
            c.object = objects[static_cast<std::size_t>(i)].get();
            c.flags = SonarContact::Heard;
        }
    }
    ScenarioObject* Object(int i) { return objects[static_cast<std::size_t>(i)].get(); }

    std::vector<std::unique_ptr<objecttest::TestObject>> objects;
    SonarSensor* sonar = nullptr;
};

TEST_F(PlayerTargetTest, TargetNextCyclesByAscendingSerialNumber)
{
    ASSERT_LT(Object(0)->SerialNumber(), Object(1)->SerialNumber());
    ASSERT_LT(Object(1)->SerialNumber(), Object(2)->SerialNumber());
    // Without a target: the smallest serial number.
    ship->TargetNext();
    EXPECT_EQ(ship->currentTarget, Object(0));
    // The middle one as target: then the highest, the lowest, the middle.
    ASSERT_EQ(ship->SetTarget(Object(1)), 1);
    for (int expected : {2, 0, 1}) {
        ship->TargetNext();
        EXPECT_EQ(ship->currentTarget, Object(expected));
        EXPECT_EQ(sonar->lockCount, 1);
    }
}

TEST_F(PlayerTargetTest, UndetectedContactsAreNotChosen)
{
    const_cast<SonarContact&>(sonar->Contact(2)).flags = 0; // object 0
    ship->TargetNext();
    EXPECT_EQ(ship->currentTarget, Object(1));
}

TEST_F(PlayerTargetTest, SetTargetOnTheCurrentTargetKeepsItsSlotSilently)
{
    SoundDaemon& daemon = *scenario->GetSoundDaemon();
    ASSERT_EQ(ship->SetTarget(Object(1)), 1);
    const std::int32_t slot = ship->targetLockSlot;
    ASSERT_NE(slot, -1);
    EXPECT_TRUE(shiptest::OwnVoiceStarted(daemon, SOB_Player::TargetSample));
    shiptest::QuietDaemon(daemon);
    EXPECT_EQ(ship->SetTarget(Object(1)), 1);
    EXPECT_EQ(ship->targetLockSlot, slot);
    EXPECT_EQ(sonar->lockCount, 1);
    EXPECT_FALSE(shiptest::OwnVoiceStarted(daemon, SOB_Player::TargetSample));
    // Another object: the slot is given back and taken anew.
    EXPECT_EQ(ship->SetTarget(Object(2)), 1);
    EXPECT_EQ(ship->currentTarget, Object(2));
    EXPECT_EQ(sonar->lockCount, 1);
    // An object the sonar does not list: no lock, no target.
    objecttest::TestObject stranger;
    EXPECT_EQ(ship->SetTarget(&stranger), 0);
    EXPECT_EQ(ship->currentTarget, nullptr);
    EXPECT_EQ(sonar->lockCount, 0);
}

TEST_F(PlayerTargetTest, AttackersAndTorpedoesCycleThroughTheirLockers)
{
    // Objects 2 and 0 attack the ship; object 1 is a torpedo on it.
    ship->otherLockers.Add(Object(2));
    ship->otherLockers.Add(Object(0));
    ship->torpedoLockers.Add(Object(1));
    ship->TargetNextAttacker();
    EXPECT_EQ(ship->currentTarget, Object(0));
    ship->TargetNextAttacker();
    EXPECT_EQ(ship->currentTarget, Object(2));
    ship->TargetNextAttacker();
    EXPECT_EQ(ship->currentTarget, Object(0));
    ship->TargetNextTorpedo();
    EXPECT_EQ(ship->currentTarget, Object(1));
    // The nearest attacker by its view distance.
    Object(0)->view.viewDistance2 = 900.0f;
    Object(2)->view.viewDistance2 = 400.0f;
    ship->TargetNearestAttacker();
    EXPECT_EQ(ship->currentTarget, Object(2));
    // Lockers that are no sonar contacts are never chosen.
    sonar->contactCount = 0;
    ship->otherLockers.Remove(Object(0));
    ship->currentTarget = nullptr;
    ship->targetLockSlot = -1;
    ship->TargetNextAttacker();
    EXPECT_EQ(ship->currentTarget, nullptr);
}

} // namespace

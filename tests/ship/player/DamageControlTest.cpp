// The ship's damage control: the surfacing limit, the hull breach and the
// damage that hits on weak hull zones do to the weapons.
#include "ship/player/DamageControl.h"

#include "ship/weapons/Weapon_Gun.h"
#include "ship/weapons/Weapon_TorpedoMagazine.h"
#include "ship/weapons/Weapon_Turret.h"
#include "tests/ship/player/PlayerTestSupport.h"

namespace {

using playertest::PlayerTest;

class DamageControlTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        MakeShip();
    }
    DamageControl& Control() { return *ship->GetDamageControl(); }
    // The ship's height for a surface nearness s.
    float HeightFor(float s) const { return scenario->Depth() - (1.0f - s) * 3200.0f; }
    void SetNearness(float s)
    {
        Vector at = ship->Node().position;
        at.z = HeightFor(s);
        ship->SetMotion(&at, nullptr, 0.0f);
        ship->surfaceNearness = s;
    }
    // A hit on a zone taking its ratio from `before` to `after` in this
    // frame (maximum 10000).
    void Hit(std::int32_t zone, float before, float after)
    {
        Shield& z = ship->Zone(zone);
        z.maximum = 10000;
        z.previousStrength = static_cast<std::int32_t>(before * 10000.0f);
        z.strength = static_cast<std::int32_t>(after * 10000.0f);
        z.change = z.strength - z.previousStrength;
    }
};

TEST_F(DamageControlTest, SurfaceLimit)
{
    DamageControl& c = Control();
    ASSERT_EQ(c.SurfaceLock(), 0);
    ship->throttleSetPoint = 200.0f;
    // 0.35 before the lock: nothing.
    SetNearness(0.35f);
    c.Update();
    EXPECT_EQ(c.SurfaceLock(), 0);
    EXPECT_EQ(ship->throttleSetPoint, 200.0f);
    // 0.65 locks: speed 32, pulled down with the full buoyancy constant.
    SetNearness(0.65f);
    c.Update();
    EXPECT_EQ(c.SurfaceLock(), 1);
    EXPECT_EQ(ship->throttleSetPoint, 32.0f);
    EXPECT_EQ(ship->cruiseSpeed, 32.0f);
    EXPECT_EQ(ship->sinkFactor, -1.0f);
    // At 0.35 the lock holds: the ship cannot rise above 320 below the
    // water level.
    ship->throttleSetPoint = 200.0f;
    SetNearness(0.35f);
    Vector above = ship->Node().position;
    above.z = scenario->Depth() - 100.0f;
    ship->SetMotion(&above, nullptr, 0.0f);
    c.Update();
    EXPECT_EQ(c.SurfaceLock(), 1);
    EXPECT_EQ(ship->throttleSetPoint, 32.0f);
    EXPECT_EQ(ship->Node().position.z, scenario->Depth() - 320.0f);
    // Deeper than that it is left alone.
    Vector deeper = ship->Node().position;
    deeper.z = scenario->Depth() - 2000.0f;
    ship->SetMotion(&deeper, nullptr, 0.0f);
    c.Update();
    EXPECT_EQ(ship->Node().position.z, scenario->Depth() - 2000.0f);
    // 0.25 frees it: the sink factor back to 0.
    SetNearness(0.25f);
    c.Update();
    EXPECT_EQ(c.SurfaceLock(), 0);
    EXPECT_EQ(ship->sinkFactor, 0.0f);
    // Free and at 0 or below: the sink factor stays 0.
    ship->sinkFactor = 0.5f;
    SetNearness(0.0f);
    c.Update();
    EXPECT_EQ(ship->sinkFactor, 0.0f);
}

TEST_F(DamageControlTest, HitsOnWeakZonesDamageTheWeapons)
{
    struct Case {
        const char* label;
        std::int32_t zone;
        float before, after;
        float gunLoss;
    };
    const Case cases[] = {
        // A front hit from 0.50 to 0.40: (0.45 - 0.40) x 2.2 = 0.11.
        {"front 0.50 -> 0.40", SOB_Player::Front, 0.50f, 0.40f, 0.11f},
        // From 0.44 to 0.40: (0.44 - 0.40) x 2.2 = 0.088.
        {"front 0.44 -> 0.40", SOB_Player::Front, 0.44f, 0.40f, 0.088f},
        // At or above 0.45 nothing.
        {"front 0.60 -> 0.45", SOB_Player::Front, 0.60f, 0.45f, 0.0f},
        {"front 0.90 -> 0.50", SOB_Player::Front, 0.90f, 0.50f, 0.0f},
        // Other zones hit the turret guns, not the gun.
        {"back 0.50 -> 0.40", SOB_Player::Back, 0.50f, 0.40f, 0.0f},
        {"left 0.50 -> 0.10", SOB_Player::Left, 0.50f, 0.10f, 0.0f},
    };
    for (const Case& c : cases) {
        MakeShip();
        ship->Gun()->condition = 0.9f;
        Hit(c.zone, c.before, c.after);
        Control().Update();
        EXPECT_NEAR(ship->Gun()->condition, 0.9f - c.gunLoss, 1e-5f) << c.label;
    }
    // A weak zone without a hit in this frame does nothing; a condition
    // never falls below 0.
    MakeShip();
    Hit(SOB_Player::Front, 0.30f, 0.30f);
    ship->Gun()->condition = 0.5f;
    Control().Update();
    EXPECT_EQ(ship->Gun()->condition, 0.5f);
    Hit(SOB_Player::Front, 0.45f, 0.01f);
    ship->Gun()->condition = 0.2f;
    Control().Update();
    EXPECT_EQ(ship->Gun()->condition, 0.0f);
}

TEST_F(DamageControlTest, FrontHitsDamageTheMagazineOtherHitsTheTurrets)
{
    fixturegen::FightInOptions o;
    o.mountings = fixturegen::FullShipMountings(2);
    MakeShip(o);
    ship->Magazine()->condition = 0.5f;
    ship->Turret(0)->Gun()->condition = 0.5f;
    ship->Turret(1)->Gun()->condition = 0.05f;
    // Front 0.50 -> 0.40: magazine and gun lose 0.11, the turrets nothing.
    Hit(SOB_Player::Front, 0.5f, 0.4f);
    Control().Update();
    EXPECT_NEAR(ship->Magazine()->condition, 0.39f, 1e-5f);
    EXPECT_NEAR(ship->Turret(0)->Gun()->condition, 0.5f, 1e-6f);
    // Right 0.44 -> 0.40 (the front unhit now): both turret guns lose
    // 0.088, the second down to 0; the magazine nothing.
    ship->Zone(SOB_Player::Front).change = 0;
    Hit(SOB_Player::Right, 0.44f, 0.40f);
    Control().Update();
    EXPECT_NEAR(ship->Turret(0)->Gun()->condition, 0.412f, 1e-5f);
    EXPECT_EQ(ship->Turret(1)->Gun()->condition, 0.0f);
    EXPECT_NEAR(ship->Magazine()->condition, 0.39f, 1e-5f);
}

TEST_F(DamageControlTest, AHullBreachLosesTheShipOnce)
{
    // Two zones at 0 in one frame: the breach is raised once.
    ship->throttleSetPoint = 150.0f;
    ship->cruiseSpeed = 150.0f;
    ship->Zone(SOB_Player::Left).strength = 0;
    ship->Zone(SOB_Player::Right).strength = -40;
    ASSERT_EQ(scenario->PlayerLost(), 0);
    Control().Update();
    EXPECT_EQ(scenario->PlayerLost(), 1);
    EXPECT_EQ(ship->throttleSetPoint, 0.0f);
    EXPECT_EQ(ship->cruiseSpeed, 0.0f);
    // Later frames do not repeat it.
    ship->throttleSetPoint = 32.0f;
    Control().Update();
    EXPECT_EQ(ship->throttleSetPoint, 32.0f);
    // A zone of maximum 0 counts as breached (ratio 0), without a division
    // by zero.
    MakeShip();
    ship->Zone(SOB_Player::Back).maximum = 0;
    ship->Zone(SOB_Player::Back).strength = 0;
    EXPECT_EQ(ship->ZoneRatio(SOB_Player::Back), 0.0f);
    Control().Update();
    EXPECT_EQ(scenario->PlayerLost(), 1);
}

} // namespace

// The ship's repair unit: the automatic choice, the player's choice, one
// step a second and the end of a part's repair at 0.75.
#include "ship/player/RepairUnit.h"

#include "ship/weapons/Weapon_Gun.h"
#include "ship/weapons/Weapon_TorpedoMagazine.h"
#include "ship/weapons/Weapon_Turret.h"
#include "tests/ship/player/PlayerTestSupport.h"

namespace {

using playertest::PlayerTest;

class RepairUnitTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        fixturegen::FightInOptions o;
        o.mountings = fixturegen::DemoShipMountings();
        o.mountings[0] = fixturegen::EquipmentMounting(2, 0, std::nullopt, true, false);
        MakeShip(o);
        ASSERT_NE(ship->GetRepairUnit(), nullptr);
        // Hull zones of 7000.
        for (int i = 0; i < 4; ++i)
            ship->Zone(i).SetStrength(7000);
    }
    RepairUnit& Unit() { return *ship->GetRepairUnit(); }
    // The repair of the frame at the time.
    void RepairAt(float time)
    {
        scenario->SetTime(time);
        Unit().Repair();
    }
};

TEST_F(RepairUnitTest, ANewUnitRepairsTheHullAutomatically)
{
    EXPECT_EQ(Unit().CurrentPart(), RepairUnit::Hull);
    EXPECT_EQ(Unit().ChosenPart(), 0);
    EXPECT_EQ(Unit().NextStepTime(), 0.0f);
    EXPECT_EQ(Unit().RememberedZone(), nullptr);
}

TEST_F(RepairUnitTest, AHullZoneGrowsByA160thOfItsMaximumEachSecond)
{
    // The right zone is the weakest: 0.5 of 7000.
    Shield& right = ship->Zone(SOB_Player::Right);
    right.strength = 3500;
    right.previousStrength = 3600;
    right.change = -100;
    RepairAt(10.0f);
    // 7000 / 160 = 43 (integer division) on the current and the previous
    // strength: the recorded change keeps its value.
    EXPECT_EQ(right.strength, 3543);
    EXPECT_EQ(right.previousStrength, 3643);
    EXPECT_EQ(right.change, -100);
    EXPECT_EQ(Unit().RememberedZone(), &right);
    EXPECT_EQ(Unit().NextStepTime(), 11.0f);
    // Not before the next step is due.
    RepairAt(10.9f);
    EXPECT_EQ(right.strength, 3543);
    RepairAt(11.0f);
    EXPECT_EQ(right.strength, 3586);
    // A zone of maximum 100 grows by 0.
    ship->Zone(SOB_Player::Left).SetStrength(100);
    ship->Zone(SOB_Player::Left).strength = 10;
    RepairAt(12.0f);
    EXPECT_EQ(ship->Zone(SOB_Player::Left).strength, 10);
    EXPECT_EQ(Unit().RememberedZone(), &ship->Zone(SOB_Player::Left));
}

TEST_F(RepairUnitTest, TheWeakestZoneFirstAndTheFirstOnEqualRatios)
{
    struct Case {
        const char* label;
        int front, left, back, right;
        std::int32_t repaired;
    };
    const Case cases[] = {
        {"front weakest", 1000, 2000, 3000, 4000, SOB_Player::Front},
        {"back weakest", 4000, 3000, 1000, 2000, SOB_Player::Back},
        {"front and left equal: front", 2000, 2000, 6000, 6000, SOB_Player::Front},
        {"back and right equal: back", 6000, 6000, 2000, 2000, SOB_Player::Back},
        {"front and back equal: front", 2000, 6000, 2000, 6000, SOB_Player::Front},
        {"left weakest", 5000, 1000, 5000, 5000, SOB_Player::Left},
    };
    float t = 10.0f;
    for (const Case& c : cases) {
        const int values[4] = {c.front, c.left, c.back, c.right};
        for (int i = 0; i < 4; ++i)
            ship->Zone(i).strength = ship->Zone(i).previousStrength = values[i];
        Unit().SetCurrentPart(RepairUnit::Hull);
        RepairAt(t);
        t += 1.0f;
        EXPECT_EQ(Unit().RememberedZone(), &ship->Zone(c.repaired)) << c.label;
        EXPECT_EQ(ship->Zone(c.repaired).strength, values[c.repaired] + 43) << c.label;
    }
}

TEST_F(RepairUnitTest, ARepairEndsAbove075AndTheUnitMovesOn)
{
    // The gun at 0.74 gets two steps of 0.00625: the second leaves it just
    // above 0.75, the third finds it done and moves on to the magazine.
    ship->Gun()->condition = 0.74f;
    Unit().SetCurrentPart(RepairUnit::GunPart);
    RepairAt(10.0f);
    EXPECT_NEAR(ship->Gun()->condition, 0.74625f, 1e-6f);
    EXPECT_EQ(Unit().CurrentPart(), RepairUnit::GunPart);
    RepairAt(11.0f);
    EXPECT_NEAR(ship->Gun()->condition, 0.7525f, 1e-6f);
    RepairAt(12.0f);
    EXPECT_NEAR(ship->Gun()->condition, 0.7525f, 1e-6f);
    EXPECT_EQ(Unit().CurrentPart(), RepairUnit::MagazinePart);
    // A whole hull is done: the unit forgets its zone and goes to the gun.
    Unit().SetCurrentPart(RepairUnit::Hull);
    RepairAt(13.0f);
    EXPECT_EQ(Unit().CurrentPart(), RepairUnit::GunPart);
    EXPECT_EQ(Unit().RememberedZone(), nullptr);
}

TEST_F(RepairUnitTest, TheAutomaticChoice)
{
    // All weapons above 0.75 and no zone remembered: the hull counts as
    // 1.0, nothing is chosen and the current part stays.
    ship->Zone(SOB_Player::Front).strength = 3500;
    Unit().SetCurrentPart(RepairUnit::MagazinePart);
    EXPECT_EQ(Unit().ChoosePart(), 0);
    EXPECT_EQ(Unit().CurrentPart(), RepairUnit::MagazinePart);
    // With the front zone at 0.5 remembered from an earlier repair, the
    // hull is chosen in the 0.75 pass.
    Unit().RememberZone(&ship->Zone(SOB_Player::Front));
    EXPECT_EQ(Unit().ChoosePart(), 1);
    EXPECT_EQ(Unit().CurrentPart(), RepairUnit::Hull);
    // A gun below 0.25 wins over the hull at 0.5: the lower pass first.
    ship->Gun()->condition = 0.2f;
    EXPECT_EQ(Unit().ChoosePart(), 1);
    EXPECT_EQ(Unit().CurrentPart(), RepairUnit::GunPart);
    // While the player has chosen a part there is no automatic choice.
    Unit().SetChosenPart(RepairUnit::Hull);
    EXPECT_EQ(Unit().ChoosePart(), 0);
    EXPECT_EQ(Unit().CurrentPart(), RepairUnit::GunPart);
}

TEST_F(RepairUnitTest, ThePlayersChoice)
{
    // The command cycles 0 -> 1 -> 2 -> 3 -> 0 on a ship without turrets
    // and puts the next step a second ahead.
    scenario->SetTime(20.0f);
    const std::int32_t expected[] = {1, 2, 3, 0, 1};
    for (std::int32_t part : expected) {
        Unit().SelectNextPart();
        EXPECT_EQ(Unit().ChosenPart(), part);
    }
    EXPECT_EQ(Unit().NextStepTime(), 21.0f);
    // From 3 without turrets: 0 (automatic); any other value: 0.
    Unit().SetChosenPart(3);
    Unit().SelectNextPart();
    EXPECT_EQ(Unit().ChosenPart(), 0);
    Unit().SetChosenPart(9);
    Unit().SelectNextPart();
    EXPECT_EQ(Unit().ChosenPart(), 0);

    // A new choice is taken up at the next due step without repairing; it
    // holds until that part is done.
    ship->Gun()->condition = 0.5f;
    Unit().SetChosenPart(RepairUnit::GunPart);
    Unit().SetCurrentPart(RepairUnit::Hull);
    RepairAt(22.0f);
    EXPECT_EQ(Unit().CurrentPart(), RepairUnit::GunPart);
    EXPECT_EQ(ship->Gun()->condition, 0.5f);
    RepairAt(23.0f);
    EXPECT_NEAR(ship->Gun()->condition, 0.50625f, 1e-6f);
    EXPECT_EQ(Unit().ChosenPart(), RepairUnit::GunPart);
    ship->Gun()->condition = 0.8f;
    RepairAt(24.0f);
    EXPECT_EQ(Unit().ChosenPart(), 0);
    EXPECT_EQ(Unit().CurrentPart(), RepairUnit::MagazinePart);
}

TEST_F(RepairUnitTest, TheTurretGunsComeAfterTheMagazine)
{
    fixturegen::FightInOptions o;
    o.mountings = fixturegen::FullShipMountings(2);
    MakeShip(o);
    ASSERT_NE(ship->GetRepairUnit(), nullptr);
    // With both turrets the choice runs on to 4 and 5 before it wraps.
    scenario->SetTime(5.0f);
    for (std::int32_t part : {1, 2, 3, 4, 5, 0}) {
        Unit().SelectNextPart();
        EXPECT_EQ(Unit().ChosenPart(), part);
    }
    // Everything above 0.75: a done magazine hands over to turret 1, a
    // done turret 1 to turret 2, a done turret 2 back to the hull.
    Unit().SetCurrentPart(RepairUnit::MagazinePart);
    RepairAt(10.0f);
    EXPECT_EQ(Unit().CurrentPart(), RepairUnit::Turret1);
    RepairAt(11.0f);
    EXPECT_EQ(Unit().CurrentPart(), RepairUnit::Turret2);
    RepairAt(12.0f);
    EXPECT_EQ(Unit().CurrentPart(), RepairUnit::Hull);
    // Turret 1's gun at 0.5: the automatic choice takes it up in the 0.75
    // pass and repairs it at once.
    ship->Turret(0)->Gun()->condition = 0.5f;
    RepairAt(13.0f);
    EXPECT_EQ(Unit().CurrentPart(), RepairUnit::Turret1);
    EXPECT_NEAR(ship->Turret(0)->Gun()->condition, 0.50625f, 1e-6f);
    // The automatic choice tests the turret guns last.
    ship->Turret(1)->Gun()->condition = 0.2f;
    EXPECT_EQ(Unit().ChoosePart(), 1);
    EXPECT_EQ(Unit().CurrentPart(), RepairUnit::Turret2);
    ship->Magazine()->condition = 0.2f;
    EXPECT_EQ(Unit().ChoosePart(), 1);
    EXPECT_EQ(Unit().CurrentPart(), RepairUnit::MagazinePart);
}

TEST_F(RepairUnitTest, TheShipRepairsWhileAlive)
{
    // In the running ship: one step a second of scenario time.
    ship->Zone(SOB_Player::Back).strength = ship->Zone(SOB_Player::Back).previousStrength = 3500;
    Unit().RememberZone(&ship->Zone(SOB_Player::Back));
    scenario->SetTime(10.0f);
    ShipFrames(45); // 2.2 s at 0.05 s a frame: steps at about 10, 11 and 12 s
    EXPECT_EQ(ship->Zone(SOB_Player::Back).strength, 3500 + 3 * 43);
}

} // namespace

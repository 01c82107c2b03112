// The ship's blocks of the mission result, byte for byte: torpedoes,
// buzzers, the weapons' and the hull's condition, the undoing of the
// difficulty-0 doubling and the repair unit's end-of-mission repair.
#include "ship/player/SOB_Player.h"

#include "mission/shared/HandOverText.h"
#include "ship/weapons/Weapon_Gun.h"
#include "tests/ship/player/PlayerTestSupport.h"

#include <string>

namespace {

using playertest::PlayerTest;

class PlayerResultTest : public PlayerTest {
protected:
    std::string Result()
    {
        HandOverText out;
        ship->WriteFightResult(out);
        return out.Text();
    }
    // The [Defect] block of an intact ship with the hull line values.
    static std::string Defects(const char* gun, const char* front, const char* left, const char* right,
                               const char* back, const char* turrets = "Tur1 = 1.0\nTur2 = 1.0\n")
    {
        return std::string("[Defect]\nGun = ") + gun + "\nToMa = 1.000000\nFArm = " + front + "\nLArm = " + left +
               "\nRArm = " + right + "\nBArm = " + back + "\n" + turrets;
    }
    static fixturegen::FightInOptions Equipped(int buzzers, bool fixer, std::optional<int> armor = std::nullopt)
    {
        fixturegen::FightInOptions o;
        o.mountings = fixturegen::DemoShipMountings();
        o.mountings[0] = fixturegen::EquipmentMounting(buzzers, 0, armor, fixer, false);
        return o;
    }
};

TEST_F(PlayerResultTest, TheDemoShipIntact)
{
    MakeShip();
    EXPECT_EQ(Result(), "[TorpedoMagazine]\n[BuzzerMagazine]\nbuzzer0 = 0\nbuzzer1 = 0\n" +
                            Defects("1.000000", "1.000000", "1.000000", "1.000000", "1.000000"));
}

TEST_F(PlayerResultTest, NoBuzzersAndHullZonesCutToHundredths)
{
    WriteShipDescription(fixturegen::PlayerShipText({6000, 6000, 6000, 6000}));
    MakeShip(Equipped(0, false));
    // 2999 of 6000 is 49.98 hundredths, cut to 49; zone 3 is the right,
    // zone 2 the back.
    ship->Zone(SOB_Player::Front).strength = 2999;
    ship->Zone(SOB_Player::Left).strength = 0;
    ship->Zone(SOB_Player::Right).strength = 5999;
    ship->Zone(SOB_Player::Back).strength = 3000;
    ship->Gun()->condition = 0.3f;
    EXPECT_EQ(Result(), "[TorpedoMagazine]\n[BuzzerMagazine]\n" +
                            Defects("0.300000", "0.490000", "0.000000", "0.990000", "0.500000"));
}

TEST_F(PlayerResultTest, DifficultyZeroRoundTrip)
{
    // Read at difficulty 0 the hull is doubled; written it is halved again:
    // 4000 + 3500 (class 1) = 7500, doubled 15000.
    fixturegen::FightInOptions o = Equipped(1, false, 1);
    o.difficulty = 0;
    MakeShip(o);
    ASSERT_EQ(ship->Zone(SOB_Player::Front).maximum, 15000);
    ship->Zone(SOB_Player::Front).strength = 7500;
    // A strength of 1 stays 1 while its maximum is halved; 3 becomes 1.
    ship->Zone(SOB_Player::Left).strength = 1;
    ship->Zone(SOB_Player::Back).strength = 3;
    EXPECT_EQ(Result(), "[TorpedoMagazine]\n[BuzzerMagazine]\nbuzzer0 = 0\n" +
                            Defects("1.000000", "0.500000", "0.000000", "1.000000", "0.000000"));
    EXPECT_EQ(ship->Zone(SOB_Player::Front).maximum, 7500);
    EXPECT_EQ(ship->Zone(SOB_Player::Front).strength, 3750);
    EXPECT_EQ(ship->Zone(SOB_Player::Left).strength, 1);
    EXPECT_EQ(ship->Zone(SOB_Player::Back).strength, 1);
    // The previous strength is left alone.
    EXPECT_EQ(ship->Zone(SOB_Player::Right).previousStrength, 15000);
}

TEST_F(PlayerResultTest, TheRepairUnitFinishesAt075)
{
    WriteShipDescription(fixturegen::PlayerShipText({6000, 6000, 6000, 6000}));
    MakeShip(Equipped(0, true));
    // A zone at 50 % becomes 4500; a gun at 0.3 is written as 0.75; a zone
    // at 80 % keeps its strength.
    ship->Zone(SOB_Player::Front).strength = 3000;
    ship->Zone(SOB_Player::Back).strength = 4800;
    ship->Gun()->condition = 0.3f;
    EXPECT_EQ(Result(), "[TorpedoMagazine]\n[BuzzerMagazine]\n" +
                            Defects("0.750000", "0.750000", "1.000000", "1.000000", "0.800000"));
    EXPECT_EQ(ship->Zone(SOB_Player::Front).strength, 4500);
    EXPECT_EQ(ship->Zone(SOB_Player::Back).strength, 4800);
}

TEST_F(PlayerResultTest, TurretLinesByShipType)
{
    // 2049 writes 1.0 for both; a 2050 or 2052 without its turrets writes
    // 1.0 as well (mended: it read an empty turret slot); any other type
    // writes nothing at all.
    for (int type : {2049, 2050, 2051, 2052}) {
        fixturegen::FightInOptions o;
        o.shipType = type;
        MakeShip(o);
        const std::string text = Result();
        EXPECT_NE(text.find("\nTur1 = 1.0\nTur2 = 1.0\n"), std::string::npos) << type;
        EXPECT_EQ(text.rfind("[TorpedoMagazine]\n", 0), 0u) << type;
    }
    for (int type : {2048, 2053, 0}) {
        fixturegen::FightInOptions o;
        o.shipType = type;
        MakeShip(o);
        EXPECT_EQ(Result(), "") << type;
    }
}

} // namespace

// The ship's blocks of the mission result, byte for byte: torpedoes,
// buzzers, the weapons' and the hull's condition, the undoing of the
// difficulty-0 doubling and the repair unit's end-of-mission repair.
#include "ship/player/SOB_Player.h"

#include "mission/shared/HandOverText.h"
#include "ship/weapons/Weapon_Gun.h"
#include "ship/weapons/Weapon_TorpedoMagazine.h"
#include "ship/weapons/Weapon_Turret.h"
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
    EXPECT_EQ(Result(), "[TorpedoMagazine]\nTorpedo0 = 0\nTorpedo1 = 3\n[BuzzerMagazine]\nbuzzer0 = 0\nbuzzer1 = 0\n" +
                            Defects("1.000000", "1.000000", "1.000000", "1.000000", "1.000000"));
}

TEST_F(PlayerResultTest, TheTorpedoesLeftWithoutGaps)
{
    // Torpedoes 3, 0 and 7 in slots 2, 5 and 11, the others empty: the
    // keys count the lines written.
    MakeShip(Equipped(0, false));
    Weapon_TorpedoMagazine& m = *ship->Magazine();
    m.slots.fill(Weapon_TorpedoMagazine::EmptySlot);
    m.slots[2] = 3;
    m.slots[5] = 0;
    m.slots[11] = 7;
    m.condition = 0.625f;
    EXPECT_EQ(Result(), "[TorpedoMagazine]\nTorpedo0 = 3\nTorpedo1 = 0\nTorpedo2 = 7\n[BuzzerMagazine]\n"
                        "[Defect]\nGun = 1.000000\nToMa = 0.625000\nFArm = 1.000000\nLArm = 1.000000\n"
                        "RArm = 1.000000\nBArm = 1.000000\nTur1 = 1.0\nTur2 = 1.0\n");
    // An empty magazine writes only its section line.
    m.slots.fill(Weapon_TorpedoMagazine::EmptySlot);
    EXPECT_EQ(Result().rfind("[TorpedoMagazine]\n[BuzzerMagazine]\n[Defect]\n", 0), 0u);
}

TEST_F(PlayerResultTest, TheTurretsConditions)
{
    // 2051 writes both turret guns (turret 1 is the second mounting's), 2050
    // only the first, 2049 neither; the repair unit raises them to 0.75.
    for (int type : {2049, 2050, 2051}) {
        fixturegen::FightInOptions o;
        o.shipType = type;
        o.mountings = fixturegen::FullShipMountings(2);
        o.mountings[0] = fixturegen::EquipmentMounting(0, 0, std::nullopt, false, false);
        MakeShip(o);
        ship->Turret(0)->Gun()->condition = 0.5f;
        ship->Turret(1)->Gun()->condition = 0.25f;
        const std::string text = Result();
        const char* lines = type == 2049   ? "Tur1 = 1.0\nTur2 = 1.0\n"
                            : type == 2050 ? "Tur1 = 0.500000\nTur2 = 1.0\n"
                                           : "Tur1 = 0.500000\nTur2 = 0.250000\n";
        EXPECT_NE(text.find(std::string("BArm = 1.000000\n") + lines), std::string::npos) << type << text;
    }
    fixturegen::FightInOptions o;
    o.shipType = 2052;
    o.mountings = fixturegen::FullShipMountings(2);
    MakeShip(o);
    ship->Turret(0)->Gun()->condition = 0.5f;
    ship->Turret(1)->Gun()->condition = 0.9f;
    ship->Magazine()->condition = 0.1f;
    const std::string text = Result();
    EXPECT_NE(text.find("ToMa = 0.750000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Tur1 = 0.750000\nTur2 = 0.900000\n"), std::string::npos) << text;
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
    EXPECT_EQ(Result(), "[TorpedoMagazine]\nTorpedo0 = 0\nTorpedo1 = 3\n[BuzzerMagazine]\n" +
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
    EXPECT_EQ(Result(), "[TorpedoMagazine]\nTorpedo0 = 0\nTorpedo1 = 3\n[BuzzerMagazine]\nbuzzer0 = 0\n" +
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
    EXPECT_EQ(Result(), "[TorpedoMagazine]\nTorpedo0 = 0\nTorpedo1 = 3\n[BuzzerMagazine]\n" +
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

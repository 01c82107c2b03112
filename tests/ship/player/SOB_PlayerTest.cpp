// The player's ship as its description makes it: the class's fixed values,
// the hand-over's mountings, the armour, the [Defect] section and the
// difficulty, the parts a hand-over may lack, and the squadron of the
// player's entry.
#include "ship/player/SOB_Player.h"

#include "engine3d/model/Object_3D.h"
#include "mission/sound/SoundVoice.h"
#include "ship/engine/SOB_Engine.h"
#include "ship/player/RepairUnit.h"
#include "ship/player/SquadronPlayer.h"
#include "ship/sonar/SonarSensor.h"
#include "ship/weapons/Weapon_Gun.h"
#include "ship/weapons/Weapon_TorpedoMagazine.h"
#include "ship/weapons/Weapon_Turret.h"
#include "tests/ship/player/PlayerTestSupport.h"
#include "tests/support/ExitCapture.h"

#include <string>

namespace {

using fixturegen::MountingKeys;
using playertest::PlayerTest;

class PlayerDescriptionTest : public PlayerTest {
protected:
    // The demo ship's hand-over with the equipment and engine mountings
    // replaced.
    static fixturegen::FightInOptions WithEquipment(MountingKeys equipment,
                                                    MountingKeys engine = fixturegen::EngineMounting(0, false, false))
    {
        fixturegen::FightInOptions o;
        o.mountings = fixturegen::DemoShipMountings();
        o.mountings[0] = std::move(equipment);
        o.mountings[1] = std::move(engine);
        return o;
    }
    static MountingKeys Equipment(std::optional<int> armor) { return fixturegen::EquipmentMounting(0, 0, armor, false, false); }
};

TEST_F(PlayerDescriptionTest, TheDemoShip)
{
    SOB_Player& s = ReadShip();
    EXPECT_EQ(s.kind, ScenarioObject::KindCraft);
    EXPECT_EQ(s.subKind, 115);
    EXPECT_EQ(s.party, 8);
    EXPECT_EQ(s.collidesWith, 0x1C7DE1u);
    EXPECT_TRUE(s.IsPlayerShip());
    EXPECT_EQ(s.shipType, 2049);
    // Armour class 1 adds 3500 to every zone of 4000, maximum, current and
    // previous alike.
    EXPECT_EQ(s.armourClass, 1);
    ASSERT_EQ(s.HullZoneCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.Zone(i).maximum, 7500) << i;
        EXPECT_EQ(s.Zone(i).strength, 7500) << i;
        EXPECT_EQ(s.Zone(i).previousStrength, 7500) << i;
        EXPECT_EQ(s.Zone(i).change, 0) << i;
    }
    EXPECT_EQ(s.buzzerCount, 2);
    EXPECT_EQ(s.buzzerKind, 1);
    ASSERT_NE(s.Sonar(), nullptr);
    EXPECT_EQ(s.Sonar()->type, 0);
    EXPECT_EQ(s.Sonar()->excludedKinds, 0x2A230Fu);
    EXPECT_EQ(s.Sonar()->range2, 180.0f * 180.0f);
    ASSERT_NE(s.Engine(), nullptr);
    EXPECT_EQ(s.Engine()->rampTime, 5.0f);
    EXPECT_EQ(s.GetRepairUnit(), nullptr);
    ASSERT_NE(s.GetDamageControl(), nullptr);
    ASSERT_NE(s.Gun(), nullptr);
    EXPECT_EQ(s.Gun()->model, 0);
    EXPECT_EQ(s.Gun()->muzzleCount, 2);
    EXPECT_EQ(s.Gun()->condition, 1.0f);
    // [Noise] Level 4.
    EXPECT_EQ(s.noise, 2000.0f);
    EXPECT_EQ(s.engineNoise, 2000.0f);
    EXPECT_EQ(s.radiusScale, 0.8f);
    EXPECT_EQ(s.currentFactor, 0.04f);
    EXPECT_EQ(s.GetKinematics().maxVelocity, 400.0f);
    EXPECT_EQ(s.rollCenterVelocity, 3.6f);
    EXPECT_EQ(s.freeAlphaSupport, 0.8f);
    EXPECT_EQ(s.currentAmplitude[2], 0.03f);
    EXPECT_EQ(s.baseAcceleration, 120.0f);
    EXPECT_EQ(s.baseRetardation, -160.0f);
    EXPECT_EQ(s.offense.kineticStrength, 800);
    // The model is read and scaled, but the ship starts in the cockpit view
    // without it; ShowModel and HideModel move it.
    ASSERT_NE(s.ShipModel(), nullptr);
    EXPECT_EQ(s.Node().GetModel(), nullptr);
    EXPECT_NEAR(s.ShipModel()->Box().max.y, 100.0f, 1e-3f);
    EXPECT_GT(s.Node().radius, 100.0f);
    s.ShowModel();
    EXPECT_EQ(s.Node().GetModel(), s.ShipModel());
    s.ShowModel();
    EXPECT_EQ(s.Node().GetModel(), s.ShipModel());
    s.HideModel();
    EXPECT_EQ(s.Node().GetModel(), nullptr);
    EXPECT_EQ(s.CurrentTarget(), nullptr);
    EXPECT_EQ(s.targetLockSlot, -1);
    // Its voice is the engine's.
    EXPECT_EQ(s.voice, s.EngineVoice());
    EXPECT_EQ(s.EngineVoice()->owner, &s);
}

TEST_F(PlayerDescriptionTest, DefectsScaleTheHullWithoutARecordedChange)
{
    // No [Defect]: everything intact, the hull as armoured.
    {
        fixturegen::FightInOptions o;
        o.defects.reset();
        SOB_Player& s = ReadShip(o);
        EXPECT_EQ(s.Gun()->condition, 1.0f);
        EXPECT_EQ(s.Zone(SOB_Player::Front).strength, 7500);
    }
    // FArm 0.5 on a front zone of 6001 without armour: 3000 (truncated) now
    // and before, the maximum kept; the first frame records no change.
    WriteShipDescription(fixturegen::PlayerShipText({6001, 5000, 5000, 5000}));
    fixturegen::FightInOptions o = WithDefects({"0.300000", "1.000000", "0.500000", "0.250000", "0.750000", "0.100000",
                                                "1.000000", "1.000000"});
    o.mountings[0] = Equipment(std::nullopt);
    SOB_Player& s = MakeShip(o);
    EXPECT_EQ(s.armourClass, 4);
    EXPECT_EQ(s.Gun()->condition, 0.3f);
    const Shield& front = s.Zone(SOB_Player::Front);
    EXPECT_EQ(front.maximum, 6001);
    EXPECT_EQ(front.strength, 3000);
    EXPECT_EQ(front.previousStrength, 3000);
    // LArm to the left zone, RArm to the right (zone 3), BArm to the back
    // (zone 2).
    EXPECT_EQ(s.Zone(SOB_Player::Left).strength, 1250);
    EXPECT_EQ(s.Zone(SOB_Player::Right).strength, 3750);
    EXPECT_EQ(s.Zone(SOB_Player::Back).strength, 500);
    ShipFrame();
    EXPECT_EQ(front.change, 0);
    EXPECT_EQ(front.strength, 3000);
}

TEST_F(PlayerDescriptionTest, DifficultyZeroDoublesTheHullAfterArmourAndDefects)
{
    // 4000 + 2000 (class 0) = 6000, x 0.5 = 3000, doubled: 12000 and 6000.
    fixturegen::FightInOptions o = WithDefects({"1.000000", "1.000000", "0.500000", "1.000000", "1.000000",
                                                "1.000000", "1.000000", "1.000000"});
    o.mountings[0] = Equipment(0);
    o.difficulty = 0;
    SOB_Player& s = ReadShip(o);
    EXPECT_EQ(s.Zone(SOB_Player::Front).maximum, 12000);
    EXPECT_EQ(s.Zone(SOB_Player::Front).strength, 6000);
    EXPECT_EQ(s.Zone(SOB_Player::Front).previousStrength, 6000);
    EXPECT_EQ(s.Zone(SOB_Player::Left).maximum, 12000);
    EXPECT_EQ(s.Zone(SOB_Player::Left).strength, 12000);
    // Difficulties 1 and 2 leave it.
    for (int difficulty : {1, 2}) {
        o.difficulty = difficulty;
        SOB_Player& t = ReadShip(o);
        EXPECT_EQ(t.Zone(SOB_Player::Front).maximum, 6000) << difficulty;
        EXPECT_EQ(t.Zone(SOB_Player::Front).strength, 3000) << difficulty;
    }
}

TEST_F(PlayerDescriptionTest, EquipmentKeys)
{
    struct Case {
        const char* label;
        MountingKeys equipment;
        int buzzers;
        int armourClass;
        int zone;
    };
    const Case cases[] = {
        // Only consecutive buzzer keys count: buzzer3 after the gap does not.
        {"buzzers 0, 1, 3",
         {{"type", "3"}, {"buzzer0", "0"}, {"buzzer1", "0"}, {"buzzer3", "0"}},
         2,
         4,
         4000},
        {"no buzzer keys", {{"type", "3"}}, 0, 4, 4000},
        // Armour classes outside 0-3 are kept and add nothing.
        {"armor 5", {{"type", "3"}, {"armor", "5"}}, 0, 5, 4000},
        {"armor -1", {{"type", "3"}, {"armor", "-1"}}, 0, -1, 4000},
        {"armor 2", {{"type", "3"}, {"armor", "2"}}, 0, 2, 10500},
        {"armor 3", {{"type", "3"}, {"armor", "3"}}, 0, 3, 11500},
    };
    for (const Case& c : cases) {
        SOB_Player& s = ReadShip(WithEquipment(c.equipment));
        EXPECT_EQ(s.buzzerCount, c.buzzers) << c.label;
        EXPECT_EQ(s.armourClass, c.armourClass) << c.label;
        EXPECT_EQ(s.Zone(SOB_Player::Back).maximum, c.zone) << c.label;
        EXPECT_EQ(s.Zone(SOB_Player::Back).strength, c.zone) << c.label;
    }
}

TEST_F(PlayerDescriptionTest, NoiseReducersRepairUnitSensorAndEngine)
{
    // NRS and Silator together: 1000 quieter, and that is the engine noise.
    SOB_Player& s = ReadShip(WithEquipment(fixturegen::EquipmentMounting(1, 3, 1, true, true),
                                           fixturegen::EngineMounting(7, true, true)));
    EXPECT_EQ(s.nrsFitted, 1);
    EXPECT_EQ(s.silatorFitted, 1);
    EXPECT_EQ(s.boosterFitted, 1);
    EXPECT_EQ(s.noise, 1000.0f);
    EXPECT_EQ(s.engineNoise, 1000.0f);
    EXPECT_NE(s.GetRepairUnit(), nullptr);
    EXPECT_EQ(s.Sonar()->type, 3);
    EXPECT_EQ(s.buzzerCount, 1);
    // Engine 7: the fallback ramp of 0.01 s.
    EXPECT_EQ(s.Engine()->rampTime, 0.01f);
    // No engine key: type 2, a second; no sensor key: type 0.
    SOB_Player& t = ReadShip(WithEquipment({{"type", "3"}}, {{"type", "4"}}));
    EXPECT_EQ(t.Engine()->rampTime, 1.0f);
    EXPECT_EQ(t.Sonar()->type, 0);
    EXPECT_EQ(t.nrsFitted, 0);
    EXPECT_EQ(t.silatorFitted, 0);
    EXPECT_EQ(t.boosterFitted, 0);
    EXPECT_EQ(t.noise, 2000.0f);
}

TEST_F(PlayerDescriptionTest, MountingLoopStopsAtTheFirstGapAndSkipsUnknownTypes)
{
    // ShipMounting0, 1 and 3: the gun in 2 missing, the loop ends before
    // the magazine in 3.
    fixturegen::FightInOptions o;
    std::string text = fixturegen::FightInText(o);
    const std::string gun = "[ShipMounting2]";
    text.replace(text.find(gun), gun.size(), "[ShipMounting9]");
    testsupport::ScratchDirectory::WriteText("dat/save/fightin.des", text);
    Scenario& sc = MakeEffects();
    sc.SetDifficulty(1);
    sc.UseShip(std::make_unique<SOB_Player>());
    DescriptionReader handOver;
    handOver.Load("dat\\save\\fightin.des");
    sc.Ship()->ParseDescription(handOver);
    // Mended: the missing gun is gun model 14 (none).
    ASSERT_NE(sc.Ship()->Gun(), nullptr);
    EXPECT_EQ(sc.Ship()->Gun()->model, WeaponPrototypeTables::NoGun);
    EXPECT_EQ(sc.Ship()->Gun()->muzzleCount, 0);
    EXPECT_EQ(sc.Ship()->buzzerCount, 2);

    // Types 5 and -1 change nothing.
    fixturegen::FightInOptions odd;
    odd.mountings = fixturegen::DemoShipMountings();
    odd.mountings.insert(odd.mountings.begin(), MountingKeys{{"type", "5"}, {"armor", "3"}, {"buzzer0", "0"}});
    odd.mountings.push_back(MountingKeys{{"type", "-1"}, {"engine", "7"}});
    SOB_Player& s = ReadShip(odd);
    EXPECT_EQ(s.armourClass, 1);
    EXPECT_EQ(s.buzzerCount, 2);
    EXPECT_EQ(s.Engine()->rampTime, 5.0f);
    EXPECT_EQ(s.Gun()->model, 0);
}

TEST_F(PlayerDescriptionTest, TheMagazineAndItsMountPoint)
{
    SOB_Player& s = ReadShip();
    ASSERT_NE(s.Magazine(), nullptr);
    EXPECT_EQ(s.Magazine()->owner, &s);
    EXPECT_EQ(s.Magazine()->model, 0);
    EXPECT_EQ(s.Magazine()->count, 2);
    EXPECT_EQ(s.Magazine()->slots[0], 0);
    EXPECT_EQ(s.Magazine()->slots[1], 3);
    EXPECT_EQ(s.Magazine()->mountPoint.y, fixturegen::DemoMagazineMountY);
    EXPECT_EQ(s.Magazine()->condition, 1.0f);
    EXPECT_EQ(s.Turret(0), nullptr);
    EXPECT_EQ(s.Turret(1), nullptr);
    // ToMa of [Defect] is the magazine's condition.
    SOB_Player& t = ReadShip(WithDefects({"1.0", "0.4", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0"}));
    EXPECT_EQ(t.Magazine()->condition, 0.4f);
}

TEST_F(PlayerDescriptionTest, TwoTurretsAreExchangedAndAThirdIsSkipped)
{
    // Turret mountings A (gun 1, software 3, side 0) and B (gun 6, no
    // software, side 1): turret 1 is B, and Tur1 applies to B's gun.
    fixturegen::FightInOptions o = WithDefects({"1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "0.25", "0.75"},
                                               fixturegen::FullShipMountings(2));
    o.shipType = 2051;
    SOB_Player& s = ReadShip(o);
    ASSERT_NE(s.Turret(0), nullptr);
    ASSERT_NE(s.Turret(1), nullptr);
    EXPECT_EQ(s.Turret(0)->Gun()->model, 6);
    EXPECT_EQ(s.Turret(0)->software, Weapon_Turret::NoSoftware);
    EXPECT_EQ(s.Turret(0)->side, 1);
    EXPECT_EQ(s.Turret(1)->Gun()->model, 1);
    EXPECT_EQ(s.Turret(1)->software, 3);
    EXPECT_EQ(s.Turret(0)->Gun()->condition, 0.25f);
    EXPECT_EQ(s.Turret(1)->Gun()->condition, 0.75f);
    EXPECT_EQ(s.Turret(0)->owner, &s);
    EXPECT_EQ(s.Turret(0)->Gun()->owner, &s);
    // The full equipment: repair unit, noise reducer, four buzzers.
    EXPECT_NE(s.GetRepairUnit(), nullptr);
    EXPECT_EQ(s.buzzerCount, 4);
    // One turret stays turret 1.
    SOB_Player& one = ReadShip(WithDefects(fixturegen::IntactDefects(), fixturegen::FullShipMountings(1)));
    ASSERT_NE(one.Turret(0), nullptr);
    EXPECT_EQ(one.Turret(0)->Gun()->model, 1);
    EXPECT_EQ(one.Turret(1), nullptr);
    // Mended: a third turret mounting is skipped.
    std::vector<MountingKeys> three = fixturegen::FullShipMountings(2);
    three.push_back(fixturegen::TurretMounting(8, 5, 0));
    SOB_Player& t = ReadShip(WithDefects(fixturegen::IntactDefects(), three));
    EXPECT_EQ(t.Turret(0)->Gun()->model, 6);
    EXPECT_EQ(t.Turret(1)->Gun()->model, 1);
    ShipFrames(3);
}

TEST_F(PlayerDescriptionTest, MissingMountingsGetTheirStandIns)
{
    // Only the gun: no equipment (10 buzzers, sonar 0), no engine (type 0),
    // no magazine (an empty one).
    fixturegen::FightInOptions o;
    o.mountings = {fixturegen::GunMounting(2)};
    SOB_Player& s = MakeShip(o);
    ASSERT_NE(s.Magazine(), nullptr);
    EXPECT_EQ(s.Magazine()->count, 0);
    EXPECT_EQ(s.Magazine()->state, Weapon_TorpedoMagazine::Empty);
    EXPECT_EQ(s.Magazine()->Fire(), 0);
    EXPECT_EQ(s.buzzerCount, 10);
    ASSERT_NE(s.Sonar(), nullptr);
    EXPECT_EQ(s.Sonar()->type, 0);
    EXPECT_EQ(s.Sonar()->excludedKinds, SOB_Player::SonarExclusion);
    ASSERT_NE(s.Engine(), nullptr);
    EXPECT_EQ(s.Engine()->rampTime, 5.0f);
    EXPECT_EQ(s.armourClass, 4);
    EXPECT_EQ(s.Zone(0).maximum, 4000);
    // It flies without them.
    ShipFrames(5);
    EXPECT_EQ(s.ShipState().code, SOB_Player::StateAlive);
}

TEST_F(PlayerDescriptionTest, AShortHullReadsItsMissingZonesAsZoneZero)
{
    // Two kinetic shields only: the ship never reads past them.
    WriteShipDescription(fixturegen::PlayerShipText({3000, 2000}));
    SOB_Player& s = MakeShip();
    EXPECT_EQ(s.HullZoneCount(), 2);
    EXPECT_EQ(&s.Zone(SOB_Player::Back), &s.Zone(SOB_Player::Front));
    EXPECT_EQ(s.Zone(SOB_Player::Front).maximum, 6500);
    EXPECT_EQ(s.Zone(SOB_Player::Left).maximum, 5500);
    ShipFrames(3);
    EXPECT_EQ(s.ShipState().code, SOB_Player::StateAlive);
}

TEST_F(PlayerDescriptionTest, AModelTheCollectionCannotSupplyIsFatal)
{
    std::string text = fixturegen::PlayerShipText();
    const std::string name = "vedo.mod";
    text.replace(text.find(name), name.size(), "gone.mod");
    WriteShipDescription(text);
    const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([this] { ReadShip(); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.console, "FILE OPEN ERROR: vfx\\module\\gone.mod ERRNO: 2\n");
}

TEST_F(PlayerDescriptionTest, TheSquadronOfThePlayersEntry)
{
    SOB_Player& s = ReadShip();
    auto squadron = std::make_unique<SquadronPlayer>(scenario.get());
    DescriptionReader none;
    squadron->ReadDescription(none);
    squadron->SetShip(&s);
    EXPECT_EQ(squadron->MemberCount(), 1);
    EXPECT_EQ(squadron->Member(0), &s);
    EXPECT_EQ(s.squadron, squadron.get());
    EXPECT_EQ(squadron->CheckBirth(), 1);
    // Destroying the squadron leaves the ship to the scenario.
    squadron.reset();
    EXPECT_EQ(scenario->Ship(), &s);
    EXPECT_EQ(s.shipType, 2049);
}

} // namespace

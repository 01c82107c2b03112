// The base of the scenario objects: construction, kinds and collision
// masks, birth and death, noise, and the contact of a moving point with the
// sea floor.
#include "mission/objects/ScenarioObject.h"

#include "base/description/DescriptionReader.h"
#include "mission/world/CollisionTypeTable.h"
#include "tests/mission/objects/ObjectTestSupport.h"

#include <limits>

namespace {

using objecttest::TestObject;
using SO = ScenarioObject;

class ScenarioObjectTest : public objecttest::ObjectTest {};

// The floor of MakeScenario: height byte 20 x height step 36.
constexpr float Floor = 720.0f;

TEST_F(ScenarioObjectTest, ANewObjectIsUnbornWithoutKindPartyOrContact)
{
    struct Bare : SO {
        std::int32_t Update(float) override { return 0; }
        void ParseDescription(DescriptionReader&) override {}
    } bare;
    EXPECT_EQ(bare.kind, 0u);
    EXPECT_EQ(bare.subKind, 0);
    EXPECT_EQ(bare.party, 10);
    EXPECT_EQ(bare.collidesWith, 0u);
    EXPECT_EQ(bare.state, SO::Unborn);
    EXPECT_EQ(bare.identified, 0);
    EXPECT_EQ(bare.contactDistance, std::numeric_limits<float>::max());
    EXPECT_EQ(bare.contactPartner, nullptr);
    EXPECT_EQ(bare.scenario, nullptr);
    EXPECT_EQ(bare.squadron, nullptr);
    EXPECT_EQ(bare.server, nullptr);
    EXPECT_EQ(bare.voice, nullptr);
    EXPECT_EQ(bare.shadow, nullptr);
    EXPECT_EQ(bare.noise, 0.0f);
    EXPECT_EQ(bare.friction, 0.0f);
    EXPECT_EQ(bare.currentFactor, 0.0f);
    EXPECT_EQ(bare.sinkFactor, 0.0f);
    EXPECT_EQ(bare.torpedoLockers.Count(), 0);
    EXPECT_EQ(bare.otherLockers.Capacity(), 8);
    // No shield described yet: both kinds hold the uncounted indestructible
    // shield 0, so the object counts as intact.
    EXPECT_EQ(bare.defense.KineticCount(), 0);
    EXPECT_EQ(bare.defense.Kinetic(0).strength, 0x7ffffff);
    EXPECT_EQ(bare.defense.Shock(0).maximum, 0x7ffffff);
    EXPECT_TRUE(bare.IsIntact());
    EXPECT_EQ(&bare.Node(), bare.node.get());
}

TEST_F(ScenarioObjectTest, TheFirstConstructionReadsTheCollisionFileAndNoLaterOne)
{
    EXPECT_FALSE(SO::CollisionTypesLoaded());
    const fixturegen::CollisionTable demo = fixturegen::DemoCollisionTable();
    TestObject first(SO::KindCraft);
    EXPECT_TRUE(SO::CollisionTypesLoaded());
    EXPECT_EQ(SO::CollisionTypes().SphereSet(), demo.sphereSet);
    EXPECT_EQ(first.collidesWith, demo.masks[10]);
    // Another table on disk: later constructions do not read it (an empty
    // file would even end the program).
    fixturegen::CollisionTable other;
    other.masks[10] = 0x3;
    testsupport::ScratchDirectory::WriteText("vfx/sobjects/collide.des", fixturegen::CollideText(other));
    TestObject second(SO::KindCraft);
    EXPECT_EQ(second.collidesWith, demo.masks[10]);
    testsupport::ScratchDirectory::WriteText("vfx/sobjects/collide.des", "");
    TestObject third(SO::KindShot);
    EXPECT_EQ(third.collidesWith, demo.masks[0]);
}

TEST_F(ScenarioObjectTest, KindsTakeTheirMaskOrAnotherKindsMask)
{
    const fixturegen::CollisionTable demo = fixturegen::DemoCollisionTable();
    TestObject tank(SO::KindTank, 3);
    EXPECT_EQ(tank.kind, SO::KindTank);
    EXPECT_EQ(tank.party, 3);
    EXPECT_EQ(tank.collidesWith, demo.masks[6]);
    // A torpedo turret that collides as a gun tower keeps its own kind.
    tank.SetKind(SO::KindTorpedoTurret, SO::SubKindTorpedoTurret, 4);
    tank.SetCollisionKind(SO::KindTorpedo);
    EXPECT_EQ(tank.kind, SO::KindTorpedoTurret);
    EXPECT_EQ(tank.subKind, 132);
    EXPECT_EQ(tank.collidesWith, demo.masks[4]);
    tank.InitCollisionMask();
    EXPECT_EQ(tank.collidesWith, demo.masks[15]);
}

TEST_F(ScenarioObjectTest, EightKindsHaveTheirOriginAtTheFoot)
{
    // gun tower, tank, ground plan, tube, ground vehicle, torpedo tower,
    // building, turret.
    const bool footed[23] = {false, false, false, false, false, true,  true,  false,
                             true,  true,  false, false, true,  false, true,  false,
                             false, false, true,  true,  false, false, false};
    TestObject object;
    for (int bit = 0; bit < 23; ++bit) {
        object.SetKind(1u << bit, 0, 1);
        EXPECT_EQ(object.HasBaseOrigin(), footed[bit]) << "kind bit " << bit;
    }
}

TEST_F(ScenarioObjectTest, BirthTakesTheScenarioAndItsTimeAndDieDestroys)
{
    Scenario& s = MakeScenario();
    s.SetTime(12.5f);
    TestObject object;
    object.Birth(s);
    EXPECT_EQ(object.scenario, &s);
    EXPECT_EQ(object.state, SO::Alive);
    EXPECT_EQ(object.birthTime, 12.5f);
    EXPECT_EQ(object.time, 12.5f);
    object.Die();
    EXPECT_EQ(object.state, SO::Destroyed);
}

TEST_F(ScenarioObjectTest, NoiseIsTheLevelTimes500OrNothing)
{
    testsupport::ScratchDirectory::WriteText("loud.des", "[Defense]\nKineticShield0 = 500\n[Noise]\nLevel = 3\n");
    testsupport::ScratchDirectory::WriteText("quiet.des", "[Defense]\nKineticShield0 = 500\n");
    TestObject object;
    DescriptionReader reader;
    ASSERT_TRUE(reader.Load("loud.des"));
    object.ParseDescription(reader);
    EXPECT_EQ(object.noise, 1500.0f);
    ASSERT_TRUE(reader.Load("quiet.des"));
    object.ParseDescription(reader);
    EXPECT_EQ(object.noise, 0.0f);
    EXPECT_EQ(object.defense.Kinetic(0).strength, 500);
}

TEST_F(ScenarioObjectTest, GroundContactOfAMovingPoint)
{
    MakeScenario();
    TestObject& object = Make({10000.0f, 10000.0f, 800.0f});
    Vector contact(0.0f, 0.0f, 0.0f);
    // On or above the floor: no contact.
    object.Node().displacement.Set(0.0f, 0.0f, -100.0f);
    EXPECT_EQ(object.GroundContact({10000.0f, 10000.0f, Floor}, contact), 0);
    EXPECT_EQ(object.GroundContact({10000.0f, 10000.0f, 900.0f}, contact), 0);
    // From above into the floor: where the path meets it.
    object.Node().displacement.Set(0.0f, 100.0f, -100.0f);
    ASSERT_EQ(object.GroundContact({10000.0f, 10100.0f, 680.0f}, contact), 1);
    EXPECT_NEAR(contact.z, Floor, 2.0f);
    EXPECT_NEAR(contact.y, 10060.0f, 2.0f);
    // The previous point already below the floor: it, lifted to the floor.
    object.Node().displacement.Set(50.0f, 0.0f, -10.0f);
    ASSERT_EQ(object.GroundContact({10050.0f, 10000.0f, 600.0f}, contact), 1);
    EXPECT_EQ(contact.x, 10000.0f);
    EXPECT_EQ(contact.y, 10000.0f);
    EXPECT_EQ(contact.z, Floor);
}

TEST_F(ScenarioObjectTest, AttitudesOfPartiesOutsideTheMatrixAreFriendly)
{
    Scenario& s = MakeScenario();
    s.SetAttitude(3, 8, 2);
    EXPECT_EQ(s.Attitude(3, 8), 2);
    // Party 10 (a squadron without "iff", the effects) and other values
    // outside 0-9 answer 0 without reading outside the matrix.
    for (const std::int32_t p : {10, -1, 11, 1000000}) {
        EXPECT_EQ(s.Attitude(p, 8), 0) << p;
        EXPECT_EQ(s.Attitude(3, p), 0) << p;
    }
    s.SetAttitude(10, 8, 2); // ignored
    EXPECT_EQ(s.Attitude(10, 8), 0);
}

} // namespace

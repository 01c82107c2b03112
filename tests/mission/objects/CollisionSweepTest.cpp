// The collision pass of the scenario: which pairs are tested, by which test,
// which contact each object keeps and the damage of the pair.
#include "mission/objects/ScenarioObject.h"

#include "mission/steering/SteeringHelper.h"
#include "tests/mission/steering/CollisionTestSupport.h"

#include <cmath>
#include <limits>

namespace {

using objecttest::TestObject;
using SO = ScenarioObject;

constexpr float None = std::numeric_limits<float>::max();

class CollisionSweepTest : public collisiontest::CollisionTest {
protected:
    void SetUp() override
    {
        CollisionTest::SetUp();
        MakeScenario(false);
    }
    // Hull 1000, offense 10 (100 for shots).
    static void Arm(TestObject& object)
    {
        object.defense.Allocate(1, 0);
        object.defense.Kinetic(0).SetStrength(1000);
        object.offense.kineticStrength = object.kind == SO::KindShot ? 100 : 10;
    }
    TestObject& Craft(const Vector& at, std::int32_t party, float radius = 30.0f)
    {
        TestObject& object = Ball(at, radius, SO::KindCraft, party);
        Arm(object);
        return object;
    }
    // The objects enter the grid and become the snapshot; then each moves
    // by its offset and the pass runs.
    void Pass(std::initializer_list<std::pair<TestObject*, Vector>> moves)
    {
        Activate();
        for (const auto& [object, offset] : moves)
            Move(*object, offset, std::sqrt(offset.SquaredLength()));
        scenario->CollisionPass();
    }
    const Vector Base{50000.0f, 50000.0f, 3000.0f};
};

TEST_F(CollisionSweepTest, TheFasterMemberTestsThePairAndBothAreDamagedOnce)
{
    // Radii 30 + 30, 300 apart: a at 200, b at 100 toward each other close
    // the gap of 240 at t = 0.8.
    TestObject& a = Craft(Base, 1);
    TestObject& b = Craft(Base + Vector(300.0f, 0.0f, 0.0f), 2);
    Pass({{&a, {200.0f, 0.0f, 0.0f}}, {&b, {-100.0f, 0.0f, 0.0f}}});
    EXPECT_NEAR(a.contactDistance, 0.8f, 1e-5f);
    EXPECT_EQ(a.contactPartner, &b);
    EXPECT_EQ(b.contactDistance, a.contactDistance);
    EXPECT_EQ(b.contactPartner, &a);
    EXPECT_EQ(b.contactPoint.x, a.contactPoint.x);
    EXPECT_EQ(a.defense.Hull(), 990);
    EXPECT_EQ(b.defense.Hull(), 990);
}

TEST_F(CollisionSweepTest, EqualSpeedsEqualPartiesAndBrokenHullsNeverCollide)
{
    TestObject& a = Craft(Base, 1);
    TestObject& b = Craft(Base + Vector(300.0f, 0.0f, 0.0f), 2);
    Pass({{&a, {150.0f, 0.0f, 0.0f}}, {&b, {-150.0f, 0.0f, 0.0f}}});
    EXPECT_EQ(a.contactDistance, None);
    EXPECT_EQ(b.contactDistance, None);
    EXPECT_EQ(a.defense.Hull(), 1000);

    TestObject& c = Craft(Base + Vector(0.0f, 5000.0f, 0.0f), 3);
    TestObject& d = Craft(Base + Vector(300.0f, 5000.0f, 0.0f), 3);
    TestObject& e = Craft(Base + Vector(0.0f, 10000.0f, 0.0f), 4);
    TestObject& f = Craft(Base + Vector(300.0f, 10000.0f, 0.0f), 5);
    f.defense.Kinetic(0).SetStrength(0);
    Pass({{&c, {200.0f, 0.0f, 0.0f}}, {&d, {-100.0f, 0.0f, 0.0f}}, {&e, {200.0f, 0.0f, 0.0f}}});
    EXPECT_EQ(c.contactDistance, None);
    EXPECT_EQ(d.contactDistance, None);
    EXPECT_EQ(e.contactDistance, None);
    EXPECT_EQ(f.contactDistance, None);
}

TEST_F(CollisionSweepTest, EachObjectKeepsItsNearestContact)
{
    // a flies 400 east through b (met at t 0.25) and c (t 0.5); c is met
    // earlier still by d (t 0.1), which keeps c's own contact.
    TestObject& a = Craft(Base, 1);
    TestObject& b = Craft(Base + Vector(160.0f, 0.0f, 0.0f), 2);
    TestObject& c = Craft(Base + Vector(260.0f, 0.0f, 0.0f), 3);
    TestObject& d = Craft(Base + Vector(260.0f, 80.0f, 0.0f), 4);
    Pass({{&a, {400.0f, 0.0f, 0.0f}}, {&d, {0.0f, -200.0f, 0.0f}}});
    EXPECT_NEAR(a.contactDistance, 0.25f, 1e-5f);
    EXPECT_EQ(a.contactPartner, &b);
    EXPECT_EQ(b.contactPartner, &a);
    EXPECT_NEAR(d.contactDistance, 0.1f, 1e-5f);
    EXPECT_EQ(d.contactPartner, &c);
    EXPECT_EQ(c.contactPartner, &d);
    // Only a's nearest pair and d's pair took damage.
    EXPECT_EQ(a.defense.Hull(), 990);
    EXPECT_EQ(b.defense.Hull(), 990);
    EXPECT_EQ(c.defense.Hull(), 990);
    EXPECT_EQ(d.defense.Hull(), 990);
}

TEST_F(CollisionSweepTest, TheTableChoosesTheTest)
{
    // A shot (a sphere) against a building (not one): the building's
    // polygon, contact at t 0.5 reported at 0.45.
    TestObject& wall = Wall(Base);
    Arm(wall);
    TestObject& shot = Ball(Base + Vector(-210.0f, 0.0f, 0.0f), 10.0f, SO::KindShot, 2);
    Arm(shot);
    // The player's ship against the building: the hull test, t 0.65.
    TestObject& wall2 = Wall(Base + Vector(0.0f, 5000.0f, 0.0f));
    Arm(wall2);
    TestObject& ship = Craft(Base + Vector(-100.0f, 5000.0f, 0.0f), SO::PlayerParty, 10.0f);
    ship.subKind = SO::SubKindPlayer;
    // A building never sweeps, whatever its speed.
    TestObject& moving = Wall(Base + Vector(0.0f, 10000.0f, 0.0f));
    Arm(moving);
    TestObject& still = Craft(Base + Vector(100.0f, 10000.0f, 0.0f), 5);
    Pass({{&shot, {400.0f, 0.0f, 0.0f}}, {&ship, {80.0f, 0.0f, 0.0f}}, {&moving, {100.0f, 0.0f, 0.0f}}});
    EXPECT_NEAR(shot.contactDistance, 0.45f, 1e-5f);
    EXPECT_EQ(wall.contactPartner, &shot);
    EXPECT_EQ(wall.defense.Hull(), 900);
    EXPECT_NEAR(ship.contactDistance, 0.65f, 1e-5f);
    EXPECT_EQ(scenario->Steering().collisionSounds, 1);
    EXPECT_EQ(moving.contactDistance, None);
    EXPECT_EQ(still.contactDistance, None);
}

} // namespace

// The three collision tests of the steering toolbox: sphere against sphere,
// a sphere against a body's parts, the player's hull with its bounce.
#include "mission/steering/SteeringHelper.h"

#include "tests/mission/steering/CollisionTestSupport.h"

namespace {

using objecttest::TestObject;
using SO = ScenarioObject;

class SteeringCollisionTest : public collisiontest::CollisionTest {
protected:
    void SetUp() override
    {
        CollisionTest::SetUp();
        MakeScenario(false);
    }
    SteeringHelper steering;
    const Vector Base{50000.0f, 50000.0f, 3000.0f};
};

void ExpectNear(const Vector& v, const Vector& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(v.x, expected.x, tolerance);
    EXPECT_NEAR(v.y, expected.y, tolerance);
    EXPECT_NEAR(v.z, expected.z, tolerance);
}

TEST_F(SteeringCollisionTest, TwoMovingSpheresMeetWhereTheirRadiiTouch)
{
    // Radii 10 and 30 head on, 200 apart, each moving 100 toward the other:
    // the gap of 160 closes at 200 per frame, t = 0.8; the point lies on
    // a's boundary, 10 past a's centre at x = 80.
    TestObject& a = Ball(Base, 10.0f);
    TestObject& b = Ball(Base + Vector(200.0f, 0.0f, 0.0f), 30.0f);
    Move(a, {100.0f, 0.0f, 0.0f}, 100.0f);
    Move(b, {-100.0f, 0.0f, 0.0f}, 100.0f);
    Vector point;
    float t = 0.0f;
    ASSERT_EQ(steering.SweepSpheres(a, b, point, t), 1);
    EXPECT_NEAR(t, 0.8f, 1e-5f);
    ExpectNear(point, Base + Vector(90.0f, 0.0f, 0.0f));
    // The collision radius is the node's radius times the scale.
    b.radiusScale = 0.5f; // 15: the gap of 175 closes at t = 0.875
    ASSERT_EQ(steering.SweepSpheres(a, b, point, t), 1);
    EXPECT_NEAR(t, 0.875f, 1e-5f);
}

TEST_F(SteeringCollisionTest, APartWiseContactAtHalfTheFrameIsReportedAt45Percent)
{
    // A shot of radius 10 flies 400 through the wall's plane, from 210 in
    // front of it: its surface meets the polygon at t = 200 / 400 = 0.5.
    TestObject& wall = Wall(Base);
    TestObject& shot = Ball(Base + Vector(-210.0f, 0.0f, 0.0f), 10.0f);
    Move(shot, {400.0f, 0.0f, 0.0f}, 400.0f);
    Vector point;
    float t = 0.0f;
    ASSERT_EQ(steering.SweepSphereAgainstParts(wall, shot, point, t), 1);
    EXPECT_NEAR(t, 0.45f, 1e-5f);
    ExpectNear(point, Base + Vector(-210.0f + 0.45f * 400.0f, 0.0f, 0.0f));
    // Passing beside the wall's polygon within its bounding sphere: none.
    TestObject& beside = Ball(Base + Vector(-210.0f, 0.0f, 115.0f), 10.0f);
    Move(beside, {400.0f, 0.0f, 0.0f}, 400.0f);
    EXPECT_EQ(steering.SweepSphereAgainstParts(wall, beside, point, t), 0);
}

TEST_F(SteeringCollisionTest, ThePartsOfABodyInTheirOwnAxesAndPlaces)
{
    // The wall turned by 90 degrees faces -y; a child wall 1000 east of its
    // root is met by a shot coming from the west along its line.
    TestObject& wall = Wall(Base);
    const Vector turned(Angle::kPi / 2.0f, 0.0f, 0.0f);
    wall.Node().SetOrientation(&turned, nullptr, 0.0f);
    auto child = std::make_unique<ModelNode>();
    child->SetModel(collisiontest::WallModel(100.0f));
    ASSERT_EQ(wall.Node().AddChild(child.get()), 1);
    const Vector offset(1000.0f, 0.0f, 0.0f); // in the root's axes: 1000 north
    child->SetMotion(&offset, nullptr, 0.0f);
    wall.Node().UpdateTransform(0);
    wall.Node().UpdateTransform(0); // the child's previous place = its place
    // Facing -y after the turn: a shot from the south meets the root's
    // polygon; t = (300 - 10) / 400.
    TestObject& fromSouth = Ball(Base + Vector(0.0f, -300.0f, 0.0f), 10.0f);
    Move(fromSouth, {0.0f, 400.0f, 0.0f}, 400.0f);
    Vector point;
    float t = 0.0f;
    ASSERT_EQ(steering.SweepSphereAgainstParts(wall, fromSouth, point, t), 1);
    EXPECT_NEAR(t, 0.9f * 290.0f / 400.0f, 1e-5f);
    // The child stands 1000 north (the root's x axis turned), facing -y too.
    TestObject& toChild = Ball(Base + Vector(0.0f, 700.0f, 0.0f), 10.0f);
    Move(toChild, {0.0f, 400.0f, 0.0f}, 400.0f);
    ASSERT_EQ(steering.SweepSphereAgainstParts(wall, toChild, point, t), 1);
    EXPECT_NEAR(t, 0.9f * 290.0f / 400.0f, 1e-5f);
    wall.Node().RemoveChild(child.get());
}

TEST_F(SteeringCollisionTest, SpheresThatOverlapAtTheStartAndSeparateHaveNoContact)
{
    // The shot starts inside the wall's bounding sphere, touching its
    // polygon, and moves away from it.
    TestObject& wall = Wall(Base);
    TestObject& shot = Ball(Base + Vector(-5.0f, 0.0f, 0.0f), 10.0f);
    Move(shot, {-100.0f, 0.0f, 0.0f}, 100.0f);
    Vector point;
    float t = 0.0f;
    EXPECT_EQ(steering.SweepSphereAgainstParts(wall, shot, point, t), 0);
    // A body without a model (its root's sphere alone) that the sphere was
    // already entering before the frame (first contact at t < 0): none.
    TestObject& body = Ball(Base + Vector(0.0f, 5000.0f, 0.0f), 50.0f, SO::KindTank);
    TestObject& inside = Ball(Base + Vector(-50.0f, 5000.0f, 0.0f), 10.0f);
    Move(inside, {20.0f, 0.0f, 0.0f}, 20.0f);
    EXPECT_EQ(steering.SweepSphereAgainstParts(body, inside, point, t), 0);
    // The same sphere from outside: the root's sphere test gives the t.
    TestObject& outside = Ball(Base + Vector(-160.0f, 5000.0f, 0.0f), 10.0f);
    Move(outside, {200.0f, 0.0f, 0.0f}, 200.0f);
    ASSERT_EQ(steering.SweepSphereAgainstParts(body, outside, point, t), 1);
    EXPECT_NEAR(t, 0.9f * 0.5f, 1e-5f);
}

class PlayerHullTest : public SteeringCollisionTest {
protected:
    // The player's ship 100 in front of the wall, closing at 100 units per
    // second; the frame carries it 80: the hull (48) meets the wall at
    // t = 52 / 80 = 0.65.
    TestObject& Ship(float radius)
    {
        TestObject& ship = Make(Base + Vector(-100.0f, 0.0f, 0.0f), SO::KindCraft, SO::PlayerParty);
        ship.subKind = SO::SubKindPlayer;
        ship.Node().radius = radius;
        ship.Node().Translate(ModelNode::kAllAxes, {80.0f, 0.0f, 0.0f});
        const Vector east(1.0f, 0.0f, 0.0f);
        ship.Node().SetMotion(nullptr, &east, 100.0f);
        return ship;
    }
};

TEST_F(PlayerHullTest, AHeavyObjectThrowsTheShipBackAtHalfItsClosingSpeed)
{
    TestObject& wall = Wall(Base);
    TestObject& ship = Ship(10.0f); // mass 10^3 against the wall's 141^3
    Vector point;
    float t = 0.0f;
    ASSERT_EQ(steering.SweepPlayerHull(wall, ship, point, t), 1);
    EXPECT_NEAR(t, 0.65f, 1e-5f);
    // Where the ship was at t, 1.6 off the surface.
    ExpectNear(point, Base + Vector(-48.0f - 1.6f, 0.0f, 0.0f));
    ExpectNear(ship.Node().position, point);
    // u = (mP vP + 0.5 mA (0 - vP)) / (mA + mP) with vP = -100: nearly 50.
    const float mA = wall.Node().radius * wall.Node().radius * wall.Node().radius;
    EXPECT_NEAR(ship.Node().velocity.x, -(50.0f * mA - 100.0f * 1000.0f) / (mA + 1000.0f), 1e-3f);
    EXPECT_NEAR(ship.Node().velocity.x, -50.0f, 0.1f);
    EXPECT_NEAR(ship.Node().speed, 50.0f, 0.1f);
    EXPECT_EQ(steering.collisionSounds, 1);
}

TEST_F(PlayerHullTest, AgainstALightObjectTheShipLeavesAt032)
{
    TestObject& wall = Wall(Base);
    TestObject& ship = Ship(2000.0f); // far heavier than the wall: u < 0
    Vector point;
    float t = 0.0f;
    ASSERT_EQ(steering.SweepPlayerHull(wall, ship, point, t), 1);
    EXPECT_NEAR(ship.Node().velocity.x, -0.32f, 1e-4f);
    EXPECT_NEAR(ship.Node().speed, 0.32f, 1e-4f);
}

TEST_F(PlayerHullTest, DebrisSoundsWithoutChangingTheShipsMotion)
{
    TestObject& debris = Wall(Base, SO::KindDebris);
    TestObject& ship = Ship(10.0f);
    const Vector before = ship.Node().position;
    Vector point;
    float t = 0.0f;
    ASSERT_EQ(steering.SweepPlayerHull(debris, ship, point, t), 1);
    EXPECT_EQ(ship.Node().position.x, before.x);
    EXPECT_EQ(ship.Node().velocity.x, 100.0f);
    EXPECT_EQ(steering.collisionSounds, 1);
    // Parts without a model are never met by the hull.
    TestObject& ball = Ball(Base + Vector(-10.0f, 0.0f, 0.0f), 100.0f, SO::KindTank);
    EXPECT_EQ(steering.SweepPlayerHull(ball, ship, point, t), 0);
    EXPECT_EQ(steering.collisionSounds, 1);
}

} // namespace

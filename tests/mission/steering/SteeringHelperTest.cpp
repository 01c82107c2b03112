// The steering toolbox: bearings, range and arrival tests, the interception
// point, pitch-scaled speed, the height band, the feelers of the craft,
// object avoidance and the slope limit of the ground units.
#include "mission/steering/SteeringHelper.h"

#include "engine3d/math/Angle.h"
#include "tests/mission/objects/ObjectTestSupport.h"

#include <algorithm>
#include <cmath>

namespace {

using objecttest::TestObject;
using SO = ScenarioObject;

using objecttest::Degree;
using objecttest::Pi;

class SteeringHelperTest : public objecttest::ObjectTest {
protected:
    SteeringHelper& Steering() { return scenario->Steering(); }
    void Orient(TestObject& o, float heading, float pitch = 0.0f, float roll = 0.0f)
    {
        const Vector angles(heading, pitch, roll);
        o.SetOrientation(&angles, nullptr, 0.0f);
    }
};

void ExpectNear(const Vector& got, const Vector& want, float tolerance)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST_F(SteeringHelperTest, BearingsArePositiveToTheLeft)
{
    MakeScenario();
    TestObject& o = Make({1000.0f, 1000.0f, 900.0f});
    const Vector ahead(1000.0f, 1010.0f, 900.0f);
    Vector local;
    EXPECT_NEAR(Steering().AngleToPoint(o, ahead, local), 0.0f, 1e-6f);
    ExpectNear(local, {0.0f, 10.0f, 0.0f}, 1e-4f);
    Orient(o, Pi / 2.0f); // facing west: the same point is to the right
    EXPECT_NEAR(Steering().AngleToPoint(o, ahead, local), -Pi / 2.0f, 1e-5f);
    ExpectNear(local, {10.0f, 0.0f, 0.0f}, 1e-4f);
    EXPECT_NEAR(Steering().AngleToPoint(o, {990.0f, 1000.0f, 0.0f}, local), 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(Steering().AngleToPoint(o, {1010.0f, 1000.0f, 0.0f}, local)), Pi, 1e-5f);
}

TEST_F(SteeringHelperTest, InterceptionPoints)
{
    MakeScenario();
    struct Case {
        Vector target, velocity;
        float speed;
        std::int32_t result;
        float t;
        Vector point;
    } cases[] = {
        // (100 - 10000) t^2 + 10000 = 0: t = 1.005.
        {{0, 100, 0}, {10, 0, 0}, 100.0f, 1, 1.00504f, {10.0504f, 100, 0}},
        // Faster than the projectile but closing: the earlier of two roots.
        {{0, 1000, 0}, {0, -200, 0}, 100.0f, 1, 3.33333f, {0, 333.333f, 0}},
        // Only negative roots: moving away faster.
        {{0, 100, 0}, {0, 200, 0}, 100.0f, 0, 0.0f, {}},
        // No real root.
        {{0, 1000, 0}, {1000, 0, 0}, 10.0f, 0, 0.0f, {}},
        // Equal speeds: the linear equation (the original divided by zero).
        {{0, 100, 0}, {0, -100, 0}, 100.0f, 1, 0.5f, {0, 50, 0}},
        {{0, 100, 0}, {0, 100, 0}, 100.0f, 0, 0.0f, {}},
        {{0, 100, 0}, {100, 0, 0}, 100.0f, 0, 0.0f, {}},
        {{0, 0, 0}, {100, 0, 0}, 100.0f, 1, 0.0f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Vector point(-1.0f, -1.0f, -1.0f);
        float t = -1.0f;
        ASSERT_EQ(Steering().IntersectRaySphere({0, 0, 0}, c.speed, c.target, c.velocity, point, t), c.result)
            << c.target.y << " " << c.velocity.x << "," << c.velocity.y;
        if (c.result == 1) {
            EXPECT_NEAR(t, c.t, 1e-4f);
            ExpectNear(point, c.point, 1e-2f);
        } else {
            EXPECT_EQ(t, -1.0f); // untouched
        }
    }
    // Nearly equal speeds: a meeting far away or none, never a NaN or an
    // infinity.
    for (const float v : {100.00001f, 99.99999f, 100.0001f}) {
        for (const float sign : {1.0f, -1.0f}) {
            Vector point;
            float t = 0.0f;
            if (Steering().IntersectRaySphere({0, 0, 0}, 100.0f, {0, 100, 0}, {0, sign * v, 0}, point, t)) {
                EXPECT_TRUE(std::isfinite(t) && std::isfinite(point.y)) << v << " " << sign;
                EXPECT_GE(t, 0.0f);
            }
        }
    }
}

TEST_F(SteeringHelperTest, RangeTestsAreStrictAndArrivalHasAFloor)
{
    MakeScenario(false, 0.1f, 500.0f);
    TestObject& o = Make({10000.0f, 10000.0f, 900.0f});
    o.Node().radius = 40.0f;
    o.Node().radiusXY = 30.0f;
    const auto at = [](float dx, float dy, float dz) { return Vector(10000.0f + dx, 10000.0f + dy, 900.0f + dz); };
    EXPECT_EQ(Steering().IsWithin(o, at(0, 99.9f, 0), 100.0f), 1);
    EXPECT_EQ(Steering().IsWithin(o, at(0, 100, 0), 100.0f), 0);
    EXPECT_EQ(Steering().IsWithin(o, at(60, 0, 80), 100.0f), 0);
    EXPECT_EQ(Steering().IsWithinHorizontal(o, at(60, 0, 80), 100.0f), 1);
    // Radius 0 for a 40-unit object on cells of 500: 1.25 x 500 = 625.
    EXPECT_EQ(Steering().IsArrived(o, at(0, 624, 0), 0.0f), 1);
    EXPECT_EQ(Steering().IsArrived(o, at(0, 625, 0), 0.0f), 0);
    EXPECT_EQ(Steering().IsArrived(o, at(0, 0, 624), 0.0f), 1);
    EXPECT_EQ(Steering().IsArrived(o, at(0, 800, 0), 801.0f), 1);
    EXPECT_EQ(Steering().IsArrivedHorizontal(o, at(0, 624, 5000), 0.0f), 1);
    EXPECT_EQ(Steering().IsArrivedHorizontal(o, at(625, 0, 0), 0.0f), 0);
    o.Node().radius = 900.0f;
    EXPECT_EQ(Steering().IsArrived(o, at(0, 899, 0), 0.0f), 1);
}

TEST_F(SteeringHelperTest, PitchScaledSpeedAndTheHeightClamp)
{
    MakeScenario();
    TestObject& o = Make({10000.0f, 10000.0f, 900.0f});
    Orient(o, 0.3f, -30.0f * Degree);
    EXPECT_NEAR(Steering().PitchScaledSpeed(o.Node(), 100.0f, 0.4f, 0.2f), 120.0f, 1e-3f);
    Orient(o, 0.3f, 30.0f * Degree);
    EXPECT_NEAR(Steering().PitchScaledSpeed(o.Node(), 100.0f, 0.4f, 0.2f), 90.0f, 1e-3f);
    Orient(o, 0.3f, 0.0f);
    EXPECT_EQ(Steering().PitchScaledSpeed(o.Node(), 100.0f, 0.4f, 0.2f), 100.0f);

    Surface& floor = *scenario->GetSurface(); // flat at 720
    struct Case {
        float z, expected;
    } cases[] = {{500.0f, 770.0f}, {769.0f, 770.0f}, {1000.0f, 1000.0f}, {1720.0f, 1720.0f}, {5000.0f, 1720.0f}};
    for (const Case& c : cases) {
        Vector p(3000.0f, 4000.0f, c.z);
        Steering().ClampHeightBand(p, floor, 50.0f, 1000.0f);
        EXPECT_EQ(p.z, c.expected) << c.z;
        EXPECT_EQ(p.x, 3000.0f);
    }
}

// A floor at 1440 west of vertex column 100 and at 720 from it on; the
// object sits over the low part with feelers 1000 units to each side.
class FeelerTest : public SteeringHelperTest {
protected:
    TestObject& Wide(float z)
    {
        MakeScenarioOver(terraintest::Heights([](int x, int) { return x < 100 ? 40 : 20; }));
        TestObject& o = Make({64320.0f, 30000.0f, z});
        o.Node().SetModel(objecttest::BoxModel({-1000.0f, -40.0f, -40.0f}, {1000.0f, 40.0f, 40.0f}));
        return o;
    }
    const Vector target{64320.0f, 40000.0f, 900.0f};
};

TEST_F(FeelerTest, BothFeelersInsideTheBandKeepTheTarget)
{
    TestObject& o = Wide(1600.0f); // feelers at 1560: 120 over the high side
    Vector out;
    EXPECT_EQ(Steering().FlyToPoint(o, 100.0f, SteeringHelper::NoCeiling, target, out, 1), 0);
    ExpectNear(out, target, 0.0f);
}

TEST_F(FeelerTest, ALowLeftFeelerTurnsRightAndClimbs)
{
    TestObject& o = Wide(900.0f); // feelers at 860: below 1440 + 100 on the left
    Vector out;
    EXPECT_EQ(Steering().FlyToPoint(o, 100.0f, SteeringHelper::NoCeiling, target, out, 1), 1);
    // k = 0.2 when level: 1000 x (0.8 toward the target + 0.2 to the right);
    // z = the ground under the feelers' middle (720) + 100.
    ExpectNear(out, {64520.0f, 30800.0f, 820.0f}, 1e-2f);
}

TEST_F(FeelerTest, ASteepFlankTurnsAQuarterToTheRoomierSide)
{
    TestObject& o = Wide(900.0f); // the right feeler above 720 + 100, the left below 1440 + 50
    Vector out;
    EXPECT_EQ(Steering().FlyToPoint(o, 50.0f, 100.0f, target, out, 0), 1);
    ExpectNear(out, {65320.0f, 30000.0f, 820.0f}, 1e-2f);
    // Turned round, the roomier side is now the left (east again).
    Orient(o, Pi);
    EXPECT_EQ(Steering().FlyToPoint(o, 50.0f, 100.0f, target, out, 0), 1);
    ExpectNear(out, {65320.0f, 30000.0f, 820.0f}, 1e-1f);
}

TEST_F(FeelerTest, TooHighOnlyKeepsTheTargetAndLowersIt)
{
    MakeScenario();
    TestObject& o = Make({20000.0f, 20000.0f, 2720.0f});
    const Vector far(25000.0f, 26000.0f, 3000.0f);
    Vector out;
    EXPECT_EQ(Steering().FlyToPoint(o, 100.0f, 1000.0f, far, out, 1), 1);
    ExpectNear(out, {25000.0f, 26000.0f, 1720.0f}, 1e-3f);
}

TEST_F(SteeringHelperTest, FeelersReachFurtherWithSpeedExceptATorpedos)
{
    // The floor rises from 720 to 1440 over cell 99; the objects face east
    // from cell 97 at 1000 units per second.
    MakeScenarioOver(terraintest::Heights([](int x, int) { return x < 100 ? 20 : 40; }));
    const Vector east(1.0f, 0.0f, 0.0f);
    const Vector target(90000.0f, 30000.0f, 920.0f);
    for (const std::uint32_t kind : {SO::KindCraft, SO::KindTorpedo}) {
        TestObject& o = Make({62500.0f, 30000.0f, 920.0f}, kind);
        Orient(o, -Pi / 2.0f);
        o.SetMotion(nullptr, &east, 1000.0f);
        Vector out;
        // Reach 320 + 750 for the craft: over the rising cell; 320 for the
        // torpedo: still over the plain.
        EXPECT_EQ(Steering().FlyToPoint(o, 100.0f, SteeringHelper::NoCeiling, target, out, 0),
                  kind == SO::KindCraft ? 1 : 0)
            << kind;
    }
}

class AvoidanceTest : public SteeringHelperTest {
protected:
    void SetUp() override
    {
        SteeringHelperTest::SetUp();
        MakeScenario();
    }
    TestObject& Obstacle(const Vector& at, std::uint32_t kind, std::int32_t lift = 0)
    {
        TestObject& other = Make(at, kind, 2);
        other.liftMode = lift;
        EXPECT_EQ(scenario->Grid()->Insert(other), 1);
        return other;
    }
    const Vector self{20000.0f, 20000.0f, 2000.0f};
};

TEST_F(AvoidanceTest, AnObstacleWithinTheNearDistanceLeavesOnlyTheRepulsion)
{
    TestObject& o = Make(self);
    Obstacle({20030.0f, 20060.0f, 2050.0f}, SO::KindBomber);
    // D = (30, 60, 0.8 x 50) = (30, 60, 40), |D| = 78.1: weight 1.
    const float d = std::sqrt(30.0f * 30.0f + 60.0f * 60.0f + 40.0f * 40.0f);
    const Vector expected(20000.0f - 3000.0f * 30.0f / d, 20000.0f - 3000.0f * 60.0f / d, 2000.0f - 3000.0f * 40.0f / d);
    for (const Vector& target : {Vector(20000.0f, 30000.0f, 2000.0f), Vector(0.0f, 0.0f, 900.0f)}) {
        Vector out;
        EXPECT_EQ(Steering().FlyToPoint(o, 100.0f, SteeringHelper::NoCeiling, target, out, 1), 0);
        ExpectNear(out, expected, 0.05f);
        // Without avoidance the target stays.
        Steering().FlyToPoint(o, 100.0f, SteeringHelper::NoCeiling, target, out, 0);
        ExpectNear(out, target, 0.0f);
    }
}

TEST_F(AvoidanceTest, GroundPlansPushDownOrAside)
{
    TestObject& o = Make(self);
    TestObject& plan = Obstacle({20030.0f, 20060.0f, 2050.0f}, SO::KindGroundPlan, 0);
    Vector out;
    const Vector target(20000.0f, 30000.0f, 2000.0f);
    Steering().FlyToPoint(o, 100.0f, SteeringHelper::NoCeiling, target, out, 1);
    ExpectNear(out, {20000.0f, 20000.0f, -1000.0f}, 0.05f); // straight down
    plan.liftMode = 1; // (30, 60, 0.3 x 50)
    Steering().FlyToPoint(o, 100.0f, SteeringHelper::NoCeiling, target, out, 1);
    const float d = std::sqrt(30.0f * 30.0f + 60.0f * 60.0f + 15.0f * 15.0f);
    ExpectNear(out, {20000.0f - 3000.0f * 30.0f / d, 20000.0f - 3000.0f * 60.0f / d, 2000.0f - 3000.0f * 15.0f / d},
               0.05f);
}

TEST_F(AvoidanceTest, IgnoredKindsFarObstaclesAndOneOnTheObjectLeaveTheTarget)
{
    TestObject& o = Make(self);
    Obstacle({20030.0f, 20060.0f, 2000.0f}, SO::KindTrash);
    Obstacle({20000.0f, 20000.0f, 2000.0f}, SO::KindCraft); // exactly on it: no direction
    Obstacle({20000.0f, 20400.0f, 2000.0f}, SO::KindCraft); // beyond the far distance
    const Vector target(21000.0f, 30000.0f, 2000.0f);
    Vector out;
    EXPECT_EQ(Steering().FlyToPoint(o, 100.0f, SteeringHelper::NoCeiling, target, out, 1), 0);
    ExpectNear(out, target, 0.0f);
}

TEST_F(AvoidanceTest, GroundUnitsAvoidGroundUnitsAndIgnoreCraft)
{
    TestObject& tank = Make(self, SO::KindTank);
    Obstacle({20030.0f, 20060.0f, 2000.0f}, SO::KindCraft);
    const Vector target(21000.0f, 30000.0f, 2000.0f);
    Vector out(0.0f, 0.0f, 123.0f);
    EXPECT_EQ(Steering().FlyToPointBand(tank, 0.3f, 0.3f, target, out, 1), 0);
    EXPECT_EQ(out.x, target.x);
    EXPECT_EQ(out.y, target.y);
    EXPECT_EQ(out.z, 123.0f); // z is never written
    Obstacle({20030.0f, 20060.0f, 2000.0f}, SO::KindGroundVehicle);
    Steering().FlyToPointBand(tank, 0.3f, 0.3f, target, out, 1);
    const float d = std::sqrt(30.0f * 30.0f + 60.0f * 60.0f);
    EXPECT_NEAR(out.x, 20000.0f - 3000.0f * 30.0f / d, 0.05f);
    EXPECT_NEAR(out.y, 20000.0f - 3000.0f * 60.0f / d, 0.05f);
}

TEST_F(SteeringHelperTest, ALevelGroundVehicleNeverSideSteps)
{
    MakeScenario();
    TestObject& tank = Make({20000.0f, 20000.0f, 720.0f}, SO::KindGroundVehicle);
    Orient(tank, 0.8f);
    Vector out(0.0f, 0.0f, 55.0f);
    EXPECT_EQ(Steering().FlyToPointBand(tank, 5.0f * Degree, 5.0f * Degree, {1.0f, 2.0f, 3.0f}, out, 0), 0);
    ExpectNear(out, {1.0f, 2.0f, 55.0f}, 0.0f);
}

TEST_F(SteeringHelperTest, ATiltedGroundVehicleStepsTowardTheLowerProbe)
{
    // A slope rising 10 height bytes per cell to the north and 2 to the east:
    // floor normals with z 0.867 everywhere.
    MakeScenarioOver(terraintest::Heights([](int x, int y) { return std::min(255, 10 * y + 2 * x); }));
    TestObject& tank = Make({6720.0f, 3520.0f, 800.0f}, SO::KindGroundVehicle);
    Orient(tank, 0.0f, 40.0f * Degree); // nose up 40 degrees
    Vector out;
    // Climb limit 20 degrees: tilted beyond it; both probes too steep; the
    // left (western) one lies lower.
    EXPECT_EQ(Steering().FlyToPointBand(tank, 60.0f * Degree, 20.0f * Degree, {6720.0f, 9000.0f, 0.0f}, out, 0), 1);
    EXPECT_NEAR(out.x, 6720.0f - 640.0f, 1e-2f);
    EXPECT_NEAR(out.y, 3520.0f, 1e-2f);
    // Climb limit 50 degrees: within it.
    EXPECT_EQ(Steering().FlyToPointBand(tank, 60.0f * Degree, 50.0f * Degree, {6720.0f, 9000.0f, 0.0f}, out, 0), 0);
    EXPECT_EQ(out.y, 9000.0f);
    // Facing south (nose down on this slope is the descent limit) with a
    // passable limit of 35 degrees: the side whose normal is steeper is
    // avoided; here both are equal and the step goes left (east).
    Orient(tank, Pi, -40.0f * Degree);
    EXPECT_EQ(Steering().FlyToPointBand(tank, 35.0f * Degree, 80.0f * Degree, {6720.0f, 0.0f, 0.0f}, out, 0), 1);
    EXPECT_NEAR(std::fabs(out.x - 6720.0f), 640.0f, 1e-1f);
}

} // namespace

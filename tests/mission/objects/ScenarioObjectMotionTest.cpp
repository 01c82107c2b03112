// The motion model: the kinematics record, thrust, sinking, currents and
// friction, speed control, steering toward a point or by errors, and the
// direct turn of a node.
#include "mission/objects/Kinematics.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/math/Angle.h"
#include "engine3d/math/SOB_TerrainReference.h"
#include "mission/steering/SteeringHelper.h"
#include "terrain/query/SurfaceQuery.h"
#include "tests/mission/objects/ObjectTestSupport.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

using objecttest::TestObject;
using SO = ScenarioObject;

using objecttest::Degree;
using objecttest::Pi;

// Each test gets a flat scenario stepped at 0.1 s and crafts placed far inside and above it. All
// expected numbers below come from that 0.1 s step.
class MotionTest : public objecttest::ObjectTest {
protected:
    void SetUp() override
    {
        ObjectTest::SetUp();
        MakeScenario(false, 0.1f);
    }
    TestObject& Craft(float heading = 0.0f)
    {
        // Every craft starts at the same point, so several crafts in one test do not affect each
        // other's numbers.
        TestObject& o = Make({30000.0f, 30000.0f, 2000.0f});
        const Vector angles(heading, 0.0f, 0.0f);
        o.SetOrientation(&angles, nullptr, 0.0f);
        return o;
    }
    // One Kinematics record per test; each test sets only the limits the call under test reads.
    Kinematics k;
};

TEST_F(MotionTest, ParseLimitsReadsTheSixteenKeysAndClearsTheThrust)
{
    testsupport::ScratchDirectory::WriteText(
        "k.des", "[Kinematics]\nMaxAngleAccelerationA = 1.5\nMaxAngleAccelerationB = 2\nMaxAngleAccelerationC = 3\n"
                 "MaxAngleVelocityA = 4\nMaxAngleVelocityB = 5\nMaxAngleVelocityC = 6\nAngleFrictionA = 7\n"
                 "AngleFrictionB = 8\nAngleFrictionC = 9\nMaxOrientationAcceleration = 10\n"
                 "MaxOrientationRetardation = -11\nMaxVelocity = 12.25\nMinVelocity = 13\n"
                 "OrientationFrictionX = 14\nOrientationFrictionY = 15\nOrientationFrictionZ = 16\n");
    DescriptionReader reader;
    ASSERT_TRUE(reader.Load("k.des"));
    ASSERT_TRUE(reader.SelectSection("Kinematics"));
    // Set beforehand so the zero expected at index 11 shows that parsing clears the thrust.
    k.thrust = 99.0f;
    Kinematics::ParseLimits(k, reader);
    // Sixteen keys in the order of got, with the cleared thrust at index 11 between the
    // retardation and the maximum velocity.
    const float expected[17] = {1.5f, 2, 3, 4, 5, 6, 7, 8, 9, 10, -11, 0, 12.25f, 13, 14, 15, 16};
    const float got[17] = {k.maxAngleAccel[0], k.maxAngleAccel[1], k.maxAngleAccel[2], k.maxAngleVel[0],
                           k.maxAngleVel[1],   k.maxAngleVel[2],   k.angleFriction[0], k.angleFriction[1],
                           k.angleFriction[2], k.maxAccel,         k.maxRetard,        k.thrust,
                           k.maxVelocity,      k.minVelocity,      k.friction[0],      k.friction[1],
                           k.friction[2]};
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(got[i], expected[i]) << i;
}

TEST_F(MotionTest, ControlSpeedSetsTheThrustTowardTheTarget)
{
    // The tolerance is 1 % of the target plus 0.001. For 98.8 to 100 the gap 1.2 exceeds 1.001,
    // and 1.2 / 0.1 gives thrust 12. For 0 to 200, 2000 clamps to 50. For 100 to 50, -500 clamps
    // to -100. For 100 to 95, -50 fits within the limit.
    struct Case {
        float speed, target, maxAccel, maxRetard;
        std::int32_t result;
        float thrust;
    } cases[] = {
        {99.0f, 100.0f, 50.0f, -100.0f, 1, 0.0f},    // within 1 % + 0.001
        {100.9f, 100.0f, 50.0f, -100.0f, 1, 0.0f},
        {0.0f, 0.0f, 50.0f, -100.0f, 1, 0.0f},
        {98.8f, 100.0f, 50.0f, -100.0f, 0, 12.0f},   // d / dt below the limit
        {0.0f, 200.0f, 50.0f, -100.0f, 0, 50.0f},    // the limit
        {100.0f, 50.0f, 50.0f, -100.0f, 0, -100.0f}, // braking at maxRetard
        {100.0f, 95.0f, 50.0f, -100.0f, 0, -50.0f},  // never past the target
    };
    for (const Case& c : cases) {
        TestObject& o = Craft(0.7f);
        Vector forward;
        // The world Y column is the craft's forward axis, so the speed is set along its heading.
        o.Node().worldRotation.GetColumnY(forward);
        o.SetMotion(nullptr, &forward, c.speed);
        k.maxAccel = c.maxAccel;
        k.maxRetard = c.maxRetard;
        // A nonzero start shows that a speed within tolerance writes thrust 0 rather than leaving
        // it.
        k.thrust = 77.0f;
        EXPECT_EQ(o.ControlSpeed(k, c.target), c.result) << c.speed << " -> " << c.target;
        EXPECT_NEAR(k.thrust, c.thrust, 1e-3f) << c.speed << " -> " << c.target;
    }
}

TEST_F(MotionTest, ThrustAndSinkingAccelerateTheNode)
{
    // With heading pi/2 the forward axis is -x, so thrust 100 over 0.1 s gives x velocity -10.
    TestObject& o = Craft(Pi / 2.0f); // facing west
    k.thrust = 100.0f;
    // A sink factor of -1 gives the -31.392 vertical velocity below after one step.
    o.sinkFactor = -1.0f;
    o.ApplyForces(k);
    const ModelNode& n = o.Node();
    EXPECT_NEAR(n.velocity.x, -10.0f, 1e-4f);
    EXPECT_NEAR(n.velocity.y, 0.0f, 1e-4f);
    EXPECT_NEAR(n.velocity.z, -31.392f, 1e-4f);
    // x += v dt + a dt^2 / 2: 1 + 0.5.
    EXPECT_NEAR(n.position.x, 30000.0f - 1.5f, 1e-2f);
    // The acceleration is zeroed once integrated, so it cannot act again on the next step.
    EXPECT_EQ(n.acceleration.z, 0.0f); // consumed by the integration
}

TEST_F(MotionTest, FrictionDampsEachOwnAxisAndNeverReversesIt)
{
    struct Case {
        float friction; // along the right axis and along forward
        float vRight, vForward;
    } cases[] = {
        {5.0f, 20.0f, 25.0f},  // k dt = 0.5: half of each component goes
        {10.0f, 0.0f, 0.0f},   // k dt = 1: all of it
        {40.0f, 0.0f, 0.0f},   // k dt = 4: all of it, never more
    };
    for (const Case& c : cases) {
        TestObject& o = Craft(Pi / 2.0f); // right axis south, forward west
        // At heading pi/2, forward is -x and right is -y, so this is 50 forward and 40 right. The
        // speed passed is its length.
        const Vector v(-50.0f, -40.0f, 0.0f); // 50 forward, 40 to the right
        o.SetMotion(nullptr, &v, std::sqrt(50.0f * 50.0f + 40.0f * 40.0f));
        // friction[0] acts along the right axis and friction[1] along forward, each scaled by dt
        // and never past zero.
        k.friction[0] = c.friction;
        k.friction[1] = c.friction;
        o.ApplyForces(k);
        const Vector& after = o.Node().velocity;
        // The components are negated because right points to -y and forward to -x at this heading.
        EXPECT_NEAR(-after.y, c.vRight, 1e-3f) << c.friction;
        EXPECT_NEAR(-after.x, c.vForward, 1e-3f) << c.friction;
    }
}

TEST_F(MotionTest, CurrentsComeFromTheHalvedCellOfTheObject)
{
    SurfaceQuery& floor = scenario->GetSurface()->Query();
    floor.SetCurrent(SOB_TerrainReference(100, 130), 2, 2); // fast, toward the east
    const Vector& current = floor.CurrentVector(floor.CurrentCodeAt(100, 130));
    ASSERT_GT(current.x, 0.0f);
    struct Case {
        int cx, cy;
        bool flows;
    } cases[] = {{100, 130, true}, {101, 131, true}, {102, 130, false}, {100, 132, false}};
    for (const Case& c : cases) {
        TestObject& o = Craft();
        o.cell = SOB_TerrainReference(c.cx, c.cy);
        o.currentFactor = 2.0f;
        // No mode bit is ORed in, so the mode is 0 and the current acts. The x velocity is
        // current.x times the factor 2 times dt 0.1.
        o.ApplyBuoyancyAndCurrent(ModelNode::kAllAxes);
        EXPECT_NEAR(o.Node().velocity.x, c.flows ? current.x * 2.0f * 0.1f : 0.0f, 1e-4f) << c.cx << "," << c.cy;
    }
}

TEST_F(MotionTest, BuoyancyAndCurrentOnlyInModeZero)
{
    for (const std::int32_t mode : {0, 1}) {
        TestObject& o = Craft();
        const Vector v(0.0f, 100.0f, 0.0f);
        o.SetMotion(nullptr, &v, 100.0f);
        o.sinkFactor = 0.5f;
        o.friction = 2.0f;
        o.cell = SOB_TerrainReference(100, 130);
        scenario->GetSurface()->Query().SetCurrent(SOB_TerrainReference(100, 130), 2, 2);
        o.currentFactor = 1.0f;
        // The loop value is ORed into the flags as the mode; only mode 0 adds buoyancy, current
        // and friction.
        o.ApplyBuoyancyAndCurrent(ModelNode::kAllAxes | mode);
        const ModelNode& n = o.Node();
        if (mode == 0) {
            // 100 - 100 x 2 x 0.1 = 80. The z velocity is half the magnitude, with the opposite
            // sign, of the -31.392 that a sink factor of -1 gave above.
            EXPECT_NEAR(n.velocity.y, 80.0f, 1e-3f); // - v k dt
            EXPECT_NEAR(n.velocity.z, 15.696f, 1e-3f);
            EXPECT_GT(n.velocity.x, 0.0f);
        } else {
            // Velocity only: neither buoyancy nor current nor friction.
            EXPECT_EQ(n.velocity.y, 100.0f);
            EXPECT_EQ(n.velocity.z, 0.0f);
            EXPECT_EQ(n.velocity.x, 0.0f);
            // 30000 + 100 x 0.1: the position still advances in mode 1.
            EXPECT_NEAR(n.position.y, 30010.0f, 1e-2f);
        }
    }
}

TEST_F(MotionTest, TurnNodeDirectClosesSmallDifferencesAndIgnoresTheDeadBand)
{
    k.maxAngleVel[0] = 10.0f;
    k.maxAngleVel[1] = 10.0f;
    k.maxAngleVel[2] = 1.0f;
    {
        TestObject& o = Craft(0.3f);
        const Vector tiny(0.4f * Degree, 0.0f, 0.0f);
        // 0.4 degree lies in the dead band: the call answers 1 and the heading stays exactly 0.3.
        EXPECT_EQ(o.TurnNodeDirect(ModelNode::kAxisX, o.Node(), k, tiny), 1);
        EXPECT_EQ(o.Node().heading.value, 0.3f);
    }
    {
        TestObject& o = Craft(0.3f);
        const Vector five(5.0f * Degree, -5.0f * Degree, 0.0f);
        EXPECT_EQ(o.TurnNodeDirect(ModelNode::kAxisX | ModelNode::kAxisY, o.Node(), k, five), 0);
        // 5 degrees, about 0.087 rad, is under the 10 x 0.1 = 1 rad one frame allows, so both axes
        // close the whole difference and answer 0.
        EXPECT_NEAR(o.Node().heading.value, 0.3f + 5.0f * Degree, 1e-6f);
        EXPECT_NEAR(o.Node().pitch.value, -5.0f * Degree, 1e-6f);
    }
    {
        // Beyond the rate limit: the limit for one frame.
        TestObject& o = Craft(0.0f);
        const Vector big(0.0f, 0.0f, -0.5f);
        EXPECT_EQ(o.TurnNodeDirect(ModelNode::kAxisZ, o.Node(), k, big), 0);
        // maxAngleVel[2] = 1 allows 0.1 rad in one 0.1 s frame, so -0.5 is cut to -0.1 and the
        // rate is left at the limit -1.
        EXPECT_NEAR(o.Node().roll.value, -0.1f, 1e-6f);
        EXPECT_EQ(o.Node().angularVelocity[2], -1.0f);
    }
}

TEST_F(MotionTest, SteerToPointTurnsTowardThePoint)
{
    k.maxAngleAccel[0] = 2.0f;
    k.maxAngleVel[0] = 5.0f;
    k.maxAngleVel[1] = 5.0f;
    k.maxAngleVel[2] = 5.0f;
    TestObject& o = Craft(0.0f);
    const Vector& p = o.Node().position;
    // A point to the left (west): error pi/2, acceleration 2 x 0.5 = 1.
    EXPECT_EQ(o.SteerToPoint(ModelNode::kAxisX, k, {p.x - 1000.0f, p.y, p.z}), 0);
    // Acceleration 1 over one 0.1 s step gives rate 0.1. The heading is then 0.1 x 0.1 + 1 x 0.01
    // / 2 = 0.015.
    EXPECT_NEAR(o.Node().angularVelocity[0], 0.1f, 1e-5f);
    // The node integrates x += v dt + a dt^2 / 2 with v already updated.
    EXPECT_NEAR(o.Node().heading.value, 0.015f, 1e-6f);
    // Straight ahead within a degree: aligned; only the damping acts.
    k.angleFriction[0] = 5.0f;
    TestObject& ahead = Craft(0.0f);
    ahead.Node().angularVelocity[0] = 0.2f;
    // 10 left of 1000 ahead is about 0.57 degree, within one degree, so it answers 1. Damping 5 x
    // 0.1 halves the rate from 0.2 to 0.1.
    EXPECT_EQ(ahead.SteerToPoint(ModelNode::kAxisX, k, {p.x - 10.0f, p.y + 1000.0f, p.z}), 1);
    EXPECT_NEAR(ahead.Node().angularVelocity[0], 0.1f, 1e-5f);
    // Pitch toward a point above: atan2(1000, 1000) = 45 degrees.
    k.maxAngleAccel[1] = 4.0f;
    TestObject& climb = Craft(0.0f);
    // maxAngleAccel[1] = 4 with the 45 degree error again gives rate 0.1 after one step, as the
    // heading case did.
    EXPECT_EQ(climb.SteerToPoint(ModelNode::kAxisY, k, {p.x, p.y + 1000.0f, p.z + 1000.0f}), 0);
    EXPECT_NEAR(climb.Node().angularVelocity[1], 0.1f, 1e-5f);
}

// SteerToPoint recognises a point plainly within a degree without the arc
// tangent; it must steer exactly as the errors themselves do. Points on
// both sides of the one-degree edge, ahead and behind, above and below, at
// a level and a pitched node, against SteerByError with the bearing of
// AngleToPoint and the elevation less the pitch, compared bit for bit.
TEST_F(MotionTest, SteerToPointSteersAsItsAngleErrorsDo)
{
    k.maxAngleAccel[0] = 2.0f;
    k.maxAngleAccel[1] = 1.5f;
    k.maxAngleVel[0] = k.maxAngleVel[1] = k.maxAngleVel[2] = 5.0f;
    k.angleFriction[0] = k.angleFriction[1] = 3.0f;
    // Values on both sides of the one-degree edge (0.97 to 1.01), plus large, negative and
    // behind-the-craft angles.
    const float degrees[] = {0.0f, 0.5f, 0.97f, 0.99f, 1.0f, 1.01f, 1.2f, 45.0f, 179.0f, -0.97f, -1.01f, -90.0f};
    // Negative zero and 0.4 degree keep the pitch level or nearly level, while 3 degrees clearly
    // tilts it.
    const float pitches[] = {0.0f, -0.0f, 0.4f * Degree, 3.0f * Degree};
    // A tiny and a zero distance put the point on or next to the craft, where the angles
    // degenerate.
    const float distances[] = {1000.0f, 1.0e-3f, 0.0f};
    for (const float pitch : pitches)
        for (const float distance : distances)
            for (const float yaw : degrees)
                for (const float elevation : degrees) {
                    const float h = 0.3f;
                    // The yaw is taken relative to the craft's heading h, so 0 degrees is straight
                    // ahead.
                    const float a = yaw * Degree + h, e = elevation * Degree;
                    TestObject& steered = Craft(h);
                    TestObject& reference = Craft(h);
                    for (TestObject* o : {&steered, &reference}) {
                        // Both crafts get the same orientation, roll 0.1 and starting rates, so
                        // any difference comes from the steering alone.
                        const Vector angles(h, pitch, 0.1f);
                        o->SetOrientation(&angles, nullptr, 0.0f);
                        o->Node().angularVelocity[0] = 0.05f;
                        o->Node().angularVelocity[1] = -0.02f;
                    }
                    const Vector& p = steered.Node().position;
                    // Spherical placement where positive bearing is to the left, toward -x as
                    // heading pi/2 faces west above; elevation raises z.
                    const Vector point(p.x - distance * std::cos(e) * std::sin(a),
                                       p.y + distance * std::cos(e) * std::cos(a), p.z + distance * std::sin(e));
                    Vector local;
                    // The reference errors are computed outside SteerToPoint: the bearing from
                    // AngleToPoint and the elevation above the horizontal less the current pitch.
                    const float yawError = scenario->Steering().AngleToPoint(reference, point, local);
                    const float dx = point.x - p.x, dy = point.y - p.y;
                    const float pitchError =
                        std::atan2(point.z - p.z, std::sqrt(dx * dx + dy * dy)) - reference.Node().pitch.value;
                    const std::int32_t expected =
                        reference.SteerByError(ModelNode::kAllAxes, k, 0, yawError, pitchError);
                    SCOPED_TRACE(testing::Message() << "pitch " << pitch << " distance " << distance << " yaw "
                                                    << yaw << " elevation " << elevation);
                    EXPECT_EQ(steered.SteerToPoint(ModelNode::kAllAxes, k, point), expected);
                    const ModelNode& s = steered.Node();
                    const ModelNode& r = reference.Node();
                    for (int i = 0; i < 3; ++i)
                        EXPECT_EQ(std::bit_cast<std::uint32_t>(s.angularVelocity[i]),
                                  std::bit_cast<std::uint32_t>(r.angularVelocity[i]));
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(s.heading.value), std::bit_cast<std::uint32_t>(r.heading.value));
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(s.pitch.value), std::bit_cast<std::uint32_t>(r.pitch.value));
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(s.roll.value), std::bit_cast<std::uint32_t>(r.roll.value));
                }
}

TEST_F(MotionTest, SteerToPointWithOnlyTheRollFlagLevelsAndClampsAllRates)
{
    k.maxAngleAccel[0] = 100.0f;
    k.maxAngleVel[0] = 1.0f;
    k.maxAngleVel[1] = 0.25f;
    k.maxAngleVel[2] = 2.0f;
    TestObject& o = Craft(0.0f);
    const Vector angles(0.0f, 0.0f, 0.2f);
    o.SetOrientation(&angles, nullptr, 0.0f);
    ModelNode& n = o.Node();
    n.angularVelocity[0] = 0.5f;
    n.angularVelocity[1] = 3.0f;
    const Vector behind(n.position.x, n.position.y - 1000.0f, n.position.z);
    // Only the roll flag is set, so the point behind is never turned toward. The call answers 1,
    // and the heading gets no acceleration.
    EXPECT_EQ(o.SteerToPoint(ModelNode::kAxisZ, k, behind), 1);
    EXPECT_EQ(n.angularAcceleration[0], 0.0f);
    EXPECT_EQ(n.heading.value, 0.0f);
    // Roll rate = heading rate - roll = 0.3; roll 0.2 + 0.03.
    EXPECT_NEAR(n.angularVelocity[2], 0.3f, 1e-6f);
    EXPECT_NEAR(n.roll.value, 0.23f, 1e-6f);
    EXPECT_EQ(n.angularVelocity[0], 0.5f);
    // The heading rate 0.5 is under its limit of 1 and stays; the pitch rate 3 is cut to 0.25
    // although pitch was not asked.
    EXPECT_EQ(n.angularVelocity[1], 0.25f); // clamped though not asked
}

TEST_F(MotionTest, SteerNodeByErrorTurnsTheGivenNode)
{
    k.maxAngleAccel[0] = 2.0f * Pi;
    k.maxAngleVel[0] = 5.0f;
    TestObject& o = Craft(0.0f);
    ModelNode head;
    // The separate node is turned: maxAngleAccel[0] = 2 pi with error -0.5 gives rate -0.1 after
    // one step, and the craft's own node keeps rate 0.
    EXPECT_EQ(o.SteerNodeByError(ModelNode::kAxisX, head, k, -0.5f, 0.0f), 0);
    EXPECT_NEAR(head.angularVelocity[0], -0.1f, 1e-6f);
    EXPECT_EQ(o.Node().angularVelocity[0], 0.0f);
    // Both errors are half a degree, so it answers aligned, 1, without a turn.
    EXPECT_EQ(o.SteerByError(ModelNode::kAxisX | ModelNode::kAxisY, k, 0, 0.5f * Degree, -0.5f * Degree), 1);
    // Pitch is left out of the flags, so its 30 degree error does not stop the answer 1.
    EXPECT_EQ(o.SteerByError(ModelNode::kAxisX, k, 0, 0.5f * Degree, -30.0f * Degree), 1); // pitch not asked
}

TEST_F(MotionTest, TheForwardersMoveTheNode)
{
    TestObject& o = Craft(0.0f);
    const Vector to(100.0f, 200.0f, 300.0f), dir(0.0f, 2.0f, 0.0f);
    // The direction of length 2 ends with velocity y 30, so the speed sets the magnitude rather
    // than scaling the given vector.
    o.SetMotion(&to, &dir, 30.0f, 7, 8);
    EXPECT_EQ(o.Node().position.y, 200.0f);
    EXPECT_EQ(o.Node().velocity.y, 30.0f);
    // Only the X flag is set, so only x moves, by 5; y stays 200.
    o.Translate(ModelNode::kAxisX, {5.0f, 5.0f, 5.0f});
    EXPECT_EQ(o.Node().position.x, 105.0f);
    EXPECT_EQ(o.Node().position.y, 200.0f);
    o.SetPosition(ModelNode::kAxisZ, {0.0f, 0.0f, 10.0f});
    EXPECT_EQ(o.Node().position.z, 10.0f);
    o.Node().angularVelocity[0] = 1.0f;
    // Rate 1 over the 0.1 s step turns the heading by 0.1.
    o.IntegrateRotation(ModelNode::kAxisX | 1);
    EXPECT_NEAR(o.Node().heading.value, 0.1f, 1e-6f);
}

} // namespace

// The manoeuvre routines of the computer-controlled craft: the side a
// craft picks, the side of a target a point lies on, the align offsets and
// the patrol's waypoints.
#include "tests/objects/craft/CraftTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace crafttest;

class AICraftManoeuvresTest : public CraftTest {};

TEST_F(AICraftManoeuvresTest, PickQuadrantGivesBackTheRest)
{
    struct Case {
        float front, left, right;
        std::int32_t only;
    };
    // Certain choices; back is never passed, it takes what the others leave.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, AICraft::Back},
        {1.0f, 0.0f, 0.0f, AICraft::Front},
        {0.0f, 1.0f, 0.0f, AICraft::Left},
        {0.0f, 0.0f, 1.0f, AICraft::Right},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(AICraft::PickQuadrant(c.front, c.left, c.right), c.only) << c.front << c.left << c.right;
    // Half front, half left: never back or right, and both come.
    int counts[4] = {};
    for (int i = 0; i < 400; ++i)
        ++counts[AICraft::PickQuadrant(0.5f, 0.5f, 0.0f)];
    EXPECT_EQ(counts[AICraft::Back] + counts[AICraft::Right], 0);
    EXPECT_GT(counts[AICraft::Front], 150);
    EXPECT_GT(counts[AICraft::Left], 150);
}

TEST_F(AICraftManoeuvresTest, TargetQuadrantBySectors)
{
    ModelNode node;
    const Vector origin(1000.0f, 2000.0f, 0.0f);
    node.SetMotion(&origin, nullptr, 0.0f);
    node.UpdateTransform(0); // heading 0: forward is north (0, 1, 0)
    ASSERT_NEAR(node.forward.y, 1.0f, 1e-6f);
    struct Case {
        float dx, dy, dz;
        std::int32_t quadrant;
    };
    const Case cases[] = {
        {0.0f, 500.0f, 0.0f, AICraft::Front},
        {0.0f, -500.0f, 0.0f, AICraft::Back},
        {-500.0f, 0.0f, 0.0f, AICraft::Left},  // on the axis: by the cross product
        {500.0f, 0.0f, 0.0f, AICraft::Right},
        {-150.0f, 500.0f, 0.0f, AICraft::Front}, // 16.7 degrees off the nose
        {-400.0f, 500.0f, 0.0f, AICraft::Left},  // 38.7 degrees: a side
        {300.0f, -600.0f, 0.0f, AICraft::Back},  // 26.6 degrees off the tail
        {0.0f, 500.0f, -9000.0f, AICraft::Front}, // height is ignored
        {0.0f, 0.0f, 0.0f, AICraft::Front},      // at the node: front, no division
        {0.0f, 0.0f, 300.0f, AICraft::Front},    // straight above
    };
    for (const Case& c : cases)
        EXPECT_EQ(AICraft::TargetQuadrant(node, origin + Vector(c.dx, c.dy, c.dz)), c.quadrant)
            << c.dx << " " << c.dy << " " << c.dz;

    // Turned to face west: west is ahead, north is to its right.
    node.heading.Set(objecttest::Pi / 2.0f);
    node.UpdateTransform(0);
    EXPECT_EQ(AICraft::TargetQuadrant(node, origin + Vector(-500.0f, 0.0f, 0.0f)), AICraft::Front);
    EXPECT_EQ(AICraft::TargetQuadrant(node, origin + Vector(0.0f, 500.0f, 0.0f)), AICraft::Right);
    EXPECT_EQ(AICraft::TargetQuadrant(node, origin + Vector(0.0f, -500.0f, 0.0f)), AICraft::Left);
}

TEST_F(AICraftManoeuvresTest, RandomFlightDirectionStaysInItsSector)
{
    constexpr float Deg = objecttest::Degree;
    struct Sector {
        std::int32_t quadrant;
        float low, high; // of the absolute angle for back, else of the angle
    };
    const Sector sectors[] = {
        {AICraft::Front, -30.0f * Deg, 30.0f * Deg},
        {AICraft::Back, 150.0f * Deg, 180.0f * Deg},
        {AICraft::Left, 30.0f * Deg, 150.0f * Deg},
        {AICraft::Right, -150.0f * Deg, -30.0f * Deg},
    };
    const float eps = 1e-4f;
    for (const Sector& s : sectors) {
        bool negative = false, positive = false;
        for (int i = 0; i < 300; ++i) {
            const Vector v = AICraft::RandomFlightDirection(s.quadrant, 1000.0f, 2000.0f, 0.1f, 0.3f);
            // The offset (-sin a L, cos a L, sin g L): the angle is the
            // heading of the horizontal part, L its length.
            const float length = std::sqrt(v.x * v.x + v.y * v.y);
            const float angle = std::atan2(-v.x, v.y);
            ASSERT_GE(length, 1000.0f - 0.5f);
            ASSERT_LT(length, 2000.0f + 0.5f);
            const float gamma = std::asin(v.z / length);
            ASSERT_GE(gamma, 0.1f - eps);
            ASSERT_LT(gamma, 0.3f + eps);
            const float a = s.quadrant == AICraft::Back ? std::fabs(angle) : angle;
            ASSERT_GE(a, s.low - eps) << s.quadrant;
            ASSERT_LE(a, s.high + eps) << s.quadrant;
            (angle < 0.0f ? negative : positive) = true;
        }
        if (s.quadrant == AICraft::Back) {
            EXPECT_TRUE(negative && positive) << "back lies on either side";
        }
    }
}

TEST_F(AICraftManoeuvresTest, PatrolLegsFromTheCentreAreHalfTheRadiusToTheRadius)
{
    MakeWorld();
    const Vector centre = CellCentre(40, 40, 600.0f);
    TestCraft& craft = MakeCraft(centre);
    craft.patrolCentre = centre;
    craft.patrolRadius = 3200.0f;
    craft.minHeight = 100.0f;
    craft.maxHeight = 2000.0f;
    int west = 0, east = 0;
    for (int i = 0; i < 300; ++i) {
        craft.NextPatrolPoint();
        const Vector& w = craft.patrolWaypoint;
        const float leg = std::sqrt((w.x - centre.x) * (w.x - centre.x) + (w.y - centre.y) * (w.y - centre.y));
        ASSERT_GE(leg, 1600.0f - 0.5f);
        ASSERT_LE(leg, 3200.0f + 0.5f);
        // At most half the leg up or down, inside the band over the floor.
        ASSERT_LE(std::fabs(w.z - centre.z), leg * 0.5f + 0.5f);
        ASSERT_GE(w.z, Floor + craft.Node().radius * 0.599f + 100.0f - 0.01f);
        ASSERT_LE(w.z, Floor + 2000.0f + 0.01f);
        (w.x < centre.x ? west : east) += 1;
    }
    EXPECT_GT(west, 100);
    EXPECT_GT(east, 100);
}

TEST_F(AICraftManoeuvresTest, PatrolLegsFromFarOutsideLeadIntoTheCircle)
{
    MakeWorld();
    const Vector centre = CellCentre(40, 40, 600.0f);
    const float radius = 1600.0f;
    const float d = 10.0f * radius;
    TestCraft& craft = MakeCraft(centre + Vector(d * 0.6f, -d * 0.8f, 0.0f));
    craft.patrolCentre = centre;
    craft.patrolRadius = radius;
    craft.maxHeight = 5000.0f;
    const Vector p = craft.Node().position;
    for (int i = 0; i < 300; ++i) {
        craft.NextPatrolPoint();
        const Vector& w = craft.patrolWaypoint;
        const float leg = std::sqrt((w.x - p.x) * (w.x - p.x) + (w.y - p.y) * (w.y - p.y));
        ASSERT_GE(leg, d - radius - 0.5f);
        ASSERT_LE(leg, d + radius + 0.5f);
        const float fromCentre =
            std::sqrt((w.x - centre.x) * (w.x - centre.x) + (w.y - centre.y) * (w.y - centre.y));
        ASSERT_LE(fromCentre, radius * 1.01f) << "the waypoint lies in the patrol circle";
    }
}

} // namespace

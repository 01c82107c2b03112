// What the ground units share, as far as a plain geometry shows it: the
// contact point beside an infiltration's target.
#include "objects/frame/GroundUnit.h"

#include "engine3d/model/ModelNode.h"
#include "tests/mission/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

namespace {

class GroundUnitTest : public objecttest::ObjectTest {};

// On the floor plan, toward the unit, the target's horizontal radius plus
// half the unit's from the target's centre, at the target's height; the
// bounding radii (which a tall hull makes larger) play no part. A unit
// right above the target gets the target's centre.
TEST_F(GroundUnitTest, TheContactPointLiesJustOutsideTheTargetsHullOnTheFloorPlan)
{
    const struct {
        const char* name;
        Vector target;
        float targetXY, targetRadius;
        Vector unit;
        float unitXY, unitRadius;
        Vector want;
    } cases[] = {
        // 100 + 20 along (300, 400) / 500.
        {"tall hulls, unit to the north-east", {1000.0f, 2000.0f, 300.0f}, 100.0f, 250.0f, {1300.0f, 2400.0f, 0.0f},
         40.0f, 90.0f, {1072.0f, 2096.0f, 300.0f}},
        // 64 + 16 toward -x.
        {"flat hulls, unit due west and higher", {0.0f, 0.0f, 50.0f}, 64.0f, 64.0f, {-1000.0f, 0.0f, 900.0f}, 32.0f,
         32.0f, {-80.0f, 0.0f, 50.0f}},
        {"unit above the target", {500.0f, 500.0f, 0.0f}, 100.0f, 300.0f, {500.0f, 500.0f, 400.0f}, 40.0f, 90.0f,
         {500.0f, 500.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        objecttest::TestObject target, unit;
        target.Node().position = c.target;
        target.Node().radiusXY = c.targetXY;
        target.Node().radius = c.targetRadius;
        unit.Node().position = c.unit;
        unit.Node().radiusXY = c.unitXY;
        unit.Node().radius = c.unitRadius;
        const Vector point = GroundUnit::ContactPoint(unit, target);
        EXPECT_NEAR(point.x, c.want.x, 1e-3f);
        EXPECT_NEAR(point.y, c.want.y, 1e-3f);
        EXPECT_FLOAT_EQ(point.z, c.want.z);
    }
}

} // namespace

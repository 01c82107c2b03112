// A craft flown over the demo sea floor by the steering toolbox and the
// motion model, as the computer-controlled craft fly: every frame the
// steering point from FlyToPoint (a band of 400 units over the floor, no
// ceiling), SteerToPoint toward it, ControlSpeed toward a cruising speed
// of 300 and ApplyForces (a test kind, agile in pitch). It starts on the
// plain west of the ridge and must reach a point beyond it without touching
// the floor. Its positions and steering
// points, frame by frame, are the golden trace
// tests/data/steering/ridge-flight.txt (GAME_UPDATE_GOLDEN=1 writes it
// anew).
#include "mission/objects/Kinematics.h"
#include "mission/steering/SteeringHelper.h"
#include "terrain/query/SurfaceQuery.h"
#include "tests/mission/objects/ObjectTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace d = fixturegen::demosurface;
using objecttest::TestObject;

class RidgeFlightTest : public objecttest::ObjectTest {};

std::string GoldenPath()
{
    const char* source = std::getenv("GAME_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/data/steering/ridge-flight.txt";
}

TEST_F(RidgeFlightTest, ACraftCrossesTheRidgeAlongTheGoldenTrace)
{
    Scenario& s = MakeScenario(true, 0.1f);
    const float cell = d::CellSize;
    TestObject& craft = Make({130.5f * cell, 100.5f * cell, 720.0f + 600.0f});
    const Vector east(-1.5707964f, 0.0f, 0.0f);
    craft.SetOrientation(&east, nullptr, 0.0f);
    const Vector target(192.5f * cell, 100.5f * cell, 1000.0f);

    Kinematics k;
    k.maxAngleAccel[0] = 3.0f;
    k.maxAngleAccel[1] = 20.0f;
    k.maxAngleAccel[2] = 2.0f;
    k.maxAngleVel[0] = 1.0f;
    k.maxAngleVel[1] = 1.5f;
    k.maxAngleVel[2] = 1.0f;
    k.angleFriction[0] = 2.0f;
    k.angleFriction[1] = 4.0f;
    k.angleFriction[2] = 2.0f;
    k.maxAccel = 200.0f;
    k.maxRetard = -200.0f;
    k.friction[0] = 1.0f;
    k.friction[1] = 0.2f;
    k.friction[2] = 1.0f;

    SteeringHelper& steering = s.Steering();
    SurfaceQuery& floor = s.GetSurface()->Query();
    std::ostringstream trace;
    float highestRidgeFloor = 0.0f;
    int frame = 0;
    for (; frame < 3000 && !steering.IsArrived(craft, target, 0.0f); ++frame) {
        Vector steer;
        const std::int32_t changed = steering.FlyToPoint(craft, 400.0f, SteeringHelper::NoCeiling, target, steer, 1);
        craft.SteerToPoint(ModelNode::kAllAxes, k, steer);
        craft.ControlSpeed(k, 300.0f);
        craft.ApplyForces(k);
        craft.Node().UpdateTransform(0);
        s.SetTime(s.Time() + s.TimeStep());
        const Vector& p = craft.Node().position;
        const float ground = floor.GroundHeight(p.x, p.y);
        ASSERT_GT(p.z, ground) << "frame " << frame;
        if (p.x > (d::RidgeX - 1) * cell && p.x < (d::RidgeX + 1) * cell && ground > highestRidgeFloor)
            highestRidgeFloor = ground;
        char line[160];
        std::snprintf(line, sizeof line, "%d %.2f %.2f %.2f %d %.2f %.2f %.2f\n", frame, static_cast<double>(p.x),
                      static_cast<double>(p.y), static_cast<double>(p.z), changed, static_cast<double>(steer.x),
                      static_cast<double>(steer.y), static_cast<double>(steer.z));
        trace << line;
    }
    ASSERT_TRUE(steering.IsArrived(craft, target, 0.0f)) << "after " << frame << " frames";
    // It went over the ridge's crest (the floor below it above 4000 near the
    // crest line), not round its end.
    EXPECT_GT(highestRidgeFloor, 4000.0f);

    if (const char* update = std::getenv("GAME_UPDATE_GOLDEN"); update != nullptr && update[0] == '1') {
        std::ofstream(GoldenPath(), std::ios::binary) << trace.str();
        GTEST_SKIP() << "golden trace written: " << GoldenPath();
    }
    std::ifstream in(GoldenPath(), std::ios::binary);
    ASSERT_TRUE(in) << GoldenPath();
    std::ostringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(trace.str(), golden.str());
}

} // namespace

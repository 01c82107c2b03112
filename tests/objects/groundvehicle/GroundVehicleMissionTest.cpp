// Ground vehicles as a user meets them: fight run headless on the demo set
// with the vehicles scenario (vfx\scenario\vehicles.des: a vehicle driving
// a route of go-to orders ahead of the ship and one patrolling beside it).
#include "engine3d/model/ModelNode.h"
#include "mission/app/FightApplication.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "objects/groundvehicle/SOB_GroundVehicle.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "tests/runner/FightRun.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/GroundVehicleFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

namespace fg = fixturegen;

// The ship stays where it starts; the route's vehicle drives its first leg
// two cells along +x, then the leg with the arrival report (counted once),
// the patrolling vehicle drives its circle; both keep on the floor.
TEST(GroundVehicleMissionTest, TheVehiclesDriveTheirRoute)
{
    fg::FightInOptions options;
    options.dramaturgy = "vehicles";
    runner::ProgramRun run = runner::FightRun(options, "");
    run.timeLimit = 40.0;
    int frames = 0;
    std::int32_t highestOrder = -1;
    std::int32_t arrived = 0;
    float patrolDriven = 0.0f;
    float worstGround = 0.0f;
    Vector patrolBorn(0.0f, 0.0f, 0.0f);
    run.onFrame = [&](std::uint64_t) {
        FightApplication* app = FightApplication::Current();
        if (app == nullptr)
            return;
        Scenario& s = app->GetScenario();
        Squadron* route = s.SquadronOfSection(2049);
        Squadron* patrol = s.SquadronOfSection(2050);
        ASSERT_NE(route, nullptr);
        ASSERT_NE(patrol, nullptr);
        if (route->Member(0)->state != ScenarioObject::Alive)
            return;
        ++frames;
        const auto& v = *static_cast<SOB_GroundVehicle*>(route->Member(0));
        if (v.orderIndex > highestOrder)
            highestOrder = v.orderIndex;
        arrived = route->arrivedCount;
        const Vector& p = patrol->Member(0)->Node().position;
        if (frames == 1)
            patrolBorn = p;
        patrolDriven = std::fmax(patrolDriven, std::hypot(p.x - patrolBorn.x, p.y - patrolBorn.y));
        for (const ScenarioObject* m : {route->Member(0), patrol->Member(0)}) {
            const Vector& q = m->Node().position;
            worstGround = std::fmax(worstGround, std::fabs(q.z - s.GetSurface()->Query().GroundHeight(q.x, q.y)));
        }
    };
    const runner::RunResult result = runner::Run(run);
    EXPECT_GT(frames, 100);
    EXPECT_GE(highestOrder, 2) << "the route was not driven";
    EXPECT_EQ(arrived, 1);
    EXPECT_GT(patrolDriven, 300.0f);
    EXPECT_LT(worstGround, 2.0f);
    (void)result;
}

} // namespace

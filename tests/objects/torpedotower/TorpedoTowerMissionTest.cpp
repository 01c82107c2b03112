// Torpedo towers as a user meets them: fight run headless on the demo set
// with the torpedo tower scenario (vfx\scenario\torpedotowers.des: the ship
// on the ridge's west flank heading north, a tower watching west beyond
// the ridge's north end), and the data faults that stop the mission before
// it starts.
#include "mission/app/FightApplication.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "objects/torpedotower/SOB_TorpedoTower.h"
#include "objects/torpedoturret/SOB_TorpedoTurret.h"
#include "tests/objects/frame/TowerMissionSupport.h"
#include "tests/runner/FightRun.h"
#include "engine3d/model/ModelNode.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/SurfaceFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/TorpedoTowerFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fg = fixturegen;


runner::ProgramRun TowerRun(const std::string& keys)
{
    fg::FightInOptions options;
    options.dramaturgy = "torpedotowers";
    return runner::FightRun(options, keys);
}

// Full throttle north along the ridge's west flank: the tower locks the
// ship at once (its active sensor needs no line) and turns its turret to it
// within the west half (car 6), but launches nothing while the ridge stands
// between them; its first torpedo leaves once the ship has passed the
// ridge's north end (row 240), and all three of its stock follow. The last
// screen is pinned.
TEST(TorpedoTowerMissionTest, TheTowerLaunchesWhenTheShipClearsTheRidge)
{
    runner::ProgramRun run = TowerRun("0.6:a/30 11:right/1.2");
    run.timeLimit = 20.0;
    float lockedAt = -1.0f, firstLaunchAt = -1.0f, shipRowAtLaunch = 0.0f;
    bool blockedWhileLocked = false, headingInHalf = true;
    std::int32_t left = fg::torpedotower::Torpedoes;
    run.onFrame = [&](std::uint64_t) {
        Scenario& s = FightApplication::Current()->GetScenario();
        Squadron* squadron = s.SquadronOfSection(fg::torpedotower::TowerSection);
        ASSERT_NE(squadron, nullptr);
        auto& tower = *static_cast<SOB_TorpedoTower*>(squadron->Member(0));
        if (tower.state != ScenarioObject::Alive)
            return;
        const ModelNode& ship = s.Player()->Node();
        const SOB_TorpedoTurret& turret = tower.Turret();
        const float h = turret.Body().heading.value;
        headingInHalf = headingInHalf && h >= -0.03f && h <= 3.1415927f;
        if (lockedAt < 0.0f && tower.lock.target == s.Player())
            lockedAt = s.Time();
        if (lockedAt >= 0.0f && firstLaunchAt < 0.0f) {
            // The floor between the launcher and the ship.
            Vector hit;
            blockedWhileLocked = blockedWhileLocked ||
                                 s.GetSurface()->Query().IntersectSegment(turret.LaunchPoint(), ship.position, hit);
        }
        if (tower.armament.torpedoes < left && firstLaunchAt < 0.0f) {
            firstLaunchAt = s.Time();
            shipRowAtLaunch = ship.position.y / fg::demosurface::CellSize;
        }
        left = tower.armament.torpedoes;
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_GE(lockedAt, 0.0f) << "the tower never locked the ship";
    EXPECT_TRUE(blockedWhileLocked);
    ASSERT_GT(firstLaunchAt, lockedAt + 3.0f);
    // Abreast of the ridge's end: its last row is 240, from which the floor
    // falls to the plain at row 241, so the line to the tower north-east of
    // it clears from about row 239.5 on.
    EXPECT_GT(shipRowAtLaunch, static_cast<float>(fg::demosurface::RidgeY1) - 0.5f);
    EXPECT_LT(shipRowAtLaunch, static_cast<float>(fg::demosurface::RidgeY1) + 1.0f);
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(headingInHalf);
    // The last screen, as looked at: the torpedoes' trails just below the
    // view's centre, the ridge's end on the radar.
    EXPECT_EQ(result.screenHash, 0x1bafc4f3586aacc7ull);
}

// Mended: a dtyp other than 36-38, a Plane that names no plane and a
// PatchNumber the model lacks stop the mission before it starts with the
// kinds' message, exit code 0, and no result written (an old one stays as
// it was).
TEST(TorpedoTowerMissionTest, BadDataStopsBeforeTheMission)
{
    const auto scenarioWith = [](const char* dtyp) {
        return fg::ScenarioText(3) + fg::PlayerEntryText() +
               fg::TorpedoTowerEntryText(2049, 97, 134, dtyp, 7, 2, "100");
    };
    std::vector<kindtest::BadData> cases = {
        {"dtyp 35", fg::kTorpedoTowerScenario, scenarioWith("35"),
         "SCENARIO ERROR: Movable2049: no member for dtyp 35"},
        {"dtyp 39", fg::kTorpedoTowerScenario, scenarioWith("39"),
         "SCENARIO ERROR: Movable2049: no member for dtyp 39"},
    };
    for (kindtest::BadData& mount : towertest::BadMountData("TorTow0.des", fg::TorpedoTowerFile(0), "TorpedoTurret"))
        cases.push_back(mount);
    kindtest::ExpectStopsBeforeTheMission([] { return TowerRun(""); }, cases);
}

} // namespace

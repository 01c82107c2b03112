// Mines as a user meets them: fight run headless on the demo set with the
// mines scenario (vfx\scenario\mines.des: a column of hunting mines and one
// of fixed mines ahead of the ship), the ship driven toward them, and the
// entries that name no mine stopping the mission before it starts.
#include "mission/app/FightApplication.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "objects/mine/SOB_Mine.h"
#include "tests/runner/FightRun.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/MineFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

namespace {

namespace fg = fixturegen;

runner::ProgramRun MineRun(const std::string& keys)
{
    fg::FightInOptions options;
    options.dramaturgy = "mines";
    return runner::FightRun(options, keys);
}

// Full throttle toward the field for 3.5 s, then coasting to a stop: the
// hunting mines wait at home until the ship comes within 1600 of it, then
// chase it, and one explodes on the ship's hull (about 22 s in); the fixed
// mines never leave their places. The screen at the end is pinned.
TEST(MineMissionTest, TheFieldChasesTheShipAndAMineExplodesOnIt)
{
    runner::ProgramRun run = MineRun("0.6:a/3.5");
    run.timeLimit = 25.0;
    float chaseAt = -1.0f, blastAt = -1.0f, shipToHomeAtChase = 0.0f, blastToShip = 0.0f;
    bool fixedStill = true;
    Vector fixedBorn[3];
    int frames = 0;
    run.onFrame = [&](std::uint64_t) {
        FightApplication* app = FightApplication::Current();
        if (app == nullptr)
            return;
        Scenario& s = app->GetScenario();
        Squadron* hunting = s.SquadronOfSection(2049);
        Squadron* fixed = s.SquadronOfSection(2050);
        ASSERT_NE(hunting, nullptr);
        ASSERT_NE(fixed, nullptr);
        if (fixed->Member(0)->state != ScenarioObject::Alive)
            return;
        ++frames;
        for (std::int32_t i = 0; i < 3; ++i) {
            const Vector& p = fixed->Member(i)->Node().position;
            if (frames == 1)
                fixedBorn[i] = p;
            else
                fixedStill = fixedStill && p.x == fixedBorn[i].x && p.y == fixedBorn[i].y && p.z == fixedBorn[i].z;
        }
        const auto& first = *static_cast<SOB_Mine*>(hunting->Member(0));
        if (chaseAt < 0.0f && first.state == ScenarioObject::Alive && first.mineState.mode == 0) {
            chaseAt = s.Time();
            const Vector d = s.Player()->Node().position - first.home;
            shipToHomeAtChase = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        }
        if (blastAt < 0.0f && hunting->destroyedCount > 0) {
            blastAt = s.Time();
            for (std::int32_t i = 0; i < 3; ++i)
                if (hunting->Member(i)->state == ScenarioObject::Destroyed) {
                    const Vector d = s.Player()->Node().position - hunting->Member(i)->Node().position;
                    blastToShip = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
                }
        }
    };
    const runner::RunResult result = runner::Run(run);
    EXPECT_GT(frames, 10);
    EXPECT_GT(chaseAt, 0.6f) << "the mines never chased";
    EXPECT_LT(shipToHomeAtChase, 1600.0f);
    EXPECT_GT(shipToHomeAtChase, 1400.0f);
    EXPECT_GT(blastAt, chaseAt) << "no mine exploded";
    EXPECT_LT(blastToShip, 200.0f);
    EXPECT_TRUE(fixedStill);
    // The last screen, as looked at: the open sea ahead of the level ship
    // with its bubbles; the mines are out of the view.
    EXPECT_EQ(result.screenHash, 0x8128388837dfbc05ull);
}

// Mended: a dtyp other than 27 or 28 and a negative num: the kinds'
// message, exit code 0, no result written (an old one stays as it was).
TEST(MineMissionTest, EntriesThatNameNoMineStopBeforeTheMission)
{
    const struct {
        const char* dtyp;
        const char* num;
        const char* message;
    } cases[] = {
        {"26", "3", "SCENARIO ERROR: Movable2049: no member for dtyp 26"},
        {"28", "-1", "SCENARIO ERROR: Movable2049: no member for num -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        runner::ProgramRun run = MineRun("");
        run.data.Add(fg::kMineScenario,
                     fg::TextBytes(fg::ScenarioText(3) + fg::PlayerEntryText() +
                                   fg::MineEntryText(2049, 10, 10, c.dtyp, c.num, "2", "1")));
        EXPECT_EQ(runner::StopsBeforeTheMission(run, c.message), "");
    }
}

} // namespace

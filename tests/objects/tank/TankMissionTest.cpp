// Tanks as a user meets them: fight run headless on the demo set with the
// tank scenario (vfx\scenario\tanks.des: the ship on the round hill's south
// flank facing uphill, a turret tank and a fixed-gun tank uphill of it, both
// attacking it), and the data faults that stop the mission before it
// starts.
#include "engine3d/model/ModelNode.h"
#include "mission/app/FightApplication.h"
#include "mission/effects/SOB_Explosion.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "objects/tank/SOB_Tank.h"
#include "ship/weapons/Weapon_Gun.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "tests/objects/frame/KindMissionSupport.h"
#include "tests/runner/FightRun.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TankFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

namespace fg = fixturegen;

runner::ProgramRun TankRun(const std::string& keys)
{
    fg::FightInOptions options;
    options.dramaturgy = "tanks";
    return runner::FightRun(options, keys);
}

// The codes of squadron <section>'s tank from the trace, each change once.
std::vector<int> Codes(const runner::RunResult& result, int section)
{
    std::vector<int> codes;
    for (const std::string& line : result.trace) {
        const double v = runner::TraceField(line, "obj" + std::to_string(section));
        if (v < 0.0)
            continue;
        if (codes.empty() || codes.back() != static_cast<int>(v))
            codes.push_back(static_cast<int>(v));
    }
    return codes;
}

// The slope of the floor along a direction at a point, from heights 100
// units ahead and behind.
float FloorSlope(const Scenario& s, const Vector& at, const Vector& d)
{
    const float len = std::hypot(d.x, d.y);
    if (len < 1e-6f)
        return 0.0f;
    const float ux = d.x / len, uy = d.y / len;
    SurfaceQuery& q = s.GetSurface()->Query();
    const float ahead = q.GroundHeight(at.x + 100.0f * ux, at.y + 100.0f * uy);
    const float behind = q.GroundHeight(at.x - 100.0f * ux, at.y - 100.0f * uy);
    return (ahead - behind) / 200.0f;
}

// Both tanks on the slope attack the still ship through a cycle: the trace
// pins their state sequences (the turret tank locks the ship at once, the
// fixed-gun tank searches first, then both align, run and realign); every
// frame each hull stands on the floor with its nose and its side along the
// floor's slope; dust rises behind them; the fixed gun fires only with the
// ship within its cone ahead; the ship's hull is worn down.
TEST(TankMissionTest, TwoTanksOnTheSlopeAttackTheShip)
{
    runner::ProgramRun run = TankRun("");
    run.timeLimit = 30.0;
    float worstGround = 0.0f, worstPitch = 0.0f, worstRoll = 0.0f;
    int dustSeen = 0, fixedShots = 0, outsideCone = 0;
    std::int32_t lastGunState = -1;
    run.onFrame = [&](std::uint64_t) {
        FightApplication* app = FightApplication::Current();
        if (app == nullptr)
            return;
        Scenario& s = app->GetScenario();
        for (int section : {fg::tank::TurretSection, fg::tank::FixedSection}) {
            Squadron* squadron = s.SquadronOfSection(section);
            ASSERT_NE(squadron, nullptr);
            const auto& t = *static_cast<const SOB_Tank*>(squadron->Member(0));
            if (t.state != ScenarioObject::Alive)
                continue;
            const ModelNode& n = t.Node();
            worstGround = std::fmax(worstGround, std::fabs(n.position.z - s.GetSurface()->Query().GroundHeight(
                                                                                n.position.x, n.position.y)));
            Vector forward, right;
            n.worldRotation.GetColumnY(forward);
            n.worldRotation.GetColumnX(right);
            worstPitch = std::fmax(worstPitch, std::fabs(forward.z - FloorSlope(s, n.position, forward)));
            worstRoll = std::fmax(worstRoll, std::fabs(right.z - FloorSlope(s, n.position, right)));
        }
        auto& pool = s.GetExplosionServer()->Pool();
        for (std::int32_t i = 0; i < pool.Capacity(); ++i) {
            const SOB_Explosion& e = pool.Object(i);
            if (e.state == ScenarioObject::Alive &&
                (e.subKind == SOB_Tank::DustVariant || e.subKind == SOB_Tank::OtherDustVariant))
                ++dustSeen;
        }
        const auto& fixed = *static_cast<const SOB_Tank*>(s.SquadronOfSection(fg::tank::FixedSection)->Member(0));
        if (fixed.state == ScenarioObject::Alive && fixed.gun != nullptr) {
            // A new volley: the energy gun starts recharging.
            const std::int32_t gunState = fixed.gun->state;
            if (gunState == Weapon_Gun::Recharging && lastGunState != Weapon_Gun::Recharging) {
                ++fixedShots;
                Vector target, muzzle, forward;
                fixed.lock.TargetPosition(target);
                fixed.gunNode->LocalToWorld(Vector(0.0f, 0.0f, 0.0f), muzzle);
                fixed.gunNode->worldRotation.GetColumnY(forward);
                Vector d(target.x - muzzle.x, target.y - muzzle.y, target.z - muzzle.z);
                d.Normalize();
                // The cone of 0.97, with a frame's turn of slack.
                outsideCone += Dot(d, forward) > 0.95f ? 0 : 1;
            }
            lastGunState = gunState;
        }
    };
    const runner::RunResult result = runner::Run(run);
    EXPECT_FALSE(result.stopped && !result.timeUp) << result.failure;
    const std::vector<int> turret = Codes(result, fg::tank::TurretSection);
    const std::vector<int> fixed = Codes(result, fg::tank::FixedSection);
    ASSERT_GE(turret.size(), 10u);
    ASSERT_GE(fixed.size(), 11u);
    EXPECT_EQ(std::vector<int>(turret.begin(), turret.begin() + 10),
              (std::vector<int>{0, 1024, 1026, 1028, 1029, 1030, 1031, 1027, 1028, 1029}));
    EXPECT_EQ(std::vector<int>(fixed.begin(), fixed.begin() + 11),
              (std::vector<int>{0, 1024, 1025, 1026, 1028, 1029, 1030, 1031, 1027, 1028, 1029}));
    EXPECT_LT(worstGround, 2.0f);
    EXPECT_LT(worstPitch, 0.03f);
    EXPECT_LT(worstRoll, 0.03f);
    EXPECT_GT(dustSeen, 0);
    EXPECT_GT(fixedShots, 0) << "the fixed gun never fired";
    EXPECT_EQ(outsideCone, 0);
    ASSERT_FALSE(result.trace.empty());
    EXPECT_LT(runner::TraceField(result.trace.back(), "hull"), 7500.0);
}

// Bad data stops the mission before it starts with the kinds' message, exit
// code 0, and no result written (an old one stays as it was).
TEST(TankMissionTest, BadDataStopsBeforeTheMission)
{
    fg::EffectFile plane = fg::TankFile(0);
    fg::SetKey(plane, "GunTurret", "Plane", "xz");
    const std::string badDtyp =
        fg::ScenarioText(3) + fg::PlayerEntryText() + fg::TankEntryText(2049, 97, 134, "67", {});
    const std::vector<kindtest::BadData> cases = {
        {"dtyp 67", fg::kTankScenario, badDtyp, "SCENARIO ERROR: Movable2049: no member for dtyp 67"},
        {"plane xz", "vfx\\sobjects\\tank0.des", fg::EffectText(plane),
         "SCENARIO ERROR: Movable2049: no member for Plane xz"},
    };
    kindtest::ExpectStopsBeforeTheMission([] { return TankRun(""); }, cases);
}

// The picture of the run without keys at 6 s, pinned after it was looked
// at: the turret tank close ahead on the slope (its hull, the turret's body
// and arm on its top), the dust puffs of its tracks beside it (variants 30
// and 36) and the floor they light; a change of the tanks' data, placing,
// dust or shadow shows here.
TEST(TankMissionTest, TheTankPictureIsPinned)
{
    runner::ProgramRun run = TankRun("");
    run.timeLimit = 6.5;
    run.marks = {{"six", 6.0}};
    const runner::RunResult result = runner::Run(run);
    ASSERT_EQ(result.marks.size(), 1u);
    const runner::ScreenPicture& six = result.marks[0];
    EXPECT_EQ(runner::HashPicture(six.pixels, six.width, six.height), 0x1d41ac5f565187bdull);
}

} // namespace

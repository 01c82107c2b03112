// The gun turret: its six commands and their state codes, the turns to
// fixed angles with the arm's stops, the sector limit of its attacks, the
// firing cone and the volley, and the two-armed turret's guns.
#include "objects/gunturret/SOB_GunTurret.h"

#include "engine3d/model/ModelNode.h"
#include "mission/effects/SOB_ShootServer.h"
#include "ship/weapons/Weapon_Gun.h"
#include "tests/objects/guntower/GunTowerTestSupport.h"
#include "tests/support/ExitCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using guntowertest::GunTowerTest;
namespace fg = fixturegen;

constexpr float Pi = 3.1415927f;
constexpr float Deg = Pi / 180.0f;

class GunTurretTest : public GunTowerTest {
protected:
    std::int32_t LiveShots() { return static_cast<std::int32_t>(Live(Shots().Pool()).size()); }
    // A point far along the direction (azimuth, elevation) of the turret's
    // node from the muzzle point.
    Vector Along(float azimuth, float elevation, float distance = 2000.0f)
    {
        const Vector m = turret->MuzzlePoint();
        return Vector(m.x - std::sin(azimuth) * std::cos(elevation) * distance,
                      m.y + std::cos(azimuth) * std::cos(elevation) * distance,
                      m.z + std::sin(elevation) * distance);
    }
};

// The description: three nodes of kinds 1, 2, 3 (one arm: no ArmL), a gun
// and an engine per arm with the armament's prototype, the limits of keys
// A and B, the soft flags; kind 0x10000, sub-kind 131, the carrier's party,
// not in the grid.
TEST_F(GunTurretTest, BuildsItsPartsFromTheDescription)
{
    World();
    for (const int arms : {1, 2}) {
        SCOPED_TRACE(arms);
        SOB_GunTurret& t = MakeTurret(arms == 1 ? "GunTur1" : "GunTur2");
        EXPECT_EQ(t.kind, ScenarioObject::KindGunTurret);
        EXPECT_EQ(t.subKind, 131);
        EXPECT_EQ(t.party, 0);
        EXPECT_EQ(t.body->kind, 1);
        EXPECT_EQ(t.armR->kind, 2);
        EXPECT_EQ(t.armRGun->model, fg::guntower::Gun);
        EXPECT_FLOAT_EQ(t.armR->offset.x, 12.0f);
        EXPECT_FLOAT_EQ(t.armR->offset.z, 16.0f);
        ASSERT_EQ(t.armL != nullptr, arms == 2);
        EXPECT_EQ(t.armLGun != nullptr, arms == 2);
        if (arms == 2) {
            EXPECT_EQ(t.armL->kind, 3);
            EXPECT_FLOAT_EQ(t.armL->offset.x, -12.0f);
        }
        EXPECT_FLOAT_EQ(t.limits.maxAngleVel[0], fg::guntower::YawVelocity);
        EXPECT_FLOAT_EQ(t.limits.maxAngleAccel[1], fg::guntower::PitchAcceleration);
        EXPECT_EQ(t.softBody, 1);
        EXPECT_EQ(t.softArm, 1);
        EXPECT_EQ(t.volley.StepCount(), 2);
        EXPECT_FALSE(t.inGrid);
        EXPECT_FLOAT_EQ(t.holdTimeOut, 100000.0f);
        EXPECT_EQ(t.Code(), SOB_GunTurret::HoldEntered);
    }
}

// Every state code of the six commands: the entry code the command sets,
// the working code of the same frame and the end code.
TEST_F(GunTurretTest, EveryCommandReachesItsCodes)
{
    World();
    SOB_GunTurret& t = MakeTurret("GunTur1");
    std::set<int> seen;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            TurretFrame();
            seen.insert(t.Code());
        }
    };
    seen.insert(t.Code());
    t.Hold(0.5f);
    seen.insert(t.Code());
    run(40);
    t.TurnTo(-1.0f);
    seen.insert(t.Code());
    run(300);
    EXPECT_EQ(t.Code(), SOB_GunTurret::Turned);
    t.PointTo(0.5f, 0.3f);
    seen.insert(t.Code());
    run(300);
    EXPECT_EQ(t.Code(), SOB_GunTurret::Pointed);
    EXPECT_NEAR(t.body->heading.value, 0.5f, 1.0f * Deg);
    EXPECT_NEAR(t.armR->pitch.value, 0.3f, 1.0f * Deg);
    t.Rest();
    seen.insert(t.Code());
    run(300);
    EXPECT_EQ(t.Code(), SOB_GunTurret::AtRest);
    LockTarget(Along(0.0f, 0.0f));
    t.Attack(&lock);
    seen.insert(t.Code());
    run(2);
    t.AttackSector(2, &lock);
    seen.insert(t.Code());
    run(2);
    const std::set<int> all = {0, 1, 2, 256, 257, 258, 512, 513, 514, 768, 769, 770, 1024, 1025, 1280, 1281};
    EXPECT_EQ(seen, all);
}

// Hold 10000 keeps code 1 for 10000 s (strictly more ends it); at birth the
// time-out is 100000 s.
TEST_F(GunTurretTest, HoldKeepsItsCodeForItsTimeOut)
{
    World();
    SOB_GunTurret& t = MakeTurret("GunTur1");
    const float start = scenario->Time();
    TurretFrame();
    scenario->SetTime(start + 99990.0f);
    t.Update(scenario->Time());
    EXPECT_EQ(t.Code(), SOB_GunTurret::Holding);
    scenario->SetTime(start);
    t.Hold(10000.0f);
    t.Update(scenario->Time());
    scenario->SetTime(start + 9999.0f);
    t.Update(scenario->Time());
    EXPECT_EQ(t.Code(), SOB_GunTurret::Holding);
    scenario->SetTime(start + 10001.0f);
    t.Update(scenario->Time());
    EXPECT_EQ(t.Code(), SOB_GunTurret::HoldTimedOut);
}

// The arm's stops: PointTo above 90 degrees stops at +90 with the pitch
// speed zeroed; PointTo below -15 stops at -15 and never reaches 770, while
// -14 degrees (the tower's disabled pose) does.
TEST_F(GunTurretTest, PointToStopsTheArmAtItsStops)
{
    World();
    SOB_GunTurret& t = MakeTurret("GunTur2");
    t.PointTo(0.0f, 2.0f);
    TurretFrames(400);
    EXPECT_FLOAT_EQ(t.armR->pitch.value, SOB_GunTurret::HighStop);
    EXPECT_EQ(t.armR->angularVelocity[1], 0.0f);
    EXPECT_FLOAT_EQ(t.armL->pitch.value, SOB_GunTurret::HighStop);
    t.PointTo(0.0f, -20.0f * Deg);
    TurretFrames(400);
    EXPECT_FLOAT_EQ(t.armR->pitch.value, -0.2617994f);
    EXPECT_EQ(t.Code(), SOB_GunTurret::Pointing);
    t.PointTo(0.0f, -0.24434609711170197f);
    TurretFrames(400);
    EXPECT_EQ(t.Code(), SOB_GunTurret::Pointed);
}

// While attacking, a target overhead stops the arm at +90 degrees, its
// pitch speed zeroed; one below at -5 degrees.
TEST_F(GunTurretTest, AimingStopsTheArmAtPlusNinetyAndMinusFive)
{
    World();
    SOB_GunTurret& t = MakeTurret("GunTur1");
    const Vector m = t.MuzzlePoint();
    ScenarioObject& target = LockTarget(Vector(m.x, m.y, m.z + 4000.0f));
    t.AttackSector(1, &lock);
    TurretFrames(300);
    EXPECT_FLOAT_EQ(t.armR->pitch.value, SOB_GunTurret::HighStop);
    EXPECT_EQ(t.armR->angularVelocity[1], 0.0f);
    target.Node().position = Along(0.0f, -0.6f);
    TurretFrames(300);
    EXPECT_FLOAT_EQ(t.armR->pitch.value, -0.08726647f);
    EXPECT_EQ(t.armR->angularVelocity[1], 0.0f);
}

// A target straight ahead of the muzzle in 1281 with sector 2 (right) lies
// exactly pi/2 from the centre: the turret aims (holds azimuth 0) and
// fires. Just beyond it a turret at the sector's centre stays there, level,
// and never fires; one still pointing ahead turns back to -pi/2.
TEST_F(GunTurretTest, SectorEdgeIsInsideJustBeyondIsNot)
{
    World();
    SOB_GunTurret& t = MakeTurret("GunTur1");
    LockTarget(Along(0.0f, 0.0f));
    t.AttackSector(2, &lock);
    TurretFrames(60);
    EXPECT_NEAR(t.body->heading.value, 0.0f, 1.0f * Deg);
    EXPECT_GT(LiveShots(), 0);

    World();
    SOB_GunTurret& u = MakeTurret("GunTur1");
    LockTarget(Along(2.0f * Deg, 0.0f));
    u.AttackSector(2, &lock);
    TurretFrames(400);
    EXPECT_NEAR(u.body->heading.value, -Pi / 2.0f, 1.0f * Deg);
    EXPECT_NEAR(u.armR->pitch.value, 0.0f, 1.0f * Deg);

    World();
    SOB_GunTurret& v = MakeTurret("GunTur1");
    v.TurnTo(-Pi / 2.0f);
    TurretFrames(300);
    ASSERT_EQ(v.Code(), SOB_GunTurret::Turned);
    LockTarget(Along(2.0f * Deg, 0.0f));
    v.AttackSector(2, &lock);
    TurretFrames(200);
    EXPECT_NEAR(v.body->heading.value, -Pi / 2.0f, 1.0f * Deg);
    EXPECT_EQ(LiveShots(), 0);
}

// Attack (1025) engages only the front half: a target behind sends a
// tank-style turret back to azimuth 0; AttackSector with code 1 engages it
// all round.
TEST_F(GunTurretTest, FrontAttackIgnoresTargetsBehind)
{
    World();
    SOB_GunTurret& t = MakeTurret("GunTur1");
    t.TurnTo(1.2f);
    TurretFrames(300);
    ASSERT_NEAR(t.body->heading.value, 1.2f, 1.0f * Deg);
    LockTarget(Along(Pi, 0.0f));
    t.Attack(&lock);
    TurretFrames(400);
    EXPECT_NEAR(t.body->heading.value, 0.0f, 1.0f * Deg);
    EXPECT_EQ(LiveShots(), 0);
    t.AttackSector(1, &lock);
    TurretFrames(600);
    EXPECT_GT(std::fabs(t.body->heading.value), Pi - 3.0f * Deg);
    EXPECT_GT(LiveShots(), 0);
}

// A dead or missing target neither turns nor fires: the pose stays.
TEST_F(GunTurretTest, NoLiveTargetKeepsThePose)
{
    World();
    SOB_GunTurret& t = MakeTurret("GunTur1");
    ScenarioObject& target = LockTarget(Along(1.0f, 0.2f));
    target.state = ScenarioObject::Destroyed;
    t.Attack(&lock);
    TurretFrames(100);
    EXPECT_EQ(t.body->heading.value, 0.0f);
    EXPECT_EQ(t.armR->pitch.value, 0.0f);
    EXPECT_EQ(LiveShots(), 0);
}

// Out of the cone the volley restarts at step 0 at the turret's time; a
// volley whose steps are p and u never fires even when aligned.
TEST_F(GunTurretTest, VolleyRestartsOutOfLineAndHoldStepsNeverFire)
{
    World();
    SOB_GunTurret& t = MakeTurret("GunTur1");
    LockTarget(Along(1.2f, 0.0f));
    t.Attack(&lock);
    TurretFrame();
    EXPECT_EQ(t.volley.CurrentStep(), 0);
    EXPECT_FLOAT_EQ(t.volley.StepStart(), t.time);
    TurretFrames(5);
    EXPECT_FLOAT_EQ(t.volley.StepStart(), t.time);

    fg::EffectFile holds = fg::GunTurretFile(1);
    fg::SetKey(holds, "VolleyGun", "State0", "p");
    fg::SetKey(holds, "VolleyGun", "State1", "u");
    WriteFile("vfx\\sobjects\\GunTur1.des", holds);
    World();
    MakeTurret("GunTur1");
    LockTarget(Along(0.0f, 0.0f));
    turret->Attack(&lock);
    TurretFrames(200);
    EXPECT_EQ(LiveShots(), 0);
}

// The firing cone's edge, with the turret at rest (ArmR's forward axis
// exactly +y) and a still target, so that the lead point is the target
// itself. Its offset from the muzzle is K (0, c, s): with K = 2^18 the sums
// with the muzzle (6412, 6448, 736) are exact, and for c = 0.97f the float
// s = 0.243104801 makes s*s + c*c round to exactly 1 (checked below), so the
// normalised direction's y, the cone's cosine, is exactly 0.97f. Strictly
// greater fires: 14.06 degrees (cos 0.970042) fires, exactly 0.97 and
// 14.08 degrees (cos 0.969958) do not, and a shot not fired restarts the
// volley at the turret's time.
TEST_F(GunTurretTest, FiresOnlyStrictlyInsideTheCone)
{
    const float c = 0.97f;
    const float s = 0.243104801f;
    ASSERT_EQ(s * s + c * c, 1.0f);
    constexpr float K = 262144.0f;
    struct Case {
        const char* name;
        float y, z;
        bool fires;
    };
    const Case cases[] = {
        {"13 degrees", std::cos(13.0f * Deg), std::sin(13.0f * Deg), true},
        {"14.06 degrees", std::cos(14.06f * Deg), std::sin(14.06f * Deg), true},
        {"exactly 0.97", c, s, false},
        {"14.08 degrees", std::cos(14.08f * Deg), std::sin(14.08f * Deg), false},
        {"20 degrees", std::cos(20.0f * Deg), std::sin(20.0f * Deg), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        World();
        SOB_GunTurret& t = MakeTurret("GunTur1");
        const Vector m = t.MuzzlePoint();
        ASSERT_EQ(m.x, 6412.0f);
        ASSERT_EQ(m.y, 6448.0f);
        ASSERT_EQ(m.z, 736.0f);
        Vector forward;
        t.armR->worldRotation.GetColumnY(forward);
        ASSERT_EQ(forward.x, 0.0f);
        ASSERT_EQ(forward.y, 1.0f);
        ASSERT_EQ(forward.z, 0.0f);
        LockTarget(Vector(m.x, m.y + K * k.y, m.z + K * k.z));
        t.lock = &lock;
        // The volley began earlier and is in its first step, "a" (fire).
        t.volley.Start(t.time);
        t.time += 0.01f;
        t.FireWhenAligned();
        EXPECT_EQ(LiveShots() > 0, k.fires);
        EXPECT_EQ(t.volley.StepStart() == t.time, !k.fires);
    }
}

// Two arms fire in the same frame, ArmR first, aimed from the mean of both
// muzzle means.
TEST_F(GunTurretTest, TwoArmsFireInOneFrameFromTheirMeanMuzzle)
{
    World();
    SOB_GunTurret& t = MakeTurret("GunTur2");
    Vector r, l;
    t.armR->LocalToWorld(t.armRGun->meanMuzzle, r);
    t.armL->LocalToWorld(t.armLGun->meanMuzzle, l);
    const Vector m = t.MuzzlePoint();
    EXPECT_FLOAT_EQ(m.x, (r.x + l.x) * 0.5f);
    EXPECT_FLOAT_EQ(m.y, (r.y + l.y) * 0.5f);
    EXPECT_FLOAT_EQ(m.z, (r.z + l.z) * 0.5f);
    // Straight ahead from the mean: aligned from the first frame.
    LockTarget(Along(0.0f, 0.0f));
    t.Attack(&lock);
    TurretFrame();
    const auto shots = Live(Shots().Pool());
    ASSERT_EQ(shots.size(), 2u);
    // The first shot left from ArmR's side (x > the turret's centre), the
    // second from ArmL's.
    EXPECT_GT(shots[0]->Node().position.x + shots[1]->Node().position.x, 0.0f);
    const float rx = r.x, lx = l.x;
    const float first = shots[0]->birthTime <= shots[1]->birthTime ? shots[0]->Node().position.x
                                                                    : shots[1]->Node().position.x;
    EXPECT_LT(std::fabs(first - rx), std::fabs(first - lx));
}

// Mended: a turret whose ArmR is "no" stops the mission with the kinds'
// message (any case of "no").
TEST_F(GunTurretTest, ArmRNoStopsTheScenario)
{
    testsupport::ScratchDirectory::WriteText("vfx/sobjects/GunTurN.des",
                                             "[CLUSTER]\nBody=gtbody.mod\nArmR=No\nArmL=gtarm.mod\n");
    World();
    const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { MakeTurret("GunTurN"); });
    EXPECT_TRUE(out.exited);
    EXPECT_EQ(out.code, 0);
    EXPECT_NE(out.console.find("SCENARIO ERROR: Movable0: no member for ArmR No"), std::string::npos)
        << out.console;
}

} // namespace

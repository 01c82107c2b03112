// The self-directed turret on a carrier of the tests: its description, the
// order's start states, waiting, searching, attacking (lead point, front
// half, the firing cone), the disabled and destroyed sequences, the hit
// report, and the description without ArmR that stops the mission.
#include "objects/turret/SOB_Turret.h"

#include "engine3d/model/ModelNode.h"
#include "mission/effects/SOB_ShootServer.h"
#include "mission/squadrons/SOB_Order.h"
#include "mission/world/ObjectGrid.h"
#include "ship/weapons/Weapon_Gun.h"
#include "tests/objects/craft/CraftTestSupport.h"
#include "tests/ship/ShipTestSupport.h"
#include "tests/support/ExitCapture.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/TurretFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fg = fixturegen;
using crafttest::CraftTest;
using crafttest::TestCraft;

constexpr float Pi = 3.1415927f;
constexpr float Degree = Pi / 180.0f;

class TurretTest : public CraftTest {
protected:
    void SetUp() override
    {
        CraftTest::SetUp();
        shiptest::StartWeapons();
        fg::DataSet turrets;
        fg::AddTurrets(turrets);
        ASSERT_TRUE(turrets.WriteTo("."));
    }
    void TearDown() override
    {
        // The guns give their pictures back before the libraries go.
        turret_.reset();
        objects.clear();
        scenario.reset();
        shiptest::StopWeapons();
        CraftTest::TearDown();
    }
    // A carrier at the point (no order: it holds still) and its turret,
    // born on it, facing +y.
    SOB_Turret& Make(const char* name = fg::turret::TwoArms, const Vector& at = CellCentre(20, 20, 400.0f))
    {
        MakeWorld(0.05f);
        carrier_ = &MakeCraft(at);
        turret_ = std::make_unique<SOB_Turret>(TextString((std::string("vfx\\sobjects\\") + name + ".des").c_str()), carrier_,
                                               carrier_->squadron, 0, SOB_Turret::SubKindTurret);
        turret_->parkable = 0;
        turret_->Birth(*scenario);
        turret_->Node().UpdateTransform(0);
        seen_.assign(1, turret_->behaviour.code);
        return *turret_;
    }
    // One frame as the carrier runs its turret. The carrier itself is not
    // updated: it stays where it was placed, so that the figures of the
    // aim are the turret's own.
    void Run(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            scenario->Grid()->TakeSnapshot();
            scenario->SetTime(scenario->Time() + scenario->TimeStep());
            if (turret_->state == ScenarioObject::Alive) {
                turret_->Operate();
                turret_->Node().UpdateTransform(0);
            }
            Note();
        }
    }
    void Note()
    {
        const SOB_State& s = turret_->behaviour;
        if (seen_.empty() || seen_.back() != s.code) {
            if (!seen_.empty() && s.previousCode != seen_.back() && s.previousCode != s.code)
                seen_.push_back(s.previousCode);
            seen_.push_back(s.code);
        }
    }
    bool Saw(std::int32_t code) const
    {
        for (std::int32_t c : seen_)
            if (c == code)
                return true;
        return false;
    }
    template <class P>
    bool RunUntil(int n, P done)
    {
        for (int i = 0; i < n; ++i) {
            Run();
            if (done())
                return true;
        }
        return false;
    }
    SOB_Order& Give(std::int32_t type, float duration = 1000.0f)
    {
        SOB_Order& order = SetOrder(*carrier_, 0, type, 20, 20);
        order.duration = duration;
        turret_->order = &order;
        turret_->lastOrder = nullptr;
        return order;
    }
    std::size_t LiveShots() { return Live(Shots().Pool()).size(); }

    TestCraft* carrier_ = nullptr;
    std::unique_ptr<SOB_Turret> turret_;
    std::vector<std::int32_t> seen_;
};

TEST_F(TurretTest, ReadsItsDescription)
{
    SOB_Turret& one = Make(fg::turret::OneArm);
    EXPECT_EQ(one.kind, SOB_Turret::KindTurret);
    EXPECT_EQ(one.subKind, 170);
    EXPECT_EQ(one.party, crafttest::CraftParty);
    EXPECT_EQ(one.armL, nullptr);
    EXPECT_EQ(one.armLGun, nullptr);
    ASSERT_NE(one.armR, nullptr);
    EXPECT_EQ(one.armR->kind, 2);
    EXPECT_EQ(one.body->kind, 1);
    EXPECT_EQ(one.defense.Kinetic(0).strength, fg::turret::HullShield);
    EXPECT_EQ(one.defense.Shock(0).strength, fg::turret::ShockShield);
    EXPECT_EQ(one.softBody, 1);
    EXPECT_EQ(one.softArm, 1);
    EXPECT_EQ(one.behaviour.code, SOB_Turret::Idle);
    EXPECT_EQ(one.nodeUpdate, 0);
    EXPECT_EQ(one.Node().Parent(), &carrier_->Node());
}

// ArmR's mean muzzle point (0, 30, 0) in ArmR's axes, ArmR 8 right and 10
// up of the body: alone, or halfway to ArmL's 8 left.
TEST_F(TurretTest, MuzzlePointIsArmRsOrTheMidpoint)
{
    const Vector at = CellCentre(20, 20, 400.0f);
    struct Case {
        const char* file;
        float x;
    };
    for (const Case c : {Case{fg::turret::OneArm, 8.0f}, Case{fg::turret::TwoArms, 0.0f}}) {
        SCOPED_TRACE(c.file);
        SOB_Turret& t = Make(c.file, at);
        Vector muzzle;
        t.MuzzlePoint(muzzle);
        EXPECT_NEAR(muzzle.x, at.x + c.x, 1e-3f);
        EXPECT_NEAR(muzzle.y, at.y + 30.0f, 1e-3f);
        EXPECT_NEAR(muzzle.z, at.z + 10.0f, 1e-3f);
        turret_.reset();
    }
}

TEST_F(TurretTest, EachOrderGivesItsStartState)
{
    Make();
    struct Case {
        std::int32_t type;
        std::int32_t code;
    };
    const Case cases[] = {{1, 0},   {2, 257}, {3, 256}, {4, 512}, {5, 260}, {9, 258},
                          {10, 259}, {0, 1},  {6, 1},   {7, 1},   {8, 1},   {11, 1}};
    for (const Case& c : cases) {
        SOB_Order& order = Give(c.type);
        turret_->SetState(SOB_Turret::Waiting);
        turret_->TakeOrder();
        EXPECT_EQ(turret_->behaviour.code, c.code) << c.type;
        EXPECT_EQ(turret_->lastOrder, &order);
        // The same order again changes nothing.
        turret_->SetState(SOB_Turret::Waiting);
        turret_->TakeOrder();
        EXPECT_EQ(turret_->behaviour.code, SOB_Turret::Waiting) << c.type;
    }
}

// No order: state 1 set every frame, back to heading 0 and pitch 0, no
// search. Once at rest, the turn of state 1 answers 1 in the same frame and
// the frame ends in 2, to be set back to 1 in the next.
TEST_F(TurretTest, WithoutAnOrderItHoldsTheRestInState1)
{
    Make();
    turret_->body->heading.Set(1.0f);
    turret_->armR->pitch.Set(0.5f);
    Run(200);
    EXPECT_EQ(turret_->behaviour.mode, SOB_Turret::ModeWait);
    EXPECT_EQ(turret_->behaviour.code, SOB_Turret::Waiting);
    EXPECT_EQ(turret_->behaviour.previousCode, SOB_Turret::Idle);
    EXPECT_FLOAT_EQ(turret_->waitTimer, 1.0e6f - 0.05f);
    EXPECT_NEAR(turret_->body->heading.value, 0.0f, Degree);
    EXPECT_NEAR(turret_->armR->pitch.value, 0.0f, Degree);
    EXPECT_FALSE(Saw(SOB_Turret::SearchTurn));
}

// The wait timer stays at the full duration until the turret faces its rest
// heading; the countdown runs in state 2 and ends in 1.
TEST_F(TurretTest, WaitCountdownStartsInState2)
{
    Make();
    turret_->body->heading.Set(1.2f);
    Give(SOB_Order::Wait, 1.0f);
    Run();
    ASSERT_EQ(turret_->behaviour.code, SOB_Turret::WaitStart);
    ASSERT_TRUE(RunUntil(200, [&] {
        if (turret_->behaviour.code == SOB_Turret::WaitStart) {
            EXPECT_FLOAT_EQ(turret_->waitTimer, 1.0f - 0.05f);
        }
        return turret_->behaviour.code == SOB_Turret::Waiting;
    }));
    // 1 s in frames of 0.05 s: about 20 frames of countdown.
    int frames = 0;
    while (turret_->behaviour.code == SOB_Turret::Waiting && frames < 100) {
        Run();
        ++frames;
    }
    EXPECT_EQ(turret_->behaviour.code, SOB_Turret::Idle);
    EXPECT_GE(frames, 19);
    EXPECT_LE(frames, 21);
}

// A patrol order: 256, then turning, pausing and turning again within the
// front half; the order's duration ends the search in state 1.
TEST_F(TurretTest, PatrolSearchesTheFrontHalfUntilItsTimeRunsOut)
{
    Make();
    Give(SOB_Order::Patrol, 20.0f);
    float widest = 0.0f;
    for (int i = 0; i < 380; ++i) {
        Run();
        widest = std::max(widest, std::fabs(turret_->patrolHeading));
        ASSERT_LE(std::fabs(turret_->patrolHeading), Pi / 2.0f + 1e-5f);
    }
    EXPECT_GT(widest, 15.0f * Degree);
    for (std::int32_t code : {256, 261, 263, 264})
        EXPECT_TRUE(Saw(code)) << code;
    EXPECT_FALSE(Saw(262));
    Run(30);
    EXPECT_EQ(turret_->behaviour.code, SOB_Turret::Idle);
}

// The other searching orders: their start state, then 261 with no end of
// their own (the timer at 1e6 less one frame).
TEST_F(TurretTest, SearchStartsOfTheOtherOrders)
{
    Make();
    struct Case {
        std::int32_t type;
        std::int32_t code;
    };
    for (const Case c : {Case{2, 257}, Case{9, 258}, Case{10, 259}, Case{5, 260}}) {
        Give(c.type);
        Run();
        EXPECT_EQ(turret_->behaviour.code, SOB_Turret::SearchTurn) << c.type;
        EXPECT_EQ(turret_->behaviour.previousCode, c.code) << c.type;
        EXPECT_FLOAT_EQ(turret_->patrolTimer, 1.0e6f - 0.05f) << c.type;
    }
}

// An enemy 500 ahead and 100 up under a patrol order is locked (516), aimed
// at and fired on by both arms in the volley's "a" steps.
TEST_F(TurretTest, PatrolLocksAnEnemyAheadAimsAndFires)
{
    SOB_Turret& t = Make();
    const Vector at = t.Node().position;
    crafttest::TestObject& enemy = MakeEnemy(Vector(at.x - 150.0f, at.y + 500.0f, at.z + 100.0f));
    Give(SOB_Order::Patrol, 100.0f);
    ASSERT_TRUE(RunUntil(100, [&] { return t.behaviour.code == SOB_Turret::Engaged; }));
    EXPECT_EQ(t.lock.target, &enemy);
    for (int i = 0; i < 60; ++i) {
        Run();
    }
    // Azimuth atan2(150, 500) to the left, elevation atan(100 / 522) less
    // the arm's 10 up: about 16.7 and 9.8 degrees.
    EXPECT_NEAR(t.body->heading.value, std::atan2(150.0f, 500.0f), 2.0f * Degree);
    EXPECT_GT(t.armR->pitch.value, 5.0f * Degree);
    EXPECT_FLOAT_EQ(t.armL->pitch.value, t.armR->pitch.value);
    EXPECT_GT(LiveShots(), 0u);
}

// A target just below the arm's lowest aim: the arm rests at its -2 degree
// stop and holds its fire, although the target lies well inside the firing
// cone from there (about 6 degrees off the arm's line).
TEST_F(TurretTest, NoFireWhileTheArmRestsAtItsLowerStop)
{
    SOB_Turret& t = Make();
    const Vector at = t.Node().position;
    crafttest::TestObject& enemy = MakeEnemy(Vector(at.x, at.y + 500.0f, at.z - 60.0f));
    Give(SOB_Order::Patrol, 100.0f);
    // On its way down the arm may fire; from the frame it rests at the
    // stop on, no shot leaves.
    ASSERT_TRUE(RunUntil(200, [&] {
        return t.behaviour.code == SOB_Turret::Engaged && t.armR->pitch.value == SOB_Turret::LowStop;
    }));
    ASSERT_EQ(t.lock.target, &enemy);
    const float resting = scenario->Time();
    Run(60);
    EXPECT_EQ(t.armR->pitch.value, SOB_Turret::LowStop);
    std::size_t later = 0;
    for (const auto* shot : Live(Shots().Pool()))
        later += shot->birthTime > resting ? 1u : 0u;
    EXPECT_EQ(later, 0u);
}

// The aim at a target whose origin is at its foot is raised by 0.4 of its
// radius, the cone test is not: a large tank close ahead (radius about
// 900, raised 360 at 500 ahead: the arm points some 36 degrees above the
// line to the tank's origin) never comes into the cone; a craft of the
// same size and place, aimed at unraised, is fired at.
TEST_F(TurretTest, TheConeTestTakesTheLeadPointWithoutTheRaise)
{
    const struct {
        std::uint32_t kind;
        bool fires;
    } cases[] = {{ScenarioObject::KindCraft, true}, {ScenarioObject::KindTank, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        SOB_Turret& t = Make();
        const Vector at = t.Node().position;
        crafttest::TestObject& enemy = MakeEnemy(Vector(at.x, at.y + 500.0f, at.z), nullptr, c.kind);
        enemy.Node().SetModel(objecttest::BoxModel({-600.0f, -600.0f, -300.0f}, {600.0f, 600.0f, 300.0f}));
        enemy.Node().UpdateTransform(0);
        ASSERT_GT(enemy.Node().radius, 800.0f);
        Give(SOB_Order::GoTo);
        Run();
        t.lock.Lock(&enemy);
        t.SetState(SOB_Turret::Engaged);
        // On its way up the arm may pass the line to the origin; the shots
        // counted are those after it has settled on its aim.
        Run(120);
        const float settled = scenario->Time();
        Run(60);
        EXPECT_EQ(t.behaviour.code, SOB_Turret::Engaged);
        std::size_t later = 0;
        for (const auto* shot : Live(Shots().Pool()))
            later += shot->birthTime > settled ? 1u : 0u;
        EXPECT_EQ(later > 0, c.fires);
        if (!c.fires) {
            EXPECT_GT(t.armR->pitch.value, 20.0f * Degree) << "aimed at the raised point";
        }
        turret_.reset();
    }
}

// Without ArmL only ArmR fires: the same engagement gives half the shots.
TEST_F(TurretTest, WithoutArmLOnlyArmRFires)
{
    std::size_t shots[2] = {0, 0};
    const char* files[2] = {fg::turret::OneArm, fg::turret::TwoArms};
    for (int k = 0; k < 2; ++k) {
        SOB_Turret& t = Make(files[k]);
        const Vector at = t.Node().position;
        MakeEnemy(Vector(at.x, at.y + 500.0f, at.z + 20.0f));
        Give(SOB_Order::Patrol, 100.0f);
        Run(60);
        shots[k] = LiveShots();
        turret_.reset();
    }
    EXPECT_GT(shots[0], 0u);
    EXPECT_EQ(shots[1], 2 * shots[0]);
}

// A target more than 90 degrees off the front: back to heading 0, no shot.
TEST_F(TurretTest, ATargetBehindSendsItBackToHeading0)
{
    SOB_Turret& t = Make();
    const Vector at = t.Node().position;
    crafttest::TestObject& enemy = MakeEnemy(Vector(at.x + 100.0f, at.y - 500.0f, at.z));
    Give(SOB_Order::GoTo);
    Run();
    t.lock.Lock(&enemy);
    t.SetState(SOB_Turret::Engaged);
    t.body->heading.Set(0.6f);
    Run(120);
    EXPECT_EQ(t.behaviour.code, SOB_Turret::Engaged);
    EXPECT_NEAR(t.body->heading.value, 0.0f, Degree);
    EXPECT_EQ(LiveShots(), 0u);
}

// Shock shield 0 exhausted: 768, 769, and the arm rests at pitch 0 in 769.
// Both shields exhausted in one frame: straight to 1024.
TEST_F(TurretTest, DisabledRestsAtPitch0AndBothShieldsGoTo1024)
{
    SOB_Turret& t = Make();
    Give(SOB_Order::Patrol, 100.0f);
    Run(5);
    t.defense.Shock(0).strength = 0;
    Run(100);
    EXPECT_TRUE(Saw(SOB_Turret::DisabledStart));
    EXPECT_EQ(t.behaviour.code, SOB_Turret::Lowering);
    EXPECT_EQ(t.armR->pitch.value, 0.0f);
    EXPECT_EQ(t.lock.target, nullptr);

    turret_.reset();
    seen_.clear();
    SOB_Turret& u = Make();
    Give(SOB_Order::Patrol, 100.0f);
    Run(5);
    u.defense.Shock(0).strength = 0;
    u.defense.Kinetic(0).strength = 0;
    Run();
    EXPECT_FALSE(Saw(SOB_Turret::DisabledStart));
    EXPECT_TRUE(Saw(SOB_Turret::DestroyedStart));
}

// The destruction: 1024 to 1030 with the table's delays (0.4 + 0.5 + 0.4 +
// 0.3 + 0.4 s), the debris of 1026 and 1029, then Update ends it without a
// squadron loss.
TEST_F(TurretTest, DestructionSequenceEndsWithoutASquadronLoss)
{
    SOB_Turret& t = Make();
    Squadron& squadron = *carrier_->squadron;
    const std::int32_t destroyed = squadron.destroyedCount;
    t.SetState(SOB_Turret::DestroyedStart);
    const float start = scenario->Time();
    ASSERT_TRUE(RunUntil(200, [&] { return t.behaviour.code == SOB_Turret::DestroyedEnd; }));
    for (std::int32_t code = 1024; code <= 1030; ++code)
        EXPECT_TRUE(Saw(code)) << code;
    // Each wait ends in the first frame past its delay: up to a frame
    // more per step.
    EXPECT_GE(scenario->Time() - start, 2.0f);
    EXPECT_LE(scenario->Time() - start, 2.0f + 6 * 0.05f + 1e-3f);
    EXPECT_EQ(Live(Debris().Pool(), 55).size(), 2u);
    EXPECT_EQ(Live(Debris().Pool(), 38).size(), 1u);
    EXPECT_EQ(t.Update(scenario->Time()), 1);
    EXPECT_EQ(t.state, ScenarioObject::Destroyed);
    EXPECT_EQ(squadron.destroyedCount, destroyed);
}

// A frame with a fall of kinetic shield 0 counts one squadron hit.
TEST_F(TurretTest, EachFrameHitCountsASquadronHit)
{
    SOB_Turret& t = Make();
    Squadron& squadron = *carrier_->squadron;
    const std::int32_t hits = squadron.hitCount;
    t.defense.Kinetic(0).change = -5;
    t.Operate();
    t.Operate();
    t.defense.Kinetic(0).change = 0;
    t.Operate();
    EXPECT_EQ(squadron.hitCount, hits + 2);
}

// Park and wake: modes 0-2 go back to 1 and answer 1; 3 and 4 refuse.
TEST_F(TurretTest, ParkIsRefusedWhenDisabledOrDestroyed)
{
    SOB_Turret& t = Make();
    t.SetState(SOB_Turret::SearchPause);
    EXPECT_EQ(t.Park(1.0f), 1);
    EXPECT_EQ(t.behaviour.code, SOB_Turret::Idle);
    for (std::int32_t code : {SOB_Turret::Lowering, SOB_Turret::DestroyedStart}) {
        t.SetState(code);
        EXPECT_EQ(t.Park(1.0f), 0);
        EXPECT_EQ(t.behaviour.code, code);
    }
    EXPECT_EQ(t.Wake(2.0f), 1);
    EXPECT_EQ(t.behaviour.code, SOB_Turret::Idle);
}

// Mended: a description whose ArmR is "no" stops the mission.
TEST_F(TurretTest, ATurretWithoutArmRStopsTheMission)
{
    fg::DataSet bad;
    bad.Add("vfx\\sobjects\\noarm.des", fg::TextBytes(fg::TurretFileText("NO", "turarm.mod")));
    ASSERT_TRUE(bad.WriteTo("."));
    MakeWorld(0.05f);
    TestCraft& carrier = MakeCraft(CellCentre(20, 20, 400.0f));
    const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] {
        SOB_Turret t("vfx\\sobjects\\noarm.des", &carrier, carrier.squadron, 0, SOB_Turret::SubKindTurret);
    });
    EXPECT_TRUE(out.exited);
    EXPECT_EQ(out.code, 0);
    EXPECT_NE(out.console.find("SCENARIO ERROR: Movable"), std::string::npos) << out.console;
    EXPECT_NE(out.console.find("has no ArmR"), std::string::npos) << out.console;
}

} // namespace

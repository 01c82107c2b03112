// The torpedo turret: its description (the body, the soft-body flag, the
// launch points grown with the tower), its commands and every state code,
// the sector rule of its aim, and its launches from the tower's stock.
#include "objects/torpedoturret/SOB_TorpedoTurret.h"

#include "engine3d/model/ModelNode.h"
#include "mission/armament/Armament.h"
#include "mission/armament/TorpedoMagazine.h"
#include "mission/sensors/TargetLock.h"
#include "tests/objects/torpedotower/TorpedoTowerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace {

using torpedotest::TestObject;
using torpedotest::TorpedoTest;
namespace fg = fixturegen;

constexpr float Pi = 3.1415927f;
constexpr float Degree = Pi / 180.0f;

class TorpedoTurretTest : public TorpedoTest {
protected:
    void TearDown() override
    {
        lock.Lock(nullptr);
        turret.reset();
        TorpedoTest::TearDown();
    }
    // A turret of the file on a carrier of party 0 on the flat floor, born;
    // the carrier's stock as given.
    SOB_TorpedoTurret& MakeTurret(const char* file = "TorTur0", float scale = 1.0f, std::int32_t torpedoes = 3)
    {
        lock.Lock(nullptr);
        World();
        carrier = &Make(Vector(6400.0f, 6400.0f, 720.0f), ScenarioObject::KindTorpedoTower, 0);
        stock.torpedo = 0; // a straight runner: the aim alone decides
        stock.torpedoes = torpedoes;
        turret = std::make_unique<SOB_TorpedoTurret>(TextString("vfx\\sobjects\\") + file + ".des", carrier,
                                                     &carrier->Node(), stock, scale);
        carrier->Node().AddChild(&turret->Node());
        carrier->Node().UpdateTransform(0);
        turret->Birth(*scenario);
        return *turret;
    }
    // One frame: the carrier's clock (the magazine's), the turret, the
    // transforms, then the scenario's clock.
    void TurretFrame()
    {
        carrier->time = scenario->Time();
        turret->Update(scenario->Time());
        carrier->Node().UpdateTransform(0);
        scenario->SetTime(scenario->Time() + scenario->TimeStep());
    }
    void TurretFrames(int n)
    {
        for (int i = 0; i < n; ++i)
            TurretFrame();
    }
    // A live target of party 1 at the azimuth (positive to the left) and
    // distance from the carrier, locked.
    TestObject& LockTargetAt(float azimuth, float distance = 1500.0f)
    {
        const Vector& p = carrier->Node().position;
        TestObject& target = Make(Vector(p.x - distance * std::sin(azimuth), p.y + distance * std::cos(azimuth),
                                         p.z + 60.0f),
                                  ScenarioObject::KindCraft, 1);
        target.torpedoLockers.SetCapacity(8);
        lock.SetOwner(carrier);
        lock.Lock(&target);
        return target;
    }
    std::int32_t Launched() const { return 3 - stock.torpedoes; }

    TestObject* carrier = nullptr;
    Armament stock;
    TargetLock lock;
    std::unique_ptr<SOB_TorpedoTurret> turret;
};

// Kind 0x8000, sub-kind 132, the carrier's party; the body a child of the
// turret's node with the Body model; the launch points grown with the
// tower's scale; born idle for 100000 s.
TEST_F(TorpedoTurretTest, DescriptionAndBirth)
{
    SOB_TorpedoTurret& t = MakeTurret("TorTur0", 1.5f);
    EXPECT_EQ(t.kind, ScenarioObject::KindTorpedoTurret);
    EXPECT_EQ(t.subKind, 132);
    EXPECT_EQ(t.party, 0);
    EXPECT_EQ(t.Body().Parent(), &t.Node());
    EXPECT_NE(t.Body().GetModel(), nullptr);
    EXPECT_FALSE(t.inGrid);
    ASSERT_EQ(t.Magazine().pointCount, 2);
    EXPECT_FLOAT_EQ(t.Magazine().points[1].x, fg::torpedotower::LaunchX * 1.5f);
    EXPECT_FLOAT_EQ(t.Magazine().mean.y, fg::torpedotower::LaunchY * 1.5f);
    EXPECT_EQ(t.Magazine().owner, carrier);
    EXPECT_FLOAT_EQ(t.idleTime, 100000.0f);
    EXPECT_EQ(t.Code(), SOB_TorpedoTurret::IdleEntered);
}

// "no" in any case turns directly; anything else by acceleration.
TEST_F(TorpedoTurretTest, SoftBodyAdjustIsNoInAnyCase)
{
    const struct {
        const char* value;
        std::int32_t soft;
    } cases[] = {{"no", 0}, {"No", 0}, {"NO", 0}, {"nO", 0}, {"yes", 1}, {"nope", 1}, {"n", 1}, {"0", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        fg::EffectFile file = fg::TorpedoTurretFile(0);
        fg::SetKey(file, "Kinematics", "SoftBodyAdjust", c.value);
        WriteFile("vfx\\sobjects\\TorTurX.des", file);
        EXPECT_EQ(MakeTurret("TorTurX").softBodyAdjust, c.soft);
        turret.reset();
    }
}

// Every code of the commands: idle 0 -> 1 -> 2 after its time; rest 256 ->
// 257 -> 258 at heading 0; a commanded turn 512 -> 513 -> 514, which holds;
// the attacks 768 -> 769 and 1024 -> 1025.
TEST_F(TorpedoTurretTest, EveryStateCodeOfTheCommands)
{
    SOB_TorpedoTurret& t = MakeTurret();
    std::set<int> codes;
    auto run = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            codes.insert(t.turretState.previousCode);
            codes.insert(t.Code());
            TurretFrame();
        }
    };
    t.Idle(0.5f);
    run(10);
    EXPECT_EQ(t.Code(), SOB_TorpedoTurret::Idling);
    run(20);
    EXPECT_EQ(t.Code(), SOB_TorpedoTurret::IdleTimedOut);

    t.TurnTo(-Pi / 2.0f);
    run(1);
    EXPECT_EQ(t.Code(), SOB_TorpedoTurret::Turning);
    EXPECT_EQ(t.turretState.previousCode, SOB_TorpedoTurret::TurnEntered);
    run(400);
    EXPECT_EQ(t.Code(), SOB_TorpedoTurret::Turned);
    EXPECT_NEAR(t.Body().heading.value, -Pi / 2.0f, 1.0f * Degree);
    const float reachedAt = t.turretState.time;
    run(100);
    EXPECT_EQ(t.Code(), SOB_TorpedoTurret::Turned);
    EXPECT_EQ(t.turretState.time, reachedAt);

    t.TurnToRest();
    run(400);
    EXPECT_EQ(t.Code(), SOB_TorpedoTurret::AtRest);
    EXPECT_NEAR(t.Body().heading.value, 0.0f, 1.0f * Degree);

    // Without a live target the attacks wait.
    t.Attack(&lock);
    run(3);
    EXPECT_EQ(t.Code(), SOB_TorpedoTurret::Attacking);
    t.AttackInSector(2, &lock);
    run(3);
    EXPECT_EQ(t.Code(), SOB_TorpedoTurret::AttackingSector);
    EXPECT_EQ(t.sector, 2);
    for (const int code : {0, 1, 2, 256, 257, 258, 512, 513, 514, 768, 769, 1024, 1025})
        EXPECT_EQ(codes.count(code), 1u) << code;
}

// A target 100 degrees off the sector's centre turns the body to the
// centre; at 80 degrees the body follows it. Code 0 is the sector about
// heading 0; codes 1 and 8 set no sector, so the body follows at 100 too.
TEST_F(TorpedoTurretTest, TheSectorRuleOfTheAim)
{
    const struct {
        std::int32_t sector;
        float offDegrees;
        bool follows;
    } cases[] = {
        {0, 100.0f, false}, {0, 80.0f, true},  {0, -100.0f, false}, {0, -80.0f, true},
        {2, 100.0f, false}, {2, -80.0f, true}, {4, 100.0f, false},  {6, 80.0f, true},
        {1, 100.0f, true},  {8, 100.0f, true}, {1, -100.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sector " << c.sector << ", " << c.offDegrees << " degrees");
        SOB_TorpedoTurret& t = MakeTurret();
        const float centre = SOB_TorpedoTurret::SectorHeading(c.sector);
        Angle target;
        target.Set(centre + c.offDegrees * Degree);
        LockTargetAt(target.value);
        t.AttackInSector(c.sector, &lock);
        TurretFrames(500);
        const float expected = c.follows ? target.value : centre;
        Angle h = t.Body().heading;
        EXPECT_NEAR(std::fabs(h.DeltaTo(expected)), 0.0f, 2.0f * Degree) << h.value;
        turret.reset();
    }
}

// The plain attack (768) keeps to the sector about heading 0.
TEST_F(TorpedoTurretTest, ThePlainAttackKeepsToTheFrontHalf)
{
    SOB_TorpedoTurret& t = MakeTurret();
    LockTargetAt(120.0f * Degree);
    t.Attack(&lock);
    TurretFrames(300);
    EXPECT_NEAR(t.Body().heading.value, 0.0f, 2.0f * Degree);
    EXPECT_EQ(Launched(), 0);
}

// While aiming inside its sector the turret launches from the stock, at
// most as many as it holds, 2.0 to 3.5 s apart; a target outside the sector
// draws none; a dead target stops the attack; an empty stock launches
// nothing while the body still aims.
TEST_F(TorpedoTurretTest, LaunchesFromTheStockInsideItsSector)
{
    {
        SOB_TorpedoTurret& t = MakeTurret();
        LockTargetAt(60.0f * Degree, 2500.0f);
        t.AttackInSector(0, &lock);
        TurretFrames(250);
        EXPECT_GE(Launched(), 1);
        TurretFrames(1500);
        EXPECT_EQ(Launched(), 3);
        EXPECT_EQ(stock.torpedoes, 0);
        turret.reset();
    }
    {
        SOB_TorpedoTurret& t = MakeTurret();
        LockTargetAt(110.0f * Degree, 2500.0f);
        t.AttackInSector(0, &lock);
        TurretFrames(1000);
        EXPECT_EQ(Launched(), 0);
        turret.reset();
    }
    {
        SOB_TorpedoTurret& t = MakeTurret("TorTur0", 1.0f, 0);
        LockTargetAt(60.0f * Degree, 2500.0f);
        t.AttackInSector(0, &lock);
        TurretFrames(500);
        EXPECT_EQ(stock.torpedoes, 0);
        EXPECT_NEAR(t.Body().heading.value, 60.0f * Degree, 2.0f * Degree);
        turret.reset();
    }
    {
        SOB_TorpedoTurret& t = MakeTurret();
        TestObject& target = LockTargetAt(60.0f * Degree, 2500.0f);
        target.state = ScenarioObject::Destroyed;
        t.AttackInSector(0, &lock);
        TurretFrames(500);
        EXPECT_EQ(Launched(), 0);
        EXPECT_EQ(t.Body().heading.value, 0.0f);
    }
}

// Turning directly ("no") closes an error within one frame's turn in that
// frame (0.8 degrees at up to 1 rad/s over 0.02 s); by acceleration it
// takes several.
TEST_F(TorpedoTurretTest, DirectTurningClosesASmallErrorAtOnce)
{
    for (const char* file : {"TorTur1", "TorTur0"}) {
        SCOPED_TRACE(file);
        SOB_TorpedoTurret& t = MakeTurret(file);
        LockTargetAt(0.8f * Degree, 2500.0f);
        t.AttackInSector(0, &lock);
        TurretFrame();
        const bool direct = t.softBodyAdjust == 0;
        EXPECT_EQ(direct, std::string(file) == "TorTur1");
        if (direct)
            EXPECT_NEAR(t.Body().heading.value, 0.8f * Degree, 0.05f * Degree);
        else
            EXPECT_LT(t.Body().heading.value, 0.4f * Degree);
        turret.reset();
    }
}

} // namespace

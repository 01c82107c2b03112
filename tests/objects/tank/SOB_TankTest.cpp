// Tanks: the squadron entry (one tank, the dtyp table) and the two builds of
// its file (turret or fixed gun); the order ring and the ring of empty
// orders; the speed over slopes and the hull on the floor; the track dust;
// go to, go to with arrival, patrol, attack (search, align, run), ambush,
// infiltration; the fixed gun's cone; disabled, destroyed and parked; the
// mended faults of its data. Every state code is met: the codes that move
// on within their frame (0, 256, 512, 768, 1024, 1280, 1792, 2304) as the
// previous code after it.
#include "objects/tank/SOB_Tank.h"
#include "objects/tank/SquadronTank.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/model/ModelNode.h"
#include "mission/effects/SOB_Explosion.h"
#include "mission/squadrons/SOB_Order.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "mission/world/ObjectGrid.h"
#include "objects/gunturret/SOB_GunTurret.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "tests/mission/effects/EffectTestSupport.h"
#include "tests/ship/ShipTestSupport.h"
#include "tests/support/ExitCapture.h"
#include "tests/terrain/support/SurfaceFixture.h"
#include "tools/fixturegen/TankFixtures.h"
#include "ship/weapons/Weapon_Gun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fg = fixturegen;
using Keys = std::vector<std::pair<std::string, std::string>>;
using objecttest::TestObject;

// A shot of the tests: it names its shooter.
class TestShot : public TestObject {
public:
    explicit TestShot(ScenarioObject* from) : TestObject(KindShot, 1), shooter(from) {}
    ScenarioObject* Originator() const override { return shooter; }
    ScenarioObject* shooter;
};

constexpr float Dt = 0.05f;

class TankTest : public effecttest::EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        shiptest::StartWeapons();
        fg::DataSet data;
        fg::AddTanks(data);
        ASSERT_TRUE(data.WriteTo("."));
        SquadronRegistry::Clear();
        SquadronRegistry::Register(SquadronTank::Type, &SquadronTank::Create);
    }
    void TearDown() override
    {
        SquadronRegistry::Clear();
        EffectTest::TearDown();
        shiptest::StopWeapons();
    }
    // The entries read over the floor given (flat at 720 without one),
    // parties 0 and 1 enemies; every member born and kept from parking.
    Scenario& Read(const std::string& entries, const std::vector<std::uint8_t>* heights = nullptr,
                   float cell = 640.0f)
    {
        objects.clear();
        shots.clear();
        if (heights != nullptr)
            MakeScenarioOver(*heights, Dt, cell);
        else
            MakeScenario(false, Dt);
        AddEffectServers();
        scenario->SetAttitude(0, 1, 2);
        scenario->SetAttitude(1, 0, 2);
        scenario->GetSurface()->ComputeAllVertexNormals();
        testsupport::ScratchDirectory::WriteText("scenario.des", entries);
        DescriptionReader reader;
        reader.Load("scenario.des");
        scenario->ReadSquadrons(reader);
        for (int f = 0; f < 2; ++f) {
            scenario->SetTime(scenario->Time() + Dt);
            for (std::int32_t i = 0; i < scenario->SquadronCount(); ++i)
                if (Squadron* s = scenario->SquadronAt(i)) {
                    s->CheckBirth();
                    for (std::int32_t m = 0; m < s->MemberCount(); ++m)
                        s->Member(m)->parkable = 0;
                }
        }
        return *scenario;
    }
    // One tank of the dtyp (tank0: turret) at the cell with the keys.
    SOB_Tank& Tank(int x, int y, const Keys& keys, const char* dtyp = "2",
                   const std::vector<std::uint8_t>* heights = nullptr, float cell = 640.0f)
    {
        Read(fg::TankEntryText(2048, x, y, dtyp, keys), heights, cell);
        return Member(2048);
    }
    SOB_Tank& Member(std::int32_t section) const
    {
        return *static_cast<SOB_Tank*>(scenario->SquadronOfSection(section)->Member(0));
    }
    // One frame of the tank: its shields' frame, a hit of the attacker
    // when one is given, the update, the transforms, the clock. 1 when the
    // update reports the tank finished.
    std::int32_t Frame(SOB_Tank& t, ScenarioObject* hitBy = nullptr)
    {
        scenario->SetTime(scenario->Time() + Dt);
        t.defense.Update();
        if (hitBy != nullptr) {
            shots.push_back(std::make_unique<TestShot>(hitBy));
            t.contactPartner = shots.back().get();
            t.defense.Kinetic(0).change = -5;
        }
        const std::int32_t done = t.Update(scenario->Time());
        t.Node().UpdateTransform(0);
        return done;
    }
    std::int32_t Frames(SOB_Tank& t, int n)
    {
        for (int f = 0; f < n; ++f)
            if (Frame(t) != 0)
                return 1;
        return 0;
    }
    // Frames until the code is reached (at most n): true when it was.
    bool RunTo(SOB_Tank& t, std::int32_t code, int n)
    {
        for (int f = 0; f < n && t.Code() != code; ++f)
            if (Frame(t) != 0)
                return false;
        return t.Code() == code;
    }
    // An enemy craft (party 1) at the point, in the grid, never parked.
    TestObject& Enemy(const Vector& at)
    {
        TestObject& enemy = Make(at, ScenarioObject::KindCraft, 1);
        enemy.parkable = 0;
        enemy.EnterWorld(*scenario->Grid());
        return enemy;
    }
    float Ground(float x, float y) { return scenario->GetSurface()->Query().GroundHeight(x, y); }
    static float Horizontal(const Vector& a, const Vector& b) { return std::hypot(a.x - b.x, a.y - b.y); }

    std::vector<std::unique_ptr<TestShot>> shots;
};

// An attack order (type 4) on the cell, and an enemy squadron: a tank of
// party 1 waiting at its cell.
Keys AttackOrder(int x, int y, int ene = 2049, int rad = 10, int dur = 1000)
{
    return fg::TankAttackOrder(0, x, y, rad, 100, dur, ene);
}

std::string WaitingEnemy(int section, int x, int y)
{
    return fg::TankEntryText(section, x, y, "3", {{"iff", "1"}, {"o0typ", "1"}, {"o0dur", "100000"}});
}

// One tank whatever card says, of the dtyp's file and sub-kind, at the
// centre of its cell on the floor; a turret tank has no fixed gun, node,
// volley steps or gun engine, a fixed-gun tank no turret; the file's
// limits, climbing angles (radians) and attack keys.
TEST_F(TankTest, OneTankOfTheDtypsFileWithTurretOrFixedGun)
{
    const struct {
        const char* dtyp;
        int subKind;
        bool turret;
        int arms;
        float scale;
    } cases[] = {{"2", 93, true, 1, 1.0f},
                 {"3", 94, false, 0, 1.0f},
                 {"4", 95, true, 2, 1.25f},
                 {"65", 96, false, 0, 1.25f},
                 {"66", 97, true, 1, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dtyp);
        SOB_Tank& t = Tank(10, 12, {{"card", "4"}, {"o0typ", "1"}, {"o0dur", "10"}}, c.dtyp);
        EXPECT_EQ(scenario->SquadronOfSection(2048)->MemberCount(), 1);
        EXPECT_EQ(t.kind, ScenarioObject::KindTank);
        EXPECT_EQ(t.subKind, c.subKind);
        EXPECT_EQ(t.party, 0);
        EXPECT_FLOAT_EQ(t.scaleFactor, c.scale);
        EXPECT_EQ(t.turret != nullptr, c.turret);
        EXPECT_EQ(t.gunNode == nullptr, c.turret);
        EXPECT_EQ(t.gun == nullptr, c.turret);
        EXPECT_EQ(t.gunEngine == nullptr, c.turret);
        EXPECT_EQ(t.volley.StepCount() == 0, c.turret);
        if (c.turret) {
            EXPECT_EQ(t.turret->armL != nullptr, c.arms == 2);
            // Mounted on the hull's top, 24 x scale above its origin.
            EXPECT_NEAR(t.turret->Node().position.z - t.Node().position.z, fg::tank::Height * c.scale, 0.01f);
        } else {
            EXPECT_EQ(t.gunNode->kind, SOB_Tank::GunNodeKind);
            EXPECT_FLOAT_EQ(t.gunNode->offset.z, 28.0f * c.scale);
        }
        EXPECT_NE(t.decoys, nullptr);
        EXPECT_NE(t.shadow, nullptr);
        EXPECT_FLOAT_EQ(t.limits.maxVelocity, fg::tank::MaxVelocity);
        // 35 degrees.
        EXPECT_NEAR(t.maxClimbingAngle, 0.6108652f, 1e-6f);
        EXPECT_NEAR(t.minClimbingAngle, -0.6108652f, 1e-6f);
        EXPECT_FLOAT_EQ(t.alignProbabilityHit, 0.5f);
        EXPECT_FLOAT_EQ(t.maxAttackTime, 5.0f);
        EXPECT_FLOAT_EQ(t.sensor.baseRange, fg::tank::SensorRange * 32.0f);
        EXPECT_FLOAT_EQ(t.Node().position.x, 10.5f * 640.0f);
        EXPECT_FLOAT_EQ(t.Node().position.y, 12.5f * 640.0f);
        EXPECT_NEAR(t.Node().position.z, 720.0f, 0.01f);
        EXPECT_EQ(t.state, ScenarioObject::Alive);
        EXPECT_EQ(t.Code(), SOB_Tank::WaitStart);
        EXPECT_TRUE(t.inGrid);
    }
}

// Mended: a dtyp outside the five and a Plane outside the three stop the
// mission before it starts with the kinds' message, exit code 0.
TEST_F(TankTest, BadDtypAndPlaneStopWithTheKindsMessage)
{
    fg::EffectFile plane = fg::TankFile(0);
    fg::SetKey(plane, "GunTurret", "Plane", "xz");
    const struct {
        const char* name;
        std::string entry;
        fg::EffectFile file;
        const char* message;
    } cases[] = {
        {"dtyp", fg::TankEntryText(2048, 10, 10, "5", {}), fg::TankFile(0),
         "SCENARIO ERROR: Movable2048: no member for dtyp 5"},
        {"plane", fg::TankEntryText(2048, 10, 10, "2", {}), plane,
         "SCENARIO ERROR: Movable2048: no member for Plane xz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("vfx\\sobjects\\tank0.des", c.file);
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { Read(c.entry); });
        EXPECT_TRUE(out.exited);
        EXPECT_EQ(out.code, 0);
        EXPECT_NE(out.console.find(c.message), std::string::npos) << out.console;
    }
}

// The order ring: each type's first state; escort, the cardinal orders and
// explode are taken but leave the state; the ring wraps past 7.
TEST_F(TankTest, TheOrderRing)
{
    const struct {
        const char* type;
        std::int32_t code;
    } cases[] = {{"1", 0},    {"2", 256},  {"3", 512}, {"4", 1024}, {"6", 1280},
                 {"9", 1792}, {"10", 2048}, {"5", 0},   {"7", 0},    {"8", 0}, {"11", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SOB_Tank& t = Tank(10, 10, {{"o0typ", "1"}, {"o0dur", "100"}, {"o5typ", c.type}});
        ASSERT_EQ(t.orderIndex, 0);
        t.NextOrder();
        EXPECT_EQ(t.orderIndex, 5);
        EXPECT_EQ(t.Code(), c.code);
        t.NextOrder();
        EXPECT_EQ(t.orderIndex, 0);
    }
}

// Mended: a ring of eight empty orders ends the search after one pass; the
// tank keeps its state.
TEST_F(TankTest, ARingOfEmptyOrdersEndsTheSearch)
{
    SOB_Tank& t = Tank(10, 10, {});
    EXPECT_EQ(t.Code(), 0);
    t.tankState.Set(scenario->Time(), SOB_Tank::Patrolling);
    const std::int32_t index = t.orderIndex;
    t.NextOrder();
    EXPECT_EQ(t.orderIndex, index);
    EXPECT_EQ(t.Code(), SOB_Tank::Patrolling);
}

// A floor rising 144 per 705.45 along +x: a slope of sine 0.2. With
// VelocityDecrease 1 the tank uphill is commanded 0.8 of its speed, with
// VelocityIncrease 1 downhill 1.2 (the control settles the same share
// short of both, so the ratio of the speeds is 2/3); every frame the hull
// stands on the floor with its nose along the slope and no roll.
TEST_F(TankTest, OnASlopeOfSineTwoTenthsTheSpeedIsEightAndTwelveTenths)
{
    const std::vector<std::uint8_t> slope = terraintest::Heights([](int x, int) { return std::min(4 * x, 255); });
    const float cell = std::sqrt(720.0f * 720.0f - 144.0f * 144.0f);
    fg::EffectFile file = fg::TankFile(0);
    fg::SetKey(file, "Kinematics", "VelocityIncrease", "1");
    fg::SetKey(file, "Kinematics", "VelocityDecrease", "1");
    WriteFile("vfx\\sobjects\\tank0.des", file);
    const struct {
        int from, to;
        float climb;
    } cases[] = {{10, 50, 0.2f}, {50, 10, -0.2f}};
    std::vector<float> speeds;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        SOB_Tank& t = Tank(c.from, 10,
                           {{"o0typ", "2"}, {"o0refx", std::to_string(c.to)}, {"o0refy", "10"}, {"o0vel", "100"}},
                           "2", &slope, cell);
        for (int f = 0; f < 400; ++f) {
            ASSERT_EQ(Frame(t), 0);
            const Vector& p = t.Node().position;
            ASSERT_NEAR(p.z, Ground(p.x, p.y), 1.0f) << "frame " << f;
            Vector forward, right;
            t.Node().worldRotation.GetColumnY(forward);
            t.Node().worldRotation.GetColumnX(right);
            // Once it has turned onto the slope's line.
            if (f > 150) {
                ASSERT_NEAR(forward.z, c.climb, 0.01f) << "frame " << f;
                ASSERT_NEAR(right.z, 0.0f, 0.01f) << "frame " << f;
            }
        }
        speeds.push_back(t.Node().speed);
        EXPECT_NEAR(t.Node().speed, fg::tank::MaxVelocity * (1.0f - c.climb), 0.05f * fg::tank::MaxVelocity);
    }
    EXPECT_NEAR(speeds[0] / speeds[1], 0.8f / 1.2f, 0.005f);
}

// Dust only in a moving state: none in a wait; on a go to one puff every
// 0.2 to 0.3 s of the two looks, behind the hull on the floor; a tank
// standing in a moving state still puffs, at size 0.
TEST_F(TankTest, TrackDustEveryTwoToThreeTenthsOfASecond)
{
    SOB_Tank& waiting = Tank(10, 10, {{"o0typ", "1"}, {"o0dur", "100"}});
    ASSERT_EQ(Frames(waiting, 60), 0);
    EXPECT_TRUE(LiveExplosions(SOB_Tank::DustVariant).empty());
    EXPECT_TRUE(LiveExplosions(SOB_Tank::OtherDustVariant).empty());

    SOB_Tank& t = Tank(10, 10, {{"o0typ", "2"}, {"o0refx", "20"}, {"o0refy", "10"}, {"o0vel", "100"}});
    std::vector<float> times;
    std::size_t last = 0;
    for (int f = 0; f < 100; ++f) {
        ASSERT_EQ(Frame(t), 0);
        const std::size_t n =
            LiveExplosions(SOB_Tank::DustVariant).size() + LiveExplosions(SOB_Tank::OtherDustVariant).size();
        if (n > last)
            times.push_back(scenario->Time());
        last = n;
    }
    ASSERT_GE(times.size(), 10u);
    for (std::size_t i = 1; i < times.size(); ++i) {
        // A frame of 0.05 s rounds the interval up to the next frame.
        EXPECT_GE(times[i] - times[i - 1], 0.2f - 1e-4f);
        EXPECT_LE(times[i] - times[i - 1], 0.3f + Dt + 1e-4f);
    }
    EXPECT_FALSE(LiveExplosions(SOB_Tank::DustVariant).empty());
    EXPECT_FALSE(LiveExplosions(SOB_Tank::OtherDustVariant).empty());

    // A go to with speed 0: the tank stands and still puffs, at size 0.
    SOB_Tank& standing = Tank(10, 10, {{"o0typ", "2"}, {"o0refx", "20"}, {"o0refy", "10"}, {"o0vel", "0"}});
    ASSERT_EQ(Frames(standing, 20), 0);
    const auto puffs = LiveExplosions(SOB_Tank::DustVariant);
    const auto others = LiveExplosions(SOB_Tank::OtherDustVariant);
    EXPECT_GE(puffs.size() + others.size(), 3u);
    for (const auto* e : puffs)
        EXPECT_EQ(e->sizeScale, 0.0f);
}

// Go to ends within MaxVelocity (150, used as a distance) of the cell's
// centre, horizontally, and ignores an attacker; go to with arrival drives
// on to within the bounding radius and reports.
TEST_F(TankTest, GoToIgnoresAttackersAndEndsWithinMaxVelocity)
{
    const struct {
        const char* type;
        bool reports;
        std::int32_t code;
    } cases[] = {{"2", false, SOB_Tank::GoingTo}, {"9", true, SOB_Tank::Arriving}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SOB_Tank& t = Tank(10, 10,
                           {{"o0typ", c.type}, {"o0refx", "12"}, {"o0refy", "10"}, {"o0vel", "100"}, {"o1typ", "1"},
                            {"o1dur", "1000"}});
        TestObject& enemy = Enemy(Vector(t.Node().position.x, t.Node().position.y + 800.0f, 800.0f));
        ASSERT_EQ(Frame(t), 0);
        // 256 and 1792 take the point and move on in the same frame.
        EXPECT_EQ(t.tankState.previousCode, c.code - 1);
        const Vector goal(12.5f * 640.0f, 10.5f * 640.0f, 0.0f);
        int frames = 0;
        while (t.orderIndex == 0 && frames < 2000) {
            // Hit every tenth frame by an enemy well within the sensor.
            ASSERT_EQ(Frame(t, frames % 10 == 0 ? &enemy : nullptr), 0);
            if (t.orderIndex == 0) {
                ASSERT_EQ(t.Code(), c.code);
                ASSERT_EQ(t.lock.target, nullptr);
            }
            ++frames;
        }
        ASSERT_EQ(t.orderIndex, 1) << "never arrived";
        const float radius = c.reports ? t.Node().radius : fg::tank::MaxVelocity;
        EXPECT_LT(Horizontal(t.Node().position, goal), radius + fg::tank::MaxVelocity * Dt);
        if (!c.reports) {
            EXPECT_GT(Horizontal(t.Node().position, goal), t.Node().radius);
        }
        EXPECT_EQ(scenario->SquadronOfSection(2048)->arrivedCount, c.reports ? 1 : 0);
    }
}

// On patrol a hit from an enemy the sensor perceives only at twice its
// range locks it: the tank starts aligning (1026, then 1028 and 1029); a
// hit from beyond twice the range is not taken.
TEST_F(TankTest, OnPatrolAHitFromAnEnemyAtTwiceTheRangeLocksIt)
{
    const Keys patrol = {{"o0typ", "3"}, {"o0refx", "10"}, {"o0refy", "10"}, {"o0vel", "60"}, {"o0rad", "10"},
                         {"o0dur", "1000"}};
    const float range = fg::tank::SensorRange * 32.0f;
    const struct {
        float distance;
        bool locks;
    } cases[] = {{1.5f * range, true}, {2.5f * range, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        SOB_Tank& t = Tank(10, 10, patrol);
        ASSERT_EQ(Frame(t), 0);
        EXPECT_EQ(t.tankState.previousCode, SOB_Tank::PatrolStart);
        ASSERT_EQ(t.Code(), SOB_Tank::Patrolling);
        const Vector& p = t.Node().position;
        TestObject& enemy = Enemy(Vector(p.x + c.distance, p.y, p.z + 100.0f));
        ASSERT_EQ(Frame(t, &enemy), 0);
        EXPECT_EQ(t.lock.target == &enemy, c.locks);
        EXPECT_EQ(t.Code(), c.locks ? SOB_Tank::Widening : SOB_Tank::Patrolling);
        EXPECT_FLOAT_EQ(t.sensor.range, range);
        if (!c.locks)
            continue;
        ASSERT_EQ(Frame(t), 0);
        EXPECT_EQ(t.Code(), SOB_Tank::ChooseAlign);
        EXPECT_FLOAT_EQ(t.sensor.range, 2.0f * range);
        ASSERT_EQ(Frame(t), 0);
        EXPECT_EQ(t.Code(), SOB_Tank::Aligning);
    }
}

// Mended: a patrol whose time runs out in the frame a hit would lock the
// attacker takes its next order and locks nothing (under a wait or go-to
// order the attack had no tail to end it).
TEST_F(TankTest, APatrolEndingAsItIsHitTakesItsNextOrder)
{
    const Keys orders = {{"o0typ", "3"}, {"o0refx", "10"}, {"o0refy", "10"}, {"o0vel", "60"}, {"o0rad", "10"},
                         {"o0dur", "1000"}, {"o1typ", "1"}, {"o1dur", "50"}};
    SOB_Tank& t = Tank(10, 10, orders);
    ASSERT_EQ(Frame(t), 0);
    ASSERT_EQ(t.Code(), SOB_Tank::Patrolling);
    const Vector& p = t.Node().position;
    TestObject& enemy = Enemy(Vector(p.x + 1.5f * fg::tank::SensorRange * 32.0f, p.y, p.z + 100.0f));
    t.patrolTimeLeft = 0.0f;
    ASSERT_EQ(Frame(t, &enemy), 0);
    EXPECT_EQ(t.orderIndex, 1);
    EXPECT_EQ(t.Code(), SOB_Tank::WaitStart);
    EXPECT_EQ(t.lock.target, nullptr);
}

// The attack cycle against the order's enemy: search (1025) until the
// sensor perceives it, 1026 (which notes the heading itself), 1028, the
// alignment 1029, the run drawn (1030) and driven (1031), back to 1027,
// 1028 and 1029; every step in its order; the speed drawn for the
// run between MinVelocity and MaxVelocity.
TEST_F(TankTest, TheAttackCycle)
{
    Read(fg::TankEntryText(2048, 10, 10, "2", AttackOrder(16, 10)) + WaitingEnemy(2049, 16, 10));
    SOB_Tank& t = Member(2048);
    ASSERT_EQ(t.Code(), SOB_Tank::AttackStart);
    ASSERT_EQ(Frame(t), 0);
    EXPECT_EQ(t.tankState.previousCode, SOB_Tank::AttackStart);
    EXPECT_EQ(t.Code(), SOB_Tank::Searching);
    EXPECT_EQ(t.enemyCandidate, &Member(2049));
    std::vector<std::int32_t> codes{t.Code()};
    for (int f = 0; f < 3000 && codes.size() < 9; ++f) {
        ASSERT_EQ(Frame(t), 0);
        if (codes.back() != t.Code())
            codes.push_back(t.Code());
    }
    EXPECT_EQ(codes, (std::vector<std::int32_t>{1025, 1026, 1028, 1029, 1030, 1031, 1027, 1028, 1029}));
    EXPECT_EQ(t.lock.target, &Member(2049));
    EXPECT_GE(t.attackSpeed, fg::tank::MinVelocity);
    EXPECT_LE(t.attackSpeed, fg::tank::MaxVelocity);
    EXPECT_GE(t.attackTime, 3.0f);
    EXPECT_LE(t.attackTime, 5.0f);
}

// AlignProbabilityHook 1: the swing follows the target's turn since 1027,
// a target that turned left (its heading grew) sends the tank to the
// negative side, one that turned right to the positive.
TEST_F(TankTest, TheHookSwingsToTheSideTheTargetTurnedFrom)
{
    fg::EffectFile file = fg::TankFile(0);
    fg::SetKey(file, "Attack", "AlignProbabilityHook", "1");
    WriteFile("vfx\\sobjects\\tank0.des", file);
    const struct {
        float turn;
        bool negative;
    } cases[] = {{0.4f, true}, {-0.4f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        Read(fg::TankEntryText(2048, 10, 10, "2", AttackOrder(12, 10)) + WaitingEnemy(2049, 12, 10));
        SOB_Tank& t = Member(2048);
        SOB_Tank& target = Member(2049);
        ASSERT_TRUE(RunTo(t, SOB_Tank::ChooseAlign, 200));
        // The target turns between the note of its heading and the choice.
        const Vector angles(c.turn, 0.0f, 0.0f);
        target.Node().SetOrientation(&angles, nullptr, 0.0f);
        target.Node().UpdateTransform(0);
        ASSERT_EQ(Frame(t), 0);
        ASSERT_EQ(t.Code(), SOB_Tank::Aligning);
        EXPECT_EQ(t.alignCase, 0);
        EXPECT_EQ(t.alignNegative, c.negative);
    }
}

// AlignProbabilityHit 1: a hit during the alignment realigns (1027); 0:
// the hit starts the run (1030, carried on to 1031).
TEST_F(TankTest, AHitWhileAligningRealignsOrStartsTheRun)
{
    const struct {
        const char* hit;
        std::int32_t code;
    } cases[] = {{"1", SOB_Tank::NoteHeading}, {"0", SOB_Tank::DrawRun}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hit);
        fg::EffectFile file = fg::TankFile(0);
        fg::SetKey(file, "Attack", "AlignProbabilityHit", c.hit);
        WriteFile("vfx\\sobjects\\tank0.des", file);
        Read(fg::TankEntryText(2048, 10, 10, "2", AttackOrder(14, 10)) + WaitingEnemy(2049, 14, 10));
        SOB_Tank& t = Member(2048);
        ASSERT_TRUE(RunTo(t, SOB_Tank::Aligning, 200));
        for (int hit = 0; hit < 3; ++hit) {
            ASSERT_EQ(Frame(t, &Member(2049)), 0);
            EXPECT_EQ(t.Code(), c.code);
            ASSERT_TRUE(RunTo(t, SOB_Tank::Aligning, 200));
        }
    }
}

// Mended: the attack waypoints carry no height; one far above (or below)
// the hull is reached when the tank is within 2 x MaxVelocity of it
// horizontally, and the next one is drawn within the area, farther than
// 0.3 of its radius from it.
TEST_F(TankTest, AnAttackWaypointIsReachedHorizontally)
{
    SOB_Tank& t = Tank(10, 10, AttackOrder(20, 10, 4000, 10));
    ASSERT_EQ(Frame(t), 0);
    ASSERT_EQ(t.Code(), SOB_Tank::Searching);
    const Vector& p = t.Node().position;
    t.attackPoint = Vector(p.x + 100.0f, p.y, p.z + 2000.0f);
    t.attackLegTimeLeft = 1000.0f;
    const Vector before = t.attackPoint;
    ASSERT_EQ(Frame(t), 0);
    EXPECT_TRUE(t.attackPoint.x != before.x || t.attackPoint.y != before.y);
    EXPECT_LE(Horizontal(t.attackPoint, t.attackCentre), 320.0f * 1.0001f);
}

// An ambush point on the floor is reached: the tank turns to the car
// heading (4: -pi), levels, lies silent (1283); the enemy in reach springs
// it into the run (1030 -> 1031) and it stays silent. A point MaxVelocity
// or more above the floor is never reached: 1281 until the time runs out.
TEST_F(TankTest, AmbushReachedOrNeverReached)
{
    auto ambush = [](const char* mih, const char* dur) {
        return Keys{{"o0typ", "6"}, {"o0refx", "10"}, {"o0refy", "13"}, {"o0vel", "100"}, {"o0mih", mih},
                    {"o0dur", dur},  {"o0car", "4"},   {"o0ene", "2049"}, {"o1typ", "1"},  {"o1dur", "1000"}};
    };
    // The enemy far beyond the sensor.
    Read(fg::TankEntryText(2048, 10, 10, "3", ambush("0", "1000")) + WaitingEnemy(2049, 30, 10));
    SOB_Tank& t = Member(2048);
    const float noise = t.noise;
    ASSERT_GT(noise, 0.0f);
    ASSERT_EQ(Frame(t), 0);
    EXPECT_EQ(t.tankState.previousCode, SOB_Tank::AmbushStart);
    EXPECT_EQ(t.Code(), SOB_Tank::AmbushApproach);
    ASSERT_TRUE(RunTo(t, SOB_Tank::AmbushSettle, 600));
    EXPECT_EQ(t.noise, 0.0f);
    ASSERT_TRUE(RunTo(t, SOB_Tank::AmbushLying, 600));
    EXPECT_NEAR(std::fabs(t.Node().heading.value), 3.1415927f, 0.02f);
    EXPECT_NEAR(t.Node().pitch.value, 0.0f, 0.02f);
    ASSERT_EQ(Frames(t, 20), 0);
    EXPECT_EQ(t.Code(), SOB_Tank::AmbushLying);
    // The enemy comes within reach.
    SOB_Tank& enemy = Member(2049);
    const Vector near(t.Node().position.x, t.Node().position.y - 1500.0f, enemy.Node().position.z);
    enemy.Node().SetPosition(ModelNode::kAllAxes, near);
    ASSERT_EQ(Frame(t), 0);
    EXPECT_EQ(t.Code(), SOB_Tank::DrawRun);
    ASSERT_EQ(Frame(t), 0);
    EXPECT_EQ(t.Code(), SOB_Tank::Running);
    EXPECT_EQ(t.lock.target, &enemy);
    EXPECT_EQ(t.noise, 0.0f);

    // mih 10: 320 above the floor, more than MaxVelocity (150).
    Read(fg::TankEntryText(2048, 10, 10, "3", ambush("10", "20")) + WaitingEnemy(2049, 30, 10));
    SOB_Tank& high = Member(2048);
    for (int f = 0; f < 399; ++f) {
        ASSERT_EQ(Frame(high), 0);
        ASSERT_EQ(high.Code(), SOB_Tank::AmbushApproach) << "frame " << f;
    }
    ASSERT_EQ(Frames(high, 3), 0);
    EXPECT_EQ(high.Code(), SOB_Tank::Waiting);
}

// Infiltration: a target that dies ends the order at once; an ene without
// a live member ends it in its first frame; one that lives is approached
// (2049) and stayed beside (2050) until the time is up and reported.
TEST_F(TankTest, InfiltrationEndsWhenTheTargetDiesOrIsMissing)
{
    const Keys infiltrate = {{"o0typ", "10"}, {"o0vel", "100"}, {"o0ene", "2049"}, {"o0dur", "2"},
                             {"o1typ", "1"},  {"o1dur", "1000"}};
    Read(fg::TankEntryText(2048, 10, 10, "3", infiltrate) + WaitingEnemy(2049, 12, 10));
    SOB_Tank& t = Member(2048);
    ASSERT_EQ(Frame(t), 0);
    EXPECT_EQ(t.Code(), SOB_Tank::Approaching);
    ASSERT_TRUE(RunTo(t, SOB_Tank::Staying, 600));
    ASSERT_EQ(Frames(t, 30), 0);
    EXPECT_EQ(t.Code(), SOB_Tank::Staying);
    ASSERT_TRUE(RunTo(t, SOB_Tank::Waiting, 100));
    EXPECT_EQ(scenario->SquadronOfSection(2049)->infiltratedCount, 1);

    Read(fg::TankEntryText(2048, 10, 10, "3", infiltrate) + WaitingEnemy(2049, 14, 10));
    SOB_Tank& dies = Member(2048);
    ASSERT_EQ(Frames(dies, 5), 0);
    ASSERT_EQ(dies.Code(), SOB_Tank::Approaching);
    Member(2049).Die();
    ASSERT_EQ(Frame(dies), 0);
    EXPECT_EQ(dies.orderIndex, 1);
    EXPECT_EQ(dies.Code(), SOB_Tank::WaitStart);

    SOB_Tank& nobody = Tank(10, 10, {{"o0typ", "10"}, {"o0vel", "100"}, {"o0ene", "4000"}, {"o0dur", "2"},
                                     {"o1typ", "1"},  {"o1dur", "1000"}});
    ASSERT_EQ(nobody.Code(), SOB_Tank::InfiltrateStart);
    ASSERT_EQ(Frame(nobody), 0);
    EXPECT_EQ(nobody.orderIndex, 1);
}

// The fixed gun fires only within its cone: a target ahead of the hull on
// the run draws shots; one beside it leaves the gun resting and silent.
TEST_F(TankTest, TheFixedGunFiresOnlyWithinItsCone)
{
    const struct {
        float dx, dy;
        bool fires;
    } cases[] = {{0.0f, 900.0f, true}, {900.0f, 0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        SOB_Tank& t = Tank(10, 10, {{"o0typ", "1"}, {"o0dur", "1000"}}, "3");
        const Vector& p = t.Node().position;
        TestObject& enemy = Enemy(Vector(p.x + c.dx, p.y + c.dy, p.z + 40.0f));
        t.lock.Lock(&enemy);
        t.tankState.Set(scenario->Time(), SOB_Tank::Running);
        t.attackTime = 100.0f;
        t.attackSpeed = 0.0f;
        std::int32_t shotsFired = 0;
        for (int f = 0; f < 40; ++f) {
            t.AimFixedGun();
            shotsFired += t.FireFixedGun();
            scenario->SetTime(scenario->Time() + Dt);
            t.time = scenario->Time();
            t.Node().UpdateTransform(0);
        }
        EXPECT_EQ(shotsFired > 0, c.fires);
        if (!c.fires) {
            EXPECT_NEAR(t.gunNode->pitch.value, 0.0f, 0.01f);
        }
    }
}

// Shock first: the tank reports disabled once, brakes and stands after
// 5 s (770) without moving; a kinetic hit then destroys it in its sequence
// (2304-2310, about 2.0 s) and the update reports it finished.
TEST_F(TankTest, DisabledThenDestroyed)
{
    SOB_Tank& t = Tank(10, 10, {{"o0typ", "2"}, {"o0refx", "20"}, {"o0refy", "10"}, {"o0vel", "100"}});
    ASSERT_EQ(Frames(t, 40), 0);
    t.defense.Shock(0).Lose(fg::tank::ShockShield);
    ASSERT_EQ(Frame(t), 0);
    // 768 reports and moves on in the same frame.
    EXPECT_EQ(t.tankState.previousCode, SOB_Tank::DisabledStart);
    EXPECT_EQ(t.Code(), SOB_Tank::Stopping);
    EXPECT_EQ(scenario->SquadronOfSection(2048)->disabledCount, 1);
    ASSERT_EQ(Frames(t, 99), 0);
    EXPECT_EQ(t.Code(), SOB_Tank::Stopping);
    ASSERT_EQ(Frames(t, 3), 0);
    EXPECT_EQ(t.Code(), SOB_Tank::Stopped);
    EXPECT_NEAR(t.Node().speed, 0.0f, 1.0f);
    const Vector stood = t.Node().position;
    ASSERT_EQ(Frames(t, 100), 0);
    EXPECT_EQ(t.Node().position.x, stood.x);
    EXPECT_EQ(scenario->SquadronOfSection(2048)->disabledCount, 1);

    t.defense.Kinetic(0).Lose(fg::tank::KineticShield);
    std::vector<std::int32_t> codes;
    int frames = 0;
    std::int32_t done = 0;
    while (done == 0 && frames < 200) {
        done = Frame(t);
        ++frames;
        if (codes.empty() || codes.back() != t.Code())
            codes.push_back(t.Code());
    }
    ASSERT_EQ(done, 1);
    EXPECT_EQ(codes, (std::vector<std::int32_t>{2305, 2306, 2307, 2308, 2309, 2310}));
    EXPECT_NEAR(frames * Dt, 2.0f, 0.35f);
    EXPECT_EQ(t.state, ScenarioObject::Destroyed);
    EXPECT_EQ(t.Park(scenario->Time()), 0);
}

// Both shields spent in one frame: destroyed (2304 played at once), not
// disabled.
TEST_F(TankTest, BothShieldsAtOnceDestroy)
{
    SOB_Tank& t = Tank(10, 10, {{"o0typ", "1"}, {"o0dur", "100"}});
    ASSERT_EQ(Frame(t), 0);
    t.defense.Shock(0).Lose(fg::tank::ShockShield);
    t.defense.Kinetic(0).Lose(fg::tank::KineticShield);
    ASSERT_EQ(Frame(t), 0);
    EXPECT_EQ(t.tankState.previousCode, SOB_Tank::DestroyedStart);
    EXPECT_EQ(t.Code(), SOB_Tank::DestroyedStart + 1);
    EXPECT_EQ(scenario->SquadronOfSection(2048)->disabledCount, 0);
}

// A parked tank (2560) ignores damage; woken, it restarts its current
// order from its first state.
TEST_F(TankTest, AParkedTankIgnoresDamageAndRestartsItsOrder)
{
    SOB_Tank& t = Tank(10, 10, {{"o0typ", "1"}, {"o0dur", "4"}, {"o1typ", "2"}, {"o1refx", "20"}, {"o1refy", "10"},
                                {"o1vel", "50"}});
    ASSERT_EQ(Frame(t), 0);
    EXPECT_EQ(t.tankState.previousCode, SOB_Tank::WaitStart);
    EXPECT_EQ(t.Code(), SOB_Tank::Waiting);
    ASSERT_EQ(Frames(t, 39), 0);
    EXPECT_NEAR(t.waitTimeLeft, 2.0f, 0.06f);
    EXPECT_EQ(t.Park(scenario->Time()), 1);
    EXPECT_EQ(t.Code(), SOB_Tank::Parked);
    t.defense.Shock(0).Lose(fg::tank::ShockShield);
    t.defense.Kinetic(0).Lose(fg::tank::KineticShield);
    ASSERT_EQ(Frames(t, 20), 0);
    EXPECT_EQ(t.Code(), SOB_Tank::Parked);
    EXPECT_EQ(t.Wake(scenario->Time()), 1);
    EXPECT_EQ(t.orderIndex, 0);
    EXPECT_EQ(t.Code(), SOB_Tank::WaitStart);
}

} // namespace

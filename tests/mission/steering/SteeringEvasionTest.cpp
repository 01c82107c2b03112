// Evasion points and turns, the attacker of a hit and the lock on it, the
// place beside another model, the arrival speed and the state words.
#include "mission/steering/SteeringHelper.h"

#include "base/strings/TextString.h"
#include "engine3d/math/Angle.h"
#include "engine3d/math/Random.h"
#include "mission/objects/SOB_State.h"
#include "mission/sensors/OrderSensor.h"
#include "mission/sensors/TargetLock.h"
#include "mission/shared/FightText.h"
#include "tests/mission/sensors/SensorTestSupport.h"

#include <cmath>

namespace {

using objecttest::TestObject;

constexpr float Pi = Angle::kPi;
constexpr float Degree = Pi / 180.0f;
using SO = ScenarioObject;

class SteeringEvasionTest : public sensortest::SensorTest {
protected:
    void SetUp() override
    {
        SensorTest::SetUp();
        MakeScenario(false);
        SeedRand(12345);
    }
    SteeringHelper steering;
};

// A shot or torpedo that knows who fired it.
class Projectile : public TestObject {
public:
    Projectile(std::uint32_t kindBit, ScenarioObject* from) : TestObject(kindBit, 2), shooter(from) {}
    ScenarioObject* Originator() const override { return shooter; }
    ScenarioObject* shooter;
};

// An object with a behaviour state.
class Behaving : public TestObject {
public:
    explicit Behaving(std::uint32_t kindBit) : TestObject(kindBit, 2) {}
    const SOB_State* BehaviourState() const override { return &state; }
    SOB_State state;
};

float HorizontalDistance(const Vector& a, const Vector& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

TEST_F(SteeringEvasionTest, EvasionPointsLieInTheCircleAwayFromTheOldPointAndInTheBand)
{
    // The flat floor lies at 720; the band 100 .. 300 above it.
    const Vector centre(20000.0f, 20000.0f, 0.0f);
    const float r = 2000.0f;
    for (int i = 0; i < 200; ++i) {
        const Vector away(20000.0f + static_cast<float>(i % 7) * 100.0f, 20000.0f, i % 2 ? 50000.0f : -50000.0f);
        Vector out(0.0f, 0.0f, 0.0f);
        steering.RandomEvasionPoint(*scenario->GetSurface(), centre, r, 100.0f, 300.0f, away, out);
        EXPECT_LE(HorizontalDistance(out, centre), r);
        EXPECT_EQ(out.z, i % 2 ? 1020.0f : 820.0f);
        Vector near(0.0f, 0.0f, 77.0f);
        steering.RandomPointNear(centre, r, away, near);
        EXPECT_LE(HorizontalDistance(near, centre), r);
        EXPECT_EQ(near.z, 77.0f); // z is not touched
    }
}

TEST_F(SteeringEvasionTest, ThePointNearTriesThreeTimesAtMost)
{
    // Radius 0: every try lies on the away point itself, never farther than
    // 0.3 r; three tries of two draws each, the last one kept.
    const Vector centre(1000.0f, 1000.0f, 0.0f);
    const std::uint32_t state = GetRandState();
    for (int i = 0; i < 6; ++i)
        Rand();
    const std::uint32_t afterSix = GetRandState();
    SetRandState(state);
    Vector out(0.0f, 0.0f, 0.0f);
    steering.RandomPointNear(centre, 0.0f, centre, out);
    EXPECT_EQ(out.x, 1000.0f);
    EXPECT_EQ(out.y, 1000.0f);
    EXPECT_EQ(GetRandState(), afterSix);
    // A large radius with the away point far outside: the first try holds.
    SetRandState(state);
    Rand();
    Rand();
    const std::uint32_t afterTwo = GetRandState();
    SetRandState(state);
    steering.RandomPointNear(centre, 100.0f, Vector(90000.0f, 0.0f, 0.0f), out);
    EXPECT_EQ(GetRandState(), afterTwo);
}

TEST_F(SteeringEvasionTest, RandomTurnsAreHeldToTheHalfCircleOfTheSectorCode)
{
    struct Case {
        std::int32_t code;
        float heading, side; // degrees; side 1 left, -1 right
        float expectHeading, expectSide;
    };
    // Every turn is 15 to 90 degrees, so each start below ends in a known
    // quadrant.
    const Case cases[] = {
        {0, 80.0f, 1.0f, 90.0f, -1.0f},   // around north: left edge crossed
        {0, -80.0f, -1.0f, -90.0f, 1.0f}, // right edge crossed
        {2, -10.0f, 1.0f, 0.0f, -1.0f},   // around east: north edge
        {4, -100.0f, 1.0f, -90.0f, -1.0f}, // around south: east edge
        {6, 170.0f, 1.0f, 90.0f, -1.0f},  // around west: quadrant 2 goes back to west, not to the edge
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 20; ++i) {
            float heading = c.heading * Degree;
            float side = c.side;
            steering.RandomTurn(heading, side, c.code);
            EXPECT_FLOAT_EQ(heading, c.expectHeading * Degree) << c.code << " " << c.heading;
            EXPECT_EQ(side, c.expectSide);
        }
    }
    // After the clamp at +90 with side -1 the next turn goes right, into
    // quadrant 0, which code 0 leaves alone (side 0).
    float heading = 90.0f * Degree;
    float side = -1.0f;
    steering.RandomTurn(heading, side, 0);
    EXPECT_GE(heading, 0.0f);
    EXPECT_LE(heading, 75.0f * Degree + 1e-5f);
    EXPECT_EQ(side, 0.0f);
}

TEST_F(SteeringEvasionTest, CodeOneNeverClampsAndHeadingsWrapAtAQuarterTurn)
{
    int left = 0;
    for (int i = 0; i < 200; ++i) {
        // From 150 degrees to the left: 165 .. 240, held as -195 .. -120.
        float heading = 150.0f * Degree;
        float side = 1.0f;
        steering.RandomTurn(heading, side, 1);
        EXPECT_LT(heading, -Pi / 2.0f);
        const float turn = heading + 2.0f * Pi - 150.0f * Degree;
        EXPECT_GE(turn, 15.0f * Degree - 1e-5f);
        EXPECT_LE(turn, 90.0f * Degree + 1e-5f);
        EXPECT_EQ(side, 0.0f);
        // Side 0 picks either way.
        float free = 0.0f;
        float freeSide = 0.0f;
        steering.RandomTurn(free, freeSide, 3);
        left += free > 0.0f ? 1 : 0;
    }
    EXPECT_GT(left, 50);
    EXPECT_LT(left, 150);
    // A heading of -100 degrees turned right by at least 15 is held above
    // +180 (as -260 + 360 would not be: the bound is -pi/2).
    float heading = -100.0f * Degree;
    float side = -1.0f;
    steering.RandomTurn(heading, side, 1);
    EXPECT_GT(heading, Pi);
}

TEST_F(SteeringEvasionTest, TheAttackerIsTheShooterOfAShotOrTorpedoThatHitThisFrame)
{
    TestObject& target = Make({1000.0f, 1000.0f, 2000.0f}, SO::KindGunTower, 1);
    TestObject& shooter = Make({3000.0f, 1000.0f, 2000.0f}, SO::KindCraft, 2);
    Projectile shot(SO::KindShot, &shooter);
    Projectile torpedo(SO::KindTorpedo, &shooter);
    TestObject& rammer = Make({1100.0f, 1000.0f, 2000.0f}, SO::KindCraft, 2);
    EXPECT_EQ(steering.SensedTarget(target), nullptr);
    target.contactPartner = &shot;
    EXPECT_EQ(steering.SensedTarget(target), nullptr); // no change of the hull
    target.defense.Kinetic(0).change = -10;
    EXPECT_EQ(steering.SensedTarget(target), &shooter);
    target.contactPartner = &torpedo;
    EXPECT_EQ(steering.SensedTarget(target), &shooter);
    target.contactPartner = &rammer;
    EXPECT_EQ(steering.SensedTarget(target), nullptr);
}

TEST_F(SteeringEvasionTest, TheLockTakesTheNearerOfTheAttackerAndTheCurrentTarget)
{
    scenario->SetAttitude(1, 2, 2);
    TestObject& tower = Make({1000.0f, 1000.0f, 2000.0f}, SO::KindGunTower, 1);
    TestObject& shooter = Make({3000.0f, 1000.0f, 2000.0f}, SO::KindCraft, 2);
    TestObject& nearer = Make({1500.0f, 1000.0f, 2000.0f}, SO::KindCraft, 2);
    Projectile shot(SO::KindShot, &shooter);
    OrderSensor sensor;
    sensor.SetOwner(&tower);
    sensor.SetKindAndRange(OrderSensor::Active, 3200.0f);
    TargetLock lock;
    lock.SetOwner(&tower);
    // Not hit: 0, the lock untouched.
    EXPECT_EQ(steering.LockSensedTarget(tower, sensor, lock), 0);
    tower.contactPartner = &shot;
    tower.defense.Kinetic(0).change = -10;
    EXPECT_EQ(steering.LockSensedTarget(tower, sensor, lock), 1);
    EXPECT_EQ(lock.target, &shooter);
    // A nearer target already locked stays.
    lock.Lock(&nearer);
    EXPECT_EQ(steering.LockSensedTarget(tower, sensor, lock), 1);
    EXPECT_EQ(lock.target, &nearer);
    // An attacker the sensor does not sense (out of range) is not taken.
    sensor.range = 1000.0f;
    lock.Lock(nullptr);
    EXPECT_EQ(steering.LockSensedTarget(tower, sensor, lock), 0);
    EXPECT_EQ(lock.target, nullptr);
}

TEST_F(SteeringEvasionTest, TheContactOffsetPutsTheBoxesSideBySide)
{
    // A: box -10 .. 10 at (1000, 0, 0); B: box -5 .. 5. Per axis: direction
    // below 0: d + A's min - B's max; else d + A's max - B's min.
    TestObject& a = Make({1000.0f, 0.0f, 0.0f}, SO::KindCraft, 1, 10.0f);
    TestObject& b = Make({0.0f, 0.0f, 0.0f}, SO::KindCraft, 1, 5.0f);
    Vector out;
    steering.ContactOffset(a.Node(), b.Node(), {-2.0f, 3.0f, 0.0f}, out);
    EXPECT_FLOAT_EQ(out.x, 1000.0f - 17.0f);
    EXPECT_FLOAT_EQ(out.y, 18.0f);
    EXPECT_FLOAT_EQ(out.z, 15.0f);
    // Turned with A: A's y axis points west after a quarter turn left.
    const Vector turned(Pi / 2.0f, 0.0f, 0.0f);
    a.Node().SetOrientation(&turned, nullptr, 0.0f);
    steering.ContactOffset(a.Node(), b.Node(), {0.0f, 1.0f, 0.0f}, out);
    EXPECT_NEAR(out.x, 1000.0f - 16.0f, 1e-3f);
    EXPECT_NEAR(out.y, 15.0f, 1e-3f);
    // Without a model nothing is written.
    b.Node().SetModel(nullptr);
    Vector untouched(1.0f, 2.0f, 3.0f);
    steering.ContactOffset(a.Node(), b.Node(), {0.0f, 1.0f, 0.0f}, untouched);
    EXPECT_EQ(untouched.x, 1.0f);
}

TEST_F(SteeringEvasionTest, ArrivalSlowsDownWithinTwoCellsOrTwoRadii)
{
    // Cells of 640: R = 1280 for a small object, 2 x radius for a big one.
    TestObject& small = Make({10000.0f, 10000.0f, 2000.0f}, SO::KindCraft, 1, 40.0f);
    const Vector at = small.Node().position;
    EXPECT_EQ(steering.ArrivalSpeed(small, at, 300.0f), 0.0f);
    EXPECT_FLOAT_EQ(steering.ArrivalSpeed(small, at + Vector(640.0f, 0.0f, 0.0f), 300.0f), 150.0f);
    EXPECT_FLOAT_EQ(steering.ArrivalSpeed(small, at + Vector(0.0f, 0.0f, 1280.0f), 300.0f), 300.0f);
    EXPECT_FLOAT_EQ(steering.ArrivalSpeed(small, at + Vector(5000.0f, 0.0f, 0.0f), 300.0f), 300.0f);
    TestObject& big = Make({20000.0f, 10000.0f, 2000.0f}, SO::KindCraft, 1, 40.0f);
    big.Node().radius = 1000.0f;
    EXPECT_FLOAT_EQ(steering.ArrivalSpeed(big, big.Node().position + Vector(1000.0f, 0.0f, 0.0f), 300.0f), 150.0f);
}

TEST_F(SteeringEvasionTest, StateWordsByKindAndMode)
{
    struct Case {
        std::uint32_t kind;
        std::int32_t mode, text;
    };
    const Case cases[] = {
        {SO::KindExplosion, 0, 72},     {SO::KindExplosion, 1, 0},     {SO::KindDebris, 4, 76},
        {SO::KindTorpedo, 2, 78},       {SO::KindTorpedo, 3, 0},       {SO::KindGunTower, 3, 81},
        {SO::KindTurret, 4, 72},        {SO::KindTank, 6, 83},         {SO::KindCraft, 8, 84},
        {SO::KindBomber, 9, 72},        {SO::KindTube, 1, 72},         {SO::KindGroundVehicle, 5, 84},
        {SO::KindMine, 1, 85},          {SO::KindTorpedoTower, 2, 81}, {SO::KindTorpedoTurret, 4, 87},
        {SO::KindGunTurret, 3, 88},     {SO::KindModuleBlock, 3, 80},  {SO::KindCargoShip, 0, 0},
        {SO::KindShot, 0, 0},           {SO::KindBubble, 0, 0},        {SO::KindTrash, 0, 0},
        {SO::KindNavpoint, 0, 0},       {SO::KindTriggerZone, 0, 0},   {SO::KindCraft, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SteeringHelper::KindTextNumber(c.kind, c.mode), c.text) << c.kind << " " << c.mode;
}

TEST_F(SteeringEvasionTest, KindNameGivesTheFightTextOfTheObjectsMode)
{
    testsupport::ScratchDirectory::WriteText("txt/fightext.des", "[Text]\nText79 = patrol\nText80 = attack\n");
    FightText::CreateTable();
    Behaving tower(SO::KindGunTower);
    TextString out("unchanged");
    tower.state.Set(0.0f, 256 + 3); // mode 1
    EXPECT_EQ(steering.KindName(out, tower), 1);
    EXPECT_STREQ(out.CStr(), "attack");
    tower.state.Set(0.0f, 0);
    EXPECT_EQ(steering.KindName(out, tower), 1);
    EXPECT_STREQ(out.CStr(), "patrol");
    Behaving cargo(SO::KindCargoShip);
    TextString kept("kept");
    EXPECT_EQ(steering.KindName(kept, cargo), 0);
    EXPECT_STREQ(kept.CStr(), "kept");
    // A kind without a behaviour state has no word.
    TestObject plain(SO::KindGunTower);
    EXPECT_EQ(steering.KindName(kept, plain), 0);
    FightText::DestroyTable();
}

} // namespace

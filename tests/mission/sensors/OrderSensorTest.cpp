// The perception of the computer-controlled objects: the five sensor kinds,
// the noise of an active sensor, the scans over the snapshot and the choice
// of the nearer object.
#include "mission/sensors/OrderSensor.h"

#include "base/description/DescriptionReader.h"
#include "tests/mission/sensors/SensorTestSupport.h"
#include "tools/fixturegen/SurfaceFixtures.h"

#include <cmath>

namespace {

using objecttest::TestObject;
using SO = ScenarioObject;
namespace demo = fixturegen::demosurface;

// Parties: the owner's 1, its enemies 2 (attitude 2), its friends 3.
constexpr std::int32_t Own = 1, Enemy = 2, Friend = 3;

class OrderSensorTest : public sensortest::SensorTest {
protected:
    void SetUp() override
    {
        SensorTest::SetUp();
        MakeScenario(false);
        scenario->SetAttitude(Own, Enemy, 2);
        scenario->SetAttitude(Own, Friend, 0);
        scenario->SetTime(10.0f);
    }
    // An owner over the flat floor at (x0, y0) with its sensor.
    TestObject& Owner(std::int32_t kind, float range)
    {
        TestObject& owner = Make(Origin, SO::KindGunTower, Own);
        sensor.SetOwner(&owner);
        sensor.SetKindAndRange(kind, range);
        return owner;
    }
    TestObject& At(float dx, std::uint32_t kindBit = SO::KindCraft, std::int32_t party = Enemy, float noise = 0.0f,
                   std::int32_t subKind = 0)
    {
        TestObject& object = Make(Origin + Vector(dx, 0.0f, 0.0f), kindBit, party);
        object.noise = noise;
        object.subKind = subKind;
        return object;
    }
    const Vector Origin{100.0f * 640.0f, 100.0f * 640.0f, 2000.0f};
    OrderSensor sensor;
};

TEST_F(OrderSensorTest, ANewSensorListensOutTo3200WithoutOwnerOrTarget)
{
    OrderSensor fresh;
    EXPECT_EQ(fresh.kind, OrderSensor::Listening);
    EXPECT_EQ(fresh.owner, nullptr);
    EXPECT_EQ(fresh.target, nullptr);
    EXPECT_EQ(fresh.baseRange, 3200.0f);
    EXPECT_EQ(fresh.range, 3200.0f);
    EXPECT_FLOAT_EQ(fresh.noiseThreshold, 1500.0f / (3200.0f * 3200.0f));
    EXPECT_EQ(fresh.kindMask, 0x1C7C70u);
    EXPECT_EQ(fresh.lastScanTime, 0.0f);
    EXPECT_EQ(fresh.scanInterval, 1.5f);
    // Without owner nothing is perceived, found or compared.
    TestObject& other = At(10.0f);
    EXPECT_EQ(fresh.Senses(&other, 2), 0);
    EXPECT_EQ(fresh.ScanTargets(2), nullptr);
    EXPECT_EQ(fresh.Nearer(&other, nullptr), nullptr);
}

TEST_F(OrderSensorTest, TheActiveKindMakesItsOwnerLouderWhileItIsOn)
{
    TestObject& owner = Owner(OrderSensor::Listening, 3200.0f);
    owner.noise = 1000.0f;
    struct Step {
        std::int32_t kind;
        float noise;
        float interval;
    };
    // 1 -> 2 adds 500, 2 -> 1 takes it away; 2 -> 99 keeps it, 99 -> 2 adds
    // nothing more; 2 -> 3 takes it away; 4 keeps the interval of the decoy
    // kinds; an unknown kind keeps the interval it had.
    const Step steps[] = {{2, 1500.0f, 1.5f}, {1, 1000.0f, 1.5f}, {2, 1500.0f, 1.5f}, {99, 1500.0f, 1.5f},
                          {2, 1500.0f, 1.5f}, {2, 1500.0f, 1.5f}, {3, 1000.0f, 0.7f}, {4, 1000.0f, 0.7f},
                          {7, 1000.0f, 0.7f}, {0, 1000.0f, 1.5f}};
    for (const Step& step : steps) {
        sensor.SetKindAndRange(step.kind, 1000.0f);
        EXPECT_EQ(owner.noise, step.noise) << "kind " << step.kind;
        EXPECT_EQ(sensor.scanInterval, step.interval) << "kind " << step.kind;
    }
}

TEST_F(OrderSensorTest, TheDescriptionGivesKindAndRangeInUnitsOf32)
{
    TestObject& owner = Owner(OrderSensor::Listening, 3200.0f);
    testsupport::ScratchDirectory::WriteText("squad.des", "[Squadron2048]\r\nsen=2\r\nsenr=100\r\n");
    DescriptionReader reader;
    ASSERT_TRUE(reader.Load("squad.des"));
    ASSERT_TRUE(reader.SelectSection("Squadron2048"));
    sensor.ParseDescription(reader);
    EXPECT_EQ(sensor.kind, OrderSensor::Active);
    EXPECT_EQ(sensor.baseRange, 3200.0f);
    EXPECT_EQ(sensor.range, 3200.0f);
    EXPECT_EQ(owner.noise, 500.0f);
}

TEST_F(OrderSensorTest, ListeningHearsByNoiseOverDistanceSquared)
{
    Owner(OrderSensor::Listening, 3200.0f);
    struct Case {
        float distance;
        float noise;
        std::int32_t heard;
    };
    // Noise 1500 is heard out to the full range, noise 500 out to
    // 3200 x sqrt(1/3) = 1847.5, a silent object never.
    const Case cases[] = {{3199.0f, 1500.0f, 1}, {3200.0f, 1500.0f, 0}, {1846.0f, 500.0f, 1},
                          {1849.0f, 500.0f, 0},  {10.0f, 0.0f, 0},      {3300.0f, 1e9f, 0}};
    for (const Case& c : cases) {
        TestObject& x = At(c.distance, SO::KindCraft, Enemy, c.noise);
        EXPECT_EQ(sensor.Senses(&x, 2), c.heard) << c.distance << " " << c.noise;
        x.state = SO::Destroyed;
    }
}

TEST_F(OrderSensorTest, SensesAsksForTheRelationAndLife)
{
    Owner(OrderSensor::Active, 3200.0f);
    TestObject& enemy = At(100.0f, SO::KindCraft, Enemy);
    TestObject& friendly = At(100.0f, SO::KindCraft, Friend);
    // Party 10 lies outside the attitude matrix: the lookup answers 0
    // (friendly) for it.
    TestObject& nobody = At(100.0f, SO::KindCraft, SO::NoParty);
    EXPECT_EQ(sensor.Senses(&enemy, 2), 1);
    EXPECT_EQ(sensor.Senses(&friendly, 2), 0);
    EXPECT_EQ(sensor.Senses(&friendly, 0), 1);
    EXPECT_EQ(sensor.Senses(&nobody, 2), 0);
    EXPECT_EQ(sensor.Senses(&nobody, 0), 1);
    EXPECT_EQ(sensor.Senses(nullptr, 2), 0);
    enemy.state = SO::Destroyed;
    EXPECT_EQ(sensor.Senses(&enemy, 2), 0);
    enemy.state = SO::Alive;
    // Range is strict; the working range counts, not the base range.
    TestObject& far = At(3200.0f);
    EXPECT_EQ(sensor.Senses(&far, 2), 0);
    sensor.range = 6400.0f;
    EXPECT_EQ(sensor.Senses(&far, 2), 1);
    sensor.SetKindAndRange(OrderSensor::Off, 6400.0f);
    EXPECT_EQ(sensor.Senses(&enemy, 2), 0);
    sensor.SetKindAndRange(5, 6400.0f);
    EXPECT_EQ(sensor.Senses(&enemy, 2), 0);
}

TEST_F(OrderSensorTest, DecoyKindsTakeOnlyTheBuzzers56And57)
{
    Owner(OrderSensor::Decoy, 3200.0f);
    const std::int32_t subKinds[] = {55, 56, 57, 58, 59, 60};
    const std::int32_t sensed[] = {0, 1, 1, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        TestObject& x = At(500.0f, SO::KindDebris, Enemy, 0.0f, subKinds[i]);
        EXPECT_EQ(sensor.Senses(&x, 2), sensed[i]) << subKinds[i];
        // Senses still asks for the relation.
        x.party = Friend;
        EXPECT_EQ(sensor.Senses(&x, 2), 0);
        x.state = SO::Destroyed;
    }
    // Listening with decoys hears a buzzer whatever its noise, and the rest
    // by their noise.
    sensor.SetKindAndRange(OrderSensor::ListeningWithDecoys, 3200.0f);
    TestObject& buzzer = At(3000.0f, SO::KindDebris, Enemy, 0.0f, 57);
    TestObject& quiet = At(3000.0f, SO::KindCraft, Enemy, 500.0f);
    TestObject& loud = At(3000.0f, SO::KindCraft, Enemy, 1500.0f);
    EXPECT_EQ(sensor.Senses(&buzzer, 2), 1);
    EXPECT_EQ(sensor.Senses(&quiet, 2), 0);
    EXPECT_EQ(sensor.Senses(&loud, 2), 1);
}

TEST_F(OrderSensorTest, SightNeedsAClearLineBetweenTheRaisedPoints)
{
    // The flat floor lies at 720. Both nodes 10 units under it: the line
    // between the origins runs under the floor, but raised by half the node
    // radius (the box of half side 40 has radius 69.3) it runs above.
    TestObject& owner = Owner(OrderSensor::Sight, 3200.0f);
    const Vector low(Origin.x, Origin.y, 710.0f);
    owner.SetMotion(&low, nullptr, 0.0f);
    TestObject& x = At(1500.0f);
    const Vector lowX(Origin.x + 1500.0f, Origin.y, 710.0f);
    x.SetMotion(&lowX, nullptr, 0.0f);
    ASSERT_GT(0.5f * owner.Node().radius, 10.0f);
    EXPECT_EQ(sensor.Senses(&x, 2), 1);
    // Smaller nodes are raised too little: the floor cuts the line.
    owner.Node().radius = 10.0f;
    x.Node().radius = 10.0f;
    EXPECT_EQ(sensor.Senses(&x, 2), 0);
}

class DemoFloorSensorTest : public sensortest::SensorTest {};

TEST_F(DemoFloorSensorTest, TheRidgeBlocksSightAndTheScanTakesTheNearestInSight)
{
    MakeScenario(true);
    scenario->SetAttitude(Own, Enemy, 2);
    scenario->SetTime(10.0f);
    const float y = 128.5f * demo::CellSize;
    const float westX = (demo::RidgeX - demo::RidgeHalfWidth - 8) * demo::CellSize;
    const float eastX = (demo::RidgeX + demo::RidgeHalfWidth + 8) * demo::CellSize;
    const float low = 2000.0f; // above the plain (720), below the ridge
    // Far above the ridge's top (150 x 36 = 5400): every line from there to
    // the other side clears it.
    const float high = 20000.0f;
    TestObject& owner = Make({westX, y, low}, SO::KindGunTower, Own);
    TestObject& behindRidge = Make({eastX, y, low}, SO::KindCraft, Enemy);
    TestObject& aboveRidge = Make({eastX + 640.0f, y, high}, SO::KindCraft, Enemy);
    OrderSensor sensor;
    sensor.SetOwner(&owner);
    sensor.SetKindAndRange(OrderSensor::Sight, 40000.0f);
    EXPECT_EQ(sensor.Senses(&behindRidge, 2), 0);
    // From above the ridge both are in sight.
    const Vector up(westX, y, high);
    owner.SetMotion(&up, nullptr, 0.0f);
    EXPECT_EQ(sensor.Senses(&behindRidge, 2), 1);
    EXPECT_EQ(sensor.Senses(&aboveRidge, 2), 1);
    // From the plain the nearer one hides behind the ridge: the scan takes
    // the farther one in sight.
    const Vector down(westX, y, low);
    owner.SetMotion(&down, nullptr, 0.0f);
    EXPECT_EQ(sensor.Senses(&aboveRidge, 2), 1);
    Activate();
    EXPECT_EQ(sensor.ScanTargets(2), &aboveRidge);
}

TEST_F(OrderSensorTest, ScansPickByKind)
{
    TestObject& owner = Owner(OrderSensor::Active, 3200.0f);
    TestObject& far = At(2000.0f);
    TestObject& nearFriend = At(100.0f, SO::KindCraft, Friend);
    TestObject& outOfMask = At(200.0f, SO::KindTrash);
    TestObject& nearEnemy = At(900.0f);
    TestObject& buzzer = At(1500.0f, SO::KindDebris, Friend, 0.0f, 56);
    TestObject& ownBuzzer = At(300.0f, SO::KindDebris, Own, 0.0f, 57);
    TestObject& other58 = At(50.0f, SO::KindDebris, Enemy, 0.0f, 58);
    (void)far, (void)nearFriend, (void)outOfMask, (void)buzzer, (void)other58;
    Activate();
    EXPECT_EQ(sensor.ScanTargets(2), &nearEnemy);
    EXPECT_EQ(sensor.lastScanTime, 10.0f);
    // The decoy kind takes the nearest buzzer of any party, the owner's
    // own included, and ignores 58 and 59.
    sensor.SetKindAndRange(OrderSensor::Decoy, 3200.0f);
    scenario->SetTime(20.0f);
    EXPECT_EQ(sensor.ScanTargets(2), &ownBuzzer);
    (void)owner;
}

TEST_F(OrderSensorTest, ListeningScansTakeTheLoudestAndPreferADecoy)
{
    Owner(OrderSensor::ListeningWithDecoys, 3200.0f);
    TestObject& loud = At(100.0f, SO::KindCraft, Enemy, 3000.0f);
    TestObject& buzzer = At(900.0f, SO::KindDebris, Enemy, 0.0f, 57);
    Activate();
    EXPECT_EQ(sensor.ScanTargets(2), &buzzer);
    // Without decoys the loudest by noise / d^2 (the silent buzzer is not
    // heard); then the plume of a torpedo, 500 / 20^2, is louder than 3000 /
    // 100^2, and heard though debris is outside the kind mask.
    sensor.SetKindAndRange(OrderSensor::Listening, 3200.0f);
    scenario->SetTime(20.0f);
    EXPECT_EQ(sensor.ScanTargets(2), &loud);
    TestObject& plume = At(20.0f, SO::KindDebris, Enemy, 500.0f, 60);
    Activate();
    scenario->SetTime(30.0f);
    EXPECT_EQ(sensor.ScanTargets(2), &plume);
    // Too quiet for the threshold: nothing, and the target is cleared.
    loud.noise = 0.0f;
    plume.noise = 0.0f;
    scenario->SetTime(40.0f);
    EXPECT_EQ(sensor.ScanTargets(2), nullptr);
    EXPECT_EQ(sensor.target, nullptr);
}

TEST_F(OrderSensorTest, EqualCandidatesGoToTheEarlierSnapshotEntry)
{
    Owner(OrderSensor::Active, 3200.0f);
    TestObject& first = At(700.0f);
    TestObject& second = At(-700.0f);
    Activate();
    EXPECT_EQ(sensor.ScanTargets(2), &first);
    // Nearer takes its second argument on equal distances.
    EXPECT_EQ(sensor.Nearer(&first, &second), &second);
    EXPECT_EQ(sensor.Nearer(&second, &first), &first);
    EXPECT_EQ(sensor.Nearer(&first, nullptr), &first);
    EXPECT_EQ(sensor.Nearer(nullptr, &second), &second);
    TestObject& closer = At(10.0f);
    EXPECT_EQ(sensor.Nearer(&closer, &first), &closer);
}

TEST_F(OrderSensorTest, AScanWithinTheIntervalKeepsTheFirstResultUnlessItDied)
{
    Owner(OrderSensor::Active, 3200.0f);
    TestObject& a = At(900.0f);
    Activate();
    ASSERT_EQ(sensor.ScanTargets(2), &a);
    // A nearer object arrives; within 1.5 s the scan is not repeated.
    TestObject& b = At(100.0f);
    Activate();
    scenario->SetTime(11.5f);
    EXPECT_EQ(sensor.ScanTargets(2), &a);
    a.state = SO::Destroyed;
    EXPECT_EQ(sensor.ScanTargets(2), nullptr);
    scenario->SetTime(11.6f);
    EXPECT_EQ(sensor.ScanTargets(2), &b);
    EXPECT_EQ(sensor.lastScanTime, 11.6f);
}

TEST_F(OrderSensorTest, FindTargetKeepsAPerceivedCandidateElseScans)
{
    Owner(OrderSensor::Active, 3200.0f);
    TestObject& a = At(900.0f);
    TestObject& b = At(2000.0f);
    Activate();
    EXPECT_EQ(sensor.FindTarget(&b, 2), &b);
    EXPECT_EQ(sensor.target, &b);
    EXPECT_EQ(sensor.lastScanTime, 0.0f); // no scan was needed
    b.state = SO::Destroyed;
    EXPECT_EQ(sensor.FindTarget(&b, 2), &a);
    sensor.SetKindAndRange(OrderSensor::Off, 3200.0f);
    EXPECT_EQ(sensor.FindTarget(&a, 2), nullptr);
    EXPECT_EQ(sensor.target, nullptr);
    // Off, the scan gives none and leaves the target.
    sensor.target = &a;
    EXPECT_EQ(sensor.ScanTargets(2), nullptr);
    EXPECT_EQ(sensor.target, &a);
}

} // namespace

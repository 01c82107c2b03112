// Ground vehicles: reading and birth on the ground, the order ring (and the
// ring of empty orders), go to and go to with the arrival report, the slope's
// speed and the pitch that follows the floor, the wait a parked vehicle
// restarts, trail puffs only while driving, infiltration beside a target,
// the disabled vehicle that freezes and the wreck sequence.
#include "objects/groundvehicle/SOB_GroundVehicle.h"
#include "objects/groundvehicle/SquadronGroundVehicle.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/model/ModelNode.h"
#include "mission/squadrons/SOB_Order.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "tests/mission/effects/EffectTestSupport.h"
#include "tests/terrain/support/SurfaceFixture.h"
#include "tools/fixturegen/GroundVehicleFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fg = fixturegen;
using Keys = std::vector<std::pair<std::string, std::string>>;

class GroundVehicleTest : public effecttest::EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        fg::DataSet data;
        fg::AddGroundVehicles(data);
        ASSERT_TRUE(data.WriteTo("."));
        SquadronRegistry::Clear();
        SquadronRegistry::Register(SquadronGroundVehicle::Type, &SquadronGroundVehicle::Create);
    }
    void TearDown() override
    {
        SquadronRegistry::Clear();
        EffectTest::TearDown();
    }
    // One vehicle at the cell with the orders, born over the floor given
    // (flat at 720 without one).
    SOB_GroundVehicle& Vehicle(int x, int y, const Keys& orders, const std::vector<std::uint8_t>* heights = nullptr)
    {
        objects.clear();
        if (heights != nullptr)
            MakeScenarioOver(*heights, 0.05f);
        else
            MakeScenario(false, 0.05f);
        AddEffectServers();
        testsupport::ScratchDirectory::WriteText("scenario.des", fg::GroundVehicleEntryText(2048, x, y, orders));
        DescriptionReader reader;
        reader.Load("scenario.des");
        scenario->ReadSquadrons(reader);
        squadron = scenario->SquadronOfSection(2048);
        // The birth condition is checked over three frames.
        for (int f = 0; f < 3; ++f) {
            scenario->SetTime(scenario->Time() + 0.05f);
            squadron->CheckBirth();
        }
        return *static_cast<SOB_GroundVehicle*>(squadron->Member(0));
    }
    std::int32_t Frames(SOB_GroundVehicle& v, int n)
    {
        for (int f = 0; f < n; ++f) {
            scenario->SetTime(scenario->Time() + scenario->TimeStep());
            v.defense.Update();
            if (v.Update(scenario->Time()) != 0)
                return 1;
        }
        return 0;
    }
    float Ground(float x, float y) { return scenario->GetSurface()->Query().GroundHeight(x, y); }
    static float Horizontal(const Vector& a, const Vector& b) { return std::hypot(a.x - b.x, a.y - b.y); }

    Squadron* squadron = nullptr;
};

// The member of the entry: kind 0x1000, sub-kind 141, the file's shields
// and limits (the climbing angles in radians), on the floor at the cell's
// centre, the first order of non-zero type started.
TEST_F(GroundVehicleTest, ReadAndBornOnTheGround)
{
    SOB_GroundVehicle& v = Vehicle(10, 12, {{"o2typ", "1"}, {"o2dur", "4"}});
    EXPECT_EQ(squadron->MemberCount(), 1);
    EXPECT_EQ(v.kind, ScenarioObject::KindGroundVehicle);
    EXPECT_EQ(v.subKind, SquadronGroundVehicle::SubKind);
    EXPECT_EQ(v.defense.Kinetic(0).strength, fg::gvehicle::HullShield);
    EXPECT_FLOAT_EQ(v.kinematics.maxVelocity, fg::gvehicle::MaxVelocity);
    // 35 degrees.
    EXPECT_NEAR(v.maxClimbingAngle, 0.6108652f, 1e-6f);
    EXPECT_NEAR(v.minClimbingAngle, -0.6108652f, 1e-6f);
    EXPECT_FLOAT_EQ(v.velocityDecrease, fg::gvehicle::VelocityDecrease);
    EXPECT_NE(v.shadow, nullptr);
    EXPECT_FLOAT_EQ(v.Node().position.x, 10.5f * 640.0f);
    EXPECT_FLOAT_EQ(v.Node().position.y, 12.5f * 640.0f);
    EXPECT_EQ(v.state, ScenarioObject::Alive);
    EXPECT_EQ(v.orderIndex, 2);
    EXPECT_EQ(v.vehicleState.code, SOB_GroundVehicle::WaitStart);
}

// The order ring: each type's start state; the types of other kinds are
// taken but leave the state; the ring wraps past 7.
TEST_F(GroundVehicleTest, TheOrderRing)
{
    const struct {
        const char* type;
        std::int32_t code;
    } cases[] = {{"1", 0}, {"2", 256}, {"3", 512}, {"9", 1024}, {"10", 1280}, {"4", 0}, {"7", 0}, {"11", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SOB_GroundVehicle& v = Vehicle(10, 10, {{"o0typ", "1"}, {"o0dur", "100"}, {"o5typ", c.type}});
        ASSERT_EQ(v.orderIndex, 0);
        v.NextOrder();
        EXPECT_EQ(v.orderIndex, 5);
        EXPECT_EQ(v.vehicleState.code, c.code);
        v.NextOrder();
        EXPECT_EQ(v.orderIndex, 0);
    }
}

// Mended: a ring of eight empty orders ends the search after one pass; the
// vehicle keeps its state and stands.
TEST_F(GroundVehicleTest, ARingOfEmptyOrdersEndsTheSearch)
{
    SOB_GroundVehicle& v = Vehicle(10, 10, {});
    EXPECT_EQ(v.vehicleState.code, 0);
    const std::int32_t index = v.orderIndex;
    v.NextOrder();
    EXPECT_EQ(v.orderIndex, index);
    EXPECT_EQ(v.vehicleState.code, 0);
    EXPECT_EQ(Frames(v, 40), 0);
    EXPECT_EQ(v.vehicleState.code, 1);
}

// Go to ends within MaxVelocity (120) of the cell centre horizontally; go
// to with arrival drives on to within the bounding radius and reports.
TEST_F(GroundVehicleTest, GoToAndGoToWithArrival)
{
    const struct {
        const char* type;
        bool reports;
    } cases[] = {{"2", false}, {"9", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SOB_GroundVehicle& v = Vehicle(10, 10,
                                       {{"o0typ", c.type}, {"o0refx", "12"}, {"o0refy", "10"}, {"o0vel", "100"},
                                        {"o1typ", "1"}, {"o1dur", "1000"}});
        const Vector goal(12.5f * 640.0f, 10.5f * 640.0f, 0.0f);
        int frames = 0;
        while (v.orderIndex == 0 && frames < 2000) {
            ASSERT_EQ(Frames(v, 1), 0);
            ++frames;
        }
        ASSERT_EQ(v.orderIndex, 1) << "never arrived";
        const float radius = c.reports ? v.Node().radius : fg::gvehicle::MaxVelocity;
        // The arrival test ran before this frame's drive of at most
        // MaxVelocity x dt.
        EXPECT_LT(Horizontal(v.Node().position, goal), radius + fg::gvehicle::MaxVelocity * 0.05f);
        if (!c.reports) {
            EXPECT_GT(Horizontal(v.Node().position, goal), v.Node().radius);
        }
        EXPECT_EQ(squadron->arrivedCount, c.reports ? 1 : 0);
    }
}

// Up a floor rising 36 per 640 along +x: the nose's climb c is the slope's
// sine (0.0561), the speed settles at 120 x (1 - 0.0561 x 0.8) = 114.6
// going up, and downhill at 120 x (1 + 0.0561 x 0.5) = 123.4 (the speed
// control settles a few per cent short of its aim, the same share both
// ways, so their ratio 0.929 is exact); every frame the vehicle stands on
// the floor.
TEST_F(GroundVehicleTest, OnASlopeTheSpeedFollowsTheClimb)
{
    const std::vector<std::uint8_t> slope = terraintest::Heights([](int x, int) { return 20 + x % 200; });
    const float sine = 36.0f / std::sqrt(640.0f * 640.0f + 36.0f * 36.0f);
    const struct {
        const char* from;
        const char* to;
        float speed;
        float climb;
    } cases[] = {{"10", "30", 120.0f * (1.0f - sine * 0.8f), sine}, {"30", "10", 120.0f * (1.0f + sine * 0.5f), -sine}};
    std::vector<float> speeds;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        SOB_GroundVehicle& v = Vehicle(std::stoi(c.from), 10,
                                       {{"o0typ", "2"}, {"o0refx", c.to}, {"o0refy", "10"}, {"o0vel", "100"}}, &slope);
        for (int f = 0; f < 200; ++f) {
            ASSERT_EQ(Frames(v, 1), 0);
            const Vector& p = v.Node().position;
            ASSERT_NEAR(p.z, Ground(p.x, p.y), 1.0f) << "frame " << f;
        }
        Vector forward(0.0f, 0.0f, 0.0f);
        v.Node().worldRotation.GetColumnY(forward);
        EXPECT_NEAR(forward.z, c.climb, 0.005f);
        EXPECT_NEAR(v.Node().speed, c.speed, 0.03f * c.speed);
        speeds.push_back(v.Node().speed);
    }
    ASSERT_EQ(speeds.size(), 2u);
    EXPECT_NEAR(speeds[0] / speeds[1], cases[0].speed / cases[1].speed, 0.002f);
}

// A parked vehicle wakes into its order from its first state: a wait
// half done starts again with its full dur.
TEST_F(GroundVehicleTest, AWokenVehicleRestartsItsWait)
{
    SOB_GroundVehicle& v = Vehicle(10, 10, {{"o0typ", "1"}, {"o0dur", "4"}, {"o1typ", "2"}, {"o1refx", "20"}, {"o1refy", "10"}, {"o1vel", "50"}});
    ASSERT_EQ(Frames(v, 40), 0);
    EXPECT_NEAR(v.waitTimeLeft, 2.0f, 0.06f);
    EXPECT_EQ(v.Park(scenario->Time()), 1);
    EXPECT_EQ(v.vehicleState.code, SOB_GroundVehicle::Parked);
    ASSERT_EQ(Frames(v, 100), 0);
    EXPECT_EQ(v.vehicleState.code, SOB_GroundVehicle::Parked);
    EXPECT_EQ(v.Wake(scenario->Time()), 1);
    EXPECT_EQ(v.orderIndex, 0);
    ASSERT_EQ(Frames(v, 1), 0);
    EXPECT_NEAR(v.waitTimeLeft, 4.0f - 0.05f, 1e-4f);
    // The whole 4 s again before it drives.
    ASSERT_EQ(Frames(v, 70), 0);
    EXPECT_EQ(v.orderIndex, 0);
    ASSERT_EQ(Frames(v, 15), 0);
    EXPECT_EQ(v.orderIndex, 1);
}

// Puffs only while driving: none in a wait, one every 0.16-0.30 s on a go
// to (variant 30, behind the vehicle, on the floor).
TEST_F(GroundVehicleTest, TrailPuffsOnlyWhileDriving)
{
    SOB_GroundVehicle& waiting = Vehicle(10, 10, {{"o0typ", "1"}, {"o0dur", "100"}});
    ASSERT_EQ(Frames(waiting, 60), 0);
    EXPECT_TRUE(LiveExplosions(SOB_GroundVehicle::TrailVariant).empty());
    SOB_GroundVehicle& v = Vehicle(10, 10, {{"o0typ", "2"}, {"o0refx", "20"}, {"o0refy", "10"}, {"o0vel", "100"}});
    ASSERT_EQ(Frames(v, 20), 0);
    // 1 s of driving: between 1 / 0.30 and 1 / 0.16 puffs, the first at once.
    const std::size_t puffs = LiveExplosions(SOB_GroundVehicle::TrailVariant).size();
    EXPECT_GE(puffs, 3u);
    EXPECT_LE(puffs, 7u);
}

// Shock first: the vehicle stops, reports disabled once and freezes after
// 5 s; its hull gone later, the whole wreck sequence plays (about 2.0 s)
// and the update reports it finished.
TEST_F(GroundVehicleTest, DisabledThenWrecked)
{
    SOB_GroundVehicle& v = Vehicle(10, 10, {{"o0typ", "2"}, {"o0refx", "20"}, {"o0refy", "10"}, {"o0vel", "100"}});
    ASSERT_EQ(Frames(v, 40), 0);
    v.defense.Shock(0).Lose(fg::gvehicle::ShockShield);
    ASSERT_EQ(Frames(v, 1), 0);
    EXPECT_EQ(v.vehicleState.code, SOB_GroundVehicle::Stopping);
    EXPECT_EQ(squadron->disabledCount, 1);
    ASSERT_EQ(Frames(v, 99), 0);
    EXPECT_EQ(v.vehicleState.code, SOB_GroundVehicle::Stopping);
    ASSERT_EQ(Frames(v, 3), 0);
    EXPECT_EQ(v.vehicleState.code, SOB_GroundVehicle::Frozen);
    EXPECT_NEAR(v.Node().speed, 0.0f, 1.0f);
    const Vector frozen = v.Node().position;
    ASSERT_EQ(Frames(v, 100), 0);
    EXPECT_EQ(v.vehicleState.code, SOB_GroundVehicle::Frozen);
    EXPECT_EQ(v.Node().position.x, frozen.x);
    EXPECT_EQ(squadron->disabledCount, 1);

    v.defense.Kinetic(0).Lose(fg::gvehicle::HullShield);
    std::vector<std::int32_t> codes;
    int frames = 0;
    std::int32_t done = 0;
    while (done == 0 && frames < 200) {
        done = Frames(v, 1);
        ++frames;
        if (codes.empty() || codes.back() != v.vehicleState.code)
            codes.push_back(v.vehicleState.code);
    }
    ASSERT_EQ(done, 1);
    EXPECT_EQ(codes, (std::vector<std::int32_t>{1537, 1538, 1539, 1540, 1541, 1542}));
    // 0.4 + 0.5 + 0.4 + 0.3 + 0.4 = 2.0 s, each step a frame past its delay.
    EXPECT_NEAR(frames * 0.05f, 2.0f, 0.35f);
    EXPECT_EQ(v.state, ScenarioObject::Destroyed);
    EXPECT_EQ(v.Park(scenario->Time()), 0);
}

} // namespace

namespace {

// A patrol (rad 10: a circle of 320) whose vehicle is four cells away:
// every leg it picks from outside ends inside the circle (the leg's timer
// run out at once, twenty times over while the vehicle is still outside).
TEST_F(GroundVehicleTest, PatrolLegsFromOutsideEndInsideTheCircle)
{
    SOB_GroundVehicle& v = Vehicle(10, 10,
                                   {{"o0typ", "3"}, {"o0refx", "14"}, {"o0refy", "10"}, {"o0vel", "100"},
                                    {"o0mih", "0"}, {"o0mah", "0"}, {"o0rad", "10"}, {"o0dur", "900"}});
    ASSERT_EQ(Frames(v, 1), 0);
    ASSERT_EQ(v.vehicleState.code, SOB_GroundVehicle::Patrolling);
    const Vector centre(14.5f * 640.0f, 10.5f * 640.0f, 0.0f);
    EXPECT_FLOAT_EQ(v.patrolTarget.x, centre.x);
    for (int leg = 0; leg < 20; ++leg) {
        SCOPED_TRACE(leg);
        ASSERT_GT(Horizontal(v.Node().position, centre), 320.0f + 120.0f);
        const Vector before = v.patrolTarget;
        v.legTimeLeft = 0.0f;
        ASSERT_EQ(Frames(v, 1), 0);
        ASSERT_TRUE(v.patrolTarget.x != before.x || v.patrolTarget.y != before.y);
        EXPECT_LE(Horizontal(v.patrolTarget, centre), 320.0f * 1.0001f);
        // The next leg's time: its length at a quarter of the patrol speed.
        EXPECT_GT(v.legTimeLeft, (Horizontal(v.Node().position, centre) - 320.0f - 10.0f) / 30.0f);
    }
}

// Infiltration (order type 10): the vehicle drives to the approach point
// beside a member of the ene squadron (1280 -> 1281 -> 1282), and only
// while it stays within 1.5 of its radii of that point does the dur run
// down; pulled away it goes back to the approach (1281) with the time
// already spent kept; at the end the infiltration counts on the target's
// squadron (not its own) and the next order starts. An ene squadron with
// no live member ends the order at once.
TEST_F(GroundVehicleTest, InfiltrationCountsOnlyBesideTheTarget)
{
    objects.clear();
    MakeScenario(false, 0.05f);
    AddEffectServers();
    testsupport::ScratchDirectory::WriteText(
        "scenario.des",
        fg::GroundVehicleEntryText(2048, 10, 10,
                                   {{"o0typ", "10"}, {"o0vel", "100"}, {"o0mih", "0"}, {"o0mah", "0"},
                                    {"o0ene", "2049"}, {"o0dur", "2"}, {"o1typ", "1"}, {"o1dur", "1000"}}) +
            fg::GroundVehicleEntryText(2049, 14, 10, {{"o0typ", "1"}, {"o0dur", "100000"}}));
    DescriptionReader reader;
    reader.Load("scenario.des");
    scenario->ReadSquadrons(reader);
    Squadron& own = *scenario->SquadronOfSection(2048);
    Squadron& theirs = *scenario->SquadronOfSection(2049);
    for (int f = 0; f < 3; ++f) {
        scenario->SetTime(scenario->Time() + 0.05f);
        own.CheckBirth();
        theirs.CheckBirth();
    }
    auto& v = *static_cast<SOB_GroundVehicle*>(own.Member(0));
    ScenarioObject& target = *theirs.Member(0);
    EXPECT_EQ(v.vehicleState.code, SOB_GroundVehicle::InfiltrateStart);
    ASSERT_EQ(Frames(v, 1), 0);
    EXPECT_EQ(v.infiltrationTarget, &target);
    EXPECT_FLOAT_EQ(v.infiltrationTimeLeft, 2.0f);
    // Approach: the time stands still.
    int frames = 0;
    while (v.vehicleState.code != SOB_GroundVehicle::Staying && frames < 2000) {
        EXPECT_EQ(v.vehicleState.code, SOB_GroundVehicle::Approaching);
        EXPECT_FLOAT_EQ(v.infiltrationTimeLeft, 2.0f);
        ASSERT_EQ(Frames(v, 1), 0);
        ++frames;
    }
    ASSERT_EQ(v.vehicleState.code, SOB_GroundVehicle::Staying) << "never reached the target";
    // Beside the target, on the vehicle's side of it: just outside its hull.
    const float r = v.Node().radius;
    EXPECT_LT(Horizontal(v.Node().position, target.Node().position), target.Node().radius + 2.0f * r);
    EXPECT_LT(v.Node().position.x, target.Node().position.x);
    // One second beside it: half the time spent.
    ASSERT_EQ(Frames(v, 20), 0);
    EXPECT_NEAR(v.infiltrationTimeLeft, 1.0f, 0.051f);
    // The target moved 2 radii on (the approach point with it): back to the
    // approach, the time kept while it drives.
    target.Node().position.x += 2.0f * r + target.Node().radius;
    ASSERT_EQ(Frames(v, 1), 0);
    EXPECT_EQ(v.vehicleState.code, SOB_GroundVehicle::Approaching);
    const float kept = v.infiltrationTimeLeft;
    EXPECT_NEAR(kept, 1.0f, 0.051f);
    frames = 0;
    while (v.vehicleState.code == SOB_GroundVehicle::Approaching && frames < 2000) {
        EXPECT_EQ(v.infiltrationTimeLeft, kept);
        ASSERT_EQ(Frames(v, 1), 0);
        ++frames;
    }
    EXPECT_EQ(theirs.infiltratedCount, 0);
    // The rest of the second, then the count on the target's squadron.
    frames = 0;
    while (v.orderIndex == 0 && frames < 100) {
        ASSERT_EQ(Frames(v, 1), 0);
        ++frames;
    }
    EXPECT_GE(frames, 19);
    EXPECT_LE(frames, 23);
    EXPECT_EQ(v.orderIndex, 1);
    EXPECT_EQ(theirs.infiltratedCount, 1);
    EXPECT_EQ(own.infiltratedCount, 0);

    // No live member to infiltrate: the next order at once.
    SOB_GroundVehicle& alone = Vehicle(10, 10,
                                       {{"o0typ", "10"}, {"o0vel", "100"}, {"o0ene", "2049"}, {"o0dur", "2"},
                                        {"o1typ", "1"}, {"o1dur", "1000"}});
    ASSERT_EQ(Frames(alone, 1), 0);
    EXPECT_EQ(alone.orderIndex, 1);
    EXPECT_EQ(alone.infiltrationTarget, nullptr);
}

} // namespace

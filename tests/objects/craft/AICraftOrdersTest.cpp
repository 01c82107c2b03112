// The order ring of the computer-controlled craft and the modes of its
// orders: wait, go to, patrol, ambush, escort, infiltration, the
// self-destruction order, parking and waking.
#include "tests/objects/craft/CraftTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace crafttest;
using CodeList = std::vector<std::int32_t>;

class AICraftOrdersTest : public CraftTest {
protected:
    // A patrol of 100 s about cell (20, 20), 30 units of 32 wide, up to
    // 40 units of 32 over the floor, as order i of the craft.
    SOB_Order& SetPatrol(TestCraft& craft, std::int32_t i)
    {
        SOB_Order& patrol = SetOrder(craft, i, SOB_Order::Patrol, 20, 20);
        patrol.radius = 30.0f;
        patrol.duration = 100.0f;
        patrol.maxHeight = 40.0f;
        return patrol;
    }
    // An infiltration of the squadron of the section lasting the duration,
    // 2 to 60 units of 32 over the floor, as order 0, and a long wait after
    // it as order 1.
    void SetInfiltration(TestCraft& craft, std::int32_t section, float duration)
    {
        SOB_Order& infiltrate = SetOrder(craft, 0, SOB_Order::GoToInfiltrate);
        infiltrate.enemy = section;
        infiltrate.minHeight = 2.0f;
        infiltrate.maxHeight = 60.0f;
        infiltrate.duration = duration;
        SetOrder(craft, 1, SOB_Order::Wait).duration = 100.0f;
    }
};

TEST_F(AICraftOrdersTest, EachOrderTypeStartsInItsState)
{
    MakeWorld();
    struct Case {
        std::int32_t type;
        std::int32_t start; // -1: the state before stays
    };
    const Case cases[] = {
        {1, 0},     {2, 256},   {3, 512},  {4, 1024}, {5, 1536}, {6, 1280},
        {7, -1},    {8, -1},    {9, 1792}, {10, 2048}, {11, 2560}, {12, -1},
    };
    for (const Case& c : cases) {
        TestCraft& craft = MakeCraft(CellCentre(10, 10, 500.0f));
        SetOrder(craft, 3, c.type);
        craft.behaviour.Set(0.0f, 513);
        craft.orderIndex = -1;
        craft.NextOrder();
        EXPECT_EQ(craft.orderIndex, 3) << "type " << c.type;
        EXPECT_EQ(craft.behaviour.code, c.start < 0 ? 513 : c.start) << "type " << c.type;
    }
}

TEST_F(AICraftOrdersTest, AnEmptyRingKeepsTheStateAndEnds)
{
    MakeWorld();
    TestCraft& craft = MakeCraft(CellCentre(10, 10, 500.0f));
    craft.behaviour.Set(0.0f, 513);
    craft.lock.Lock(&MakeEnemy(CellCentre(11, 10, 500.0f)));
    craft.sinkFactor = -0.5f;
    craft.NextOrder(); // one pass over eight empty orders, then back
    EXPECT_EQ(craft.behaviour.code, 513);
    EXPECT_EQ(craft.lock.target, nullptr) << "the lock goes in any case";
    EXPECT_EQ(craft.sinkFactor, 0.0f);
    // Born with no order, it holds its place in the wait mode for good.
    TestCraft& idle = MakeCraft(CellCentre(20, 10, 500.0f));
    Start(idle);
    for (int i = 0; i < 40; ++i)
        Step(idle);
    EXPECT_EQ(idle.behaviour.mode, AICraft::ModeWait);
    EXPECT_GE(idle.orderIndex, 0);
    EXPECT_LT(idle.orderIndex, 8);
}

TEST_F(AICraftOrdersTest, AWaitOfNoTimeEndsInItsFirstFrame)
{
    MakeWorld(0.05f);
    TestCraft& craft = MakeCraft(CellCentre(10, 10, 500.0f));
    SetOrder(craft, 0, SOB_Order::Wait).duration = 0.0f;
    SetOrder(craft, 1, SOB_Order::Wait).duration = 1.0f;
    Start(craft);
    Step(craft);
    EXPECT_EQ(craft.orderIndex, 1) << "the first wait ended at once";
    EXPECT_EQ(craft.behaviour.code, 0);
    // The 1 s wait: 20 frames of 0.05f (0.0500000007) take 1.0 just below
    // 0 in single precision.
    int frames = 0;
    while (craft.orderIndex == 1 && frames < 100) {
        Step(craft);
        ++frames;
    }
    EXPECT_EQ(frames, 20) << "the timer is set and counted in the first frame";
    EXPECT_EQ(craft.orderIndex, 0) << "the ring goes round";
    ASSERT_GE(Codes().size(), 2u);
    EXPECT_EQ(CodeList(Codes().begin(), Codes().begin() + 2), (CodeList{0, 1}));
}

TEST_F(AICraftOrdersTest, AFiredConditionEndsItsOrderEachTimeRound)
{
    MakeWorld(0.05f);
    TestCraft& craft = MakeCraft(CellCentre(10, 10, 500.0f));
    SOB_Order& first = SetOrder(craft, 0, SOB_Order::Wait);
    first.duration = 100.0f;
    first.condition->kind1 = 0; // always true: it fires once its delay (0) passed
    first.condition->kind2 = 0;
    SetOrder(craft, 1, SOB_Order::Wait).duration = 0.2f;
    Start(craft);
    ASSERT_TRUE(RunUntil(craft, 10, [&] { return craft.orderIndex == 1; }));
    // Back to order 0 after the short wait: its condition keeps firing, so
    // it ends in the first frame each time.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(RunUntil(craft, 20, [&] { return craft.orderIndex == 0; }));
        Step(craft);
        EXPECT_EQ(craft.orderIndex, 1) << "round " << round;
    }
}

TEST_F(AICraftOrdersTest, GoToACellReachedAtOnceEndsInTheFirstFrameOf257)
{
    MakeWorld();
    TestCraft& craft = MakeCraft(CellCentre(12, 14, 320.0f));
    SOB_Order& go = SetOrder(craft, 0, SOB_Order::GoTo, 12, 14);
    go.height = 10.0f; // 320 units over the floor
    SetOrder(craft, 1, SOB_Order::Wait).duration = 50.0f;
    Start(craft);
    Step(craft);
    EXPECT_EQ(craft.behaviour.code, 257);
    EXPECT_FLOAT_EQ(craft.gotoTarget.z, Floor + 320.0f);
    Step(craft);
    EXPECT_EQ(Codes(), (CodeList{256, 257, 0})) << "arrived in the first frame of 257";
}

TEST_F(AICraftOrdersTest, GoToFliesThereAndTheArrivalIsReported)
{
    MakeWorld();
    TestCraft& craft = MakeCraft(CellCentre(10, 10, 300.0f));
    SetOrder(craft, 0, SOB_Order::GoToArrive, 16, 10).height = 10.0f;
    SetOrder(craft, 1, SOB_Order::Wait).duration = 50.0f;
    Start(craft);
    ASSERT_TRUE(RunToCode(craft, 0, 600)) << "6 cells at 400 units/s";
    EXPECT_EQ(Codes(), (CodeList{1792, 1793, 0}));
    const Squadron& own = *scenario->SquadronOfSection(craftSection);
    EXPECT_EQ(own.arrivedCount, 1);
    EXPECT_LT(std::fabs(craft.Node().position.x - CellCentre(16, 10, 0.0f).x), 2.0f * 400.0f);
}

TEST_F(AICraftOrdersTest, PatrolFliesItsLegsThenTheOrderEnds)
{
    MakeWorld(0.1f);
    TestCraft& craft = MakeCraft(CellCentre(20, 20, 400.0f));
    SOB_Order& patrol = SetOrder(craft, 0, SOB_Order::Patrol, 20, 20);
    patrol.minHeight = 5.0f;
    patrol.maxHeight = 40.0f;
    patrol.radius = 60.0f; // 1920 units
    patrol.duration = 20.0f;
    SetOrder(craft, 1, SOB_Order::Wait).duration = 50.0f;
    Start(craft);
    Step(craft);
    EXPECT_EQ(craft.behaviour.code, 513);
    EXPECT_FLOAT_EQ(craft.patrolCentre.z, Floor + 160.0f);
    EXPECT_FLOAT_EQ(craft.patrolRadius, 1920.0f);
    Vector waypoint = craft.patrolWaypoint;
    int changes = 0;
    float farthest = 0.0f;
    while (craft.behaviour.mode == AICraft::ModePatrol && changes < 1000) {
        Step(craft);
        const Vector d = craft.Node().position - craft.patrolCentre;
        farthest = std::max(farthest, std::sqrt(d.x * d.x + d.y * d.y));
        if (craft.patrolWaypoint.x != waypoint.x) {
            waypoint = craft.patrolWaypoint;
            ++changes;
        }
    }
    EXPECT_EQ(Codes(), (CodeList{512, 513, 0})) << "the 20 s patrol ends in the next order";
    EXPECT_GE(changes, 3) << "legs were flown";
    EXPECT_LT(farthest, 1920.0f * 1.6f) << "it stays about its circle";
}

TEST_F(AICraftOrdersTest, APatrolThatSensesAnEnemyGoesToCombat)
{
    MakeWorld();
    TestCraft& craft = MakeCraft(CellCentre(20, 20, 400.0f), 3200.0f);
    SetPatrol(craft, 0);
    TestObject& enemy = MakeEnemy(CellCentre(22, 20, 400.0f));
    Start(craft);
    ASSERT_TRUE(RunToCode(craft, 1026, 60)) << "the scan finds it";
    EXPECT_EQ(craft.lock.target, &enemy);
    EXPECT_TRUE(enemy.otherLockers.Contains(&craft));
}

// Mended: a patrol that ends in the frame its scan finds an enemy goes on
// to its next order, not into combat under that order (whose combat has no
// tail to end it, so that the craft fought on for good).
TEST_F(AICraftOrdersTest, APatrolEndingAsItSensesAnEnemyTakesItsNextOrder)
{
    MakeWorld();
    TestCraft& craft = MakeCraft(CellCentre(20, 20, 400.0f), 3200.0f);
    SetPatrol(craft, 0);
    SetOrder(craft, 1, SOB_Order::Wait).duration = 50.0f;
    TestObject& enemy = MakeEnemy(CellCentre(60, 60, 400.0f)); // far out of range
    Start(craft);
    Step(craft);
    ASSERT_EQ(craft.behaviour.code, 513);
    // The enemy comes near in the frame the patrol's time runs out, with a
    // scan due.
    const Vector near = CellCentre(22, 20, 400.0f);
    enemy.SetMotion(&near, nullptr, 0.0f);
    enemy.Node().UpdateTransform(0);
    craft.sensor.lastScanTime = -100.0f;
    craft.patrolTimer = 0.0f;
    Step(craft);
    EXPECT_EQ(craft.orderIndex, 1);
    EXPECT_EQ(craft.behaviour.code, 0);
    EXPECT_EQ(craft.lock.target, nullptr);
    // A patrol that goes on finds it as before.
    SetPatrol(craft, 1);
    craft.orderIndex = 0;
    craft.behaviour.Set(scenario->Time(), 513);
    craft.sensor.lastScanTime = -100.0f;
    craft.patrolTimer = 0.0f;
    Step(craft);
    EXPECT_EQ(craft.orderIndex, 1);
    EXPECT_EQ(craft.behaviour.code, 1026);
    EXPECT_EQ(craft.lock.target, &enemy);
}

TEST_F(AICraftOrdersTest, OrderTypesSevenAndEightLeaveTheCraftAsItWas)
{
    MakeWorld();
    TestCraft& craft = MakeCraft(CellCentre(10, 10, 300.0f));
    SetOrder(craft, 0, SOB_Order::Wait).duration = 0.0f;
    SetOrder(craft, 1, SOB_Order::CardinalPatrol);
    SetOrder(craft, 2, SOB_Order::CardinalAttack);
    Start(craft);
    Step(craft); // the wait ends: order 1 keeps state 1
    EXPECT_EQ(craft.orderIndex, 1);
    EXPECT_EQ(craft.behaviour.code, 1);
}

// The ambush: to the point, silent on the floor, then the attack.
class AICraftAmbushTest : public CraftTest {
protected:
    TestCraft& MakeAmbusher(float duration)
    {
        MakeWorld(0.05f);
        TestCraft& craft = MakeCraft(CellCentre(30, 30, 300.0f), 3200.0f);
        craft.noise = 1500.0f;
        SOB_Order& ambush = SetOrder(craft, 0, SOB_Order::Ambush, 31, 30);
        ambush.minHeight = 2.0f;
        ambush.maxHeight = 20.0f;
        ambush.duration = duration;
        ambush.cardinal = 2; // facing east
        ambush.enemy = -1;   // no preferred target
        SetOrder(craft, 1, SOB_Order::Wait).duration = 100.0f;
        Start(craft);
        return craft;
    }
};

TEST_F(AICraftAmbushTest, SettlesSilentlyAndAttacksWhatComes)
{
    TestCraft& craft = MakeAmbusher(100.0f);
    ASSERT_TRUE(RunToCode(craft, 1282, 200));
    EXPECT_EQ(Codes(), (CodeList{1280, 1281, 1282}));
    EXPECT_EQ(craft.noise, 0.0f) << "silent running";
    EXPECT_FLOAT_EQ(craft.ambushHeading, -objecttest::Pi / 2.0f);
    // It settles at twice its depth (the box's lowest z, -20) over the floor.
    for (int i = 0; i < 200; ++i)
        Step(craft);
    EXPECT_NEAR(craft.Node().position.z, Floor + 40.0f, 20.0f);
    EXPECT_GE(std::fabs(craft.sinkFactor), 0.05f);
    EXPECT_LE(std::fabs(craft.sinkFactor), 0.5f);
    MakeEnemy(CellCentre(33, 30, 300.0f));
    ASSERT_TRUE(RunToCode(craft, 1029, 40));
    EXPECT_EQ(craft.noise, 1500.0f) << "the lock ends the silence";
    EXPECT_EQ(craft.sinkFactor, 0.0f);
}

TEST_F(AICraftAmbushTest, EveryWayOutOfTheWaitGivesTheNoiseBack)
{
    // The timer.
    TestCraft& timed = MakeAmbusher(6.0f);
    ASSERT_TRUE(RunToCode(timed, 1282, 200));
    ASSERT_EQ(timed.noise, 0.0f);
    ASSERT_TRUE(RunToCode(timed, 0, 200));
    EXPECT_EQ(timed.noise, 1500.0f) << "the timer ended the ambush";
    // Parking.
    TestCraft& parked = MakeCraft(CellCentre(40, 30, 300.0f));
    parked.noise = 1500.0f;
    SOB_Order& ambush = SetOrder(parked, 0, SOB_Order::Ambush, 40, 30);
    ambush.duration = 100.0f;
    ambush.maxHeight = 20.0f;
    ambush.enemy = -1;
    Start(parked);
    ASSERT_TRUE(RunToCode(parked, 1282, 200));
    ASSERT_EQ(parked.noise, 0.0f);
    EXPECT_EQ(parked.Park(scenario->Time()), 1);
    EXPECT_EQ(parked.behaviour.code, 2816);
    EXPECT_EQ(parked.noise, 1500.0f) << "parking ended the ambush";
    // Damage.
    parked.Wake(scenario->Time());
    ASSERT_TRUE(RunToCode(parked, 1282, 200));
    parked.defense.Allocate(1, 1);
    parked.defense.Kinetic(0).SetStrength(100);
    parked.defense.Shock(0).SetStrength(0);
    Step(parked);
    EXPECT_EQ(parked.behaviour.mode, AICraft::ModeDisabled);
    EXPECT_EQ(parked.noise, 1500.0f) << "disabled in its ambush";
}

TEST_F(AICraftOrdersTest, EscortJoinsItsLeaderAndHoldsStation)
{
    MakeWorld(0.05f);
    // The leader: a craft of the same party, which the test moves.
    auto squadron = std::make_unique<Squadron>(scenario.get());
    squadron->party = CraftParty;
    squadron->AllocateMembers(1);
    auto owned = std::make_unique<TestObject>(ScenarioObject::KindCraft, CraftParty);
    TestObject& leader = *owned;
    squadron->SetMember(0, std::move(owned));
    const std::int32_t leaderSection = Squadron::FirstSection + scenario->SquadronCount();
    scenario->AddSquadron(std::move(squadron));
    leader.Node().SetModel(BoxModel({-40.0f, -40.0f, -20.0f}, {40.0f, 40.0f, 20.0f}));
    leader.Birth(*scenario);
    const Vector at = CellCentre(30, 30, 600.0f);
    leader.SetMotion(&at, nullptr, 0.0f);
    leader.Node().UpdateTransform(0);

    TestCraft& craft = MakeCraft(CellCentre(26, 27, 600.0f));
    SOB_Order& escort = SetOrder(craft, 0, SOB_Order::Escort);
    escort.escorted = leaderSection;
    escort.minHeight = 2.0f;
    escort.maxHeight = 60.0f;
    escort.duration = 200.0f;
    escort.xOffset = 4.0f; // to the right and behind
    escort.yOffset = -4.0f;
    escort.range = 150.0f;
    SetOrder(craft, 1, SOB_Order::Wait).duration = 100.0f;
    Start(craft);
    ASSERT_TRUE(RunToCode(craft, 1538, 1200));
    EXPECT_EQ(Codes(), (CodeList{1536, 1537, 1538}));
    EXPECT_EQ(craft.leaderObject, &leader);
    // The leader goes: the order ends.
    leader.Die();
    Step(craft);
    EXPECT_EQ(craft.orderIndex, 1);
    EXPECT_EQ(craft.behaviour.code, 0);
    // An escort order without a live leader is skipped at once.
    Step(craft);
    SetOrder(craft, 1, SOB_Order::Escort).escorted = leaderSection;
    SetOrder(craft, 2, SOB_Order::Wait).duration = 5.0f;
    craft.orderIndex = 0;
    craft.NextOrder();
    Step(craft);
    EXPECT_EQ(craft.orderIndex, 2);
}

TEST_F(AICraftOrdersTest, InfiltrationIsCountedOnTheInfiltratedSquadron)
{
    MakeWorld(0.05f);
    std::int32_t section = 0;
    TestObject& target = MakeEnemy(CellCentre(34, 30, 400.0f), &section);
    scenario->SetAttitude(CraftParty, EnemyParty, 0); // it only sneaks up
    TestCraft& craft = MakeCraft(CellCentre(30, 30, 400.0f));
    SetInfiltration(craft, section, 1.0f);
    Start(craft);
    ASSERT_TRUE(RunToCode(craft, 0, 2000));
    EXPECT_EQ(Codes(), (CodeList{2048, 2049, 2050, 0}));
    EXPECT_EQ(craft.infiltrationTarget, &target);
    EXPECT_EQ(scenario->SquadronOfSection(section)->infiltratedCount, 1);
    EXPECT_EQ(scenario->SquadronOfSection(craftSection)->infiltratedCount, 0);
    EXPECT_EQ(scenario->PartyStatistic(EnemyParty, Scenario::PartyInfiltrated), 1)
        << "the squadron's only member: completed";
    // Without a live member the order is skipped.
    target.Die();
    craft.orderIndex = -1;
    craft.NextOrder();
    Step(craft);
    EXPECT_EQ(craft.orderIndex, 1);
}

// A target that dies while the craft stays close ends the order, and the
// next order's start state stands: the frame does not go on to send the
// craft back to its approach (which would end that next order too, a frame
// later, without its ever running).
TEST_F(AICraftOrdersTest, AnInfiltrationTargetDyingEndsOnlyItsOwnOrder)
{
    MakeWorld(0.05f);
    for (const std::int32_t code : {AICraft::InfiltrateApproach, AICraft::InfiltrateClose}) {
        std::int32_t section = 0;
        TestObject& target = MakeEnemy(CellCentre(44, 30 + code % 4, 400.0f), &section);
        scenario->SetAttitude(CraftParty, EnemyParty, 0);
        TestCraft& craft = MakeCraft(CellCentre(30, 30 + code % 4, 400.0f)); // far from its target
        SetInfiltration(craft, section, 100.0f);
        Start(craft);
        Step(craft);
        ASSERT_EQ(craft.behaviour.code, AICraft::InfiltrateApproach);
        craft.behaviour.Set(scenario->Time(), code);
        target.Die();
        Step(craft);
        EXPECT_EQ(craft.orderIndex, 1) << code;
        EXPECT_EQ(craft.behaviour.mode, AICraft::ModeWait) << code;
        Step(craft);
        EXPECT_EQ(craft.orderIndex, 1) << code;
        EXPECT_EQ(craft.behaviour.code, AICraft::Waiting) << code;
    }
}

TEST_F(AICraftOrdersTest, SelfDestructionWaitsForItsCondition)
{
    MakeWorld(0.05f);
    struct Case {
        std::int32_t con;
        bool infiltrated;
        CodeList codes;
    };
    const Case cases[] = {
        {0, false, {2560, 2561, 2304}},
        {2, true, {2560, 2561, 2304}},
        {1, true, {2560, 2562, 2563, 2304}},
    };
    for (const Case& c : cases) {
        TestCraft& craft = MakeCraft(CellCentre(10, 10 + 4 * c.con, 400.0f));
        SOB_Order& explode = SetOrder(craft, 0, SOB_Order::Explode);
        explode.duration = 0.5f;
        explode.explodeCondition = c.con;
        Start(craft);
        if (c.infiltrated)
            scenario->SquadronOfSection(craftSection)->infiltratedCount = 1;
        ASSERT_TRUE(RunToCode(craft, 2304, 40)) << "con " << c.con;
        EXPECT_EQ(Codes(), c.codes) << "con " << c.con;
    }
    // con 0 with its squadron infiltrated waits for ever; con 1 without.
    for (std::int32_t con : {0, 1}) {
        TestCraft& craft = MakeCraft(CellCentre(30, 10 + 4 * con, 400.0f));
        SOB_Order& explode = SetOrder(craft, 0, SOB_Order::Explode);
        explode.duration = 0.5f;
        explode.explodeCondition = con;
        Start(craft);
        scenario->SquadronOfSection(craftSection)->infiltratedCount = con == 0 ? 1 : 0;
        EXPECT_FALSE(RunToCode(craft, 2304, 100)) << "con " << con;
    }
}

TEST_F(AICraftOrdersTest, ParkIsRefusedWhileDisabledWreckedExplodingOrParked)
{
    MakeWorld();
    struct Case {
        std::int32_t code;
        std::int32_t parks;
    };
    const Case cases[] = {
        {1, 1},    {257, 1},  {513, 1},  {769, 0},  {1028, 1}, {1281, 1}, {1537, 1},
        {1793, 1}, {2049, 1}, {2305, 0}, {2561, 0}, {2816, 0},
    };
    for (const Case& c : cases) {
        TestCraft& craft = MakeCraft(CellCentre(10, 10, 400.0f));
        craft.lock.Lock(&MakeEnemy(CellCentre(12, 10, 400.0f)));
        craft.sensor.range = 2.0f * craft.sensor.baseRange;
        craft.behaviour.Set(0.0f, c.code);
        EXPECT_EQ(craft.Park(3.0f), c.parks) << c.code;
        EXPECT_EQ(craft.behaviour.code, c.parks != 0 ? 2816 : c.code) << c.code;
        EXPECT_EQ(craft.lock.target == nullptr, c.parks != 0) << c.code;
        EXPECT_EQ(craft.sensor.range, c.parks != 0 ? craft.sensor.baseRange : 2.0f * craft.sensor.baseRange);
    }
}

TEST_F(AICraftOrdersTest, AWokenCraftRestartsItsOrderWithFreshTimers)
{
    MakeWorld(0.05f);
    TestCraft& craft = MakeCraft(CellCentre(10, 10, 400.0f));
    SetOrder(craft, 0, SOB_Order::Wait).duration = 5.0f;
    SOB_Order& patrol = SetOrder(craft, 1, SOB_Order::Patrol, 10, 10);
    patrol.duration = 8.0f;
    patrol.radius = 20.0f;
    patrol.maxHeight = 30.0f;
    Start(craft);
    ASSERT_TRUE(RunToCode(craft, 513, 200));
    for (int i = 0; i < 40; ++i)
        Step(craft);
    EXPECT_NEAR(craft.patrolTimer, 6.0f, 0.06f);
    ASSERT_EQ(craft.Park(scenario->Time()), 1);
    EXPECT_EQ(craft.Wake(scenario->Time()), 1);
    EXPECT_EQ(craft.orderIndex, 1);
    EXPECT_EQ(craft.behaviour.code, 512);
    Step(craft);
    EXPECT_NEAR(craft.patrolTimer, 8.0f, 1e-6f);
}

} // namespace

// The cargo ship: its entry and description (the ship types, the start
// height and heading, the blocks set flush against each other), the order
// states (wait, go to, patrol and attack, go to with arrival, explode), the
// damage its blocks pass on, the disabled ship, the self-destruction block
// by block, the squadron queries that answer by blocks, park and wake, and
// the bad data that stops the mission.
#include "tests/objects/cargoship/CargoShipTestSupport.h"

#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/SOB_Order.h"
#include "tests/support/ExitCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using cargotest::CargoTest;
using cargotest::Keys;
namespace fg = fixturegen;

constexpr float Cell = 640.0f;
constexpr float Floor = 720.0f;

float Horizontal(const Vector& a, const Vector& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

class CargoShipTest : public CargoTest {};

// The convoy of cship0 (dtyp 68) at cell (10, 10), card 0, no "hei": the
// ship at the cell's centre 480 over the floor plus the keel (cblock's
// bottom at -30); the blocks flush against each other as worked out from
// the boxes (cblock 120 x 80 x 60 about its origin, cnode 60 x 60 from -20
// to 40), all at the ship's height and heading.
TEST_F(CargoShipTest, ReadsTheEntryAndSetsTheBlocksFlush)
{
    SOB_CargoShip& s = Ship({{"o0typ", "1"}, {"o0dur", "100"}});
    EXPECT_EQ(s.kind, ScenarioObject::KindCargoShip);
    EXPECT_EQ(s.subKind, 174);
    EXPECT_EQ(s.party, 0);
    EXPECT_EQ(s.defense.Kinetic(0).strength, fg::cargo::ShipHull);
    EXPECT_EQ(s.defense.Shock(0).strength, fg::cargo::ShipShock);
    EXPECT_FLOAT_EQ(s.limits.maxVelocity, fg::cargo::MaxVelocity);
    EXPECT_EQ(squadron->CargoShipType(), 68);
    EXPECT_EQ(squadron->MemberCount(), 1);
    ASSERT_EQ(s.BlockCount(), 7);
    EXPECT_EQ(squadron->BlockCount(s), 7);
    EXPECT_FLOAT_EQ(s.keelDepth, 30.0f);
    const Vector at(10.5f * Cell, 10.5f * Cell, Floor + 480.0f + 30.0f);
    EXPECT_FLOAT_EQ(s.Node().position.x, at.x);
    EXPECT_FLOAT_EQ(s.Node().position.y, at.y);
    EXPECT_FLOAT_EQ(s.Node().position.z, at.z);
    const Vector offsets[7] = {{0, 0, 0},  {0, 80, 0}, {0, 160, 0}, {0, -70, 0},
                               {-90, 0, 0}, {90, 0, 0}, {0, 240, 60}};
    for (std::int32_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        SOB_ModuleBlock& block = *s.Block(i);
        EXPECT_EQ(squadron->Block(s, i), &block);
        EXPECT_EQ(block.index, i);
        EXPECT_EQ(block.state, ScenarioObject::Alive);
        EXPECT_EQ(block.parkable, 0);
        EXPECT_FLOAT_EQ(s.blockOffsets[static_cast<std::size_t>(i)].x, offsets[i].x);
        EXPECT_FLOAT_EQ(s.blockOffsets[static_cast<std::size_t>(i)].y, offsets[i].y);
        EXPECT_FLOAT_EQ(s.blockOffsets[static_cast<std::size_t>(i)].z, offsets[i].z);
        // The offset's z is not used: every block at the ship's height.
        EXPECT_NEAR(block.Node().position.x, at.x + offsets[i].x, 1e-3f);
        EXPECT_NEAR(block.Node().position.y, at.y + offsets[i].y, 1e-3f);
        EXPECT_FLOAT_EQ(block.Node().position.z, at.z);
        EXPECT_FLOAT_EQ(block.Node().heading.value, 0.0f);
    }
    EXPECT_EQ(s.Block(7), nullptr);
    EXPECT_EQ(s.Code(), SOB_CargoShip::WaitStart);
}

// The ship types: cship0-9 (68-77, sub-kinds 174-183), bship0-9 (78-87,
// 184-193), bship10 (91, 194); nothing else.
TEST_F(CargoShipTest, TheShipTypeTable)
{
    const struct {
        std::int32_t dtyp;
        bool known;
        const char* file;
        std::int32_t subKind;
    } cases[] = {{68, true, "cship0", 174}, {77, true, "cship9", 183}, {78, true, "bship0", 184},
                 {87, true, "bship9", 193}, {91, true, "bship10", 194}, {67, false, "", 0},
                 {88, false, "", 0},        {90, false, "", 0},         {92, false, "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dtyp);
        TextString file;
        std::int32_t subKind = 0;
        ASSERT_EQ(SquadronCargoShip::DescriptionOf(c.dtyp, file, subKind), c.known);
        if (!c.known)
            continue;
        EXPECT_STREQ(file.CStr(), c.file);
        EXPECT_EQ(subKind, c.subKind);
    }
    // An armed ship of dtyp 91: three blocks, sub-kind 194.
    SOB_CargoShip& s = Ship({{"o0typ", "1"}, {"o0dur", "100"}}, 10, 10, "91");
    EXPECT_EQ(s.subKind, 194);
    EXPECT_EQ(s.BlockCount(), 3);
}

// "hei" x 32 over the ground (480 without the key); card k = 0..7 turns the
// ship and its blocks to -k x 45 degrees, any other value to 0.
TEST_F(CargoShipTest, StartHeightAndHeading)
{
    SOB_CargoShip& high = Ship({{"hei", "5"}, {"o0typ", "1"}, {"o0dur", "100"}});
    EXPECT_FLOAT_EQ(high.Node().position.z, Floor + 160.0f + 30.0f);
    const float q = 0.7853982f;
    const struct {
        int card;
        float heading;
    } cases[] = {{0, 0.0f},     {1, -q},       {2, -2.0f * q}, {3, -3.0f * q}, {4, 4.0f * q},
                 {5, 3.0f * q}, {6, 2.0f * q}, {7, q},         {8, 0.0f},      {-1, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        SOB_CargoShip& s = Ship({{"o0typ", "1"}, {"o0dur", "100"}}, 10, 10, "68", c.card);
        EXPECT_NEAR(std::fabs(s.Node().heading.value), std::fabs(c.heading), 1e-5f);
        if (c.card != 4) {
            EXPECT_NEAR(s.Node().heading.value, c.heading, 1e-5f);
        }
        // Block 1, 80 ahead of block 0 in the ship's axes, lies 80 along
        // the ship's forward axis.
        const Vector ahead = s.Block(1)->Node().position - s.Block(0)->Node().position;
        EXPECT_NEAR(ahead.x, 80.0f * s.Node().forward.x, 1e-3f);
        EXPECT_NEAR(ahead.y, 80.0f * s.Node().forward.y, 1e-3f);
        EXPECT_FLOAT_EQ(s.Block(1)->Node().heading.value, s.Node().heading.value);
    }
}

// A ship whose only order is a wait waits (0, 1) for its duration, then
// NextOrder comes back to the same order and it waits again, standing.
TEST_F(CargoShipTest, AShipWithOneWaitOrderRepeatsIt)
{
    SOB_CargoShip& s = Ship({{"o3typ", "1"}, {"o3dur", "2"}});
    EXPECT_EQ(s.orderIndex, 3);
    const Vector at = s.Node().position;
    Frame();
    EXPECT_EQ(s.Code(), SOB_CargoShip::Waiting);
    EXPECT_FLOAT_EQ(s.waitTimer, 2.0f - 0.05f);
    const float start = scenario->Time();
    ASSERT_TRUE(RunUntil(100, [&] { return s.Code() == SOB_CargoShip::WaitStart; }));
    // Below 0 after 2 s and one more frame.
    EXPECT_NEAR(scenario->Time() - start, 2.05f, 0.051f);
    EXPECT_EQ(s.orderIndex, 3);
    Frame();
    EXPECT_EQ(s.Code(), SOB_CargoShip::Waiting);
    EXPECT_FLOAT_EQ(Horizontal(s.Node().position, at), 0.0f);
}

// Go to (2): the ship sets out for the cell's centre at the order's height
// over the floor (plus the keel), never faster than MaxVelocity, and moves
// on as soon as it is within the arrival radius horizontally (MaxVelocity,
// but at least 1.25 cells: 800), about MaxVelocity x 0.05 past the radius. Patrol (3) and attack (4) go there the
// same way and hold until their duration has run out (it counts from the
// start, while going and while holding).
TEST_F(CargoShipTest, GoToMovesOnWhilePatrolAndAttackHold)
{
    SOB_CargoShip& s = Ship({{"o0typ", "2"}, {"o0refx", "14"}, {"o0refy", "10"}, {"o0vel", "100"}, {"o0hei", "2"},
                             {"o1typ", "1"}, {"o1dur", "1000"}});
    EXPECT_EQ(s.Code(), SOB_CargoShip::GoToStart);
    Frame();
    EXPECT_EQ(s.Code(), SOB_CargoShip::GoingTo);
    EXPECT_FLOAT_EQ(s.target.x, 14.5f * Cell);
    EXPECT_FLOAT_EQ(s.target.z, Floor + 64.0f + 30.0f);
    EXPECT_FLOAT_EQ(s.speedFactor, 1.0f);
    float fastest = 0.0f;
    float distanceAtEnd = 0.0f;
    ASSERT_TRUE(RunUntil(2000, [&] {
        fastest = std::max(fastest, std::hypot(s.Node().velocity.x, s.Node().velocity.y));
        distanceAtEnd = Horizontal(s.Node().position, s.target);
        return s.Code() != SOB_CargoShip::GoingTo;
    }));
    // The speed control overshoots by at most a frame's thrust.
    EXPECT_LE(fastest, fg::cargo::MaxVelocity * 1.05f);
    EXPECT_LT(distanceAtEnd, 800.0f);
    EXPECT_GT(distanceAtEnd, 800.0f - fg::cargo::MaxVelocity * 0.05f - 1.0f);
    EXPECT_EQ(s.orderIndex, 1);

    for (const char* type : {"3", "4"}) {
        SCOPED_TRACE(type);
        SOB_CargoShip& p = Ship({{"o0typ", type}, {"o0refx", "12"}, {"o0refy", "10"}, {"o0vel", "100"},
                                 {"o0dur", "40"}, {"o0ene", "2100"}, {"o1typ", "1"}, {"o1dur", "1000"}});
        EXPECT_EQ(p.Code(), std::string(type) == "3" ? SOB_CargoShip::PatrolStart : SOB_CargoShip::AttackStart);
        Frame();
        EXPECT_EQ(p.Code(), SOB_CargoShip::Approaching);
        const float start = scenario->Time();
        ASSERT_TRUE(RunToCode(SOB_CargoShip::Holding, 1000));
        EXPECT_LT(Horizontal(p.Node().position, p.target), 800.0f);
        ASSERT_TRUE(RunUntil(1000, [&] { return p.orderIndex == 1; }));
        EXPECT_NEAR(scenario->Time() - start, 40.0f, 0.11f);
        EXPECT_TRUE(Seen(shipCodes, SOB_CargoShip::Holding));
    }
}

// Go to with arrival (9): 512 sets the target and runs 513 in the same
// frame; on arrival the squadron counts the ship as arrived.
TEST_F(CargoShipTest, GoToWithArrivalReports)
{
    SOB_CargoShip& s = Ship({{"o0typ", "9"}, {"o0refx", "12"}, {"o0refy", "10"}, {"o0vel", "100"}, {"o0hei", "1"},
                             {"o1typ", "1"}, {"o1dur", "1000"}});
    EXPECT_EQ(s.Code(), SOB_CargoShip::ArriveStart);
    const Vector at = s.Node().position;
    Frame();
    EXPECT_EQ(s.Code(), SOB_CargoShip::Arriving);
    EXPECT_GT(Horizontal(s.Node().position, at), 0.0f);
    ASSERT_TRUE(RunUntil(2000, [&] { return s.orderIndex == 1; }));
    EXPECT_EQ(squadron->arrivedCount, 1);
    EXPECT_TRUE(squadron->AnyArrived());
}

// Explode (11) by its condition: 0 fires after dur unless a member of the
// squadron has infiltrated; 1 only after an infiltration and then dur; 2
// after dur in any case.
TEST_F(CargoShipTest, TheExplodeOrderByItsCondition)
{
    const struct {
        const char* con;
        bool infiltrated;
        std::int32_t waiting;
        bool fires;
    } cases[] = {
        {"0", false, SOB_CargoShip::ExplodeCountdown, true},
        {"0", true, SOB_CargoShip::ExplodeCountdown, false},
        {"1", false, SOB_CargoShip::ExplodeAwaitInfiltration, false},
        {"1", true, SOB_CargoShip::ExplodeAfterInfiltration, true},
        {"2", true, SOB_CargoShip::ExplodeCountdown, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("con ") + c.con + (c.infiltrated ? " infiltrated" : ""));
        SOB_CargoShip& s = Ship({{"o0typ", "11"}, {"o0dur", "1"}, {"o0con", c.con}});
        EXPECT_EQ(s.Code(), SOB_CargoShip::ExplodeStart);
        squadron->infiltratedCount = c.infiltrated ? 1 : 0;
        const Vector at = s.Node().position;
        Frame();
        if (c.waiting == SOB_CargoShip::ExplodeAfterInfiltration) {
            EXPECT_EQ(s.Code(), SOB_CargoShip::ExplodeAwaitInfiltration);
        }
        Frame();
        EXPECT_EQ(s.Code(), c.waiting);
        const float start = scenario->Time();
        const bool fired = RunToCode(SOB_CargoShip::Destroying, 60);
        EXPECT_EQ(fired, c.fires);
        if (fired) {
            EXPECT_GT(scenario->Time() - start, 0.9f);
        }
        // Mode 5 applies no forces: the ship and its blocks stay.
        if (!fired) {
            EXPECT_FLOAT_EQ(Horizontal(s.Node().position, at), 0.0f);
            EXPECT_FLOAT_EQ(Horizontal(s.Block(2)->Node().position, at + Vector(0.0f, 160.0f, 0.0f)), 0.0f);
        }
    }
}

// The shields: a spent shock shield disables the ship (768, then 769: it
// stands, its blocks show the disabled state, its turrets keep working);
// both spent in one frame destroy it (1024), never disabling it.
TEST_F(CargoShipTest, DisabledAndBothShieldsAtOnce)
{
    SOB_CargoShip& s = Ship({{"o0typ", "2"}, {"o0refx", "14"}, {"o0refy", "10"}, {"o0vel", "100"},
                             {"o1typ", "1"}, {"o1dur", "100"}});
    Frames(20);
    s.defense.Shock(0).strength = 0;
    Frame();
    EXPECT_EQ(s.Code(), SOB_CargoShip::DisabledStart);
    Frame();
    EXPECT_EQ(s.Code(), SOB_CargoShip::Disabled);
    EXPECT_EQ(squadron->disabledCount, 1);
    EXPECT_EQ(s.Block(0)->Code(), SOB_ModuleBlock::Disabled);
    const Vector at = s.Node().position;
    const Vector blockAt = s.Block(3)->Node().position;
    Frames(10);
    EXPECT_EQ(s.Code(), SOB_CargoShip::Disabled);
    EXPECT_FLOAT_EQ(Horizontal(s.Node().position, at), 0.0f);
    EXPECT_FLOAT_EQ(Horizontal(s.Block(3)->Node().position, blockAt), 0.0f);
    EXPECT_EQ(s.Block(0)->Turret(0)->state, ScenarioObject::Alive);
    EXPECT_LT(s.Block(0)->Turret(0)->behaviour.mode, SOB_Turret::ModeDisabled);

    SOB_CargoShip& both = Ship({{"o0typ", "1"}, {"o0dur", "100"}});
    Frame();
    both.defense.Shock(0).strength = -5;
    both.defense.Kinetic(0).strength = 0;
    Frame();
    EXPECT_EQ(both.Code(), SOB_CargoShip::DestructionStart);
    Frame();
    EXPECT_EQ(both.Code(), SOB_CargoShip::Destroying);
    EXPECT_EQ(squadron->disabledCount, 0);
}

// The damage of a frame: a block's hull and shock changes land on the
// ship's first shields, the ship's hit is counted once, and a block below
// 20 % is filled again at once; the nearest contact becomes the ship's, and
// a hit of the player's party on a ship that is no enemy of it goes to the
// scenario's friendly-fire record.
TEST_F(CargoShipTest, BlockDamageLandsOnTheShipAndTheBlocksRefill)
{
    SOB_CargoShip& s = Ship({{"o0typ", "1"}, {"o0dur", "100"}});
    scenario->SetAttitude(0, ScenarioObject::PlayerParty, 0);
    Frame();
    objecttest::TestObject& shooter = Make(Vector(0.0f, 0.0f, 800.0f), ScenarioObject::KindShot,
                                           ScenarioObject::PlayerParty);
    SOB_ModuleBlock& a = *s.Block(2);
    SOB_ModuleBlock& b = *s.Block(5);
    a.defense.Kinetic(0).Lose(50);
    a.defense.Shock(0).Lose(30);
    a.contactDistance = 5.0f;
    a.contactPartner = &shooter;
    // 170 of 200: 30 left, 15 %, below 20 %.
    b.defense.Kinetic(0).Lose(170);
    b.contactDistance = 9.0f;
    b.contactPartner = nullptr;
    Frame();
    EXPECT_EQ(s.defense.Kinetic(0).strength, fg::cargo::ShipHull - 220);
    EXPECT_EQ(s.defense.Shock(0).strength, fg::cargo::ShipShock - 30);
    EXPECT_EQ(a.defense.Kinetic(0).strength, fg::cargo::BlockHull - 50);
    EXPECT_EQ(b.defense.Kinetic(0).strength, fg::cargo::BlockHull);
    EXPECT_EQ(s.contactPartner, &shooter);
    EXPECT_FLOAT_EQ(s.contactDistance, 5.0f);
    EXPECT_EQ(scenario->FriendlyFire().hit, 1);
    EXPECT_EQ(scenario->FriendlyFire().hitTarget, &s);
    // The ship's own hit is seen through its shield's change the frame
    // after; the blocks' hits were counted already.
    const std::int32_t hits = squadron->hitCount;
    EXPECT_GE(hits, 2);
    Frame();
    EXPECT_EQ(squadron->hitCount, hits + 1);
    Frame();
    EXPECT_EQ(squadron->hitCount, hits + 1);
    // The hull spent through the blocks: the self-destruction.
    for (int i = 0; i < 12 && s.Code() != SOB_CargoShip::DestructionStart; ++i) {
        a.defense.Kinetic(0).Lose(170);
        Frame();
    }
    EXPECT_LE(s.defense.Kinetic(0).strength, 0);
    EXPECT_EQ(s.Code(), SOB_CargoShip::DestructionStart);
}

// The self-destruction: the blocks start their sequences in block order,
// 0.5 to 1.5 s apart; the squadron (one member) counts as destroyed when
// the first block has finished dying; the ship dies (its update answers 1)
// once no block lives.
TEST_F(CargoShipTest, TheSelfDestructionTakesTheBlocksOneByOne)
{
    SeedRand(7);
    SOB_CargoShip& s = Ship({{"o0typ", "11"}, {"o0dur", "0"}, {"o0con", "2"}});
    std::vector<float> started(7, -1.0f);
    float firstDeath = -1.0f;
    float completed = -1.0f;
    bool finished = false;
    for (int f = 0; f < 2000 && !finished; ++f) {
        finished = Frame() == 1;
        for (std::int32_t i = 0; i < 7; ++i)
            if (started[static_cast<std::size_t>(i)] < 0.0f && s.Block(i)->Code() >= SOB_ModuleBlock::DestructionStart)
                started[static_cast<std::size_t>(i)] = scenario->Time();
        bool anyDead = false;
        for (std::int32_t i = 0; i < 7; ++i)
            anyDead = anyDead || s.Block(i)->state == ScenarioObject::Destroyed;
        if (anyDead && firstDeath < 0.0f)
            firstDeath = scenario->Time();
        if (squadron->AllDestroyed() && completed < 0.0f)
            completed = scenario->Time();
    }
    ASSERT_TRUE(finished);
    for (const std::int32_t code : {1024, 1025, 1026, 1027})
        EXPECT_TRUE(Seen(shipCodes, code)) << code;
    EXPECT_EQ(s.state, ScenarioObject::Destroyed);
    for (std::size_t i = 1; i < 7; ++i) {
        SCOPED_TRACE(i);
        const float gap = started[i] - started[i - 1];
        EXPECT_GT(gap, 0.5f);
        EXPECT_LE(gap, 1.5f + 0.051f);
    }
    EXPECT_GT(firstDeath, 0.0f);
    EXPECT_FLOAT_EQ(completed, firstDeath);
    EXPECT_EQ(squadron->destroyedCount, 1);
    for (std::int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(s.Block(i)->state, ScenarioObject::Destroyed);
}

// Mended: a ship without blocks indexed block 0 when it destroyed itself;
// here its self-destruction ends at once and the ship dies.
TEST_F(CargoShipTest, ASelfDestructionWithoutBlocksEnds)
{
    WriteFile("vfx\\sobjects\\cship0.des", fg::CargoShipFile({}));
    SOB_CargoShip& s = Ship({{"o0typ", "11"}, {"o0dur", "0"}, {"o0con", "2"}});
    EXPECT_EQ(s.BlockCount(), 0);
    EXPECT_EQ(squadron->FirstLiveMember(), &s);
    bool finished = false;
    for (int f = 0; f < 20 && !finished; ++f)
        finished = Frame() == 1;
    EXPECT_TRUE(finished);
    EXPECT_TRUE(Seen(shipCodes, SOB_CargoShip::LastBlocks));
    EXPECT_EQ(s.state, ScenarioObject::Destroyed);
    EXPECT_TRUE(squadron->AllDestroyed());
}

// The squadron queries answer by blocks: the first live block (the ship
// when none lives), the block the generator draws when it lives, else the
// ship; the navigation target of a beacon's cargo ship is its first live
// block.
TEST_F(CargoShipTest, TheQueriesAnswerByBlocks)
{
    SOB_CargoShip& s = Ship({{"o0typ", "1"}, {"o0dur", "100"}});
    EXPECT_EQ(squadron->FirstLiveMember(), s.Block(0));
    s.Block(0)->state = ScenarioObject::Destroyed;
    s.Block(1)->state = ScenarioObject::Destroyed;
    EXPECT_EQ(squadron->FirstLiveMember(), s.Block(2));
    for (const int seed : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(seed);
        SeedRand(seed);
        const int drawn = Rand() % 7;
        SeedRand(seed);
        ScenarioObject* expected = drawn >= 2 ? static_cast<ScenarioObject*>(s.Block(drawn)) : &s;
        EXPECT_EQ(squadron->RandomLiveMember(), expected);
    }
    scenario->AddNavigationPoint(0, squadron);
    ASSERT_EQ(scenario->SelectNextNavigationPoint(), 1);
    EXPECT_EQ(scenario->NavigationTarget(), s.Block(2));
    for (std::int32_t i = 0; i < 7; ++i)
        s.Block(i)->state = ScenarioObject::Destroyed;
    EXPECT_EQ(squadron->FirstLiveMember(), &s);
    EXPECT_EQ(squadron->RandomLiveMember(), &s);
    EXPECT_EQ(scenario->NavigationTarget(), &s);
}

// NextOrder: a ring of empty orders is searched once and leaves the state
// as it was (mended: the search never ended); the types without a course
// of their own (5-8, 10) start the wait with the value they hold first.
TEST_F(CargoShipTest, NextOrderOnceAroundAndTheOtherTypesWait)
{
    SOB_CargoShip& empty = Ship({});
    const std::int32_t code = empty.Code();
    const std::int32_t index = empty.orderIndex;
    empty.NextOrder();
    EXPECT_EQ(empty.Code(), code);
    EXPECT_EQ(empty.orderIndex, index);
    Frames(10);
    EXPECT_EQ(empty.Code(), SOB_CargoShip::Waiting);
    EXPECT_EQ(empty.Block(0)->Code(), SOB_ModuleBlock::Waiting);

    const struct {
        Keys keys;
        float wait;
    } cases[] = {
        {{{"o0typ", "5"}, {"o0vel", "3"}, {"o0mih", "0"}, {"o0mah", "0"}, {"o0dur", "50"}, {"o0esc", "2048"}}, 3.0f},
        {{{"o0typ", "6"}, {"o0vel", "4"}, {"o0dur", "50"}, {"o0car", "1"}, {"o0ene", "2048"}}, 4.0f},
        {{{"o0typ", "7"}, {"senr", "2"}, {"o0car", "1"}, {"o0dur", "50"}}, 2.0f},
        {{{"o0typ", "8"}, {"senr", "5"}, {"o0car", "1"}, {"o0dur", "50"}, {"o0ene", "2048"}}, 5.0f},
        {{{"o0typ", "10"}, {"o0vel", "6"}, {"o0ene", "2048"}, {"o0dur", "50"}}, 6.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys[0].second);
        SOB_CargoShip& s = Ship(c.keys);
        EXPECT_EQ(s.Code(), SOB_CargoShip::WaitStart);
        Frame();
        EXPECT_EQ(s.Code(), SOB_CargoShip::Waiting);
        EXPECT_FLOAT_EQ(s.waitTimer, c.wait - 0.05f);
    }
}

// Park (modes 0-2): 1536, the live blocks back to 1; wake: the running
// order from its beginning. A ship destroying itself does not park.
TEST_F(CargoShipTest, ParkAndWake)
{
    SOB_CargoShip& s = Ship({{"o0typ", "1"}, {"o0dur", "100"}, {"o1typ", "2"}, {"o1refx", "14"}, {"o1refy", "10"},
                             {"o1vel", "100"}});
    s.NextOrder();
    Frames(3);
    ASSERT_EQ(s.Code(), SOB_CargoShip::GoingTo);
    EXPECT_EQ(s.Block(0)->Code(), SOB_ModuleBlock::GoingTo);
    EXPECT_EQ(s.Park(scenario->Time()), 1);
    EXPECT_EQ(s.Code(), SOB_CargoShip::Parked);
    EXPECT_EQ(s.Block(0)->Code(), SOB_ModuleBlock::Waiting);
    Frame();
    EXPECT_EQ(s.Code(), SOB_CargoShip::Parked);
    EXPECT_EQ(s.Wake(scenario->Time()), 1);
    EXPECT_EQ(s.orderIndex, 1);
    EXPECT_EQ(s.Code(), SOB_CargoShip::GoToStart);
    s.SetState(SOB_CargoShip::Destroying);
    EXPECT_EQ(s.Park(scenario->Time()), 0);
    EXPECT_EQ(s.Code(), SOB_CargoShip::Destroying);
}

// While the ship turns toward a target on its side, its blocks keep their
// world headings and their world offsets from the ship.
TEST_F(CargoShipTest, BlocksKeepTheirHeadingsWhileTheShipTurns)
{
    SOB_CargoShip& s = Ship({{"o0typ", "2"}, {"o0refx", "16"}, {"o0refy", "10"}, {"o0vel", "100"},
                             {"o1typ", "1"}, {"o1dur", "100"}});
    std::vector<Vector> offsets;
    for (std::int32_t i = 0; i < 7; ++i)
        offsets.push_back(s.Block(i)->Node().position - s.Node().position);
    Frames(100);
    EXPECT_LT(s.Node().heading.value, -0.5f);
    for (std::int32_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const Vector now = s.Block(i)->Node().position - s.Node().position;
        EXPECT_NEAR(now.x, offsets[static_cast<std::size_t>(i)].x, 1e-2f);
        EXPECT_NEAR(now.y, offsets[static_cast<std::size_t>(i)].y, 1e-2f);
        EXPECT_NEAR(now.z, offsets[static_cast<std::size_t>(i)].z, 1e-2f);
        EXPECT_FLOAT_EQ(s.Block(i)->Node().heading.value, 0.0f);
    }
}

// Mended: a ConnectReference that names no earlier block (a later one, the
// block itself, a negative one) stops the mission before it starts with the
// kinds' message and exit code 0.
TEST_F(CargoShipTest, AConnectReferenceToNoEarlierBlockStops)
{
    for (const int reference : {3, 5, -1}) {
        SCOPED_TRACE(reference);
        std::vector<fg::cargo::BlockLink> blocks(std::begin(fg::cargo::Convoy), std::end(fg::cargo::Convoy));
        blocks[3].reference = reference;
        WriteFile("vfx\\sobjects\\cship0.des", fg::CargoShipFile(blocks));
        const testsupport::ExitOutcome outcome =
            testsupport::RunCapturingExit([&] { Ship({{"o0typ", "1"}, {"o0dur", "100"}}); });
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.code, 0);
        EXPECT_NE(outcome.console.find("SCENARIO ERROR: Movable2048: no member for ConnectReference " +
                                       std::to_string(reference)),
                  std::string::npos)
            << outcome.console;
    }
    const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([&] { Ship({}, 10, 10, "90"); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_NE(outcome.console.find("SCENARIO ERROR: Movable2048: no member for dtyp 90"), std::string::npos);
}

} // namespace

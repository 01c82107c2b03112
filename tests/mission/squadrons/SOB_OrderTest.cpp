// Orders: every type's keys with the order's prefix, the plain sensor range
// of the cardinal orders, the escort's default range, the order's own
// condition, and SetType / Assign.
#include "mission/squadrons/SOB_Order.h"

#include "tests/mission/squadrons/SquadronTestSupport.h"

namespace {

// Each test reads one order from a single [Movable2048] section, whose keys carry the order's
// number as their prefix (o2typ for order 2, o0typ for order 0).
class SOB_OrderTest : public testsupport::MachineTest {
protected:
    // Each call replaces the held order, so a reference returned by an earlier call must not be
    // used after the next call; every test finishes with one before reading again.
    SOB_Order& Read(const std::string& keys, std::int32_t number)
    {
        squadrontest::LoadText(reader, "[Movable2048]\n" + keys, "Movable2048");
        order = std::make_unique<SOB_Order>();
        order->ReadDescription(reader, number);
        return *order;
    }
    DescriptionReader reader;
    std::unique_ptr<SOB_Order> order;
};

TEST_F(SOB_OrderTest, PatrolAndEngageReadsItsPositionAndSevenWords)
{
    // o1typ belongs to order 1, so it must leave the type of order 2 at 4.
    SOB_Order& o = Read("o2typ = 4\no2refx = 12\no2refy = 34\no2vel = 80\no2mih = 1.5\no2mah = 9.25\no2rad = 4\n"
                        "o2dur = 30.5\no2ene = 2051\no1typ = 1\n",
                        2);
    EXPECT_EQ(o.type, SOB_Order::PatrolEngage);
    ASSERT_NE(o.position, nullptr);
    EXPECT_EQ(o.position->refx, 12);
    EXPECT_EQ(o.position->refy, 34);
    EXPECT_EQ(o.velocity, 80.0f);
    EXPECT_EQ(o.minHeight, 1.5f);
    EXPECT_EQ(o.maxHeight, 9.25f);
    EXPECT_EQ(o.radius, 4.0f);
    EXPECT_EQ(o.duration, 30.5f);
    EXPECT_EQ(o.enemy, 2051);
}

TEST_F(SOB_OrderTest, EveryTypeReadsItsOwnKeys)
{
    // Every prefixed key for order 0 is present at once, so the non-zero fields show which keys a
    // type reads. senr appears both plain (25.5) and prefixed (99), and only the plain one is
    // taken.
    const std::string keys = "o0refx = 5\no0refy = 6\no0dur = 12\no0vel = 50\no0hei = 7\no0mih = 2\no0mah = 8\n"
                             "o0rad = 3\no0ene = 2050\no0esc = 2049\no0xof = 1\no0yof = -2\no0zof = 3\no0car = 4\n"
                             "o0con = 1\nsenr = 25.5\no0senr = 99\n";
    // A zero means the type does not read that key. Type 5 gets range 150 with no o0ran in the
    // text, and condition is the explodeCondition read from o0con, by type 11 only.
    struct Case {
        int type;
        bool position;
        float duration, velocity, height, minHeight, maxHeight, radius, sensorRange, range;
        int enemy, escorted, cardinal, condition;
    } cases[] = {
        {0, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, false, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {2, true, 0, 50, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {3, true, 12, 50, 0, 2, 8, 3, 0, 0, 0, 0, 0, 0},
        {4, true, 12, 50, 0, 2, 8, 3, 0, 0, 2050, 0, 0, 0},
        {5, false, 12, 50, 0, 2, 8, 0, 0, 150, 0, 2049, 0, 0},
        {6, true, 12, 50, 0, 2, 8, 0, 0, 0, 2050, 0, 4, 0},
        {7, false, 12, 0, 0, 0, 0, 0, 25.5f, 0, 0, 0, 4, 0},
        {8, false, 12, 0, 0, 0, 0, 0, 25.5f, 0, 2050, 0, 4, 0},
        {9, true, 0, 50, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {10, false, 12, 50, 0, 2, 8, 0, 0, 0, 2050, 0, 0, 0},
        {11, false, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        {12, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // o0typ goes ahead of the shared keys, so the cases differ only in their type.
        const SOB_Order& o = Read("o0typ = " + std::to_string(c.type) + "\n" + keys, 0);
        EXPECT_EQ(o.type, c.type);
        EXPECT_EQ(o.position != nullptr, c.position) << c.type;
        if (o.position) {
            EXPECT_EQ(o.position->refx, 5);
            EXPECT_EQ(o.position->refy, 6);
        }
        EXPECT_EQ(o.duration, c.duration) << c.type;
        EXPECT_EQ(o.velocity, c.velocity) << c.type;
        EXPECT_EQ(o.height, c.height) << c.type;
        EXPECT_EQ(o.minHeight, c.minHeight) << c.type;
        EXPECT_EQ(o.maxHeight, c.maxHeight) << c.type;
        EXPECT_EQ(o.radius, c.radius) << c.type;
        EXPECT_EQ(o.sensorRange, c.sensorRange) << c.type << ": the plain senr";
        EXPECT_EQ(o.range, c.range) << c.type;
        EXPECT_EQ(o.enemy, c.enemy) << c.type;
        EXPECT_EQ(o.escorted, c.escorted) << c.type;
        EXPECT_EQ(o.cardinal, c.cardinal) << c.type;
        EXPECT_EQ(o.explodeCondition, c.condition) << c.type;
        // A condition object exists for every type, including 0 and 12, which read no other key.
        ASSERT_NE(o.condition, nullptr) << c.type;
    }
    // The escort's own range key.
    EXPECT_EQ(Read("o0typ = 5\no0ran = 400\n", 0).range, 400.0f);
}

TEST_F(SOB_OrderTest, TheOrdersConditionNeverFiresWithoutItsOwnKey)
{
    // A type 0 order still reads its condition.
    SOB_Order& empty = Read("o3typ = 0\no3bccond1 = 2\no3bcdep1 = 1\no3bcref1 = 2049\no3bcop = 1\no3bccond2 = 47\n"
                            "o3bcdep2 = 0\no3bcref2 = -1\no3bcdel = 4\nbccond1 = 0\n",
                            3);
    // Type 0 reads no order keys yet takes its condition from the o3bc keys; the plain bccond1 = 0
    // after them leaves kind1 at 2.
    EXPECT_EQ(empty.type, 0);
    EXPECT_EQ(empty.condition->kind1, 2);
    EXPECT_EQ(empty.condition->ref1, 2049);
    EXPECT_EQ(empty.condition->op, 1);
    EXPECT_EQ(empty.condition->delay, 4);

    // Only the plain bccond1: the order's condition is kinds 47 and 47.
    SOB_Order& without = Read("o1typ = 1\no1dur = 3\nbccond1 = 0\n", 1);
    // With no o1bccond1, both kinds fall to NeverKind and ref1 to -1, even though a plain bccond1
    // = 0 is present.
    EXPECT_EQ(without.condition->kind1, SOB_BirthCondition::NeverKind);
    EXPECT_EQ(without.condition->kind2, SOB_BirthCondition::NeverKind);
    EXPECT_EQ(without.condition->ref1, -1);
    Scenario scenario(nullptr);
    // It never fires, however far time moves: checks at 1, 2 and 100 all give 0.
    for (float t : {1.0f, 2.0f, 100.0f}) {
        scenario.SetTime(t);
        EXPECT_EQ(without.condition->Check(scenario), 0);
    }
    // With its prefixed bccond1 at 0: always true.
    SOB_Order& always = Read("o1typ = 1\no1bccond1 = 0\no1bcdep1 = 0\no1bcref1 = 0\no1bcop = 0\no1bccond2 = 0\n"
                             "o1bcdep2 = 0\no1bcref2 = 0\no1bcdel = 0\n",
                             1);
    // Kinds 0 and 0 joined by op 0 hold, yet the first Check at 1.0 only sets the fire time (1.0
    // with delay 0); the check at 1.1 is past it and returns 1.
    scenario.SetTime(1.0f);
    EXPECT_EQ(always.condition->Check(scenario), 0);
    scenario.SetTime(1.1f);
    EXPECT_EQ(always.condition->Check(scenario), 1);
}

TEST_F(SOB_OrderTest, SetTypeAndAssign)
{
    SOB_Order& source = Read("o0typ = 6\no0refx = 9\no0refy = 11\no0vel = 40\no0mih = 1\no0mah = 2\no0dur = 5\n"
                             "o0car = 6\no0ene = 2052\no0bccond1 = 43\no0bcdep1 = 1\no0bcref1 = 2050\no0bcop = 0\n"
                             "o0bccond2 = 0\no0bcdep2 = 0\no0bcref2 = -1\no0bcdel = 3\n",
                             0);
    SOB_Order copy;
    // Wait makes no position, but the condition is still made, with ref1 at -1.
    copy.SetType(SOB_Order::Wait);
    EXPECT_EQ(copy.position, nullptr);
    ASSERT_NE(copy.condition, nullptr);
    EXPECT_EQ(copy.condition->ref1, -1);
    // GoTo adds a position at refx 0, which Assign must then replace with the source's.
    copy.SetType(SOB_Order::GoTo);
    ASSERT_NE(copy.position, nullptr);
    EXPECT_EQ(copy.position->refx, 0);
    // Assign copies the type (6, Ambush) and the fields, and gives the copy its own position and
    // condition objects, as the pointer checks below show.
    copy.Assign(source);
    EXPECT_EQ(copy.type, SOB_Order::Ambush);
    ASSERT_NE(copy.position, nullptr);
    EXPECT_NE(copy.position.get(), source.position.get()) << "its own position";
    EXPECT_EQ(copy.position->refx, 9);
    EXPECT_EQ(copy.position->refy, 11);
    EXPECT_EQ(copy.cardinal, 6);
    EXPECT_EQ(copy.enemy, 2052);
    EXPECT_EQ(copy.duration, 5.0f);
    EXPECT_NE(copy.condition.get(), source.condition.get());
    EXPECT_EQ(copy.condition->kind1, 43);
    EXPECT_EQ(copy.condition->ref1, 2050);
    EXPECT_EQ(copy.condition->delay, 3);
}

} // namespace

// Birth conditions: reading the plain and prefixed keys, the tests over
// squadrons, parties and goal slots, and Check with its delay.
#include "mission/squadrons/SOB_BirthCondition.h"

#include "tests/mission/squadrons/SquadronTestSupport.h"

namespace {

using squadrontest::MakeSquadron;
using squadrontest::TestSquadron;

class SOB_BirthConditionTest : public objecttest::ObjectTest {
protected:
    // Three squadrons: sections 2048 (3 members, party 2), 2049 (an entry
    // left out for the difficulty), 2050 (1 member, party 3).
    Scenario& WithSquadrons()
    {
        Scenario& s = MakeScenario();
        auto first = MakeSquadron(&s, 3, 2);
        squadron = first.get();
        s.AddSquadron(std::move(first));
        s.AddSquadron(nullptr);
        auto third = MakeSquadron(&s, 1, 3);
        single = third.get();
        s.AddSquadron(std::move(third));
        return s;
    }
    static SOB_BirthCondition Condition(std::int32_t kind1, std::int32_t dep1, std::int32_t ref1, std::int32_t op,
                                        std::int32_t kind2, std::int32_t dep2 = 0, std::int32_t ref2 = -1,
                                        std::int32_t delay = 0)
    {
        SOB_BirthCondition c;
        c.kind1 = kind1;
        c.dep1 = dep1;
        c.ref1 = ref1;
        c.op = op;
        c.kind2 = kind2;
        c.dep2 = dep2;
        c.ref2 = ref2;
        c.delay = delay;
        return c;
    }
    // Checks at the given times; the results.
    std::vector<int> CheckAt(SOB_BirthCondition& c, std::initializer_list<float> times)
    {
        std::vector<int> results;
        for (float t : times) {
            scenario->SetTime(t);
            results.push_back(c.Check(*scenario));
        }
        return results;
    }
    TestSquadron* squadron = nullptr;
    TestSquadron* single = nullptr;
};

TEST_F(SOB_BirthConditionTest, WithoutBccond1ItFiresOnTheSecondCheckAfterTimeMoved)
{
    MakeScenario();
    DescriptionReader reader;
    squadrontest::LoadText(reader, "[Movable2048]\ntyp = 2049\nbcdep1 = 5\n", "Movable2048");
    SOB_BirthCondition c;
    c.ReadDescription(reader);
    EXPECT_EQ(c.kind1, 0);
    EXPECT_EQ(c.dep1, 0) << "the other keys are not read";
    EXPECT_EQ(c.ref1, -1);
    EXPECT_EQ(c.ref2, -1);
    EXPECT_EQ(c.op, 0);
    EXPECT_EQ(c.delay, 0);
    // Holds at 1.0 (fire time 1.0): not past it until time moves.
    EXPECT_EQ(CheckAt(c, {1.0f, 1.0f, 1.05f, 1.1f}), (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(c.state, SOB_BirthCondition::Fired);
}

TEST_F(SOB_BirthConditionTest, KeysAreReadPlainOrPrefixedAndAMissingOneRepeatsTheLastInteger)
{
    MakeScenario();
    DescriptionReader reader;
    squadrontest::LoadText(reader,
                           "[S]\nbccond1 = 1\nbcdep1 = 1\nbcref1 = 2050\nbcop = 1\nbccond2 = 3\nbcdel = 7\n"
                           "o3bccond1 = 40\no3bcdep1 = 2\no3bcref1 = 4\no3bcop = 0\no3bccond2 = 0\no3bcdep2 = 1\n"
                           "o3bcref2 = 2048\no3bcdel = 9\n",
                           "S");
    SOB_BirthCondition plain;
    plain.ReadDescription(reader);
    EXPECT_EQ(plain.kind1, 1);
    EXPECT_EQ(plain.dep1, 1);
    EXPECT_EQ(plain.ref1, 2050);
    EXPECT_EQ(plain.op, 1);
    EXPECT_EQ(plain.kind2, 3);
    // bcdep2 and bcref2 are missing: the reader's last integer (bccond2's 3).
    EXPECT_EQ(plain.dep2, 3);
    EXPECT_EQ(plain.ref2, 3);
    EXPECT_EQ(plain.delay, 7);

    SOB_BirthCondition prefixed;
    EXPECT_TRUE(prefixed.ReadDescription(reader, "o3"));
    EXPECT_EQ(prefixed.kind1, 40);
    EXPECT_EQ(prefixed.dep1, 2);
    EXPECT_EQ(prefixed.ref1, 4);
    EXPECT_EQ(prefixed.dep2, 1);
    EXPECT_EQ(prefixed.ref2, 2048);
    EXPECT_EQ(prefixed.delay, 9);
    SOB_BirthCondition absent;
    EXPECT_FALSE(absent.ReadDescription(reader, "o4"));
    EXPECT_EQ(absent.kind1, 0);
}

TEST_F(SOB_BirthConditionTest, OperatorsCombineTheTwoTests)
{
    WithSquadrons();
    // 1 (all destroyed) is false for a fresh squadron, 0 is true.
    struct Case {
        std::int32_t kind1, op, kind2;
        bool fires;
    } cases[] = {
        {0, 0, 0, true},   {0, 0, 1, false}, {1, 0, 0, false}, // and
        {1, 1, 0, true},   {0, 1, 47, true}, {1, 1, 1, false}, // or
        {0, 2, 0, false},  {0, -1, 0, false},                  // another op never fires
        {47, 1, 47, false}, {60, 1, -3, false},                // kinds never true
    };
    for (const Case& k : cases) {
        SOB_BirthCondition c = Condition(k.kind1, 1, 2048, k.op, k.kind2, 1, 2048);
        const std::vector<int> results = CheckAt(c, {1.0f, 2.0f});
        EXPECT_EQ(results[0], 0) << k.kind1 << " " << k.op << " " << k.kind2 << ": never in the first call";
        EXPECT_EQ(results[1], k.fires ? 1 : 0) << k.kind1 << " " << k.op << " " << k.kind2;
    }
}

TEST_F(SOB_BirthConditionTest, ADelayFiresPastItsTimeEvenWhenTheTestsNoLongerHold)
{
    WithSquadrons();
    // Kind 40: no hit on the squadron.
    SOB_BirthCondition c = Condition(40, 1, 2048, 0, 0, 0, -1, 10);
    EXPECT_EQ(CheckAt(c, {1.0f}), std::vector<int>{0});
    EXPECT_EQ(c.fireTime, 11.0f);
    squadron->MemberHit(squadron->At(0)); // the test no longer holds
    EXPECT_EQ(CheckAt(c, {5.0f, 11.0f, 11.05f, 30.0f}), (std::vector<int>{0, 0, 1, 1}));
}

TEST_F(SOB_BirthConditionTest, SquadronTestsCountTheirMembers)
{
    WithSquadrons();
    const Scenario& s = *scenario;
    TestSquadron& q = *squadron;
    // Kind 39 (not all destroyed) with 2 of 3, then 3, destroyed.
    q.At(0).Die();
    q.At(1).Die();
    EXPECT_EQ(SOB_BirthCondition::Test(s, 39, 1, 2048), 1);
    EXPECT_EQ(SOB_BirthCondition::Test(s, 1, 1, 2048), 0);
    q.At(2).Die();
    EXPECT_EQ(SOB_BirthCondition::Test(s, 39, 1, 2048), 0);
    EXPECT_EQ(SOB_BirthCondition::Test(s, 1, 1, 2048), 1);

    // Each counter and its negation, on the single squadron.
    using Report = void (*)(Squadron&, ScenarioObject&);
    struct Fact {
        std::int32_t kind, negation;
        Report report;
    } facts[] = {
        {2, 40, [](Squadron& q, ScenarioObject& m) { q.MemberHit(m); }},
        {3, 41, [](Squadron& q, ScenarioObject& m) { q.MemberIdentified(m); }},
        {38, 42, [](Squadron& q, ScenarioObject& m) { q.MemberDisabled(m); }},
        {43, 44, [](Squadron& q, ScenarioObject& m) { q.MemberArrived(m); }},
        {45, 46, [](Squadron& q, ScenarioObject& m) { q.MemberInfiltrated(m); }},
    };
    for (const Fact& f : facts) {
        EXPECT_EQ(SOB_BirthCondition::Test(s, f.kind, 1, 2050), 0) << f.kind;
        EXPECT_EQ(SOB_BirthCondition::Test(s, f.negation, 1, 2050), 1) << f.negation;
        f.report(*single, single->At(0));
        EXPECT_EQ(SOB_BirthCondition::Test(s, f.kind, 1, 2050), 1) << f.kind;
        EXPECT_EQ(SOB_BirthCondition::Test(s, f.negation, 1, 2050), 0) << f.negation;
        // A dep other than 1 or 2 makes the test false, the negation too.
        EXPECT_EQ(SOB_BirthCondition::Test(s, f.kind, 3, 2050), 0);
        EXPECT_EQ(SOB_BirthCondition::Test(s, f.negation, 0, 2050), 0);
    }
}

TEST_F(SOB_BirthConditionTest, PartyTestsNeedAWholeSquadron)
{
    WithSquadrons();
    const Scenario& s = *scenario;
    // Kind 1 with dep 2: one member destroyed is not enough.
    squadron->At(0).Die();
    EXPECT_EQ(SOB_BirthCondition::Test(s, 1, 2, 2), 0);
    EXPECT_EQ(SOB_BirthCondition::Test(s, 39, 2, 2), 1);
    squadron->At(1).Die();
    squadron->At(2).Die();
    EXPECT_EQ(SOB_BirthCondition::Test(s, 1, 2, 2), 1);
    EXPECT_EQ(SOB_BirthCondition::Test(s, 39, 2, 2), 0);
    EXPECT_EQ(SOB_BirthCondition::Test(s, 1, 2, 3), 0) << "another party";
    // Kind 2 with dep 2: any hit on a member of the party.
    EXPECT_EQ(SOB_BirthCondition::Test(s, 2, 2, 3), 0);
    single->MemberHit(single->At(0));
    EXPECT_EQ(SOB_BirthCondition::Test(s, 2, 2, 3), 1);
    EXPECT_EQ(SOB_BirthCondition::Test(s, 40, 2, 3), 0);
    // Kind 3 with dep 2: a squadron identified completely.
    squadron->MemberIdentified(squadron->At(0));
    EXPECT_EQ(SOB_BirthCondition::Test(s, 3, 2, 2), 0);
    EXPECT_EQ(SOB_BirthCondition::Test(s, 3, 1, 2048), 1) << "one member is enough for the squadron";
}

// Mended: what is not there has nothing to test, and every test of it is
// false, the negations too.
TEST_F(SOB_BirthConditionTest, AMissingSquadronOrAPartyOutsideTheStatisticsIsFalse)
{
    WithSquadrons();
    const Scenario& s = *scenario;
    for (std::int32_t kind : {1, 2, 3, 38, 43, 45, 39, 40, 41, 42, 44, 46}) {
        for (std::int32_t ref : {2049, 2051, 2047, -1, 0, 100000})
            EXPECT_EQ(SOB_BirthCondition::Test(s, kind, 1, ref), 0) << kind << " squadron " << ref;
        for (std::int32_t party : {-1, 16, 99})
            EXPECT_EQ(SOB_BirthCondition::Test(s, kind, 2, party), 0) << kind << " party " << party;
    }
    EXPECT_EQ(SOB_BirthCondition::Test(s, 39, 2, 15), 1) << "party 15 is counted";
}

TEST_F(SOB_BirthConditionTest, GoalKindsReadThePrimaryGoalAndTheSlots)
{
    Scenario& s = WithSquadrons();
    // Win word 2 (all destroyed) in slot 3 of the first squadron.
    squadron->winConditions[3] = 2;
    s.Update();
    EXPECT_EQ(SOB_BirthCondition::Test(s, 4, 0, 0), 0);
    EXPECT_EQ(SOB_BirthCondition::Test(s, 5, 0, 0), 0);
    EXPECT_EQ(SOB_BirthCondition::Test(s, 6 + 2 * 3, 0, 0), 0);
    EXPECT_EQ(SOB_BirthCondition::Test(s, 7 + 2 * 3, 0, 0), 0);
    for (std::int32_t i = 0; i < 3; ++i)
        squadron->At(i).Die();
    s.Update();
    EXPECT_EQ(s.Primary(), Scenario::Completed);
    EXPECT_EQ(SOB_BirthCondition::Test(s, 4, 7, 12345), 1) << "dep and ref do not matter";
    EXPECT_EQ(SOB_BirthCondition::Test(s, 6 + 2 * 3, 0, 0), 1);
    EXPECT_EQ(SOB_BirthCondition::Test(s, 7 + 2 * 3, 0, 0), 0);
    EXPECT_EQ(SOB_BirthCondition::Test(s, 6 + 2 * 4, 0, 0), 0) << "slot 4 has no condition";
    // Word 9 fails slot 15 while a member lives.
    single->winConditions[15] = 9;
    s.Update();
    EXPECT_EQ(SOB_BirthCondition::Test(s, 7 + 2 * 15, 0, 0), 1);
    EXPECT_EQ(SOB_BirthCondition::Test(s, 37, 0, 0), 1);
    EXPECT_EQ(SOB_BirthCondition::Test(s, 36, 0, 0), 0);
}

} // namespace

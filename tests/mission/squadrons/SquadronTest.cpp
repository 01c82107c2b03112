// Squadrons: the common keys, the counters and the party statistics, the
// win words through the goal table, the births, the member queries and
// the teardown.
#include "mission/squadrons/Squadron.h"

#include "engine3d/math/Random.h"
#include "mission/world/ObjectGrid.h"
#include "tests/mission/squadrons/SquadronTestSupport.h"

namespace {

using squadrontest::Destructions;
using squadrontest::MakeSquadron;
using squadrontest::TestMember;
using squadrontest::TestSquadron;

class SquadronTest : public objecttest::ObjectTest {
protected:
    TestSquadron& Read(const std::string& keys, std::int32_t language = 0)
    {
        Scenario& s = scenario ? *scenario : MakeScenario();
        s.SetLanguage(language);
        DescriptionReader reader;
        squadrontest::LoadText(reader, "[Movable2048]\n" + keys, "Movable2048");
        auto squadron = std::make_unique<TestSquadron>(&s);
        TestSquadron& q = *squadron;
        s.AddSquadron(std::move(squadron));
        q.ReadDescription(reader);
        return q;
    }
};

TEST_F(SquadronTest, ANewSquadronIsUnbornWithNothingCounted)
{
    Squadron s(nullptr);
    EXPECT_EQ(s.born, 0);
    EXPECT_EQ(s.id, -1);
    EXPECT_EQ(s.type, 0);
    EXPECT_EQ(s.parkable, 1);
    EXPECT_EQ(s.memberCount, 0);
    EXPECT_EQ(s.birthCondition.ref1, -1);
    EXPECT_EQ(s.birthCondition.ref2, -1);
    EXPECT_FALSE(s.HasWinConditions());
    EXPECT_EQ(s.CheckBirth(), 1);
    EXPECT_EQ(s.FirstLiveMember(), nullptr);
    EXPECT_EQ(s.RandomLiveMember(), nullptr);
}

TEST_F(SquadronTest, TheCommonKeys)
{
    TestSquadron& q = Read("typ = 2049\nid = 7\npx = 3\npy = 4\npz = 5\nsle = 0\niff = 4\nwccond0 = 2\n"
                           "wccond15 = 9\ninf = Geleitzug\ninfe = Convoy\ncarg = Erz\ncard = 2\n");
    EXPECT_EQ(q.type, 2049);
    EXPECT_EQ(q.id, 7);
    // Cells of 640 x 640, height unit 36.
    EXPECT_EQ(q.position.x, 1920.0f);
    EXPECT_EQ(q.position.y, 2560.0f);
    EXPECT_EQ(q.position.z, 180.0f);
    EXPECT_EQ(q.parkable, 0);
    EXPECT_EQ(q.party, 4);
    EXPECT_EQ(q.winConditions[0], 2);
    EXPECT_EQ(q.winConditions[1], 0);
    EXPECT_EQ(q.winConditions[15], 9);
    EXPECT_TRUE(q.HasWinConditions());
    EXPECT_STREQ(q.infoText.CStr(), "Geleitzug") << "German: inf";
    EXPECT_STREQ(q.cargoText.CStr(), "Erz");
    EXPECT_EQ(q.memberCount, 2);
    EXPECT_EQ(q.Member(1)->squadron, &q);
    EXPECT_EQ(q.Member(1)->index, 1);
}

TEST_F(SquadronTest, DefaultsAndLanguages)
{
    struct Case {
        std::string keys;
        std::int32_t language;
        std::int32_t parkable, party;
        const char* info;
        const char* cargo;
    } cases[] = {
        {"typ = 2049\n", 0, 1, 10, "", ""}, // no iff: party 10; no sle: parkable
        {"sle = 1\niff = 0\ninf = a\ninfe = b\ninff = c\ncarge = d\n", 1, 1, 0, "b", "d"},
        {"sle = 2\ninf = a\ninfe = b\ninff = c\ncargf = e\n", 2, 0, 10, "c", "e"},
        {"sle = 0\ninfe = b\n", 3, 0, 10, "", ""}, // language 3 reads inf
        {"inf = a\n", 1, 1, 10, "", ""},           // English reads infe only
    };
    for (const Case& c : cases) {
        TestSquadron& q = Read(c.keys, c.language);
        EXPECT_EQ(q.parkable, c.parkable) << c.keys;
        EXPECT_EQ(q.party, c.party) << c.keys;
        EXPECT_STREQ(q.infoText.CStr(), c.info) << c.keys;
        EXPECT_STREQ(q.cargoText.CStr(), c.cargo) << c.keys;
    }
}

TEST_F(SquadronTest, DestroyedClampsAndCompletesOnce)
{
    Scenario& s = MakeScenario();
    auto owned = MakeSquadron(&s, 3, 5);
    TestSquadron& q = *owned;
    s.AddSquadron(std::move(owned));
    q.At(0).Die();
    q.At(1).Die();
    EXPECT_EQ(q.destroyedCount, 2);
    EXPECT_EQ(s.PartyStatistic(5, Scenario::PartyDestroyed), 0);
    q.At(2).Die();
    EXPECT_TRUE(q.AllDestroyed());
    EXPECT_EQ(s.PartyStatistic(5, Scenario::PartyDestroyed), 1);
    // More than the members: the count stays and nothing more is counted.
    q.At(2).Die();
    q.MemberDestroyed(q.At(0));
    EXPECT_EQ(q.destroyedCount, 3);
    EXPECT_EQ(s.PartyStatistic(5, Scenario::PartyDestroyed), 1);
}

TEST_F(SquadronTest, HitsCountForThePartyEveryTime)
{
    Scenario& s = MakeScenario();
    auto owned = MakeSquadron(&s, 2, 15);
    TestSquadron& q = *owned;
    s.AddSquadron(std::move(owned));
    for (int i = 0; i < 4; ++i)
        q.MemberHit(q.At(i % 2));
    EXPECT_EQ(q.hitCount, 4);
    EXPECT_EQ(s.PartyStatistic(15, Scenario::PartyHits), 4);
    EXPECT_TRUE(q.AnyHit());
}

// The identified, arrived, infiltrated and disabled counters are not
// clamped; a squadron completes once, when a counter equals the members.
TEST_F(SquadronTest, OtherCountersAreNotClampedAndCompleteOnce)
{
    Scenario& s = MakeScenario();
    using Report = void (*)(Squadron&, ScenarioObject&);
    using Count = std::int32_t (*)(const Squadron&);
    struct Counter {
        Report report;
        Count count;
        std::int32_t party;
    } counters[] = {
        {[](Squadron& q, ScenarioObject& m) { q.MemberIdentified(m); },
         [](const Squadron& q) { return q.identifiedCount; }, Scenario::PartyIdentified},
        {[](Squadron& q, ScenarioObject& m) { q.MemberArrived(m); }, [](const Squadron& q) { return q.arrivedCount; },
         Scenario::PartyArrived},
        {[](Squadron& q, ScenarioObject& m) { q.MemberInfiltrated(m); },
         [](const Squadron& q) { return q.infiltratedCount; }, Scenario::PartyInfiltrated},
        {[](Squadron& q, ScenarioObject& m) { q.MemberDisabled(m); },
         [](const Squadron& q) { return q.disabledCount; }, Scenario::PartyDisabled},
    };
    for (const Counter& c : counters) {
        auto q = MakeSquadron(&s, 2, 6);
        c.report(*q, q->At(0));
        EXPECT_EQ(s.PartyStatistic(6, c.party), 0);
        c.report(*q, q->At(1));
        EXPECT_EQ(s.PartyStatistic(6, c.party), 1);
        c.report(*q, q->At(1));
        c.report(*q, q->At(0));
        EXPECT_EQ(c.count(*q), 4);
        EXPECT_EQ(s.PartyStatistic(6, c.party), 1);
    }
}

// Mended: a party outside 0-15 is counted nowhere (the program wrote past
// the statistics).
TEST_F(SquadronTest, APartyOutsideTheStatisticsIsNotCounted)
{
    Scenario& s = MakeScenario();
    auto q = MakeSquadron(&s, 1, 16);
    q->MemberHit(q->At(0));
    q->At(0).Die();
    EXPECT_EQ(q->hitCount, 1);
    EXPECT_TRUE(q->AllDestroyed());
    for (std::int32_t party = 0; party < Scenario::PartyStatisticsCount; ++party)
        for (std::int32_t counter = 0; counter < 6; ++counter)
            EXPECT_EQ(s.PartyStatistic(party, counter), 0);
}

TEST_F(SquadronTest, IdentifyingMarksTheObjectOnce)
{
    Scenario& s = MakeScenario();
    auto q = MakeSquadron(&s, 1, 2);
    q->At(0).MarkIdentified();
    EXPECT_EQ(q->At(0).identified, 1);
    EXPECT_EQ(q->identifiedCount, 1);
    EXPECT_EQ(s.PartyStatistic(2, Scenario::PartyIdentified), 1);
    q->At(0).MarkIdentified();
    EXPECT_EQ(q->identifiedCount, 1) << "a second call changes nothing";
    EXPECT_EQ(s.PartyStatistic(2, Scenario::PartyIdentified), 1);
    // An object without a squadron is only marked.
    objecttest::TestObject loose;
    loose.MarkIdentified();
    EXPECT_EQ(loose.identified, 1);
}

// Without "bccond1" a squadron is born in the second frame: its condition
// holds in the first and fires once the time has moved past that moment.
TEST_F(SquadronTest, WithoutAConditionMembersAreBornInTheSecondFrame)
{
    Scenario& s = MakeScenario();
    TestSquadron& q = Read("typ = 2049\npx = 2\npy = 2\ncard = 2\n");
    (void)s;
    EXPECT_EQ(q.born, 0);
    scenario->Update();
    EXPECT_EQ(q.born, 0);
    EXPECT_EQ(q.At(0).state, ScenarioObject::Unborn);
    const float second = scenario->Time();
    scenario->Update();
    EXPECT_EQ(q.born, 1);
    EXPECT_EQ(q.At(0).state, ScenarioObject::Alive);
    EXPECT_EQ(q.At(1).birthTime, second);
    EXPECT_EQ(q.At(1).Node().position.x, 2.0f * 640.0f + 64.0f);
    EXPECT_EQ(scenario->Grid()->WaitingCount(), 0) << "the grid's pass took them in";
    EXPECT_EQ(scenario->Grid()->ObjectCount(), 2);
}

// A squadron whose "sle" is 0 keeps its members active however far the
// viewer is; with 1 they are parked.
TEST_F(SquadronTest, SleZeroIsNeverParked)
{
    for (int sle : {0, 1}) {
        scenario.reset();
        Scenario& s = MakeScenario();
        TestSquadron& q = Read("typ = 2049\npx = 100\npy = 100\ncard = 1\nsle = " + std::to_string(sle) + "\n");
        q.At(0).parkable = q.parkable; // as every kind copies it
        for (int frame = 0; frame < 4; ++frame)
            s.Update(); // the viewer stays at (0, 0) with radius 0 (no cockpit)
        EXPECT_EQ(s.Grid()->ParkedCount(), sle == 0 ? 0 : 1) << sle;
        EXPECT_EQ(s.Grid()->ActiveCount(), sle == 0 ? 1 : 0) << sle;
    }
}

TEST_F(SquadronTest, WinWordsThroughTheGoalTable)
{
    // Word, the squadron's state (born, destroyed of 3, a hit, identified,
    // disabled, arrived, infiltrated), the slot state.
    struct Case {
        std::int32_t word;
        int born, destroyed, counted;
        std::int32_t slot;
    } cases[] = {
        {0, 1, 3, 1, 3},  {10, 1, 0, 0, 3}, {-2, 0, 0, 0, 3},
        {1, 0, 0, 0, 2},  {1, 1, 0, 0, 0},
        {2, 1, 2, 0, 2},  {2, 1, 3, 0, 0},
        {3, 1, 0, 0, 2},  {3, 1, 0, 1, 0},
        {5, 1, 0, 0, 0},  {5, 1, 2, 0, 0},  {5, 1, 3, 0, 1},
        {9, 1, 2, 0, 1},  {9, 1, 3, 0, 0},
    };
    for (const Case& c : cases) {
        auto q = MakeSquadron(nullptr, 3);
        q->winConditions[4] = c.word;
        q->born = c.born;
        q->destroyedCount = c.destroyed;
        q->hitCount = c.counted;
        EXPECT_EQ(q->WinState(4), c.slot) << "word " << c.word;
    }
    // Words 4, 6, 7, 8: their counter completes; else all destroyed fails;
    // else open.
    struct Counted {
        std::int32_t word;
        void (*count)(Squadron&);
    } counted[] = {{4, [](Squadron& q) { q.identifiedCount = 1; }},
                   {6, [](Squadron& q) { q.disabledCount = 1; }},
                   {7, [](Squadron& q) { q.arrivedCount = 1; }},
                   {8, [](Squadron& q) { q.infiltratedCount = 1; }}};
    for (const Counted& c : counted) {
        auto q = MakeSquadron(nullptr, 3);
        q->winConditions[0] = c.word;
        EXPECT_EQ(q->WinState(0), Scenario::Open) << c.word;
        q->destroyedCount = 3;
        EXPECT_EQ(q->WinState(0), Scenario::Failed) << c.word;
        c.count(*q);
        EXPECT_EQ(q->WinState(0), Scenario::Completed) << c.word;
    }
}

// One squadron with wccond0 = 2 and three members: primary open until the
// last is destroyed, then completed, with the completion time of that
// frame; wccond0 = 5 (protect): completed while one lives, failed after.
TEST_F(SquadronTest, ThePrimaryGoalFollowsTheWinWords)
{
    Scenario& s = MakeScenario();
    auto owned = MakeSquadron(&s, 3);
    TestSquadron& attack = *owned;
    attack.winConditions[0] = 2;
    s.AddSquadron(std::move(owned));
    s.Update();
    EXPECT_EQ(s.Primary(), Scenario::Open);
    EXPECT_EQ(s.User(), Scenario::NoGoal);
    EXPECT_EQ(s.Secondary(), Scenario::NoGoal);
    attack.At(0).Die();
    attack.At(1).Die();
    s.Update();
    EXPECT_EQ(s.Primary(), Scenario::Open);
    EXPECT_EQ(s.CompletionTime(), 0.0f);
    attack.At(2).Die();
    const float now = s.Time();
    s.Update();
    EXPECT_EQ(s.Primary(), Scenario::Completed);
    EXPECT_EQ(s.CompletionTime(), now);
    s.Update();
    EXPECT_EQ(s.CompletionTime(), now) << "set once";

    // A second squadron to protect, in the user goal's slot 8 and the
    // primary's slot 1.
    auto protectOwned = MakeSquadron(&s, 2);
    TestSquadron& protect = *protectOwned;
    protect.winConditions[1] = 5;
    protect.winConditions[8] = 5;
    s.AddSquadron(std::move(protectOwned));
    s.Update();
    EXPECT_EQ(s.Primary(), Scenario::Completed);
    EXPECT_EQ(s.User(), Scenario::Completed);
    protect.At(0).Die();
    s.Update();
    EXPECT_EQ(s.Primary(), Scenario::Completed);
    protect.At(1).Die();
    s.Update();
    EXPECT_EQ(s.Primary(), Scenario::Failed);
    EXPECT_EQ(s.User(), Scenario::Failed);
    EXPECT_EQ(s.GoalSlot(0), Scenario::Completed);
    EXPECT_EQ(s.GoalSlot(1), Scenario::Failed);
    EXPECT_EQ(s.GoalSlot(2), Scenario::NoGoal);
}

// A cargo ship's squadron gives its ship's module blocks.
class CargoSquadron : public TestSquadron {
public:
    using TestSquadron::TestSquadron;
    std::int32_t BlockCount(const ScenarioObject&) const override { return static_cast<std::int32_t>(blocks.size()); }
    ScenarioObject* Block(const ScenarioObject&, std::int32_t i) const override { return blocks[static_cast<std::size_t>(i)]; }
    std::vector<ScenarioObject*> blocks;
};

TEST_F(SquadronTest, LiveMembersAndACargoShipsBlocks)
{
    Scenario& s = MakeScenario();
    CargoSquadron q(&s);
    q.AllocateMembers(2);
    q.SetMember(0, std::make_unique<TestMember>(1));
    q.SetMember(1, std::make_unique<TestMember>(1));
    EXPECT_EQ(q.FirstLiveMember(), nullptr) << "none born";
    q.At(1).state = ScenarioObject::Alive;
    EXPECT_EQ(q.FirstLiveMember(), &q.At(1));
    EXPECT_EQ(q.RandomLiveMember(), &q.At(1));

    // Member 1 a cargo ship with three blocks, the first destroyed.
    q.At(1).SetKind(ScenarioObject::KindCargoShip, 0, 1);
    objecttest::TestObject blocks[3];
    for (auto& b : blocks) {
        b.state = ScenarioObject::Alive;
        q.blocks.push_back(&b);
    }
    blocks[0].state = ScenarioObject::Destroyed;
    EXPECT_EQ(q.FirstLiveMember(), &blocks[1]);
    // The random block: the system's generator modulo 3. Every block once
    // (the first destroyed: the ship instead).
    int seen[3] = {0, 0, 0};
    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        SeedRand(seed);
        const int pick = Rand() % 3;
        SeedRand(seed);
        ScenarioObject* got = q.RandomLiveMember();
        EXPECT_EQ(got, pick == 0 ? static_cast<ScenarioObject*>(&q.At(1)) : &blocks[pick]) << seed;
        ++seen[pick];
    }
    EXPECT_GT(seen[0] * seen[1] * seen[2], 0);
    for (auto& b : blocks)
        b.state = ScenarioObject::Destroyed;
    EXPECT_EQ(q.FirstLiveMember(), &q.At(1)) << "no block alive: the ship";
    q.At(1).state = ScenarioObject::Destroyed;
    EXPECT_EQ(q.FirstLiveMember(), nullptr);
    EXPECT_EQ(q.RandomLiveMember(), nullptr);
}

// The teardown destroys every member once: born and in the grid (active or
// parked), finished and out of it, dead but still held, never born, and
// refused by the grid.
TEST_F(SquadronTest, TheTeardownDestroysEveryMemberOnce)
{
    Destructions().clear();
    Scenario& s = MakeScenario();
    auto owned = MakeSquadron(&s, 5);
    TestSquadron& q = *owned;
    s.AddSquadron(std::move(owned));
    auto unborn = MakeSquadron(&s, 2);
    unborn->birthCondition.kind1 = SOB_BirthCondition::NeverKind;
    s.AddSquadron(std::move(unborn));
    s.AddSquadron(nullptr);
    auto far = MakeSquadron(&s, 1);
    far->position = {1.0e7f, 1.0e7f, 0.0f}; // parked once updated
    s.AddSquadron(std::move(far));
    q.At(3).enterWorld = false; // as if the grid refused it
    s.Grid()->SetViewer({0.0f, 0.0f, 0.0f}, 1.0e6f);
    s.Update();
    s.Update(); // born, entered
    s.Update(); // active
    q.At(1).finish = true;
    q.At(2).Die();
    s.Update(); // member 1 leaves the grid
    EXPECT_EQ(s.Grid()->ObjectCount(), 4); // members 0, 2, 4 and the far one
    EXPECT_EQ(s.Grid()->ParkedCount(), 1);
    std::vector<std::int32_t> serials;
    for (std::int32_t i = 0; i < s.SquadronCount(); ++i)
        if (Squadron* each = s.SquadronAt(i))
            for (std::int32_t m = 0; m < each->MemberCount(); ++m)
                serials.push_back(each->Member(m)->SerialNumber());
    scenario.reset();
    ASSERT_EQ(serials.size(), 8u);
    for (std::int32_t serial : serials)
        EXPECT_EQ(Destructions()[serial], 1) << serial;
    EXPECT_EQ(Destructions().size(), 8u);
}

} // namespace

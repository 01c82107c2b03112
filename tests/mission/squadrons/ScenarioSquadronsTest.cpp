// The scenario's squadron and radio-message sections: the registry of
// squadron classes, the numbering, the difficulty, the limits and the
// languages.
#include "engine3d/model/ModelNode.h"
#include "mission/squadrons/RadioMessage.h"
#include "mission/squadrons/SOB_BirthCondition.h"
#include "mission/squadrons/SquadronRegistry.h"

#include "ship/player/SOB_Player.h"
#include "tests/mission/squadrons/SquadronTestSupport.h"
#include "tests/support/ExitCapture.h"
#include "tools/fixturegen/FightFixtures.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

using squadrontest::TestSquadron;

std::string Movable(int number, int typ, const std::string& more = {})
{
    return "[Movable" + std::to_string(number) + "]\ntyp = " + std::to_string(typ) + "\nid = " +
           std::to_string(number) + "\n" + more;
}

class ScenarioSquadronsTest : public objecttest::ObjectTest {
protected:
    void SetUp() override
    {
        ObjectTest::SetUp();
        SquadronRegistry::Clear();
        SquadronRegistry::Register(2049, &TestSquadron::Create);
        SquadronRegistry::Register(2051, &TestSquadron::Create);
    }
    void TearDown() override
    {
        SquadronRegistry::Clear();
        ObjectTest::TearDown();
    }
    Scenario& ReadSquadrons(const std::string& text, std::int32_t difficulty = 1)
    {
        Scenario& s = MakeScenario();
        s.SetDifficulty(difficulty);
        testsupport::ScratchDirectory::WriteText("scenario.des", text);
        DescriptionReader reader;
        reader.Load("scenario.des");
        s.ReadSquadrons(reader);
        return s;
    }
};

TEST_F(ScenarioSquadronsTest, TheRegistryKnowsOnlyItsRange)
{
    EXPECT_NE(SquadronRegistry::Find(2049), nullptr);
    EXPECT_EQ(SquadronRegistry::Find(2050), nullptr);
    SquadronRegistry::Register(2048, &TestSquadron::Create);
    SquadronRegistry::Register(2064, &TestSquadron::Create);
    EXPECT_EQ(SquadronRegistry::Find(2048), nullptr);
    EXPECT_EQ(SquadronRegistry::Find(2064), nullptr);
    SquadronRegistry::Register(2063, &TestSquadron::Create);
    EXPECT_NE(SquadronRegistry::Find(2063), nullptr);
}

// Movable2048, 2049 and 2051: the numbering stops at the first gap.
TEST_F(ScenarioSquadronsTest, EntriesAreReadUpToTheFirstMissingNumber)
{
    Scenario& s = ReadSquadrons(Movable(2048, 2049, "card = 2\n") + Movable(2049, 2051) + Movable(2051, 2049));
    ASSERT_EQ(s.SquadronCount(), 2);
    EXPECT_EQ(s.SquadronOfSection(2048)->id, 2048);
    EXPECT_EQ(s.SquadronOfSection(2048)->MemberCount(), 2);
    EXPECT_EQ(s.SquadronOfSection(2049)->type, 2051);
    EXPECT_EQ(s.SquadronOfSection(2050), nullptr);
    EXPECT_EQ(s.SquadronOfSection(2047), nullptr);
}

// diff 2 at difficulty 1: an empty entry that keeps the numbering; diff 1
// is read.
TEST_F(ScenarioSquadronsTest, AnEntryAboveTheDifficultyLeavesAnEmptySlot)
{
    Scenario& s = ReadSquadrons(Movable(2048, 2049, "diff = 2\n") + Movable(2049, 2049, "diff = 1\n") +
                                Movable(2050, 2051));
    ASSERT_EQ(s.SquadronCount(), 3);
    EXPECT_EQ(s.SquadronAt(0), nullptr);
    EXPECT_EQ(s.SquadronOfSection(2049)->id, 2049);
    EXPECT_EQ(s.SquadronOfSection(2050)->id, 2050);
    // The same at difficulty 2: all three.
    Scenario& hard = ReadSquadrons(Movable(2048, 2049, "diff = 2\n") + Movable(2049, 2049), 2);
    EXPECT_NE(hard.SquadronOfSection(2048), nullptr);
    // Updating a scenario with an empty entry skips it.
    hard.Update();
}

// A typ outside the squadron codes appends nothing, and the numbers still
// name the sections: the entry of Movable2050 is squadron 2050 (found by
// the birth conditions' squadron tests), the skipped number names none, nor
// does the number of an entry left out for the difficulty.
// The player's entry places the ship: px and py in cells of 640, hei in
// height steps of 36 above the floor (height byte 20, 720 units), and the
// heading by card: 2 west (-pi/2), 4 south (pi), 6 east (+pi/2), any other
// value north.
TEST_F(ScenarioSquadronsTest, ThePlayersEntryPlacesAndTurnsTheShip)
{
    struct Case {
        int card;
        float sine, cosine;
    };
    const Case cases[] = {{2, -1.0f, 0.0f}, {4, 0.0f, -1.0f}, {6, 1.0f, 0.0f}, {3, 0.0f, 1.0f}, {0, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        Scenario& s = MakeScenario();
        s.UseShip(std::make_unique<SOB_Player>());
        testsupport::ScratchDirectory::WriteText(
            "scenario.des", Movable(2048, 2057, "px = 3\npy = 5\nhei = 2\ncard = " + std::to_string(c.card) + "\n"));
        DescriptionReader reader;
        reader.Load("scenario.des");
        s.ReadSquadrons(reader);
        ASSERT_EQ(s.SquadronCount(), 1) << c.card;
        const ModelNode& node = s.Ship()->Node();
        EXPECT_FLOAT_EQ(node.position.x, 1920.0f) << c.card;
        EXPECT_FLOAT_EQ(node.position.y, 3200.0f) << c.card;
        EXPECT_FLOAT_EQ(node.position.z, 792.0f) << c.card;
        EXPECT_NEAR(std::sin(node.heading.value), c.sine, 1e-6f) << c.card;
        EXPECT_NEAR(std::cos(node.heading.value), c.cosine, 1e-6f) << c.card;
        EXPECT_EQ(s.SquadronAt(0)->MemberCount(), 1) << c.card;
    }
}

TEST_F(ScenarioSquadronsTest, ATypOutsideTheSquadronCodesAppendsNothing)
{
    Scenario& s = ReadSquadrons(Movable(2048, 2049) + Movable(2049, 3072) + Movable(2050, 2051) +
                                Movable(2051, 2049, "diff = 5\n") + Movable(2052, 2049));
    ASSERT_EQ(s.SquadronCount(), 4);
    EXPECT_EQ(s.SquadronAt(1)->id, 2050);
    EXPECT_EQ(s.SquadronAt(2), nullptr);
    const struct {
        std::int32_t section;
        std::int32_t id; // -1: none
    } cases[] = {{2047, -1}, {2048, 2048}, {2049, -1}, {2050, 2050}, {2051, -1}, {2052, 2052}, {2053, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        const Squadron* squadron = s.SquadronOfSection(c.section);
        if (c.id < 0) {
            EXPECT_EQ(squadron, nullptr);
            continue;
        }
        ASSERT_NE(squadron, nullptr);
        EXPECT_EQ(squadron->id, c.id);
        EXPECT_EQ(squadron->section, c.section);
    }
    // A hit on squadron 2050 alone: kind 2 (hit) of squadron (dep 1) holds
    // for 2050 and for no other number.
    s.SquadronAt(1)->hitCount = 1;
    EXPECT_EQ(SOB_BirthCondition::Test(s, 2, 1, 2050), 1);
    EXPECT_EQ(SOB_BirthCondition::Test(s, 2, 1, 2049), 0);
    EXPECT_EQ(SOB_BirthCondition::Test(s, 2, 1, 2048), 0);
    EXPECT_EQ(SOB_BirthCondition::Test(s, 2, 1, 2052), 0);
}

// Entries appended by number keep it (also in the squadron); without a
// number an entry takes the one after the last; a number that does not rise
// is refused with nothing kept.
TEST_F(ScenarioSquadronsTest, AppendedEntriesKeepTheirRisingNumbers)
{
    Scenario& s = MakeScenario();
    auto first = squadrontest::MakeSquadron(&s, 1);
    Squadron* firstEntry = first.get();
    ASSERT_TRUE(s.AddSquadron(std::move(first)));
    EXPECT_EQ(firstEntry->section, 2048);
    ASSERT_TRUE(s.AddSquadron(nullptr, 2050));
    auto third = squadrontest::MakeSquadron(&s, 1);
    Squadron* thirdEntry = third.get();
    ASSERT_TRUE(s.AddSquadron(std::move(third)));
    EXPECT_EQ(thirdEntry->section, 2051);
    auto fourth = squadrontest::MakeSquadron(&s, 1);
    Squadron* fourthEntry = fourth.get();
    ASSERT_TRUE(s.AddSquadron(std::move(fourth), 2060));
    EXPECT_EQ(fourthEntry->section, 2060);
    EXPECT_FALSE(s.AddSquadron(squadrontest::MakeSquadron(&s, 1), 2060));
    EXPECT_FALSE(s.AddSquadron(squadrontest::MakeSquadron(&s, 1), 2049));
    EXPECT_EQ(s.SquadronCount(), 4);
    EXPECT_EQ(s.SquadronOfSection(2048), firstEntry);
    EXPECT_EQ(s.SquadronOfSection(2049), nullptr);
    EXPECT_EQ(s.SquadronOfSection(2050), nullptr);
    EXPECT_EQ(s.SquadronOfSection(2051), thirdEntry);
    EXPECT_EQ(s.SquadronOfSection(2060), fourthEntry);
}

TEST_F(ScenarioSquadronsTest, ASquadronCodeWithoutAClassEndsTheRunNamingTheSection)
{
    const testsupport::ExitOutcome outcome =
        testsupport::RunCapturingExit([&] { ReadSquadrons(Movable(2048, 2049) + Movable(2049, 2058)); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_NE(outcome.console.find("Movable2049"), std::string::npos) << outcome.console;
    EXPECT_NE(outcome.console.find("2058"), std::string::npos) << outcome.console;
}

// A description cut short where a condition names an entry by its
// number: the key holding the number is named, with the description and
// the section, when it is missing, empty, or names an entry the description
// does not hold (a squadron born by it, or a goal it held, would never
// come). A party's number, a test that names no squadron and an entry left
// out for the difficulty are read as they are.
TEST_F(ScenarioSquadronsTest, AConditionNamingAnEntryTheDescriptionLacksIsNamed)
{
    const std::string whole =
        Movable(2048, 2049,
                "bccond1 = 1\nbcdep1 = 1\nbcref1 = 2050\nbcop = 0\nbccond2 = 0\nbcdep2 = 0\nbcref2 = -1\nbcdel = 0\n") +
        Movable(2049, 2051, "diff = 3\n") + Movable(2050, 2049) +
        "[Radio5120]\nid = 1\nrtxt = r\nbccond1 = 2\nbcdep1 = 1\nbcref1 = 2049\nbcop = 1\nbccond2 = 39\n"
        "bcdep2 = 1\nbcref2 = 2050\nbcdel = 0\n"
        "[Radio5121]\nid = 2\nrtxt = p\nbccond1 = 1\nbcdep1 = 2\nbcref1 = 9\nbcop = 0\nbccond2 = 4\n"
        "bcdep2 = 1\nbcref2 = -1\nbcdel = 0\n";
    const auto key = [](const char* section, const char* k) {
        return std::string("FILE KEY ERROR: scenario.des [") + section + "] " + k + "\n";
    };
    const struct {
        const char* name;
        const char* marker; // the cut falls this many bytes after it; null: whole
        std::size_t past;
        std::string message; // empty: read
    } cases[] = {
        {"whole", nullptr, 0, ""},
        {"before the entry a squadron is born by", "[Movable2050]", 0, key("Movable2048", "bcref1")},
        {"before a radio's number", "bcref1 = 2049", 0, key("Radio5120", "bcref1")},
        {"after its =", "bcref1 = 2049", 8, key("Radio5120", "bcref1")},
        {"inside its number", "bcref1 = 2049", 11, key("Radio5120", "bcref1")},
        {"inside the second test's number", "bcref2 = 2050", 11, key("Radio5120", "bcref2")},
        {"before the next radio", "[Radio5121]", 0, ""},
        {"inside a party's number", "bcref1 = 9", 8, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = whole;
        if (c.marker != nullptr) {
            const std::size_t at = whole.find(c.marker);
            ASSERT_NE(at, std::string::npos);
            text = whole.substr(0, at + c.past);
        }
        Scenario* read = nullptr;
        const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([&] {
            Scenario& s = ReadSquadrons(text);
            DescriptionReader reader;
            reader.Load("scenario.des");
            s.ReadRadioMessages(reader);
            read = &s;
        });
        EXPECT_EQ(outcome.exited, !c.message.empty());
        EXPECT_EQ(outcome.console, c.message);
        if (c.message.empty()) {
            EXPECT_NE(read, nullptr);
            if (read == nullptr)
                continue;
            EXPECT_EQ(read->SquadronCount(), 3);
            EXPECT_GE(read->RadioMessageCount(), 1);
        }
    }
}

// Mended: reading stops at the 256 squadrons and the 64 radio messages of
// the arrays.
TEST_F(ScenarioSquadronsTest, ReadingStopsAtTheLimits)
{
    std::string text;
    for (int n = 0; n < 300; ++n)
        text += Movable(2048 + n, n % 2 == 0 ? 2049 : 2051, n % 3 == 0 ? "diff = 5\n" : "");
    for (int n = 0; n < 70; ++n)
        text += "[Radio" + std::to_string(5120 + n) + "]\nid = " + std::to_string(n) + "\nrtxt = r" +
                std::to_string(n) + "\n";
    Scenario& s = ReadSquadrons(text);
    EXPECT_EQ(s.SquadronCount(), Scenario::MaxSquadrons);
    ASSERT_NE(s.SquadronOfSection(2048 + 254), nullptr);
    EXPECT_EQ(s.SquadronOfSection(2048 + 254)->id, 2048 + 254);
    EXPECT_EQ(s.SquadronAt(255), nullptr) << "left out for the difficulty";
    DescriptionReader reader;
    reader.Load("scenario.des");
    s.ReadRadioMessages(reader);
    EXPECT_EQ(s.RadioMessageCount(), Scenario::MaxRadioMessages);
    EXPECT_EQ(s.RadioMessageAt(63)->Id(), 63);
    EXPECT_FALSE(s.AddSquadron(nullptr));
    EXPECT_FALSE(s.AddRadioMessage(std::make_unique<RadioMessage>(&s)));
}

TEST_F(ScenarioSquadronsTest, TheLanguageChoosesTheRadioText)
{
    // Language 1 rtxte, 2 rtxtf, 3 (and 0) rtxt; a missing key gives the
    // reader's last string.
    struct Case {
        std::int32_t language;
        int message;
    } cases[] = {{1, 1}, {2, 2}, {3, 0}, {0, 0}};
    for (const Case& c : cases) {
        Scenario& s = MakeScenario();
        s.SetLanguage(c.language);
        testsupport::ScratchDirectory::WriteText("radio.des", fixturegen::RadioScenarioText());
        DescriptionReader reader;
        reader.Load("radio.des");
        s.ReadRadioMessages(reader);
        ASSERT_EQ(s.RadioMessageCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_STREQ(s.RadioMessageAt(i)->Text().CStr(), fixturegen::RadioDemoText(i, c.message).c_str());
            EXPECT_EQ(s.RadioMessageAt(i)->Id(), i + 1);
            EXPECT_EQ(s.RadioMessageAt(i)->State(), RadioMessage::Waiting);
        }
        EXPECT_EQ(s.RadioMessageAt(0)->Condition().delay, 2);
        EXPECT_EQ(s.RadioMessageAt(2)->Condition().kind1, 4);
    }
    Scenario& s = MakeScenario();
    s.SetLanguage(2);
    testsupport::ScratchDirectory::WriteText("radio.des", "[Radio5120]\nid = 1\nrtxt = deutsch\n"
                                                          "[Radio5121]\nid = 2\nrtxtf = francais\n"
                                                          "[Radio5122]\nid = 3\nrtxte = english\n");
    DescriptionReader reader;
    reader.Load("radio.des");
    s.ReadRadioMessages(reader);
    EXPECT_STREQ(s.RadioMessageAt(1)->Text().CStr(), "francais");
    EXPECT_STREQ(s.RadioMessageAt(2)->Text().CStr(), "francais") << "the reader's last string";
}

} // namespace

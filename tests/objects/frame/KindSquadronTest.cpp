// The squadron reader every object kind shares: the sequence of its steps
// on a small kind of the tests, the scenario error of a key that names no
// member, the open error of a member file that is missing, and the order
// keys that name no squadron.
#include "objects/frame/KindSquadron.h"

#include "base/description/DescriptionReader.h"
#include "mission/sensors/OrderSensor.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "tests/mission/objects/ObjectTestSupport.h"
#include "tests/objects/frame/KindTestSupport.h"
#include "tests/support/ExitCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// A member that reads its defence from the member file and keeps the name
// of the section it found, and has an order sensor.
class TestMember : public ScenarioObject {
public:
    TestMember(Squadron& squadron, std::int32_t i)
    {
        SetKind(KindCraft, 90 + i, squadron.party);
        InitCollisionMask();
    }
    std::int32_t Update(float) override { return 0; }
    void ParseDescription(DescriptionReader& reader) override
    {
        parsedSquadron = squadron;
        if (reader.SelectSection("Defense"))
            defense.ParseDescription(reader);
        reader.SelectSection("Mark");
        mark = reader.GetString("Name", "no name");
    }
    const OrderSensor* OwnSensor() const override { return &sensor; }

    OrderSensor sensor;
    Squadron* parsedSquadron = nullptr;
    TextString mark;
};

// "card" members (2 when absent, none for 0 or less: a key naming no
// member), the file chosen by "dtyp" 0 or 1 (tkind0, tkind1; any other value
// names no member); the sensor only when "sensed" is 1.
class TestKind : public KindSquadron {
public:
    explicit TestKind(Scenario* s) : KindSquadron(s) {}
    static std::unique_ptr<Squadron> Create(Scenario* s) { return std::make_unique<TestKind>(s); }

protected:
    void ReadKindKeys(DescriptionReader& reader) override
    {
        count = reader.Get("card", DescriptionReader::Integer) ? reader.IntegerValue() : 2;
        if (count <= 0)
            StopScenario("card", count);
        file = reader.Get("dtyp", DescriptionReader::Integer) ? reader.IntegerValue() : 0;
        if (file != 0 && file != 1)
            StopScenario("dtyp", file);
        sensed = reader.Get("sensed", DescriptionReader::Integer) && reader.IntegerValue() == 1;
    }
    std::int32_t MembersToBuild() const override { return count; }
    TextString MemberFile(std::int32_t) const override { return file == 0 ? "tkind0" : "tkind1"; }
    std::unique_ptr<ScenarioObject> CreateMember(std::int32_t i) override
    {
        return std::make_unique<TestMember>(*this, i);
    }
    OrderSensor* MemberSensor(ScenarioObject& member) override
    {
        return sensed ? &static_cast<TestMember&>(member).sensor : nullptr;
    }

    std::int32_t count = 0;
    std::int32_t file = 0;
    bool sensed = false;
};

class KindSquadronTest : public objecttest::ObjectTest {
protected:
    void SetUp() override
    {
        ObjectTest::SetUp();
        SquadronRegistry::Clear();
        SquadronRegistry::Register(2050, &TestKind::Create);
        testsupport::ScratchDirectory::WriteText("vfx/sobjects/tkind0.des",
                                                 "[Defense]\nKineticShield0 = 300\n[Mark]\nName = zero\n");
        testsupport::ScratchDirectory::WriteText("vfx/sobjects/tkind1.des",
                                                 "[Defense]\nKineticShield0 = 700\n[Mark]\nName = one\n");
    }
    void TearDown() override
    {
        SquadronRegistry::Clear();
        ObjectTest::TearDown();
    }
    // The entries, from Movable2048 on, read by the scenario.
    Scenario& Read(const std::string& entries)
    {
        Scenario& s = MakeScenario();
        kindtest::ReadEntries(s, entries);
        return s;
    }
    static std::string Entry(int section, const std::string& keys)
    {
        return "[Movable" + std::to_string(section) + "]\ntyp = 2050\nid = 7\npx = 10\npy = 20\npz = 0\n" + keys;
    }
};

TEST_F(KindSquadronTest, TheSequenceBuildsEveryMemberWithItsFile)
{
    Scenario& s = Read(Entry(2048, "card = 3\ndtyp = 1\nsle = 0\niff = 4\n"));
    Squadron* squadron = s.SquadronOfSection(2048);
    ASSERT_NE(squadron, nullptr);
    EXPECT_EQ(squadron->section, 2048);
    // Cell (10, 20) on cells of 640: its centre, 6400 + 320 and 12800 + 320.
    EXPECT_FLOAT_EQ(squadron->position.x, 6720.0f);
    EXPECT_FLOAT_EQ(squadron->position.y, 13120.0f);
    ASSERT_EQ(squadron->MemberCount(), 3);
    for (std::int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* member = dynamic_cast<TestMember*>(squadron->Member(i));
        ASSERT_NE(member, nullptr);
        // Placed in its slot before it read its file.
        EXPECT_EQ(member->parsedSquadron, squadron);
        EXPECT_EQ(member->index, i);
        EXPECT_EQ(member->subKind, 90 + i);
        EXPECT_EQ(member->party, 4);
        EXPECT_EQ(std::string(member->mark.CStr()), "one");
        EXPECT_EQ(member->defense.Kinetic(0).maximum, 700);
        // sle 0: never parked. Unborn until the condition fires.
        EXPECT_EQ(member->parkable, 0);
        EXPECT_EQ(member->state, ScenarioObject::Unborn);
    }
}

// Step 8 only for kinds with a sensor: the entry's "inte" scales the
// member's shields, "sen" and "senr" set its sensor.
TEST_F(KindSquadronTest, ASensorKindReadsTheEntrysDefenceAndSensorKeys)
{
    const struct {
        const char* sensed;
        std::int32_t strength;
        float range;
    } cases[] = {{"1", 350, 100.0f * 32.0f}, {"0", 700, 3200.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sensed);
        Scenario& s = Read(Entry(2048, std::string("dtyp = 1\ninte = 50\nsen = 3\nsenr = 100\nsensed = ") +
                                           c.sensed + "\n"));
        auto* member = dynamic_cast<TestMember*>(s.SquadronOfSection(2048)->Member(1));
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->defense.Kinetic(0).strength, c.strength);
        EXPECT_FLOAT_EQ(member->sensor.baseRange, c.range);
    }
}

// A key that names no member stops the mission before it starts, naming
// entry, key and value; text mode restored, exit code 0.
TEST_F(KindSquadronTest, AKeyThatNamesNoMemberStopsTheScenario)
{
    const struct {
        const char* keys;
        const char* message;
    } cases[] = {
        {"dtyp = 5\n", "SCENARIO ERROR: Movable2049: no member for dtyp 5\n"},
        {"card = 0\n", "SCENARIO ERROR: Movable2049: no member for card 0\n"},
        {"card = -3\n", "SCENARIO ERROR: Movable2049: no member for card -3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const testsupport::ExitOutcome out =
            testsupport::RunCapturingExit([&] { Read(Entry(2048, "") + Entry(2049, c.keys)); });
        EXPECT_TRUE(out.exited);
        EXPECT_EQ(out.code, 0);
        EXPECT_NE(out.console.find(c.message), std::string::npos) << out.console;
        scenario.reset();
    }
}

// A member file that cannot be opened: the file layer's open error naming
// it, not a member that read nothing.
TEST_F(KindSquadronTest, AMissingMemberFileEndsWithTheOpenError)
{
    std::filesystem::remove("vfx/sobjects/tkind1.des");
    const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { Read(Entry(2048, "dtyp = 1\n")); });
    EXPECT_TRUE(out.exited);
    EXPECT_NE(out.console.find("FILE OPEN ERROR: vfx\\sobjects\\tkind1.des"), std::string::npos) << out.console;
}

// A condition that never fires keeps every member unborn and out of the
// world; one that fires bears every member at once.
TEST_F(KindSquadronTest, MembersAreBornTogetherWhenTheConditionFires)
{
    // bccond1 47 never holds; no condition key: born at once.
    Scenario& s = Read(Entry(2048, "bccond1 = 47\nbccond2 = 47\n") + Entry(2049, ""));
    for (int frame = 0; frame < 3; ++frame) {
        s.SetTime(1.0f + 0.1f * static_cast<float>(frame + 1));
        s.SquadronOfSection(2048)->CheckBirth();
        s.SquadronOfSection(2049)->CheckBirth();
    }
    const Squadron& never = *s.SquadronOfSection(2048);
    const Squadron& now = *s.SquadronOfSection(2049);
    EXPECT_EQ(never.born, 0);
    EXPECT_EQ(now.born, 1);
    for (std::int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(never.Member(i)->state, ScenarioObject::Unborn);
        EXPECT_EQ(now.Member(i)->state, ScenarioObject::Alive);
    }
}

// An order's "ene" or "esc" that names no loaded squadron reads as a
// squadron without a live member.
TEST_F(KindSquadronTest, AnOrderSquadronThatIsNotLoadedHasNoLiveMember)
{
    Scenario& s = Read(Entry(2048, ""));
    for (int frame = 0; frame < 2; ++frame) {
        s.SetTime(1.0f + 0.1f * static_cast<float>(frame + 1));
        s.SquadronOfSection(2048)->CheckBirth();
    }
    EXPECT_EQ(KindSquadron::FirstLiveMemberOf(&s, 2048), s.SquadronOfSection(2048)->Member(0));
    EXPECT_NE(KindSquadron::RandomLiveMemberOf(&s, 2048), nullptr);
    for (const std::int32_t section : {2049, 2047, 0, -1, 100000}) {
        SCOPED_TRACE(section);
        EXPECT_EQ(KindSquadron::OrderSquadron(&s, section), nullptr);
        EXPECT_EQ(KindSquadron::FirstLiveMemberOf(&s, section), nullptr);
        EXPECT_EQ(KindSquadron::RandomLiveMemberOf(&s, section), nullptr);
    }
    EXPECT_EQ(KindSquadron::FirstLiveMemberOf(nullptr, 2048), nullptr);
}

// Orders name a squadron by the number of its section: after an entry of a
// typ outside the squadron codes, which appends nothing, each number still
// finds the entry read from its own section, and the skipped number none.
TEST_F(KindSquadronTest, AnOrderSquadronIsFoundByTheNumberOfItsSection)
{
    Scenario& s = Read(Entry(2048, "card = 1\n") + "[Movable2049]\ntyp = 3072\n" + Entry(2050, "card = 3\n"));
    ASSERT_EQ(s.SquadronCount(), 2);
    for (int frame = 0; frame < 2; ++frame) {
        s.SetTime(1.0f + 0.1f * static_cast<float>(frame + 1));
        s.SquadronAt(0)->CheckBirth();
        s.SquadronAt(1)->CheckBirth();
    }
    const struct {
        std::int32_t section;
        std::int32_t members; // -1: no squadron
    } cases[] = {{2048, 1}, {2049, -1}, {2050, 3}, {2051, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        const Squadron* squadron = KindSquadron::OrderSquadron(&s, c.section);
        if (c.members < 0) {
            EXPECT_EQ(squadron, nullptr);
            EXPECT_EQ(KindSquadron::RandomLiveMemberOf(&s, c.section), nullptr);
            continue;
        }
        ASSERT_NE(squadron, nullptr);
        EXPECT_EQ(squadron->section, c.section);
        EXPECT_EQ(squadron->MemberCount(), c.members);
        EXPECT_EQ(KindSquadron::FirstLiveMemberOf(&s, c.section), squadron->Member(0));
    }
}

} // namespace

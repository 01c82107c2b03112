// What the squadron tests share: a squadron class of the tests (its members
// are test objects that enter the world grid when born), registered under
// type codes for the scenario reader, a count of the members destroyed, and
// descriptions read from text.
#pragma once

#include "base/description/DescriptionReader.h"
#include "mission/squadrons/Squadron.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "tests/mission/objects/ObjectTestSupport.h"
#include "tests/support/ScratchDirectory.h"

#include <map>
#include <memory>
#include <string>

namespace squadrontest {

// Destructions of the members of the test squadrons, by serial number.
inline std::map<std::int32_t, int>& Destructions()
{
    static std::map<std::int32_t, int> counts;
    return counts;
}

// A member: born at its squadron's position (shifted by its index), it
// enters the scenario's grid; its update finishes it once `finish` is set.
class TestMember : public objecttest::TestObject {
public:
    explicit TestMember(std::int32_t partyNumber) : TestObject(KindCraft, partyNumber) {}
    ~TestMember() override { ++Destructions()[SerialNumber()]; }
    void Birth(Scenario& owner) override
    {
        ScenarioObject::Birth(owner);
        const Vector at = squadron->position + Vector(64.0f * static_cast<float>(index), 0.0f, 0.0f);
        SetMotion(&at, nullptr, 0.0f);
        if (enterWorld)
            EnterWorld(*owner.Grid());
    }
    std::int32_t Update(float) override { return finish ? 1 : 0; }
    bool enterWorld = true;
    bool finish = false;
};

// The squadron of the tests: the common keys, then "card" members (1 when
// absent).
class TestSquadron : public Squadron {
public:
    using Squadron::Squadron;
    void ReadDescription(DescriptionReader& reader) override
    {
        Squadron::ReadDescription(reader);
        const std::int32_t card = reader.Get("card", DescriptionReader::Integer) ? reader.IntegerValue() : 1;
        AllocateMembers(card);
        for (std::int32_t i = 0; i < card; ++i)
            SetMember(i, std::make_unique<TestMember>(party));
    }
    std::int32_t CheckBirth() override { return BirthWhenDue(); }
    TestMember& At(std::int32_t i) const { return static_cast<TestMember&>(*Member(i)); }
    static std::unique_ptr<Squadron> Create(Scenario* scenario) { return std::make_unique<TestSquadron>(scenario); }
};

// A squadron of n members made without a description: party, win words.
inline std::unique_ptr<TestSquadron> MakeSquadron(Scenario* scenario, std::int32_t members, std::int32_t party = 1)
{
    auto squadron = std::make_unique<TestSquadron>(scenario);
    squadron->party = party;
    squadron->AllocateMembers(members);
    for (std::int32_t i = 0; i < members; ++i)
        squadron->SetMember(i, std::make_unique<TestMember>(party));
    return squadron;
}

// The description text in a scratch file, loaded, with the section selected.
inline void LoadText(DescriptionReader& reader, const std::string& text, const char* section)
{
    testsupport::ScratchDirectory::WriteText("test.des", text);
    reader.Load("test.des");
    reader.SelectSection(section);
}

} // namespace squadrontest

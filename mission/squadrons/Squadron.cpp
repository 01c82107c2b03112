/*
 * Reads the common keys of a squadron section, owns the member objects in a vector of slots, and
 * turns the members' reports into group counters. A group counter completes when it reaches
 * memberCount exactly; completing adds to the party's counter in the scenario and sends a radio
 * event to the cockpit. WinState reads those counters, the born flag and the win words to give a
 * goal state. AllocateMembers must run before SetMember, because slots outside the allocated range
 * are refused.
 */
#include "mission/squadrons/Squadron.h"

#include "base/description/DescriptionReader.h"
#include "cockpit/Cockpit.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "engine3d/math/Random.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "terrain/surface/Surface.h"

#include <string>

Squadron::Squadron(Scenario* owner) : scenario(owner) {}

Squadron::~Squadron() = default;

void Squadron::ReadDescription(DescriptionReader& reader)
{
    type = reader.GetInt("typ", "Squadron::ReadDescription no type found");
    id = reader.GetInt("id", "Squadron::ReadDescription no id found");
    const std::int32_t px = reader.GetInt("px", "Squadron::ReadDescription no px found");
    const std::int32_t py = reader.GetInt("py", "Squadron::ReadDescription no py found");
    const std::int32_t pz = reader.GetInt("pz", "Squadron::ReadDescription no pz found");
    Vector scale{1.0f, 1.0f, 1.0f};
    // Without a scenario or a surface, the scale stays 1, so the position stays in raw cells and
    // height units.
    if (scenario != nullptr && scenario->GetSurface() != nullptr)
        scale = scenario->GetSurface()->Scale();
    // Cells along x and y, height units along z.
    position.Set(static_cast<float>(px) * scale.x, static_cast<float>(py) * scale.y, static_cast<float>(pz) * scale.z);
    // && binds tighter than ?:, so parkable becomes 0 only when sle is present and differs from 1:
    // sle 0 gives 0, sle 1 gives 1, no key gives 1.
    parkable = reader.Get("sle", DescriptionReader::Integer) && reader.IntegerValue() != 1 ? 0 : 1;
    party = reader.Get("iff", DescriptionReader::Integer) ? reader.IntegerValue() : 10;
    // A missing wccond key leaves its word 0, and WinState reports word 0 as NoGoal.
    for (std::int32_t k = 0; k < WinWords; ++k) {
        const TextString key = DescriptionReader::NumberedKey("wccond", k);
        winConditions[static_cast<std::size_t>(k)] =
            reader.Get(key.CStr(), DescriptionReader::Integer) ? reader.IntegerValue() : 0;
    }
    birthCondition.ReadDescription(reader);
    // The texts in the mission's language: 1 English, 2 French, else German.
    const std::int32_t language = scenario != nullptr ? scenario->Language() : 0;
    // Only the key for the chosen language is read: if the mission is in English and infe is
    // absent, the text is empty even when inf exists.
    auto text = [&reader, language](const char* german, const char* english, const char* french) {
        const char* key = language == 1 ? english : language == 2 ? french : german;
        return reader.Get(key, DescriptionReader::String) ? reader.StringValue() : TextString();
    };
    infoText = text("inf", "infe", "inff");
    cargoText = text("carg", "carge", "cargf");
}

std::int32_t Squadron::CheckBirth()
{
    return 1;
}

std::int32_t Squadron::BirthWhenDue()
{
    if (born == 1)
        return 1;
    // The condition is tested on each call until it fires; without a scenario the squadron is
    // never born. Empty slots are skipped, and born is set only after the loop.
    if (scenario != nullptr && birthCondition.Check(*scenario) == 1) {
        for (auto& member : members_)
            if (member)
                member->Birth(*scenario);
        born = 1;
    }
    return 1;
}

void Squadron::AllocateMembers(std::int32_t n)
{
    if (n < 0)
        n = 0;
    // Clearing first destroys any earlier members, so every slot starts null. A negative n becomes
    // 0, and then AllDestroyed is true at once (0 == 0).
    members_.clear();
    members_.resize(static_cast<std::size_t>(n));
    memberCount = n;
}

void Squadron::SetMember(std::int32_t i, std::unique_ptr<ScenarioObject> member)
{
    // When the index is out of range, the member is not stored, and its unique_ptr is destroyed as
    // the call returns.
    if (i < 0 || i >= static_cast<std::int32_t>(members_.size()))
        return;
    if (member) {
        member->squadron = this;
        member->index = i;
    }
    members_[static_cast<std::size_t>(i)] = std::move(member);
}

void Squadron::ReleaseMember(std::int32_t i)
{
    if (i >= 0 && i < static_cast<std::int32_t>(members_.size()))
        static_cast<void>(members_[static_cast<std::size_t>(i)].release());
}

ScenarioObject* Squadron::Member(std::int32_t i) const
{
    return i >= 0 && i < static_cast<std::int32_t>(members_.size()) ? members_[static_cast<std::size_t>(i)].get()
                                                                     : nullptr;
}

void Squadron::Report(std::int32_t event)
{
    Cockpit* cockpit = scenario != nullptr ? scenario->GetCockpit() : nullptr;
    if (cockpit != nullptr && cockpit->Radio() != nullptr)
        cockpit->Radio()->SquadronEvent(this, event);
}

void Squadron::Completed(std::int32_t partyCounter, std::int32_t event)
{
    if (scenario != nullptr)
        scenario->CountParty(party, partyCounter);
    Report(event);
}

void Squadron::MemberDestroyed(ScenarioObject&)
{
    destroyedCount += 1;
    // With memberCount 3, the third report completes the squadron; a fourth pushes the count to 4,
    // is pulled back to 3, and returns before Completed can run a second time.
    if (destroyedCount > memberCount) {
        destroyedCount = memberCount;
        return;
    }
    if (destroyedCount == memberCount)
        Completed(Scenario::PartyDestroyed, EventDestroyed);
}

void Squadron::MemberHit(ScenarioObject&)
{
    hitCount += 1;
    // The party's hit counter rises on every hit, but the radio hears only the first hit, when
    // hitCount is 1.
    if (scenario != nullptr)
        scenario->CountParty(party, Scenario::PartyHits);
    if (hitCount == 1)
        Report(EventHit);
}

void Squadron::MemberIdentified(ScenarioObject&)
{
    // The counter is pre-incremented and compared for equality: with 2 members, the second report
    // completes, and a third never matches again.
    if (++identifiedCount == memberCount)
        Completed(Scenario::PartyIdentified, EventIdentified);
}

void Squadron::MemberArrived(ScenarioObject&)
{
    if (++arrivedCount == memberCount)
        Completed(Scenario::PartyArrived, EventArrived);
}

void Squadron::MemberInfiltrated(ScenarioObject&)
{
    if (++infiltratedCount == memberCount)
        Completed(Scenario::PartyInfiltrated, EventInfiltrated);
}

void Squadron::MemberDisabled(ScenarioObject&)
{
    if (++disabledCount == memberCount)
        Completed(Scenario::PartyDisabled, EventDisabled);
}

bool Squadron::HasWinConditions() const
{
    // Only words 0-7 are tested here, although all sixteen are stored.
    for (std::int32_t k = 0; k < 8; ++k)
        if (winConditions[static_cast<std::size_t>(k)] != 0)
            return true;
    return false;
}

std::int32_t Squadron::WinState(std::int32_t k) const
{
    // A k outside 0..15 reads word 0 and so gives NoGoal.
    const std::int32_t word = k >= 0 && k < WinWords ? winConditions[static_cast<std::size_t>(k)] : 0;
    const bool destroyed = AllDestroyed();
    // Words 4, 6, 7, 8: completed by the counter, else failed once every
    // member is destroyed, else open.
    auto reached = [destroyed](bool counted) {
        return counted ? Scenario::Completed : destroyed ? Scenario::Failed : Scenario::Open;
    };
    switch (word) {
    case 1:
        return born == 1 ? Scenario::Completed : Scenario::Open;
    case 2:
        return destroyed ? Scenario::Completed : Scenario::Open;
    case 3:
        return AnyHit() ? Scenario::Completed : Scenario::Open;
    case 4:
        return reached(AnyIdentified());
    case 5:
        // Word 5 stays completed while any member is undestroyed, and word 9 stays failed until
        // every member is destroyed.
        return destroyed ? Scenario::Failed : Scenario::Completed;
    case 6:
        return reached(AnyDisabled());
    case 7:
        return reached(AnyArrived());
    case 8:
        return reached(AnyInfiltrated());
    case 9:
        return destroyed ? Scenario::Completed : Scenario::Failed;
    default:
        return Scenario::NoGoal;
    }
}

std::int32_t Squadron::BlockCount(const ScenarioObject&) const
{
    // The base class reports no blocks, so the live-member searches return the cargo ship itself
    // unless a derived class overrides this.
    return 0;
}

ScenarioObject* Squadron::Block(const ScenarioObject&, std::int32_t) const
{
    return nullptr;
}

ScenarioObject* Squadron::FirstLiveMember() const
{
    for (const auto& member : members_) {
        if (!member || member->state != ScenarioObject::Alive)
            continue;
        // The first live member ends the search: its live block is returned if there is one,
        // otherwise the member itself.
        if (member->kind == ScenarioObject::KindCargoShip) {
            const std::int32_t blocks = BlockCount(*member);
            for (std::int32_t i = 0; i < blocks; ++i) {
                ScenarioObject* block = Block(*member, i);
                if (block != nullptr && block->state == ScenarioObject::Alive)
                    return block;
            }
        }
        return member.get();
    }
    return nullptr;
}

ScenarioObject* Squadron::RandomLiveMember() const
{
    for (const auto& member : members_) {
        if (!member || member->state != ScenarioObject::Alive)
            continue;
        if (member->kind == ScenarioObject::KindCargoShip) {
            const std::int32_t blocks = BlockCount(*member);
            if (blocks > 0) {
                // One draw only: with 4 blocks and a draw of 10, block 2 is chosen; if that block
                // is dead, the ship is returned with no second draw.
                ScenarioObject* block = Block(*member, Rand() % blocks);
                if (block != nullptr && block->state == ScenarioObject::Alive)
                    return block;
            }
        }
        return member.get();
    }
    return nullptr;
}

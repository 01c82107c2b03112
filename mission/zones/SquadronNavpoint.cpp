#include "mission/zones/SquadronNavpoint.h"

#include "base/description/DescriptionReader.h"
#include "mission/zones/SOB_Navpoint.h"

namespace {

// "НАВ " in code page 866 (Н 8Dh, А 80h, В 82h), the point's name before
// its Latin letter.
constexpr const char* NavigationPrefix = "\x8d\x80\x82 ";

} // namespace

SquadronNavpoint::SquadronNavpoint(Scenario* owner) : Squadron(owner) {}

SquadronNavpoint::~SquadronNavpoint() = default;

std::unique_ptr<Squadron> SquadronNavpoint::Create(Scenario* scenario)
{
    return std::make_unique<SquadronNavpoint>(scenario);
}

std::int32_t SquadronNavpoint::LetterIndex() const
{
    return Lettered() ? pointNumber : 0;
}

SOB_Navpoint* SquadronNavpoint::Beacon() const
{
    return static_cast<SOB_Navpoint*>(Member(0));
}

void SquadronNavpoint::ReadDescription(DescriptionReader& reader)
{
    // 1. The keys every squadron has.
    Squadron::ReadDescription(reader);
    // 2. Which of the ten points this is.
    pointNumber = reader.GetInt("dtyp", "SquadronNavpoint::ReadDescription no dtyp found");
    // 3. A point carries nothing; points 0-9 are named "НАВ A" .. "НАВ J" in
    //    every language. Any other number is lettered "A" and keeps the
    //    description's own name.
    cargoText = "----";
    const char name[2] = {static_cast<char>('A' + LetterIndex()), '\0'};
    letter = name;
    if (Lettered())
        infoText = TextString(NavigationPrefix) + letter;
    // 4, 5. Exactly one beacon, whatever "card" says; it waits unborn for
    //    the squadron's birth.
    AllocateMembers(1);
    SetMember(0, std::make_unique<SOB_Navpoint>(this, party));
    Member(0)->ParseDescription(reader);
}

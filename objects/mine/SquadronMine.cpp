#include "objects/mine/SquadronMine.h"

#include "base/description/DescriptionReader.h"
#include "objects/mine/SOB_Mine.h"

SquadronMine::SquadronMine(Scenario* owner) : KindSquadron(owner) {}

std::unique_ptr<Squadron> SquadronMine::Create(Scenario* scenario)
{
    return std::make_unique<SquadronMine>(scenario);
}

void SquadronMine::ReadKindKeys(DescriptionReader& reader)
{
    baseHeight = static_cast<float>(reader.GetFloat("hei", "SquadronMine::ReadDescription no hei found"));
    step = static_cast<float>(reader.GetFloat("dis", "SquadronMine::ReadDescription no hei found"));
    count = reader.GetInt("num", "SquadronMine::ReadDescription no hei found");
    if (count < 0 || count > MaxCount)
        StopScenario("num", count);
    // dtyp chooses the members' file: missing or empty (an entry cut short)
    // it is named with the description and the key, where the reader's
    // previous integer would name a file the entry never gave.
    reader.RequireKey("dtyp");
    const std::int32_t type = reader.GetInt("dtyp", "SquadronMine::ReadDescription no dtyp found");
    if (type == FixedType)
        subKindOfMembers = FixedSubKind;
    else if (type == HuntingType)
        subKindOfMembers = HuntingSubKind;
    else
        StopScenario("dtyp", type);
}

TextString SquadronMine::MemberFile(std::int32_t) const
{
    return subKindOfMembers == HuntingSubKind ? "Mine1" : "Mine0";
}

std::unique_ptr<ScenarioObject> SquadronMine::CreateMember(std::int32_t i)
{
    return std::make_unique<SOB_Mine>(*this, i, subKindOfMembers);
}

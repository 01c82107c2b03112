#include "objects/building/SquadronBuilding.h"

#include "base/description/DescriptionReader.h"
#include "objects/building/SOB_Building.h"

SquadronBuilding::SquadronBuilding(Scenario* owner) : KindSquadron(owner) {}

std::unique_ptr<Squadron> SquadronBuilding::Create(Scenario* scenario)
{
    return std::make_unique<SquadronBuilding>(scenario);
}

void SquadronBuilding::ReadKindKeys(DescriptionReader& reader)
{
    // No found test for card: a missing key repeats the reader's last
    // integer. dtyp chooses the member's file: missing or empty (an entry
    // cut short) it is named with the description and the key, where the
    // last integer would name a file the entry never gave.
    card = reader.GetInt("card", "SquadronBuilding::ReadDescription no cardinal found");
    reader.RequireKey("dtyp");
    buildingType = reader.GetInt("dtyp", "SquadronBuilding::ReadDescription no dtyp found");
    if (buildingType < FirstType || buildingType > LastType)
        StopScenario("dtyp", buildingType);
    for (std::int32_t i = 0; i < SOB_Order::Orders; ++i)
        orders[static_cast<std::size_t>(i)].ReadDescription(reader, i);
}

TextString SquadronBuilding::MemberFile(std::int32_t) const
{
    TextString number;
    number.FromInt(buildingType - FirstType, 10);
    return TextString("build") + number;
}

std::unique_ptr<ScenarioObject> SquadronBuilding::CreateMember(std::int32_t i)
{
    return std::make_unique<SOB_Building>(*this, i, buildingType + SubKindOffset);
}

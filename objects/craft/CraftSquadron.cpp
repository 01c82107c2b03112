#include "objects/craft/CraftSquadron.h"

#include "base/description/DescriptionReader.h"
#include "objects/craft/AICraft.h"

CraftSquadron::CraftSquadron(Scenario* scenario, const char* dtypMessage)
    : KindSquadron(scenario), dtypMessage_(dtypMessage)
{
}

void CraftSquadron::ReadKindKeys(DescriptionReader& reader)
{
    armament.ParseDescription(reader);
    // dtyp chooses the member's file: missing or empty (an entry cut short)
    // it is named with the description and the key, where the reader's
    // previous integer would name a file the entry never gave.
    reader.RequireKey("dtyp");
    dtyp = reader.GetInt("dtyp", dtypMessage_);
    TakeDtyp();
    for (std::int32_t i = 0; i < SOB_Order::Orders; ++i)
        orders[static_cast<std::size_t>(i)].ReadDescription(reader, i);
}

OrderSensor* CraftSquadron::MemberSensor(ScenarioObject& member)
{
    return &static_cast<AICraft&>(member).sensor;
}

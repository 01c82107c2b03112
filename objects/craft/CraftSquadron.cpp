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
    dtyp = reader.GetInt("dtyp", dtypMessage_);
    TakeDtyp();
    for (std::int32_t i = 0; i < SOB_Order::Orders; ++i)
        orders[static_cast<std::size_t>(i)].ReadDescription(reader, i);
}

OrderSensor* CraftSquadron::MemberSensor(ScenarioObject& member)
{
    return &static_cast<AICraft&>(member).sensor;
}

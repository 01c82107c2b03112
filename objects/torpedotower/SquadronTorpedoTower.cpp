#include "objects/torpedotower/SquadronTorpedoTower.h"

#include "base/description/DescriptionReader.h"
#include "objects/torpedotower/SOB_TorpedoTower.h"

SquadronTorpedoTower::SquadronTorpedoTower(Scenario* owner) : KindSquadron(owner) {}

std::unique_ptr<Squadron> SquadronTorpedoTower::Create(Scenario* scenario)
{
    return std::make_unique<SquadronTorpedoTower>(scenario);
}

bool SquadronTorpedoTower::DescriptionOf(std::int32_t dtyp, TextString& file, std::int32_t& subKind)
{
    switch (dtyp) {
    case 36:
        file = "TorTow0";
        subKind = 88;
        return true;
    case 37:
        file = "TorTow1";
        subKind = 89;
        return true;
    case 38:
        file = "TorTow2";
        subKind = 90;
        return true;
    default:
        return false;
    }
}

void SquadronTorpedoTower::ReadKindKeys(DescriptionReader& reader)
{
    armament.ParseDescription(reader);
    // Its found flag is not tested: a missing dtyp repeats the reader's
    // previous integer.
    const std::int32_t dtyp = reader.GetInt("dtyp", "SquadronTorpedoTower::ReadDescription no dtyp found");
    if (!DescriptionOf(dtyp, memberFile, subKindNumber))
        StopScenario("dtyp", dtyp);
    for (std::int32_t i = 0; i < SOB_Order::Orders; ++i)
        orders[static_cast<std::size_t>(i)].ReadDescription(reader, i);
}

std::unique_ptr<ScenarioObject> SquadronTorpedoTower::CreateMember(std::int32_t i)
{
    return std::make_unique<SOB_TorpedoTower>(*this, i, subKindNumber);
}

OrderSensor* SquadronTorpedoTower::MemberSensor(ScenarioObject& member)
{
    return &static_cast<SOB_TorpedoTower&>(member).sensor;
}

#include "objects/torpedotower/SquadronTorpedoTower.h"

#include "objects/torpedotower/SOB_TorpedoTower.h"

SquadronTorpedoTower::SquadronTorpedoTower(Scenario* owner) : TowerSquadron(owner) {}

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

std::unique_ptr<ScenarioObject> SquadronTorpedoTower::CreateMember(std::int32_t i)
{
    return std::make_unique<SOB_TorpedoTower>(*this, i, subKindNumber);
}

OrderSensor* SquadronTorpedoTower::MemberSensor(ScenarioObject& member)
{
    return &static_cast<SOB_TorpedoTower&>(member).sensor;
}

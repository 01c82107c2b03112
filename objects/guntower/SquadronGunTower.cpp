#include "objects/guntower/SquadronGunTower.h"

#include "objects/guntower/SOB_GunTower.h"

SquadronGunTower::SquadronGunTower(Scenario* owner) : TowerSquadron(owner) {}

std::unique_ptr<Squadron> SquadronGunTower::Create(Scenario* scenario)
{
    return std::make_unique<SquadronGunTower>(scenario);
}

bool SquadronGunTower::DescriptionOf(std::int32_t dtyp, TextString& file, std::int32_t& subKind)
{
    switch (dtyp) {
    case 5:
        file = "GunTow0";
        subKind = 83;
        return true;
    case 6:
        file = "GunTow1";
        subKind = 84;
        return true;
    case 7:
        file = "GunTow2";
        subKind = 85;
        return true;
    case 90:
        file = "GunTow3";
        subKind = 86;
        return true;
    default:
        return false;
    }
}

std::unique_ptr<ScenarioObject> SquadronGunTower::CreateMember(std::int32_t i)
{
    return std::make_unique<SOB_GunTower>(*this, i, subKindNumber);
}

OrderSensor* SquadronGunTower::MemberSensor(ScenarioObject& member)
{
    return &static_cast<SOB_GunTower&>(member).sensor;
}

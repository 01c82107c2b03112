#include "objects/guntower/SquadronGunTower.h"

#include "base/description/DescriptionReader.h"
#include "objects/guntower/SOB_GunTower.h"

SquadronGunTower::SquadronGunTower(Scenario* owner) : KindSquadron(owner) {}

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

void SquadronGunTower::ReadKindKeys(DescriptionReader& reader)
{
    armament.ParseDescription(reader);
    // Its found flag is not tested: a missing dtyp repeats the reader's
    // previous integer.
    const std::int32_t dtyp = reader.GetInt("dtyp", "SquadronGunTower::ReadDescription no dtyp found");
    if (!DescriptionOf(dtyp, memberFile, subKindNumber))
        StopScenario("dtyp", dtyp);
    for (std::int32_t i = 0; i < SOB_Order::Orders; ++i)
        orders[static_cast<std::size_t>(i)].ReadDescription(reader, i);
}

std::unique_ptr<ScenarioObject> SquadronGunTower::CreateMember(std::int32_t i)
{
    return std::make_unique<SOB_GunTower>(*this, i, subKindNumber);
}

OrderSensor* SquadronGunTower::MemberSensor(ScenarioObject& member)
{
    return &static_cast<SOB_GunTower&>(member).sensor;
}

/*
 * Builds the gun-tower squadron from a fixed table of four tower descriptions handed to
 * ArmedSquadron, makes each member an SOB_GunTower with the chosen sub-kind, and exposes each
 * member's own sensor.
 */
#include "objects/guntower/SquadronGunTower.h"

#include "objects/guntower/SOB_GunTower.h"

namespace {

const ArmedSquadron::Description Towers[] = {
    {5, "GunTow0", 83},
    {6, "GunTow1", 84},
    {7, "GunTow2", 85},
    {90, "GunTow3", 86},
};
// Must equal the rows of Towers, since the constructor gets the array and its count separately.
constexpr std::int32_t TowerCount = 4;

} // namespace

SquadronGunTower::SquadronGunTower(Scenario* owner) : ArmedSquadron(owner, Towers, TowerCount) {}

std::unique_ptr<Squadron> SquadronGunTower::Create(Scenario* scenario)
{
    return std::make_unique<SquadronGunTower>(scenario);
}

std::unique_ptr<ScenarioObject> SquadronGunTower::CreateMember(std::int32_t i)
{
    return std::make_unique<SOB_GunTower>(*this, i, subKindNumber);
}

OrderSensor* SquadronGunTower::MemberSensor(ScenarioObject& member)
{
    return &static_cast<SOB_GunTower&>(member).sensor;
}

/*
 * Binds torpedo towers to the generic armed squadron: the constructor hands ArmedSquadron the
 * three-entry dtyp table, and each member is built as a SOB_TorpedoTower carrying the squadron's
 * sub-kind.
 */
#include "objects/torpedotower/SquadronTorpedoTower.h"

#include "objects/torpedotower/SOB_TorpedoTower.h"

namespace {

const ArmedSquadron::Description Towers[] = {
    {36, "TorTow0", 88},
    {37, "TorTow1", 89},
    {38, "TorTow2", 90},
};
constexpr std::int32_t TowerCount = 3;

} // namespace

SquadronTorpedoTower::SquadronTorpedoTower(Scenario* owner) : ArmedSquadron(owner, Towers, TowerCount) {}

std::unique_ptr<Squadron> SquadronTorpedoTower::Create(Scenario* scenario)
{
    return std::make_unique<SquadronTorpedoTower>(scenario);
}

std::unique_ptr<ScenarioObject> SquadronTorpedoTower::CreateMember(std::int32_t i)
{
    return std::make_unique<SOB_TorpedoTower>(*this, i, subKindNumber);
}

OrderSensor* SquadronTorpedoTower::MemberSensor(ScenarioObject& member)
{
    // The cast holds because CreateMember builds only towers.
    return &static_cast<SOB_TorpedoTower&>(member).sensor;
}

/*
 * Creates the tank squadron from the five-entry description table; each member is an SOB_Tank
 * given its index and the squadron's sub-kind, and a member's sensor is reached through the tank's
 * sensor field.
 */
#include "objects/tank/SquadronTank.h"

#include "objects/tank/SOB_Tank.h"

namespace {

const ArmedSquadron::Description Tanks[] = {
    {2, "tank0", 93}, {3, "tank1", 94}, {4, "tank2", 95}, {65, "tank3", 96}, {66, "tank4", 97},
};
constexpr std::int32_t TankCount = 5;

} // namespace

SquadronTank::SquadronTank(Scenario* owner) : ArmedSquadron(owner, Tanks, TankCount) {}

std::unique_ptr<Squadron> SquadronTank::Create(Scenario* scenario)
{
    return std::make_unique<SquadronTank>(scenario);
}

std::unique_ptr<ScenarioObject> SquadronTank::CreateMember(std::int32_t i)
{
    return std::make_unique<SOB_Tank>(*this, i, subKindNumber);
}

OrderSensor* SquadronTank::MemberSensor(ScenarioObject& member)
{
    // The static cast holds only for members built by CreateMember, which makes each one an
    // SOB_Tank.
    return &static_cast<SOB_Tank&>(member).sensor;
}

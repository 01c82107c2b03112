/*
 * Builds the ground-vehicle squadron: a registry factory, reading of its ring of orders, and
 * members made as SOB_GroundVehicle with the class's fixed SubKind.
 */
#include "objects/groundvehicle/SquadronGroundVehicle.h"

#include "base/description/DescriptionReader.h"
#include "objects/groundvehicle/SOB_GroundVehicle.h"

SquadronGroundVehicle::SquadronGroundVehicle(Scenario* owner) : KindSquadron(owner) {}

std::unique_ptr<Squadron> SquadronGroundVehicle::Create(Scenario* scenario)
{
    return std::make_unique<SquadronGroundVehicle>(scenario);
}

void SquadronGroundVehicle::ReadKindKeys(DescriptionReader& reader)
{
    // Each slot is passed its own index, so order i takes the keys of order i.
    for (std::int32_t i = 0; i < SOB_Order::Orders; ++i)
        orders[static_cast<std::size_t>(i)].ReadDescription(reader, i);
}

std::unique_ptr<ScenarioObject> SquadronGroundVehicle::CreateMember(std::int32_t i)
{
    return std::make_unique<SOB_GroundVehicle>(*this, i, SubKind);
}

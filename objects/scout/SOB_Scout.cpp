/*
 * Turns a scout squadron's member into a working craft. The constructor takes the squadron's
 * orders and armament, parsing hands the member file to the shared hull and fittings readers, and
 * birth places the scout before it starts the order, engine and lockers.
 */
#include "objects/scout/SOB_Scout.h"

#include "engine3d/model/ModelNode.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundVoice.h"
#include "mission/world/ObjectGrid.h"
#include "objects/scout/SquadronScout.h"

SOB_Scout::SOB_Scout(SquadronScout& squadron, std::int32_t subKindNumber)
{
    TakeSquadron(KindCraft, subKindNumber, squadron, squadron.orders.data(), squadron.armament);
}

void SOB_Scout::ParseDescription(DescriptionReader& reader)
{
    ParseHull(reader, "SOB_Scout");
    ParseFittings(reader);
}

void SOB_Scout::Birth(Scenario& s)
{
    BirthOverCell(s);
    // Minus one, so that NextOrder begins the ring at its first order.
    orderIndex = -1;
    NextOrder();
    engineVoice->Start(scenario, subKind == SubKindBioscout ? BioscoutEngineSample : EngineSample, 0, -1, -1, 0);
    torpedoLockers.SetCapacity(s.AttackerLockCapacity());
    otherLockers.SetCapacity(s.AttackerLockCapacity());
    EnterWorld(*s.Grid());
}

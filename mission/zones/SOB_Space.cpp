#include "mission/zones/SOB_Space.h"

#include "mission/scenario/Scenario.h"
#include "mission/world/ObjectGrid.h"
#include "mission/zones/SquadronSpace.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

SOB_Space::SOB_Space(SquadronSpace& owner, std::int32_t partyNumber) : zone(&owner)
{
    SetKind(KindTriggerZone, SubKindTriggerZone, partyNumber);
    InitCollisionMask();
    // Never parked: the zone must see the ship wherever the viewer is.
    parkable = 0;
}

void SOB_Space::ParseDescription(DescriptionReader&) {}

void SOB_Space::Birth(Scenario& owner)
{
    ScenarioObject::Birth(owner);
    const Vector at{zone->position.x, zone->position.y, 0.0f};
    SetMotion(&at, nullptr, 0.0f);
    if (owner.Grid() != nullptr)
        EnterWorld(*owner.Grid());
}

bool SOB_Space::Contains(const Vector& p) const
{
    const SquadronSpace& s = *zone;
    // Every bound counts as inside.
    if (p.x < s.position.x || p.x > s.position.x + s.width)
        return false;
    if (p.y < s.position.y - s.depth || p.y > s.position.y)
        return false;
    Scenario* owner = s.GetScenario();
    const float floor =
        owner != nullptr && owner->GetSurface() != nullptr ? owner->GetSurface()->Query().GroundHeight(p.x, p.y) : 0.0f;
    const float h = p.z - floor;
    // A zone whose minz lies above its maxz holds no height at all.
    return !(h > s.maxHeight || h < s.minHeight);
}

std::int32_t SOB_Space::Update(float)
{
    const ScenarioObject* ship = scenario != nullptr ? scenario->Player() : nullptr;
    if (ship == nullptr || !Contains(ship->Node().position))
        return 0;
    // The squadron's one member is destroyed: the squadron counts as
    // destroyed (party statistics, radio event 0), and the zone leaves the
    // world; it is never born again.
    Die();
    return 1;
}

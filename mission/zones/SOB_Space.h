// The one member of a trigger zone (SquadronSpace): kind 0x20000, sub-kind
// 146, the squadron's party. It has no model, takes part in no collision and
// is never parked, so it is tested every frame wherever the viewer is; the
// first frame it finds the player's ship inside its squadron's box it dies
// and leaves the world for good.
#pragma once

#include "mission/objects/ScenarioObject.h"

class SquadronSpace;

class SOB_Space : public ScenarioObject {
public:
    // The kind, party and collision mask; not parkable.
    SOB_Space(SquadronSpace& zone, std::int32_t partyNumber);

    // 1 (the object dies and leaves the grid) in the frame the player's ship
    // is inside the box, all bounds inclusive; else 0.
    std::int32_t Update(float now) override;
    // The zone reads nothing of its own.
    void ParseDescription(DescriptionReader& reader) override;
    // Alive, at rest at (position.x, position.y, 0) and in the scenario's
    // world grid.
    void Birth(Scenario& owner) override;

    // True when the point lies in the box of the zone: the floor height is
    // taken under the point.
    bool Contains(const Vector& point) const;

    SquadronSpace* zone;
};

// A trigger zone of the scenario description (typ 2060): an invisible box on
// the sea floor whose one member (SOB_Space) is destroyed the first time the
// player's ship is inside it. Through the ordinary squadron counters that is
// the destruction of the whole squadron, so birth conditions, radio messages
// and win words that wait for it react as to a destroyed enemy group.
//
// The box spans x from position.x to position.x + width and y from
// position.y - depth to position.y (the squadron's position is its corner of
// smallest x and largest y), and vertically the layer from minHeight to
// maxHeight above the sea floor under the ship; position.z is not used.
#pragma once

#include "mission/squadrons/Squadron.h"

#include <memory>

class SquadronSpace : public Squadron {
public:
    static constexpr std::int32_t Type = 2060;

    explicit SquadronSpace(Scenario* scenario);

    // The common keys, then "dimx" and "dimy" (terrain cells) and "minz" and
    // "maxz" (units of 32), and the one member, unborn. A missing key gives
    // what the reader's integer getter gives for it.
    void ReadDescription(DescriptionReader& reader) override;
    // Once the birth condition fires the zone is born into the world.
    std::int32_t CheckBirth() override { return BirthWhenDue(); }

    // The factory of the scenario's squadron registry.
    static std::unique_ptr<Squadron> Create(Scenario* scenario);

    // The box, in world units (heights above the floor).
    float width = 0.0f;
    float depth = 0.0f;
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
};

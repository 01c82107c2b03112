// The squadron of the scenario entry of type 2057: its only member is the
// player's ship, which the scenario places by the entry's own keys (px, py,
// hei, card) and stores here. The squadron reads nothing, counts as born
// from the start and does not own its member: the scenario destroys the
// ship.
#pragma once

#include "mission/squadrons/Squadron.h"

class SOB_Player;

class SquadronPlayer : public Squadron {
public:
    static constexpr std::int32_t Type = 2057;

    explicit SquadronPlayer(Scenario* scenario);
    // Gives the ship back without destroying it.
    ~SquadronPlayer() override;

    // Room for the one member; nothing is read.
    void ReadDescription(DescriptionReader& reader) override;
    // 1: born from the first frame.
    std::int32_t CheckBirth() override;

    // The ship becomes member 0 (its squadron and index set).
    void SetShip(SOB_Player* ship);
};

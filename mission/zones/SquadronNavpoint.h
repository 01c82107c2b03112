// A navigation point of the scenario description (typ 2061): one blinking
// beacon (SOB_Navpoint) 320 units above the sea floor. The first time the
// player's ship comes within 640 units of it the squadron counts its one
// member destroyed, which completes it, while the beacon stays in the world
// and keeps blinking.
//
// "dtyp" numbers the ten points 0-9, lettered A to J; the scenario keeps the
// points in its ten navigation slots by letter, and the player's sonar names
// them by their info text "НАВ A" .. "НАВ J".
#pragma once

#include "base/strings/TextString.h"
#include "mission/squadrons/Squadron.h"

#include <memory>

class SOB_Navpoint;

class SquadronNavpoint : public Squadron {
public:
    static constexpr std::int32_t Type = 2061;
    static constexpr std::int32_t Points = 10;

    // Empty letter.
    explicit SquadronNavpoint(Scenario* scenario);
    ~SquadronNavpoint() override;

    // The common keys, then "dtyp"; the cargo text "----" and, for the
    // numbers 0-9, the letter and the info text of the point (whatever
    // "inf" and its language variants said); then the one beacon, unborn.
    void ReadDescription(DescriptionReader& reader) override;
    // Once the birth condition fires the beacon is born into the world.
    std::int32_t CheckBirth() override { return BirthWhenDue(); }

    // The slot of the point: its number 0-9, else 0 (the letter "A").
    std::int32_t LetterIndex() const;
    // Whether the point is one of the ten lettered points 0-9, whose name
    // (the info text) is "НАВ " and its letter; any other number keeps the
    // description's own name.
    bool Lettered() const { return pointNumber >= 0 && pointNumber < Points; }
    SOB_Navpoint* Beacon() const;

    // The factory of the scenario's squadron registry.
    static std::unique_ptr<Squadron> Create(Scenario* scenario);

    std::int32_t pointNumber = 0;
    TextString letter;
};

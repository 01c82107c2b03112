// Gun towers (typ 2052): one tower (SOB_GunTower) on the sea floor at the
// centre of the entry's cell, whatever the entry says of a count.
//
// Besides the keys every squadron has, the entry gives the armament (gun,
// tor, ntor, eng), "dtyp" (the member file and sub-kind: 5 GunTow0 83,
// 6 GunTow1 84, 7 GunTow2 85, 90 GunTow3 86) and the eight orders; the
// tower's sensor reads "sen" and "senr", its shields the entry's "inte" and
// "eint" scaling. A dtyp outside the four stops the mission before it
// starts (ArmedSquadron).
#pragma once

#include "objects/frame/ArmedSquadron.h"

#include <cstdint>
#include <memory>

class SquadronGunTower : public ArmedSquadron {
public:
    static constexpr std::int32_t Type = 2052;

    explicit SquadronGunTower(Scenario* scenario);

    // The factory of the scenario's squadron registry.
    static std::unique_ptr<Squadron> Create(Scenario* scenario);

protected:
    std::unique_ptr<ScenarioObject> CreateMember(std::int32_t i) override;
    OrderSensor* MemberSensor(ScenarioObject& member) override;
};

// Torpedo towers (typ 2059): one tower (SOB_TorpedoTower) on the sea floor
// at the centre of the entry's cell, whatever the entry says of a count.
//
// Besides the keys every squadron has, the entry gives the armament (gun,
// tor, ntor, eng: the tower launches at most ntor torpedoes of type tor),
// "dtyp" (the member file and sub-kind: 36 TorTow0 88, 37 TorTow1 89, 38
// TorTow2 90) and the eight orders; the tower's sensor reads "sen" and
// "senr", its shields the entry's "inte" and "eint" scaling. A dtyp outside
// the table stops the mission before it starts (ArmedSquadron).
#pragma once

#include "objects/frame/ArmedSquadron.h"

#include <cstdint>
#include <memory>

class SquadronTorpedoTower : public ArmedSquadron {
public:
    static constexpr std::int32_t Type = 2059;

    explicit SquadronTorpedoTower(Scenario* scenario);

    // The factory of the scenario's squadron registry.
    static std::unique_ptr<Squadron> Create(Scenario* scenario);

protected:
    std::unique_ptr<ScenarioObject> CreateMember(std::int32_t i) override;
    OrderSensor* MemberSensor(ScenarioObject& member) override;
};

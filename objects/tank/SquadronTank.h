// Tanks (typ 2051): one SOB_Tank on the sea floor at the centre of the
// entry's cell, whatever the entry says of a count.
//
// Besides the keys every squadron has, the entry gives the armament (gun,
// tor, ntor, eng), "dtyp" (the member file and sub-kind: 2 tank0 93, 3
// tank1 94, 4 tank2 95, 65 tank3 96, 66 tank4 97) and the eight orders; the
// tank's sensor reads "sen" and "senr", its shields the entry's "inte" and
// "eint" scaling. A dtyp outside the five stops the mission before it
// starts (ArmedSquadron).
#pragma once

#include "objects/frame/ArmedSquadron.h"

#include <cstdint>
#include <memory>

class SquadronTank : public ArmedSquadron {
public:
    static constexpr std::int32_t Type = 2051;

    explicit SquadronTank(Scenario* scenario);

    // The factory of the scenario's squadron registry.
    static std::unique_ptr<Squadron> Create(Scenario* scenario);

protected:
    std::unique_ptr<ScenarioObject> CreateMember(std::int32_t i) override;
    OrderSensor* MemberSensor(ScenarioObject& member) override;
};

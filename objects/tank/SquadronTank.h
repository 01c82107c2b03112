// Tanks (typ 2051): one SOB_Tank on the sea floor at the centre of the
// entry's cell, whatever the entry says of a count.
//
// Besides the keys every squadron has, the entry gives the armament (gun,
// tor, ntor, eng), "dtyp" (the member file and sub-kind: 2 tank0 93, 3
// tank1 94, 4 tank2 95, 65 tank3 96, 66 tank4 97) and the eight orders; the
// tank's sensor reads "sen" and "senr", its shields the entry's "inte" and
// "eint" scaling.
//
// Mended: a dtyp outside the five named no description and no tank was
// built; here it stops the mission before it starts with the kinds'
// message ("SCENARIO ERROR: Movable<n>: no member for dtyp <value>").
#pragma once

#include "mission/armament/Armament.h"
#include "mission/squadrons/SOB_Order.h"
#include "objects/frame/KindSquadron.h"

#include <array>
#include <cstdint>
#include <memory>

class SquadronTank : public KindSquadron {
public:
    static constexpr std::int32_t Type = 2051;

    explicit SquadronTank(Scenario* scenario);

    // The factory of the scenario's squadron registry.
    static std::unique_ptr<Squadron> Create(Scenario* scenario);

    // The member file (without directory and ".des") and sub-kind of a
    // dtyp; false for a dtyp that names none.
    static bool DescriptionOf(std::int32_t dtyp, TextString& file, std::int32_t& subKind);

    TextString memberFile;
    std::int32_t subKindNumber = 0;
    std::array<SOB_Order, SOB_Order::Orders> orders;
    Armament armament;

protected:
    // The armament, dtyp (checked) and the eight orders.
    void ReadKindKeys(DescriptionReader& reader) override;
    std::int32_t MembersToBuild() const override { return 1; }
    TextString MemberFile(std::int32_t) const override { return memberFile; }
    std::unique_ptr<ScenarioObject> CreateMember(std::int32_t i) override;
    OrderSensor* MemberSensor(ScenarioObject& member) override;
};

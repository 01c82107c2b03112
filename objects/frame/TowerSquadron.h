// The squadron of a tower kind (gun towers, torpedo towers): one tower at
// the centre of the entry's cell, whatever the entry says of a count. Its
// entry gives, besides the keys every squadron has, the armament (gun, tor,
// ntor, eng), "dtyp" (the tower's member file and sub-kind, by the kind's
// table) and the eight orders; the tower's sensor reads "sen" and "senr",
// its shields the entry's "inte" and "eint" scaling.
//
// Mended: a dtyp the kind's table does not hold named no description and no
// tower was built (the member slot stayed empty); here it stops the mission
// before it starts with the kinds' message ("SCENARIO ERROR: Movable<n>: no
// member for dtyp <value>", exit 0).
#pragma once

#include "mission/armament/Armament.h"
#include "mission/squadrons/SOB_Order.h"
#include "objects/frame/KindSquadron.h"

#include <array>
#include <cstdint>

class TowerSquadron : public KindSquadron {
public:
    explicit TowerSquadron(Scenario* scenario);

    // The order after index in the ring of eight whose type is not 0, index
    // moved to it; null after one pass over the eight without one (index
    // then back where it was). Mended: the towers' search never ended when
    // every order was empty.
    const SOB_Order* NextOrder(std::int32_t& index) const;

    TextString memberFile;
    std::int32_t subKindNumber = 0;
    std::array<SOB_Order, SOB_Order::Orders> orders;
    Armament armament;

protected:
    // The member file (without directory and ".des") and sub-kind of a
    // dtyp; false for a dtyp that names none.
    virtual bool MemberOf(std::int32_t dtyp, TextString& file, std::int32_t& subKind) const = 0;
    // The armament, dtyp (checked) and the eight orders.
    void ReadKindKeys(DescriptionReader& reader) final;
    std::int32_t MembersToBuild() const final { return 1; }
    TextString MemberFile(std::int32_t) const final { return memberFile; }
};

// The squadron of the kinds whose entry gives an armament, a "dtyp" that
// chooses the member file and sub-kind from the kind's table, and the eight
// orders, and that build exactly one member whatever the entry says of a
// count (the gun towers, the torpedo towers, the tanks). The member's order sensor takes the
// entry's "sen" and "senr" (the kind names it, MemberSensor).
//
// Mended: a dtyp outside the kind's table named no description and no
// member was built; here it stops the mission before it starts with the
// kinds' message ("SCENARIO ERROR: Movable<n>: no member for dtyp <value>",
// exit 0).
#pragma once

#include "mission/armament/Armament.h"
#include "mission/squadrons/SOB_Order.h"
#include "objects/frame/KindSquadron.h"

#include <array>
#include <cstdint>

class ArmedSquadron : public KindSquadron {
public:
    // One dtyp of a kind's table: its member file (without directory and
    // ".des") and sub-kind.
    struct Description {
        std::int32_t dtyp;
        const char* file;
        std::int32_t subKind;
    };

    ArmedSquadron(Scenario* scenario, const Description* table, std::int32_t entries);

    // The member file and sub-kind of a dtyp in the table; false for a dtyp
    // that names none.
    static bool DescriptionOf(const Description* table, std::int32_t entries, std::int32_t dtyp, TextString& file,
                              std::int32_t& subKind);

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
    // The armament, dtyp (checked) and the eight orders.
    void ReadKindKeys(DescriptionReader& reader) final;
    std::int32_t MembersToBuild() const final { return 1; }
    TextString MemberFile(std::int32_t) const final { return memberFile; }

private:
    const Description* table_;
    std::int32_t entries_;
};

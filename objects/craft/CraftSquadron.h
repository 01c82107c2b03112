// The scenario entry of a computer-controlled craft (the scout's, the
// bomber's): one member, whatever the entry's card says, chosen by the key
// "dtyp"; the squadron's armament ("gun", "tor", "ntor", "eng"), which the
// member copies; and the ring of eight orders it follows. The kind gives
// the member's file and sub-kind of a dtyp and builds the member.
#pragma once

#include "mission/armament/Armament.h"
#include "mission/squadrons/SOB_Order.h"
#include "objects/frame/KindSquadron.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CraftSquadron : public KindSquadron {
public:
    // A line of a kind's dtyp table.
    struct MemberChoice {
        std::int32_t dtyp;
        const char* file;
        std::int32_t subKind;
    };
    // The line of the table for dtyp; null when it has none.
    template <std::size_t N>
    static const MemberChoice* Choose(const MemberChoice (&table)[N], std::int32_t value)
    {
        for (const MemberChoice& c : table)
            if (c.dtyp == value)
                return &c;
        return nullptr;
    }

    std::int32_t dtyp = 0;
    std::array<SOB_Order, SOB_Order::Orders> orders;
    Armament armament;

protected:
    // `dtypMessage`: the getter's message for the kind's dtyp.
    CraftSquadron(Scenario* scenario, const char* dtypMessage);
    // The armament, dtyp (a missing one repeats the reader's previous
    // integer), the kind's choice of the member (TakeDtyp), the eight
    // orders.
    void ReadKindKeys(DescriptionReader& reader) final;
    // The kind's member file and sub-kind for dtyp; a kind without a member
    // for it stops the mission here (StopScenario).
    virtual void TakeDtyp() = 0;
    std::int32_t MembersToBuild() const final { return 1; }
    OrderSensor* MemberSensor(ScenarioObject& member) final;

private:
    const char* dtypMessage_;
};

// A building on the sea floor (typ 2062): always exactly one SOB_Building.
// Besides the keys every squadron has, the entry gives "card" (its turn:
// 0, 2, 4, 6), "dtyp" (45..52: the member file build0..build7 and the
// sub-kind 149..156) and the eight orders (o0typ ...), of which the
// building follows wait (1) and explode (11). The entry's "inte"/"eint"
// defence scaling applies.
//
// Mended: a dtyp outside 45..52 built no building and left the member slot
// empty; here it stops the mission before it starts with the kinds'
// scenario message (KindSquadron::StopScenario).
#pragma once

#include "mission/squadrons/SOB_Order.h"
#include "objects/frame/KindSquadron.h"

#include <array>
#include <memory>

class SquadronBuilding : public KindSquadron {
public:
    static constexpr std::int32_t Type = 2062;
    static constexpr std::int32_t FirstType = 45;
    static constexpr std::int32_t LastType = 52;
    // dtyp + 104: sub-kinds 149..156.
    static constexpr std::int32_t SubKindOffset = 104;

    explicit SquadronBuilding(Scenario* scenario);
    static std::unique_ptr<Squadron> Create(Scenario* scenario);

    std::int32_t card = 0;
    std::int32_t buildingType = 0;
    std::array<SOB_Order, SOB_Order::Orders> orders;

protected:
    void ReadKindKeys(DescriptionReader& reader) override;
    std::int32_t MembersToBuild() const override { return 1; }
    TextString MemberFile(std::int32_t) const override;
    std::unique_ptr<ScenarioObject> CreateMember(std::int32_t i) override;
    bool ScalesDefense() const override { return true; }
};

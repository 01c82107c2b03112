// Ground vehicle (typ 2053): one SOB_GroundVehicle driving over the sea
// floor on the squadron's ring of eight orders. Its member file is always
// "vfx\sobjects\gvehicle.des"; the entry's "inte"/"eint" defence scaling
// applies to it.
#pragma once

#include "mission/squadrons/SOB_Order.h"
#include "objects/frame/KindSquadron.h"

#include <array>
#include <cstdint>
#include <memory>

class SquadronGroundVehicle : public KindSquadron {
public:
    static constexpr std::int32_t Type = 2053;
    static constexpr std::int32_t SubKind = 141;

    explicit SquadronGroundVehicle(Scenario* scenario);
    static std::unique_ptr<Squadron> Create(Scenario* scenario);

    std::array<SOB_Order, SOB_Order::Orders> orders;

protected:
    // The eight orders.
    void ReadKindKeys(DescriptionReader& reader) override;
    std::int32_t MembersToBuild() const override { return 1; }
    TextString MemberFile(std::int32_t) const override { return "gvehicle"; }
    std::unique_ptr<ScenarioObject> CreateMember(std::int32_t i) override;
    bool ScalesDefense() const override { return true; }
};

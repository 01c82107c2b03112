// Cargo ships (typ 2063): exactly one ship (SOB_CargoShip) whose blocks are
// what the world sees. Besides the keys every squadron has, the entry gives
// "dtyp" (the ship's file and sub-kind: 68-77 cship0 .. cship9, 174-183;
// 78-87 bship0 .. bship9, 184-193; 91 bship10, 194), "card" (the start
// heading: k = 0..7 gives -k x 45 degrees, anything else 0), "hei" (the
// start height over the ground in height steps of 32; 480 units without
// the key), the eight orders and the shields' "inte"/"eint" scaling.
//
// The squadron queries treat the ship by its blocks: BlockCount and Block
// answer them for the mission framework (the first live member, a random
// live member, the navigation target), and the ship type stays for the
// master monitor's picture.
//
// Mended: a dtyp outside the table built no ship; here it stops the mission
// before it starts with the kinds' message ("SCENARIO ERROR: Movable<n>: no
// member for dtyp <value>").
#pragma once

#include "mission/squadrons/SOB_Order.h"
#include "objects/frame/KindSquadron.h"

#include <array>
#include <cstdint>
#include <memory>

class SquadronCargoShip : public KindSquadron {
public:
    static constexpr std::int32_t Type = 2063;
    // The start height without "hei".
    static constexpr float DefaultHeight = 480.0f;

    explicit SquadronCargoShip(Scenario* scenario);

    // The factory of the scenario's squadron registry.
    static std::unique_ptr<Squadron> Create(Scenario* scenario);

    // The member file (without directory and ".des") and sub-kind of a
    // dtyp; false for a dtyp that names none.
    static bool DescriptionOf(std::int32_t dtyp, TextString& file, std::int32_t& subKind);

    std::int32_t BlockCount(const ScenarioObject& member) const override;
    ScenarioObject* Block(const ScenarioObject& member, std::int32_t i) const override;
    std::int32_t CargoShipType() const override { return shipType; }

    std::int32_t shipType = 0;
    TextString memberFile;
    std::int32_t subKindNumber = 0;
    std::int32_t card = 0;
    std::array<SOB_Order, SOB_Order::Orders> orders;
    float startHeight = DefaultHeight;

protected:
    // dtyp (checked), card, hei and the eight orders.
    void ReadKindKeys(DescriptionReader& reader) override;
    std::int32_t MembersToBuild() const override { return 1; }
    TextString MemberFile(std::int32_t) const override { return memberFile; }
    std::unique_ptr<ScenarioObject> CreateMember(std::int32_t i) override;
    bool ScalesDefense() const override { return true; }
};

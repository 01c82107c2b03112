// Mines (typ 2058): a column of num mines above the squadron's point, all
// of one kind chosen by "dtyp": 27 fixed mines (sub-kind 143, member file
// "Mine0"), which stay where they are born, or 28 hunting mines (sub-kind
// 144, "Mine1"), which chase the player's ship near their home.
//
// Besides the keys every squadron has, the entry gives "hei" (the lowest
// mine's height above the sea floor) and "dis" (the height between two
// mines), both in units of 32, "num" (the count) and "dtyp". The entry's
// "inte"/"eint" defence scaling applies to every mine.
//
// Mended: a dtyp other than 27 or 28 left the member slots empty, a
// negative num allocated a negative count and a num far beyond any column
// (up to the 32-bit extreme a number too large gives) asked for more
// members than memory holds; all stop the mission before it starts with
// the kinds' scenario message.
#pragma once

#include "objects/frame/KindSquadron.h"

#include <cstdint>
#include <memory>

class SquadronMine : public KindSquadron {
public:
    static constexpr std::int32_t Type = 2058;
    static constexpr std::int32_t FixedType = 27;
    static constexpr std::int32_t HuntingType = 28;
    static constexpr std::int32_t FixedSubKind = 143;
    static constexpr std::int32_t HuntingSubKind = 144;
    // The most mines of one column: far more than a scenario places (a few
    // handfuls), far fewer than would exhaust memory.
    static constexpr std::int32_t MaxCount = 4096;

    explicit SquadronMine(Scenario* scenario);

    // The factory of the scenario's squadron registry.
    static std::unique_ptr<Squadron> Create(Scenario* scenario);

    // "dis" and "hei", in units of 32.
    float step = 0.0f;
    float baseHeight = 0.0f;
    std::int32_t count = 0;
    std::int32_t subKindOfMembers = FixedSubKind;

protected:
    // "hei", "dis" (floats), "num", then "dtyp"; none has its found flag
    // tested, so a missing key keeps the reader's previous value.
    void ReadKindKeys(DescriptionReader& reader) override;
    std::int32_t MembersToBuild() const override { return count; }
    TextString MemberFile(std::int32_t) const override;
    std::unique_ptr<ScenarioObject> CreateMember(std::int32_t i) override;
    bool ScalesDefense() const override { return true; }
};

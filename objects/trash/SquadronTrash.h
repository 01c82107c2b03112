// Floating debris (typ 2054): nine pieces (SOB_Trash) scattered about the
// squadron's point as obstacles and targets, whatever the entry says of a
// count. Member i is of sub-kind 98 + (i mod 5), so variants 0 to 3 of the
// member file "trash" appear twice and variant 4 once.
//
// Besides the keys every squadron has, the entry gives "hei": the height
// of the pattern's centre above the sea floor, in units of 32. The entry's
// "inte"/"eint" defence scaling does not apply to trash.
#pragma once

#include "objects/frame/KindSquadron.h"

#include <memory>

class SquadronTrash : public KindSquadron {
public:
    static constexpr std::int32_t Type = 2054;
    static constexpr std::int32_t Pieces = 9;
    static constexpr std::int32_t FirstSubKind = 98;
    static constexpr std::int32_t Variants = 5;

    explicit SquadronTrash(Scenario* scenario);

    // The factory of the scenario's squadron registry.
    static std::unique_ptr<Squadron> Create(Scenario* scenario);

    // Always 15: the pattern's corner distance is spread x 0.7 x 32 and
    // its jitter spread wide.
    float spread = 15.0f;
    // "hei", in units of 32.
    float height = 0.0f;

protected:
    // "hei" as a float; its found flag is not tested, so a missing key reads
    // the reader's previous string again.
    void ReadKindKeys(DescriptionReader& reader) override;
    std::int32_t MembersToBuild() const override { return Pieces; }
    TextString MemberFile(std::int32_t) const override { return "trash"; }
    std::unique_ptr<ScenarioObject> CreateMember(std::int32_t i) override;
};

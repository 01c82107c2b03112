// A pipe segment on the sea floor (typ 2055): always exactly one SOB_Tube.
// Besides the keys every squadron has, the entry gives "refx"/"refy", the
// map cell whose height the tube levels its own cell to (read once, when
// the entry is read), and "card", a direction code that picks the tube's
// model, heading and terrain edit (SOB_Tube). The entry's "inte"/"eint"
// defence scaling applies.
//
// Mended: a "card" that names no tube left the member slot empty; here it
// stops the mission before it starts with the kinds' scenario message
// (KindSquadron::StopScenario).
#pragma once

#include "engine3d/math/SOB_TerrainReference.h"
#include "objects/frame/KindSquadron.h"

#include <memory>

class SquadronTube : public KindSquadron {
public:
    static constexpr std::int32_t Type = 2055;

    explicit SquadronTube(Scenario* scenario);
    static std::unique_ptr<Squadron> Create(Scenario* scenario);

    // The sub-kind 103..109 of a card, 0 for a card that names no tube.
    static std::int32_t SubKindOfCard(std::int32_t card);

    SOB_TerrainReference reference;
    // The height-map value 0..255 of the reference cell.
    std::int32_t referenceHeight = 0;
    std::int32_t card = 0;

protected:
    void ReadKindKeys(DescriptionReader& reader) override;
    std::int32_t MembersToBuild() const override { return 1; }
    TextString MemberFile(std::int32_t) const override { return "tube"; }
    std::unique_ptr<ScenarioObject> CreateMember(std::int32_t i) override;
    bool ScalesDefense() const override { return true; }
};

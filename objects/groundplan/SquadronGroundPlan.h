// A site of square plates on the sea floor (typ 2056): one SOB_GroundPlan
// per consecutive section "Cluster0", "Cluster1", ... of the site file
// "vfx\sobjects\gp" + size + "_" + buityp + ".des" (size "1x1" .. "8x8" by
// "siz" 0..7, "1x1" for any other). Besides the keys every squadron has,
// the entry gives "refx"/"refy" (the reference cell whose height the first
// plate takes), "card" (the site's turn: 0, 2, 4, 6), "buityp" and "siz".
// The entry's "inte"/"eint" defence scaling does not apply.
//
// The site covers the same square of cells whatever its turn: from the
// squadron's cell h = siz cells east and h cells south (h 0 for siz 0 and
// any other value); the base offset by card puts the turned plates back on
// it.
//
// Mended: a card other than 0, 2, 4, 6 left every member slot empty, and a
// plate's HeightReference could name a plate the site does not have; both
// now stop the mission before it starts with the kinds' scenario message
// (KindSquadron::StopScenario). So does a site file without a plate
// ("SCENARIO ERROR: Movable<n>: no plate in vfx\sobjects\gp<size>_<buityp>.des").
#pragma once

#include "engine3d/math/SOB_TerrainReference.h"
#include "objects/frame/KindSquadron.h"

#include <memory>

class SquadronGroundPlan : public KindSquadron {
public:
    static constexpr std::int32_t Type = 2056;

    explicit SquadronGroundPlan(Scenario* scenario);
    static std::unique_ptr<Squadron> Create(Scenario* scenario);

    // "gp" + size prefix + buityp, without directory and ".des".
    static TextString SiteFile(std::int32_t size, std::int32_t buildingType);
    // The sub-kind 110..113 of a card, 0 for one that names no turn.
    static std::int32_t SubKindOfCard(std::int32_t card);
    // Makes a plate's report of a HeightReference that names no plate.
    void CheckHeightReference(std::int32_t reference) const;

    SOB_TerrainReference reference;
    TextString siteFile;
    std::int32_t referenceHeight = 0;
    std::int32_t card = 0;
    std::int32_t buildingType = 0;
    std::int32_t size = 0;
    // In cells.
    float baseOffsetX = 0.0f, baseOffsetY = 0.0f;
    // The number of consecutive clusters of the site file.
    std::int32_t plates = 0;

protected:
    void ReadKindKeys(DescriptionReader& reader) override;
    std::int32_t MembersToBuild() const override { return plates; }
    TextString MemberFile(std::int32_t) const override { return siteFile; }
    std::unique_ptr<ScenarioObject> CreateMember(std::int32_t i) override;
};

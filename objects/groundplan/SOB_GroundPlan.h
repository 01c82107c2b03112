// One square plate of a ground-plan site. Its sections of the site file
// carry its number i: "CLUSTER"i (Base: the model), "Position"i (Cardinal
// n/e/s/w, OffsetX and OffsetY in cells, HeightReference, SurfaceLifting
// o/p/l), "Size"i (Scale, in cells), "Defense"i, "Offense"i, "Collision"i
// (not used: the collision radius scale is 1); "Display" (ShadingMode: "f"
// flat, anything else gouraud) and "Noise" are the site's.
//
// At birth it takes its place on the site turned by the squadron's card,
// its height by HeightReference:
//   -1 and below  the ground of its own cell, lifting mode forced to 1;
//   0..999        the height of that plate (plate 0 and every plate with
//                 reference 0 start from the site's reference height);
//   1000..1999    on top of plate (n - 1000);
//   2000..2999    hung under plate (n - 2000);
//   3000 and up   no change;
// and shapes the sea floor by its lifting mode: 1 sets its cell to its
// height, then (and for 2) darkens the cell, then (and for 0) lists a lift
// of the cell to its top for the voxel radar. Its hull never falls. State 0
// born, 1 standing, 258 removed from outside; Die gives the cell its
// lighting back.
#pragma once

#include "engine3d/math/SOB_TerrainReference.h"
#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"
#include "terrain/query/SurfaceLift.h"

#include <cstdint>

class SquadronGroundPlan;

class SOB_GroundPlan : public ScenarioObject {
public:
    // The hull's strength: never reached by any hit.
    static constexpr std::int32_t Indestructible = Shield::Indestructible;
    // The radar shade byte of a lifted cell.
    static constexpr std::uint8_t LiftShade = 64;
    // The darkening of a plate's cell.
    static constexpr float CellShade = 0.35f;

    SOB_GroundPlan(SquadronGroundPlan& squadron, std::int32_t memberIndex, std::int32_t subKindNumber);
    ~SOB_GroundPlan() override;

    void ParseDescription(DescriptionReader& reader) override;
    void Birth(Scenario& scenario) override;
    std::int32_t Update(float now) override;
    void Die() override;
    std::int32_t LiftMode() const override { return liftingMode; }
    const SOB_State* BehaviourState() const override { return &plateState; }

    // The highest z of the model's box (0 without a model).
    float ModelTop() const;

    SOB_State plateState;
    std::int32_t liftingMode = 0;
    SquadronGroundPlan* planSquadron;
    float turnedOffsetX = 0.0f, turnedOffsetY = 0.0f;
    SOB_TerrainReference cellOffset;
    std::int32_t heightReference = 0;
    std::int32_t cardinal = 0;
    // The cell the plate stands on, its lift and whether the list took it.
    SOB_TerrainReference cell;
    SurfaceLift lift;
    bool lifted = false;
};

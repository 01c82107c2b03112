// One piece of floating debris: a camera-facing sprite on its own copy of
// the variant's quad model that drifts slowly about its home point, keeps
// above the sea floor, reports hits to its squadron and explodes once its
// kinetic shield is gone. No behaviour states, no orders.
//
// Its variant n = sub-kind - 98 selects the sections of the member file
// "vfx\sobjects\trash.des" read, in this order: CLUSTERn (Name: the model),
// Defensen, Offensen, Collisionn (RadiusScale), Noisen (Level, taken as it
// is: not x 500 as other kinds' noise), Sizen (Scale: the upper bound of
// the animation's stage time; the model itself keeps its size), Animn.
// Missing sections and keys leave what the reader held before.
#pragma once

#include "engine3d/math/SpinSet.h"
#include "engine3d/math/Vector.h"
#include "mission/effects/AnimationComplex.h"
#include "mission/objects/ScenarioObject.h"

#include <cstdint>

class SquadronTrash;

class SOB_Trash : public ScenarioObject {
public:
    // The distance the drift takes a piece from its home: 4 x 32.
    static constexpr float DriftRadius = 128.0f;
    // The explosion of a destroyed piece and its size per bounding radius.
    static constexpr std::int32_t ExplosionVariant = 15;
    static constexpr float ExplosionScale = 1.3f;

    // Kind 0x80 of the squadron's party, its collision mask, the two spin
    // angles (speeds drawn from the system's generator, up to 0.15 rad/s).
    SOB_Trash(SquadronTrash& squadron, std::int32_t memberIndex, std::int32_t subKindNumber);
    ~SOB_Trash() override;

    void ParseDescription(DescriptionReader& reader) override;
    // Placed in the squadron's pattern (see the .cpp), the animation bound
    // and started, facing the camera, into the world grid.
    void Birth(Scenario& scenario) override;
    // The drift, the ground clamp, the hit report and, at kinetic strength
    // 0 or below, the explosion and the end (1).
    std::int32_t Update(float now) override;

    std::int32_t Variant() const { return subKind - 98; }

    // --- the fields, in the system's order ---------------------------------------
    Vector home{0.0f, 0.0f, 0.0f};
    SpinSet spin;
    float sizeScale = 0.0f;
    SquadronTrash* trashSquadron;
    AnimationComplex animation;
};

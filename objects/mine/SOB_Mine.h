// A mine: hovers in its squadron's column, slowly turning and wobbling.
// A fixed mine (sub-kind 143) stays where it was born; a hunting mine (144)
// chases the player's ship while the ship is within 1600 of the mine's
// home, gives up once the ship is beyond about 1788.9 of home (both
// measured from the ship to home, not to the mine) and drifts home; it
// never sinks below 1.5 bounding radii above the floor. No fuse: the mine
// explodes when its kinetic shield is gone.
//
// States (mode x 256 + step): 256 born / starting home, 257 at home or
// returning, 0 the chase begins, 1 chasing. A fixed mine stays in 257.
//
// Member file sections, in reading order: CLUSTER (Name), Size (Scale),
// Defense, Offense, Collision (RadiusScale), Noise (Level x 500),
// Kinematics (MaxVelocity). Missing keys leave what the reader held.
#pragma once

#include "engine3d/math/SpinSet.h"
#include "engine3d/math/Vector.h"
#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"

#include <cstdint>

class SquadronMine;

class SOB_Mine : public ScenarioObject {
public:
    static constexpr std::int32_t Starting = 256;
    static constexpr std::int32_t Returning = 257;
    static constexpr std::int32_t ChaseBegins = 0;
    static constexpr std::int32_t Chasing = 1;
    // The ship within 1600 of home starts the chase; beyond sqrt(3200000)
    // (about 1788.9) the mine goes home. Squared, as compared.
    static constexpr float ChaseInSquared = 2560000.0f;
    static constexpr float ChaseOutSquared = 3200000.0f;
    // Friction and water current both act at 0.2; the pull is 1.5 x
    // MaxVelocity x friction, so the speed settles at 1.5 x MaxVelocity.
    static constexpr float Drag = 0.2f;
    static constexpr float PullFactor = 1.5f;
    // The lowest a hunting mine goes, and its explosion's size, in bounding
    // radii; the explosion variants.
    static constexpr float Clearance = 1.5f;
    static constexpr float ExplosionScale = 1.5f;
    static constexpr std::int32_t HuntingExplosion = 11;
    static constexpr std::int32_t FixedExplosion = 15;

    SOB_Mine(SquadronMine& squadron, std::int32_t memberIndex, std::int32_t subKindNumber);
    ~SOB_Mine() override;

    void ParseDescription(DescriptionReader& reader) override;
    // In the column above the squadron's point, turned at random, state 256,
    // the player's ship as its target, into the world grid.
    void Birth(Scenario& scenario) override;
    // Wobble and spin, the chase or the return, hits and the explosion (1).
    std::int32_t Update(float now) override;
    const SOB_State* BehaviourState() const override { return &mineState; }

    bool Hunts() const;

    // --- the fields, in the system's order ---------------------------------------
    SOB_State mineState;
    ScenarioObject* target = nullptr;
    SpinSet spin;
    SquadronMine* mineSquadron;
    Vector home{0.0f, 0.0f, 0.0f};
    float maxVelocity = 0.0f;

private:
    // One frame's pull toward the point, then the floor clearance.
    void MoveToward(const Vector& point);
};

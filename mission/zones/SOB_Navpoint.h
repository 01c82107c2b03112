// The beacon of a navigation point (SquadronNavpoint): kind 0x400000,
// sub-kind 147, the squadron's party. It stands at rest 320 units above the
// sea floor, shows the models "thumper1.mod" and "thumper2.mod" for half a
// second each, takes part in no collision and is never parked.
//
// Reaching it (the player's ship nearer than 640 units) goes through Die,
// which here is the reached event: the first time it counts the squadron's
// member destroyed and plays sample 80; the beacon stays alive. Leaving the
// radius and coming back calls the event again, which then does nothing.
//
// The models belong to the render context's model collection, and a model
// node owns the model it shows: so the beacon takes its own copies of the
// two, the one shown owned by the node, the other kept here, and each
// change hands them over.
#pragma once

#include "mission/objects/ScenarioObject.h"

#include <memory>

class Object_3D;
class SquadronNavpoint;

class SOB_Navpoint : public ScenarioObject {
public:
    // The beacon reaches within this distance (squared: 409600).
    static constexpr float ApproachRadius = 640.0f;
    // Height above the floor, and the time each model is shown.
    static constexpr float Height = 320.0f;
    static constexpr float BlinkPeriod = 0.5f;
    // The confirmation sound.
    static constexpr std::int32_t ReachedSample = 80;

    // The kind, party and collision mask; not parkable.
    SOB_Navpoint(SquadronNavpoint* point, std::int32_t partyNumber);
    ~SOB_Navpoint() override;

    // The blink and the approach of the player's ship; 0 always: the beacon
    // never leaves the world.
    std::int32_t Update(float now) override;
    // Takes the two models (the reader is not read): the first one shown,
    // flat shading, the first change at 0.5 s of scenario time, not near
    // and not reached.
    void ParseDescription(DescriptionReader& reader) override;
    // Alive, at rest 320 units above the floor under its squadron's place,
    // and in the scenario's world grid.
    void Birth(Scenario& owner) override;
    // The reached event: the first time only (and only with a squadron),
    // the squadron counts its member destroyed and sample 80 plays. The
    // beacon stays alive.
    void Die() override;

    // The beacon's copies of thumper1.mod (on) and thumper2.mod (off); null
    // when the collection has no such model.
    const Object_3D* ModelOn() const { return on_; }
    const Object_3D* ModelOff() const { return off_; }

    SquadronNavpoint* point;
    // 0 while the first model is shown, 1 while the second.
    std::int32_t blinkPhase = 0;
    // Scenario time of the next change of model.
    float nextBlink = 0.5f;
    // 1 while the ship is within the radius (after it came in).
    std::int32_t near = 0;
    // 1 once reached.
    std::int32_t reached = 0;

private:
    // The model not shown; the node owns the one shown.
    std::unique_ptr<Object_3D> hidden_;
    const Object_3D* on_ = nullptr;
    const Object_3D* off_ = nullptr;
};

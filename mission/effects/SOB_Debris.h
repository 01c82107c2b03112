// The pooled debris piece: flying pieces thrown out of wrecks (38-41, 55),
// swaying pieces (42-51), shrinking swayers (52-54), the buzzer decoys
// (56-59, flying pieces that are neither sensed nor hit in their first
// second) and the plume of a torpedo (60), which rises, hovers above the
// sea floor with a flickering light spot under it and fades out.
//
// States (code = mode x 256 + step): 0 flying, first update; 1 flying,
// first second; 2 flying; 257 touched the sea floor; 258 lifetime over;
// 259 destroyed; 260 removed at the end of this update; 513 swaying; 769
// shrinking swayer swaying, 770 shrinking out; 1024 plume rising, 1025 and
// 1026 hovering, 1027 and 1028 hovering and shrinking out.
#pragma once

#include "engine3d/math/SpinSet.h"
#include "engine3d/math/Vector.h"
#include "mission/effects/AnimationComplex.h"
#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/sound/SoundVoice.h"
#include "terrain/render/SurfaceShadow.h"

#include <cstdint>

class FreeStack;

class SOB_Debris : public ScenarioObject {
public:
    enum State : std::int32_t {
        FlyingFirst = 0,
        FlyingYoung = 1,
        Flying = 2,
        FloorContact = 257,
        LifeOver = 258,
        Shattered = 259,
        Removed = 260,
        Swaying = 513,
        ShrinkerSwaying = 769,
        ShrinkerFading = 770,
        PlumeRising = 1024,
        PlumeSettling = 1025,
        PlumeHovering = 1026,
        PlumeEnding = 1027,
        PlumeFading = 1028,
    };

    // Kind 0x8, sub-kind 0, party 10; the pool's stack; one kinetic shield;
    // its own copy of "square.mod", drawn flat; three spin angles whose
    // speeds are drawn once, in [0, 1) radians per second; the plume's
    // light spot (brightness 2.5, range 700), kept apart; its own voice.
    explicit SOB_Debris(FreeStack* pool);
    ~SOB_Debris() override;

    std::int32_t Update(float now) override;
    void ParseDescription(DescriptionReader&) override {}
    void Birth(Scenario& scenario) override;
    // The plume's light spot taken back, then the base's Die.
    void Die() override;
    const SOB_State* BehaviourState() const override { return &state_; }

    // What the server sets before Birth.
    AnimationComplex animation;
    float sizeScale = 0.0f;
    float lifetime = 0.0f;

    const SOB_State& StateRecord() const { return state_; }
    const Vector& StartPoint() const { return start_; }
    SurfaceShadow& PlumeShadow() { return plumeShadow_; }
    SoundVoice& Voice() { return ownVoice_; }

private:
    void SetState(std::int32_t code);
    // The swaying placements of modes 2 and 3.
    void Sway(float dt);
    void SwayXZ(float dt);
    void UpdatePlume(float now, float dt);

    SOB_State state_;
    SpinSet spins_;
    Vector start_{0.0f, 0.0f, 0.0f};
    SurfaceShadow plumeShadow_;
    SoundVoice ownVoice_;
};

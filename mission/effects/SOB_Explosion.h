// The pooled explosion: a camera-facing quad that plays its variant's
// animation once, after an optional delay, with a sound, a light spot on
// the sea floor that swells and fades with the stages and, for some
// variants, a spin and drift (31-33) or a shake of the cockpit (12).
//
// States (its SOB_State): 0 in the pool; 2 waiting (hidden and silent) for
// the delay; 1 burning; 3 ended, which makes the same update die. Only ids
// 31-33 move; every other explosion stays where it was spawned.
#pragma once

#include "mission/effects/AnimationComplex.h"
#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/sound/SoundVoice.h"
#include "terrain/render/SurfaceShadow.h"

#include <cstdint>
#include <memory>

class FreeStack;
class Object_3D;

class SOB_Explosion : public ScenarioObject {
public:
    enum State : std::int32_t { InPool = 0, Burning = 1, Waiting = 2, Ended = 3 };
    // The cockpit shakes while an explosion 12 burns nearer than this.
    static constexpr float ShakeDistance = 1600.0f;

    // Kind 0x2, sub-kind 0, party 10; the pool's stack; one kinetic shield;
    // its own copy of "square.mod", drawn flat; a light spot of brightness
    // 3.0 and range 1.0; its own voice.
    explicit SOB_Explosion(FreeStack* pool);
    ~SOB_Explosion() override;

    std::int32_t Update(float now) override;
    // Pooled objects are configured by their server: nothing to read.
    void ParseDescription(DescriptionReader&) override {}
    void Birth(Scenario& scenario) override;
    void Die() override;
    const SOB_State* BehaviourState() const override { return &state_; }
    // The variant's sound on the explosion's own voice (10-12 sample 1,
    // 13-18 sample 16, 19-21 sample 2, 22-24 sample 15, 25-27 sample 17).
    void PlaySound();

    // What the server sets before Birth.
    AnimationComplex animation;
    float sizeScale = 0.0f;
    float delay = 0.0f;

    const SOB_State& StateRecord() const { return state_; }
    float InitialShadowBrightness() const { return initialShadowBrightness_; }
    // Whether the quad is held back (waiting for the delay).
    bool Hidden() const { return detached_ != nullptr; }
    SurfaceShadow& LightSpot() { return lightSpot_; }

private:
    SOB_State state_;
    float initialShadowBrightness_ = 0.0f;
    std::unique_ptr<Object_3D> detached_;
    SurfaceShadow lightSpot_;
    SoundVoice ownVoice_;
};

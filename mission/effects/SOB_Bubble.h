// The pooled ambient bubble: a camera-facing sprite showing the first stage
// of its animation, rising at its spawn's velocity with half the water
// current for range / velocity seconds.
#pragma once

#include "mission/effects/AnimationComplex.h"
#include "mission/objects/ScenarioObject.h"

#include <cstdint>

class FreeStack;

class SOB_Bubble : public ScenarioObject {
public:
    // Kind 0x4, sub-kind 0, party 10; the pool's stack; one kinetic shield;
    // its own copy of "square.mod", drawn flat; no shadow, no voice.
    explicit SOB_Bubble(FreeStack* pool);
    ~SOB_Bubble() override;

    std::int32_t Update(float now) override;
    void ParseDescription(DescriptionReader&) override {}
    void Birth(Scenario& scenario) override;

    // What the server sets before Birth.
    AnimationComplex animation;
    float lifetimeLeft = 0.0f;
    float sizeScale = 0.0f;
};

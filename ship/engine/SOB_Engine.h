// The power plant of a craft: one power level between 0 and 1 that the
// guns and the booster draw from and that refills over a ramp time fixed by
// the engine type. The owner's per-frame update advances the refill with
// its scenario's time step.
//
// Ramp times by type: 0 five seconds, 1 three, 2 to 4 one second, any other
// type 0.01 s. The type is compared without its sign, as the original did,
// so -1 is "any other type" and ramps in 0.01 s.
#pragma once

#include <cstdint>

class DescriptionReader;
class ScenarioObject;

class SOB_Engine {
public:
    // Power 1.0, type 0 (5 s).
    explicit SOB_Engine(ScenarioObject* owner);

    // Power := 1.0 whatever it was; the ramp time of the type.
    void SetType(std::int32_t type);
    // The integer key "type" of the section the caller selected; a missing
    // key gives the reader's previous integer (the result is not tested).
    // Then as SetType.
    void ParsePlayerDescription(DescriptionReader& reader);
    // Once per frame: below 1 the power grows by the frame time / the ramp
    // time and stops at exactly 1.0. A power above 1 is left alone.
    void Update();

    static float RampTime(std::int32_t type);

    ScenarioObject* owner;
    float power = 1.0f;
    float rampTime = 5.0f;
};

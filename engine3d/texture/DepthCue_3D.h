// The distance fall-off of the model lighting; one per camera.
//
// For a distance d the cue is w = d * factor + offset = (back - d) / (back - front):
// 1 at the front distance, 0 at the back distance.
#pragma once

#include <cstdint>

#include "engine3d/math/Vector.h"

class DepthCue_3D {
public:
    // front 1.0, back 2.0, power 1.0, brightness 1.0.
    DepthCue_3D();

    void SetBrightness(float b) { brightness = b; }
    // Stores the range and recomputes factor, offset and the mode of the power.
    void SetRange(float front, float back, float power);
    void GetRange(float& front, float& back, float& power) const;

    Vector reserved0;
    Vector reserved1;
    // 1, 2 or 3 when the power is exactly 1.0, 2.0 or 3.0; else 0.
    int32_t cueMode;
    // The last cue computed by the model lighting.
    float cueValue;
    float power;
    float factor;  // 1 / (front - back)
    float offset;  // 1 - front / (front - back)
    float back;
    float front;
    float brightness;
    int32_t reserved2;
};

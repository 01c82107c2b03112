// The two steering axes of the next frame, filled by Cockpit::ReadControls
// from the cursor keys or the joystick and read by the player's ship.
#pragma once

#include <cstdint>

struct CockpitControls {
    float x = 0.0f;     // -1 left .. +1 right
    float y = 0.0f;     // -1 up .. +1 down
    float third = 0.0f; // 0 while the joystick is used
    // The keys' edge latches (keyboard steering).
    std::int32_t up = 0;
    std::int32_t down = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
};

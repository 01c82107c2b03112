// The record of a behaviour state machine. Every object kind (the player's
// ship, the craft, towers, mines, turrets, explosions, torpedoes, debris)
// keeps one and changes state only through Set, which stamps the change with
// the owner's scenario time and keeps the state it left.
//
// A state code packs a mode (a group of states) and a step within it:
// code = mode x 256 + step, so codes 1024-1033 are steps 0-9 of mode 4. What
// the codes mean belongs to each kind. The time spent in the current state
// is the owner's time minus `time`.
#pragma once

#include <cstdint>

class SOB_State {
public:
    // State code 0 at time 0, and the same for the previous state.
    SOB_State() = default;

    // The current state becomes the previous one; then time, code and mode
    // (the code shifted right by 8 bits, logically) are stored. Setting the
    // code the object is already in restarts its time: the program never
    // compared the codes.
    void Set(float now, std::int32_t newCode)
    {
        previousTime = time;
        previousMode = mode;
        previousCode = code;
        time = now;
        code = newCode;
        mode = static_cast<std::int32_t>(static_cast<std::uint32_t>(newCode) >> 8);
    }

    float previousTime = 0.0f;
    std::int32_t previousMode = 0;
    std::int32_t previousCode = 0;
    float time = 0.0f;
    std::int32_t mode = 0;
    std::int32_t code = 0;
};

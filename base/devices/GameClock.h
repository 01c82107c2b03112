// The game clock: a counter of 200 Hz ticks, advanced by a timer routine
// that the sound kit's timer service calls at interrupt time, read as
// seconds. In `fight` the same routine polls the joystick every few ticks.
// The clock can be set, so it is a settable game time rather than a wall
// clock.
#pragma once

#include "platform/sound/SoundKit.h"

#include <cstdint>

class GameClock {
public:
    static constexpr int TicksPerSecond = 200;

    static GameClock& Instance();
    static void CreateInstance();
    static void DestroyInstance();
    static bool Exists();

    // Locks the tick routine and the clock, starts the kit and its 200 Hz
    // timer; ticks start at 0, polling off.
    GameClock();
    // Stops and releases the timer, shuts the kit down, unlocks.
    ~GameClock();
    GameClock(const GameClock&) = delete;
    GameClock& operator=(const GameClock&) = delete;

    // Ticks times 0.005 (single precision): the time in seconds.
    float Now();
    // Ticks := seconds x 200, truncated toward zero and clamped to the 32-bit
    // range (NaN gives 0); the poll countdown restarts at the period when
    // polling is on.
    void SetTime(float seconds);
    // Period := countdown := n; 0 stops polling.
    void SetJoystickPollPeriod(std::int32_t n);

    // The tick count as it stands (a poll point) and, for callers that must
    // hide the time a slow call took from the game, its direct setting.
    std::int32_t Ticks();
    void SetTicks(std::int32_t ticks) { ticks_ = ticks; }
    std::int32_t PollPeriod() const { return period_; }
    std::int32_t PollCountdown() const { return countdown_; }
    AilTimer Timer() const { return timer_; }

    // The timer routine (interrupt time).
    static void Tick();

private:
    std::int32_t countdown_ = 0;
    std::int32_t period_ = 0;
    std::int32_t ticks_ = 0;
    AilTimer timer_ = -1;
};

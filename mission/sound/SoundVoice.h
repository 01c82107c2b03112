// One sound source of a mission: a request to play a slot of the sound
// daemon's sample map, heard from its owner's place (a scenario object) or,
// for the daemon's own three voices, from nowhere in particular. Starting a
// voice only asks for the sound; the daemon's frame pass (SoundDaemon::Update)
// gives it one of the sound system's hardware voices when it is loud enough.
//
// States:
//   0 idle             construction; Stop of 0, 2, 4; the hardware voice
//                      ended or was free; a stop carried out; a once voice
//                      displaced by a louder one
//   1 playing          holds hardware voice `hardwareVoice`
//   2 start requested  Start; waits for a hardware voice
//   3 stop requested   Stop while playing; the next pass ends the hardware voice
//   4 waiting          a looping voice displaced by a louder one; it starts
//                      again from the beginning when it gets a hardware voice
//
// The owner places the sound: the daemon reads the owner's view record
// through its SoundSources (SoundDaemon.h). Owners change `rate` and `volume`
// while the sound plays (an engine's pitch); the daemon passes them on every
// frame.
#pragma once

#include <cstdint>

class Scenario;
class SoundDaemon;
class WorldObject;

class SoundVoice {
public:
    enum State : std::int32_t { Idle = 0, Playing = 1, StartRequested = 2, StopRequested = 3, Waiting = 4 };

    // Idle, sample 0, once, no hardware voice (-1), loudness 0, volume 0,
    // effective volume 0, priority 1.
    explicit SoundVoice(WorldObject* owner);

    // Asks for slot n of the daemon's sample map: 1 when the request was
    // taken (state 2), 0 when refused (the voice is not idle, n is not a
    // slot 0-83, or the slot has no sample), with nothing changed. Volume -1
    // takes the slot's default volume, rate -1 the slot's base rate spread
    // at random by its rate spread. The start time is the scenario time.
    int Start(SoundDaemon& daemon, std::int32_t n, std::int32_t once, std::int32_t volume, std::int32_t rate,
              std::int32_t priority);
    // The same through the scenario's daemon (0 when the scenario has none).
    int Start(Scenario* scenario, std::int32_t n, std::int32_t once, std::int32_t volume, std::int32_t rate,
              std::int32_t priority);
    // 1 when the voice is idle at once (states 0, 2, 4); 0 when it plays
    // (states 1, 3): the next daemon pass ends its hardware voice.
    int Stop();

    // In this order, as the daemon and the owners use them.
    std::int32_t state = Idle;
    WorldObject* owner;
    std::int32_t sampleNumber = 0;
    std::int32_t once = 1;
    std::int32_t hardwareVoice = -1;
    float loudness = 0.0f;
    float startTime = 0.0f;
    std::int32_t rate = 0;
    std::int32_t volume = 0;
    std::int32_t effectiveVolume = 0;
    std::int32_t priority = 1;
};

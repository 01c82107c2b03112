#include "mission/sound/SoundVoice.h"

#include "engine3d/math/FloatToInt.h"
#include "engine3d/math/Random.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundDaemon.h"

SoundVoice::SoundVoice(WorldObject* owner_) : owner(owner_) {}

int SoundVoice::Start(SoundDaemon& daemon, std::int32_t n, std::int32_t once_, std::int32_t volume_,
                      std::int32_t rate_, std::int32_t priority_)
{
    // A busy voice refuses every start. The program did not range-test the
    // sample number (every caller passed a slot); a number outside the map
    // is refused like an empty slot.
    if (state != Idle || n < 0 || n >= SoundDaemon::SlotCount)
        return 0;
    const SoundDaemon::Slot& slot = daemon.SlotAt(n);
    if (slot.sample == nullptr)
        return 0;
    state = StartRequested;
    once = once_;
    sampleNumber = n;
    priority = priority_;
    startTime = daemon.Time();
    volume = volume_ == -1 ? slot.volume : volume_;
    if (rate_ == -1) {
        // The base rate spread evenly over [1 - spread, 1 + spread).
        const float u = static_cast<float>(Rand()) / 32768.0f;
        rate = TruncateToInt(static_cast<float>(slot.rate) * (1.0f - slot.spread + u * 2.0f * slot.spread));
    } else {
        rate = rate_;
    }
    return 1;
}

int SoundVoice::Start(Scenario* scenario, std::int32_t n, std::int32_t once_, std::int32_t volume_,
                      std::int32_t rate_, std::int32_t priority_)
{
    SoundDaemon* daemon = scenario != nullptr ? scenario->GetSoundDaemon() : nullptr;
    return daemon != nullptr ? Start(*daemon, n, once_, volume_, rate_, priority_) : 0;
}

int SoundVoice::Stop()
{
    switch (state) {
    case Playing:
    case StopRequested:
        // The daemon's next pass ends the hardware voice.
        state = StopRequested;
        return 0;
    default:
        state = Idle;
        sampleNumber = 0;
        return 1;
    }
}

// Digital sound: the one object through which both programs play samples.
// It installs the sound kit's digital driver as DIG.INI in `sfx\drv`
// configures it, holds up to 16 voices (sample handles of the kit) with the
// priority and sample each one last started, and starts a sample on a voice
// with the sample's rate, volume, pan and loop. Without a working driver it
// stays disabled and every operation does nothing.
//
// Priorities: a new sample takes a voice when its priority is at least the
// priority recorded for the voice, or when the kit reports the voice free or
// done. The recorded priority stays after the sample ends.
//
// Requests for more than 16 voices get 16; a voice number outside the voices
// held is ignored.
#pragma once

#include "platform/sound/SoundKit.h"

#include <cstdint>

class SoundSample;

class SoundSystem {
public:
    static constexpr int MaxVoices = 16;

    static SoundSystem& Instance();
    static void CreateInstance();
    static void DestroyInstance();
    static bool Exists();

    SoundSystem() = default;
    // Uninstalls the driver when enabled.
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Starts digital sound; returns 1 whether or not sound could be enabled.
    int Init();
    void AllocateVoices(int n);
    void Play(int voice, SoundSample* sample, std::int32_t priority);
    void Shutdown();

    // Ends every voice playing the sample and forgets it there (a sample
    // about to be destroyed or to lose its data).
    void ReleaseSample(const SoundSample* sample);

    std::int32_t Enabled() const { return enabled_; }
    std::uint32_t VoiceCount() const { return voiceCount_; }
    AilSample* VoiceHandle(int voice) const
    {
        return (voice >= 0 && voice < MaxVoices) ? voiceHandles_[voice] : nullptr;
    }
    std::int32_t VoicePriority(int voice) const
    {
        return (voice >= 0 && voice < MaxVoices) ? voices_[voice].priority : 0;
    }
    const SoundSample* VoiceSample(int voice) const
    {
        return (voice >= 0 && voice < MaxVoices) ? voices_[voice].sample : nullptr;
    }
    const AilDriverSettings& DriverSettings() const { return settings_; }
    // The kit's digital driver handle (null while disabled), for the kit's
    // calls on the whole driver such as AIL_set_digital_master_volume.
    AilDigitalDriver* Driver() const { return driver_; }

private:
    struct Voice {
        std::int32_t priority = 0;
        SoundSample* sample = nullptr;
    };

    AilDriverSettings settings_;
    AilDigitalDriver* driver_ = nullptr;
    AilSample* voiceHandles_[MaxVoices] = {};
    std::uint32_t voiceCount_ = 0;
    Voice voices_[MaxVoices];
    std::int32_t enabled_ = 0;
};

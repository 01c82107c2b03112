/*
 * Forwards two single-voice calls to the sound kit, each made only while sound is enabled and the
 * voice has a non-null handle.
 */
#include "desktop/sound/Voices.h"

#include "base/sound/SoundSystem.h"
#include "platform/sound/SoundKit.h"

void EndVoice(int voice)
{
    SoundSystem& sound = SoundSystem::Instance();
    if (sound.Enabled())
        if (AilSample* handle = sound.VoiceHandle(voice))
            AIL_end_sample(handle);
}

void SetVoiceVolume(int voice, std::int32_t volume)
{
    SoundSystem& sound = SoundSystem::Instance();
    if (sound.Enabled())
        if (AilSample* handle = sound.VoiceHandle(voice))
            AIL_set_sample_volume(handle, volume);
}

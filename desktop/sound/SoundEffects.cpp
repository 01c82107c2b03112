/*
 * Keeps one shared, counted set of the twelve desktop effect samples and plays them on free effect
 * voices. Acquire loads the set when the first user arrives and Release frees it when the last one
 * goes; both work through the file-scope count g_users. Play looks up the loaded sample by its
 * number and picks a voice by asking the sound kit for the status of voices 3..7.
 */
#include "desktop/sound/SoundEffects.h"

#include "base/sound/SoundSample.h"
#include "base/sound/SoundSystem.h"
#include "platform/sound/SoundKit.h"

#include <array>
#include <memory>

namespace {

struct EffectEntry {
    const char* file;
    std::int32_t volume; // -1: the file's own
};

// Indexed by the Effect number, so the rows have to stay in the enum's order.
constexpr EffectEntry kEffects[SoundEffects::Count] = {
    {"sfx\\snd\\desktop\\button.pcm", -1},  {"sfx\\snd\\desktop\\error.pcm", -1},
    {"sfx\\snd\\desktop\\cursor1.pcm", -1}, {"sfx\\snd\\desktop\\cursor2.pcm", -1},
    {"sfx\\snd\\desktop\\noteb1.pcm", -1},  {"sfx\\snd\\desktop\\noteb2.pcm", -1},
    {"sfx\\snd\\desktop\\noteb3.pcm", -1},  {"sfx\\snd\\desktop\\click.pcm", -1},
    {"sfx\\snd\\desktop\\fopen.pcm", 16},   {"sfx\\snd\\desktop\\fclose.pcm", 16},
    {"sfx\\snd\\desktop\\woop.pcm", 24},    {"sfx\\snd\\desktop\\areamap.pcm", 32},
};

std::array<std::unique_ptr<SoundSample>, SoundEffects::Count> g_samples;
int g_users = 0;

} // namespace

void SoundEffects::Acquire()
{
    if (g_users == 0) {
        for (int i = 0; i < Count; ++i) {
            auto sample = std::make_unique<SoundSample>();
            sample->Load(kEffects[i].file);
            // Both loop points are set at the sample's end, so a play runs once through the
            // sample.
            sample->SetLoop(sample->Size(), sample->Size());
            if (kEffects[i].volume >= 0)
                sample->SetVolume(kEffects[i].volume);
            g_samples[i] = std::move(sample);
        }
    }
    ++g_users;
}

void SoundEffects::Release()
{
    // A release with no users is ignored, so holders destroyed after ReleaseAll leave the count at
    // 0 rather than making it negative.
    if (g_users <= 0)
        return;
    if (--g_users == 0)
        for (auto& sample : g_samples)
            sample.reset();
}

void SoundEffects::ReleaseAll()
{
    g_users = 0;
    for (auto& sample : g_samples)
        sample.reset();
}

int SoundEffects::Play(int effect)
{
    // An unknown number or an unloaded set plays nothing, yet the call still returns 1.
    if (effect < 0 || effect >= Count || !g_samples[effect])
        return 1;
    SoundSystem& sound = SoundSystem::Instance();
    int voice = FirstVoice;
    if (sound.Enabled()) {
        // The first voice whose status is not playing wins: with voices 3 and 4 busy, the effect
        // goes to voice 5.
        while (voice < FirstVoice + VoiceCount &&
               AIL_sample_status(sound.VoiceHandle(voice)) == ail::SamplePlaying)
            ++voice;
        if (voice == FirstVoice + VoiceCount)
            return 1;
    }
    g_samples[effect]->Play(voice);
    return 1;
}

int SoundEffects::UseCount()
{
    return g_users;
}

SoundSample* SoundEffects::Sample(int effect)
{
    return (effect >= 0 && effect < Count) ? g_samples[effect].get() : nullptr;
}

const char* SoundEffects::FileName(int effect)
{
    return (effect >= 0 && effect < Count) ? kEffects[effect].file : "";
}

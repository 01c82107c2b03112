/*
 * Keeps one sound system, created on first use, and runs the kit's digital driver through it. Init
 * installs the driver and AllocateVoices then obtains the voice handles. Play and ReleaseSample
 * act only on the voiceCount_ voices obtained, and Shutdown undoes Init. Each voice slot pairs a
 * kit handle with the priority and sample it last started.
 */
#include "base/sound/SoundSystem.h"

#include "base/sound/SoundSample.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<SoundSystem>& InstancePointer()
{
    static std::unique_ptr<SoundSystem> instance;
    return instance;
}

} // namespace

SoundSystem& SoundSystem::Instance()
{
    // Instance creates the system on demand; Exists only tests, so code that runs during teardown
    // can avoid creating one.
    if (!InstancePointer())
        CreateInstance();
    return *InstancePointer();
}

void SoundSystem::CreateInstance()
{
    if (!InstancePointer())
        InstancePointer() = std::make_unique<SoundSystem>();
}

void SoundSystem::DestroyInstance()
{
    InstancePointer().reset();
}

bool SoundSystem::Exists()
{
    return InstancePointer() != nullptr;
}

SoundSystem::~SoundSystem()
{
    Shutdown();
}

int SoundSystem::Init()
{
    AIL_set_driver_directory("sfx\\drv");
    AIL_set_preference(ail::PreferenceDigitalRate, 22050);
    AIL_set_preference(ail::PreferenceDigitalStereo, 1);
    AIL_set_preference(ail::PreferenceDigital16Bit, 1);
    voiceCount_ = 0;
    // A failed install leaves sound disabled, but Init still returns 1, so the caller goes on
    // without sound.
    if (AIL_install_DIG_INI(&driver_) != 0) {
        enabled_ = 0;
        return 1;
    }
    enabled_ = AIL_API_read_INI(&settings_, "DIG.INI") ? 1 : 0;
    return 1;
}

void SoundSystem::AllocateVoices(int n)
{
    if (!enabled_)
        return;
    // Handles from an earlier call are released first, so calling again replaces the set rather
    // than adding to it.
    for (std::uint32_t i = 0; i < voiceCount_; ++i) {
        AIL_release_sample_handle(voiceHandles_[i]);
        voiceHandles_[i] = nullptr;
    }
    voiceCount_ = 0;
    // The voice tables hold 16 entries.
    n = std::clamp(n, 0, MaxVoices);
    // Allocation stops at the first null handle, so voiceCount_ is the number actually obtained; a
    // request for 20 gets at most 16.
    for (int i = 0; i < n; ++i) {
        AilSample* handle = AIL_allocate_sample_handle(driver_);
        if (handle == nullptr)
            break;
        voiceHandles_[i] = handle;
        voices_[i] = Voice{};
        ++voiceCount_;
    }
}

void SoundSystem::Play(int voice, SoundSample* sample, std::int32_t priority)
{
    if (!enabled_ || sample == nullptr)
        return;
    // A voice the system does not hold is ignored.
    if (voice < 0 || static_cast<std::uint32_t>(voice) >= voiceCount_)
        return;
    AilSample* handle = voiceHandles_[voice];
    // Example: a voice recorded at 5 and still playing ignores a request at 3 but takes one at 5
    // or more; once the kit reports it free or done, 3 takes it too.
    if (priority < voices_[voice].priority) {
        const std::uint32_t status = AIL_sample_status(handle);
        if (status != ail::SampleFree && status != ail::SampleDone)
            return;
    }
    voices_[voice].priority = priority;
    voices_[voice].sample = sample;
    AIL_init_sample(handle);
    AIL_set_sample_type(handle, ail::Format8BitMono, ail::FlagSigned);
    AIL_set_sample_address(handle, sample->Data(), sample->Size());
    AIL_set_sample_playback_rate(handle, static_cast<std::int32_t>(sample->Rate()));
    AIL_set_sample_volume(handle, sample->Volume());
    AIL_start_sample(handle);
    AIL_set_sample_pan(handle, sample->Pan());
    // Looping is set only when the loop range is not empty.
    if (sample->LoopStart() < sample->LoopEnd())
        AIL_set_sample_loop_count(handle, 0);
}

void SoundSystem::Shutdown()
{
    if (!enabled_)
        return;
    AIL_uninstall_DIG_driver(driver_);
    driver_ = nullptr;
    for (std::uint32_t i = 0; i < voiceCount_; ++i) {
        voiceHandles_[i] = nullptr;
        voices_[i] = Voice{};
    }
    voiceCount_ = 0;
    enabled_ = 0;
}

void SoundSystem::ReleaseSample(const SoundSample* sample)
{
    if (sample == nullptr)
        return;
    for (std::uint32_t i = 0; i < voiceCount_; ++i) {
        if (voices_[i].sample != sample)
            continue;
        AIL_end_sample(voiceHandles_[i]);
        voices_[i].sample = nullptr;
    }
}

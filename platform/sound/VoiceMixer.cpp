#include "platform/sound/VoiceMixer.h"

#include <algorithm>
#include <vector>

namespace platform {

int VoiceMixer::Allocate()
{
    for (int i = 0; i < VoiceCount; ++i) {
        if (!voices_[i].allocated) {
            voices_[i] = Voice{};
            voices_[i].allocated = true;
            voices_[i].status = Done;
            return i;
        }
    }
    return -1;
}

void VoiceMixer::Release(int voice)
{
    if (voice >= 0 && voice < VoiceCount)
        voices_[voice] = Voice{};
}

void VoiceMixer::Init(int voice)
{
    if (!Valid(voice))
        return;
    voices_[voice] = Voice{};
    voices_[voice].allocated = true;
    voices_[voice].status = Done;
}

void VoiceMixer::SetData(int voice, const std::int8_t* data, std::uint32_t size)
{
    if (!Valid(voice))
        return;
    voices_[voice].data = data;
    voices_[voice].size = data ? size : 0;
    voices_[voice].position = 0;
}

void VoiceMixer::SetRate(int voice, std::int32_t rate)
{
    if (Valid(voice))
        voices_[voice].rate = rate;
}

void VoiceMixer::SetVolume(int voice, std::int32_t volume)
{
    if (Valid(voice))
        voices_[voice].volume = std::clamp(volume, 0, 127);
}

void VoiceMixer::SetMasterVolume(std::int32_t volume)
{
    master_ = std::clamp(volume, 0, 127);
}

void VoiceMixer::SetPan(int voice, std::int32_t pan)
{
    if (Valid(voice))
        voices_[voice].pan = std::clamp(pan, 0, 128);
}

void VoiceMixer::SetLoopCount(int voice, std::int32_t count)
{
    if (!Valid(voice))
        return;
    voices_[voice].loops = std::max(count, 0);
    voices_[voice].playsLeft = voices_[voice].loops;
}

void VoiceMixer::Start(int voice)
{
    if (!Valid(voice))
        return;
    Voice& v = voices_[voice];
    v.position = 0;
    v.playsLeft = v.loops;
    // Nothing to play: the voice is over as soon as it starts.
    v.status = (v.data && v.size > 0 && v.rate > 0) ? Playing : Done;
}

void VoiceMixer::Stop(int voice)
{
    if (Valid(voice) && voices_[voice].status == Playing)
        voices_[voice].status = Stopped;
}

void VoiceMixer::Resume(int voice)
{
    if (Valid(voice) && voices_[voice].status == Stopped)
        voices_[voice].status = Playing;
}

void VoiceMixer::End(int voice)
{
    if (Valid(voice))
        voices_[voice].status = Done;
}

std::uint32_t VoiceMixer::StatusOf(int voice) const
{
    if (voice < 0 || voice >= VoiceCount)
        return Free;
    return voices_[voice].status;
}

std::int32_t VoiceMixer::Rate(int voice) const { return Valid(voice) ? voices_[voice].rate : 0; }
std::int32_t VoiceMixer::Volume(int voice) const { return Valid(voice) ? voices_[voice].volume : 0; }
std::int32_t VoiceMixer::Pan(int voice) const { return Valid(voice) ? voices_[voice].pan : 0; }
std::uint32_t VoiceMixer::Size(int voice) const
{
    return Valid(voice) ? voices_[voice].size : 0;
}

std::int32_t VoiceMixer::LoopCount(int voice) const
{
    return Valid(voice) ? voices_[voice].loops : 0;
}

const std::int8_t* VoiceMixer::Data(int voice) const { return Valid(voice) ? voices_[voice].data : nullptr; }

std::uint32_t VoiceMixer::Position(int voice) const
{
    return Valid(voice) ? static_cast<std::uint32_t>(voices_[voice].position >> 16) : 0;
}

void VoiceMixer::Mix(std::int16_t* out, std::size_t frames, int outputRate)
{
    std::fill(out, out + frames * 2, std::int16_t{0});
    if (outputRate <= 0)
        return;
    // Accumulate in 32 bits: 32 voices of at most 32,512 cannot overflow.
    // (One buffer per thread: the SDL callback mixes on the audio thread.)
    static thread_local std::vector<std::int32_t> accumulator;
    accumulator.assign(frames * 2, 0);
    std::int32_t* acc = accumulator.data();
    bool any = false;
    for (Voice& v : voices_) {
        if (v.status != Playing)
            continue;
        any = true;
        const std::int32_t left = v.volume * std::min(128 - v.pan, 64);
        const std::int32_t right = v.volume * std::min(v.pan, 64);
        const std::uint64_t step = (static_cast<std::uint64_t>(v.rate) << 16) / static_cast<std::uint64_t>(outputRate);
        const std::uint64_t end = static_cast<std::uint64_t>(v.size) << 16;
        for (std::size_t f = 0; f < frames; ++f) {
            if (v.position >= end) {
                if (v.loops == 0 || v.playsLeft > 1) {
                    if (v.loops != 0)
                        --v.playsLeft;
                    v.position -= end;
                    if (v.position >= end)
                        v.position %= end;
                } else {
                    v.status = Done;
                    break;
                }
            }
            const std::int32_t s = v.data[v.position >> 16];
            // At most 128 x 8128 x 127: within 32 bits.
            acc[2 * f] += ((s * left * master_) / 127) >> 5;
            acc[2 * f + 1] += ((s * right * master_) / 127) >> 5;
            v.position += step;
        }
        // A voice that played its last byte in this block is over now.
        if (v.status == Playing && v.position >= end && v.loops != 0 && v.playsLeft <= 1)
            v.status = Done;
    }
    if (!any)
        return;
    for (std::size_t i = 0; i < frames * 2; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(acc[i], -32768, 32767));
}

void VoiceMixer::Reset()
{
    voices_ = {};
    master_ = 127;
}

} // namespace platform

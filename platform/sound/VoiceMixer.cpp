/*
 * Holds the 32 voices and mixes the playing ones into interleaved 16-bit stereo. The kit's calls
 * change a voice's settings and status; Mix reads them, advances each playing voice's 16.16
 * position by its step per output frame, and marks voices Done when their data run out. Setters
 * and getters first check for an allocated voice, so a freed or out-of-range index is ignored and
 * reads as 0 or null. Streams pass from one of the two buffers to the other through
 * NextStreamBuffer.
 */
#include "platform/sound/VoiceMixer.h"

#include <algorithm>
#include <vector>

namespace platform {

int VoiceMixer::Allocate()
{
    // The lowest free index wins; the voice gets the defaults with status Done, not Free.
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
    // There is no allocation check here: releasing a free voice only resets it again to Free.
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
    Voice& v = voices_[voice];
    v.data = data;
    // Null data gives size 0, which Start treats as nothing to play.
    v.size = data ? size : 0;
    v.position = 0;
    // A sample given directly ends a stream.
    v.stream = false;
    v.buffers = {};
    v.playing = -1;
    v.nextLoad = 0;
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
    // A negative count becomes 0, so the voice plays for ever.
    voices_[voice].loops = std::max(count, 0);
    voices_[voice].playsLeft = voices_[voice].loops;
}

void VoiceMixer::Start(int voice)
{
    if (!Valid(voice))
        return;
    Voice& v = voices_[voice];
    // A stereo voice needs a whole frame of two bytes: a 1-byte stereo sample is Done at once, as
    // is any voice with a rate of 0 or below.
    v.position = 0;
    v.playsLeft = v.loops;
    // Nothing to play: the voice is over as soon as it starts.
    v.status = (v.data && v.size >= (v.stereo ? 2u : 1u) && v.rate > 0) ? Playing : Done;
}

void VoiceMixer::Stop(int voice)
{
    // Only Playing and Stopped swap here; a Done voice stays Done, so Resume does not restart a
    // finished sample.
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

void VoiceMixer::SetStereo(int voice, bool stereo)
{
    if (Valid(voice))
        voices_[voice].stereo = stereo;
}

bool VoiceMixer::Stereo(int voice) const
{
    return Valid(voice) && voices_[voice].stereo;
}

int VoiceMixer::BufferReady(int voice) const
{
    if (!Valid(voice))
        return -1;
    const Voice& v = voices_[voice];
    // Example: after buffer 0 is loaded the next is 1, which is free and returned. After 1 is
    // loaded too, the next is 0 again, and the result stays -1 until 0 has played.
    return v.buffers[v.nextLoad].queued ? -1 : v.nextLoad;
}

void VoiceMixer::LoadBuffer(int voice, int buffer, const std::int8_t* data, std::uint32_t size)
{
    if (!Valid(voice) || buffer < 0 || buffer > 1 || data == nullptr || size == 0)
        return;
    Voice& v = voices_[voice];
    if (!v.stream) {
        // The voice turns into a stream: whatever sample it held is gone.
        v.stream = true;
        v.buffers = {};
        v.playing = -1;
        v.nextLoad = 0;
        // A sample that was playing or paused is ended, since its data no longer belong to the
        // voice.
        if (v.status == Playing || v.status == Stopped)
            v.status = Done;
    }
    v.buffers[buffer] = Voice::Buffer{data, size, true};
    v.nextLoad = buffer ^ 1;
    if (v.playing < 0) {
        v.playing = buffer;
        v.data = data;
        v.size = size;
        v.position = 0;
        // With no positive rate, the buffer is given back unplayed and the voice is Done.
        v.status = v.rate > 0 ? Playing : Done;
        if (v.status == Done) {
            v.buffers[buffer].queued = false;
            v.playing = -1;
        }
    }
}

int VoiceMixer::BuffersQueued(int voice) const
{
    if (!Valid(voice))
        return 0;
    return (voices_[voice].buffers[0].queued ? 1 : 0) + (voices_[voice].buffers[1].queued ? 1 : 0);
}

bool VoiceMixer::NextStreamBuffer(Voice& v)
{
    const std::uint64_t end = static_cast<std::uint64_t>(v.size / (v.stereo ? 2u : 1u)) << 16;
    if (v.playing >= 0)
        v.buffers[v.playing].queued = false;
    const int other = v.playing < 0 ? 0 : v.playing ^ 1;
    if (v.playing >= 0 && v.buffers[other].queued) {
        v.playing = other;
        v.data = v.buffers[other].data;
        v.size = v.buffers[other].size;
        // The overshoot carries into the new buffer: a position of end + 0x8000 starts half a
        // frame in.
        v.position = v.position >= end ? v.position - end : 0;
        return true;
    }
    v.playing = -1;
    v.data = nullptr;
    v.size = 0;
    v.position = 0;
    v.status = Done;
    return false;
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
        // Example: pan 64 gives 64 on both sides; pan 96 gives left 32 and right 64; pan 0 gives
        // left 64 and right 0.
        const std::int32_t left = v.volume * std::min(128 - v.pan, 64);
        const std::int32_t right = v.volume * std::min(v.pan, 64);
        // Example: rate 11,025 at output 22,050 gives a step of 32,768, which is half a frame.
        // Each source frame is therefore held for two output frames.
        const std::uint64_t step = (static_cast<std::uint64_t>(v.rate) << 16) / static_cast<std::uint64_t>(outputRate);
        const std::uint32_t frameBytes = v.stereo ? 2 : 1;
        std::uint64_t end = static_cast<std::uint64_t>(v.size / frameBytes) << 16;
        for (std::size_t f = 0; f < frames; ++f) {
            if (v.position >= end) {
                if (v.stream) {
                    bool more = true;
                    // The loop skips any buffer shorter than the overshoot, stopping at one long
                    // enough or when none is left.
                    while (more && v.position >= end) {
                        more = NextStreamBuffer(v);
                        end = static_cast<std::uint64_t>(v.size / frameBytes) << 16;
                    }
                    if (!more)
                        break;
                } else if (end == 0) {
                    // A sample shorter than one frame has nothing to play.
                    v.status = Done;
                    break;
                } else if (v.loops == 0 || v.playsLeft > 1) {
                    // Example: with a loop count of 3, the voice wraps while playsLeft is 3 and
                    // then 2, counting down to 1, and the third pass ends it as Done. A count of 0
                    // wraps for ever.
                    if (v.loops != 0)
                        --v.playsLeft;
                    v.position -= end;
                    // A step longer than the whole sample can overshoot by more than one pass; the
                    // modulo brings the position back inside it.
                    if (v.position >= end)
                        v.position %= end;
                } else {
                    v.status = Done;
                    break;
                }
            }
            const std::size_t at = static_cast<std::size_t>(v.position >> 16) * frameBytes;
            // For a mono voice frameBytes is 1, so l and r read the same byte.
            const std::int32_t l = v.data[at];
            const std::int32_t r = v.data[at + frameBytes - 1];
            // At most 128 x 8128 x 127: within 32 bits.
            acc[2 * f] += ((l * left * master_) / 127) >> 5;
            // Example for either side: byte 100, volume 127, weight 64 and master 127 give 100 x
            // 127 x 64 x 127 / 127 = 812,800, shifted right by 5 = 25,400.
            acc[2 * f + 1] += ((r * right * master_) / 127) >> 5;
            v.position += step;
        }
        // A voice that played its last byte in this block is over now (a
        // stream goes on to its next buffer, so that the one played is free
        // at once).
        if (v.status == Playing && v.position >= end) {
            // A stream moves on at once, so the buffer it played is free for BufferReady. A voice
            // that still has passes to loop stays Playing and wraps on the next block's first
            // frame.
            if (v.stream)
                NextStreamBuffer(v);
            else if (v.loops != 0 && v.playsLeft <= 1)
                v.status = Done;
        }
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

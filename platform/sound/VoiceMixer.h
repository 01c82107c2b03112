// The one mixer of the machine's digital sound, for both backends.
//
// Voices play signed 8-bit mono sample data held by the program. Each output
// frame (16-bit signed stereo at the output rate) is the saturating sum of
// the playing voices:
// - resampling by sample-and-hold: a voice's position advances by
//   rate / output rate source bytes per frame (16.16 fixed point);
// - gain: volume 0..127 (127 full) and pan 0..128 (0 full left, 64 both
//   sides full, 128 full right; values outside are clamped): left weight
//   min(128 - pan, 64), right weight min(pan, 64), and a byte s contributes
//   (s x volume x weight) >> 5 (127 x 64 / 32 is about full scale);
// - the master volume 0..127 (127, the default, leaves the sum unchanged)
//   scales every voice: a byte contributes
//   ((s x volume x weight x master) / 127) >> 5, the division truncating;
// - loops: a loop count of 0 plays the whole sample for ever, n > 0 plays it
//   n times; a voice that ends becomes Done.
// - stereo: a stereo voice's data are frames of two bytes, left then right;
//   the left byte goes to the left side with the left weight, the right byte
//   to the right side with the right weight (a mono byte goes to both).
// - streams: a voice fed through its two buffers (LoadBuffer) plays them in
//   the order they were loaded; a buffer is free again as soon as its last
//   frame was mixed, and a voice whose buffers have all played is Done until
//   the next load starts it again. Loop counts do not apply to streams.
// The mixer is not locked itself: the sound kit changes voices under the
// backend's audio lock, and the SDL audio callback mixes under it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

class VoiceMixer {
public:
    static constexpr int VoiceCount = 32;

    // Voice status as the sound kit reports it.
    enum Status : std::uint32_t {
        Free = 1,    // not allocated
        Done = 2,    // allocated, nothing playing (never started or ended)
        Playing = 4,
        Stopped = 8, // halted, can resume
    };

    // Allocation: an index, or -1 when every voice is taken.
    int Allocate();
    void Release(int voice);

    // Back to the defaults (no data, rate 11,025, volume 127, pan 64, one
    // play); status Done.
    void Init(int voice);
    void SetData(int voice, const std::int8_t* data, std::uint32_t size);
    void SetRate(int voice, std::int32_t rate);
    void SetVolume(int voice, std::int32_t volume);
    void SetPan(int voice, std::int32_t pan);
    void SetLoopCount(int voice, std::int32_t count);
    void Start(int voice);  // from the start
    void Stop(int voice);   // halt, keep the position
    void Resume(int voice);
    void End(int voice);    // Done at once

    std::uint32_t StatusOf(int voice) const;
    std::int32_t Rate(int voice) const;
    std::int32_t Volume(int voice) const;
    std::int32_t Pan(int voice) const;
    const std::int8_t* Data(int voice) const;
    std::uint32_t Size(int voice) const;
    // The loop count as set (0: for ever).
    std::int32_t LoopCount(int voice) const;
    // Frames (bytes of a mono sample) played so far in the current pass.
    std::uint32_t Position(int voice) const;

    // Stereo frames (two bytes, left then right) or mono bytes.
    void SetStereo(int voice, bool stereo);
    bool Stereo(int voice) const;

    // The stream buffers. BufferReady: the buffer to fill next (0 or 1, in
    // turn), or -1 while it is still queued or playing. LoadBuffer queues
    // size bytes of the program's data as that buffer (the data must stay
    // while it plays); a voice that is not playing starts with it. A load of
    // no bytes or of a buffer number other than 0 and 1 is ignored.
    int BufferReady(int voice) const;
    void LoadBuffer(int voice, int buffer, const std::int8_t* data, std::uint32_t size);
    // Buffers queued or playing (0..2).
    int BuffersQueued(int voice) const;

    // The digital master volume, 0..127 (values outside are clamped).
    void SetMasterVolume(std::int32_t volume);
    std::int32_t MasterVolume() const { return master_; }

    // Overwrites frames x 2 values (left, right) with the mix.
    void Mix(std::int16_t* out, std::size_t frames, int outputRate);

    // Every voice free, the master volume 127.
    void Reset();

private:
    struct Voice {
        bool allocated = false;
        std::uint32_t status = Free;
        const std::int8_t* data = nullptr;
        std::uint32_t size = 0;
        std::int32_t rate = 11025;
        std::int32_t volume = 127;
        std::int32_t pan = 64;
        std::int32_t loops = 1;   // 0 = for ever
        std::int32_t playsLeft = 1;
        std::uint64_t position = 0; // 16.16 frames
        bool stereo = false;
        // Streams: the two buffers, the one playing (data and size above are
        // its bytes; -1 none) and the one the program fills next.
        struct Buffer {
            const std::int8_t* data = nullptr;
            std::uint32_t size = 0;
            bool queued = false;
        };
        bool stream = false;
        std::array<Buffer, 2> buffers{};
        int playing = -1;
        int nextLoad = 0;
    };
    // A stream voice at the end of its buffer: on to the other one when it
    // is queued (the position carried over), else Done. False when it ended.
    static bool NextStreamBuffer(Voice& v);
    bool Valid(int voice) const { return voice >= 0 && voice < VoiceCount && voices_[voice].allocated; }

    std::array<Voice, VoiceCount> voices_{};
    std::int32_t master_ = 127;
};

} // namespace platform

// A sound sample: 8-bit mono PCM with its playback settings, persistent as
// the sample record that makes up a `.pcm` file (little-endian):
//   0 size (4), 4 loop start (4), 8 loop end (4), 12 reserved (1),
//   13 reserved (2), 15 pan code (4, signed), 19 rate in Hz (4),
//   23 volume (4), 27 priority (4, signed), 31 the data, size bytes,
//   unsigned (128 = silence).
// In memory the data are signed (each byte + 128, modulo 256) and the pan is
// the kit's: pan code -63 gives 0, 63 gives 128, 100 gives 164, any other
// code 64 (centre). Write is the inverse of Read: pan 0, 128, 164 and 64
// give the codes -63, 63, 100 and 0 (other pans, which no record gives, are
// written as 0), and the data go back to unsigned bytes.
//
// The data block comes from the memory manager and is locked while the
// sample exists (the kit plays from it at interrupt time). A sample that a
// voice still plays when it is destroyed, or when its data are replaced,
// ends that voice first.
#pragma once

#include "base/persistence/PersistentObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class SoundSample : public PersistentObject {
public:
    static constexpr std::uint32_t HeaderSize = 31;

    // No data; rate 22,050, pan 64, volume 0, priority 0.
    SoundSample();
    // A copy of the bytes; rate 22,050, volume 64, pan 64, priority 0.
    SoundSample(const void* bytes, std::uint32_t size, std::uint32_t loopStart, std::uint32_t loopEnd);
    // A zero-filled block of the size; rate 22,050, volume 127, pan 64,
    // priority 0, loop start = loop end = size.
    explicit SoundSample(std::uint32_t size);
    ~SoundSample() override;
    SoundSample(const SoundSample&) = delete;
    SoundSample& operator=(const SoundSample&) = delete;

    // SoundSystem::Play (voice, this sample, its priority).
    void Play(int voice);
    void PlayWithPriority(int voice, std::int32_t priority);

    // Replaces the data by a block of size rounded up to a multiple of n,
    // zero beyond the old bytes (the size keeps its value); nothing for n < 1.
    void PadData(std::int32_t n);
    // Adds 128 to every data byte.
    void FlipSign();

    // The record; Read fails (0) on a short file or a size larger than the
    // rest of the file, and then leaves the sample as it was.
    int Read(File& file) override;
    int Write(File& file) override;

    static std::int32_t PanFromCode(std::int32_t code);
    static std::int32_t CodeFromPan(std::int32_t pan);

    std::int32_t Priority() const { return priority_; }
    std::int32_t Pan() const { return pan_; }
    std::int32_t Volume() const { return volume_; }
    std::uint32_t Size() const { return size_; }
    std::uint32_t LoopStart() const { return loopStart_; }
    std::uint32_t LoopEnd() const { return loopEnd_; }
    const std::int8_t* Data() const { return data_; }
    std::int8_t* Data() { return data_; }
    std::uint32_t Rate() const { return rate_; }
    void SetPriority(std::int32_t v) { priority_ = v; }
    void SetPan(std::int32_t v) { pan_ = v; }
    void SetVolume(std::int32_t v) { volume_ = v; }
    void SetLoop(std::uint32_t start, std::uint32_t end) { loopStart_ = start; loopEnd_ = end; }
    void SetRate(std::uint32_t v) { rate_ = v; }

private:
    // A new counted, locked block; the old one is released (after the
    // voices playing it have ended).
    void ReplaceData(std::int8_t* block, std::size_t blockSize);
    void ReleaseData();

    std::int32_t priority_ = 0;
    std::int32_t pan_ = 64;
    std::int32_t volume_ = 0;
    std::uint32_t size_ = 0;
    std::uint32_t loopStart_ = 0;
    std::uint32_t loopEnd_ = 0;
    std::int8_t* data_ = nullptr;
    std::uint32_t rate_ = 22050;
    std::size_t blockSize_ = 0; // bytes of the data block (PadData may make it larger than size)
};

// A sample made from the bare bytes of a file found through the search path
// (fatal when missing); loop start and end 0.
std::unique_ptr<SoundSample> LoadRawSample(const char* name);

// A RIFF WAVE file read into one sample (mono) or two (stereo, split byte by
// byte, left first); the samples take the file's rate (its low 16 bits) and
// the values of the constructor from bytes. A file that does not hold a
// whole header and data chunk gives no samples.
class WaveSound {
public:
    explicit WaveSound(const char* name);
    ~WaveSound();
    int Count() const { return static_cast<int>(samples_.size()); }
    SoundSample* Sample(int i) { return (i >= 0 && i < Count()) ? samples_[i].get() : nullptr; }

private:
    std::vector<std::unique_ptr<SoundSample>> samples_;
};

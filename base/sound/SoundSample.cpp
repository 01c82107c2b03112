/*
 * Manages a sample's data block and its record. Each block comes from NewBlock and is attached by
 * ReplaceData, which first releases the old block and then locks the new one. ReleaseData ends any
 * voice on the old block and gives it back. Read converts the file's unsigned bytes to the signed
 * form the kit plays, and Write converts them back.
 */
#include "base/sound/SoundSample.h"

#include "base/files/File.h"
#include "base/memory/MemoryManager.h"
#include "base/sound/SoundSystem.h"

#include <cstring>

namespace {

std::int8_t* NewBlock(std::size_t size)
{
    // At least one byte, so that an empty sample still owns a block.
    return static_cast<std::int8_t*>(MemoryManager::Instance().AllocFilled(size == 0 ? 1 : size, 0));
}

} // namespace

SoundSample::SoundSample() = default;

SoundSample::SoundSample(const void* bytes, std::uint32_t size, std::uint32_t loopStart, std::uint32_t loopEnd)
    : volume_(64), loopStart_(loopStart), loopEnd_(loopEnd)
{
    std::int8_t* block = NewBlock(size);
    if (block != nullptr && bytes != nullptr && size > 0)
        std::memcpy(block, bytes, size);
    ReplaceData(block, size);
    // When allocation fails, ReplaceData keeps no block and the size is set to 0, so Size never
    // exceeds the data held.
    size_ = block ? size : 0;
}

SoundSample::SoundSample(std::uint32_t size) : volume_(127), loopStart_(size), loopEnd_(size)
{
    std::int8_t* block = NewBlock(size);
    ReplaceData(block, size);
    size_ = block ? size : 0;
}

SoundSample::~SoundSample()
{
    ReleaseData();
}

void SoundSample::ReleaseData()
{
    // A voice must not go on playing from a block that is given back.
    if (SoundSystem::Exists())
        SoundSystem::Instance().ReleaseSample(this);
    if (data_ != nullptr) {
        // A sample may go while a fatal error unwinds the program after the
        // engine has stopped (the mission's intro holds one): with no
        // manager left there is no lock to undo, and the block goes straight
        // to the allocator.
        if (MemoryManager* mm = MemoryManager::Live())
            mm->Unlock(data_, static_cast<std::uint32_t>(blockSize_));
        MemoryManager::Release(data_);
    }
    data_ = nullptr;
    blockSize_ = 0;
}

void SoundSample::ReplaceData(std::int8_t* block, std::size_t blockSize)
{
    // Releasing first lets any voice on the old block end before that block is unlocked and freed.
    ReleaseData();
    if (block == nullptr)
        return;
    data_ = block;
    blockSize_ = blockSize;
    MemoryManager::Instance().Lock(data_, static_cast<std::uint32_t>(blockSize_));
}

void SoundSample::Play(int voice)
{
    SoundSystem::Instance().Play(voice, this, priority_);
}

void SoundSample::PlayWithPriority(int voice, std::int32_t priority)
{
    SoundSystem::Instance().Play(voice, this, priority);
}

void SoundSample::PadData(std::int32_t n)
{
    if (n < 1)
        return;
    const std::uint64_t unit = static_cast<std::uint64_t>(n);
    // The rounding is done in 64 bits so that a size near the 32-bit limit cannot wrap: size 1000
    // with n 256 gives (1000+255)/256*256 = 1024.
    const std::uint64_t padded = (std::uint64_t{size_} + unit - 1) / unit * unit;
    if (padded > 0xFFFFFFFFu)
        return;
    std::int8_t* block = NewBlock(static_cast<std::size_t>(padded));
    if (block == nullptr)
        return;
    if (data_ != nullptr && size_ > 0)
        std::memcpy(block, data_, size_);
    // The sound keeps its old byte count; only the block grows, and blockSize_ records the padded
    // length.
    const std::uint32_t size = size_;
    ReplaceData(block, static_cast<std::size_t>(padded));
    size_ = size;
}

void SoundSample::FlipSign()
{
    for (std::uint32_t i = 0; i < size_ && data_ != nullptr; ++i)
        data_[i] = static_cast<std::int8_t>(static_cast<std::uint8_t>(data_[i]) + 128);
}

std::int32_t SoundSample::PanFromCode(std::int32_t code)
{
    // Example: code 63 gives 128, and CodeFromPan(128) gives 63 back; code 5 gives 64, which is
    // written back as 0.
    switch (code) {
    case -63:
        return 0;
    case 63:
        return 128;
    case 100:
        return 164;
    default:
        return 64;
    }
}

std::int32_t SoundSample::CodeFromPan(std::int32_t pan)
{
    switch (pan) {
    case 0:
        return -63;
    case 128:
        return 63;
    case 164:
        return 100;
    default:
        return 0;
    }
}

int SoundSample::Read(File& file)
{
    std::uint32_t size, loopStart, loopEnd, rate;
    std::uint8_t reserved1;
    std::uint16_t reserved2;
    std::int32_t panCode, volume, priority;
    // Every header field is read into a local first, so a short file returns 0 before the sample
    // changes; the two reserved fields are read only to pass over them.
    if (!file.ReadInt(size) || !file.ReadInt(loopStart) || !file.ReadInt(loopEnd) ||
        !file.ReadChar(reserved1) || !file.ReadShort(reserved2) || !file.ReadInt(panCode) ||
        !file.ReadInt(rate) || !file.ReadInt(volume) || !file.ReadInt(priority))
        return 0;
    // The data must be in the file: no block larger than what is left.
    const std::int32_t remaining = file.Remaining();
    // A negative Remaining, or a size beyond it, rejects the record before any block is allocated.
    if (remaining < 0 || size > static_cast<std::uint32_t>(remaining))
        return 0;
    std::int8_t* block = NewBlock(size);
    if (block == nullptr)
        return 0;
    if (size > 0 && !file.ReadBlock(block, size)) {
        // The block is not locked yet, so it goes straight back to the manager.
        MemoryManager::Release(block);
        return 0;
    }
    for (std::uint32_t i = 0; i < size; ++i)
        block[i] = static_cast<std::int8_t>(static_cast<std::uint8_t>(block[i]) + 128);
    ReplaceData(block, size);
    size_ = size;
    loopStart_ = loopStart;
    loopEnd_ = loopEnd;
    pan_ = PanFromCode(panCode);
    rate_ = rate;
    volume_ = volume;
    priority_ = priority;
    return 1;
}

int SoundSample::Write(File& file)
{
    if (!file.WriteInt(static_cast<std::int32_t>(size_)) || !file.WriteInt(static_cast<std::int32_t>(loopStart_)) ||
        !file.WriteInt(static_cast<std::int32_t>(loopEnd_)) || !file.WriteChar(0) || !file.WriteShort(0) ||
        !file.WriteInt(CodeFromPan(pan_)) || !file.WriteInt(static_cast<std::int32_t>(rate_)) ||
        !file.WriteInt(volume_) || !file.WriteInt(priority_))
        return 0;
    if (size_ == 0)
        return 1;
    // The file holds unsigned bytes.
    std::vector<std::uint8_t> bytes(size_, 0x80);
    // The bytes start at 0x80, the unsigned silence, so a sample without a block writes silence of
    // its recorded size.
    for (std::uint32_t i = 0; i < size_ && data_ != nullptr; ++i)
        bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(data_[i]) + 128);
    return file.WriteBlock(bytes.data(), bytes.size());
}

std::unique_ptr<SoundSample> LoadRawSample(const char* name)
{
    const std::int32_t size = File::Size(name);
    File file;
    file.Open(name);
    // A size that is not positive gives an empty vector, and a failed read also empties it, so the
    // result is a sample of size 0; the bytes are used as they stand, without sign conversion.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size > 0 ? size : 0));
    if (!bytes.empty() && !file.ReadBlock(bytes.data(), bytes.size()))
        bytes.clear();
    file.Close();
    return std::make_unique<SoundSample>(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0, 0);
}

namespace {

bool ReadTag(File& file, const char* tag)
{
    // Reads four bytes and compares them exactly with the tag; a short read counts as a mismatch.
    char bytes[4];
    return file.ReadBlock(bytes, 4) && std::memcmp(bytes, tag, 4) == 0;
}

} // namespace

WaveSound::WaveSound(const char* name)
{
    File file;
    file.Open(name);
    std::uint32_t riffSize, formatSize, rate, byteRate, dataSize;
    std::uint16_t format, channels, blockAlign, bits;
    if (!ReadTag(file, "RIFF") || !file.ReadInt(riffSize) || !ReadTag(file, "WAVE") ||
        !ReadTag(file, "fmt ") || !file.ReadInt(formatSize) || !file.ReadShort(format) ||
        !file.ReadShort(channels) || !file.ReadInt(rate) || !file.ReadInt(byteRate) ||
        !file.ReadShort(blockAlign) || !file.ReadShort(bits))
        return;
    if (formatSize > 16) {
        // A longer fmt chunk carries extra bytes after the 16 already read; they are skipped, and
        // a length past the end of the file stops loading.
        if (formatSize - 16 > static_cast<std::uint32_t>(file.Remaining()) ||
            !file.SeekCurrent(static_cast<std::int32_t>(formatSize - 16)))
            return;
    }
    char dataTag[4];
    if (!file.ReadBlock(dataTag, 4) || !file.ReadInt(dataSize))
        return;
    const std::int32_t remaining = file.Remaining();
    // As in Read, the data chunk must fit in the rest of the file.
    if (remaining < 0 || dataSize > static_cast<std::uint32_t>(remaining))
        return;
    std::vector<std::uint8_t> bytes(dataSize);
    if (dataSize > 0 && !file.ReadBlock(bytes.data(), dataSize))
        return;
    const std::uint32_t sampleRate = rate & 0xFFFF;
    if (channels == 2) {
        // Interleaved bytes L0 R0 L1 R1 become left L0 L1 and right R0 R1; an odd last byte is
        // dropped by the halving.
        std::vector<std::uint8_t> left(dataSize / 2), right(dataSize / 2);
        for (std::uint32_t i = 0; i < dataSize / 2; ++i) {
            left[i] = bytes[2 * i];
            right[i] = bytes[2 * i + 1];
        }
        samples_.push_back(std::make_unique<SoundSample>(left.data(), static_cast<std::uint32_t>(left.size()), 0, 0));
        samples_.push_back(std::make_unique<SoundSample>(right.data(), static_cast<std::uint32_t>(right.size()), 0, 0));
    } else {
        samples_.push_back(std::make_unique<SoundSample>(bytes.data(), dataSize, 0, 0));
    }
    for (auto& s : samples_)
        s->SetRate(sampleRate);
}

WaveSound::~WaveSound() = default;

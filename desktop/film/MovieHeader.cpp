#include "desktop/film/MovieHeader.h"

#include "base/files/File.h"
#include "desktop/film/BlendTable.h"
#include "display/canvas/Palette.h"

namespace {

// The bytes from pos up to the next multiple of 2048 (0 on a boundary).
std::int64_t PaddingAfter(std::int64_t pos)
{
    const std::int64_t rest = pos % MovieHeader::BlockSize;
    return rest == 0 ? 0 : MovieHeader::BlockSize - rest;
}

} // namespace

MovieHeader::MovieHeader() : palette_(std::make_unique<Palette>()), blendTable_(std::make_unique<BlendTable>())
{
}

MovieHeader::~MovieHeader() = default;

void MovieHeader::SetWords(std::int32_t w0, std::int32_t w1, std::int32_t w10, std::int32_t w11)
{
    word0_ = w0;
    word1_ = w1;
    word10_ = w10;
    word11_ = w11;
}

int MovieHeader::Read(File& file)
{
    std::int32_t w[12];
    for (std::int32_t& word : w) {
        if (!file.ReadInt(word)) {
            Reset();
            return Rejected;
        }
    }
    chunks_.clear();
    word0_ = w[0];
    word1_ = w[1];
    width_ = static_cast<std::uint32_t>(w[2]);
    height_ = static_cast<std::uint32_t>(w[3]);
    chunkCount_ = static_cast<std::uint32_t>(w[4]);
    soundChunkCount_ = static_cast<std::uint32_t>(w[5]);
    frameLimit_ = static_cast<std::uint32_t>(w[6]);
    frameRate_ = w[7];
    halfWidth_ = w[8];
    hasSound_ = w[9];
    word10_ = w[10];
    word11_ = w[11];

    // The picture must exist and fit the screen: the decoders size their
    // buffers from it.
    if (StoredWidth() == 0 || height_ == 0 || width_ > MaxWidth || height_ > MaxHeight) {
        Reset();
        return Rejected;
    }
    // The table must lie in the file before a single entry is made.
    const std::int64_t remaining = file.Remaining();
    if (static_cast<std::uint64_t>(chunkCount_) * MovieChunk::RecordSize > static_cast<std::uint64_t>(remaining)) {
        Reset();
        return Rejected;
    }
    chunks_.resize(chunkCount_);
    for (MovieChunk& chunk : chunks_) {
        if (!chunk.Read(file)) {
            Reset();
            return Rejected;
        }
    }
    const std::int64_t padding = PaddingAfter(file.Tell());
    if (padding > file.Remaining() || (padding > 0 && !file.SeekCurrent(static_cast<std::int32_t>(padding)))) {
        Reset();
        return Rejected;
    }
    // Every payload must lie in the file, palettes must be whole and a
    // sound chunk holds at most one second.
    std::uint64_t total = 0;
    for (const MovieChunk& chunk : chunks_) {
        total += chunk.size;
        if (chunk.kind == MovieChunk::KindPalette && chunk.size != PalettePayloadSize()) {
            Reset();
            return Rejected;
        }
        if (chunk.IsSound() && chunk.size > SoundSecondBytes) {
            Reset();
            return Rejected;
        }
    }
    // The answer is the data area's length; within what remains of the file
    // (a signed 32-bit count) it is never negative, so never Rejected.
    if (total > static_cast<std::uint64_t>(file.Remaining())) {
        Reset();
        return Rejected;
    }
    ComputeOffsets();
    return static_cast<int>(dataSize_);
}

int MovieHeader::Write(File& file)
{
    const std::int32_t words[12] = {word0_,
                                    word1_,
                                    static_cast<std::int32_t>(width_),
                                    static_cast<std::int32_t>(height_),
                                    static_cast<std::int32_t>(chunkCount_),
                                    static_cast<std::int32_t>(soundChunkCount_),
                                    static_cast<std::int32_t>(frameLimit_),
                                    frameRate_,
                                    halfWidth_,
                                    hasSound_,
                                    word10_,
                                    word11_};
    for (std::int32_t word : words) {
        if (!file.WriteInt(word))
            return 0;
    }
    for (std::uint32_t i = 0; i < chunkCount_; ++i) {
        if (!chunks_[i].Write(file))
            return 0;
    }
    for (std::int64_t n = PaddingAfter(file.Tell()); n > 0; --n) {
        if (!file.WriteChar(0))
            return 0;
    }
    return file.Tell() / static_cast<std::int32_t>(BlockSize);
}

void MovieHeader::ComputeOffsets()
{
    std::uint32_t offset = 0;
    for (std::uint32_t i = 0; i < chunkCount_; ++i) {
        chunks_[i].offset = offset;
        chunks_[i].data = nullptr;
        offset += chunks_[i].size;
    }
    dataSize_ = offset;
}

void MovieHeader::AllocateChunks(std::uint32_t n)
{
    chunks_.assign(n, MovieChunk());
    chunkCount_ = n;
    soundChunkCount_ = 0;
    frameLimit_ = 0;
}

void MovieHeader::Reset()
{
    word0_ = 1;
    word1_ = word10_ = word11_ = 0;
    width_ = height_ = 0;
    chunkCount_ = soundChunkCount_ = frameLimit_ = dataSize_ = 0;
    frameRate_ = halfWidth_ = hasSound_ = 0;
    chunks_.clear();
}

// Float arithmetic as the player compares it with the clock: slot n is due
// at n / FrameRate seconds. A film without a positive frame rate has every
// picture due at 0 (the division would give infinities).
void MovieHeader::StampTimes()
{
    const float rate = static_cast<float>(frameRate_);
    std::uint32_t slot = 0, left = 0, right = 0;
    for (std::uint32_t i = 0; i < chunkCount_; ++i) {
        MovieChunk& chunk = chunks_[i];
        if (chunk.kind == MovieChunk::KindSoundLeft)
            chunk.time = static_cast<float>(left++) - 0.5f;
        else if (chunk.kind == MovieChunk::KindSoundRight)
            chunk.time = static_cast<float>(right++) - 0.5f;
        else if (chunk.kind != MovieChunk::KindNothing)
            chunk.time = frameRate_ > 0 ? static_cast<float>(slot++) / rate : 0.0f;
    }
}

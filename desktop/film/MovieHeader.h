// The header of a .mvi film and its chunk table.
//
// A film file is, in this order:
//   1. the header: 12 little-endian 32-bit words (48 bytes, below);
//   2. the chunk table: ChunkCount 16-byte entries (MovieChunk), in the order
//      of the payloads;
//   3. zero bytes up to the next file offset that is a multiple of 2048
//      (none when the table ends on one);
//   4. the data area: the payloads of chunk 0, 1, ... back to back. Chunk i
//      starts at (data start + the sum of the sizes of chunks 0..i-1).
//
// Header words: 0 and 1 are not interpreted (a fresh header holds 1 and 0),
// 2 Width, 3 Height (pixels of a frame; a half-width film stores pictures
// Width / 2 wide), 4 ChunkCount, 5 SoundChunkCount (chunks of kinds 3 and 4
// together), 6 FrameLimit (chunk FrameLimit - 1 is a looping animation's
// last frame), 7 FrameRate (frames per second), 8 HalfWidth (1: half-width
// film), 9 HasSound, 10 and 11 not interpreted.
//
// Time stamps are computed, never stored: the chunks that are neither kind 0
// nor sound take the slots 0, 1/FrameRate, 2/FrameRate, ... in table order
// (a palette takes a slot like a picture); the k-th chunk of kind 3, and
// likewise of kind 4, is due at k - 0.5 seconds.
//
// The format has no magic number, version or checksum. The reader here does
// not trust the header as the original did: a film whose table, padding or
// payloads run past the end of the file, whose palette payloads have the
// wrong size, whose sound chunks hold more than one second, or whose picture
// is empty or larger than 640 x 480 is rejected, so that the decoders and the
// player only ever see payloads that lie in the file.
#pragma once

#include "base/persistence/PersistentObject.h"
#include "desktop/film/MovieChunk.h"

#include <cstdint>
#include <memory>
#include <vector>

class BlendTable;
class Palette;

class MovieHeader : public PersistentObject {
public:
    static constexpr std::uint32_t HeaderSize = 48;
    static constexpr std::uint32_t BlockSize = 2048;
    static constexpr std::uint32_t PaletteBytes = 768;
    static constexpr std::uint32_t HalfWidthPaletteBytes = 768 + 65536;
    static constexpr std::uint32_t MaxWidth = 640;
    static constexpr std::uint32_t MaxHeight = 480;
    // One second of one channel at 22050 Hz.
    static constexpr std::uint32_t SoundSecondBytes = 22050;

    // word0 = 1, everything else 0; a palette and a zeroed blend table.
    MovieHeader();
    ~MovieHeader() override;
    MovieHeader(const MovieHeader&) = delete;
    MovieHeader& operator=(const MovieHeader&) = delete;

    // Answer of Read for a film it rejects; every accepted film answers 0 or
    // more.
    static constexpr int Rejected = -1;

    // Reads the header words and the chunk table from the file's current
    // position, skips the padding and computes the offsets. Answers the
    // length of the data area in bytes (DataSize; 0 for a film whose chunks
    // are all empty), or Rejected (see above), which leaves the header reset.
    // Unlike other persistent objects, 0 is therefore a success here. The
    // data area is not read.
    int Read(File& file) override;
    // The header words, the table entries and the zero padding. Returns the
    // file position after the padding in 2048-byte blocks (at least 1), 0 when
    // a write failed.
    int Write(File& file) override;

    // Offsets from the sizes (chunk 0 at 0, each after the previous one);
    // data pointers cleared; dataSize := the end of the last payload.
    void ComputeOffsets();
    // n fresh chunks (all fields 0); chunkCount := n, soundChunkCount and
    // frameLimit := 0.
    void AllocateChunks(std::uint32_t n);
    // word0 := 1, every other header word, dataSize and chunkCount := 0; the
    // chunks are freed.
    void Reset();
    // The time stamps of the chunks (see above).
    void StampTimes();

    // Width of a stored picture: Width / 2 in a half-width film.
    std::uint32_t StoredWidth() const { return halfWidth_ == 1 ? width_ / 2 : width_; }
    bool IsHalfWidth() const { return halfWidth_ == 1; }
    // The payload size a palette chunk of this film must have.
    std::uint32_t PalettePayloadSize() const { return IsHalfWidth() ? HalfWidthPaletteBytes : PaletteBytes; }

    std::int32_t Word0() const { return word0_; }
    std::int32_t Word1() const { return word1_; }
    std::int32_t Word10() const { return word10_; }
    std::int32_t Word11() const { return word11_; }
    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }
    std::uint32_t ChunkCount() const { return chunkCount_; }
    std::uint32_t SoundChunkCount() const { return soundChunkCount_; }
    std::uint32_t FrameLimit() const { return frameLimit_; }
    std::uint32_t DataSize() const { return dataSize_; }
    std::int32_t FrameRate() const { return frameRate_; }
    std::int32_t HalfWidth() const { return halfWidth_; }
    std::int32_t HasSound() const { return hasSound_; }
    MovieChunk& Chunk(std::uint32_t i) { return chunks_[i]; }
    const MovieChunk& Chunk(std::uint32_t i) const { return chunks_[i]; }
    Palette& GetPalette() { return *palette_; }
    const Palette& GetPalette() const { return *palette_; }
    BlendTable& GetBlendTable() { return *blendTable_; }
    const BlendTable& GetBlendTable() const { return *blendTable_; }

    void SetWords(std::int32_t w0, std::int32_t w1, std::int32_t w10, std::int32_t w11);
    void SetSoundChunkCount(std::uint32_t n) { soundChunkCount_ = n; }
    void SetFrameLimit(std::uint32_t n) { frameLimit_ = n; }
    void SetFrameRate(std::int32_t rate) { frameRate_ = rate; }
    void SetHalfWidth(std::int32_t value) { halfWidth_ = value; }
    void SetHasSound(std::int32_t value) { hasSound_ = value; }

protected:
    std::int32_t word0_ = 1;
    std::int32_t word1_ = 0;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::vector<MovieChunk> chunks_;
    std::uint32_t chunkCount_ = 0;
    std::uint32_t soundChunkCount_ = 0;
    std::uint32_t frameLimit_ = 0;
    std::uint32_t dataSize_ = 0;
    std::int32_t frameRate_ = 0;
    std::int32_t halfWidth_ = 0;
    std::unique_ptr<Palette> palette_;
    std::unique_ptr<BlendTable> blendTable_;
    std::int32_t hasSound_ = 0;
    std::int32_t word10_ = 0;
    std::int32_t word11_ = 0;
};

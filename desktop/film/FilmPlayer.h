// The film playback engine: turns the chunks of a .mvi film into pictures,
// palette changes and sound.
//
// Two ways to use it:
// - Play shows a whole film on the screen (display mode 2, set by the
//   caller) with its stereo sound, reading the file as it plays through a
//   ring of 80 blocks of 22528 bytes and keeping the pictures in step with
//   the game clock by dropping late frames. Open, Play, Close.
// - Stepping: Open, ReadHeader, Preload (the whole data area in memory),
//   Close; then NextFrame and DecodeFrame frame by frame, Rewind to start
//   again (the small animations).
//
// The ring: block i of the ring starts at i x blockSize. ReadNextBlock reads
// the next block of the data area into the block at the read position
// (refused while that block still holds chunks not yet consumed, and once
// the data is exhausted) and then attaches every chunk whose payload now
// lies wholly in the bytes read: its data points into the ring, and when it
// runs past the ring's end, wrap counts the bytes that continue at the ring
// start. An attached chunk that playback consumes holds the block where its
// payload starts until it is consumed (a picture or palette when NextFrame
// leaves it, a sound chunk when the next one of its channel replaces it).
// ChunkData gives a split payload joined in the join buffer.
//
// Play's loop, on the game clock (set to 0 after the first picture):
//   a. a paced read: one block per frame period;
//   b. the sound: the left and right chunks of each second interleaved into
//      one of the two 44100-byte buffers of the sound kit's stream voice, as
//      soon as the kit has one free; a sound chunk that is not read yet when
//      it is due within a second is fetched by skipping the file ahead to it
//      (the pictures passed on the way are lost);
//   c. the next picture is decoded when it is not already late (its time is
//      not past and not sooner than the mean decode time of its coding);
//      a late one is dropped, and after a drop change frames are skipped
//      until the next key frame, so the last key frame stays on the screen;
//   d. a decoded picture is shown at its time, unless presenting it would
//      finish late (the mean present time), then it is dropped as well; a
//      palette blanks the picture area to colour 0 and is loaded into the
//      DAC at its time (through the colour mask when one is set);
//   e. the Escape key (the keyboard port reading 01h) or a mouse button ends
//      the film at once.
// The film ends when its last picture has been handled and all data read,
// and its sound has been queued and played.
//
// Faults of the original design mended here:
// - The join buffer grows to the longest payload instead of staying at
//   131072 bytes, which a longer payload split at the ring end overran.
// - A second of sound hands the kit 2n bytes for n samples per channel
//   instead of always 44100 (a second may be shorter; a left and a right
//   chunk of different lengths use the shorter one).
// - The sound ends once SoundChunkCount chunks are queued (or more: an odd
//   count was never reached) or when no pair of sound chunks is left in the
//   film (a count above the chunks present, or chunks skipped on the way,
//   kept the film running for ever). When it ends, the sound chunks still
//   holding ring blocks give them up (the last ones held them for ever and
//   stopped the reading of a film whose pictures run on longer).
// - Sound chunks passed over by a skip are passed over when the next chunk
//   of the channel is looked for (a skipped chunk was looked for for ever).
// - Play refuses a film that it cannot play safely: one the header reader
//   rejects, one without a positive frame rate (its reads were never paced
//   and the film never ended), and one with a payload longer than the ring
//   less one block (its start was overwritten before its end was read) or
//   with two consecutive pictures or palettes, or sound chunks of one
//   channel, farther apart than that (the reading stopped at the block the
//   first one holds, waiting for the second, and the film never ended).
//   A picture payload that its decoder rejects is dropped like a late one.
#pragma once

#include "base/containers/MovingAverage.h"
#include "base/files/File.h"
#include "base/persistence/ByteArray.h"
#include "desktop/film/LzwCodec.h"
#include "desktop/film/MovieHeader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct AilSample;
class Canvas;
class DeltaFrameCoder;
class FullFrameCoder;
class Palette;
class PixelBuffer;

// destination[2i] = left[i], destination[2i + 1] = right[i] for i < n.
void InterleaveStereo(const std::uint8_t* left, const std::uint8_t* right, std::uint8_t* destination,
                      std::uint32_t n);

class FilmPlayer : public MovieHeader {
public:
    static constexpr std::uint32_t RingBlockSize = 22528;
    static constexpr std::uint32_t RingBlockCount = 80;
    static constexpr std::uint32_t JoinBufferSize = 131072;
    static constexpr std::uint32_t PreReadBytes = 900000;
    static constexpr std::uint32_t SoundBufferSize = 44100;
    static constexpr std::int32_t SoundRate = 22050;
    static constexpr std::int32_t KitStereoType = 2; // signed 8-bit stereo with flag 1
    static constexpr std::int32_t MasterVolume = 127;

    FilmPlayer();
    ~FilmPlayer() override;

    // Opens the film for reading (fatal when it cannot be opened); 1.
    int Open(const char* path);
    // Closes it; 1.
    int Close();
    // The header and chunk table from the open file, the time stamps, and
    // coders of the stored picture size; current, advanced and the sound
    // indices 0. 1, or 0 when the header reader rejects the film.
    int ReadHeader();
    // The whole data area into memory as one ring block, every chunk
    // attached; 1 (0 when the data could not be read).
    int Preload();
    // Back to the first chunk for stepping; 1.
    int Rewind();
    // The kind of the current chunk.
    std::int32_t ChunkKind() const;
    // The next picture or palette that is loaded becomes current: 1, or 0
    // when there is none (yet).
    int NextFrame();
    // Decodes the current picture into the canvas (whose pitch is its width)
    // or applies the current palette: 1; 0 when the chunk is not loaded or
    // its payload is rejected.
    int DecodeFrame(Canvas& canvas);
    // The current palette's 256 RGB triples into the palette as they are: 1;
    // 0 when the current chunk is no palette.
    int GetPalette(Palette& palette);
    void EnablePalette() { applyPalette_ = 1; }
    void DisablePalette() { applyPalette_ = 0; }
    // 256 words: only the DAC entries whose word is 1 are changed (null: all).
    void SetColourMask(const std::int32_t* mask) { colourMask_ = mask; }

    // Plays the open film with its picture's corner at (x, y) of the screen
    // and its sound at the volume (0..127) until it ends or the user stops
    // it. 1; 0 when the film is refused (nothing was shown or played). The
    // file stays open.
    int Play(std::int32_t x, std::int32_t y, std::int32_t volume);

    // --- the ring -----------------------------------------------------------
    void SetUpRing(std::uint32_t blockSize, std::uint32_t blockCount);
    int ReadNextBlock();
    // The chunk with its payload in one piece (split ones joined in the join
    // buffer: the copy is valid until the next call).
    const MovieChunk& ChunkData(std::uint32_t index);
    MovieChunk* NextLeftAudio();
    MovieChunk* NextRightAudio();
    void FeedAudio();
    // Skips the reading ahead to chunk j (see the .cpp).
    void SkipTo(std::uint32_t j);

    // --- state ------------------------------------------------------------------
    std::uint32_t Current() const { return current_; }
    std::uint32_t Advanced() const { return advanced_; }
    std::uint32_t BytesRead() const { return bytesRead_; }
    std::uint32_t NextAttach() const { return nextAttach_; }
    std::uint32_t RingPosition() const { return ringPos_; }
    std::uint32_t PendingInBlock(std::uint32_t block) const;
    bool Attached(std::uint32_t index) const { return index < attached_.size() && attached_[index] != 0; }
    std::uint32_t JoinCapacity() const { return joinBuffer_ ? joinBuffer_->Size() : 0; }
    std::int32_t DroppedAtPresent() const { return droppedAtPresent_; }
    std::int32_t DroppedAtDecode() const { return droppedAtDecode_; }
    std::int32_t SoundCatchUps() const { return soundCatchUps_; }
    std::int32_t RejectedPictures() const { return rejectedPictures_; }
    std::int32_t PicturesShown() const { return picturesShown_; }
    std::uint32_t SoundQueued() const { return soundQueued_; }
    std::int32_t SecondsQueued() const { return secondsQueued_; }
    std::int32_t NeedKeyFrame() const { return needKeyFrame_; }
    const MovingAverage& ReadTimes() const { return readTimes_; }
    const MovingAverage& SoundTimes() const { return soundTimes_; }
    const MovingAverage& PresentTimes() const { return presentTimes_; }
    const MovingAverage& DecodeTimes(int encoding) const { return decodeTimes_[encoding < 0 || encoding > 2 ? 0 : encoding]; }

private:
    struct Block {
        std::uint8_t* start = nullptr;
        std::uint32_t length = 0;
        std::int32_t pending = 0;
    };

    // Attaches the chunks that now lie wholly in the bytes read.
    void AttachChunks();
    // Chunks that playback consumes hold the block where they start.
    bool Consumed(const MovieChunk& chunk) const;
    // Gives up the block that chunk i holds (nothing when it holds none).
    void Release(std::uint32_t index);
    MovieChunk* NextAudio(std::int32_t kind, std::uint32_t& currentIndex);
    // The next sound chunk of the kind after the index that was not skipped,
    // or 0.
    std::uint32_t FindAudio(std::int32_t kind, std::uint32_t after) const;
    bool SoundRemains() const;
    void EndSound();
    // Interleaves the two chunks (pieces split at the ring end included)
    // into the buffer; the samples per channel.
    std::uint32_t Interleave(const MovieChunk& left, const MovieChunk& right, std::uint8_t* destination);
    // Play's steps a and b.
    void PacedRead();
    void RunReadAndSound();
    // Waits, running steps a and b, until the clock reaches the time; false
    // when the user stopped the film meanwhile.
    bool WaitUntil(float time);
    // frameCanvas at the play position (doubled in a half-width film).
    void PresentFrame();
    bool StopRequested();
    float Clock();
    void FreePlayState();
    bool FitsRing() const;

    std::unique_ptr<FullFrameCoder> fullCoder_;
    std::unique_ptr<DeltaFrameCoder> deltaCoder_;
    std::unique_ptr<ByteArray> ring_;
    std::uint8_t* ringEnd_ = nullptr;
    std::vector<Block> blocks_;
    std::uint32_t blockSize_ = 0;
    std::uint32_t blockCount_ = 0;
    std::uint32_t ringLength_ = 0;
    std::uint32_t ringPos_ = 0;
    std::uint32_t bytesRead_ = 0;
    std::uint32_t nextAttach_ = 0;
    std::uint32_t current_ = 0;
    std::uint32_t advanced_ = 0;
    std::uint32_t currentLeft_ = 0;
    std::uint32_t currentRight_ = 0;
    std::uint32_t soundQueued_ = 0;
    File file_;
    std::unique_ptr<ByteArray> joinBuffer_;
    MovieChunk scratch_;
    LzwCodec codec_;
    std::unique_ptr<PixelBuffer> frameBuffer_;
    std::unique_ptr<Canvas> frameCanvas_;
    std::unique_ptr<PixelBuffer> fullBuffer_;
    std::unique_ptr<Canvas> fullCanvas_;
    std::int32_t frameReady_ = 0;
    std::int32_t palettePending_ = 0;
    std::int32_t needKeyFrame_ = 0;
    std::int32_t applyPalette_ = 1;
    const std::int32_t* colourMask_ = nullptr;
    MovieChunk* leftChunk_ = nullptr;
    MovieChunk* rightChunk_ = nullptr;
    std::int32_t secondsQueued_ = 0;
    std::int32_t lookAhead_ = 1;
    float lastReadTime_ = -1.0f;
    MovingAverage readTimes_, soundTimes_, presentTimes_;
    std::array<MovingAverage, 3> decodeTimes_;
    std::int32_t droppedAtPresent_ = 0;
    std::int32_t droppedAtDecode_ = 0;
    std::int32_t soundCatchUps_ = 0;
    std::uint32_t preRead_ = PreReadBytes;
    std::int32_t videoDone_ = 0;
    std::int32_t soundDone_ = 1;
    AilSample* sample_ = nullptr;
    std::array<std::uint8_t*, 2> soundBuffers_{};

    // Per chunk: attached to the ring, and holding its block.
    std::vector<std::uint8_t> attached_;
    std::vector<std::uint8_t> holding_;
    // Sound chunks hold blocks only while the film's sound plays.
    bool playingSound_ = false;
    std::int32_t rejectedPictures_ = 0;
    std::int32_t picturesShown_ = 0;
    std::int32_t playX_ = 0;
    std::int32_t playY_ = 0;
};

// Makes films: takes 8-bit frames one by one, reduces them to the film's
// palette, halves them in half-width mode, codes each as a whole frame or as
// a change against the previous one (whichever is shorter, with optional
// forced key frames) and writes the payloads and the header.
//
// Use: set HalfWidth if wanted, SetFrameSize, SetPalette (and
// BuildBlendTables in half-width mode), AllocateChunks; write the header once
// to reserve its room; then AddPaletteChunk or AddFrame, each followed by
// WriteChunkData; at the end ComputeOffsets and write the header again at
// the start of the file. The recorder sets neither FrameRate, HalfWidth,
// HasSound, SoundChunkCount nor FrameLimit: its user does.
//
// Palettes: the frames' palette is taken with 6-bit components (each 8-bit
// value divided by 4); unless the reduce threshold is 0 or less, nearby
// entries are merged (Palette::Reduce) and the frames remapped to the
// reduced palette. Palette payloads carry the components times 4.
#pragma once

#include "desktop/film/MovieHeader.h"

#include <cstdint>
#include <memory>

class BlendTable;
class ByteArray;
class Canvas;
class DeltaFrameCoder;
class FrameCoder;
class FrameSet;
class FullFrameCoder;
class Palette;
class PixelBuffer;

class MovieRecorder : public MovieHeader {
public:
    MovieRecorder();
    ~MovieRecorder() override;

    // Width and Height; the work canvas, the two frame sets and the coders
    // of the stored size (width / 2 in half-width mode, with a half canvas
    // and an empty halving table).
    void SetFrameSize(std::uint32_t width, std::uint32_t height);
    // The frames' palette (8-bit components).
    void SetPalette(const Palette& palette);
    // Half-width mode: the film's blend table from the reduced palette (the
    // source palette without reduction) and the halving table from the
    // source palette.
    void BuildBlendTables();

    // Fills the next chunk with the palette (kind 5): 768 bytes, in
    // half-width mode those of the source palette and the film's blend table
    // (66304 bytes). 0 when the chunk table is full.
    int AddPaletteChunk();
    // Codes the frame into the next chunk: kind 1 or 2. 0 when the chunk
    // table is full (or SetFrameSize was not called).
    int AddFrame(Canvas& canvas);
    // Writes the payload of the chunk filled last and sets its encoding and
    // size. 1 on success.
    int WriteChunkData(File& file);
    int WriteHeader(File& file) { return Write(file); }

    // A whole frame at least every n chunks (palette chunks counted); 0: no
    // forced key frames.
    void SetKeyInterval(std::uint32_t n);
    void SetReduceThreshold(float threshold) { reduceThreshold_ = threshold; }
    // 1: the change coding when it is shorter; 0: always whole frames.
    void SetChooseSmaller(std::int32_t value) { chooseSmaller_ = value; }

    std::uint32_t ChunkIndex() const { return chunkIndex_; }
    std::uint32_t KeyCountdown() const { return keyCountdown_; }
    float ReduceThreshold() const { return reduceThreshold_; }
    const Palette* SourcePalette() const { return sourcePalette_.get(); }
    const Palette* ReducedPalette() const { return reducedPalette_.get(); }
    const BlendTable* HalfTable() const { return halfTable_.get(); }
    // The coder whose output is the payload of the last picture.
    const FrameCoder* ChosenCoder() const { return chosenCoder_; }
    // The set that received the last frame.
    FrameSet* CurrentSet() const { return currentSet_; }

protected:
    // After a chunk: one less to the next forced key frame.
    void CountDownKey();

    std::unique_ptr<FrameSet> setA_, setB_;
    std::unique_ptr<Palette> sourcePalette_;
    std::unique_ptr<Palette> reducedPalette_;
    std::unique_ptr<BlendTable> halfTable_;
    std::unique_ptr<PixelBuffer> workBuffer_;
    std::unique_ptr<Canvas> workCanvas_;
    std::unique_ptr<PixelBuffer> halfBuffer_;
    std::unique_ptr<Canvas> halfCanvas_;
    FrameSet* currentSet_ = nullptr;
    float reduceThreshold_ = 3.0f;
    std::uint32_t chunkIndex_ = 0;
    std::uint32_t keyInterval_ = 0;
    std::uint32_t keyCountdown_ = 0;
    std::unique_ptr<FullFrameCoder> fullCoder_;
    std::unique_ptr<DeltaFrameCoder> deltaCoder_;
    FrameCoder* chosenCoder_ = nullptr;
    std::int32_t chooseSmaller_ = 1;
    std::unique_ptr<ByteArray> palettePayload_; // until it is written
};

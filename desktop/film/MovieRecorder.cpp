/*
 * Records a film chunk by chunk. SetFrameSize builds the working canvases, two FrameSets that
 * point at each other, and both coders. SetPalette turns 8-bit colours into 6-bit ones and can
 * reduce them. AddPaletteChunk and AddFrame fill the next table entry and keep its payload.
 * WriteChunkData writes the payload of the entry just added and sets its size and encoding.
 * Because only one pending payload and one chosen coder are kept, each Add has to be followed by
 * WriteChunkData before the next Add.
 */
#include "desktop/film/MovieRecorder.h"

#include "base/files/File.h"
#include "base/persistence/ByteArray.h"
#include "desktop/film/BlendTable.h"
#include "desktop/film/DeltaFrameCoder.h"
#include "desktop/film/FrameSet.h"
#include "desktop/film/FullFrameCoder.h"
#include "desktop/film/HalveCanvas.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"

#include <cstring>

MovieRecorder::MovieRecorder() = default;

MovieRecorder::~MovieRecorder() = default;

void MovieRecorder::SetFrameSize(std::uint32_t width, std::uint32_t height)
{
    width_ = width;
    height_ = height;
    const auto w = static_cast<std::int32_t>(width), h = static_cast<std::int32_t>(height);
    // The canvases go before their buffers.
    workCanvas_.reset();
    halfCanvas_.reset();
    workBuffer_ = std::make_unique<PixelBuffer>(w, h);
    workCanvas_ = std::make_unique<Canvas>(workBuffer_.get());
    // In a half-width film the sets and coders get the stored width, so the half-width flag must
    // be set before this call. For example, 640 x 240 gives 320 x 240 sets, while the work buffer
    // stays 640 x 240.
    const std::uint32_t stored = StoredWidth();
    if (IsHalfWidth()) {
        halfBuffer_ = std::make_unique<PixelBuffer>(static_cast<std::int32_t>(stored), h);
        halfCanvas_ = std::make_unique<Canvas>(halfBuffer_.get());
        halfTable_ = std::make_unique<BlendTable>();
    } else {
        halfBuffer_.reset();
        halfTable_.reset();
    }
    setA_ = std::make_unique<FrameSet>(stored, height);
    setB_ = std::make_unique<FrameSet>(stored, height);
    // Linked so that AddFrame can alternate between the two sets through Other().
    setA_->SetOther(setB_.get());
    setB_->SetOther(setA_.get());
    fullCoder_ = std::make_unique<FullFrameCoder>(stored, height);
    deltaCoder_ = std::make_unique<DeltaFrameCoder>(stored, height);
    chosenCoder_ = nullptr;
    // Starting at B makes the first AddFrame switch to A.
    currentSet_ = setB_.get();
}

void MovieRecorder::SetPalette(const Palette& palette)
{
    sourcePalette_.reset(palette.Clone());
    // Divides by 4 into the 0..63 range; for example, 252 becomes 63, and AddPaletteChunk's times
    // 4 gives back 252, so the low two bits are lost.
    for (int i = 0; i < 256; ++i) {
        std::uint8_t rgb[3];
        sourcePalette_->GetColour(i, rgb);
        sourcePalette_->SetColour(i, rgb[0] / 4, rgb[1] / 4, rgb[2] / 4);
    }
    // With a positive threshold, palette_ holds the reduced colours; otherwise it holds the
    // converted source colours.
    if (reduceThreshold_ > 0.0f) {
        reducedPalette_.reset(sourcePalette_->Reduce(reduceThreshold_));
        palette_->CopyFrom(*reducedPalette_);
    } else {
        reducedPalette_.reset();
        palette_->CopyFrom(*sourcePalette_);
    }
}

void MovieRecorder::BuildBlendTables()
{
    // Does nothing unless the film is half-width, SetPalette has run, and SetFrameSize has created
    // halfTable_.
    if (!IsHalfWidth() || sourcePalette_ == nullptr || halfTable_ == nullptr)
        return;
    // blendTable_ goes into the palette payload, built on the reduced colours when present.
    // halfTable_ drives HalveCanvas and always uses the source colours.
    blendTable_->Build(reducedPalette_ != nullptr ? *reducedPalette_ : *sourcePalette_);
    halfTable_->Build(*sourcePalette_);
}

// The original counted down below 0 into a huge unsigned value, after which
// no key frame was forced for the rest of the film (an interval of 1, or a
// palette chunk added when a key frame was due, did it). The countdown stops
// at 0 here, so the next frame is whole.
void MovieRecorder::CountDownKey()
{
    if (keyInterval_ != 0 && keyCountdown_ > 0)
        --keyCountdown_;
}

int MovieRecorder::AddPaletteChunk()
{
    // A full table answers 0 and changes nothing.
    if (chunkIndex_ >= chunkCount_)
        return 0;
    // Half-width films carry the unreduced colours: the halved pictures
    // hold blends found among all of them.
    const Palette& colours = IsHalfWidth() && sourcePalette_ != nullptr ? *sourcePalette_ : *palette_;
    const std::uint32_t size = PalettePayloadSize();
    // 768 bytes, or 768 + 65536 in a half-width film.
    palettePayload_ = std::make_unique<ByteArray>(size, ByteArray::DefaultStep);
    std::uint8_t* bytes = palettePayload_->Data();
    for (int i = 0; i < 256; ++i) {
        std::uint8_t rgb[3];
        colours.GetColour(i, rgb);
        for (int c = 0; c < 3; ++c)
            bytes[3 * i + c] = static_cast<std::uint8_t>(rgb[c] * 4);
    }
    if (IsHalfWidth())
        std::memcpy(bytes + PaletteBytes, blendTable_->Data(), BlendTable::Size);
    MovieChunk& chunk = chunks_[chunkIndex_];
    chunk.kind = MovieChunk::KindPalette;
    chunk.encoding = 0;
    chunk.size = size;
    ++chunkIndex_;
    // A palette chunk also counts toward the next forced key frame.
    CountDownKey();
    return 1;
}

int MovieRecorder::AddFrame(Canvas& canvas)
{
    if (chunkIndex_ >= chunkCount_ || workCanvas_ == nullptr)
        return 0;
    // Switches sets, so the previous frame's set stays untouched.
    currentSet_ = currentSet_->Other();
    // Copies width_ x height_ from the caller's canvas origin.
    canvas.Blit(*workCanvas_, 0, 0, static_cast<std::int32_t>(width_), static_cast<std::int32_t>(height_), 0, 0);
    // Maps the pixels onto the indices of the reduced palette.
    if (reducedPalette_ != nullptr)
        workCanvas_->RemapColours(*sourcePalette_, *reducedPalette_, 0);
    if (IsHalfWidth()) {
        HalveCanvas(workCanvas_.get(), halfCanvas_.get(), halfTable_.get()).Run();
        currentSet_->Load(*halfCanvas_);
    } else {
        currentSet_->Load(*workCanvas_);
    }

    // The full coder always runs, since it is both the fallback and the ratio to beat.
    fullCoder_->Encode(*currentSet_);
    bool whole = true;
    // Chunk index 1 is the first picture only when the table starts with a palette chunk.
    if (chunkIndex_ == 1) {
        // The first picture after the palette chunk is always whole.
    } else if (keyInterval_ != 0 && keyCountdown_ == 0) {
        // With an interval of 3, this reloads to 3, CountDownKey makes it 2, and the next two
        // frames bring it to 0. Key frames then fall on every third picture.
        keyCountdown_ = keyInterval_;
    } else {
        deltaCoder_->Encode(*currentSet_);
        // A change frame is chosen only when chooseSmaller_ is nonzero and the delta ratio is
        // strictly smaller. Equal ratios, or chooseSmaller_ of 0, keep the frame whole.
        whole = chooseSmaller_ == 0 || !(deltaCoder_->Ratio() < fullCoder_->Ratio());
    }
    chosenCoder_ = whole ? static_cast<FrameCoder*>(fullCoder_.get()) : deltaCoder_.get();
    // Size and encoding stay unset until WriteChunkData.
    chunks_[chunkIndex_].kind = whole ? MovieChunk::KindKeyFrame : MovieChunk::KindChangeFrame;
    CountDownKey();
    ++chunkIndex_;
    return 1;
}

int MovieRecorder::WriteChunkData(File& file)
{
    // Works on the last added entry, chunkIndex_ - 1, and answers 0 before any Add.
    if (chunkIndex_ == 0 || chunkIndex_ > chunkCount_)
        return 0;
    MovieChunk& chunk = chunks_[chunkIndex_ - 1];
    if (chunk.kind == MovieChunk::KindPalette) {
        if (palettePayload_ == nullptr)
            return 0;
        const int ok = file.WriteBlock(palettePayload_->Data(), palettePayload_->Size());
        // The payload is freed, so a second call for the same palette answers 0.
        palettePayload_.reset();
        return ok;
    }
    if (chosenCoder_ == nullptr || chosenCoder_->Output() == nullptr)
        return 0;
    const ByteArray& output = *chosenCoder_->Output();
    // The entry's encoding and size are known only now, so the table is complete only once every
    // payload has been written.
    chunk.encoding = chosenCoder_->Type();
    chunk.size = output.Size();
    return file.WriteBlock(output.Data(), output.Size());
}

void MovieRecorder::SetKeyInterval(std::uint32_t n)
{
    // Resetting the countdown puts the next forced key frame n chunks away; 0 disables forcing.
    keyInterval_ = n;
    keyCountdown_ = n;
}

/*
 * Loads a film into memory and replays it chunk by chunk. Open checks the header, reads the whole
 * data area, and makes a frame canvas at the stored size along with one whole-frame decoder and
 * one change decoder. Apply then either updates the header's palette and blend table or decodes a
 * picture chunk into that canvas. Open must succeed before Apply or Frame is used.
 */
#include "tools/film/FilmReader.h"

#include "base/files/File.h"
#include "desktop/film/BlendTable.h"
#include "desktop/film/DeltaFrameCoder.h"
#include "desktop/film/FullFrameCoder.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"

namespace filmtool {

FilmReader::FilmReader() = default;

FilmReader::~FilmReader()
{
    frame_.reset(); // before its buffer
}

bool FilmReader::Open(const char* name)
{
    if (!File::Exists(name))
        return false;
    File file;
    file.Open(name);
    if (header_.Read(file) == MovieHeader::Rejected)
        return false;
    // An empty data area skips the read and still succeeds.
    data_.assign(header_.DataSize(), 0);
    if (!data_.empty() && !file.ReadBlock(data_.data(), data_.size()))
        return false;
    const std::uint32_t width = header_.StoredWidth(), height = header_.Height();
    // The old canvas goes before its buffer is replaced, so a second Open never leaves a canvas on
    // a freed buffer.
    frame_.reset();
    frameBuffer_ = std::make_unique<PixelBuffer>(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    frame_ = std::make_unique<Canvas>(frameBuffer_.get());
    // Starts at colour 0, so a change chunk applied before any whole frame has a base to work on.
    frame_->Clear(0);
    fullCoder_ = std::make_unique<FullFrameCoder>(width, height);
    deltaCoder_ = std::make_unique<DeltaFrameCoder>(width, height);
    return true;
}

bool FilmReader::Apply(std::uint32_t i)
{
    const MovieChunk& chunk = header_.Chunk(i);
    const std::uint8_t* payload = Payload(i);
    if (chunk.kind == MovieChunk::KindPalette) {
        Palette& palette = header_.GetPalette();
        // The payload starts with 256 colour triples; in a half-width film the blend table follows
        // at PaletteBytes.
        for (int c = 0; c < 256; ++c)
            palette.SetColour(c, payload[3 * c], payload[3 * c + 1], payload[3 * c + 2]);
        if (header_.IsHalfWidth())
            header_.GetBlendTable().CopyFrom(payload + MovieHeader::PaletteBytes);
        return true;
    }
    if (chunk.IsSound() || chunk.kind == MovieChunk::KindNothing)
        return true;
    if (chunk.encoding == MovieChunk::EncodingWholeFrame)
        return fullCoder_->Decode(payload, chunk.size, *frame_);
    if (chunk.encoding == MovieChunk::EncodingChange)
        return deltaCoder_->Decode(payload, chunk.size, *frame_);
    // An unknown encoding is accepted and leaves the frame as it was.
    return true;
}

} // namespace filmtool

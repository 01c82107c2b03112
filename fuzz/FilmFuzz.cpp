// Reads a film (.mvi) from arbitrary bytes and decodes every picture of it;
// then takes the same bytes as a single whole-frame payload, change payload
// and LZW block. The header reader must refuse what does not fit the file,
// and the decoders must never write outside their picture or read outside
// their payload.
#include "base/files/File.h"
#include "desktop/film/BlendTable.h"
#include "desktop/film/DeltaFrameCoder.h"
#include "desktop/film/FullFrameCoder.h"
#include "desktop/film/LzwCodec.h"
#include "desktop/film/MovieHeader.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>
#include <vector>

namespace {

void DecodeFilm(File& file)
{
    MovieHeader header;
    if (header.Read(file) == MovieHeader::Rejected)
        return;
    header.StampTimes();
    const auto width = static_cast<std::int32_t>(header.StoredWidth());
    const auto height = static_cast<std::int32_t>(header.Height());
    PixelBuffer buffer(width, height);
    Canvas canvas(&buffer);
    canvas.Clear(0);
    FullFrameCoder full(header.StoredWidth(), header.Height());
    DeltaFrameCoder delta(header.StoredWidth(), header.Height());
    std::vector<std::uint8_t> payload;
    for (std::uint32_t i = 0; i < header.ChunkCount(); ++i) {
        const MovieChunk& chunk = header.Chunk(i);
        payload.resize(chunk.size);
        if (chunk.size > 0 && !file.ReadBlock(payload.data(), chunk.size))
            return;
        if (chunk.kind == MovieChunk::KindPalette) {
            if (header.IsHalfWidth())
                header.GetBlendTable().CopyFrom(payload.data() + MovieHeader::PaletteBytes);
            continue;
        }
        if (chunk.IsSound() || chunk.kind == MovieChunk::KindNothing)
            continue;
        if (chunk.encoding == MovieChunk::EncodingWholeFrame)
            full.Decode(payload.data(), chunk.size, canvas);
        else if (chunk.encoding == MovieChunk::EncodingChange)
            delta.Decode(payload.data(), chunk.size, canvas);
    }
}

} // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    // The coders share one LZW dictionary of 35023 entries, made when the
    // first codec comes and freed when the last goes. A codec kept for the
    // whole process keeps it made, as a film player keeps it for all the
    // frames of its film: each input then costs its decoding only, not a
    // fresh half megabyte (the films' decoding overwrites what it reads).
    static const LzwCodec keeper;
    (void)keeper;
    fuzzinput::ScratchInput input("film", data, size);
    if (!input)
        return 0;
    DecodeFilm(input.Open());

    // The bytes as one payload of a 24 x 5 picture (120 pixels: mask of 16
    // bytes), and as an LZW block into a small buffer.
    const auto n = static_cast<std::uint32_t>(size);
    PixelBuffer buffer(24, 5);
    Canvas canvas(&buffer);
    canvas.Clear(0);
    FullFrameCoder(24, 5).Decode(data, n, canvas);
    DeltaFrameCoder(24, 5).Decode(data, n, canvas);
    LzwCodec codec;
    std::vector<std::uint8_t> out(300);
    codec.Decode(data, n, out.data(), static_cast<std::uint32_t>(out.size()));
    return 0;
}

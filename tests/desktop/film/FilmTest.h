// Common ground of the film tests: the display fixture (scratch directory,
// memory manager, resource libraries cleared), pictures as canvases, films
// recorded into scratch files and read back payload by payload.
#pragma once

#include "base/files/File.h"
#include "desktop/film/DeltaFrameCoder.h"
#include "desktop/film/FullFrameCoder.h"
#include "desktop/film/MovieChunk.h"
#include "desktop/film/MovieHeader.h"
#include "desktop/film/MovieRecorder.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "tests/display/DisplayTest.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/FilmFixtures.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace filmtest {

using fixturegen::Picture8;

// A picture in a buffer of its own (pitch = width) with a canvas over it.
class Picture {
public:
    explicit Picture(const Picture8& p) : Picture(p.width, p.height)
    {
        std::memcpy(buffer_->Pixels(), p.pixels.data(), p.pixels.size());
    }
    Picture(std::int32_t width, std::int32_t height, std::uint8_t fill = 0)
        : buffer_(std::make_unique<PixelBuffer>(width, height)), canvas_(std::make_unique<Canvas>(buffer_.get()))
    {
        canvas_->Clear(fill);
    }
    ~Picture() { canvas_.reset(); }

    Canvas& GetCanvas() { return *canvas_; }
    std::vector<std::uint8_t> Pixels() const
    {
        return std::vector<std::uint8_t>(buffer_->Pixels(),
                                         buffer_->Pixels() + static_cast<std::size_t>(buffer_->Width()) * buffer_->Height());
    }
    std::uint8_t* Data() { return buffer_->Pixels(); }

private:
    std::unique_ptr<PixelBuffer> buffer_;
    std::unique_ptr<Canvas> canvas_;
};

inline std::unique_ptr<Palette> MakePalette(const std::vector<std::uint8_t>& rgb)
{
    auto palette = std::make_unique<Palette>();
    for (int i = 0; i < 256; ++i)
        palette->SetColour(i, rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    return palette;
}

inline std::uint32_t Le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline void PutLe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

inline std::vector<std::uint8_t> ToVector(const ByteArray& bytes)
{
    return std::vector<std::uint8_t>(bytes.Data(), bytes.Data() + bytes.Size());
}

// One source frame of a recorded film: its picture and its palette variant.
struct SourceFrame {
    Picture8 picture;
    int palette = 0;
};

inline std::vector<SourceFrame> FromSequence(const std::vector<fixturegen::FilmFrame>& frames)
{
    std::vector<SourceFrame> out;
    for (const auto& f : frames)
        out.push_back(SourceFrame{f.picture, f.palette});
    return out;
}

// Records the frames into the named film with the plain recorder loop: a
// palette chunk before the first frame and wherever the variant changes.
// prepare sets the recorder up before SetFrameSize (half width, threshold,
// key interval, choose-smaller). wholeAfterPalette stores the picture after
// each palette chunk whole and lets the recorder choose the smaller coding
// for the others, as the film tool does.
inline void RecordFilm(const char* name, const std::vector<SourceFrame>& frames,
                       const std::function<void(MovieRecorder&)>& prepare = {}, bool wholeAfterPalette = false)
{
    MovieRecorder recorder;
    if (prepare)
        prepare(recorder);
    recorder.SetFrameSize(static_cast<std::uint32_t>(frames[0].picture.width),
                          static_cast<std::uint32_t>(frames[0].picture.height));
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < frames.size(); ++i)
        count += (i == 0 || frames[i].palette != frames[i - 1].palette) ? 2 : 1;
    recorder.AllocateChunks(count);
    File file;
    file.Create(name);
    recorder.WriteHeader(file);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const bool newPalette = i == 0 || frames[i].palette != frames[i - 1].palette;
        if (newPalette) {
            recorder.SetPalette(*MakePalette(fixturegen::FilmPalette(frames[i].palette)));
            recorder.BuildBlendTables();
            recorder.AddPaletteChunk();
            recorder.WriteChunkData(file);
        }
        if (wholeAfterPalette)
            recorder.SetChooseSmaller(newPalette ? 0 : 1);
        Picture picture(frames[i].picture);
        recorder.AddFrame(picture.GetCanvas());
        recorder.WriteChunkData(file);
    }
    recorder.ComputeOffsets();
    file.SeekSet(0);
    recorder.WriteHeader(file);
    file.Close();
}

// A film read back: its header and every payload.
struct ReadBack {
    std::unique_ptr<MovieHeader> header = std::make_unique<MovieHeader>();
    std::vector<std::vector<std::uint8_t>> payloads;
    bool ok = false;
};

inline ReadBack ReadFilm(const char* name)
{
    ReadBack film;
    File file;
    file.Open(name);
    film.ok = film.header->Read(file) != MovieHeader::Rejected;
    for (std::uint32_t i = 0; film.ok && i < film.header->ChunkCount(); ++i) {
        std::vector<std::uint8_t> payload(film.header->Chunk(i).size);
        film.ok = payload.empty() || file.ReadBlock(payload.data(), payload.size());
        film.payloads.push_back(std::move(payload));
    }
    return film;
}

// The stored pictures of a film, one per picture chunk, decoded in turn.
inline std::vector<std::vector<std::uint8_t>> DecodePictures(const ReadBack& film)
{
    const std::uint32_t w = film.header->StoredWidth(), h = film.header->Height();
    Picture frame(static_cast<std::int32_t>(w), static_cast<std::int32_t>(h));
    FullFrameCoder full(w, h);
    DeltaFrameCoder delta(w, h);
    std::vector<std::vector<std::uint8_t>> pictures;
    for (std::uint32_t i = 0; i < film.header->ChunkCount(); ++i) {
        const MovieChunk& chunk = film.header->Chunk(i);
        const std::vector<std::uint8_t>& p = film.payloads[i];
        if (chunk.encoding == MovieChunk::EncodingWholeFrame)
            EXPECT_TRUE(full.Decode(p.data(), static_cast<std::uint32_t>(p.size()), frame.GetCanvas())) << "chunk " << i;
        else if (chunk.encoding == MovieChunk::EncodingChange)
            EXPECT_TRUE(delta.Decode(p.data(), static_cast<std::uint32_t>(p.size()), frame.GetCanvas())) << "chunk " << i;
        else
            continue;
        pictures.push_back(frame.Pixels());
    }
    return pictures;
}

class FilmTest : public displaytest::DisplayTest {};

} // namespace filmtest

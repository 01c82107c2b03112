// Films of 640 x 240 at 15 frames a second, a key frame every 15 chunks and
// moving shapes in between (the generator's film pictures): decoding every
// picture of a four-second film in turn, as the player does, and encoding
// it with the recorder. The decode rate is also given as a multiple of real
// time ("x_realtime": pictures decoded per second / 15).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "desktop/film/DeltaFrameCoder.h"
#include "desktop/film/FrameCoder.h"
#include "desktop/film/FullFrameCoder.h"
#include "desktop/film/MovieChunk.h"
#include "desktop/film/MovieRecorder.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/ResourceLibrary.h"
#include "tools/fixturegen/FilmFixtures.h"

namespace {

// Each 8-bit picture is 640 * 240 = 153600 bytes, which is also what the decode benchmark counts
// as bytes processed per picture.
constexpr std::uint32_t kWidth = 640, kHeight = 240;
// 60 pictures at kRate 15 a second make the four-second film.
constexpr int kFrames = 60;
constexpr int kRate = 15;

// Each frame gets its own PixelBuffer and a Canvas over it. The canvases are declared after the
// buffers, so they are destroyed first, while the pixels they point at still exist.
struct Source {
    std::vector<std::unique_ptr<PixelBuffer>> buffers;
    std::vector<std::unique_ptr<Canvas>> canvases;
    std::unique_ptr<Palette> palette = std::make_unique<Palette>();

    Source()
    {
        // The palette comes as 768 bytes, red, green and blue for each of the 256 indices.
        const std::vector<std::uint8_t> rgb = fixturegen::FilmPalette(0);
        for (int i = 0; i < 256; ++i)
            palette->SetColour(i, rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
        for (int t = 0; t < kFrames; ++t) {
            const fixturegen::Picture8 p = fixturegen::FilmPicture(kWidth, kHeight, t, 1);
            buffers.push_back(std::make_unique<PixelBuffer>(kWidth, kHeight));
            // memcpy copies p.pixels.size() bytes, so the generated picture must fit in the
            // buffer's kWidth * kHeight bytes.
            std::memcpy(buffers.back()->Pixels(), p.pixels.data(), p.pixels.size());
            canvases.push_back(std::make_unique<Canvas>(buffers.back().get()));
        }
    }
};

// encoding holds the coder's Type(), which the decoder compares with
// MovieChunk::EncodingWholeFrame to choose a coder.
struct Payload {
    std::int32_t encoding;
    std::vector<std::uint8_t> bytes;
};

// Records the film; returns its picture payloads (the chosen coder's
// output of each frame).
std::vector<Payload> Record(Source& source)
{
    MovieRecorder recorder;
    recorder.SetFrameSize(kWidth, kHeight);
    recorder.SetKeyInterval(15);
    recorder.SetPalette(*source.palette);
    // 61 chunks: the palette chunk plus one for each of the 60 pictures.
    recorder.AllocateChunks(kFrames + 1);
    recorder.AddPaletteChunk();
    std::vector<Payload> payloads;
    for (auto& canvas : source.canvases) {
        recorder.AddFrame(*canvas);
        // The bytes of the coder picked for this frame are copied out right after each AddFrame.
        const FrameCoder* coder = recorder.ChosenCoder();
        const ByteArray& out = *coder->Output();
        payloads.push_back(Payload{coder->Type(), std::vector<std::uint8_t>(out.Data(), out.Data() + out.Size())});
    }
    return payloads;
}

void BM_FilmDecode640x240(benchmark::State& state)
{
    // The inner scope frees the source pictures before timing starts, so only the payloads stay in
    // memory.
    std::vector<Payload> payloads;
    {
        Source source;
        payloads = Record(source);
    }
    std::size_t bytes = 0, keys = 0;
    for (const Payload& p : payloads) {
        bytes += p.bytes.size();
        keys += p.encoding == MovieChunk::EncodingWholeFrame ? 1 : 0;
    }
    // Every payload is decoded into this one frame, in recorded order, so each change frame is
    // applied to the picture before it.
    PixelBuffer buffer(kWidth, kHeight);
    Canvas frame(&buffer);
    FullFrameCoder full(kWidth, kHeight);
    DeltaFrameCoder delta(kWidth, kHeight);
    for (auto _ : state) {
        for (const Payload& p : payloads) {
            const auto size = static_cast<std::uint32_t>(p.bytes.size());
            // Whole-frame payloads go to the full coder; every other encoding goes to the delta
            // coder.
            const bool ok = p.encoding == MovieChunk::EncodingWholeFrame
                                ? full.Decode(p.bytes.data(), size, frame)
                                : delta.Decode(p.bytes.data(), size, frame);
            if (!ok)
                state.SkipWithError("a payload was rejected");
        }
        benchmark::DoNotOptimize(buffer.Pixels());
    }
    const double pictures = static_cast<double>(state.iterations()) * kFrames;
    state.SetItemsProcessed(static_cast<std::int64_t>(pictures));
    state.SetBytesProcessed(static_cast<std::int64_t>(pictures * kWidth * kHeight));
    // kIsRate divides film seconds by elapsed time: 10 iterations are 600 pictures, or 40 film
    // seconds, and if they take 0.5 s the counter reads 80.
    state.counters["x_realtime"] = benchmark::Counter(pictures / kRate, benchmark::Counter::kIsRate);
    state.counters["film_bytes"] = static_cast<double>(bytes);
    state.counters["key_frames"] = static_cast<double>(keys);
}
BENCHMARK(BM_FilmDecode640x240)->Unit(benchmark::kMillisecond);

void BM_FilmEncode640x240(benchmark::State& state)
{
    // The source is built once; each iteration records the whole 60-picture film again.
    Source source;
    for (auto _ : state)
        benchmark::DoNotOptimize(Record(source).size());
    const double pictures = static_cast<double>(state.iterations()) * kFrames;
    state.SetItemsProcessed(static_cast<std::int64_t>(pictures));
    state.counters["x_realtime"] = benchmark::Counter(pictures / kRate, benchmark::Counter::kIsRate);
    DestroyResourceLibraries();
}
BENCHMARK(BM_FilmEncode640x240)->Unit(benchmark::kMillisecond);

} // namespace

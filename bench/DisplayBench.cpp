// The 2D inner loops: image blitters (glyph-sized and 64 x 64, clipped and
// not), text printing in characters per second and full-screen fills, each
// beside memcpy or memset of the same bytes.
#include "bench/FrameCopy.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/Font.h"
#include "display/images/Image_Compiled.h"
#include "display/images/Image_Raw.h"
#include "display/images/Image_Rle16.h"
#include "display/images/ResourceLibrary.h"
#include "display/images/RunLengthImage.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/PictureBuffers.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace fixturegen;

constexpr int kScreenW = 640, kScreenH = 480;

struct Screen {
    PixelBuffer buffer8{kScreenW, kScreenH};
    PixelBuffer buffer16{2 * kScreenW, kScreenH};
    Canvas canvas8{&buffer8};
    Canvas canvas16{&buffer16, 0, 0, kScreenW, kScreenH}; // pixels
};

Screen& TheScreen()
{
    static Screen screen;
    return screen;
}

enum Kind { Raw, Rle, Shape, Shape16, Rle16, Rle16Opaque, Compiled };

std::unique_ptr<Image> MakeImage(Kind kind, int size)
{
    const int w = size == 0 ? 8 : 64, h = size == 0 ? 10 : 64;
    auto b8 = Buffer8(MakePicture8(w, h, 5));
    switch (kind) {
    case Raw: return std::make_unique<Image_Raw>(*b8, 0, 0, w, h, 0, 0);
    case Rle: return std::make_unique<Image_Rle>(*b8, 0, 0, w, h);
    case Shape: return std::make_unique<Image_Shape>(*b8, 0, 0, w, h);
    case Shape16: return std::make_unique<Image_Shape16>(*b8, 0, 0, w, h);
    case Rle16: return std::make_unique<Image_Rle16>(*Buffer16(MakePicture16(w, h, 6)), 0, 0, w, h);
    case Rle16Opaque: return std::make_unique<Image_Rle16>(*Buffer16(MakePicture16(w, h, 6, false)), 0, 0, w, h);
    case Compiled: return std::make_unique<Image_Compiled>(*b8, 0, 0, w, h);
    }
    return nullptr;
}

// Arguments: kind, size (0 glyph 8 x 10, 1 64 x 64), clipped (drawn over the
// left and top edges, a quarter of each side cut).
void BM_Blit(benchmark::State& state)
{
    const auto kind = static_cast<Kind>(state.range(0));
    const bool clipped = state.range(2) != 0;
    auto image = MakeImage(kind, static_cast<int>(state.range(1)));
    const bool sixteen = kind == Shape16 || kind == Rle16 || kind == Rle16Opaque;
    Canvas& canvas = sixteen ? TheScreen().canvas16 : TheScreen().canvas8;
    const int x = clipped ? -image->Width() / 4 : 100, y = clipped ? -image->Height() / 4 : 100;
    for (auto _ : state) {
        image->Draw(canvas, x, y);
        benchmark::ClobberMemory();
    }
    const std::int64_t visible = clipped ? (image->Width() - image->Width() / 4) * (image->Height() - image->Height() / 4)
                                         : static_cast<std::int64_t>(image->Width()) * image->Height();
    state.SetItemsProcessed(state.iterations() * visible);
    state.SetLabel("pixels");
}

void BlitArguments(benchmark::internal::Benchmark* b)
{
    for (int kind = Raw; kind <= Compiled; ++kind)
        for (int size : {0, 1})
            for (int clipped : {0, 1})
                if (!(kind == Compiled && clipped))
                    b->Args({kind, size, clipped});
}
BENCHMARK(BM_Blit)->Apply(BlitArguments);

// memcpy of the bytes of a 64 x 64 16-bit blit, line by line into the screen.
void BM_MemcpyLines16(benchmark::State& state)
{
    std::vector<std::uint8_t> source(64 * 64 * 2, 7);
    std::uint8_t* screen = TheScreen().buffer16.Pixels();
    for (auto _ : state) {
        for (int line = 0; line < 64; ++line)
            std::memcpy(screen + (100 + line) * 2 * kScreenW + 200, source.data() + line * 128, 128);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 64 * 64);
    state.SetLabel("pixels");
}
BENCHMARK(BM_MemcpyLines16);

// Full-screen fills: 8-bit (640 x 480 bytes) and a 16-bit screen filled with
// the byte fill (1280 x 480 bytes), against memset of the same bytes.
void BM_FillScreen(benchmark::State& state)
{
    Screen& s = TheScreen();
    const bool sixteen = state.range(0) != 0;
    PixelBuffer& buffer = sixteen ? s.buffer16 : s.buffer8;
    Canvas canvas(&buffer);
    const bench::FrameCopyCounter copies;
    for (auto _ : state) {
        canvas.FillRect(0, 0, buffer.Width(), buffer.Height(), 3);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kScreenW * kScreenH);
    state.SetBytesProcessed(state.iterations() * buffer.Width() * buffer.Height());
    state.SetLabel("pixels");
    copies.Report(state);
}
BENCHMARK(BM_FillScreen)->Arg(0)->Arg(1);

// A fill of a rectangle narrower than the screen (one fill per line).
void BM_FillRect(benchmark::State& state)
{
    Canvas canvas(&TheScreen().buffer8);
    const bench::FrameCopyCounter copies;
    for (auto _ : state) {
        canvas.FillRect(10, 10, 600, 400, 3);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 600 * 400);
    state.SetLabel("pixels");
    copies.Report(state);
}
BENCHMARK(BM_FillRect);

void BM_MemsetScreen(benchmark::State& state)
{
    std::uint8_t* pixels = TheScreen().buffer16.Pixels();
    const std::size_t bytes = static_cast<std::size_t>(state.range(0) != 0 ? 2 : 1) * kScreenW * kScreenH;
    const bench::FrameCopyCounter copies;
    for (auto _ : state) {
        std::memset(pixels, 3, bytes);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kScreenW * kScreenH);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.SetLabel("pixels");
    copies.Report(state);
}
BENCHMARK(BM_MemsetScreen)->Arg(0)->Arg(1);

void BM_DitheredFill(benchmark::State& state)
{
    Canvas canvas(&TheScreen().buffer8);
    const bench::FrameCopyCounter copies;
    for (auto _ : state) {
        canvas.FillRectDithered(0, 0, kScreenW, kScreenH, 3);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kScreenW * kScreenH);
    state.SetLabel("pixels");
    copies.Report(state);
}
BENCHMARK(BM_DitheredFill);

// Text: a line of 60 characters printed with a shape font (8-bit canvas,
// cell background filled) and a 16-bit shape font (background 257).
void BM_PrintText(benchmark::State& state)
{
    const bool sixteen = state.range(0) != 0;
    auto* font = dynamic_cast<Font*>(sixteen ? static_cast<TaggedObject*>(new Font_Shape16())
                                             : static_cast<TaggedObject*>(new Font_Shape()));
    {
        // The block font of the fixture generator, read from memory through a
        // scratch file in the temporary directory (TMPDIR), named after the
        // process so that two runs side by side do not share it.
        const LeWriter file = BlockFontFile(sixteen ? TagFontShape16 : TagFontShape, 32, 96);
        const std::string path =
            (std::filesystem::temp_directory_path() / ("undersea-bench-font-" + std::to_string(::getpid()) + ".fnt"))
                .string();
        file.SaveTo(path);
        font->LoadTagged(path.c_str());
        std::remove(path.c_str());
    }
    const char* name = sixteen ? "bench16.fnt" : "bench8.fnt";
    FontLibrary().Insert(font, name);
    Screen& s = TheScreen();
    Canvas canvas = {sixteen ? &s.buffer16 : &s.buffer8, 0, 0, kScreenW, kScreenH};
    canvas.SetFont(name);
    if (sixteen)
        canvas.SetBackground(257);
    static const char kLine[] = "The quick brown fox jumps over the lazy dog, 0123456789 ok.";
    const int length = static_cast<int>(sizeof kLine - 1);
    for (auto _ : state) {
        canvas.SetCursor(10, 100);
        canvas.PrintText(kLine);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * length);
    state.SetLabel("characters");
}
BENCHMARK(BM_PrintText)->Arg(0)->Arg(1);

void BM_PrintInt(benchmark::State& state)
{
    Canvas canvas(&TheScreen().buffer8);
    canvas.SetFont("bench8.fnt");
    std::int32_t value = -123456;
    for (auto _ : state) {
        canvas.SetCursor(10, 10);
        canvas.PrintInt(value++);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 7);
    state.SetLabel("characters");
}
BENCHMARK(BM_PrintInt);

} // namespace

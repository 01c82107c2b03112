// The video driver's per-frame work at 640 x 480 in 16 bits: a full-screen
// present on a linear and on a banked card, the cockpit view through its span
// records, the mask's fill of the open pixels with the restore of its chain,
// and the display card's scanout that both backends show; the window's
// drawing of that picture at twice its size (the window a 640 x 480 mode
// opens on a desktop of 1280 x 1024 or more) and letterboxed at 2.25 times
// (a 1920 x 1080 window).
#include "bench/FrameCopy.h"
#include "base/memory/MemoryManager.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/SpanMask.h"
#include "display/canvas/SpanRecordList.h"
#include "display/vesa/VesaBios.h"
#include "display/vesa/VideoDriver.h"
#include "platform/video/CardProfiles.h"
#include "platform/video/PictureScaler.h"
#include "platform/machine/Machine.h"
#include "platform/video/VideoCard.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// A driver in mode 7 on a fresh card of the profile.
VideoDriver& StartVideo(const platform::CardProfile& profile)
{
    VideoDriver::DestroyInstance();
    VesaBios::Reset();
    platform::Machine::Instance().Reset();
    platform::Machine::Instance().Card().SelectProfile(profile);
    MemoryManager::Instance();
    VideoDriver::CreateInstance();
    VideoDriver& video = VideoDriver::Instance();
    video.SetMode(7, 1);
    return video;
}

void StopVideo()
{
    VideoDriver::DestroyInstance();
    VesaBios::Reset();
}

// An elliptic opening with panels, 0 open.
std::vector<std::uint8_t> CockpitMask()
{
    std::vector<std::uint8_t> mask(640 * 480, 1);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const double dx = (x - 320) / 300.0, dy = (y - 220) / 190.0;
            if (dx * dx + dy * dy < 1.0)
                mask[y * 640 + x] = 0;
        }
    for (int y = 330; y < 360; ++y)
        std::memset(&mask[y * 640], 7, 640);
    for (int y = 60; y < 110; ++y)
        std::memset(&mask[y * 640 + 270], 7, 100);
    return mask;
}

void Present16(benchmark::State& state, const platform::CardProfile& profile)
{
    VideoDriver& video = StartVideo(profile);
    PixelBuffer back(1280, 480);
    std::memset(back.Pixels(), 0x5A, 1280 * 480);
    Canvas canvas(&back, 0, 0, 640, 480);
    const bench::FrameCopyCounter copies;
    for (auto _ : state) {
        video.Present16(canvas, 0, 0, 640, 480, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 1280 * 480);
    copies.Report(state);
    StopVideo();
}

void BM_Present16Linear(benchmark::State& state)
{
    Present16(state, platform::cards::Vbe2());
}
BENCHMARK(BM_Present16Linear)->Unit(benchmark::kMicrosecond);

void BM_Present16Banked64(benchmark::State& state)
{
    Present16(state, platform::cards::Banked64());
}
BENCHMARK(BM_Present16Banked64)->Unit(benchmark::kMicrosecond);

void SpanList(benchmark::State& state, const platform::CardProfile& profile)
{
    VideoDriver& video = StartVideo(profile);
    const std::vector<std::uint8_t> mask = CockpitMask();
    PixelBuffer back(1280, 480);
    std::memset(back.Pixels(), 0x3C, 1280 * 480);
    SpanRecordList list(mask.data(), 640, 640, 480, 0, 16, static_cast<int>(state.range(0)), 2);
    list.Bind(back.Pixels(), 1280, 0, 0, 0, video.SpanMode());
    const bench::FrameCopyCounter copies;
    for (auto _ : state) {
        video.PresentSpanList(list);
        benchmark::ClobberMemory();
    }
    copies.Report(state);
    StopVideo();
}

void BM_PresentSpanListLinear(benchmark::State& state)
{
    SpanList(state, platform::cards::Vbe2());
}
BENCHMARK(BM_PresentSpanListLinear)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_PresentSpanListBanked64(benchmark::State& state)
{
    SpanList(state, platform::cards::Banked64());
}
BENCHMARK(BM_PresentSpanListBanked64)->Arg(1)->Unit(benchmark::kMicrosecond);

// The frame's end: the open pixels filled in the background colour, then the
// chain restored to the mask's shape for the next frame.
void BM_SpanMaskFillAndRestore(benchmark::State& state)
{
    MemoryManager::Instance();
    const std::vector<std::uint8_t> mask = CockpitMask();
    SpanMask spans(640, 480);
    const MaskSpanCode code = spans.Compile(mask.data(), 640);
    MaskSpanCode::Run(code, spans);
    PixelBuffer back(1280, 480);
    const bench::FrameCopyCounter copies;
    for (auto _ : state) {
        spans.Fill(back.Pixels(), 1280, 640, 480, 1, 0x0010);
        MaskSpanCode::Run(code, spans);
        benchmark::ClobberMemory();
    }
    copies.Report(state);
}
BENCHMARK(BM_SpanMaskFillAndRestore)->Unit(benchmark::kMicrosecond);

void BM_Scanout16(benchmark::State& state)
{
    StartVideo(platform::cards::Vbe2());
    platform::Machine& machine = platform::Machine::Instance();
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    const bench::FrameCopyCounter copies;
    for (auto _ : state) {
        machine.RunScanout(pixels, width, height);
        benchmark::DoNotOptimize(pixels.data());
    }
    copies.Report(state);
    StopVideo();
}
BENCHMARK(BM_Scanout16)->Unit(benchmark::kMicrosecond);

void BM_WindowPicture(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::vector<std::uint32_t> picture(640 * 480);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<std::uint32_t>(i * 2654435761u) >> 8;
    std::vector<std::uint32_t> window(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    platform::PictureScaler scaler;
    const bench::FrameCopyCounter copies;
    for (auto _ : state) {
        scaler.Draw(picture.data(), 640, 480, window.data(), width, height, width * 4);
        benchmark::ClobberMemory();
    }
    copies.Report(state);
}
BENCHMARK(BM_WindowPicture)->Args({1280, 960})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

} // namespace

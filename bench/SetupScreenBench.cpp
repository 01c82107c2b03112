// setup's screen on the stand-in machine: a 320x200 picture shown with the
// arrow pointer composed into it (DSA_ShowScreen (1)) in each output kind
// (BIOS mode 13h, the unchained layout, VESA mode 153h through a 64 KB and
// through a 4 KB bank window), and full-screen OPM_FillBox and
// OPM_CopyOPMOPM against memset and memcpy on the same bytes.
#include "setup/support/BaseMemory.h"
#include "setup/support/PixelMap.h"
#include "setup/support/Screen.h"
#include "setup/support/SystemPointer.h"

#include "platform/machine/Machine.h"
#include "platform/video/CardProfiles.h"
#include "platform/video/VideoCard.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One open 320x200 screen with the pointer shown.
struct ShownScreen {
    // The map shown; the constructor fills row y with colour y (0 to 199), so every row of the
    // 64,000 bytes differs from the one above.
    OPM screen;

    // The card profile is selected before DSA_Init, and the screen is opened after it with the
    // given flags, which choose the output kind.
    ShownScreen(const char* card, std::uint32_t flags)
    {
        platform::CardProfile profile;
        platform::cards::ByName(card, profile);
        platform::Machine::Instance().Card().SelectProfile(profile);
        DSA_Init();
        OPM_New(320, 200, 1, &screen, nullptr);
        for (int y = 0; y < 200; ++y)
            OPM_HorLine(&screen, 0, y, 320, static_cast<std::uint8_t>(y));
        DSA_OpenScreen(&screen, flags);
        SYSTEM_ShowMousePtr(SYSTEM_MousePointerArrow);
    }
    // The screen is closed before the map it shows is deleted; the pointer buffers are freed and
    // the pointer reset, so the next benchmark's constructor shows it anew.
    ~ShownScreen()
    {
        DSA_CloseScreen();
        OPM_Del(&screen);
        SYSTEM_FreePointerBuffers();
        SYSTEM_ResetPointerForProgramStart();
    }
};

// Each iteration shows the whole screen with the pointer composed in; the bytes counted are 320 x
// 200 = 64,000 per call.
void ShowScreen(benchmark::State& state, const char* card, std::uint32_t flags)
{
    ShownScreen shown(card, flags);
    for (auto _ : state)
        DSA_ShowScreen(1);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 64000);
}

void BM_SetupShowScreenBiosLinear(benchmark::State& state)
{
    ShowScreen(state, "vbe2", 0);
}
BENCHMARK(BM_SetupShowScreenBiosLinear);

void BM_SetupShowScreenUnchained(benchmark::State& state)
{
    ShowScreen(state, "vbe2", DSA_FLAG_UNCHAINED_ONLY);
}
BENCHMARK(BM_SetupShowScreenUnchained);

void BM_SetupShowScreenVesa64KbBanks(benchmark::State& state)
{
    ShowScreen(state, "banked64", DSA_FLAG_VESA_ONLY);
}
BENCHMARK(BM_SetupShowScreenVesa64KbBanks);

void BM_SetupShowScreenVesa4KbBanksWindowB(benchmark::State& state)
{
    ShowScreen(state, "banked4", DSA_FLAG_VESA_ONLY);
}
BENCHMARK(BM_SetupShowScreenVesa4KbBanksWindowB);

// Two 320x200 maps of one byte a pixel for the fill and copy benchmarks; they are made after
// BASEMEM_Init and deleted before BASEMEM_Exit, and only the source is filled (with 7).
struct TwoMaps {
    OPM source, target;
    TwoMaps()
    {
        BASEMEM_Init();
        OPM_New(320, 200, 1, &source, nullptr);
        OPM_New(320, 200, 1, &target, nullptr);
        std::memset(source.data, 7, source.size);
    }
    ~TwoMaps()
    {
        OPM_Del(&source);
        OPM_Del(&target);
        BASEMEM_Exit();
    }
};

void BM_SetupFillBoxFullScreen(benchmark::State& state)
{
    TwoMaps maps;
    // Incremented before each fill and cast to a byte, it wraps from 255 to 0, so every fill
    // writes a value other than the one before.
    int colour = 0;
    for (auto _ : state) {
        OPM_FillBox(&maps.target, 0, 0, 320, 200, static_cast<std::uint8_t>(++colour));
        // Makes the writes count as observed, so they are not dropped as dead stores.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 64000);
}
BENCHMARK(BM_SetupFillBoxFullScreen);

void BM_SetupMemsetFullScreen(benchmark::State& state)
{
    TwoMaps maps;
    int colour = 0;
    for (auto _ : state) {
        // memset converts ++colour to unsigned char just as the cast does for OPM_FillBox, so both
        // write the same value sequence (256 becomes 0).
        std::memset(maps.target.data, ++colour, 64000);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 64000);
}
BENCHMARK(BM_SetupMemsetFullScreen);

void BM_SetupCopyOPMOPMFullScreen(benchmark::State& state)
{
    TwoMaps maps;
    for (auto _ : state) {
        // The whole source map, from (0,0), copied to (0,0) of the target: the same 64,000 bytes
        // that memcpy copies below.
        OPM_CopyOPMOPM(&maps.source, &maps.target, 0, 0, 320, 200, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 64000);
}
BENCHMARK(BM_SetupCopyOPMOPMFullScreen);

void BM_SetupMemcpyFullScreen(benchmark::State& state)
{
    TwoMaps maps;
    for (auto _ : state) {
        std::memcpy(maps.target.data, maps.source.data, 64000);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 64000);
}
BENCHMARK(BM_SetupMemcpyFullScreen);

} // namespace

// setup's input and pictures on the stand-in machine: mouse events from the
// system library's mouse handler (the pointer shown on a 320x200 screen in
// BIOS mode 13h, so that every move redraws it in video memory) taken with
// KZEV_GetEvent, once called straight and once from a host pointer record
// through the machine's poll and the mouse driver; and LBM_Load of a
// 640x400 ByteRun1 picture from memory into a new pixel map.
#include "setup/support/EventQueue.h"
#include "setup/support/IffPicture.h"
#include "setup/support/Screen.h"
#include "setup/support/SystemInterrupts.h"
#include "setup/support/SystemPointer.h"
#include "tools/fixturegen/IffFixtures.h"

#include "platform/input/HostMouse.h"
#include "platform/machine/Machine.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The system library started as setup starts it, a 320x200 screen open and
// the arrow shown.
struct Started {
    OPM screen;

    Started()
    {
        SYSTEM_Pointer.options = SYSTEM_OPTION_NO_KEYBOARD | SYSTEM_OPTION_NO_TIMER;
        SYSTEM_Init();
        OPM_New(320, 200, 1, &screen, nullptr);
        for (int y = 0; y < 200; ++y)
            OPM_HorLine(&screen, 0, y, 320, static_cast<std::uint8_t>(y));
        DSA_OpenScreen(&screen, 0);
        DSA_ShowScreen(1);
        SYSTEM_ShowMousePtr(SYSTEM_MousePointerArrow);
    }
    ~Started()
    {
        DSA_CloseScreen();
        SYSTEM_Exit();
        OPM_Del(&screen);
        KZEV_FlushEvents();
    }
};

// Takes every event waiting; the number taken.
std::int64_t Drain()
{
    std::int64_t n = 0;
    KZEV_Event e;
    while (KZEV_GetEvent(&e) == 1)
        ++n;
    benchmark::DoNotOptimize(e);
    return n;
}

// Per iteration four handler calls: a move with the left button going down,
// a move back, a release and a plain move, as the driver calls it; the
// clicks are decided by the double-click rule (no timer runs).
void BM_MouseHandlerToGetEvent(benchmark::State& state)
{
    Started started;
    platform::DpmiRegisters regs;
    std::uint16_t counter = 0;
    std::int64_t events = 0;
    auto call = [&](std::uint16_t mask, int step) {
        counter = static_cast<std::uint16_t>(counter + step);
        regs.SetAX(mask);
        regs.SetSI(counter);
        regs.SetDI(counter);
        SYSTEM_MouseHandler(regs);
    };
    for (auto _ : state) {
        call(0x03, 3);
        call(0x01, -3);
        call(0x04, 0);
        call(0x01, 1);
        events += Drain();
    }
    // Events a second: 1,000,000 is one microsecond an event.
    state.SetItemsProcessed(events);
}
BENCHMARK(BM_MouseHandlerToGetEvent);

// The same press and release from host pointer records: the machine's poll
// hands them to the mouse driver, whose handler call runs the system
// library's.
void BM_MouseRecordToGetEvent(benchmark::State& state)
{
    Started started;
    platform::Machine& machine = platform::Machine::Instance();
    platform::HostMouse& pointer = machine.Pointer();
    pointer.SetPresent(true);
    std::int64_t events = 0;
    int x = 100;
    for (auto _ : state) {
        const std::uint64_t now = machine.Now();
        x = x == 100 ? 103 : 100;
        pointer.Push({now, x, 100, 1});
        pointer.Push({now, x, 101, 0});
        machine.Poll();
        events += Drain();
    }
    // Events a second: 1,000,000 is one microsecond an event.
    state.SetItemsProcessed(events);
}
BENCHMARK(BM_MouseRecordToGetEvent);

void BM_LbmLoad640x400ByteRun1(benchmark::State& state)
{
    const fixturegen::Picture8 picture = fixturegen::MakePicture8(640, 400, 77, true);
    const std::vector<std::uint8_t> file =
        fixturegen::IffPictureFile(picture, fixturegen::MakeRgb(5), fixturegen::IffPacking::RowByRow);
    DSA_Init();
    DSA_Palette palette;
    for (auto _ : state) {
        OPM map;
        if (LBM_Load(file.data(), &map, &palette, LBM_CREATE | LBM_IN_MEMORY,
                     static_cast<std::uint32_t>(file.size())) != 1)
            state.SkipWithError("LBM_Load failed");
        benchmark::DoNotOptimize(map.data);
        OPM_Del(&map);
    }
    // Megabytes of picture (640 x 400 pixels) a second; the file's own size
    // as a counter.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 640 * 400);
    state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_LbmLoad640x400ByteRun1)->Unit(benchmark::kMicrosecond);

} // namespace

// The window layer's costs: recomputing the visible pieces of a stack of 30
// overlapping windows (a move in the middle of the stack, a raise from the
// bottom, closing and opening again), and one pass of the event pump while
// the mouse moves the cursor over a screen of 30 windows.
#include "base/containers/LinkedList.h"
#include "base/devices/GameClock.h"
#include "bench/ScratchData.h"
#include "display/canvas/Canvas.h"
#include "display/images/DisplayClasses.h"
#include "display/images/ResourceLibrary.h"
#include "display/vesa/DosPrimitives.h"
#include "display/vesa/VesaBios.h"
#include "display/vesa/VideoDriver.h"
#include "display/vesa/VirtualLfb.h"
#include "display/windows/Mouse.h"
#include "display/windows/MouseDriver.h"
#include "display/windows/RegionList.h"
#include "display/windows/Window.h"
#include "display/windows/WindowSystem.h"
#include "platform/input/DosMouseDriver.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/HostMouse.h"
#include "platform/machine/Machine.h"
#include "tools/fixturegen/DisplayFixtures.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr int WindowCount = 30;

// A fixed, overlapping layout on a 640 x 480 screen.
struct Layout {
    int x, y, w, h;
};
Layout WindowLayout(int i)
{
    return Layout{(i * 97) % 520, (i * 53) % 360, 80 + (i * 37) % 160, 60 + (i * 29) % 120};
}

class Stack {
public:
    Stack()
    {
        for (int i = 0; i < WindowCount; ++i) {
            const Layout l = WindowLayout(i);
            lists_.push_back(std::make_unique<RegionList>(l.x, l.y, l.x + l.w - 1, l.y + l.h - 1, RegionList::Normal));
            AddRegionList(regions_, lists_.back().get());
        }
    }
    ~Stack()
    {
        while (ListNode* n = regions_.FirstNode())
            regions_.Remove(n);
    }
    RegionList& At(int i) { return *lists_[static_cast<std::size_t>(i)]; }
    LinkedList& Regions() { return regions_; }
    int Pieces()
    {
        int pieces = 0;
        for (ListNode* n = regions_.FirstNode(); n != nullptr; n = n->Next())
            pieces += static_cast<int>(static_cast<RegionList*>(n)->Pieces().Count());
        return pieces;
    }

private:
    std::vector<std::unique_ptr<RegionList>> lists_;
    LinkedList regions_;
};

// Moving the window in the middle of the stack back and forth: every list
// behind it is recomputed against all in front.
void BM_RegionsMoveInStackOf30(benchmark::State& state)
{
    Stack stack;
    RegionList& middle = stack.At(WindowCount / 2);
    int step = 0;
    for (auto _ : state) {
        middle.MoveBy((step & 1) ? -7 : 7, (step & 1) ? -5 : 5);
        ++step;
    }
    state.counters["pieces"] = stack.Pieces();
}
BENCHMARK(BM_RegionsMoveInStackOf30);

// Raising the bottom window to the front (the front ones lose its area).
void BM_RegionsRaiseBottomOf30(benchmark::State& state)
{
    Stack stack;
    for (auto _ : state)
        static_cast<RegionList*>(stack.Regions().LastNode())->Raise();
    state.counters["pieces"] = stack.Pieces();
}
BENCHMARK(BM_RegionsRaiseBottomOf30);

// Closing the front window and opening it again.
void BM_RegionsCloseAndOpenFrontOf30(benchmark::State& state)
{
    Stack stack;
    for (auto _ : state) {
        auto* front = static_cast<RegionList*>(stack.Regions().FirstNode());
        RemoveRegionList(stack.Regions(), front);
        AddRegionList(stack.Regions(), front);
    }
}
BENCHMARK(BM_RegionsCloseAndOpenFrontOf30);

void WriteFile(const std::filesystem::path& path, const fixturegen::LeWriter& writer)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(writer.Data().data()), static_cast<std::streamsize>(writer.Data().size()));
}

// One pump pass with the cursor moving: each iteration moves the host
// pointer, lets 20 ms of virtual time pass (the clock's ticks and the mouse
// interrupt, which erases and draws the 16 x 16 cursor) and runs one pass,
// which takes the record and delivers the movement to the window under it.
// 30 windows are open in the 8-bit mode.
void BM_PumpPassWithMovingCursor(benchmark::State& state)
{
    // The cursor's picture in a scratch directory, removed after the run.
    const bench::ScratchData scratch("undersea-window-bench", {});
    const std::filesystem::path& dir = scratch.Root();
    WriteFile(dir / "gfx" / "img" / "cursor.img",
              fixturegen::ImageFile(fixturegen::TagImageRaw, 16, 16, 0, 0, std::vector<std::uint8_t>(256, 9)));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);

    platform::Machine& machine = platform::Machine::Instance();
    machine.Reset();
    RegisterDisplayClasses();
    MouseDriver::CreateInstance();
    GameClock::CreateInstance();
    VideoDriver::CreateInstance();
    WindowSystem::CreateInstance();
    WindowSystem& system = WindowSystem::Instance();
    system.SetVideoMode(2);
    std::vector<std::unique_ptr<Window>> windows;
    for (int i = 0; i < WindowCount; ++i) {
        const Layout l = WindowLayout(i);
        windows.push_back(std::make_unique<Window>(l.x, l.y, l.w, l.h, i, 0));
        windows.back()->GetCanvas().Clear(10 + i);
        system.AddWindow(windows.back().get());
    }
    Mouse& mouse = system.GetMouse();
    mouse.SetCursorImage("cursor.img", 0, 0);
    mouse.ShowCursor();

    platform::HostMouse& pointer = machine.Pointer();
    int i = 0;
    for (auto _ : state) {
        const int x = 20 + (i * 7) % 600;
        const int y = 20 + (i * 5) % 440;
        pointer.Push(platform::HostMouseEvent{machine.Now(), x, y, 0});
        machine.RunFor(20000);
        system.ProcessEvents();
        ++i;
    }
    // Driver events delivered per iteration (1: every move reached the cursor).
    state.counters["events"] = benchmark::Counter(machine.Mouse().HandlerCalls(), benchmark::Counter::kAvgIterations);

    windows.clear();
    WindowSystem::DestroyInstance();
    VideoDriver::DestroyInstance();
    GameClock::DestroyInstance();
    MouseDriver::DestroyInstance();
    VesaBios::Reset();
    ResetDosPrimitives();
    ResetVirtualLfb();
    DestroyResourceLibraries();
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_PumpPassWithMovingCursor);

// The same 20 ms of virtual time without pointer or pump, for comparison.
void BM_TwentyMillisecondsIdle(benchmark::State& state)
{
    platform::Machine& machine = platform::Machine::Instance();
    machine.Reset();
    GameClock::CreateInstance();
    for (auto _ : state)
        machine.RunFor(20000);
    GameClock::DestroyInstance();
}
BENCHMARK(BM_TwentyMillisecondsIdle);

} // namespace

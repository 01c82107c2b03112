// Common ground of the window tests: the engine's singletons of the layer
// (memory manager, mouse driver, game clock, video driver, window system) on
// the headless machine in the 640 x 480 8-bit mode, generated images for
// buttons, bars and the cursor, a block font, and helpers to script the
// mouse, run the pump on the virtual clock and read the screen back.
#pragma once

#include "base/devices/GameClock.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/vesa/DosPrimitives.h"
#include "display/vesa/VesaBios.h"
#include "display/vesa/VideoDriver.h"
#include "display/vesa/VirtualLfb.h"
#include "display/windows/Mouse.h"
#include "display/windows/MouseDriver.h"
#include "display/windows/Window.h"
#include "display/windows/WindowSystem.h"
#include "platform/input/DosMouseDriver.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "platform/input/MouseScript.h"
#include "base/containers/RingBuffer.h"
#include "display/windows/Widget.h"
#include "tests/display/DisplayTest.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace windowtest {

// Image colours of the fixtures.
constexpr std::uint8_t UpColour = 5;
constexpr std::uint8_t DownColour = 6;
constexpr std::uint8_t BarColour = 7;
constexpr std::uint8_t GrabbedColour = 8;
constexpr std::uint8_t CursorColour = 9;
constexpr int ButtonWidth = 10;
constexpr int ButtonHeight = 8;
constexpr int BarWidth = 40;
constexpr int BarHeight = 6;

inline std::vector<std::uint8_t> Solid(int width, int height, std::uint8_t value)
{
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, value);
}

class WindowTest : public displaytest::DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        using namespace fixturegen;
        WriteFixture("gfx/img/up.img", ImageFile(TagImageRaw, ButtonWidth, ButtonHeight, 0, 0,
                                                 Solid(ButtonWidth, ButtonHeight, UpColour)));
        WriteFixture("gfx/img/down.img", ImageFile(TagImageRaw, ButtonWidth, ButtonHeight, 0, 0,
                                                   Solid(ButtonWidth, ButtonHeight, DownColour)));
        WriteFixture("gfx/img/bar.img",
                     ImageFile(TagImageRaw, BarWidth, BarHeight, 0, 0, Solid(BarWidth, BarHeight, BarColour)));
        WriteFixture("gfx/img/grab.img",
                     ImageFile(TagImageRaw, BarWidth, BarHeight, 0, 0, Solid(BarWidth, BarHeight, GrabbedColour)));
        // The cursor: 4 x 4 with a transparent pixel in its corner.
        std::vector<std::uint8_t> cursor = Solid(4, 4, CursorColour);
        cursor[15] = 0;
        WriteFixture("gfx/img/cursor.img", ImageFile(TagImageRaw, 4, 4, 0, 0, cursor));
        WriteFixture("gfx/fnt/std1.fnt", BlockFontFile(TagFontRle, 32, 224));
        WriteFixture("gfx/fnt/edit.fnt", BlockFontFile(TagFontRle, 32, 224));

        MouseDriver::CreateInstance();
        GameClock::CreateInstance();
        VideoDriver::CreateInstance();
        WindowSystem::CreateInstance();
        ASSERT_EQ(System().SetVideoMode(2), 1);
        MouseEventQueue::ResetUnguardedReads();
        script_ = std::make_unique<platform::MouseScript>(testsupport::Headless());
    }
    void TearDown() override
    {
        script_.reset();
        windows_.clear(); // open ones leave the system as they go
        WindowSystem::DestroyInstance();
        VideoDriver::DestroyInstance();
        MouseDriver::DestroyInstance();
        // The VESA layer's buffer and selectors die with the machine's reset.
        VesaBios::Reset();
        ResetDosPrimitives();
        ResetVirtualLfb();
        DisplayTest::TearDown();
    }

    static WindowSystem& System() { return WindowSystem::Instance(); }
    static platform::Machine& Machine() { return platform::Machine::Instance(); }
    platform::MouseScript& Script() { return *script_; }

    // A window owned by the test (destroyed before the window system).
    template <class W, class... Args>
    W* Make(Args&&... args)
    {
        auto window = std::make_unique<W>(std::forward<Args>(args)...);
        W* raw = window.get();
        windows_.push_back(std::move(window));
        return raw;
    }
    // Machine time now plus the delay (script times are machine times).
    static std::uint64_t In(std::uint64_t microseconds) { return Machine().Now() + microseconds; }

    // Lets virtual time pass in 1 ms steps, running the pump after each.
    static void Pump(std::uint64_t microseconds)
    {
        const std::uint64_t end = Machine().Now() + microseconds;
        while (Machine().Now() < end) {
            Machine().RunFor(1000);
            System().ProcessEvents();
        }
    }

    // The screen as bytes (8-bit mode).
    static std::vector<std::uint8_t> Screen()
    {
        VideoDriver& video = VideoDriver::Instance();
        const int w = video.GetWidth(), h = video.GetHeight();
        PixelBuffer buffer(w, h);
        Canvas canvas(&buffer);
        video.ReadScreen8(canvas, 0, 0, w, h, 0, 0);
        return std::vector<std::uint8_t>(buffer.Pixels(), buffer.Pixels() + static_cast<std::size_t>(w) * h);
    }
    static std::uint8_t ScreenAt(int x, int y)
    {
        PixelBuffer buffer(1, 1);
        Canvas canvas(&buffer);
        VideoDriver::Instance().ReadScreen8(canvas, 0, 0, 1, 1, x, y);
        return buffer.Pixels()[0];
    }

    // The screen as the open windows paint it, back to front, over what
    // was there before (the pieces must give exactly this).
    static std::vector<std::uint8_t> Reference(std::vector<std::uint8_t> screen)
    {
        std::vector<Window*> order;
        for (ListNode* n = System().Windows().FirstNode(); n != nullptr; n = n->Next())
            order.push_back(static_cast<Window*>(n));
        std::reverse(order.begin(), order.end());
        for (Window* w : order) {
            const PixelBuffer* p = w->Pixels();
            for (int y = 0; y < w->Height(); ++y)
                for (int x = 0; x < w->Width(); ++x) {
                    const int sx = w->X1() + x, sy = w->Y1() + y;
                    if (sx >= 0 && sx < 640 && sy >= 0 && sy < 480)
                        screen[static_cast<std::size_t>(sy) * 640 + sx] = p->Pixels()[y * p->Width() + x];
                }
        }
        return screen;
    }
    static void ExpectScreenMatchesTheStack(const char* step)
    {
        const std::vector<std::uint8_t> screen = Screen();
        const std::vector<std::uint8_t> expected = Reference(std::vector<std::uint8_t>(640 * 480, 0));
        std::size_t differences = 0;
        for (std::size_t i = 0; i < screen.size(); ++i)
            differences += screen[i] != expected[i];
        EXPECT_EQ(differences, 0u) << step;
    }
private:
    std::unique_ptr<platform::MouseScript> script_;
    std::vector<std::unique_ptr<Window>> windows_;
};

// A window that fills itself with one colour and records the handlers the
// pump calls.
class RecordingWindow : public Window {
public:
    RecordingWindow(int x, int y, int w, int h, int id, std::uint8_t colour, int flags = 0)
        : Window(x, y, w, h, id, flags)
    {
        GetCanvas().Clear(colour);
    }
    void MouseEnter(std::int32_t x, std::int32_t y) override
    {
        Note("enter", x, y);
        Window::MouseEnter(x, y);
    }
    void MouseMove(std::int32_t x, std::int32_t y) override
    {
        Note("move", x, y);
        Window::MouseMove(x, y);
    }
    int MouseLeave(std::int32_t x, std::int32_t y) override
    {
        Note("leave", x, y);
        return Window::MouseLeave(x, y);
    }
    void LeftDown(std::int32_t x, std::int32_t y) override
    {
        Note("leftdown", x, y);
        Window::LeftDown(x, y);
    }
    void LeftUp(std::int32_t x, std::int32_t y) override
    {
        Note("leftup", x, y);
        Window::LeftUp(x, y);
    }
    void LeftRepeat(std::int32_t x, std::int32_t y) override
    {
        Note("repeat", x, y);
        Window::LeftRepeat(x, y);
    }
    void RightDown(std::int32_t x, std::int32_t y) override
    {
        Note("rightdown", x, y);
        Window::RightDown(x, y);
    }
    void RightUp(std::int32_t x, std::int32_t y) override
    {
        Note("rightup", x, y);
        Window::RightUp(x, y);
    }

    std::vector<std::string> log;
    std::vector<std::uint64_t> times;

private:
    void Note(const char* what, std::int32_t x, std::int32_t y)
    {
        log.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
        times.push_back(platform::Machine::Instance().Now());
    }
};

// The widgets a window's event queue holds, taken out.
inline std::vector<Widget*> TakeEvents(Window& window)
{
    std::vector<Widget*> widgets;
    while (void* item = window.Events().Get())
        widgets.push_back(static_cast<Widget*>(item));
    return widgets;
}

} // namespace windowtest

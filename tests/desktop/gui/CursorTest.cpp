#include "desktop/gui/Cursor.h"

#include "base/containers/RingBuffer.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/TextButton.h"
#include "display/windows/Mouse.h"
#include "display/windows/MouseDriver.h"
#include "display/windows/WindowSystem.h"
#include "platform/machine/Machine.h"
#include "tests/desktop/DesktopFixture.h"

using desktoptest::DesktopTest;

namespace {

class CursorTest : public DesktopTest {
protected:
    // Runs the window system's pump for the time.
    void Pump(double seconds)
    {
        const double end = Seconds() + seconds;
        while (Seconds() < end) {
            WindowSystem::Instance().ProcessEvents();
            platform::Wait("cursor test");
        }
    }
};

int NonBlack(const std::vector<std::uint32_t>& screen)
{
    int n = 0;
    for (std::uint32_t p : screen)
        n += p != 0;
    return n;
}

TEST_F(CursorTest, TheNormalPointerClicksAndTheBusyPointerReachesNoWindow)
{
    StartEngine();
    WindowSystem& windows = WindowSystem::Instance();
    ASSERT_EQ(windows.SetVideoMode(7), 1);
    FramedWindow window(200, 150, 200, 100, 1, 0, "", 15);
    auto* button = new TextButton(42, 20, 20, 100, 30, "", "", TextString("KNOPF"));
    window.AddWidget(button);
    windows.AddWindow(&window);
    ::Mouse& mouse = windows.GetMouse();
    Cursor cursor;
    cursor.ApplyPalette();
    cursor.SetNormal();
    mouse.ShowCursor();
    EXPECT_EQ(mouse.HotX(), 3);
    EXPECT_EQ(mouse.HotY(), 4);

    ClickAt(0.1, 250, 190);
    Pump(0.5);
    ASSERT_EQ(window.Events().Count(), 1u);
    // The position the mouse reports is the host pointer's plus the hot
    // spot: a click given at (250, 190) lands at (253, 194), where the
    // picture drawn from the pointer's place has its hot spot.
    {
        NestedInterruptsOff off;
        EXPECT_EQ(mouse.X(), 250 + 3);
        EXPECT_EQ(mouse.Y(), 190 + 4);
    }
    // The arrow's tip (its outline colour) is drawn on that pixel: what
    // the user sees pointing is what the click reached.
    EXPECT_EQ(ScreenPixel(253, 194), 0x101010u);
    window.Events().Flush();

    // The busy pointer: the picture stays at the pointer, but every
    // position the mouse reports lies 4096 pixels away, outside every
    // window, so nothing on the screen reacts.
    cursor.SetBusy();
    EXPECT_EQ(mouse.HotX(), 4096);
    EXPECT_EQ(mouse.HotY(), 4096);
    ClickAt(1.0, 250, 190);
    Pump(1.0);
    EXPECT_EQ(window.Events().Count(), 0u);
    {
        NestedInterruptsOff off;
        EXPECT_EQ(mouse.X(), 250 + 4096);
        EXPECT_EQ(mouse.Y(), 190 + 4096);
    }
    EXPECT_EQ(windows.WindowAt(mouse.X(), mouse.Y()), nullptr);

    cursor.SetNormal();
    ClickAt(2.0, 250, 190);
    Pump(1.5);
    EXPECT_EQ(window.Events().Count(), 1u);
    windows.RemoveWindow(&window);
}

TEST_F(CursorTest, ThePointerIsDrawnThroughTheCursorPalette)
{
    StartEngine();
    ASSERT_EQ(WindowSystem::Instance().SetVideoMode(7), 1);
    ::Mouse& mouse = WindowSystem::Instance().GetMouse();
    Cursor cursor;
    cursor.ApplyPalette();
    cursor.SetNormal();
    mouse.SetPosition(300, 200);
    mouse.ShowCursor();
    EXPECT_GT(NonBlack(Screen()), 50);
    // The picture is drawn from its corner, the pointer less the hot spot
    // (297, 196), and its tip (cursor colour 2, a near black 16, 16, 16)
    // sits on the pointer itself, where a click lands; nothing is drawn
    // above or left of the tip.
    EXPECT_EQ(ScreenPixel(300, 200), 0x101010u);
    EXPECT_EQ(ScreenPixel(299, 200), 0u);
    EXPECT_EQ(ScreenPixel(300, 199), 0u);
    EXPECT_EQ(ScreenPixel(299, 199), 0u);
    EXPECT_EQ(ScreenPixel(297, 196), 0u);
    // Five rows below the tip: the outline, then the white inside.
    EXPECT_EQ(ScreenPixel(300 + 0, 200 + 5), 0x101010u);
    EXPECT_EQ(ScreenPixel(300 + 1, 200 + 5), 0xFFFFFFu);
    mouse.HideCursor();
    EXPECT_EQ(NonBlack(Screen()), 0);
}

} // namespace

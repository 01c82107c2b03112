/*
 * Exercises the window system's stack and its event pump on the headless machine set up by
 * WindowTest. Add, raise, lower, move and remove are checked by comparing the whole screen with a
 * back-to-front repaint of the open windows, and FindWindow and WindowAt follow the same order.
 * The mouse tests script host input at machine times and call Pump, which runs ProcessEvents after
 * each 1 ms step. They then read each RecordingWindow's log of handler calls, whose coordinates
 * are relative to the window, and the machine time of each call.
 */
#include "display/windows/WindowSystem.h"

#include "display/windows/RegionList.h"
#include "tests/display/windows/WindowTest.h"

#include <algorithm>

namespace {

using namespace windowtest;

// A window that can refuse to let the mouse go.
class HoldingWindow : public RecordingWindow {
public:
    using RecordingWindow::RecordingWindow;
    // Logs the leave like any RecordingWindow, then returns 0 while hold is set and 1 otherwise.
    // The clamping test shows that 0 keeps the mouse in this window.
    int MouseLeave(std::int32_t x, std::int32_t y) override
    {
        RecordingWindow::MouseLeave(x, y);
        return hold ? 0 : 1;
    }
    bool hold = false;
};

class WindowSystemTest : public WindowTest {
protected:
    // Front-to-back order of the open windows: the expected orders after AddWindow show that the
    // list starts with the topmost window.
    static std::vector<Window*> Order()
    {
        std::vector<Window*> order;
        for (ListNode* n = System().Windows().FirstNode(); n != nullptr; n = n->Next())
            order.push_back(static_cast<Window*>(n));
        return order;
    }
};

TEST_F(WindowSystemTest, WindowsBroughtToFrontAndMovedRedrawWhatTheyUncover)
{
    // With the StaysBehind flag, floor stays at the back of the stack and covers the whole 640 x
    // 480 screen.
    auto* floor = Make<RecordingWindow>(0, 0, 640, 480, 1, 3, Window::StaysBehind);
    auto* a = Make<RecordingWindow>(100, 100, 200, 150, 2, 10);
    auto* b = Make<RecordingWindow>(250, 200, 200, 150, 3, 11);
    // A pattern in a, so that a piece copied from the wrong place shows.
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            a->Pixels()->Pixels()[y * 200 + x] = static_cast<std::uint8_t>(20 + (x + 3 * y) % 50);
    System().AddWindow(floor);
    System().AddWindow(a);
    System().AddWindow(b);
    // Each AddWindow puts the new window in front, so b, the last added, heads the list.
    EXPECT_EQ(Order(), (std::vector<Window*>{b, a, floor}));
    ExpectScreenMatchesTheStack("opened");

    a->Raise();
    EXPECT_EQ(Order(), (std::vector<Window*>{a, b, floor}));
    ExpectScreenMatchesTheStack("raised");

    // X2 is inclusive: 400 + 200 - 1 = 599.
    a->MoveTo(400, 300); // partly off the screen
    EXPECT_EQ(a->X2(), 599);
    EXPECT_EQ(a->Regions().X1(), 400);
    ExpectScreenMatchesTheStack("moved");

    // This brings a back to 10,10, clear of b, so the area it leaves at 400,300 must be repainted
    // from b and floor.
    a->MoveBy(-390, -290);
    ExpectScreenMatchesTheStack("moved back");

    // Lower stops in front of StaysBehind windows, so a ends between b and floor, not behind the
    // backdrop.
    a->Lower(); // before the backdrop
    EXPECT_EQ(Order(), (std::vector<Window*>{b, a, floor}));
    ExpectScreenMatchesTheStack("lowered");

    System().RemoveWindow(b);
    EXPECT_EQ(b->Owner(), nullptr);
    ExpectScreenMatchesTheStack("closed");
    EXPECT_EQ(System().FindWindow(3), nullptr);
    EXPECT_EQ(System().FindWindow(2), a);
    // Point 300,250 lay in b, so with b removed it falls through to floor, while 20,20 is inside a
    // at 10,10.
    EXPECT_EQ(System().WindowAt(300, 250), floor);
    EXPECT_EQ(System().WindowAt(20, 20), a);

    // A backdrop opened while windows are open goes behind them all.
    auto* second = Make<RecordingWindow>(0, 0, 100, 100, 4, 12, Window::StaysBehind);
    // Although added last, a StaysBehind window goes to the very back, behind floor as well.
    System().AddWindow(second);
    EXPECT_EQ(Order().back(), second);
    ExpectScreenMatchesTheStack("second backdrop");
}

TEST_F(WindowSystemTest, AClosedWindowLeavesTheScreenAsItWasWhereNothingElseIs)
{
    auto* a = Make<RecordingWindow>(10, 10, 50, 50, 1, 10);
    System().AddWindow(a);
    EXPECT_EQ(ScreenAt(20, 20), 10);
    // With no other window to repaint, the pixel at 20,20 keeps a's colour 10 after removal.
    System().RemoveWindow(a);
    EXPECT_EQ(ScreenAt(20, 20), 10);
    // Open again: it works the same.
    a->GetCanvas().Clear(13);
    // Reopening the same object paints its current canvas, now cleared to 13.
    System().AddWindow(a);
    EXPECT_EQ(ScreenAt(20, 20), 13);
}

TEST_F(WindowSystemTest, ThePumpRunsFiftyTimesASecondAndDeliversOneButtonChangePerPass)
{
    auto* a = Make<RecordingWindow>(100, 100, 200, 150, 1, 10);
    System().AddWindow(a);
    // Both buttons pressed within one pass period, and released together
    // (their releases come a hand's shortest press after the presses, again
    // within one pass period).
    Script().MoveTo(In(5000), 150, 150);
    Script().Press(In(5000));
    Script().Press(In(6000), platform::HostMouse::RightButton);
    Script().Release(In(7000));
    Script().Release(In(8000), platform::HostMouse::RightButton);
    // 300 ms of pumping gives room for the four button changes, one per pass.
    Pump(300000);
    ASSERT_EQ(a->log, (std::vector<std::string>{"enter 50,50", "move 50,50", "leftdown 50,50", "rightdown 50,50",
                                                "leftup 50,50", "rightup 50,50"}));
    // enter and move come in one pass with the first press; then one change
    // per pass, passes at least 20 ms apart.
    EXPECT_EQ(a->times[0], a->times[2]);
    // 19000 allows 1 ms of slack under the 20 ms pass period, since the pump advances in 1 ms
    // steps.
    for (int i = 3; i < 6; ++i)
        EXPECT_GE(a->times[i] - a->times[i - 1], 19000u) << i;
    // SetUp reset this counter, so zero means the pump made no unguarded read of the mouse queue.
    EXPECT_EQ(MouseEventQueue::UnguardedReads(), 0);
}

TEST_F(WindowSystemTest, MovementsBetweenPassesCollapseIntoOne)
{
    auto* a = Make<RecordingWindow>(100, 100, 200, 150, 1, 10);
    System().AddWindow(a);
    // The first 30 ms let a pass run before the moves are scripted.
    Pump(30000);
    for (int i = 0; i < 10; ++i)
        Script().MoveTo(In(1000 + 1000 * static_cast<std::uint64_t>(i)), 120 + i, 130);
    Pump(40000);
    // One pass took all ten records: only the last point is delivered.
    EXPECT_EQ(a->log, (std::vector<std::string>{"enter 29,30", "move 29,30"}));
}

TEST_F(WindowSystemTest, ClosingTheHoveredWindowSendsNoLeaveAndTheNextPassEntersTheOneBelow)
{
    auto* below = Make<RecordingWindow>(0, 0, 400, 400, 1, 10);
    auto* top = Make<RecordingWindow>(100, 100, 100, 100, 2, 11);
    System().AddWindow(below);
    System().AddWindow(top);
    Script().MoveTo(In(1000), 150, 150);
    Pump(50000);
    EXPECT_EQ(System().HoveredWindow(), top);
    // Removing the hovered window clears HoveredWindow at once and calls no MouseLeave on it.
    System().RemoveWindow(top);
    EXPECT_EQ(System().HoveredWindow(), nullptr);
    EXPECT_EQ(std::count(top->log.begin(), top->log.end(), "leave 50,50"), 0);
    // The new point lies in below, which sits at 0,0, so its window coordinates equal the screen
    // ones.
    Script().MoveTo(In(1000), 151, 150);
    Pump(50000);
    EXPECT_EQ(System().HoveredWindow(), below);
    ASSERT_GE(below->log.size(), 2u);
    EXPECT_EQ(below->log[below->log.size() - 2], "enter 151,150");
    EXPECT_EQ(below->log.back(), "move 151,150");
}

TEST_F(WindowSystemTest, AWindowThatKeepsTheMouseGetsClampedPointsAndNoOtherWindowIsEntered)
{
    // a spans 100..199 by 100..149, and b spans 300..399 by 100..199.
    auto* a = Make<HoldingWindow>(100, 100, 100, 50, 1, 10);
    auto* b = Make<RecordingWindow>(300, 100, 100, 100, 2, 11);
    System().AddWindow(a);
    System().AddWindow(b);
    Script().MoveTo(In(1000), 120, 120);
    Pump(30000);
    a->hold = true;
    // Relative to a this point is 150,200, which the held window receives clamped to its width 100
    // and height 50.
    Script().MoveTo(In(1000), 250, 300); // right of and below a, on no window
    Pump(30000);
    EXPECT_EQ(a->log.back(), "move 100,50") << "clamped to width and height";
    Script().MoveTo(In(1000), 350, 150); // onto b
    Pump(30000);
    // While a holds the mouse, b gets no enter even with the pointer over it.
    EXPECT_TRUE(b->log.empty());
    EXPECT_EQ(a->log.back(), "move 100,50");
    a->hold = false;
    // Once a lets go, the next move enters b at 351 - 300 = 51 and 150 - 100 = 50.
    Script().MoveTo(In(1000), 351, 150);
    Pump(30000);
    EXPECT_EQ(b->log.front(), "enter 51,50");
    EXPECT_EQ(System().HoveredWindow(), b);
}

TEST_F(WindowSystemTest, OpeningAWindowUnderThePointerEntersIt)
{
    auto* a = Make<RecordingWindow>(100, 100, 100, 100, 1, 10);
    System().AddWindow(a);
    Script().MoveTo(In(1000), 150, 160);
    Pump(30000);
    // b at 140,140 covers the pointer at 150,160, so AddWindow alone, with no pump, sends a leave
    // at 50,60 to a and an enter at 10,20 to b.
    auto* b = Make<RecordingWindow>(140, 140, 50, 50, 2, 11);
    System().AddWindow(b);
    EXPECT_EQ(a->log.back(), "leave 50,60");
    EXPECT_EQ(b->log, (std::vector<std::string>{"enter 10,20"}));
    EXPECT_EQ(System().HoveredWindow(), b);
}

} // namespace

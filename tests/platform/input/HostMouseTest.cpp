/*
 * Checks how host pointer input reaches the DOS side. Letterbox fits the picture into the window
 * at its own aspect ratio and centres it. WindowToPicture maps window pixels back into the
 * picture, clamping at the bars. ToDriverUnits scales a picture coordinate into a driver range.
 * HostMouse queues pointer records, merging movements, keeping button changes and dropping records
 * once full. The machine test runs a scripted pointer through the headless backend into the
 * machine's Pointer and the mouse driver, then checks that Reset clears it.
 */
#include "platform/input/HostMouse.h"

#include "platform/input/DosMouseDriver.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/video/HostView.h"
#include "platform/machine/Machine.h"
#include "tests/support/MachineTest.h"

namespace {

TEST(HostView, LetterboxKeepsTheAspectAndCentres)
{
    // Each case gives the window size, the picture size and the expected viewport.
    struct Case {
        int ww, wh, pw, ph;
        platform::HostViewport v;
    };
    // Scale is the smaller window-to-picture ratio. For 1920x1080 with 640x480, min(3, 2.25) =
    // 2.25 gives 1440x1080, centred at x (1920 - 1440) / 2 = 240. For 1000x500 with 640x400,
    // min(1.5625, 1.25) gives 800x500 at x 100. A zero size on either side gives an empty
    // viewport.
    const Case cases[] = {
        {640, 480, 640, 480, {0, 0, 640, 480}},
        {1280, 960, 640, 480, {0, 0, 1280, 960}},
        {1920, 1080, 640, 480, {240, 0, 1440, 1080}}, // bars left and right
        {800, 800, 640, 480, {0, 100, 800, 600}},      // bars above and below
        {1000, 500, 640, 400, {100, 0, 800, 500}},
        {0, 480, 640, 480, {0, 0, 0, 0}},
        {640, 480, 0, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const platform::HostViewport v = platform::Letterbox(c.ww, c.wh, c.pw, c.ph);
        EXPECT_EQ(v.x, c.v.x);
        EXPECT_EQ(v.y, c.v.y);
        EXPECT_EQ(v.width, c.v.width);
        EXPECT_EQ(v.height, c.v.height);
    }
}

TEST(HostView, WindowPixelsMapToPicturePixelsClampedAtTheBars)
{
    const platform::HostViewport v = platform::Letterbox(1920, 1080, 640, 480); // x 240..1679, scale 2.25
    struct Case {
        int wx, wy, px, py;
    };
    // Mapping divides the offset into the viewport by 2.25 and truncates: 242 gives 0.89, so 0,
    // and 243 gives 1.33, so 1. Points in the bars or off the window clamp, so 1919 gives 639 and
    // -50 gives 0. A y of 500 gives 222.
    const Case cases[] = {
        {240, 0, 0, 0},       {1679, 1079, 639, 479}, {960, 540, 320, 240},
        {0, 0, 0, 0},         {1919, 500, 639, 222},  {242, 2, 0, 0},
        {243, 3, 1, 1},       {-50, -50, 0, 0},
    };
    for (const Case& c : cases) {
        int px = -1;
        int py = -1;
        ASSERT_TRUE(platform::WindowToPicture(v, 640, 480, c.wx, c.wy, px, py));
        EXPECT_EQ(px, c.px) << c.wx;
        EXPECT_EQ(py, c.py) << c.wy;
    }
    int px = 0;
    int py = 0;
    // An empty viewport has nothing to map into, so the call reports failure.
    EXPECT_FALSE(platform::WindowToPicture(platform::HostViewport{}, 640, 480, 1, 1, px, py));
}

TEST(HostMouse, DriverUnitsSpanTheRange)
{
    using platform::HostMouse;
    // The result is the minimum plus position times range over size. For example, 1 of 640 across
    // 0..5120 gives 8, and 100 of 640 across 800..1600 gives 800 + 100 * 800 / 640 = 925. A zero
    // size or a maximum below the minimum returns the minimum.
    EXPECT_EQ(HostMouse::ToDriverUnits(0, 640, 0, 5120), 0);
    EXPECT_EQ(HostMouse::ToDriverUnits(1, 640, 0, 5120), 8);
    EXPECT_EQ(HostMouse::ToDriverUnits(639, 640, 0, 5120), 5112);
    EXPECT_EQ(HostMouse::ToDriverUnits(240, 480, 0, 3840), 1920);
    EXPECT_EQ(HostMouse::ToDriverUnits(100, 640, 800, 1600), 925);
    EXPECT_EQ(HostMouse::ToDriverUnits(700, 640, 0, 639), 639); // clamped
    EXPECT_EQ(HostMouse::ToDriverUnits(-3, 640, 0, 639), 0);
    EXPECT_EQ(HostMouse::ToDriverUnits(5, 0, 7, 9), 7);
    EXPECT_EQ(HostMouse::ToDriverUnits(5, 640, 9, 7), 9);
}

TEST(HostMouse, MovementsMergeButtonChangesQueueAndAFullQueueDrops)
{
    platform::HostMouse mouse;
    // A movement with unchanged buttons replaces the newest pending record. A push identical to
    // that record adds nothing, and any button change starts a new record. Seven pushes therefore
    // leave four records.
    mouse.Push({1, 10, 10, 0});
    mouse.Push({2, 11, 12, 0}); // merged into the first
    mouse.Push({3, 11, 12, 0}); // no change: ignored
    mouse.Push({4, 11, 12, platform::HostMouse::LeftButton});
    mouse.Push({5, 20, 20, platform::HostMouse::LeftButton});
    mouse.Push({6, 21, 20, platform::HostMouse::LeftButton}); // merged
    mouse.Push({7, 21, 20, 0});
    ASSERT_EQ(mouse.Pending(), 4);
    platform::HostMouseEvent e;
    const platform::HostMouseEvent expected[] = {
        {2, 11, 12, 0}, {4, 11, 12, 1}, {6, 21, 20, 1}, {7, 21, 20, 0}};
    for (const auto& x : expected) {
        ASSERT_TRUE(mouse.Take(e));
        EXPECT_EQ(e.time, x.time);
        EXPECT_EQ(e.x, x.x);
        EXPECT_EQ(e.y, x.y);
        EXPECT_EQ(e.buttons, x.buttons);
    }
    EXPECT_FALSE(mouse.Take(e));
    // A movement after the queue emptied is a record of its own.
    mouse.Push({8, 30, 30, 0});
    EXPECT_EQ(mouse.Pending(), 1);
    mouse.Take(e);

    // Odd values of i set the left button, so every push is a change and needs its own record. The
    // five beyond Capacity are counted as dropped, yet Buttons still follows the state of the last
    // push.
    for (int i = 0; i < platform::HostMouse::Capacity + 5; ++i)
        mouse.Push({9, 0, 0, static_cast<unsigned>(i & 1)});
    EXPECT_EQ(mouse.Pending(), platform::HostMouse::Capacity);
    EXPECT_EQ(mouse.Dropped(), 5);
    EXPECT_EQ(mouse.Buttons(), 0u); // the last state is still known
}

class HostMouseMachineTest : public testsupport::MachineTest {};

TEST_F(HostMouseMachineTest, ScriptedPointerArrivesAtItsTimeAndResetClearsIt)
{
    platform::Machine& machine = testsupport::TheMachine();
    EXPECT_FALSE(machine.Pointer().Present());
    // The record is due at 5000 µs with the right button held, so running 4000 µs leaves nothing
    // pending and no pointer present.
    testsupport::Headless().ScriptMouse(5000, 100, 50, platform::HostMouse::RightButton);
    machine.RunFor(4000);
    EXPECT_EQ(machine.Pointer().Pending(), 0);
    machine.RunFor(1000);
    EXPECT_TRUE(machine.Pointer().Present());
    // The mouse driver took the record at the poll point.
    EXPECT_EQ(machine.Pointer().Pending(), 0);
    EXPECT_EQ(machine.Mouse().Buttons(), platform::HostMouse::RightButton);
    EXPECT_EQ(machine.Pointer().X(), 100);
    EXPECT_EQ(machine.Pointer().Buttons(), platform::HostMouse::RightButton);
    // Reset clears presence and any queued records.
    machine.Reset();
    EXPECT_FALSE(machine.Pointer().Present());
    EXPECT_EQ(machine.Pointer().Pending(), 0);
}

} // namespace

/*
 * Exercises the window system's mouse: the bounded event queue, the button records, drawing and
 * erasing the cursor over a saved background, exclusion rectangles, banked screen access, drawing
 * through a cursor palette after a mode set, and the driver sensitivity across mode sets. The
 * fixture helpers are used in a fixed order: Backdrop lays colour 3 under everything, MoveTo
 * scripts a host move and runs the machine until it has arrived, and CursorAt and Clean then read
 * back a 4 x 4 block of the screen. Each check depends on the backdrop colour 3 being what lies
 * under the cursor.
 */
#include "display/windows/Mouse.h"

#include "display/canvas/Palette.h"
#include "tests/display/windows/WindowTest.h"

namespace {

using namespace windowtest;

class MouseTest : public WindowTest {
protected:
    Mouse& TheMouse() { return System().GetMouse(); }
    // A full-screen window of colour 3 under everything.
    void Backdrop()
    {
        // The window stays behind every other window, so its colour 3 is the value that Clean and
        // CursorAt expect wherever the cursor is not drawn.
        System().AddWindow(Make<RecordingWindow>(0, 0, 640, 480, 99, 3, Window::StaysBehind));
    }
    void MoveTo(int x, int y)
    {
        // The move is scheduled 1000 ahead and the machine runs for 2000, so the move has been
        // delivered and the cursor redrawn before the caller reads the screen.
        Script().MoveTo(In(1000), x, y);
        Machine().RunFor(2000);
    }
    // Whether the 4 x 4 cursor (transparent bottom-right pixel) is at (x, y).
    bool CursorAt(int x, int y)
    {
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                // The bottom-right pixel of the image is transparent, so the backdrop colour shows
                // through there.
                const std::uint8_t expected = (i == 3 && j == 3) ? 3 : CursorColour;
                if (ScreenAt(x + i, y + j) != expected)
                    return false;
            }
        return true;
    }
    // True only when all 16 pixels show the backdrop, meaning no cursor is drawn there and no part
    // of an old one was left behind.
    bool Clean(int x, int y)
    {
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                if (ScreenAt(x + i, y + j) != 3)
                    return false;
        return true;
    }
};

TEST_F(MouseTest, TheQueueKeepsSixtyFourRecordsInOrderAndDropsTheRest)
{
    // 70 moves, 1000 apart, at x = 10 to 79; running for 100000 delivers all of them.
    for (int i = 0; i < 70; ++i)
        Script().MoveTo(In(1000 + 1000 * static_cast<std::uint64_t>(i)), 10 + i, 20);
    Machine().RunFor(100000);
    EXPECT_EQ(TheMouse().Queue().Capacity(), 64u);
    for (int i = 0; i < 64; ++i) {
        ASSERT_TRUE(TheMouse().HasEvents());
        std::int32_t x, y, left, right, middle;
        // GetEvent returns 1 when it took a record from the queue.
        EXPECT_EQ(TheMouse().GetEvent(x, y, left, right, middle), 1);
        EXPECT_EQ(x, 10 + i) << "record " << i;
        EXPECT_EQ(y, 20);
        // No button was pressed, and an up button reads as 1.
        EXPECT_EQ(left, 1);
    }
    EXPECT_FALSE(TheMouse().HasEvents()) << "records 65 to 70 were dropped";
    // The position itself followed every event.
    EXPECT_EQ(TheMouse().X(), 79);
    std::int32_t x = 0, y = 0, left = 0, right = 0, middle = 0;
    // On an empty queue GetEvent returns 0 but still fills in the current position and buttons.
    EXPECT_EQ(TheMouse().GetEvent(x, y, left, right, middle), 0);
    EXPECT_EQ(x, 79) << "an empty queue yields the current state";
    EXPECT_EQ(left, 1);
    // Every read in this test went through the queue's own accessors, so the static count of
    // unguarded reads stays at zero.
    EXPECT_EQ(MouseEventQueue::UnguardedReads(), 0);
}

TEST_F(MouseTest, ButtonRecordsFollowTheMaskBitsAndIgnoreTheMiddleButton)
{
    Script().MoveTo(In(1000), 30, 40);
    Script().Press(In(2000));
    Script().Press(In(3000), platform::HostMouse::MiddleButton);
    Script().Press(In(4000), platform::HostMouse::RightButton);
    Script().Release(In(5000));
    // The left button's release comes a hand's shortest press after it went
    // down.
    Machine().RunFor(6000 + platform::Machine::MinimumPress);
    struct Expected {
        int left, right;
    };
    // A button reads 0 while it is down. Move: both up (1, 1); left press (0, 1); the middle press
    // adds no record; right press (0, 0); left release (1, 0). That makes four records.
    const Expected expected[] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    for (const Expected& e : expected) {
        std::int32_t x, y, left, right, middle;
        ASSERT_EQ(TheMouse().GetEvent(x, y, left, right, middle), 1);
        EXPECT_EQ(left, e.left);
        EXPECT_EQ(right, e.right);
        EXPECT_EQ(middle, 1) << "the middle button is not reported";
        EXPECT_EQ(x, 30);
    }
    EXPECT_FALSE(TheMouse().HasEvents());
}

TEST_F(MouseTest, TheCursorIsDrawnMovedAndTakenOff)
{
    Backdrop();
    MoveTo(100, 50);
    EXPECT_TRUE(Clean(100, 50)) << "no image yet: nothing drawn";
    TheMouse().ShowCursor();
    EXPECT_TRUE(Clean(100, 50));
    // The cursor is already shown, so setting the image draws it at once at the current position.
    TheMouse().SetCursorImage("cursor.img", 0, 0);
    EXPECT_TRUE(CursorAt(100, 50));
    MoveTo(200, 60);
    EXPECT_TRUE(Clean(100, 50)) << "the background came back";
    EXPECT_TRUE(CursorAt(200, 60));

    TheMouse().HideCursor();
    TheMouse().HideCursor();
    EXPECT_TRUE(Clean(200, 60));
    TheMouse().ShowCursor(); // hiding is a flag, not a count
    EXPECT_TRUE(CursorAt(200, 60));

    // A new hot spot leaves the image where it is and moves the position.
    TheMouse().SetCursorImage("cursor.img", 2, 3);
    EXPECT_TRUE(CursorAt(200, 60));
    // The reported position is the image corner plus the hot spot: 200 + 2 = 202 and 60 + 3 = 63.
    EXPECT_EQ(TheMouse().X(), 202);
    EXPECT_EQ(TheMouse().Y(), 63);
    MoveTo(300, 70);
    EXPECT_TRUE(CursorAt(300, 70));
    // MoveTo places the image at (300, 70); the position reads 302 because the hot spot is still
    // (2, 3).
    EXPECT_EQ(TheMouse().X(), 302);

    // The busy cursor's far hot spot: the image stays, the position leaves
    // every window.
    TheMouse().SetCursorImage("cursor.img", 4096, 4096);
    EXPECT_TRUE(CursorAt(300, 70));
    EXPECT_EQ(TheMouse().X(), 300 + 4096);

    TheMouse().SetPosition(400, 80); // moves the drawn image at once (here off the screen)
    // The position is now (400, 80) with the far hot spot, so the image corner lies far off the
    // screen and nothing shows at either place.
    EXPECT_TRUE(Clean(300, 70));
    EXPECT_TRUE(Clean(400, 80));
    EXPECT_EQ(TheMouse().X(), 400);
}

TEST_F(MouseTest, AnExclusionTakesTheCursorOffWhileItOverlaps)
{
    Backdrop();
    TheMouse().SetCursorImage("cursor.img", 0, 0);
    TheMouse().ShowCursor();
    MoveTo(100, 100);
    ASSERT_TRUE(CursorAt(100, 100));

    // BeginExclude returns 1, and because the rectangle overlaps the cursor it erases the cursor
    // at once.
    EXPECT_EQ(TheMouse().BeginExclude(Rect(120, 120, 130, 130)), 1); // within the 32 x 32 cursor rectangle
    EXPECT_EQ(TheMouse().TakenOff(), 1);
    EXPECT_TRUE(Clean(100, 100));
    EXPECT_EQ(TheMouse().BeginExclude(Rect(0, 0, 1, 1)), 0) << "one at a time";

    // With the exclusion still open, the cursor is drawn again as soon as its rectangle no longer
    // overlaps the excluded one.
    MoveTo(200, 200); // off the rectangle: shown again
    EXPECT_TRUE(CursorAt(200, 200));
    EXPECT_EQ(TheMouse().TakenOff(), 0);
    MoveTo(110, 110); // onto it: off again
    EXPECT_TRUE(Clean(110, 110));
    EXPECT_TRUE(Clean(200, 200));

    // Closing the exclusion redraws the cursor where it stands. A second EndExclude returns 0
    // because none is open.
    EXPECT_EQ(TheMouse().EndExclude(), 1);
    EXPECT_TRUE(CursorAt(110, 110));
    EXPECT_EQ(TheMouse().EndExclude(), 0);
}

TEST_F(MouseTest, NoCursorMovementWhileTheScreenIsInBankedAccess)
{
    Backdrop();
    TheMouse().SetCursorImage("cursor.img", 0, 0);
    TheMouse().ShowCursor();
    MoveTo(100, 100);
    // While banked access is open, moves are held back: neither the position nor the drawn image
    // changes.
    VideoDriver::Instance().BeginBankedAccess();
    MoveTo(150, 150);
    EXPECT_EQ(TheMouse().X(), 100) << "the position waits too";
    EXPECT_TRUE(CursorAt(100, 100));
    VideoDriver::Instance().EndBankedAccess();
    // Once banked access has ended, the next move erases the old image and draws the new one.
    MoveTo(160, 160);
    EXPECT_TRUE(Clean(100, 100));
    EXPECT_TRUE(CursorAt(160, 160));
}

TEST_F(MouseTest, A16BitModeDrawsThroughTheCursorPalette)
{
    ASSERT_EQ(System().SetVideoMode(7), 1);
    TheMouse().SetCursorImage("cursor.img", 0, 0);
    TheMouse().ShowCursor();
    MoveTo(50, 50);
    EXPECT_FALSE(TheMouse().OnScreen()) << "without a palette nothing is drawn";
    auto* palette = new Palette;
    // Full red packs into 5-6-5 as 31 << 11 = 0xF800, the value read back below.
    palette->SetColour(CursorColour, 255, 0, 0);
    TheMouse().SetCursorPalette(palette);
    MoveTo(60, 60);
    ASSERT_TRUE(TheMouse().OnScreen());
    VideoDriver& video = VideoDriver::Instance();
    // 8 bytes per row hold four 2-byte pixels. The offset 3 * 8 + 6 is row 3, pixel 3, the
    // transparent corner.
    PixelBuffer buffer(8, 4);
    Canvas canvas(&buffer, 0, 0, 4, 4);
    video.ReadScreen(canvas, 0, 0, 4, 4, 60, 60);
    EXPECT_EQ(displaytest::Get16(buffer.Pixels()), 0xF800);
    EXPECT_EQ(displaytest::Get16(buffer.Pixels() + 3 * 8 + 6), 0) << "index 0 is transparent";
    MoveTo(100, 60);
    video.ReadScreen(canvas, 0, 0, 4, 4, 60, 60);
    EXPECT_EQ(displaytest::Get16(buffer.Pixels()), 0) << "erased";
    // TakeCursorPalette returns the pointer that was set, and the test deletes it only after
    // taking it back.
    EXPECT_EQ(TheMouse().TakeCursorPalette(), palette);
    delete palette;
}

TEST_F(MouseTest, AModeSetDoesNotPasteTheOldSaveUnderBack)
{
    Backdrop();
    TheMouse().SetCursorImage("cursor.img", 0, 0);
    TheMouse().ShowCursor();
    MoveTo(100, 100);
    ASSERT_TRUE(CursorAt(100, 100));
    // The 8-bit save-under (colour 3) must not land on the cleared 16-bit
    // screen when the cursor moves on.
    ASSERT_EQ(System().SetVideoMode(7), 1);
    auto* palette = new Palette;
    palette->SetColour(CursorColour, 255, 255, 255);
    TheMouse().SetCursorPalette(palette);
    MoveTo(300, 300);
    VideoDriver& video = VideoDriver::Instance();
    PixelBuffer buffer(8, 4);
    Canvas canvas(&buffer, 0, 0, 4, 4);
    video.ReadScreen(canvas, 0, 0, 4, 4, 100, 100);
    // The 32 bytes are 4 x 4 pixels of 2 bytes each. All are zero, so the old 8-bit background was
    // not written back at (100, 100).
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(buffer.Pixels()[i], 0) << i;
    video.ReadScreen(canvas, 0, 0, 4, 4, 300, 300);
    // White in 5-6-5 is all bits set, 0xFFFF.
    EXPECT_EQ(displaytest::Get16(buffer.Pixels()), 0xFFFF);
}

TEST_F(MouseTest, RepeatedModeSetsKeepTheDriverSensitivity)
{
    for (int i = 0; i < 6; ++i) {
        // Alternates between modes 7 and 2 six times; i = 5 is the last pass, so mode 2 is the
        // last one set.
        ASSERT_EQ(System().SetVideoMode(i % 2 ? 2 : 7), 1);
        EXPECT_EQ(Machine().Mouse().HorizontalSensitivity(), 400);
        EXPECT_EQ(Machine().Mouse().VerticalSensitivity(), 400);
    }
    // Mode 99 is refused with 0, and the mode stays 2 from the last pass of the loop.
    EXPECT_EQ(System().SetVideoMode(99), 0);
    EXPECT_EQ(System().Mode(), 2) << "a failed mode set changes nothing";
}

} // namespace

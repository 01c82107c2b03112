#include "platform/input/DosMouseDriver.h"

#include "platform/machine/Cpu.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/HostMouse.h"
#include "platform/machine/Machine.h"
#include "platform/input/MouseScript.h"
#include "tests/support/MachineTest.h"

#include <vector>

using testsupport::Headless;
using testsupport::TheMachine;

namespace {

struct Call {
    std::uint16_t ax, bx, cx, dx, si, di;
    std::uint64_t time;
    bool interruptsOn;
};
std::vector<Call> calls;

void Handler(platform::DpmiRegisters& regs)
{
    calls.push_back(Call{regs.AX(), regs.BX(), regs.CX(), regs.DX(), regs.SI(), regs.DI(),
                         TheMachine().EventTime(), TheMachine().InterruptsEnabled()});
}

platform::DpmiRegisters Int33(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0,
                              platform::InterruptRoutine routine = nullptr)
{
    platform::DpmiRegisters regs;
    regs.SetAX(ax);
    regs.SetBX(bx);
    regs.SetCX(cx);
    regs.SetDX(dx);
    regs.routine = routine;
    platform::SoftwareInterrupt(0x33, regs);
    return regs;
}

class DosMouseDriverTest : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        calls.clear();
    }
    platform::DosMouseDriver& Driver() { return TheMachine().Mouse(); }
};

TEST_F(DosMouseDriverTest, ResetCountersRangesAndSensitivity)
{
    platform::DpmiRegisters r = Int33(0x00);
    EXPECT_EQ(r.AX(), 0xFFFF);
    EXPECT_EQ(r.BX(), 3);
    EXPECT_EQ(Driver().ShowCount(), -1);
    r = Int33(0x03);
    EXPECT_EQ(r.CX(), 319); // the middle of the screen
    EXPECT_EQ(r.DX(), 239);

    Int33(0x01);
    Int33(0x01); // the counter stops at 0 (shown)
    EXPECT_EQ(Driver().ShowCount(), 0);
    Int33(0x02);
    Int33(0x02);
    EXPECT_EQ(Driver().ShowCount(), -2);

    Int33(0x07, 0, 5120, 8); // bounds in either order
    Int33(0x08, 0, static_cast<std::uint16_t>(-16), 3840);
    EXPECT_EQ(Driver().XMin(), 8);
    EXPECT_EQ(Driver().XMax(), 5120);
    EXPECT_EQ(Driver().YMin(), -16);
    Int33(0x04, 0, 9000, static_cast<std::uint16_t>(-100)); // clamped to the range
    r = Int33(0x03);
    EXPECT_EQ(r.CX(), 5120);
    EXPECT_EQ(static_cast<std::int16_t>(r.DX()), -16);
    Int33(0x07, 0, 100, 200); // a new range pulls the pointer in
    EXPECT_EQ(Driver().X(), 200);

    r = Int33(0x1B);
    EXPECT_EQ(r.BX(), 50);
    EXPECT_EQ(r.CX(), 50);
    EXPECT_EQ(r.DX(), 50);
    Int33(0x1A, 400, 401, 30);
    r = Int33(0x1B);
    EXPECT_EQ(r.BX(), 400);
    EXPECT_EQ(r.CX(), 401);
    EXPECT_EQ(r.DX(), 30);
    Int33(0x0E);
    EXPECT_FALSE(Driver().LightPen());

    // The software reset restores the defaults and drops the handler.
    Int33(0x0C, 0, 0x1F, 0, Handler);
    EXPECT_EQ(Driver().Handler(), &Handler);
    r = Int33(0x21);
    EXPECT_EQ(r.AX(), 0xFFFF);
    EXPECT_EQ(Driver().Handler(), nullptr);
    EXPECT_EQ(Driver().HorizontalSensitivity(), 50);
    EXPECT_EQ(Driver().XMax(), 639);
}

TEST(DosMouseDriverUnits, PixelsShareTheRangeEvenly)
{
    struct Case {
        int pixel, pixels, min, max, units;
    };
    const Case cases[] = {
        {0, 640, 0, 639, 0},     {639, 640, 0, 639, 639}, {320, 640, 8, 5120, 2564},
        {639, 640, 8, 5120, 5113}, {0, 640, 8, 5120, 8},  {700, 640, 0, 639, 639},
        {-5, 640, 0, 639, 0},    {10, 640, 0, 0, 0},      {10, 0, 3, 9, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::DosMouseDriver::ToDriverUnits(c.pixel, c.pixels, c.min, c.max), c.units) << c.pixel;
}

TEST_F(DosMouseDriverTest, WithoutADriverTheResetAnswersZero)
{
    Driver().SetInstalled(false);
    platform::DpmiRegisters r = Int33(0x00);
    EXPECT_EQ(r.AX(), 0);
    EXPECT_EQ(r.BX(), 0);
    r = Int33(0x1B, 7, 8, 9);
    EXPECT_EQ(r.BX(), 7) << "registers left as they are";
}

TEST_F(DosMouseDriverTest, HostPixelsBecomeDriverUnitsAndEventsCallTheHandler)
{
    Int33(0x00);
    Int33(0x07, 0, 8, 5120); // 8 units per pixel, as the system sets it
    Int33(0x08, 0, 8, 3840);
    Int33(0x0C, 0, 0x1F, 0, Handler);
    platform::MouseScript script(Headless());
    script.MoveTo(10000, 320, 240);
    script.Press(20000);
    script.Press(30000, platform::HostMouse::MiddleButton); // not in the mask
    script.Release(40000, platform::HostMouse::MiddleButton);
    script.Release(50000);
    script.Press(60000, platform::HostMouse::RightButton);
    TheMachine().RunFor(200000);

    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].ax, 0x01);
    EXPECT_EQ(calls[0].cx, 8 + 320 * 5113 / 640);
    EXPECT_EQ(calls[0].dx, 8 + 240 * 3833 / 480);
    EXPECT_EQ(calls[0].cx / 8, 320);
    EXPECT_EQ(calls[0].dx / 8, 240);
    EXPECT_EQ(calls[0].time, 10000u);
    EXPECT_FALSE(calls[0].interruptsOn) << "called from the interrupt";
    EXPECT_EQ(calls[1].ax, 0x02);
    EXPECT_EQ(calls[1].bx, 1);
    EXPECT_EQ(calls[1].time, 20000u);
    EXPECT_EQ(calls[2].ax, 0x04);
    EXPECT_EQ(calls[2].bx, 0);
    EXPECT_EQ(calls[2].time, 20000u + platform::Machine::MinimumPress) << "a hand's shortest press";
    EXPECT_EQ(calls[3].ax, 0x08); // behind the release, in order
    EXPECT_EQ(calls[3].bx, 2);
    EXPECT_EQ(Driver().Buttons(), 2u);
    // The motion counters count the pixels moved from the screen's middle
    // (319, 239), not the range's units.
    EXPECT_EQ(calls[0].si, 1);
    EXPECT_EQ(calls[0].di, 1);
}

TEST_F(DosMouseDriverTest, EventsWaitWhileInterruptsAreOff)
{
    Int33(0x00);
    Int33(0x0C, 0, 0x1F, 0, Handler);
    platform::MouseScript(Headless()).Click(1000, 100, 100, 1000);
    platform::DisableInterrupts();
    TheMachine().Delay(5000);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Driver().Buttons(), 0u) << "the position and buttons change at the delivery";
    EXPECT_EQ(Driver().Pending(), 3);
    platform::EnableInterrupts();
    ASSERT_EQ(calls.size(), 2u) << "the release waits until the press could be seen";
    EXPECT_EQ(calls[0].ax, 0x01);
    EXPECT_EQ(calls[1].ax, 0x02);
    TheMachine().RunFor(platform::Machine::MinimumPress);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].ax, 0x04);
    EXPECT_EQ(calls[2].time, 5000u + platform::Machine::MinimumPress) << "after the press came in";
}

TEST_F(DosMouseDriverTest, ADragMovesInStepsWithTheButtonHeld)
{
    Int33(0x00);
    Int33(0x07, 0, 0, 639);
    Int33(0x08, 0, 0, 479);
    Int33(0x0C, 0, 0x1F, 0, Handler);
    platform::MouseScript(Headless()).Drag(0, 10, 10, 50, 30, 40000, 4);
    // A drag shorter than a hand's press is released 0.1 s after its press.
    TheMachine().RunFor(150000);
    // move, press, four moves, release
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[1].ax, 0x02);
    for (int i = 2; i < 6; ++i) {
        EXPECT_EQ(calls[i].ax, 0x01);
        EXPECT_EQ(calls[i].bx, 1);
    }
    EXPECT_EQ(calls[5].cx, 50);
    EXPECT_EQ(calls[5].dx, 30);
    EXPECT_EQ(calls[6].ax, 0x04);
}

// A click whose press and release the host hands over together (a
// touchpad's tap, a synthetic click): the handler is told of the press and
// then of the release, once each and in order, and between them function 03h
// shows the button down for as long as a hand holds it at the least, so that
// a program that polls the buttons in its waiting loop sees the click.
TEST_F(DosMouseDriverTest, AClickHandedOverAtOnceKeepsItsButtonDownForAHandsPress)
{
    struct Case {
        unsigned button;
        std::uint16_t pressed, released;
    };
    for (const Case c : {Case{platform::HostMouse::LeftButton, 0x02, 0x04},
                         Case{platform::HostMouse::RightButton, 0x08, 0x10}}) {
        SCOPED_TRACE(c.button);
        testsupport::ResetMachine();
        calls.clear();
        Int33(0x00);
        Int33(0x0C, 0, 0x1F, 0, Handler);
        platform::MouseScript(Headless()).Click(10000, 100, 100, 0, c.button);
        TheMachine().RunFor(11000);
        EXPECT_EQ(Int33(0x03).BX(), c.button) << "down after the poll that took the click in";
        TheMachine().RunFor(90000);
        EXPECT_EQ(Int33(0x03).BX(), c.button) << "still down 0.1 s after the press";
        TheMachine().RunFor(20000);
        EXPECT_EQ(Int33(0x03).BX(), 0);
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].ax, 0x01);
        EXPECT_EQ(calls[1].ax, c.pressed);
        EXPECT_EQ(calls[1].time, 10000u);
        EXPECT_EQ(calls[2].ax, c.released);
        EXPECT_EQ(calls[2].time, 10000u + platform::Machine::MinimumPress);
    }
}

// In a program that runs frames the shortest click lasts until the next
// frame read it: a press taken in while a frame ends (FrameDone) is released
// when the next one ends, one taken in within a frame (after its reading,
// maybe) when the second one ends. A longer press keeps its own length.
TEST_F(DosMouseDriverTest, WhileFramesRunAShortClickLastsUntilTheNextFrameReadIt)
{
    Int33(0x00);
    Int33(0x0C, 0, 0x1F, 0, Handler);
    platform::Machine& m = TheMachine();
    // Frames of 30 ms from 0: the click at 10 ms comes in during the first
    // frame's end.
    platform::MouseScript script(Headless());
    script.Click(10000, 100, 100, 0);
    m.FrameDone();
    EXPECT_EQ(Int33(0x03).BX(), 1u) << "the next frame reads the button down";
    m.FrameDone();
    EXPECT_EQ(Int33(0x03).BX(), 0u);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].ax, 0x02);
    EXPECT_EQ(calls[2].ax, 0x04);

    // A click taken in within the frame (time passes there: a slow file
    // read): released at the end of the second frame after it.
    calls.clear();
    script.Click(m.Now() + 1000, 100, 100, 0, platform::HostMouse::RightButton);
    m.Delay(5000);
    EXPECT_EQ(Int33(0x03).BX(), 2u);
    m.FrameDone();
    EXPECT_EQ(Int33(0x03).BX(), 2u) << "this frame may have read before the click";
    m.FrameDone();
    EXPECT_EQ(Int33(0x03).BX(), 0u);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].ax, 0x08);
    EXPECT_EQ(calls[1].ax, 0x10);

    // A press held over a frame's end is released as the host releases it.
    calls.clear();
    const std::uint64_t at = m.Now() + 2000;
    script.Click(at, 100, 100, 40000);
    for (int i = 0; i < 3; ++i)
        m.FrameDone();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].ax, 0x04);
    EXPECT_EQ(calls[1].time, at + 40000);
}

TEST_F(DosMouseDriverTest, MotionCountersSinceTheLastRead)
{
    Int33(0x00);
    platform::MouseScript script(Headless());
    script.MoveTo(1000, 330, 230); // from the middle (319, 239): +11, -9
    // Function 0Bh is a poll point: the record due by now comes in first.
    Headless().LetTimePass(1000);
    platform::DpmiRegisters r = Int33(0x0B);
    EXPECT_EQ(static_cast<std::int16_t>(r.CX()), 11);
    EXPECT_EQ(static_cast<std::int16_t>(r.DX()), -9);
    r = Int33(0x0B);
    EXPECT_EQ(r.CX(), 0) << "counted since the last read";
    EXPECT_EQ(r.DX(), 0);
    script.MoveTo(2000, 300, 250).MoveTo(3000, 310, 240);
    Headless().LetTimePass(2000);
    r = Int33(0x0B);
    EXPECT_EQ(static_cast<std::int16_t>(r.CX()), -20);
    EXPECT_EQ(static_cast<std::int16_t>(r.DX()), 10);
    Int33(0x00);
    r = Int33(0x0B);
    EXPECT_EQ(r.CX(), 0) << "the reset clears the counters";
}

// The counters count the host's pixels, whatever the range: a program that
// moves its own pointer by them follows the host's pointer. A new picture
// size scales the last position first.
TEST_F(DosMouseDriverTest, MotionCountersCountPixelsOfThePictureShown)
{
    Int33(0x00);
    Int33(0x07, 0, 0, 1279); // two units a pixel
    Int33(0x08, 0, 0, 199);  // 200 units on 480 pixels
    platform::MouseScript script(Headless());
    script.MoveTo(1000, 329, 249); // from the middle (319, 239): +10, +10 pixels
    Headless().LetTimePass(1000);
    platform::DpmiRegisters r = Int33(0x0B);
    EXPECT_EQ(static_cast<std::int16_t>(r.CX()), 10);
    EXPECT_EQ(static_cast<std::int16_t>(r.DX()), 10);
    EXPECT_EQ(Int33(0x03).CX(), 658) << "the position stays in the range's units";

    // The picture becomes 320 x 200: (329, 249) is then (164, 103).
    TheMachine().Pointer().SetScreenSize(320, 200);
    script.MoveTo(2000, 170, 100);
    Headless().LetTimePass(1000);
    r = Int33(0x0B);
    EXPECT_EQ(static_cast<std::int16_t>(r.CX()), 6);
    EXPECT_EQ(static_cast<std::int16_t>(r.DX()), -3);

    Int33(0x00); // a reset keeps where the hand is
    script.MoveTo(3000, 172, 101);
    Headless().LetTimePass(1000);
    r = Int33(0x0B);
    EXPECT_EQ(static_cast<std::int16_t>(r.CX()), 2);
    EXPECT_EQ(static_cast<std::int16_t>(r.DX()), 1);
}

} // namespace

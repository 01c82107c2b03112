/*
 * Tests the SYSTEM input and timer layer on a simulated machine. SYSTEM_Init takes over the timer
 * interrupt at 60 Hz, the keyboard vector and the mouse driver's callback. The handlers then turn
 * scripted input into KZEV events, and SYSTEM_Exit must hand every vector, rate and buffer back.
 * Time moves only through RunTo, LetTimePass or waits, all counted in microseconds, so tick
 * numbers can be worked out with TickTime. The fixture runs SYSTEM_Exit after each test, so a test
 * may leave the layer started; keyboard handling stays off unless a test clears
 * SYSTEM_Pointer.options.
 */
#include "setup/support/SystemInterrupts.h"

#include "setup/support/BaseMemory.h"
#include "setup/support/SystemPointer.h"
#include "tests/setup/SetupTest.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/DosMouseDriver.h"
#include "platform/input/MouseScript.h"
#include "platform/machine/LittleEndian.h"
#include "platform/machine/Machine.h"
#include "platform/machine/TimerChip.h"

#include <string>
#include <vector>

using testsupport::Headless;
using testsupport::TheMachine;

namespace {

// Tick n of the 60 Hz timer started at time 0 falls due at
// n x 19886 / 1193182 s.
std::uint64_t TickTime(std::uint64_t n)
{
    // Multiplying before dividing keeps the fraction. For tick 60 this gives 60 x 19886 x 1 000
    // 000 / 1193182 = 999 981 µs, so one second holds 60 ticks.
    return n * 19886 * 1000000 / 1193182;
}

std::uint32_t BiosTicks()
{
    // The 32-bit tick count the BIOS keeps at 0040:006C, read little-endian from conventional
    // memory.
    return platform::Get32(platform::ConventionalMemory::Instance().HostPointer(0x46C, 4));
}

class SystemInterruptsTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        SYSTEM_Pointer.options = SYSTEM_OPTION_NO_KEYBOARD; // as setup runs it
    }

    void TearDown() override
    {
        // Exit runs before the base teardown, so the layer gives back its vectors and buffers
        // first.
        SYSTEM_Exit();
        SetupTest::TearDown();
    }

    // The types of the events taken so far.
    static std::vector<std::int32_t> Types()
    {
        std::vector<std::int32_t> types;
        KZEV_Event e;
        // Drains the queue: KZEV_GetEvent returns 1 while it took an event, so a later call sees
        // only newer events.
        while (KZEV_GetEvent(&e) == 1)
            types.push_back(e.type);
        return types;
    }

    static void RunTo(std::uint64_t time)
    {
        // Only runs forward. A time already passed leaves the machine alone instead of
        // underflowing the unsigned difference.
        if (time > TheMachine().Now())
            TheMachine().RunFor(time - TheMachine().Now());
    }
};

TEST_F(SystemInterruptsTest, TwoClicksInTimeMakeADoubleClick)
{
    ASSERT_EQ(SYSTEM_Init(), 1);
    platform::MouseScript mouse(Headless());
    // The second press at 200 ms (tick 12) comes 3 ticks after the first release at tick 9, far
    // inside the 20 ticks a single click waits.
    mouse.Press(100000).Release(150000).Press(200000).Release(250000); // ticks 6 to 15
    RunTo(1000000);
    EXPECT_EQ(Types(), (std::vector<std::int32_t>{KZEV_LEFT_DOWN, KZEV_LEFT_UP, KZEV_LEFT_DOWN, KZEV_LEFT_DOUBLE,
                                                 KZEV_LEFT_UP, KZEV_LEFT_RELEASE}))
        << "no click: the first release's prepared event gave way to the second";

    // The right button goes through the same sequence and yields its own event types.
    mouse.Press(1000000, platform::HostMouse::RightButton)
        .Release(1050000, platform::HostMouse::RightButton)
        .Press(1100000, platform::HostMouse::RightButton)
        .Release(1150000, platform::HostMouse::RightButton);
    RunTo(2000000);
    EXPECT_EQ(Types(), (std::vector<std::int32_t>{KZEV_RIGHT_DOWN, KZEV_RIGHT_UP, KZEV_RIGHT_DOWN,
                                                 KZEV_RIGHT_DOUBLE, KZEV_RIGHT_UP, KZEV_RIGHT_RELEASE}));
}

TEST_F(SystemInterruptsTest, ASingleClickIsDecidedAfterTwentyTicks)
{
    ASSERT_EQ(SYSTEM_Init(), 1);
    // 5 ms is before the first tick at about 16 667 µs, so the press counts at tick 0; the release
    // at 60 ms falls at tick 3.
    platform::MouseScript(Headless()).Press(5000).Release(60000); // the press at tick 0
    // One microsecond short of tick 21: twenty ticks have passed, and only the down and up events
    // exist.
    RunTo(TickTime(21) - 1);
    EXPECT_EQ(SYSTEM_GetTicks(), 20u);
    EXPECT_EQ(Types(), (std::vector<std::int32_t>{KZEV_LEFT_DOWN, KZEV_LEFT_UP}));
    // At tick 21 the pending click is delivered, followed by the release event.
    RunTo(TickTime(21));
    EXPECT_EQ(SYSTEM_GetTicks(), 21u);
    KZEV_Event click, release;
    ASSERT_EQ(KZEV_GetEvent(&click), 1);
    ASSERT_EQ(KZEV_GetEvent(&release), 1);
    EXPECT_EQ(click.type, KZEV_LEFT_CLICK);
    EXPECT_EQ(release.type, KZEV_LEFT_RELEASE);
    EXPECT_EQ(click.x, 319) << "the position at the press";
    EXPECT_EQ(click.y, 239);
    EXPECT_EQ(click.states, KZEV_STATE_LEFT) << "prepared after the button counted as down";
    EXPECT_EQ(release.states, 0u) << "prepared after it counted as up";
    RunTo(2000000);
    // A further idle second brings no events: nothing else was prepared.
    EXPECT_TRUE(Types().empty());
}

// After a press the click comes early when the pointer moves 2 or more
// pixels to the left or upward, at the next tick; other moves do not hurry it.
TEST_F(SystemInterruptsTest, AMoveLeftOrUpDeliversThePendingClick)
{
    struct Case {
        int dx, dy;
        bool early;
    };
    const Case cases[] = {{-3, 0, true}, {3, 0, false}, {0, -2, true}, {0, -1, false}, {0, 5, false}, {-2, 7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        ASSERT_EQ(SYSTEM_Init(), 1);
        const std::uint64_t t0 = TheMachine().Now();
        platform::MouseScript mouse(Headless());
        mouse.MoveTo(t0 + 1000, 300, 200); // the first event sets the counters' reference
        mouse.Press(t0 + 5000);
        // The move at 40 ms falls after tick 2 (about 33 333 µs) and before tick 3 (about 50 000
        // µs).
        mouse.MoveTo(t0 + 40000, 300 + c.dx, 200 + c.dy);
        RunTo(t0 + 40000);
        // Motion is applied as a difference from the reference, starting from the pointer's
        // initial (319, 239).
        EXPECT_EQ(SYSTEM_Pointer.x, 319 + c.dx);
        EXPECT_EQ(SYSTEM_Pointer.y, 239 + c.dy);
        EXPECT_EQ(Types(), (std::vector<std::int32_t>{KZEV_LEFT_DOWN}));
        // The next tick (tick 3 of the timer loaded at t0).
        RunTo(t0 + TickTime(3));
        // Only moves of -2 or less on either axis are early: (-2, 7) qualifies through its
        // leftward part, while (0, -1) is too small.
        if (c.early)
            EXPECT_EQ(Types(), (std::vector<std::int32_t>{KZEV_LEFT_CLICK}));
        else
            EXPECT_TRUE(Types().empty());
        // Releases, lets the click settle, empties the queue and stops, so the next case starts a
        // fresh SYSTEM_Init with its own t0.
        mouse.Release(TheMachine().Now() + 1000);
        RunTo(TheMachine().Now() + 500000);
        KZEV_FlushEvents();
        SYSTEM_Exit();
    }
}

TEST_F(SystemInterruptsTest, TheBiosTimerRunsFifteenTimesASecond)
{
    ASSERT_EQ(SYSTEM_Init(), 1);
    // 0x4DAE is 19886, the divisor TickTime assumes; 1193182 / 19886 gives about 60 ticks a
    // second.
    EXPECT_EQ(TheMachine().Pit().Divisor(), 0x4DAEu);
    EXPECT_EQ(TheMachine().Vector(8), &SYSTEM_TimerHandler);
    RunTo(1000000);
    EXPECT_EQ(SYSTEM_GetTicks(), 60u);
    // Ticks 1, 5, 9 and so on up to 57 are passed on to the BIOS: 15 of the 60.
    EXPECT_EQ(BiosTicks(), 15u) << "on the first tick and every fourth after it";
    EXPECT_EQ(TheMachine().EndOfInterruptCount(), 60) << "every tick ended once";

    SYSTEM_Exit();
    EXPECT_EQ(TheMachine().Vector(8), TheMachine().DefaultVector(8));
    // Exit writes 0xFFFF. From then on the SYSTEM tick count stops while the BIOS count goes on at
    // 1193182 / 65535, about 18.2 a second: 18 more in the next second.
    EXPECT_EQ(TheMachine().Pit().Divisor(), 0xFFFFu);
    RunTo(2000000);
    EXPECT_EQ(SYSTEM_GetTicks(), 60u);
    EXPECT_EQ(BiosTicks(), 15u + 18u) << "the BIOS rate again";
}

TEST_F(SystemInterruptsTest, TheTimerStaysAloneWhenAskedTo)
{
    SYSTEM_Pointer.options |= SYSTEM_OPTION_NO_TIMER;
    ASSERT_EQ(SYSTEM_Init(), 1);
    // Never written, the chip reports its reset divisor 65536, distinct from the 0xFFFF that Exit
    // writes after reprogramming it.
    EXPECT_EQ(TheMachine().Pit().Divisor(), 65536u);
    SYSTEM_Exit();

    // The program's veto hook.
    SYSTEM_Pointer.options = SYSTEM_OPTION_NO_KEYBOARD;
    // Static, so the capture-free lambdas can count their calls.
    static int asked = 0, told = 0;
    // A start hook returning nonzero (here 1) keeps SYSTEM_Init from taking the timer: vector 8
    // and the rate stay the defaults, yet the end hook still runs on exit.
    SYSTEM_TimerStartHook = [] { return ++asked; };
    SYSTEM_TimerEndHook = [] { ++told; };
    ASSERT_EQ(SYSTEM_Init(), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(TheMachine().Vector(8), TheMachine().DefaultVector(8));
    EXPECT_EQ(TheMachine().Pit().Divisor(), 65536u);
    SYSTEM_Exit();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(TheMachine().Pit().Divisor(), 65536u) << "a timer never reprogrammed is not put back";
}

TEST_F(SystemInterruptsTest, WaitTicksTakesOneSecondForSixty)
{
    ASSERT_EQ(SYSTEM_Init(), 1);
    // Moves 5 ms off the tick grid, so the wait starts between two ticks.
    Headless().LetTimePass(5000);
    const std::uint64_t start = TheMachine().Now();
    SYSTEM_WaitTicks(60);
    const std::uint64_t elapsed = TheMachine().Now() - start;
    // The first tick can arrive up to one tick period (about 16 667 µs) after the start, and the
    // wait loop can overshoot by one WaitStep.
    EXPECT_GE(elapsed, 1000000u - 16667u);
    EXPECT_LE(elapsed, 1000000u + platform::Machine::WaitStep);
    EXPECT_EQ(SYSTEM_GetTicks(), 60u);
}

TEST_F(SystemInterruptsTest, WithoutADriverThereIsNoPointer)
{
    // With no driver installed, the start still succeeds but sets the no-mouse option itself.
    TheMachine().Mouse().SetInstalled(false);
    ASSERT_EQ(SYSTEM_Init(), 1);
    EXPECT_NE(SYSTEM_Pointer.options & SYSTEM_OPTION_NO_MOUSE, 0);
    EXPECT_EQ(SYSTEM_State.installed & SYSTEM_INSTALLED_MOUSE, 0);
    const int used = BASEMEM_UsedEntries();
    // Showing a pointer then succeeds as a no-op: nothing is shown, no buffers or base memory are
    // taken and no error is pushed.
    EXPECT_EQ(SYSTEM_ShowMousePtr(SYSTEM_MousePointerArrow), 1);
    EXPECT_EQ(SYSTEM_Pointer.shown, 0);
    EXPECT_EQ(SYSTEM_Pointer.width, -1) << "no buffers";
    EXPECT_EQ(BASEMEM_UsedEntries(), used);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(SystemInterruptsTest, ThePreviousPointerBeforeAnyIsAnError)
{
    ASSERT_EQ(SYSTEM_Init(), 1);
    // The previous pointer needs an earlier show; with none, the call returns 0 and pushes one
    // error.
    EXPECT_EQ(SYSTEM_ShowMousePtr(SYSTEM_MousePointerOld), 0);
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{
                                "DIDUR Library: ERROR!: SYSTEM_ShowMousePtr: Parameter:SYSTEM_MousePointerOld - No "
                                "MousePtr initialized   0, 0"}));
}

TEST_F(SystemInterruptsTest, ExitPutsEverythingBack)
{
    // Options 0 installs the keyboard handler as well.
    SYSTEM_Pointer.options = 0;
    ASSERT_EQ(SYSTEM_Init(), 1);
    EXPECT_EQ(SYSTEM_Init(), 1) << "a second call does nothing";
    EXPECT_EQ(TheMachine().Vector(9), &SYSTEM_KeyboardHandler);
    EXPECT_EQ(TheMachine().Mouse().Handler(), &SYSTEM_MouseHandler);
    // Mask 7Fh covers the seven INT 33h event bits: movement and the press and release of all
    // three buttons.
    EXPECT_EQ(TheMachine().Mouse().HandlerMask(), 0x7F);
    // The click state the handlers touch is locked through DPMI, so it cannot be paged out during
    // an interrupt.
    EXPECT_TRUE(platform::DpmiHost::Instance().IsLocked(&SYSTEM_State.clicks, sizeof SYSTEM_State.clicks));
    const int used = BASEMEM_UsedEntries();
    ASSERT_EQ(SYSTEM_ShowMousePtr(SYSTEM_MousePointerClock), 1);
    EXPECT_EQ(BASEMEM_UsedEntries(), used + 6) << "two pages' buffers and the show's two";

    SYSTEM_Exit();
    EXPECT_EQ(TheMachine().Vector(9), TheMachine().DefaultVector(9));
    EXPECT_EQ(TheMachine().Vector(8), TheMachine().DefaultVector(8));
    EXPECT_EQ(TheMachine().Mouse().Handler(), nullptr);
    EXPECT_EQ(BASEMEM_UsedEntries(), used) << "the pointer buffers are freed";
    EXPECT_EQ(SYSTEM_Pointer.width, -1);
    EXPECT_EQ(SYSTEM_State.initialised, 0);
    SYSTEM_Exit(); // nothing to do
    EXPECT_TRUE(TakeErrors().empty());
}

// Two places where the exit does more than the original: the handler that a
// polled mouse with a driver got is removed, and the pointer buffers are
// freed in polling mode too; a start frees buffers left from before it.
TEST_F(SystemInterruptsTest, NothingIsLeftBehindInPollingMode)
{
    const int used = BASEMEM_UsedEntries();
    // Shown before SYSTEM_Init, the pointer takes 6 base memory entries.
    ASSERT_EQ(SYSTEM_ShowMousePtr(SYSTEM_MousePointerArrow), 1); // before the start
    EXPECT_EQ(BASEMEM_UsedEntries(), used + 6);
    SYSTEM_Pointer.options = SYSTEM_OPTION_NO_KEYBOARD | SYSTEM_OPTION_POLL_MOUSE;
    ASSERT_EQ(SYSTEM_Init(), 1);
    EXPECT_EQ(BASEMEM_UsedEntries(), used) << "the start forgets no buffers, it frees them";
    EXPECT_EQ(TheMachine().Mouse().Handler(), &SYSTEM_MouseHandler) << "bit 0 clear: the handler is registered";
    ASSERT_EQ(SYSTEM_ShowMousePtr(SYSTEM_MousePointerClock), 1);
    EXPECT_EQ(BASEMEM_UsedEntries(), used + 6);
    // Exit removes the polled mouse's handler too and frees the buffers.
    SYSTEM_Exit();
    EXPECT_EQ(TheMachine().Mouse().Handler(), nullptr);
    EXPECT_EQ(BASEMEM_UsedEntries(), used);
}

TEST_F(SystemInterruptsTest, AFailingLockUndoesTheStart)
{
    SYSTEM_Pointer.options = 0;
    // Every DPMI lock request is refused from here on, so the start fails part way. The checks
    // below show the timer was reprogrammed and then put back, and that the vectors and the mouse
    // handler are the defaults again.
    platform::DpmiHost::Instance().Refuse(platform::dpmi::LockRegion);
    EXPECT_EQ(SYSTEM_Init(), 0);
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_FALSE(errors.empty());
    // Earlier errors may come first; the last one names the failed lock.
    EXPECT_EQ(errors.back(),
              "DIDUR Library: ERROR!: SYSTEM_Init: Cannot lock Region for Mouse Driver Interrupt   0, 0");
    EXPECT_EQ(TheMachine().Vector(9), TheMachine().DefaultVector(9));
    EXPECT_EQ(TheMachine().Vector(8), TheMachine().DefaultVector(8));
    EXPECT_EQ(TheMachine().Pit().Divisor(), 0xFFFFu) << "the timer's rate put back";
    EXPECT_EQ(TheMachine().Mouse().Handler(), nullptr);
    EXPECT_EQ(SYSTEM_State.initialised, 0);
    EXPECT_EQ(SYSTEM_State.installed, 0);

    // Calling Refuse with false lifts the refusal.
    platform::DpmiHost::Instance().Refuse(platform::dpmi::LockRegion, false);
    EXPECT_EQ(SYSTEM_Init(), 1) << "a later start succeeds";
}

TEST_F(SystemInterruptsTest, TheKeyTableAndTheStates)
{
    SYSTEM_Pointer.options = 0;
    ASSERT_EQ(SYSTEM_Init(), 1);
    struct Case {
        std::uint8_t scan;
        std::uint32_t state;
    };
    // Scan codes 2Ah and 36h are the two shift keys, 1Dh is control, 38h is alt, and 1Eh is the A
    // key, which sets no state.
    const Case cases[] = {{0x2A, KZEV_STATE_SHIFT}, {0x36, KZEV_STATE_SHIFT}, {0x1D, KZEV_STATE_CTRL},
                          {0x38, KZEV_STATE_ALT}, {0x1E, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scan);
        // Feeds one make code and runs the keyboard interrupt; the break code below is the same
        // scan code with bit 7 set.
        Headless().ScriptKeyBytes(TheMachine().Now(), {c.scan});
        TheMachine().Poll();
        EXPECT_EQ(SYSTEM_State.keys[c.scan], 1);
        // States are read from the key table on each call, so either shift key gives the shift
        // state.
        EXPECT_EQ(SYSTEM_GetStates(), c.state);
        Headless().ScriptKeyBytes(TheMachine().Now(), {static_cast<std::uint8_t>(c.scan | 0x80)});
        TheMachine().Poll();
        EXPECT_EQ(SYSTEM_State.keys[c.scan], 0);
        EXPECT_EQ(SYSTEM_GetStates(), 0u);
    }
    // The BIOS handler behind it kept its buffer: the 'a' is there.
    KZEV_Event e;
    ASSERT_EQ(KZEV_GetEvent(&e), 1);
    EXPECT_EQ(e.key, 'a');

    // Mouse buttons count in the same state word, taken from the state fields set here directly.
    SYSTEM_State.leftDown = 1;
    SYSTEM_State.rightDown = 1;
    EXPECT_EQ(SYSTEM_GetStates(), KZEV_STATE_LEFT | KZEV_STATE_RIGHT);
}

TEST_F(SystemInterruptsTest, TheHandlerMovesThePointerByTheCounters)
{
    ASSERT_EQ(SYSTEM_Init(), 1);
    platform::MouseScript mouse(Headless());
    mouse.MoveTo(1000, 100, 100); // the reference only
    RunTo(2000);
    // The pointer starts at (319, 239); the first report only records the counters.
    EXPECT_EQ(SYSTEM_Pointer.x, 319);
    EXPECT_EQ(SYSTEM_Pointer.y, 239);
    // From (100, 100) to (90, 130) is -10, +30, giving (309, 269).
    mouse.MoveTo(3000, 90, 130);
    RunTo(4000);
    EXPECT_EQ(SYSTEM_Pointer.x, 309);
    EXPECT_EQ(SYSTEM_Pointer.y, 269);

    // While a bank switch is busy the motion waits; the counters keep it.
    DSA_Video.bankBusy = 0xFFFF;
    mouse.MoveTo(5000, 95, 120);
    RunTo(6000);
    // The handler skipped this report. The driver's counters still hold the move, so the next
    // report measures it from (90, 130).
    EXPECT_EQ(SYSTEM_Pointer.x, 309);
    DSA_Video.bankBusy = 0;
    mouse.MoveTo(7000, 97, 121);
    RunTo(8000);
    // To (97, 121) from (90, 130) is +7, -9, giving (316, 260).
    EXPECT_EQ(SYSTEM_Pointer.x, 316);
    EXPECT_EQ(SYSTEM_Pointer.y, 260);

    // Clamped to the mouse area.
    const std::int16_t area[4] = {300, 250, 10, 10};
    SYSTEM_SetMouseArea(area);
    mouse.MoveTo(9000, 10, 10);
    RunTo(10000);
    EXPECT_EQ(SYSTEM_Pointer.x, 300);
    EXPECT_EQ(SYSTEM_Pointer.y, 250);
    mouse.MoveTo(11000, 200, 300);
    RunTo(12000);
    EXPECT_EQ(SYSTEM_Pointer.x, 309);
    EXPECT_EQ(SYSTEM_Pointer.y, 259);
    // After each report the handler leaves the interrupt marker at 0.
    EXPECT_EQ(DSA_Video.interruptContext, 0);
}

TEST_F(SystemInterruptsTest, PollingModeReadsTheDriver)
{
    // No mouse handler, the driver read by polling, ticks counted per poll, and the timer left
    // alone.
    SYSTEM_Pointer.options = SYSTEM_OPTION_NO_KEYBOARD | SYSTEM_OPTION_NO_MOUSE | SYSTEM_OPTION_POLL_MOUSE |
                             SYSTEM_OPTION_POLL_TICKS | SYSTEM_OPTION_NO_TIMER;
    ASSERT_EQ(SYSTEM_Init(), 1);
    EXPECT_EQ(TheMachine().Mouse().Handler(), nullptr) << "the driver is read, not called back";
    platform::MouseScript mouse(Headless());
    mouse.MoveTo(1000, 329, 234).Press(1000, platform::HostMouse::RightButton);
    Headless().LetTimePass(2000);
    // In polling mode the position is taken as the driver's own coordinates, not as a difference
    // from a reference, and each call counts one tick.
    SYSTEM_PollMouse();
    EXPECT_EQ(SYSTEM_Pointer.x, 329);
    EXPECT_EQ(SYSTEM_Pointer.y, 234);
    EXPECT_EQ(SYSTEM_GetTicks(), 1u) << "option bit 4: a tick per call";
    EXPECT_EQ(SYSTEM_GetStates(), KZEV_STATE_RIGHT);
    SYSTEM_PollMouse();
    EXPECT_EQ(Types(), (std::vector<std::int32_t>{KZEV_LEFT_RELEASE, KZEV_RIGHT_CLICK, KZEV_LEFT_RELEASE,
                                                 KZEV_RIGHT_CLICK}))
        << "one pair every call";
    EXPECT_EQ(SYSTEM_Pointer.x, 329) << "no motion since the last read";

    // Without option bit 3 only the tick is counted.
    SYSTEM_Pointer.options &= static_cast<std::uint8_t>(~SYSTEM_OPTION_POLL_MOUSE);
    SYSTEM_PollMouse();
    // The two earlier polls and this one make 3 ticks.
    EXPECT_EQ(SYSTEM_GetTicks(), 3u);
    EXPECT_TRUE(Types().empty());
}

} // namespace

/*
 * Exercises the game clock against the simulated machine. It counts 200 ticks per virtual second
 * from one timer and reports time as ticks times 0.005 s. While the joystick is enabled, it polls
 * it every N ticks. SetTime turns float seconds into a truncated, saturated tick count and
 * restarts the poll countdown. Time advances through RunFor or through Wait, and destroying the
 * clock releases its timer and stops the sound kit.
 */
#include "base/devices/GameClock.h"

#include "base/devices/Joystick.h"
#include "platform/input/GamePort.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundKit.h"
#include "platform/sound/TimerService.h"
#include "tests/support/MachineTest.h"

#include <cmath>
#include <limits>

using testsupport::TheMachine;

namespace {

class GameClockTest : public testsupport::MachineTest {
protected:
    // A connected stick, so that detection enables the joystick.
    static void ConnectStick()
    {
        platform::JoystickState state;
        state.connected = true;
        state.xCount = 40;
        state.yCount = 40;
        TheMachine().Joystick().SetState(state);
    }
};

TEST_F(GameClockTest, OneVirtualSecondIsTwoHundredTicks)
{
    GameClock& clock = GameClock::Instance();
    EXPECT_EQ(clock.Ticks(), 0);
    EXPECT_TRUE(TheMachine().Kit().Started());
    EXPECT_EQ(TheMachine().Timers().Count(), 1);
    // One million microseconds is one virtual second, so 200 ticks means one tick per 5000 us.
    TheMachine().RunFor(1000000);
    EXPECT_EQ(clock.Ticks(), 200);
    EXPECT_EQ(clock.Now(), 1.0f);
    // Half a period adds no tick; the second 2500 us completes the 201st, so only whole periods
    // count.
    TheMachine().RunFor(2500);
    EXPECT_EQ(clock.Ticks(), 200);
    TheMachine().RunFor(2500);
    EXPECT_EQ(clock.Ticks(), 201);
    EXPECT_EQ(clock.Now(), 201 * 0.005f);
}

TEST_F(GameClockTest, JoystickPolledEveryTwentiethTick)
{
    ConnectStick();
    Joystick& joystick = Joystick::Instance();
    ASSERT_EQ(joystick.Enabled(), 1);
    GameClock& clock = GameClock::Instance();
    clock.SetJoystickPollPeriod(20);
    // Triggers counts game port readings; taking a baseline ignores any made while the joystick
    // was detected.
    const int before = TheMachine().Joystick().Triggers();
    TheMachine().RunFor(95000); // 19 ticks
    EXPECT_EQ(TheMachine().Joystick().Triggers(), before);
    TheMachine().RunFor(5000); // tick 20
    EXPECT_EQ(TheMachine().Joystick().Triggers(), before + 1);
    // 900000 us more makes 200 ticks in all, ten periods of 20, hence ten polls.
    TheMachine().RunFor(900000);
    EXPECT_EQ(clock.Ticks(), 200);
    EXPECT_EQ(TheMachine().Joystick().Triggers(), before + 10);

    // A disabled joystick: no polls and the countdown stands still.
    joystick.SetEnabled(0);
    // The countdown is sampled here to show that, while the joystick is disabled, ticks leave it
    // unchanged.
    const std::int32_t countdown = clock.PollCountdown();
    TheMachine().RunFor(500000);
    EXPECT_EQ(TheMachine().Joystick().Triggers(), before + 10);
    EXPECT_EQ(clock.PollCountdown(), countdown);

    // Period 0 stops polling at once.
    joystick.SetEnabled(1);
    clock.SetJoystickPollPeriod(0);
    TheMachine().RunFor(500000);
    EXPECT_EQ(TheMachine().Joystick().Triggers(), before + 10);
}

TEST_F(GameClockTest, SetTimeTruncatesAndClamps)
{
    struct Case {
        float seconds;
        std::int32_t ticks;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // 0.0074 s is 1.48 ticks, truncated toward zero to 1, and -0.0074 gives -1. 10737418 s × 200 =
    // 2147483600 still fits, while 1e10 and the infinities saturate at the int32 limits. NaN gives
    // 0.
    const Case cases[] = {
        {1.0f, 200},
        {0.0074f, 1},
        {-0.0074f, -1},
        {0.0f, 0},
        {10.0049f, 2000},
        {10737418.0f, 2147483600},
        {1e10f, 2147483647},
        {-1e10f, std::numeric_limits<std::int32_t>::min()},
        {inf, 2147483647},
        {-inf, std::numeric_limits<std::int32_t>::min()},
        {std::nanf(""), 0},
    };
    GameClock& clock = GameClock::Instance();
    for (const Case& c : cases) {
        clock.SetTime(c.seconds);
        EXPECT_EQ(clock.Ticks(), c.ticks) << c.seconds;
    }
    clock.SetTime(1.0f);
    EXPECT_EQ(clock.Now(), 1.0f);
}

TEST_F(GameClockTest, SetTimeRestartsTheCountdown)
{
    GameClock& clock = GameClock::Instance();
    clock.SetJoystickPollPeriod(20);
    // 35000 us is 7 ticks; with no connected stick the countdown is not decremented, so it still
    // holds the full period of 20.
    TheMachine().RunFor(35000); // no joystick: the countdown stays
    EXPECT_EQ(clock.PollCountdown(), 20);
    clock.SetJoystickPollPeriod(7);
    // SetTime reloads the countdown from the current period (7), not from the old 20.
    clock.SetTime(3.0f);
    EXPECT_EQ(clock.PollCountdown(), 7);
    EXPECT_EQ(clock.Ticks(), 600);
}

TEST_F(GameClockTest, TicksKeepComingWhileTheProgramWaits)
{
    GameClock& clock = GameClock::Instance();
    clock.SetTime(0.5f);
    // Each Wait lets the machine run, so ticks keep arriving inside the loop. Going from 0.5 s
    // (100 ticks) to 0.75 s (150 ticks) is 50 ticks × 5000 us = 250000 us of machine time.
    while (clock.Now() < 0.75f)
        platform::Wait("GameClockTest");
    EXPECT_EQ(clock.Ticks(), 150);
    EXPECT_EQ(TheMachine().Now(), 250000u);
}

TEST_F(GameClockTest, DestructionReleasesTheTimer)
{
    GameClock::Instance();
    EXPECT_EQ(TheMachine().Timers().Count(), 1);
    GameClock::DestroyInstance();
    EXPECT_EQ(TheMachine().Timers().Count(), 0);
    // The sound kit, started along with the clock, is stopped again when the clock is destroyed.
    EXPECT_FALSE(TheMachine().Kit().Started());
}

} // namespace

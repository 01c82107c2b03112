// The headless backend's time charges: the time a block read or a present is
// made to cost passes as in a delay, with the interrupts that fall due in it,
// and never inside an interrupt routine.
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "platform/sound/TimerService.h"
#include "tests/support/MachineTest.h"

#include <gtest/gtest.h>

using testsupport::Headless;
using testsupport::TheMachine;

namespace {

class TimeChargeTest : public testsupport::MachineTest {};

int ticks = 0;
void CountTick()
{
    ++ticks;
    // A charge asked for at interrupt time costs nothing.
    TheMachine().ChargePresent();
}

TEST_F(TimeChargeTest, ChargesPassAsADelay)
{
    platform::Machine& machine = TheMachine();
    EXPECT_EQ(Headless().BlockReadCharge(), 0u);
    EXPECT_EQ(Headless().PresentCharge(), 0u);
    machine.ChargeBlockRead();
    machine.ChargePresent();
    EXPECT_EQ(machine.Now(), 0u);

    ticks = 0;
    platform::TimerService& timers = machine.Timers();
    const std::int32_t timer = timers.Register(CountTick);
    timers.SetFrequency(timer, 200);
    timers.Start(timer);

    Headless().SetTimeCharges(20000, 7000);
    machine.ChargeBlockRead();
    EXPECT_EQ(machine.Now(), 20000u);
    EXPECT_EQ(ticks, 4); // 5, 10, 15 and 20 ms, delivered in the charge
    machine.ChargePresent();
    EXPECT_EQ(machine.Now(), 27000u);
    EXPECT_EQ(ticks, 5);
    // Not counted as waiting.
    EXPECT_EQ(machine.WaitTimeUsed(), 0u);
}

} // namespace

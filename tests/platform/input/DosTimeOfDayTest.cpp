// The DOS time of day (INT 21h AH=2Ch) follows the machine's clock.
#include "platform/dpmi/DpmiRegisters.h"
#include "platform/machine/Cpu.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/support/MachineTest.h"

#include <cstdint>

using testsupport::Headless;

namespace {

struct TimeOfDay {
    int hour, minute, second, hundredths;
};

TimeOfDay ReadTime()
{
    platform::DpmiRegisters regs;
    regs.SetAX(0x2C00);
    platform::SoftwareInterrupt(0x21, regs);
    EXPECT_FALSE(regs.carry);
    return {regs.CX() >> 8, regs.CX() & 0xFF, regs.DX() >> 8, regs.DX() & 0xFF};
}

class DosTimeOfDayTest : public testsupport::MachineTest {};

TEST_F(DosTimeOfDayTest, CountsTheMachineTimeFromMidnight)
{
    struct Case {
        std::uint64_t microseconds;
        TimeOfDay expected;
    };
    // Hand-worked: 1 h 2 min 3.45 s; 23:59:59.99 is the last moment of a day.
    const Case cases[] = {
        {0, {0, 0, 0, 0}},
        {9999, {0, 0, 0, 0}},
        {10000, {0, 0, 0, 1}},
        {3723450000ull, {1, 2, 3, 45}},
        {86399990000ull, {23, 59, 59, 99}},
        {86400000000ull + 1230000, {0, 0, 1, 23}},
    };
    std::uint64_t now = 0;
    for (const Case& c : cases) {
        Headless().LetTimePass(c.microseconds - now);
        now = c.microseconds;
        const TimeOfDay t = ReadTime();
        EXPECT_EQ(t.hour, c.expected.hour) << c.microseconds;
        EXPECT_EQ(t.minute, c.expected.minute) << c.microseconds;
        EXPECT_EQ(t.second, c.expected.second) << c.microseconds;
        EXPECT_EQ(t.hundredths, c.expected.hundredths) << c.microseconds;
    }
}

} // namespace

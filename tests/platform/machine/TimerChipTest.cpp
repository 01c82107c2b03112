/*
 * Tests the emulated interval timer's channel 0 and the BIOS tick count it drives. Each test's
 * interrupt 8 goes through CountingTimer, which records when each tick arrives and then calls the
 * routine that was installed before it. Tests reprogram the divisor through ports 43h and 40h and
 * read the tick count from conventional memory at 46Ch.
 */
#include "platform/machine/TimerChip.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/machine/Cpu.h"
#include "platform/machine/LittleEndian.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/support/MachineTest.h"

#include <vector>

using testsupport::Headless;
using testsupport::TheMachine;

namespace {

// Shared by the fixture and the handler; SetUp empties the list and saves the previous routine for
// each test.
std::vector<std::uint64_t> ticks;
platform::InterruptRoutine chained = nullptr;

// A program's timer routine that notes the time and chains to the BIOS's.
void CountingTimer(platform::DpmiRegisters& regs)
{
    ticks.push_back(TheMachine().EventTime());
    // The BIOS tick count and end-of-interrupt count that the tests check come from this chained
    // routine.
    chained(regs);
}

std::uint32_t BiosTicks()
{
    return platform::Get32(platform::ConventionalMemory::Instance().HostPointer(0x46C, 4));
}

void SetDivisor(std::uint8_t low, std::uint8_t high)
{
    platform::PortOut8(0x43, 0x36); // channel 0, low then high byte, mode 3
    platform::PortOut8(0x40, low);
    platform::PortOut8(0x40, high);
}

class TimerChipTest : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        ticks.clear();
        // Read before SetVector, or chained would point back at CountingTimer.
        chained = TheMachine().Vector(8);
        TheMachine().SetVector(8, CountingTimer);
    }
};

TEST_F(TimerChipTest, TheBiosRateFromPowerOn)
{
    EXPECT_EQ(TheMachine().Pit().Divisor(), 65536u);
    EXPECT_EQ(TheMachine().Pit().Mode(), 3);
    TheMachine().RunFor(1000000);
    // 65536 / 1193182 s = 54925.4 us a tick.
    ASSERT_EQ(ticks.size(), 18u);
    EXPECT_EQ(ticks[0], 54925u);
    EXPECT_EQ(ticks[1], 109850u);
    // 18 x 54925.4 = 988657.2, truncated like every tick time.
    EXPECT_EQ(ticks[17], 988657u);
    EXPECT_EQ(BiosTicks(), 18u) << "the BIOS routine counts every tick";
    EXPECT_EQ(TheMachine().EndOfInterruptCount(), 18);
}

TEST_F(TimerChipTest, ANewDivisorCountsFromItsLoad)
{
    Headless().LetTimePass(10000);
    SetDivisor(0xAE, 0x4D); // 4DAEh = 19886: 60 Hz
    EXPECT_EQ(TheMachine().Pit().Divisor(), 19886u);
    TheMachine().RunFor(1000000);
    // 19886 / 1193182 s = 16666.36 us; tick 60 at 10000 + 999981.
    ASSERT_EQ(ticks.size(), 60u);
    EXPECT_EQ(ticks[0], 10000u + 16666u);
    // 3 x 16666.36 = 49999.08, truncated to 49999.
    EXPECT_EQ(ticks[2], 10000u + 49999u);
    EXPECT_EQ(ticks[59], 10000u + 999981u);

    // 0 counts 65536, FFFFh one less.
    SetDivisor(0x00, 0x00);
    EXPECT_EQ(TheMachine().Pit().Divisor(), 65536u);
    SetDivisor(0xFF, 0xFF);
    EXPECT_EQ(TheMachine().Pit().Divisor(), 65535u);
}

TEST_F(TimerChipTest, TheLatchedCountGoesDown)
{
    SetDivisor(0x00, 0x10); // 4096 clocks, 3433 us
    Headless().LetTimePass(1000); // 1193 clocks
    platform::PortOut8(0x43, 0x00); // latch channel 0
    Headless().LetTimePass(1000); // the latch holds
    const int low = platform::PortIn8(0x40);
    const int high = platform::PortIn8(0x40);
    // 1000 us at 1.193182 MHz is 1193 clocks; the latched value ignores the later 1000 us, giving
    // 4096 - 1193 = 2903.
    EXPECT_EQ(high << 8 | low, 4096 - 1193);
}

TEST_F(TimerChipTest, TheBiosCountStartsAgainAtMidnight)
{
    std::uint8_t* count = platform::ConventionalMemory::Instance().HostPointer(0x46C, 4);
    // Two ticks fall within 110000 us, reaching 1800B0h, which the test expects to wrap to 0 and
    // set the byte at 470h.
    platform::Put32(count, 0x1800AE);
    TheMachine().RunFor(110000);
    EXPECT_EQ(BiosTicks(), 0u);
    EXPECT_EQ(*platform::ConventionalMemory::Instance().HostPointer(0x470), 1);
}

} // namespace

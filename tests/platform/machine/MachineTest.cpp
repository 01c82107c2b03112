#include "platform/machine/Machine.h"

#include "platform/machine/Cpu.h"
#include "platform/machine/EngineStartup.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/GamePort.h"
#include "platform/input/KeyboardController.h"
#include "platform/sound/MixerChip.h"
#include "platform/sound/SoundKit.h"
#include "platform/sound/TimerService.h"
#include "platform/video/PresentPacing.h"
#include "tests/support/MachineTest.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using testsupport::Headless;
using testsupport::TheMachine;

namespace {

struct Delivery {
    char kind; // 't' timer, 'k' keyboard
    std::uint64_t time;
    int depth;
    int value;
    bool operator==(const Delivery&) const = default;
};
std::vector<Delivery> deliveries;

void RecordTimer()
{
    deliveries.push_back({'t', TheMachine().EventTime(), TheMachine().InterruptDepth(), 0});
}

void RecordKey(platform::DpmiRegisters&)
{
    const int byte = platform::PortIn8(0x60);
    deliveries.push_back({'k', TheMachine().EventTime(), TheMachine().InterruptDepth(), byte});
    platform::PortOut8(0x20, 0x20);
}

// A keyboard routine that turns interrupts on and lets time pass inside.
void NestingKey(platform::DpmiRegisters&)
{
    const int byte = platform::PortIn8(0x60);
    deliveries.push_back({'k', TheMachine().EventTime(), TheMachine().InterruptDepth(), byte});
    platform::EnableInterrupts();
    Headless().LetTimePass(1500);
    TheMachine().Poll();
    platform::DisableInterrupts();
}

class MachineCore : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        deliveries.clear();
    }
};

TEST_F(MachineCore, PowerOnState)
{
    EXPECT_EQ(TheMachine().Now(), 0u);
    EXPECT_TRUE(TheMachine().InterruptsEnabled());
    EXPECT_STREQ(TheMachine().GetBackend().Name(), "headless");
    EXPECT_EQ(TheMachine().Vector(0x21), TheMachine().DefaultVector(0x21));
    EXPECT_EQ(TheMachine().Vector(0x60), nullptr);
    EXPECT_EQ(platform::PortIn8(0x300), 0xFF) << "an unclaimed port";
    platform::DpmiRegisters regs;
    regs.SetAX(0x0000);
    TheMachine().Interrupt(0x33, regs);
    EXPECT_EQ(regs.AX(), 0xFFFF) << "a mouse driver answers the reset";
}

TEST_F(MachineCore, InterruptsComeInTimeOrder)
{
    TheMachine().SetVector(9, RecordKey);
    const AilTimer timer = AIL_register_timer(RecordTimer);
    AIL_set_timer_frequency(timer, 1000);
    AIL_start_timer(timer);
    Headless().ScriptKeyBytes(2500, {0x1E, 0x9E});
    Headless().LetTimePass(5000);
    TheMachine().Poll();
    const std::vector<Delivery> expected = {
        {'t', 1000, 1, 0},    {'t', 2000, 1, 0}, {'k', 2500, 1, 0x1E}, {'k', 2500, 1, 0x9E},
        {'t', 3000, 1, 0},    {'t', 4000, 1, 0}, {'t', 5000, 1, 0},
    };
    EXPECT_EQ(deliveries, expected);
    EXPECT_EQ(TheMachine().EndOfInterruptCount(), 2);
    EXPECT_EQ(TheMachine().InterruptDepth(), 0);
}

TEST_F(MachineCore, ClearedFlagHoldsInterruptsUntilSti)
{
    TheMachine().SetVector(9, RecordKey);
    platform::DisableInterrupts();
    Headless().ScriptKeyBytes(0, {0x10});
    TheMachine().Poll();
    TheMachine().RunFor(10000);
    EXPECT_TRUE(deliveries.empty());
    EXPECT_TRUE(TheMachine().Keyboard().OutputFull());
    platform::EnableInterrupts();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].value, 0x10);

    // The scoped form restores the flag as it was.
    {
        platform::InterruptsOff off;
        EXPECT_FALSE(platform::InterruptsEnabled());
        {
            platform::InterruptsOff inner;
        }
        EXPECT_FALSE(platform::InterruptsEnabled());
    }
    EXPECT_TRUE(platform::InterruptsEnabled());
}

TEST_F(MachineCore, RoutineIsNeverReentered)
{
    TheMachine().SetVector(9, NestingKey);
    const AilTimer timer = AIL_register_timer(RecordTimer);
    AIL_set_timer_frequency(timer, 1000);
    AIL_start_timer(timer);
    Headless().ScriptKeyBytes(500, {0x1E, 0x9E});
    Headless().LetTimePass(600);
    TheMachine().Poll();
    // The first key routine enables interrupts and lets 1.5 ms pass: the
    // timer comes in nested, the second key byte only after the routine.
    const std::vector<Delivery> expected = {
        {'k', 500, 1, 0x1E}, {'t', 1000, 2, 0}, {'t', 2000, 2, 0}, {'k', 500, 1, 0x9E}, {'t', 3000, 2, 0},
    };
    EXPECT_EQ(deliveries, expected);
}

TEST_F(MachineCore, LateTicksAreCappedAndCounted)
{
    const AilTimer timer = AIL_register_timer(RecordTimer);
    AIL_set_timer_frequency(timer, 200);
    AIL_start_timer(timer);
    Headless().LetTimePass(5000000); // a stalled host
    TheMachine().Poll();
    EXPECT_EQ(deliveries.size(), 200u);
    EXPECT_EQ(TheMachine().Timers().Dropped(), 800u);
    EXPECT_EQ(deliveries.back().time, 5000000u);
    // Ticks that fall due one by one are all delivered.
    deliveries.clear();
    TheMachine().RunFor(1000000);
    EXPECT_EQ(deliveries.size(), 200u);
    EXPECT_EQ(TheMachine().Timers().Dropped(), 800u);
}

TEST_F(MachineCore, TimerFrequencyWithoutDrift)
{
    const AilTimer timer = AIL_register_timer(RecordTimer);
    AIL_set_timer_frequency(timer, 7);
    AIL_start_timer(timer);
    TheMachine().RunFor(1000000);
    EXPECT_EQ(deliveries.size(), 7u);
    AIL_stop_timer(timer);
    TheMachine().RunFor(1000000);
    EXPECT_EQ(deliveries.size(), 7u);
    EXPECT_EQ(TheMachine().Timers().Delivered(timer), 7u);
    AIL_release_timer_handle(timer);
    EXPECT_EQ(TheMachine().Timers().Count(), 0);
    EXPECT_EQ(AIL_register_timer(nullptr), -1);
}

void VectorSixty(platform::DpmiRegisters& regs)
{
    regs.SetBX(0x6060);
}

TEST_F(MachineCore, DosSetsAndGetsVectors)
{
    platform::DpmiRegisters regs;
    regs.SetAX(0x2560);
    regs.routine = VectorSixty;
    platform::SoftwareInterrupt(0x21, regs);
    EXPECT_FALSE(regs.carry);
    regs = platform::DpmiRegisters{};
    regs.SetAX(0x3560);
    platform::SoftwareInterrupt(0x21, regs);
    EXPECT_EQ(regs.routine, &VectorSixty);
    regs = platform::DpmiRegisters{};
    platform::SoftwareInterrupt(0x60, regs);
    EXPECT_EQ(regs.BX(), 0x6060);

    regs = platform::DpmiRegisters{};
    platform::SoftwareInterrupt(0x61, regs);
    EXPECT_TRUE(regs.carry) << "a vector without a routine";
    regs.SetAX(0x4400);
    platform::SoftwareInterrupt(0x21, regs);
    EXPECT_TRUE(regs.carry) << "a DOS function the machine does not serve";
    // DPMI through INT 31h.
    regs = platform::DpmiRegisters{};
    regs.SetAX(0x0604);
    platform::SoftwareInterrupt(0x31, regs);
    EXPECT_EQ(regs.BXCX(), 4096u);
}

TEST_F(MachineCore, PortLogAndWideAccess)
{
    TheMachine().Ports().StartLog({0x60, 0x224});
    Headless().LetTimePass(700);
    platform::PortOut8(0x61, 0x12); // not logged
    platform::PortOut8(0x60, 0xED);
    // The mixer chip's index and data ports as one 16-bit write.
    platform::PortOut16(0x224, 0x0F22);
    platform::PortIn8(0x64); // a poll point: the BIOS routine takes the acknowledge
    const std::vector<platform::PortAccess> expected = {
        {700, 0x60, 0xED, true, false},
        {700, 0x224, 0x0F22, true, true},
        {700, 0x60, 0xFA, false, false},
    };
    EXPECT_EQ(TheMachine().Ports().Log(), expected);
    EXPECT_EQ(TheMachine().Mixer().Register(0x22), 0x0F);
    EXPECT_EQ(platform::PortIn16(0x224), 0x0F22);
    // 61h, 60h, the wide write, the routine's read and end of interrupt,
    // 64h, and the wide read.
    EXPECT_EQ(TheMachine().Ports().AccessCount(), 7u);
    EXPECT_EQ(TheMachine().EndOfInterruptCount(), 1);
}

TEST_F(MachineCore, WaitBudgetNamesThePlace)
{
    TheMachine().SetWaitBudget(50000);
    TheMachine().RunFor(200000); // not counted
    EXPECT_EQ(TheMachine().WaitTimeUsed(), 0u);
    try {
        for (;;)
            platform::Wait("MachineCore.WaitBudgetNamesThePlace loop");
    } catch (const testsupport::WaitBudgetExceeded& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("MachineCore.WaitBudgetNamesThePlace loop"), std::string::npos) << message;
        EXPECT_NE(message.find("0.050 virtual seconds"), std::string::npos) << message;
    }
    EXPECT_EQ(TheMachine().Now(), 250000u);
}

TEST_F(MachineCore, DelayLetsExactlyThatTimePass)
{
    TheMachine().Delay(100000);
    EXPECT_EQ(TheMachine().Now(), 100000u);
    TheMachine().Delay(1);
    EXPECT_EQ(TheMachine().Now(), 100001u);
}

// A host whose clock moves only by the sleeps the machine asks of it: the
// real-time waits, seen without a real clock.
class SleepRecorder : public platform::Backend {
public:
    const char* Name() const override { return "sleep recorder"; }
    bool VirtualTime() const override { return false; }
    std::uint64_t Now() override { return now; }
    void LetTimePass(std::uint64_t microseconds) override
    {
        sleeps.push_back(microseconds);
        now += microseconds + late;
    }
    void PumpInput(platform::Machine&) override {}
    bool OpenAudio(int, platform::VoiceMixer&) override { return false; }
    void CloseAudio() override {}
    bool AudioOpen() const override { return false; }
    int OutputRate() const override { return 0; }
    void ServiceAudio() override {}
    std::uint64_t FrameDue(std::uint64_t lastDue, std::uint64_t lastEnd) const override
    {
        return display ? display->NextFrame(lastDue, lastEnd) : Backend::FrameDue(lastDue, lastEnd);
    }
    void FrameEnds() override { frameEnds.push_back(now); }

    std::uint64_t now = 0;
    std::vector<std::uint64_t> sleeps;
    std::uint64_t late = 0; // how much later than asked each sleep wakes
    std::optional<platform::PresentPacing> display; // none: no pace of its own
    std::vector<std::uint64_t> frameEnds;
};

SleepRecorder& UseSleepRecorder()
{
    auto backend = std::make_unique<SleepRecorder>();
    SleepRecorder& recorder = *backend;
    TheMachine().Reset(std::move(backend));
    return recorder;
}

TEST_F(MachineCore, RealTimeWaitsSleepUntilTheNextInterruptAndAtMostTheLongestSleep)
{
    SleepRecorder& host = UseSleepRecorder();
    platform::Wait("nothing to wait for");
    const std::vector<std::uint64_t> longest = {platform::Machine::MaxSleep};
    EXPECT_EQ(host.sleeps, longest);

    // A 200 Hz timer started at 10 ms ticks at 15 ms, 20 ms, ...
    const AilTimer timer = AIL_register_timer(RecordTimer);
    AIL_set_timer_frequency(timer, 200);
    AIL_start_timer(timer);
    host.now = 11200;
    host.sleeps.clear();
    platform::Wait("until the tick");
    EXPECT_EQ(host.sleeps, std::vector<std::uint64_t>{3800});
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].time, 15000u);

    // With the flag clear no tick can come in: the longest sleep, and the
    // held ticks come in with STI.
    host.sleeps.clear();
    platform::DisableInterrupts();
    platform::Wait("interrupts off");
    EXPECT_EQ(host.sleeps, longest);
    EXPECT_EQ(deliveries.size(), 1u);
    platform::EnableInterrupts();
    EXPECT_EQ(deliveries.size(), 3u);

    // A delay sleeps from tick to tick up to its end.
    host.sleeps.clear();
    TheMachine().Delay(7000); // 25,000 to 32,000
    EXPECT_EQ(host.sleeps, (std::vector<std::uint64_t>{5000, 2000}));
    EXPECT_EQ(deliveries.size(), 4u);
}

// Text mode 3's beam enters the retrace at microsecond 13,371 (see the
// display card's tests).
TEST_F(MachineCore, RealTimeWaitsOnAPortSleepUntilItCanChange)
{
    SleepRecorder& host = UseSleepRecorder();
    const platform::PortWatch retraceBit{0x3DA, 0x08};
    while (!(platform::PortIn8(0x3DA) & 8))
        platform::Wait("the retrace", retraceBit);
    EXPECT_EQ(host.sleeps, (std::vector<std::uint64_t>{platform::Machine::MaxSleep, 3371}));
    EXPECT_EQ(host.now, 13371u);

    // A port that nothing decodes never changes: no sleep at all (the
    // loop's own bound on its reads ends it).
    host.sleeps.clear();
    platform::Wait("an unclaimed port", platform::PortWatch{0x300, 0xFF});
    EXPECT_TRUE(host.sleeps.empty());
}

// The game port's one-shots on real time: a host that takes long between two
// reads of a poll (busy with other work) changes nothing of the counts; the
// program's own waits run the one-shots out, after OneShotTime (2 ms) of
// them, as the joystick's detection sees 100 ms after its write.
TEST_F(MachineCore, TheGamePortsOneShotsFollowTheProgramsReadsAndWaitsNotTheHost)
{
    SleepRecorder& host = UseSleepRecorder();
    platform::JoystickState stick;
    stick.connected = true;
    stick.xCount = 410;
    stick.yCount = 35;
    TheMachine().Joystick().SetState(stick);

    // Every read 3 ms after the one before: 1.2 s for the poll.
    platform::PortOut8(platform::GamePort::Port, 0);
    int x = 0, y = 0, reads = 0;
    for (std::uint8_t bits = 0xFF; (bits & 3) != 0 && reads < 1000; ++reads) {
        host.now += 3000;
        bits = platform::PortIn8(platform::GamePort::Port);
        x += bits & 1;
        y += (bits >> 1) & 1;
    }
    EXPECT_EQ(x, 410);
    EXPECT_EQ(y, 35);
    EXPECT_EQ(reads, 411);

    // Waits of the program: 1.5 ms leave the X one-shot running, 2 ms end it.
    platform::PortOut8(platform::GamePort::Port, 0);
    TheMachine().Delay(1500);
    EXPECT_EQ(platform::PortIn8(platform::GamePort::Port) & 3, 3);
    TheMachine().Delay(500);
    EXPECT_EQ(platform::PortIn8(platform::GamePort::Port) & 3, 0);
    // The detection's pause, through the machine's wait.
    platform::PortOut8(platform::GamePort::Port, 0);
    TheMachine().Delay(100000);
    EXPECT_EQ(platform::PortIn8(platform::GamePort::Port) & 1, 0);
    EXPECT_EQ(TheMachine().TimeWaited(), 102000u);
}

// On real time the frames end at the backend's pace: on the grid of the
// display's refreshes, however late the host's sleeps wake, anew after a
// frame that took longer than a refresh; never sooner than a tick of the
// 200 Hz clock after the last. The backend hears of each end after the
// sleep.
TEST_F(MachineCore, RealTimeFramesEndAtTheBackendsPace)
{
    SleepRecorder& host = UseSleepRecorder();
    host.display = platform::PresentPacing(75, false); // 13,333 us a refresh
    host.late = 700;
    // Three frames of 2 ms of work: each ends at its refresh of the grid
    // from 0 (13,333, 26,666, 39,999), late by no more than one sleep's
    // lateness; ends that counted from the last one's would drift by the
    // lateness at every frame.
    for (std::uint64_t k = 1; k <= 3; ++k) {
        platform::FrameDone();
        ASSERT_EQ(host.frameEnds.size(), k);
        EXPECT_GE(host.frameEnds.back(), 13333 * k);
        EXPECT_LE(host.frameEnds.back(), 13333 * k + host.late);
        EXPECT_EQ(host.frameEnds.back(), host.now) << "told after the sleep";
        host.now += 2000;
    }

    // A frame whose work took two refreshes does not sleep; the next one
    // counts a refresh from its end.
    host.now += 28000;
    const std::uint64_t slow = host.now;
    platform::FrameDone();
    EXPECT_EQ(host.now, slow);
    host.now += 1000;
    platform::FrameDone();
    EXPECT_GE(host.now, slow + 13333);
    EXPECT_LE(host.now, slow + 13333 + host.late);

    // A display faster than the clock: a tick between frames.
    host.display = platform::PresentPacing(240, false);
    host.late = 0;
    const std::uint64_t start = host.now;
    host.now += 1000;
    platform::FrameDone();
    EXPECT_EQ(host.now - start, 5000u);
    // No display: the clock's tick.
    host.display.reset();
    host.now += 1000;
    platform::FrameDone();
    EXPECT_EQ(host.now - start, 10000u);
}

TEST_F(MachineCore, HeadlessWaitsOnAPortStopAtItsChangeAndOnAnUnclaimedPortLetNoTimePass)
{
    TheMachine().RunFor(13000);
    platform::Wait("the retrace", platform::PortWatch{0x3DA, 0x08});
    EXPECT_EQ(TheMachine().Now(), 13371u) << "less than a virtual millisecond: up to the edge";
    platform::Wait("a port without a device", platform::PortWatch{0x300, 0xFF});
    EXPECT_EQ(TheMachine().Now(), 13371u);
    platform::Wait("a plain wait");
    EXPECT_EQ(TheMachine().Now(), 14371u) << "one virtual millisecond, as ever";
    EXPECT_EQ(TheMachine().WaitTimeUsed(), 1371u);
}

TEST_F(MachineCore, ResetPowersOnAgain)
{
    TheMachine().SetVector(9, RecordKey);
    TheMachine().Cli();
    TheMachine().RunFor(5000);
    AIL_register_timer(RecordTimer);
    TheMachine().Reset();
    EXPECT_EQ(TheMachine().Now(), 0u);
    EXPECT_TRUE(TheMachine().InterruptsEnabled());
    EXPECT_EQ(TheMachine().Vector(9), TheMachine().DefaultVector(9));
    EXPECT_EQ(TheMachine().Timers().Count(), 0);
}

TEST(EngineStartupTest, CreatesInSlotOrderAndDestroysInReverse)
{
    std::vector<std::string> calls;
    {
        platform::EngineStartup startup;
        auto add = [&](platform::SingletonSlot slot, std::string name) {
            startup.Register(slot, [&calls, name] { calls.push_back("+" + name); },
                             [&calls, name] { calls.push_back("-" + name); });
        };
        add(platform::SingletonSlot::SoundSystem, "sound");
        add(platform::SingletonSlot::MemoryManager, "memory");
        add(platform::SingletonSlot::GameClock, "clock");
        add(platform::SingletonSlot::Keyboard, "keyboard");
        add(platform::SingletonSlot::VideoDriver, "video");
        startup.Start();
        startup.Start(); // once only
        EXPECT_TRUE(startup.Started());
    } // the destructor stops
    const std::vector<std::string> expected = {"+memory", "+keyboard", "+video",  "+clock", "+sound",
                                               "-sound",  "-clock",    "-video", "-keyboard", "-memory"};
    EXPECT_EQ(calls, expected);
}

} // namespace

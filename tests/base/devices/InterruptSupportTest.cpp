/*
 * Tests the interrupt support layer against the simulated machine and DPMI host. It covers mouse
 * event handlers installed and removed through INT 33h, the Ctrl-C and Ctrl-Break flags, and
 * critical errors, both recorded and answered. It also covers the keyboard and key-intercept
 * hooks, the exit when page locking fails, and vectors saved and restored with the real-mode
 * table. A fake driver on vector 33h records the function numbers it receives, and RecordEvent
 * captures the six values a mouse routine is given. SetUp clears both records before each test.
 */
#include "base/devices/InterruptSupport.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/MachineTest.h"

#include <vector>

using testsupport::TheMachine;

namespace {

// A stand-in mouse driver for the tests: records the calls of INT 33h.
struct MouseCalls {
    // Function numbers from AX, in the order the driver was called.
    std::vector<std::uint16_t> functions;
    std::uint16_t mask = 0;
    platform::InterruptRoutine callback = nullptr;
} mouse;

// Function 0Ch stores the event mask from CX and the callback routine. Functions 21h and 00h drop
// the callback, as a driver reset would.
void FakeMouseDriver(platform::DpmiRegisters& regs)
{
    mouse.functions.push_back(regs.AX());
    if (regs.AX() == 0x000C) {
        mouse.mask = regs.CX();
        mouse.callback = regs.routine;
    } else if (regs.AX() == 0x0021 || regs.AX() == 0x0000) {
        mouse.callback = nullptr;
    }
}

// One call of the user routine: its six arguments and whether interrupts were enabled during it.
struct Event {
    std::uint32_t values[6];
    bool interruptsOn;
};
std::vector<Event> events;

void RecordEvent(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t e, std::uint32_t f)
{
    events.push_back(Event{{a, b, c, d, e, f}, TheMachine().InterruptsEnabled()});
}

// A second routine, installed first so that a later install can be seen to replace it.
void OtherRoutine(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t)
{
}

class InterruptSupportTest : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        // These records are globals that outlive each test, so they are reset here and vector 33h
        // is pointed at the fake driver again.
        mouse = MouseCalls{};
        events.clear();
        TheMachine().SetVector(0x33, FakeMouseDriver);
    }
};

TEST_F(InterruptSupportTest, MouseHandlerInstallLocksOnceAndReplaces)
{
    platform::DpmiHost& host = platform::DpmiHost::Instance();
    // The first install locks the handler's memory; the lock count is kept to compare after the
    // second install.
    EXPECT_EQ(InstallMouseEventHandler(0x1F, OtherRoutine), 1);
    const int locks = host.CallCount(platform::dpmi::LockRegion);
    EXPECT_GT(locks, 0);
    EXPECT_TRUE(InterruptSupportLocked());
    EXPECT_EQ(InstallMouseEventHandler(0x03, RecordEvent), 1);
    // The second install makes no further LockRegion call but sends 0Ch again. It replaces the
    // mask (1Fh becomes 03h) and the routine, while the driver itself is given MouseEventEntry.
    EXPECT_EQ(host.CallCount(platform::dpmi::LockRegion), locks) << "locked only once";
    EXPECT_EQ(mouse.functions, (std::vector<std::uint16_t>{0x0C, 0x0C}));
    EXPECT_EQ(mouse.mask, 0x03);
    EXPECT_EQ(mouse.callback, &MouseEventEntry);
    EXPECT_EQ(InstalledMouseEventRoutine(), &RecordEvent);

    // The driver calls the entry with interrupts off; the routine gets the six
    // registers zero-extended and runs with interrupts on.
    platform::DpmiRegisters regs;
    regs.eax = 0xABCD0002;
    regs.ebx = 0x00000001;
    regs.ecx = 0x12340140;
    regs.edx = 0x000000F0;
    regs.esi = 0xFFFFFFFF;
    regs.edi = 0x00008000;
    // Cli stands for the driver calling the entry with interrupts off.
    TheMachine().Cli();
    mouse.callback(regs);
    ASSERT_EQ(events.size(), 1u);
    const Event& e = events[0];
    // Only the low 16 bits reach the routine: 0xABCD0002 gives 0x0002, 0x12340140 gives 0x0140,
    // and 0xFFFFFFFF gives 0xFFFF.
    EXPECT_EQ(e.values[0], 0x0002u);
    EXPECT_EQ(e.values[1], 0x0001u);
    EXPECT_EQ(e.values[2], 0x0140u);
    EXPECT_EQ(e.values[3], 0x00F0u);
    EXPECT_EQ(e.values[4], 0xFFFFu);
    EXPECT_EQ(e.values[5], 0x8000u);
    EXPECT_TRUE(e.interruptsOn);
    EXPECT_FALSE(TheMachine().InterruptsEnabled()) << "back to the driver with interrupts off";
    TheMachine().Sti();

    RemoveMouseEventHandler();
    // Removal sends function 21h and forgets the installed routine.
    EXPECT_EQ(mouse.functions.back(), 0x21);
    EXPECT_EQ(InstalledMouseEventRoutine(), nullptr);
}

TEST_F(InterruptSupportTest, RemoveWithoutHandlerMakesNoMouseCall)
{
    RemoveMouseEventHandler();
    // With no handler installed, removal skips INT 33h entirely.
    EXPECT_TRUE(mouse.functions.empty());
}

TEST_F(InterruptSupportTest, ResetMouseDriverInstallsTheRoutineAgain)
{
    InstallMouseEventHandler(0x1F, RecordEvent);
    ResetMouseDriver(0);
    ResetMouseDriver(1);
    // Level 0 sends 21h and level 1 sends 00h; after each reset the handler is installed again
    // with 0Ch and the original mask 1Fh.
    EXPECT_EQ(mouse.functions, (std::vector<std::uint16_t>{0x0C, 0x21, 0x0C, 0x00, 0x0C}));
    EXPECT_EQ(mouse.mask, 0x1F);
}

TEST_F(InterruptSupportTest, CtrlCAndBreakSetFlagsAndTheProgramGoesOn)
{
    const platform::InterruptRoutine previous23 = TheMachine().Vector(0x23);
    InstallBreakFlags();
    platform::DpmiRegisters regs;
    TheMachine().Interrupt(0x23, regs); // Ctrl-C
    // An argument of 1 clears the flag after reading it, so the second take returns 0.
    EXPECT_EQ(TakeCtrlCFlag(1), 1);
    EXPECT_EQ(TakeCtrlCFlag(1), 0);
    TheMachine().Interrupt(0x1B, regs); // Ctrl-Break
    // An argument of 0 reads without clearing, so the next take still sees 1.
    EXPECT_EQ(TakeBreakFlag(0), 1);
    EXPECT_EQ(TakeBreakFlag(1), 1);
    EXPECT_EQ(TakeBreakFlag(1), 0);
    // Interrupts are still enabled after both handlers run, so the program simply continues.
    EXPECT_TRUE(TheMachine().InterruptsEnabled());
    RemoveBreakHandlers();
    EXPECT_EQ(TheMachine().Vector(0x23), previous23);
}

int answerRetry(std::uint16_t, std::uint16_t)
{
    return 5; // AND 3: retry
}

TEST_F(InterruptSupportTest, CriticalErrorRecordAndAnswer)
{
    InstallCriticalErrorRecorder();
    platform::DpmiRegisters regs;
    regs.SetAX(0x1A02);
    regs.SetDI(0x0002);
    TheMachine().Interrupt(0x24, regs);
    // The recorder alone answers AL = 3 and keeps AX as the error word and DI as the code for
    // TakeCriticalError.
    EXPECT_EQ(regs.AL(), 3) << "fail without a routine";
    std::uint16_t word = 0, code = 0;
    TakeCriticalError(word, code, 1);
    EXPECT_EQ(word, 0x1A02);
    EXPECT_EQ(code, 0x0002);
    // The previous take passed 1 and cleared the record, so this one gives word 0.
    TakeCriticalError(word, code, 0);
    EXPECT_EQ(word, 0);

    InstallCriticalErrorHandler(answerRetry);
    regs.SetAX(0x0000);
    TheMachine().Interrupt(0x24, regs);
    // The routine's 5 is masked with 3, giving 1 in AL.
    EXPECT_EQ(regs.AL(), 1);
    RemoveCriticalErrorHandler();
    EXPECT_EQ(TheMachine().Vector(0x24), TheMachine().DefaultVector(0x24));
}

int keyboardHookCalls = 0;
void CountKeyboardHook()
{
    ++keyboardHookCalls;
    // The hook reads the data port 60h on each IRQ 1 it handles.
    TheMachine().In8(0x60);
}

TEST_F(InterruptSupportTest, KeyboardHookRunsOnIrqOneAndRestores)
{
    keyboardHookCalls = 0;
    InstallKeyboardHook(CountKeyboardHook);
    EXPECT_EQ(TheMachine().Vector(9), &KeyboardEntry);
    // Two scripted bytes raise IRQ 1 twice, and each one reaches the hook through KeyboardEntry.
    testsupport::Headless().ScriptKeyBytes(0, {0x1E, 0x9E});
    TheMachine().Poll();
    EXPECT_EQ(keyboardHookCalls, 2);
    RemoveKeyboardHook();
    EXPECT_EQ(TheMachine().Vector(9), TheMachine().DefaultVector(9));
}

// Nonzero only for scan code 1Eh.
int Intercept(std::uint32_t scanCode)
{
    return scanCode == 0x1E;
}

TEST_F(InterruptSupportTest, KeyInterceptAnswersWithTheCarry)
{
    InstallKeyInterceptHook(Intercept);
    platform::DpmiRegisters regs;
    // AH = 4Fh with the scan code in AL. When the intercept answers nonzero, carry is set and AH
    // becomes 0; for 30h the carry stays clear.
    regs.SetAX(0x4F1E);
    TheMachine().Interrupt(0x15, regs);
    EXPECT_TRUE(regs.carry);
    EXPECT_EQ(regs.AH(), 0);
    regs.SetAX(0x4F30);
    TheMachine().Interrupt(0x15, regs);
    EXPECT_FALSE(regs.carry);
    RemoveKeyInterceptHook();
}

TEST_F(InterruptSupportTest, LockFailureEndsTheProgram)
{
    // With LockRegion refused, the install exits with code 1 and the message below before any
    // mouse driver call.
    platform::DpmiHost::Instance().Refuse(platform::dpmi::LockRegion);
    const testsupport::ExitOutcome outcome =
        testsupport::RunCapturingExit([] { InstallMouseEventHandler(0x1F, RecordEvent); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.console, "Page locking services failed - interrupt handling not safe!\n");
    EXPECT_TRUE(mouse.functions.empty()) << "no handler installed";
}

TEST_F(InterruptSupportTest, SavedVectorsIncludeTheRealModeTable)
{
    std::uint8_t* ivt = platform::ConventionalMemory::Instance().HostPointer(0x1C * 4, 4);
    // Writes the four bytes of the real-mode table entry for 1Ch before saving.
    ivt[0] = 0x34; ivt[1] = 0x12; ivt[2] = 0x00; ivt[3] = 0xF0;
    SaveVectors(0x1C);
    // The entry is altered after SaveVectors, so the check that follows shows RestoreVectors
    // writing back the saved bytes and clearing the protected-mode vector.
    ivt[0] = 0;
    HookVector(0x1C, TimerEntry);
    RestoreVectors(0x1C);
    EXPECT_EQ(ivt[0], 0x34);
    EXPECT_EQ(ivt[3], 0xF0);
    EXPECT_EQ(TheMachine().Vector(0x1C), nullptr);
}

} // namespace

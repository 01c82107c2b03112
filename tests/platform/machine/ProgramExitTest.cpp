#include "platform/machine/ProgramExit.h"

#include "platform/files/Console.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/MachineTest.h"

#include "platform/dpmi/DpmiRegisters.h"
#include "platform/machine/EngineStartup.h"
#include "platform/machine/Machine.h"

#include <csignal>
#include <string>

using platform::ProgramExit;

namespace {

class ProgramExitTest : public testsupport::MachineTest {};

TEST_F(ProgramExitTest, HooksRunLastRegisteredFirstAndOnceThenTheHandler)
{
    std::string order;
    ProgramExit::AddHook([&] { order += "1"; });
    const int second = ProgramExit::AddHook([&] { order += "2"; });
    ProgramExit::AddHook([&] { order += "3"; platform::Console::Print("bye"); });
    ProgramExit::AddHook([&] { order += "4"; });
    ProgramExit::RemoveHook(second);

    auto outcome = testsupport::RunCapturingExit([] { ProgramExit::Exit(7); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 7);
    EXPECT_EQ(order, "431");
    EXPECT_EQ(outcome.console, "bye");
    EXPECT_EQ(ProgramExit::HookCount(), 0);

    outcome = testsupport::RunCapturingExit([] { ProgramExit::Exit(3); });
    EXPECT_EQ(outcome.code, 3);
    EXPECT_EQ(order, "431");
}

TEST_F(ProgramExitTest, ExitFromAHookSkipsTheRemainingHooks)
{
    std::string order;
    ProgramExit::AddHook([&] { order += "a"; });
    ProgramExit::AddHook([&] { order += "b"; ProgramExit::Exit(5); });
    auto outcome = testsupport::RunCapturingExit([] { ProgramExit::Exit(1); });
    EXPECT_EQ(outcome.code, 5);
    EXPECT_EQ(order, "b");
}

TEST_F(ProgramExitTest, BodyThatDoesNotExitIsReported)
{
    auto outcome = testsupport::RunCapturingExit([] { platform::Console::Print("ok"); });
    EXPECT_FALSE(outcome.exited);
    EXPECT_EQ(outcome.console, "ok");
}

TEST_F(ProgramExitTest, RestoreTextModeCallsTheSlotWhenFilled)
{
    ProgramExit::RestoreTextMode(); // empty slot: nothing happens
    int calls = 0;
    ProgramExit::SetRestoreTextMode([&] { ++calls; });
    ProgramExit::RestoreTextMode();
    EXPECT_EQ(calls, 1);
}

TEST_F(ProgramExitTest, CaughtSignalsEndTheProgramAtThePollPointsWith128PlusTheirNumber)
{
    struct Case {
        int signal;
        bool interrupt; // noticed at a call of the system, else at a poll
        int code;
    };
    const Case cases[] = {{SIGTERM, false, 143}, {SIGINT, false, 130}, {SIGTERM, true, 143}};
    for (const Case& c : cases) {
        ProgramExit::CatchSignals();
        int hooks = 0;
        ProgramExit::AddHook([&] { ++hooks; });
        std::raise(c.signal);
        EXPECT_EQ(ProgramExit::PendingSignal(), c.signal) << "only noted by the handler";
        EXPECT_EQ(hooks, 0);
        auto outcome = testsupport::RunCapturingExit([&] {
            if (c.interrupt) {
                platform::DpmiRegisters regs;
                regs.SetAX(0x0B00);
                testsupport::TheMachine().Interrupt(0x21, regs);
            } else {
                testsupport::TheMachine().Poll();
            }
        });
        EXPECT_TRUE(outcome.exited) << c.signal;
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(hooks, 1);
        EXPECT_EQ(ProgramExit::PendingSignal(), 0);
        ProgramExit::Reset();
    }
}

TEST_F(ProgramExitTest, EngineStopsInReverseOrderOnEveryExit)
{
    std::string order;
    {
        platform::EngineStartup startup;
        startup.Register(platform::SingletonSlot::MemoryManager, [&] { order += "+memory "; },
                         [&] { order += "-memory "; });
        startup.Register(platform::SingletonSlot::WindowSystem, [&] { order += "+windows "; },
                         [&] { order += "-windows "; });
        startup.Register(platform::SingletonSlot::ProgramStatics, [&] { order += "+program "; },
                         [&] { order += "-program "; });
        startup.StopOnProgramExit();
        startup.Start();
        // A hook registered later (as the video driver's) runs before the stop.
        ProgramExit::AddHook([&] { order += "video-hook "; });
        auto outcome = testsupport::RunCapturingExit([] { ProgramExit::Exit(0); });
        EXPECT_TRUE(outcome.exited);
        EXPECT_FALSE(startup.Started());
    }
    EXPECT_EQ(order, "+memory +windows +program video-hook -program -windows -memory ");
    EXPECT_EQ(ProgramExit::HookCount(), 0);

    // Stopped normally, the object leaves no hook behind.
    {
        platform::EngineStartup startup;
        startup.StopOnProgramExit();
        startup.Start();
        startup.Stop();
    }
    EXPECT_EQ(ProgramExit::HookCount(), 0);
}

TEST(ProgramExitDeathTest, DefaultHandlerEndsTheProcessWithTheCode)
{
    EXPECT_EXIT(
        {
            ProgramExit::AddHook([] { platform::Console::Print("hook ran\n"); });
            ProgramExit::Exit(42);
        },
        ::testing::ExitedWithCode(42), "");
}

} // namespace

#include "platform/machine/ProgramExit.h"

#include "platform/files/Console.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/MachineTest.h"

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

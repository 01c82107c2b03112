#include "platform/machine/ProgramExit.h"

#include "platform/files/Console.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/MachineTest.h"

#include "platform/dpmi/DpmiRegisters.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/EngineStartup.h"
#include "platform/machine/Machine.h"
#include "platform/video/TextScreen.h"
#include "platform/video/VideoCard.h"

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// A backend with a window that holds the fatal message: it looks at the
// window the given number of times while the hold lasts, then the user
// dismisses it.
class HoldingBackend : public platform::HeadlessBackend {
public:
    bool HoldPicture() override
    {
        ++holds;
        return window;
    }
    bool PictureHeld() const override
    {
        if (looks >= looksToDismiss)
            return false;
        ++looks;
        if (onLook)
            onLook();
        return true;
    }

    bool window = true;
    int holds = 0;
    int looksToDismiss = 3;
    mutable int looks = 0;
    std::function<void()> onLook;
};

// A fatal road: back to text mode, the message printed, the program ended.
// Once the hooks have stopped the engine, the message is held in the window
// as the text screen the program returned to (the card in mode 3 again),
// until the user dismisses it; the program then ends with its own code.
// Without a fatal message, or without a window, nothing is held.
TEST_F(ProgramExitTest, AFatalMessageIsHeldInTheWindowAfterTheHooksUntilDismissed)
{
    struct Case {
        const char* name;
        bool fatal;
        bool window;
        int code;
        int holds;
        int looks;
    };
    const Case cases[] = {
        {"fatal road with a window", true, true, 0, 1, 3},
        {"fatal road with another code", true, true, 9, 1, 3},
        {"fatal road without a window", true, false, 0, 1, 0},
        {"plain exit", false, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto owned = std::make_unique<HoldingBackend>();
        HoldingBackend& backend = *owned;
        backend.window = c.window;
        platform::Machine& m = testsupport::TheMachine();
        m.Reset(std::move(owned));
        platform::DpmiRegisters regs;
        regs.SetAX(0x0013); // a graphics mode, left without the video driver's restore
        m.Interrupt(0x10, regs);
        ASSERT_FALSE(m.Card().Mode().text);

        std::string order;
        ProgramExit::AddHook([&] { order += backend.holds == 0 ? "hook " : "hook-after-hold "; });
        int screensRight = 0;
        const std::string message = "FILE OPEN ERROR: gfx\\fnt\\dplarge.fnt ERRNO: 22\n";
        backend.onLook = [&] {
            std::vector<std::uint32_t> pixels;
            int width = 0;
            int height = 0;
            if (m.Card().Mode().text && m.RunScanout(pixels, width, height) && width == 640 && height == 400 &&
                pixels == platform::TextScreen::Picture(message))
                ++screensRight;
        };
        const auto outcome = testsupport::RunCapturingExit([&] {
            platform::Console::Write("banner before\n");
            if (c.fatal) {
                ProgramExit::RestoreTextMode();
                platform::Console::Write(message);
            }
            ProgramExit::Exit(c.code);
        });
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(order, "hook ");
        EXPECT_EQ(backend.holds, c.holds);
        EXPECT_EQ(backend.looks, c.looks);
        EXPECT_EQ(screensRight, c.looks);
        EXPECT_EQ(m.Card().Mode().text, c.looks > 0);
        EXPECT_FALSE(platform::Console::TextScreenOn());
        // The hold over, the text mode's picture is black again.
        std::vector<std::uint32_t> pixels;
        int width = 0;
        int height = 0;
        m.SetScanout(nullptr);
        if (m.Card().Mode().text && m.RunScanout(pixels, width, height)) {
            for (const std::uint32_t p : pixels)
                ASSERT_EQ(p, 0u);
        }
        ProgramExit::Reset();
    }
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

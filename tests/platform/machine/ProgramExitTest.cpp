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

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// A signal's action in the test process while the object lives (a test
// runner may have started it to ignore SIGHUP, as nohup does).
class SignalAction {
public:
    SignalAction(int signal, void (*handler)(int)) : signal_(signal)
    {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal_, &action, &previous_);
    }
    ~SignalAction() { ::sigaction(signal_, &previous_, nullptr); }
    SignalAction(const SignalAction&) = delete;
    SignalAction& operator=(const SignalAction&) = delete;

private:
    int signal_;
    struct sigaction previous_ {};
};

TEST_F(ProgramExitTest, CaughtSignalsEndTheProgramAtThePollPointsWith128PlusTheirNumber)
{
    struct Case {
        int signal;
        bool interrupt; // noticed at a call of the system, else at a poll
        int code;
    };
    const Case cases[] = {
        {SIGTERM, false, 143}, {SIGINT, false, 130}, {SIGTERM, true, 143}, {SIGHUP, false, 129}, {SIGHUP, true, 129}};
    const SignalAction hangUp(SIGHUP, SIG_DFL);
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

// A program started to ignore SIGHUP (nohup) keeps ignoring it: the hang-up
// of its terminal does not stop it. Reset leaves it ignored; a SIGHUP that
// was not ignored goes back to its default action.
TEST_F(ProgramExitTest, AnIgnoredHangUpStaysIgnored)
{
    const SignalAction ignored(SIGHUP, SIG_IGN);
    ProgramExit::CatchSignals();
    std::raise(SIGHUP);
    EXPECT_EQ(ProgramExit::PendingSignal(), 0);
    ProgramExit::Reset();
    struct sigaction action {};
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_IGN);
    {
        const SignalAction byDefault(SIGHUP, SIG_DFL);
        ProgramExit::CatchSignals();
        ASSERT_EQ(::sigaction(SIGHUP, nullptr, &action), 0);
        EXPECT_NE(action.sa_handler, SIG_DFL);
        ProgramExit::Reset();
        ASSERT_EQ(::sigaction(SIGHUP, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL);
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

// A caught signal that comes while the hooks run (the ordered stop under
// way) starts no second Exit, which would skip the hooks still to run. A
// signal's own stop has served it (the same stop, delivered twice); another
// end keeps it for the hold of a fatal message (none here).
TEST_F(ProgramExitTest, ASignalWhileTheHooksRunEndsNothingMore)
{
    const struct {
        const char* name;
        bool bySignal; // the Exit is a caught SIGTERM's, else the close box's (0)
        int code;
        int pendingAfter;
    } cases[] = {
        {"a signal's stop, the same stop again", true, 143, 0},
        {"the close box's end, then a stop", false, 0, SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramExit::CatchSignals();
        std::string order;
        ProgramExit::AddHook([&] { order += "a"; });
        ProgramExit::AddHook([&] {
            order += "b";
            std::raise(SIGTERM);
            testsupport::TheMachine().Poll();
            order += "c";
        });
        if (c.bySignal)
            std::raise(SIGTERM);
        const auto outcome = testsupport::RunCapturingExit([&] {
            if (c.bySignal)
                testsupport::TheMachine().Poll();
            else
                ProgramExit::Exit(0);
        });
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(order, "bca");
        EXPECT_EQ(ProgramExit::PendingSignal(), c.pendingAfter);
        ProgramExit::Reset();
    }
}

// Once the hooks have run, a fatal message is held; a stop that comes then
// ends the hold, and the program with the stop's code. So does one that
// came while another end's hooks ran. A fatal message met by a signal's own
// stop (its hooks could not write a file) is printed and not held, since
// whoever sent the signal waits for the program's end: the program ends
// with the stop's code at once, also when the same stop comes again while
// the hooks run, and when the hook ends the program as a fatal file error
// does (an Exit with 0 of its own).
TEST_F(ProgramExitTest, AStopEndsTheHoldOfAFatalMessageAndASignalsStopHoldsNone)
{
    const struct {
        const char* name;
        bool bySignal;     // the Exit is a caught SIGTERM's, else a fatal road's (0)
        bool inHooks;      // a SIGTERM comes while the hooks run
        bool atFirstLook;  // a SIGTERM comes while the message is held
        bool hookExits;    // the hook ends the program itself, with 0
        int code;
        int holds;
        int looks;
    } cases[] = {
        {"a stop while the message is held", false, false, true, false, 143, 1, 1},
        {"a stop while a fatal road's hooks ran", false, true, false, false, 143, 1, 0},
        {"a signal's stop meets a fatal message", true, false, false, false, 143, 0, 0},
        {"a signal's stop meets a fatal message, and the same stop again", true, true, false, false, 143, 0, 0},
        {"a signal's stop meets a fatal file error's own end", true, false, false, true, 143, 0, 0},
    };
    const std::string message = "FILE CREATE ERROR: config.des ERRNO: 21\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto owned = std::make_unique<HoldingBackend>();
        HoldingBackend& backend = *owned;
        platform::Machine& m = testsupport::TheMachine();
        m.Reset(std::move(owned));
        ProgramExit::CatchSignals();
        if (c.atFirstLook)
            backend.onLook = [&backend] {
                if (backend.looks == 1)
                    std::raise(SIGTERM);
            };
        ProgramExit::AddHook([&] {
            ProgramExit::RestoreTextMode();
            platform::Console::Write(message);
            if (c.inHooks)
                std::raise(SIGTERM);
            if (c.hookExits)
                ProgramExit::Exit(0);
        });
        if (c.bySignal)
            std::raise(SIGTERM);
        const auto outcome = testsupport::RunCapturingExit([&] {
            if (c.bySignal)
                m.Poll();
            else
                ProgramExit::Exit(0);
        });
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.console, message);
        EXPECT_EQ(backend.looks, c.looks);
        EXPECT_EQ(backend.holds, c.holds);
        EXPECT_EQ(ProgramExit::PendingSignal(), 0);
        ProgramExit::Reset();
    }
}

// The handler may interrupt the program between a call of the system and
// its look at errno: whatever the handler does, the program finds errno as
// it was, for the first signal and for the same stop again.
TEST_F(ProgramExitTest, TheSignalHandlerLeavesErrnoAsItWas)
{
    ProgramExit::CatchSignals();
    for (const int signal : {SIGTERM, SIGTERM, SIGINT}) {
        errno = EDOM;
        std::raise(signal);
        EXPECT_EQ(errno, EDOM) << signal;
    }
    EXPECT_EQ(ProgramExit::PendingSignal(), SIGTERM);
    ProgramExit::Reset();
}

// The same stop delivered twice (and a SIGINT with it) while the program has
// not yet reached a poll point: the process is not ended by the default
// action; at the poll point it takes the first one's ordered stop.
TEST(ProgramExitDeathTest, SignalsThatFollowTheFirstCloselyAreTheSameStop)
{
    EXPECT_EXIT(
        {
            ProgramExit::CatchSignals();
            ProgramExit::AddHook([] { std::fputs("hooks ran\n", stderr); });
            std::raise(SIGTERM);
            std::raise(SIGTERM);
            std::raise(SIGINT);
            ProgramExit::PollSignals();
        },
        ::testing::ExitedWithCode(143), "hooks ran");
}

// A further signal ends the process at once, by the default action, only
// when the first one has waited untaken a second or more (a program that no
// longer reaches a poll point); a poll point that sees it while the hooks
// of another end run (they do not take it) starts that second anew, so the
// hooks are not cut short.
TEST(ProgramExitDeathTest, AFurtherSignalEndsAProgramThatNoLongerReachesAPollPoint)
{
    const auto sleepPastTheEscape = [] {
        timespec rest{1, 100000000};
        while (::nanosleep(&rest, &rest) != 0) {
        }
    };
    EXPECT_EXIT(
        {
            ProgramExit::CatchSignals();
            std::raise(SIGTERM);
            sleepPastTheEscape();
            std::raise(SIGTERM);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EXIT(
        {
            ProgramExit::CatchSignals();
            ProgramExit::AddHook([&] {
                std::raise(SIGTERM);
                sleepPastTheEscape();
                ProgramExit::PollSignals();
                std::raise(SIGTERM);
                std::fputs("hook ended\n", stderr);
            });
            ProgramExit::Exit(0);
        },
        ::testing::ExitedWithCode(0), "hook ended");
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

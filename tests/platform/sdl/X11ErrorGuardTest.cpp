// The guard of Xlib's errors without Xlib: what its handlers do once they
// have reported a failure (platform/sdl/X11ErrorGuard.h).
#ifdef GAME_HAVE_SDL

#include "platform/sdl/X11ErrorGuard.h"

#include "platform/files/Console.h"
#include "platform/machine/Machine.h"
#include "platform/machine/ProgramExit.h"
#include "platform/sdl/SdlBackend.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/MachineTest.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using platform::X11ErrorGuard;

// The connection lost while the program ends (SDL's shutdown after the
// ordered stop): Xlib cannot be left and the exit road is taken, so the
// process ends at once with the window system's code, without running the
// hooks again.
TEST(X11ErrorGuardDeathTest, ConnectionLostDuringShutdownEndsTheProcessAtOnce)
{
    EXPECT_EXIT(
        {
            X11ErrorGuard::Reset();
            platform::ProgramExit::AddHook([] { std::fputs("hook ran\n", stderr); });
            X11ErrorGuard::ShutdownBegins();
            X11ErrorGuard::Fail(true);
        },
        ::testing::ExitedWithCode(X11ErrorGuard::ExitCode), "^$");
}

// A lost connection begins the program's end through the exit hooks, with
// the hooks run once; the default exit handler ends the process with 129.
TEST(X11ErrorGuardDeathTest, ConnectionLostEndsThroughTheExitHooks)
{
    EXPECT_EXIT(
        {
            X11ErrorGuard::Reset();
            platform::ProgramExit::AddHook([] { std::fputs("hook ran\n", stderr); });
            X11ErrorGuard::Fail(true);
        },
        ::testing::ExitedWithCode(129), "^hook ran\n$");
}

TEST(X11ErrorGuard, ProtocolErrorWaitsForThePollPoint)
{
    X11ErrorGuard::Reset();
    EXPECT_FALSE(X11ErrorGuard::Failed());
    X11ErrorGuard::Fail(false);
    EXPECT_TRUE(X11ErrorGuard::Failed());
    EXPECT_TRUE(X11ErrorGuard::EndPending());
    // SDL's shutdown under way: no end is pending any more.
    X11ErrorGuard::ShutdownBegins();
    EXPECT_FALSE(X11ErrorGuard::EndPending());
    X11ErrorGuard::Reset();
    EXPECT_FALSE(X11ErrorGuard::Failed());
}

// SDL's X11 video puts back, when it stops, the protocol error handler it
// found when it started, and then closes its connections, which reads their
// last errors (SDL's own wake-up sent to a window the program has just
// closed). The handler it finds is the guard's, so an error met after SDL's
// video stopped ends nothing, where Xlib's default would end the process
// with exit(1) after the ordered stop. (The display probe starts and stops
// SDL's video as a window's start does.)
TEST(X11ErrorGuardDeathTest, AnErrorAfterSdlsVideoStoppedEndsNothing)
{
    if (!testsupport::ChildProgram::DisplayAvailable())
        GTEST_SKIP() << "no X display (DISPLAY)";
    EXPECT_EXIT(
        {
            ::setenv("SDL_VIDEODRIVER", "x11", 1);
            X11ErrorGuard::Reset();
            if (!platform::SdlBackend::MissingDisplay().empty())
                std::_Exit(3);
            if (!testsupport::ChildProgram::ProvokeProtocolError())
                std::_Exit(4);
            std::fputs("went on\n", stderr);
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "went on");
}

// The window destroyed by another client while nothing read its events (a
// stop taken at the poll point before them, a program that does not look at
// its events again before it ends): the backend's end learns of it before
// it closes the window (CheckWindow), tells it in its one line and leaves
// the window and SDL's video alone, as after any failure of the window
// system. Closed all the same, the window would meet SDL's requests while
// it is gone, whose errors the program's end does not tell: the program
// would end without a word of why its window went. The alarm ends a wait
// on the window that never ends, as a failure.
TEST(X11ErrorGuardDeathTest, AWindowDestroyedUnseenIsToldAndLeftAloneAtTheEnd)
{
    if (!testsupport::ChildProgram::DisplayAvailable())
        GTEST_SKIP() << "no X display (DISPLAY)";
    EXPECT_EXIT(
        {
            ::alarm(30);
            ::setenv("SDL_VIDEODRIVER", "x11", 1);
            testsupport::ResetMachine();
            platform::Machine& m = testsupport::TheMachine();
            std::unique_ptr<platform::SdlBackend> owned = platform::SdlBackend::Create();
            if (owned == nullptr)
                std::_Exit(3);
            platform::SdlBackend& sdl = *owned;
            m.Reset(std::move(owned));
            m.SetScanout([](std::vector<std::uint32_t>& pixels, int& width, int& height) {
                width = 320;
                height = 200;
                pixels.assign(320 * 200, 0x00336699u);
                return true;
            });
            sdl.PumpNow();
            m.Poll();
            if (!sdl.HasWindow())
                std::_Exit(4);
            if (!testsupport::ChildProgram::DestroyWindowOf(::getpid()))
                std::_Exit(5);
            m.SetScanout(nullptr);
            // The backend's end (the machine's next backend replaces it).
            m.Reset(nullptr);
            std::fputs("ended\n", stderr);
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "^machine: the window was destroyed by another program; the program ends\nended\n$");
}

} // namespace

#endif

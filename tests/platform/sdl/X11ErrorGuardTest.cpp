// The guard of Xlib's errors without Xlib: what its handlers do once they
// have reported a failure (platform/sdl/X11ErrorGuard.h).
#ifdef GAME_HAVE_SDL

#include "platform/sdl/X11ErrorGuard.h"

#include "platform/files/Console.h"
#include "platform/machine/ProgramExit.h"
#include "platform/sdl/SdlBackend.h"
#include "tests/support/ChildProgram.h"

#include <cstdio>
#include <cstdlib>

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

} // namespace

#endif

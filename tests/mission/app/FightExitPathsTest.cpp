// fight as a process: every way out ends with its code after the engine
// stopped in order (nothing left to the static destructors): its own end,
// a fatal file error, SIGTERM and Ctrl+C, and on SDL2 the window's close
// box and the window ended from outside (its connection killed, the window
// destroyed), which end with 129.
#include "tests/support/ChildProgram.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/FightFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#ifdef GAME_FIGHT

namespace {

using testsupport::ChildOptions;
using testsupport::ChildProgram;

enum class Way {
    OwnEnd,
    FatalFileError,
    DamagedFont,
    WindowClose,
    Terminate,
    Interrupt,
    WindowKilled,
    WindowDestroyed
};

struct Expected {
    int code;
    const char* message; // printed, when not null
};

Expected Expect(Way way)
{
    switch (way) {
    case Way::OwnEnd:
        return {2, nullptr}; // the end menu's restart entry
    case Way::FatalFileError:
        return {0, "FILE OPEN ERROR: gfx\\img\\connect\\areapoin.img ERRNO: 5"};
    case Way::DamagedFont:
        return {0, "FILE OPEN ERROR: gfx\\fnt\\cpit1ahc.fnt ERRNO: 22\n"};
    case Way::WindowClose:
        return {0, nullptr};
    case Way::Terminate:
        return {143, nullptr};
    case Way::Interrupt:
        return {130, nullptr};
    case Way::WindowKilled:
    case Way::WindowDestroyed:
        return {129, nullptr};
    }
    return {-1, nullptr};
}

void Check(bool sdl, Way way)
{
    SCOPED_TRACE(std::string(sdl ? "SDL2, way " : "headless, way ") + std::to_string(static_cast<int>(way)));
    testsupport::ScratchDirectory scratch;
    ASSERT_TRUE((way == Way::DamagedFont ? fixturegen::FightDataSetWith(fixturegen::FightFault::CutCockpitFont)
                                         : fixturegen::FightDataSet())
                    .WriteTo(scratch.Path().string()));
    ChildOptions options;
    options.arguments = {GAME_FIGHT, "lizl"};
    options.directory = scratch.Path().string();
    options.environment = {{"GAME_BACKEND", sdl ? "sdl" : "headless"}, {"SDL_AUDIODRIVER", "dummy"}};
    if (sdl)
        options.environment.emplace_back("SDL_VIDEODRIVER", "x11");
    else if (way == Way::OwnEnd)
        options.environment.emplace_back("GAME_KEYS", "2:esc 2.5:2 3:1");
    if (way == Way::FatalFileError)
        options.failOpen = "areapoin.img"; // while the intro is shown
    // Headless the mission runs in virtual time: a signal is there from the
    // start and arrives at the first poll point after it is caught.
    if (!sdl && way == Way::Terminate)
        options.pendingSignal = SIGTERM;
    if (!sdl && way == Way::Interrupt)
        options.pendingSignal = SIGINT;
    ChildProgram child;
    ASSERT_TRUE(child.Start(options));
    if (sdl && way != Way::FatalFileError && way != Way::DamagedFont) {
        // fight prints nothing while it runs: once its window is open it
        // runs (and has caught the signals), however slowly it started.
        ASSERT_TRUE(child.WaitForWindow(60)) << child.Output();
        if (way == Way::WindowClose)
            ASSERT_TRUE(child.CloseWindow()) << child.Output();
        else if (way == Way::WindowKilled)
            ASSERT_TRUE(child.EndWindow(ChildProgram::WindowEnd::Kill)) << child.Output();
        else if (way == Way::WindowDestroyed)
            ASSERT_TRUE(child.EndWindow(ChildProgram::WindowEnd::Destroy)) << child.Output();
        else
            child.Signal(way == Way::Terminate ? SIGTERM : SIGINT);
    }
    const Expected expected = Expect(way);
    // On SDL2 the fatal message stays in the window until the user
    // dismisses it: here with the close box, which leaves the code.
    if (sdl && (way == Way::FatalFileError || way == Way::DamagedFont)) {
        ASSERT_TRUE(child.WaitForOutput(expected.message, 60)) << child.Output();
        EXPECT_TRUE(child.CloseHeldMessage()) << child.Output();
    }
    const ChildProgram::ExitStatus status = child.Wait(90);
    const std::string& output = child.Output();
    EXPECT_TRUE(status.exited && status.code == expected.code) << status << "\n" << output;
    if (expected.message != nullptr)
        EXPECT_NE(output.find(expected.message), std::string::npos) << output;
    else
        EXPECT_EQ(output.find("FILE "), std::string::npos) << output;
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
}

TEST(FightExitPathsTest, Headless)
{
    for (Way way : {Way::OwnEnd, Way::FatalFileError, Way::DamagedFont, Way::Terminate, Way::Interrupt})
        Check(false, way);
}

TEST(FightExitPathsTest, OnSdl)
{
    if (!ChildProgram::DisplayAvailable())
        GTEST_SKIP() << "no X display (DISPLAY): the SDL2 ways are not run";
    for (Way way : {Way::FatalFileError, Way::DamagedFont, Way::WindowClose, Way::Terminate, Way::Interrupt,
                    Way::WindowKilled, Way::WindowDestroyed})
        Check(true, way);
}

} // namespace

#endif

// setup as a process, started in a directory that plays the CD in drive D:
// (the host defaults: GAME_DRIVES unset): every way out ends with its code
// after setup closed its screen and put back what it changed: its own end,
// a fatal error, SIGTERM and Ctrl+C, and on SDL2 the window's close box and
// the window ended from outside (its connection killed, the window
// destroyed), which end with 129: also the window destroyed under another
// window while setup waits in a dialog, its picture still; a Ctrl+C that
// comes before setup could learn of it keeps its 130.
#include "tests/support/ChildProgram.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/SetupFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#ifdef GAME_SETUP

namespace {

using testsupport::ChildOptions;
using testsupport::ChildProgram;

enum class Way {
    OwnEnd,
    FatalError,
    WindowClose,
    Terminate,
    Interrupt,
    WindowKilled,
    WindowDestroyed,
    DialogWindowDestroyed,
    DialogWindowDestroyedThenInterrupt
};

const char* const kBanner = "Starting Velmora's setup-program...";

void Check(bool sdl, Way way)
{
    SCOPED_TRACE(std::string(sdl ? "SDL2, way " : "headless, way ") + std::to_string(static_cast<int>(way)));
    testsupport::ScratchDirectory scratch;
    // The demo script ends by itself; the others never end (a loop of
    // jumps), so that the program is running when it is stopped, or wait in
    // a dialog for a key that does not come.
    const bool dialog = way == Way::DialogWindowDestroyed || way == Way::DialogWindowDestroyedThenInterrupt;
    const std::vector<std::string> lines =
        way == Way::OwnEnd || way == Way::FatalError ? fixturegen::SetupDemoScriptLines()
        : dialog ? std::vector<std::string>{"INFO \"Welcome to the installation.\"", "END"}
                 : std::vector<std::string>{":again", "GOTO again"};
    testsupport::ScratchDirectory::WriteBytes(scratch.Path() / "INSTALL.SCR", fixturegen::SetupScript(lines));
    ChildOptions options;
    options.arguments = {GAME_SETUP};
    options.directory = scratch.Path().string();
    options.environment = {{"GAME_BACKEND", sdl ? "sdl" : "headless"}, {"SDL_AUDIODRIVER", "dummy"}};
    // Every wait of the way together, well inside the test's time limit
    // (headless, where the ways share one test, each its share of it: setup
    // ends within a second there).
    options.timeLimit = sdl ? 80 : 15;
    if (sdl)
        options.environment.emplace_back("SDL_VIDEODRIVER", "x11");
    if (way == Way::FatalError) {
        options.failOpen = "INSTALL.SCR";
        options.environment.emplace_back("FAILOPEN_HANDLES", "1"); // setup opens through DOS handles
    }
    if (!sdl && way == Way::Terminate)
        options.pendingSignal = SIGTERM;
    if (!sdl && way == Way::Interrupt)
        options.pendingSignal = SIGINT;
    ChildProgram child;
    ASSERT_TRUE(child.Start(options));
    if (sdl && way != Way::OwnEnd && way != Way::FatalError) {
        ASSERT_TRUE(child.WaitForOutput(kBanner, 60)) << child.Output();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // The dialog shown: a still picture.
        if (dialog) {
            ASSERT_TRUE(child.WaitForStillPicture()) << child.Output();
        }
        if (way == Way::WindowClose)
            ASSERT_TRUE(child.CloseWindow()) << child.Output();
        else if (way == Way::WindowKilled)
            ASSERT_TRUE(child.EndWindow(ChildProgram::WindowEnd::Kill)) << child.Output();
        else if (way == Way::WindowDestroyed)
            ASSERT_TRUE(child.EndWindow(ChildProgram::WindowEnd::Destroy)) << child.Output();
        else if (way == Way::DialogWindowDestroyed)
            ASSERT_TRUE(child.EndWindow(ChildProgram::WindowEnd::DestroyCovered)) << child.Output();
        else if (way == Way::DialogWindowDestroyedThenInterrupt)
            ASSERT_TRUE(child.EndWindowThenSignal(ChildProgram::WindowEnd::DestroyCovered, SIGINT)) << child.Output();
        else
            child.Signal(way == Way::Terminate ? SIGTERM : SIGINT);
    }
    // On SDL2 the fatal message stays in the window (opened for it when the
    // program had shown nothing yet) until the user dismisses it: here with
    // the close box, which leaves the code.
    if (sdl && way == Way::FatalError) {
        ASSERT_TRUE(child.WaitForOutput("Interner Fehler", 60)) << child.Output();
        EXPECT_TRUE(child.CloseHeldMessage()) << child.Output();
    }
    // The dialog learns of its window's end at once, not when it is drawn
    // again: well before the time is up.
    const ChildProgram::ExitStatus status = child.Wait(dialog ? 20 : 90);
    const std::string& output = child.Output();
    const bool ended = way == Way::WindowKilled || way == Way::WindowDestroyed || way == Way::DialogWindowDestroyed;
    const int expected = way == Way::FatalError                                                    ? 255
                         : way == Way::Terminate                                                   ? 143
                         : way == Way::Interrupt || way == Way::DialogWindowDestroyedThenInterrupt ? 130
                         : ended                                                                   ? 129
                                                                                                   : 0;
    EXPECT_TRUE(status.exited && status.code == expected) << status << "\n" << output;
    if (dialog) {
        EXPECT_NE(output.find("machine: the window was destroyed by another program; the program ends\n"),
                  std::string::npos)
            << output;
    }
    if (way == Way::FatalError) {
        EXPECT_NE(output.find("Interner Fehler 1002 !\nKann Scriptfile nicht \x94" "ffnen:INSTALL.SCR.\n"),
                  std::string::npos)
            << output;
    } else {
        EXPECT_EQ(output.find("Interner Fehler"), std::string::npos) << output;
    }
    if (way == Way::OwnEnd || way == Way::FatalError) {
        EXPECT_NE(output.find(kBanner), std::string::npos) << output;
    }
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
}

TEST(SetupExitPathsTest, Headless)
{
    for (Way way : {Way::OwnEnd, Way::FatalError, Way::Terminate, Way::Interrupt})
        Check(false, way);
}

// On SDL2 each way starts and stops a sanitized setup on the display,
// seconds each: every way is a test of its own, so that each has the whole
// time limit.
const char* WayName(Way way)
{
    static const char* const names[] = {"OwnEnd",       "FatalError",      "WindowClose",
                                        "Terminate",    "Interrupt",       "WindowKilled",
                                        "WindowDestroyed", "DialogWindowDestroyed",
                                        "DialogWindowDestroyedThenInterrupt"};
    return names[static_cast<int>(way)];
}

void PrintTo(Way way, std::ostream* out)
{
    *out << WayName(way);
}

class SetupExitPathsOnSdlTest : public ::testing::TestWithParam<Way> {};

TEST_P(SetupExitPathsOnSdlTest, EndsTheWayItMust)
{
    if (!ChildProgram::DisplayAvailable())
        GTEST_SKIP() << "no X display (DISPLAY): the SDL2 ways are not run";
    Check(true, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Ways, SetupExitPathsOnSdlTest,
                         ::testing::Values(Way::OwnEnd, Way::FatalError, Way::WindowClose, Way::Terminate,
                                           Way::Interrupt, Way::WindowKilled, Way::WindowDestroyed,
                                           Way::DialogWindowDestroyed, Way::DialogWindowDestroyedThenInterrupt),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(WayName(info.param)); });

} // namespace

#endif

// setup as a process, started in a directory that plays the CD in drive D:
// (the host defaults: GAME_DRIVES unset): every way out ends with its code
// after setup closed its screen and put back what it changed: its own end,
// a fatal error, SIGTERM and Ctrl+C, and on SDL2 the window's close box and
// the window ended from outside (its connection killed, the window
// destroyed), which end with 129.
#include "tests/support/ChildProgram.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/SetupFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#ifdef GAME_SETUP

namespace {

using testsupport::ChildOptions;
using testsupport::ChildProgram;

enum class Way { OwnEnd, FatalError, WindowClose, Terminate, Interrupt, WindowKilled, WindowDestroyed };

const char* const kBanner = "Starting Velmora's setup-program...";

void Check(bool sdl, Way way)
{
    SCOPED_TRACE(std::string(sdl ? "SDL2, way " : "headless, way ") + std::to_string(static_cast<int>(way)));
    testsupport::ScratchDirectory scratch;
    // The demo script ends by itself; the others never end (a loop of
    // jumps), so that the program is running when it is stopped.
    const std::vector<std::string> lines =
        way == Way::OwnEnd || way == Way::FatalError ? fixturegen::SetupDemoScriptLines()
                                                     : std::vector<std::string>{":again", "GOTO again"};
    testsupport::ScratchDirectory::WriteBytes(scratch.Path() / "INSTALL.SCR", fixturegen::SetupScript(lines));
    ChildOptions options;
    options.arguments = {GAME_SETUP};
    options.directory = scratch.Path().string();
    options.environment = {{"GAME_BACKEND", sdl ? "sdl" : "headless"}, {"SDL_AUDIODRIVER", "dummy"}};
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
        if (way == Way::WindowClose)
            ASSERT_TRUE(child.CloseWindow()) << child.Output();
        else if (way == Way::WindowKilled)
            ASSERT_TRUE(child.EndWindow(ChildProgram::WindowEnd::Kill)) << child.Output();
        else if (way == Way::WindowDestroyed)
            ASSERT_TRUE(child.EndWindow(ChildProgram::WindowEnd::Destroy)) << child.Output();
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
    const ChildProgram::ExitStatus status = child.Wait(90);
    const std::string& output = child.Output();
    const bool ended = way == Way::WindowKilled || way == Way::WindowDestroyed;
    const int expected = way == Way::FatalError  ? 255
                         : way == Way::Terminate ? 143
                         : way == Way::Interrupt ? 130
                         : ended                 ? 129
                                                 : 0;
    EXPECT_TRUE(status.exited && status.code == expected) << status << "\n" << output;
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

TEST(SetupExitPathsTest, OnSdl)
{
    if (!ChildProgram::DisplayAvailable())
        GTEST_SKIP() << "no X display (DISPLAY): the SDL2 ways are not run";
    for (Way way : {Way::OwnEnd, Way::FatalError, Way::WindowClose, Way::Terminate, Way::Interrupt,
                    Way::WindowKilled, Way::WindowDestroyed})
        Check(true, way);
}

} // namespace

#endif

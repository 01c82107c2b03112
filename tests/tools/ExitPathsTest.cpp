// Every way a demo program ends, run as a user runs it: the built program in
// a child process, headless and (where an X display is reachable) on SDL2.
// Each way ends with its own exit code, after the program's statics and the
// engine were stopped in reverse start-up order: the program's own end and
// the window's close box 0, a fatal file error 0 after its message, SIGTERM
// 143 and Ctrl+C (SIGINT) 130, by exit and not by the signal. Under the
// sanitizers nothing may be reported.
#include "tests/support/ChildProgram.h"
#include "tests/support/NoDisplay.h"
#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using testsupport::ChildOptions;
using testsupport::ChildProgram;

namespace {

enum class Way { OwnEnd, FatalFileError, WindowClose, Terminate, Interrupt };

const char* Name(Way way)
{
    switch (way) {
    case Way::OwnEnd:
        return "own end";
    case Way::FatalFileError:
        return "fatal file error";
    case Way::WindowClose:
        return "window close";
    case Way::Terminate:
        return "SIGTERM";
    case Way::Interrupt:
        return "Ctrl+C";
    }
    return "?";
}

struct Program {
    std::string path;
    std::vector<std::string> arguments; // after the path
    std::vector<std::string> shortRun;  // added for an own end on SDL2
    std::string ready;                  // printed once it runs on SDL2
    std::string failOpen;               // a file it reads through the engine
};

Program WindowDemo()
{
    return {GAME_WINDOWDEMO, {"data"}, {"--seconds", "1"}, "windowdemo: windows open", "quit_up.img"};
}

Program VideoDemo()
{
    return {GAME_VIDEODEMO, {"video"}, {"--seconds", "1"}, "videodemo: wrote shoot", "std1.fnt"};
}

Program SceneRender()
{
    return {GAME_SCENERENDER, {"scene"}, {"--seconds", "1"}, "scenerender: affine-flat", "ball.mod"};
}

class ExitPathsTest : public ::testing::Test {
protected:
    // Runs the program to its end the given way; the exit status and the
    // output are checked against what that way must give.
    void Check(const Program& program, bool sdl, Way way)
    {
        SCOPED_TRACE(std::string(sdl ? "SDL2, " : "headless, ") + Name(way) + ", " + program.path);
        testsupport::ScratchDirectory scratch;
        ChildOptions options;
        options.arguments.push_back(program.path);
        options.arguments.insert(options.arguments.end(), program.arguments.begin(), program.arguments.end());
        options.directory = scratch.Path().string();
        options.environment = {{"GAME_BACKEND", sdl ? "sdl" : "headless"}, {"SDL_AUDIODRIVER", "dummy"}};
        if (sdl)
            options.environment.emplace_back("SDL_VIDEODRIVER", "x11");
        if (way == Way::OwnEnd && sdl)
            options.arguments.insert(options.arguments.end(), program.shortRun.begin(), program.shortRun.end());
        if (way == Way::FatalFileError)
            options.failOpen = program.failOpen;
        // Headless the programs run in virtual time, too fast to be caught
        // running: the signal is there from the start and arrives when the
        // program catches it.
        if (!sdl && way == Way::Terminate)
            options.pendingSignal = SIGTERM;
        if (!sdl && way == Way::Interrupt)
            options.pendingSignal = SIGINT;

        ChildProgram child;
        ASSERT_TRUE(child.Start(options));
        if (sdl && (way == Way::WindowClose || way == Way::Terminate || way == Way::Interrupt)) {
            ASSERT_TRUE(child.WaitForOutput(program.ready, 60)) << child.Output();
            if (way == Way::WindowClose)
                ASSERT_TRUE(child.CloseWindow()) << child.Output();
            else
                child.Signal(way == Way::Terminate ? SIGTERM : SIGINT);
        }
        // On SDL2 the fatal message stays in the window until the user
        // dismisses it: here with the close box, which leaves the code.
        if (sdl && way == Way::FatalFileError) {
            ASSERT_TRUE(child.WaitForOutput("FILE OPEN ERROR: ", 60)) << child.Output();
            EXPECT_TRUE(child.CloseHeldMessage()) << child.Output();
        }
        const ChildProgram::ExitStatus status = child.Wait(90);
        const std::string& output = child.Output();
        // A fatal file error is the demo's failure: exit code 1, where the
        // game's programs end with 0 after their message.
        const int code = way == Way::Terminate      ? 143
                         : way == Way::Interrupt      ? 130
                         : way == Way::FatalFileError ? 1
                                                      : 0;
        EXPECT_TRUE(status.exited && status.code == code) << status << "\n" << output;
        if (way == Way::FatalFileError)
            EXPECT_NE(output.find("FILE OPEN ERROR: "), std::string::npos) << output;
        else
            EXPECT_EQ(output.find("FILE OPEN ERROR"), std::string::npos) << output;
        EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
        EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
    }

    void CheckHeadless(const Program& program)
    {
        for (Way way : {Way::OwnEnd, Way::FatalFileError, Way::Terminate, Way::Interrupt})
            Check(program, false, way);
    }
};

TEST_F(ExitPathsTest, WindowDemoHeadless)
{
    CheckHeadless(WindowDemo());
}

TEST_F(ExitPathsTest, VideoDemoHeadless)
{
    CheckHeadless(VideoDemo());
}

TEST_F(ExitPathsTest, SceneRenderHeadless)
{
    CheckHeadless(SceneRender());
}

// A window asked for where there is no display to show it: the program says
// so in one line and ends at once with 110 (it did not start), as the
// README's window lines do on a host without a display, instead of running
// in a window nobody sees. A display that is named but cannot be reached is
// none either (tests/support/NoDisplay.h).
TEST_F(ExitPathsTest, WithoutADisplayAWindowEndsAtOnceSayingSo)
{
    for (const testsupport::NoDisplayHost& host : testsupport::NoDisplayHosts()) {
        for (const Program& program : {WindowDemo(), VideoDemo(), SceneRender()}) {
            SCOPED_TRACE(program.path + " " + host.why);
            testsupport::ScratchDirectory scratch;
            ChildOptions options;
            options.arguments.push_back(program.path);
            options.arguments.insert(options.arguments.end(), program.arguments.begin(), program.arguments.end());
            options.directory = scratch.Path().string();
            options.environment = host.environment;
            options.environment.emplace_back("GAME_BACKEND", "sdl");
            options.unset = testsupport::DisplayVariables();
            ChildProgram child;
            ASSERT_TRUE(child.Start(options));
            const ChildProgram::ExitStatus status = child.Wait(60);
            const std::string& output = child.Output();
            EXPECT_TRUE(status.exited && status.code == 110) << status << "\n" << output;
            EXPECT_EQ(testsupport::NoDisplayLineDiffers(output, host), "") << output;
        }
    }
}

// On SDL2 each run starts and stops a sanitized program on the display,
// seconds each: every program and way is a test of its own, so that each has
// the whole time limit.
struct SdlCase {
    const char* program; // a name for the test
    Program (*make)();
    Way way;
};

void PrintTo(const SdlCase& c, std::ostream* out)
{
    *out << c.program << ", " << Name(c.way);
}

std::vector<SdlCase> SdlCases()
{
    const std::pair<const char*, Program (*)()> programs[] = {
        {"WindowDemo", WindowDemo}, {"VideoDemo", VideoDemo}, {"SceneRender", SceneRender}};
    std::vector<SdlCase> cases;
    for (const auto& [name, make] : programs)
        for (Way way : {Way::OwnEnd, Way::FatalFileError, Way::WindowClose, Way::Terminate, Way::Interrupt})
            cases.push_back({name, make, way});
    return cases;
}

std::string SdlCaseName(const ::testing::TestParamInfo<SdlCase>& info)
{
    static const char* const ways[] = {"OwnEnd", "FatalFileError", "WindowClose", "Terminate", "Interrupt"};
    return std::string(info.param.program) + ways[static_cast<int>(info.param.way)];
}

class ExitPathsOnSdlTest : public ExitPathsTest, public ::testing::WithParamInterface<SdlCase> {};

TEST_P(ExitPathsOnSdlTest, EndsTheWayItMust)
{
    if (!ChildProgram::DisplayAvailable())
        GTEST_SKIP() << "no X display (DISPLAY): the SDL2 ways are not run";
    Check(GetParam().make(), true, GetParam().way);
}

INSTANTIATE_TEST_SUITE_P(Ways, ExitPathsOnSdlTest, ::testing::ValuesIn(SdlCases()), SdlCaseName);

} // namespace

// The headless runner with a small program of its own: a frame loop that
// reads keys, writes a file and ends with an exit code.
#include "tests/runner/ProgramRunner.h"

#include "base/devices/Keyboard.h"
#include "base/files/File.h"
#include "platform/files/Console.h"
#include "platform/machine/Machine.h"
#include "platform/machine/ProgramExit.h"
#include "tests/support/MachineTest.h"

#include <filesystem>
#include <string>

namespace {

class ProgramRunnerTest : public testsupport::MachineTest {};

int frames = 0;

// Runs frames until Escape arrives; q quits through the program exit with
// 7; every frame's key bytes are counted.
int LoopProgram(int argc, char** argv)
{
    Keyboard::CreateInstance();
    Keyboard::Instance().Install();
    platform::Console::Print("started %s with %d arguments\n", argv[0], argc);
    int code = 0;
    for (frames = 0;; ++frames) {
        bool done = false;
        while (Keyboard::Instance().KeyAvailable()) {
            const int key = Keyboard::Instance().GetKey();
            if (key == 27)
                done = true;
            if (key == 'q') {
                Keyboard::DestroyInstance();
                platform::ProgramExit::Exit(7);
            }
        }
        if (done)
            break;
        platform::FrameDone();
    }
    File out;
    out.Create("dat\\out.txt");
    out.WriteBlock("done", 4);
    out.Close();
    Keyboard::DestroyInstance();
    return code;
}

runner::ProgramRun LoopRun(const std::string& keys)
{
    runner::ProgramRun run;
    run.entry = &LoopProgram;
    run.arguments = {"loop", "x"};
    run.keys = keys;
    run.data.Add("dat\\in.txt", {'i', 'n'});
    run.traceLine = [] { return "frame " + std::to_string(frames); };
    return run;
}

TEST_F(ProgramRunnerTest, ARunKeepsTheExitTheConsoleTheTraceAndTheFiles)
{
    const std::filesystem::path before = std::filesystem::current_path();
    const runner::RunResult result = runner::Run(LoopRun("0.3:esc"));
    EXPECT_EQ(std::filesystem::current_path(), before) << "the caller's directory again";
    EXPECT_FALSE(result.stopped);
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.console, "started loop with 2 arguments\n");
    // Frames of 30 ms: Escape at 300 ms is read in the eleventh pass.
    ASSERT_EQ(result.frames, 10u);
    EXPECT_EQ(result.trace.front(), "frame 0");
    EXPECT_EQ(result.trace.back(), "frame 9");
    EXPECT_EQ(result.Text("dat\\in.txt"), "in");
    EXPECT_EQ(result.Text("DAT\\OUT.TXT"), "done");
    EXPECT_FALSE(result.HasFile("dat\\none.txt"));
}

TEST_F(ProgramRunnerTest, TheFrameTimeAndTheProgramExit)
{
    runner::ProgramRun run = LoopRun("0.3:q");
    run.frameTime = 100000;
    const runner::RunResult result = runner::Run(run);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 7);
    EXPECT_EQ(result.frames, 3u);
    EXPECT_FALSE(result.HasFile("dat\\out.txt"));
}

TEST_F(ProgramRunnerTest, AProgramThatNeverEndsIsStoppedAtTheTimeLimit)
{
    runner::ProgramRun run = LoopRun("");
    run.timeLimit = 1.0;
    run.hashFrames = true;
    const runner::RunResult result = runner::Run(run);
    EXPECT_TRUE(result.stopped);
    EXPECT_TRUE(result.timeUp);
    EXPECT_TRUE(result.ranItsTime);
    EXPECT_NE(result.failure.find("time limit"), std::string::npos);
    EXPECT_EQ(result.frames, 34u); // the first frame past 1 s: 34 x 30 ms
    EXPECT_EQ(result.frameHashes.size(), 34u);
    EXPECT_EQ(result.console, "started loop with 2 arguments\n");
}

// A program that waits for a key between its screens, rather than running
// frames, has used its time up once its waits have: headless by the wait
// budget (the time limit), on SDL2 (its dummy video driver in the suites)
// at the first poll point past the limit, where the machine's time is the
// host's.
// (It gives up by itself after 20 s, so that a run the runner fails to stop
// ends too.)
int WaitingProgram(int, char**)
{
    Keyboard::CreateInstance();
    Keyboard::Instance().Install();
    while (!Keyboard::Instance().KeyAvailable() && platform::Machine::Instance().Now() < 20000000)
        platform::Wait("waiting program");
    Keyboard::DestroyInstance();
    return 0;
}

TEST_F(ProgramRunnerTest, AProgramThatWaitsIsStoppedInItsWaitOnceItsTimeIsUp)
{
    for (bool sdl : {false, true}) {
        SCOPED_TRACE(sdl ? "SDL2" : "headless");
#ifndef GAME_HAVE_SDL
        if (sdl)
            continue;
#endif
        runner::ProgramRun run;
        run.entry = &WaitingProgram;
        run.arguments = {"wait"};
        run.timeLimit = 0.5;
        run.sdl = sdl;
        const runner::RunResult result = runner::Run(run);
        EXPECT_TRUE(result.stopped);
        EXPECT_FALSE(result.timeUp) << "no frame";
        EXPECT_TRUE(result.ranItsTime) << result.failure;
        EXPECT_GE(result.endTime, 500000u);
        EXPECT_EQ(result.frames, 0u);
        EXPECT_EQ(result.failure.find('\n'), std::string::npos) << "one line: " << result.failure;
    }
}

TEST_F(ProgramRunnerTest, BadSettingsAreReported)
{
    runner::ProgramRun badKeys = LoopRun("1:nokey");
    const runner::RunResult keys = runner::Run(badKeys);
    EXPECT_TRUE(keys.stopped);
    EXPECT_FALSE(keys.ranItsTime);
    EXPECT_NE(keys.failure.find("nokey"), std::string::npos);
    runner::ProgramRun badCard = LoopRun("");
    badCard.card = "nocard";
    const runner::RunResult card = runner::Run(badCard);
    EXPECT_TRUE(card.stopped);
    EXPECT_FALSE(card.ranItsTime);
    EXPECT_NE(card.failure.find("nocard"), std::string::npos);
}

} // namespace

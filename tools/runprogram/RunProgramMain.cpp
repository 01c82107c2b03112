// runprogram: runs a program of the game headless, in-process, on the
// runner of the tests, with its demo data set written into a directory.
//
//   runprogram fight|setup [--dir DIR] [--card NAME] [--keys SCRIPT]
//                    [--seconds N] [--frame-time MICROSECONDS] [--trace]
//                    [--expect CODE] [--screen FILE.tga] [--graphics FILE.tga]
//                    [-- ARGUMENTS...]
//
// --keys: a key script ("2:esc 2.5:2 3:1", platform/input/KeyScript.h);
// --seconds: the virtual time after which the run is stopped (default 300);
// --trace: every frame's trace line on standard output; --expect: fail
// (exit 1) unless the program ends with that code; --screen: the last
// screen as a TGA picture; --graphics: the last graphics picture before the
// program returned to text mode (setup ends in text mode); arguments after
// "--" go to the program (setup's hand-over file). For setup the directory
// holds the drives: c\ (C:) and d\ (D:, the CD with the install script,
// from which D:\SETUP.EXE runs). The directory (default "<program>-run") keeps
// the data and what the program wrote. Without --expect the tool ends with 0
// when the program ended by itself and 1 when it had to be stopped.
#include "tests/runner/FightRun.h"
#include "tests/runner/SetupRun.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: runprogram fight|setup [--dir DIR] [--card NAME] [--keys SCRIPT] [--seconds N]\n"
                         "                  [--frame-time US] [--trace] [--expect CODE] [--screen FILE.tga]\n"
                         "                  [--graphics FILE.tga] [-- ARGUMENTS...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const bool setup = std::strcmp(argv[1], "setup") == 0;
    if (!setup && std::strcmp(argv[1], "fight") != 0)
        return Usage();
    runner::ProgramRun run = setup ? runner::SetupRun() : runner::FightRun();
    run.directory = std::string(argv[1]) + "-run";
    bool trace = false;
    int expect = -1;
    bool expecting = false;
    std::string screen;
    std::string graphics;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const bool value = i + 1 < argc;
        if (a == "--dir" && value)
            run.directory = argv[++i];
        else if (a == "--card" && value)
            run.card = argv[++i];
        else if (a == "--keys" && value)
            run.keys = argv[++i];
        else if (a == "--seconds" && value)
            run.timeLimit = std::atof(argv[++i]);
        else if (a == "--frame-time" && value)
            run.frameTime = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--trace")
            trace = true;
        else if (a == "--expect" && value) {
            expect = std::atoi(argv[++i]);
            expecting = true;
        } else if (a == "--screen" && value)
            screen = argv[++i];
        else if (a == "--graphics" && value)
            graphics = argv[++i];
        else if (a == "--") {
            run.arguments.insert(run.arguments.end(), argv + i + 1, argv + argc);
            break;
        } else
            return Usage();
    }
    if (!trace)
        run.traceLine = nullptr;

    const runner::RunResult result = runner::Run(run);
    for (const std::string& line : result.trace)
        std::printf("%s\n", line.c_str());
    std::fwrite(result.console.data(), 1, result.console.size(), stdout);
    if (result.stopped)
        std::printf("runprogram: %s stopped: %s\n", argv[1], result.failure.c_str());
    else
        std::printf("runprogram: %s ended with exit code %d%s after %" PRIu64 " frames, %.3f s\n", argv[1],
                    result.exitCode, result.exited ? " (program exit)" : "", result.frames,
                    static_cast<double>(result.endTime) / 1e6);
    std::printf("runprogram: last screen %dx%d hash %016" PRIx64 "\n", result.screenWidth, result.screenHeight,
                result.screenHash);
    if (!screen.empty() && !result.screen.empty()) {
        if (runner::WriteTga(screen, result.screen, result.screenWidth, result.screenHeight))
            std::printf("runprogram: last screen written to %s\n", screen.c_str());
    }
    if (!graphics.empty() && !result.graphics.empty()) {
        if (runner::WriteTga(graphics, result.graphics, result.graphicsWidth, result.graphicsHeight))
            std::printf("runprogram: last graphics picture (%dx%d) written to %s\n", result.graphicsWidth,
                        result.graphicsHeight, graphics.c_str());
    }
    if (result.stopped)
        return 1;
    if (expecting && result.exitCode != expect) {
        std::printf("runprogram: expected exit code %d\n", expect);
        return 1;
    }
    return 0;
}

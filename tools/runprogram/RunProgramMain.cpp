// runprogram: runs a program of the game headless, in-process, on the
// runner of the tests, with its demo data set written into a directory.
//
//   runprogram fight [--dir DIR] [--card NAME] [--keys SCRIPT] [--seconds N]
//                    [--frame-time MICROSECONDS] [--trace] [--expect CODE]
//                    [--screen FILE.tga]
//
// --keys: a key script ("2:esc 2.5:2 3:1", platform/input/KeyScript.h);
// --seconds: the virtual time after which the run is stopped (default 300);
// --trace: every frame's trace line on standard output; --expect: fail
// (exit 1) unless the program ends with that code; --screen: the last
// screen as a TGA picture. The directory (default "<program>-run") keeps
// the data and what the program wrote. Without --expect the tool ends with 0
// when the program ended by itself and 1 when it had to be stopped.
#include "tests/runner/FightRun.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: runprogram fight [--dir DIR] [--card NAME] [--keys SCRIPT] [--seconds N]\n"
                         "                  [--frame-time US] [--trace] [--expect CODE] [--screen FILE.tga]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "fight") != 0)
        return Usage();
    runner::ProgramRun run = runner::FightRun();
    run.directory = std::string(argv[1]) + "-run";
    bool trace = false;
    int expect = -1;
    bool expecting = false;
    std::string screen;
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
        else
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
    if (result.stopped)
        return 1;
    if (expecting && result.exitCode != expect) {
        std::printf("runprogram: expected exit code %d\n", expect);
        return 1;
    }
    return 0;
}

// runprogram: runs a program of the game in-process on the runner of the
// tests, headless (or in a window, --sdl), with its demo data set written
// into a directory.
//
//   runprogram fight [--dir DIR] [--card NAME] [--keys SCRIPT] [--seconds N]
//                    [--frame-time MICROSECONDS] [--trace] [--expect CODE]
//                    [--screen FILE.tga] [--marks MARKS] [--sound-log] [--sdl]
//                    [--scenario NAME]
//   runprogram desktop [--word WORD] [--clicks CLICKS] and the options above
//   runprogram setup [--install] [--graphics FILE.tga]
//                    [-- ARGUMENTS...] and the options of fight
//   runprogram game [--dir DIR] [--keep-data] [--start fight] [--expect CODE]
//                   [--trace] [--sound-log] and for each start in turn
//                   [--clicks CLICKS] [--keys SCRIPT] [--marks MARKS]
//                   [--seconds N] [--pilot TARGET STATION], the starts separated
//                   by --next; [--pilot-still] [--pilot-log]; or --road: the
//                   demo road's input
//                   (tests/runner/GameRun.h)
//
// --keys: a key script ("2:esc 2.5:2 3:1", platform/input/KeyScript.h);
// fight shows its intro first, and the script's first key after the intro
// was typed (about 2 s) ends it and acts in the mission's first frame;
// without --keys a tap of left Shift, which the mission ignores, ends the
// intro; --seconds: the machine time after which the run is stopped
// (default 300): at the end of the program's frame, or, in a program that
// waits between its screens (desktop, setup, fight's intro), in its wait;
// --trace: every frame's trace line on standard output; --expect: fail
// (exit 1) unless the program ends with that code; --screen: the last
// screen as a TGA picture; --sdl: on the SDL2 backend, in a window and in
// real time: --seconds then counts the host's seconds from the program's
// start, in its frames and its waits alike, the keys are handed to the
// window at their times (with the text each one types, as headless), the
// trace shows the frames the host's pace gives; without a display for the
// window the tool ends at once with 110, saying so in one line, as the
// programs do; --scenario: the hand-over's Dramaturgy names the
// scenario vfx\scenario\NAME.des of the demo set (an object kind's
// scenario, tools/fixturegen/KindFixtures.h, or another of the set). The
// directory (default "<program>-run") keeps the data and what the program
// wrote. --marks "name:t ..." screens taken at those times, written as
// name.tga into the directory; --sound-log the sound kit's log on standard
// output.
//
// Exit codes: 0 when the program ended by itself (with any code) or ran for
// the --seconds asked for; 1 when it had to be stopped otherwise (the
// default 300 s ran out, it could not start), and with --expect when it
// did not end by itself with that code; 2 for a usage error; 110 with
// --sdl without a display.
//
// desktop: --word the start word (default cold); --clicks left clicks
// "t:x,y ..." (seconds, screen pixels), headless only (the machine's mouse
// script).
//
// game: the launcher's run (launcher/Launcher.h) in-process, "desktop cold"
// first (--start fight: "fight lizl"), every start of desktop and fight on
// the runner in one directory, which holds the game's data set
// (tools/fixturegen/GameData.h; written there unless --keep-data, for a
// directory that datagen game wrote). The options before the first --next
// are the first start's input, the next group the second start's, and so
// on; a start without a group gets no input; --seconds stops that start
// after so many seconds (default 300); --pilot flies that start of fight
// with the closed-loop pilot (tests/runner/FightPilot.h), which reads only
// the presented picture (the head-up display's markers, found by colour and
// shape) and the texts the cockpit printed (the name and distance at the
// lock marker, the target monitor's name and distance of the lock, the
// speed, the mission clock, the radio line offering Alt+A, the destination
// list), acts 0.25 s after it sees and changes at most 5 keys in a little
// more than a second; it ends the intro with taps of left Shift, shoots
// what is named TARGET and chooses STATION once Alt+A is offered;
// --pilot-still: it stops in front of its target instead and presses
// nothing more; --pilot-log: every key it changes and what it saw, on
// standard error, and once the start has ended the keys it pressed as a key
// script (a --keys that flies the start again without the pilot) and the
// most presses the program received in one second. The launcher's lines,
// then its exit code, which --expect checks.
//
// setup: the directory holds the drives, c\ (C:) and d\ (D:, the CD with
// the install script, from which D:\SETUP.EXE runs); --graphics: the last
// graphics picture before the program returned to text mode (setup ends in
// text mode); arguments after "--" go to the program (its hand-over file);
// --install: the small install of the tests (tools/fixturegen/SetupFixtures.h)
// in place of the demo script.
#include "platform/machine/BackendSelect.h"
#include "tests/runner/DesktopRun.h"
#include "tests/runner/FightPilot.h"
#include "tests/runner/FightRun.h"
#include "tests/runner/GameRun.h"
#include "tests/runner/SetupRun.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/GameData.h"
#include "tools/fixturegen/SetupFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: runprogram fight [--dir DIR] [--card NAME] [--keys SCRIPT] [--seconds N]\n"
                         "                  [--frame-time US] [--trace] [--expect CODE] [--screen FILE.tga]\n"
                         "                  [--marks \"name:t ...\"] [--sound-log] [--sdl] [--scenario NAME]\n"
                         "       runprogram desktop [--word WORD] [--clicks \"t:x,y ...\"] and the options above\n"
                         "                  (--clicks headless only)\n"
                         "       runprogram setup [--install] [--graphics FILE.tga] [-- ARGUMENTS...]\n"
                         "                  and the options of fight\n"
                         "       runprogram game [--dir DIR] [--keep-data] [--start fight] [--expect CODE]\n"
                         "                  [--trace] [--sound-log] then for each start [--clicks ...]\n"
                         "                  [--keys ...] [--marks ...] [--seconds N] [--pilot TARGET STATION],\n"
                         "                  starts separated by --next; [--pilot-still] [--pilot-log]\n"
                         "                  (the pilot plays from the screen's picture and printed texts;\n"
                         "                  --pilot-log also writes its keys as a key script)\n"
                         "                  or --road, the demo road's input\n"
                         "--seconds: the run is stopped after N seconds of machine time (default 300), in\n"
                         "  the program's frames and waits alike; virtual time headless, the host's seconds\n"
                         "  from the start with --sdl (a window, in real time; without a display: exit 110)\n"
                         "exit code (fight, desktop, setup): 0 when the program ended by itself or ran for\n"
                         "  the --seconds asked for, 1 when it had to be stopped otherwise or did not end\n"
                         "  with the --expect CODE, 2 for a usage error; game: the launcher's code\n");
    return 2;
}

// What a run left on standard output: the trace, the sound log, the screens
// at the marks and the console.
void PrintRun(const runner::RunResult& run, const std::string& directory)
{
    for (const std::string& line : run.trace)
        std::printf("%s\n", line.c_str());
    for (const std::string& line : run.soundLog)
        std::printf("sound: %s\n", line.c_str());
    for (const runner::ScreenPicture& mark : run.marks)
        std::printf("runprogram: screen %s at %.3f s written to %s/%s.tga\n", mark.name.c_str(),
                    static_cast<double>(mark.time) / 1e6, directory.c_str(), mark.name.c_str());
    std::fwrite(run.console.data(), 1, run.console.size(), stdout);
}

bool ParseMarks(const std::string& text, std::vector<std::pair<std::string, double>>& marks)
{
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        const std::size_t colon = item.rfind(':');
        if (colon == std::string::npos || colon == 0)
            return false;
        marks.push_back({item.substr(0, colon), std::atof(item.c_str() + colon + 1)});
    }
    return true;
}

int RunGame(int argc, char** argv)
{
    runner::GameRunOptions options;
    options.directory = "game-run";
    options.starts.emplace_back();
    bool keepData = false;
    int expect = -1;
    std::map<std::size_t, std::pair<std::string, std::string>> pilots;
    bool pilotLog = false;
    bool pilotStill = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const bool value = i + 1 < argc;
        runner::GameStart& start = options.starts.back();
        if (a == "--dir" && value)
            options.directory = argv[++i];
        else if (a == "--keep-data")
            keepData = true;
        else if (a == "--start" && value && std::strcmp(argv[i + 1], "fight") == 0) {
            options.first = {launcher::Program::Fight, "lizl"};
            ++i;
        } else if (a == "--expect" && value)
            expect = std::atoi(argv[++i]);
        else if (a == "--trace")
            options.trace = true;
        else if (a == "--sound-log")
            options.soundLog = true;
        else if (a == "--clicks" && value) {
            start.clicks = argv[++i];
            std::string error;
            if (!runner::ParseClicks(start.clicks, nullptr, error)) {
                std::fprintf(stderr, "runprogram: %s\n", error.c_str());
                return 2;
            }
        } else if (a == "--keys" && value)
            start.keys = argv[++i];
        else if (a == "--marks" && value) {
            if (!ParseMarks(argv[++i], start.marks))
                return Usage();
        } else if (a == "--seconds" && value)
            start.timeLimit = std::atof(argv[++i]);
        else if (a == "--pilot" && i + 2 < argc) {
            pilots[options.starts.size() - 1] = {argv[i + 1], argv[i + 2]};
            i += 2;
        }
        else if (a == "--pilot-log")
            pilotLog = true;
        else if (a == "--pilot-still")
            pilotStill = true;
        else if (a == "--next")
            options.starts.emplace_back();
        else if (a == "--road")
            options.starts = runner::DemoRoad();
        else
            return Usage();
    }
    if (!keepData && !fixturegen::GameDataSet().WriteTo(options.directory)) {
        std::fprintf(stderr, "runprogram: cannot write below %s\n", options.directory.c_str());
        return 1;
    }
    options.directory = std::filesystem::absolute(options.directory).string();
    options.dumpDirectory = options.directory;
    std::vector<std::unique_ptr<runner::FightPilot>> boarded;
    options.adjust = [&](runner::ProgramRun& run, launcher::Program program, int start) {
        const auto pilot = pilots.find(static_cast<std::size_t>(start));
        if (program != launcher::Program::Fight || pilot == pilots.end())
            return;
        boarded.push_back(std::make_unique<runner::FightPilot>(
            pilot->second.first, pilot->second.second,
            pilotStill ? runner::FightPilot::Mode::HoldStill : runner::FightPilot::Mode::Fly));
        boarded.back()->verbose = pilotLog;
        boarded.back()->Board(run);
    };
    const runner::GameRunResult result = runner::RunGame(options);
    for (const auto& [start, run] : result.runs)
        PrintRun(run, options.directory);
    if (pilotLog) {
        for (const auto& pilot : boarded) {
            const runner::PilotLog& log = pilot->Log();
            std::fprintf(stderr, "pilot: keys %s\n", pilot->KeyLog().c_str());
            std::fprintf(stderr, "pilot: %d presses received, at most %d in one second; %d steps amiss\n",
                         log.pressesReceived, log.mostPressesInASecond, log.amissSteps);
            for (const std::string& line : log.amiss)
                std::fprintf(stderr, "pilot: amiss %s\n", line.c_str());
        }
    }
    std::fputs(result.output.c_str(), stdout);
    std::printf("runprogram: the launcher ended with exit code %d\n", result.code);
    if (expect >= 0 && result.code != expect) {
        std::printf("runprogram: expected exit code %d\n", expect);
        return 1;
    }
    return expect >= 0 ? 0 : result.code;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "game") == 0)
        return RunGame(argc, argv);
    if (argc < 2 || (std::strcmp(argv[1], "fight") != 0 && std::strcmp(argv[1], "desktop") != 0 &&
                     std::strcmp(argv[1], "setup") != 0))
        return Usage();
    const bool desktop = std::strcmp(argv[1], "desktop") == 0;
    const bool setup = std::strcmp(argv[1], "setup") == 0;
    // Asked for a window where there is none to show it: one line and the
    // programs' own code, at once, before the demo set is made.
    for (int i = 2; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--sdl") == 0)
            platform::EndWithoutDisplay();
    }
    runner::ProgramRun run = desktop ? runner::DesktopRun() : setup ? runner::SetupRun() : runner::FightIntroRun();
    run.soundLog = false;
    run.directory = std::string(argv[1]) + "-run";
    std::string clicks;
    bool keys = false;
    bool seconds = false;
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
        else if (a == "--keys" && value) {
            run.keys = argv[++i];
            keys = true;
        } else if (a == "--seconds" && value) {
            run.timeLimit = std::atof(argv[++i]);
            seconds = true;
        }
        else if (a == "--frame-time" && value)
            run.frameTime = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--trace")
            trace = true;
        else if (a == "--sdl")
            run.sdl = true;
        else if (a == "--expect" && value) {
            expect = std::atoi(argv[++i]);
            expecting = true;
        } else if (a == "--screen" && value)
            screen = argv[++i];
        else if (!desktop && !setup && a == "--scenario" && value) {
            fixturegen::FightInOptions options;
            options.dramaturgy = argv[++i];
            run.data.Add(fixturegen::kFightIn, fixturegen::TextBytes(fixturegen::FightInText(options)));
        } else if (desktop && a == "--word" && value)
            run.arguments = {"desktop", argv[++i]};
        else if (desktop && a == "--clicks" && value)
            clicks = argv[++i];
        else if (a == "--marks" && value) {
            if (!ParseMarks(argv[++i], run.marks))
                return Usage();
        } else if (a == "--sound-log")
            run.soundLog = true;
        else if (setup && a == "--install")
            run.data = fixturegen::SetupInstallDataSet();
        else if (setup && a == "--graphics" && value)
            graphics = argv[++i];
        else if (setup && a == "--") {
            run.arguments.insert(run.arguments.end(), argv + i + 1, argv + argc);
            break;
        } else
            return Usage();
    }
    if (run.sdl && !clicks.empty()) {
        std::fprintf(stderr, "runprogram: --clicks is for the headless backend's mouse script, not --sdl\n");
        return 2;
    }
    if (desktop) {
        std::string error;
        if (!runner::ParseClicks(clicks, nullptr, error)) {
            std::fprintf(stderr, "runprogram: %s\n", error.c_str());
            return 2;
        }
        run.mouse = [clicks](platform::MouseScript& mouse) { std::string ignored;
            runner::ParseClicks(clicks, &mouse, ignored);
        };
        run.dumpDirectory = std::filesystem::absolute(run.directory).string();
        run.endDump.clear();
    }
    if (!desktop && !run.marks.empty()) {
        run.dumpDirectory = std::filesystem::absolute(run.directory).string();
        run.endDump.clear();
    }
    if (!desktop && !setup && !keys)
        runner::EndIntroByItself(run, runner::DemoIntroKeyTime);
    if (!trace)
        run.traceLine = nullptr;

    const runner::RunResult result = runner::Run(run);
    PrintRun(result, run.directory);
    // Frames, time and the last screen are told only where the program
    // counted frames, let time pass or left a picture.
    std::string counts;
    if (result.frames > 0)
        counts += " after " + std::to_string(result.frames) + " frames";
    if (result.endTime > 0) {
        char time[32];
        std::snprintf(time, sizeof time, "%.3f s", static_cast<double>(result.endTime) / 1e6);
        counts += (result.frames > 0 ? ", " : " after ") + std::string(time);
    }
    if (result.stopped)
        std::printf("runprogram: %s stopped%s: %s\n", argv[1], counts.c_str(), result.failure.c_str());
    else
        std::printf("runprogram: %s ended with exit code %d%s%s\n", argv[1], result.exitCode,
                    result.exited ? " (program exit)" : "", counts.c_str());
    if (result.screenWidth > 0 && result.screenHeight > 0)
        std::printf("runprogram: last screen %dx%d hash %016" PRIx64 "\n", result.screenWidth,
                    result.screenHeight, result.screenHash);
    if (!screen.empty() && !result.screen.empty()) {
        if (runner::WriteTga(screen, result.screen, result.screenWidth, result.screenHeight))
            std::printf("runprogram: last screen written to %s\n", screen.c_str());
    }
    if (!graphics.empty() && !result.graphics.empty()) {
        if (runner::WriteTga(graphics, result.graphics, result.graphicsWidth, result.graphicsHeight))
            std::printf("runprogram: last graphics picture (%dx%d) written to %s\n", result.graphicsWidth,
                        result.graphicsHeight, graphics.c_str());
    }
    // A run stopped at the time asked for did what was asked, unless an
    // exit code was expected: stopped at a frame or in a wait alike (desktop
    // and setup wait for their input between screens; fight's intro too).
    if (result.stopped && !(seconds && result.ranItsTime && !expecting))
        return 1;
    if (expecting && result.exitCode != expect) {
        std::printf("runprogram: expected exit code %d\n", expect);
        return 1;
    }
    return 0;
}

#include "tests/runner/GameRun.h"

#include "desktop/app/DesktopEntry.h"
#include "mission/app/FightProgram.h"
#include "tests/runner/DesktopRun.h"
#include "tests/runner/FightRun.h"

#include <cstdio>

namespace runner {

ProgramRun GameProgramRun(const launcher::Start& start, const GameStart& input, const GameRunOptions& options)
{
    const bool desktop = start.program == launcher::Program::Desktop;
    ProgramRun run;
    if (desktop)
        run.entry = [](int argc, char** argv) { return desktop::Run(argc, argv); };
    else
        run.entry = &FightMain;
    run.arguments = {launcher::ProgramName(start.program), start.word};
    // The data is in the directory already; the run writes nothing there.
    run.directory = options.directory;
    run.keys = input.keys;
    run.timeLimit = input.timeLimit;
    run.marks = input.marks;
    run.soundLog = options.soundLog;
    if (!desktop && options.trace)
        run.traceLine = &FightTraceLine;
    if (desktop && !input.clicks.empty()) {
        run.mouse = [clicks = input.clicks](platform::MouseScript& mouse) {
            std::string ignored;
            ParseClicks(clicks, &mouse, ignored);
        };
    }
    run.dumpDirectory = options.dumpDirectory;
    run.endDump.clear();
    return run;
}

GameRunResult RunGame(const GameRunOptions& options)
{
    GameRunResult result;
    launcher::Options launch;
    launch.desktop = "desktop";
    launch.fight = "fight";
    launch.first = options.first;
    launch.maxStarts = options.maxStarts;
    std::string stops;
    const auto start = [&](const std::string& path, const std::vector<std::string>& arguments) {
        const launcher::Start which{path == launch.fight ? launcher::Program::Fight : launcher::Program::Desktop,
                                    arguments.empty() ? std::string() : arguments.front()};
        const std::size_t n = result.runs.size();
        const GameStart input = n < options.starts.size() ? options.starts[n] : GameStart{};
        ProgramRun run = GameProgramRun(which, input, options);
        if (options.adjust)
            options.adjust(run, which.program, static_cast<int>(n));
        result.runs.emplace_back(which, Run(run));
        const RunResult& done = result.runs.back().second;
        if (done.stopped) {
            // A start the runner had to stop did not end by itself: the
            // launcher hears that it could not run.
            result.output += "runner: " + path + " stopped: " + done.failure + "\n";
            return -1;
        }
        return done.exitCode;
    };
    result.code = launcher::Run(launch, start, result.output);
    return result;
}

namespace {

// A key script of taps a step apart from the time on.
std::string Taps(double time, double step, const std::vector<std::string>& keys)
{
    std::string script;
    for (const std::string& key : keys) {
        char at[32];
        std::snprintf(at, sizeof at, "%.2f:", time);
        // Appended piece by piece: gcc 12, optimising, takes a literal joined
        // to a temporary string for an overlapping copy (-Wrestrict).
        if (!script.empty())
            script += ' ';
        script += at;
        script += key;
        time += step;
    }
    return script;
}

} // namespace

std::vector<GameStart> DemoRoad()
{
    GameStart cold;
    // Screen places of the demo set (tests/desktop/app/StationRoadTest.cpp).
    cold.clicks = "1:320,295 "                       // the title's new game
                  "6:270,84 7:270,84 "               // the dock hand's answer, the continue mark
                  "8:330,203 10:371,317 12:241,86 "  // the dock man, the depot's turn, the gun 3076
                  "13:574,317 14:300,250/r "         // buy; out of the depot
                  "15:195,81 16:220,196 17:318,228 " // the dock's exit, the bar, Mira
                  "19:95,84 20:95,84 21:200,200/r "  // her answer, the continue mark, out of the bar
                  "22:420,222 23:437,283 25:320,147"; // the dock, its departure, Triton on the monitor
    cold.marks = {{"road-title", 0.9}, {"road-depot", 13.8}, {"road-monitor", 24.5}};
    cold.timeLimit = 60.0;

    GameStart fight;
    fight.keys = "4:lshift 6:lctrl+rctrl+0 7:lalt+a 7.5:2 8:1";
    fight.marks = {{"road-intro", 3.0}, {"road-won", 6.5}, {"road-destinations", 7.8}};
    fight.timeLimit = 60.0;

    GameStart warm;
    warm.clicks = "6:95,84 7:95,84 8:21,53 "            // the guard's answer, the mark, the office's exit
                  "9:250,247 10:250,247 "               // the notebook's news: its answer and mark
                  "11:420,222 12:385,194 "              // the depot, the weapon man
                  "14:371,149 15:279,258 16:300,250/r " // the repair panel, repair all, out
                  "17:198,81 18:602,448 "               // the room's exit, the notebook
                  "19:362,236 20:362,216 21:362,205 "   // save and load, save, slot 3
                  "28:362,236 29:362,196 30:362,175 31:362,246 " // load, the first slot, confirmed
                  // The loaded game: the guard's conversation was held
                  // before the save, so no room opens by itself.
                  "42:602,448 43:362,336 44:362,226 "   // the notebook's quit, confirmed
                  "46:320,415";                         // the title's quit
    // The slot's caption deleted and "Road" typed; a key ends the closing
    // picture.
    warm.keys = Taps(21.5, 0.01, std::vector<std::string>(24, "del")) + " " +
                Taps(22.0, 0.2, {"shift+r", "o", "a", "d", "enter"}) + " 47:space";
    warm.marks = {{"road-warm", 5.0},  {"road-repair", 15.5}, {"road-saved", 27.0},
                  {"road-loaded", 36.0}, {"road-closing", 46.5}};
    warm.timeLimit = 60.0;
    return {cold, fight, warm};
}

} // namespace runner

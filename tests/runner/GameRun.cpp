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
    // Escape ends the opening film (five seconds) after its first second,
    // so that Nereus, its dock hand and the places above come at these
    // times.
    cold.keys = "2:esc";
    cold.marks = {{"road-title", 0.9}, {"road-depot", 13.8}, {"road-mira", 18.5}, {"road-monitor", 24.5}};
    cold.timeLimit = 60.0;

    // m01: the intro ended, NAV A selected, one step of speed; then the
    // gun on the debris field, piece by piece: the ship turned (left,
    // right) and pitched (up, down) onto a piece, Space held while it is in
    // the sight, c stopping the ship short of the field (the keys a pilot
    // gave them, flown once on this road and written down); all nine
    // broken at about 35 s: Alt+A, Triton (entry 2) and its confirmation.
    GameStart first;
    first.keys =
        "4:lshift 4.5:n 5:s 5.63:space/0.81 7.70:down/0.09 7.82:space/0.54 7.85:up/0.03 8.36:right/3.06 "
        "8.48:down/0.09 10.01:up/0.09 11.63:right/0.18 11.93:space/0.06 12.29:right/0.15 12.47:space/0.03 "
        "12.53:left/0.12 12.74:right/0.18 12.95:down/1.08 12.95:left/3.42 15.35:up/0.09 15.50:c 16.58:space/0.81 "
        "16.61:left/0.18 17.39:up/0.51 17.39:right/2.10 18.44:up/0.09 19.70:right/0.18 19.94:space/0.42 "
        "20.00:left/0.03 20.18:right/0.15 20.36:down/0.45 20.36:right/2.37 21.56:up/0.09 22.82:up/0.09 "
        "22.97:right/0.15 23.12:space/0.87 23.99:up/0.12 23.99:left/1.41 25.16:up/0.09 25.31:down/0.03 "
        "25.58:left/0.18 25.97:space/0.12 26.06:left/2.61 26.09:down/0.27 27.23:up/0.09 28.28:up/0.09 "
        "28.88:left/0.18 29.21:space/1.05 30.05:left/0.15 30.26:up/0.54 30.26:right/3.12 31.28:up/0.09 "
        "33.26:up/0.09 33.41:down/0.03 33.56:right/0.18 33.95:space/1.50 34.07:right/0.12 34.31:left/0.03 "
        "37.45:lalt+a 37.95:2 38.45:1";
    first.marks = {{"road-intro", 3.0}, {"road-field", 9.5}, {"road-won", 36.5}, {"road-destinations", 38.2}};
    first.timeLimit = 90.0;

    GameStart triton;
    triton.clicks = "6:95,84 7:95,84 "                     // the guard's answer, the mark
                    "8:214,228 10:95,84 11:95,84 12:21,53 " // the officer: his answer, the mark; the office's exit
                    "13:250,247 14:250,247 "               // the notebook's news: its answer and mark
                    "16:420,222 17:385,194 "               // the depot, the weapon man
                    "19:371,149 20:279,258 21:300,250/r "  // the repair panel, repair all, out
                    "22:198,81 "                           // the room's exit
                    "24:95,323 25:290,383 27:320,180";     // the dock, its departure, the Canyon on the monitor
    triton.marks = {{"road-warm", 5.0}, {"road-officer", 9.0}, {"road-news", 13.0}, {"road-repair", 20.5},
                    {"road-canyon", 26.5}};
    triton.timeLimit = 60.0;

    // m02: the same way onto the two gun towers, the west one first, from
    // beyond their reach; both broken at about 26 s: Alt+A, Okeanos (entry
    // 2) and its confirmation.
    GameStart second;
    second.keys =
        "4:lshift 4.5:n 5:s 5.63:up/0.09 5.63:left/0.24 6.14:left/0.15 6.38:right/0.06 6.44:space/0.18 "
        "6.53:left/0.15 6.71:space/5.64 6.77:right/0.12 6.95:left/0.15 7.19:right/0.12 7.37:left/0.15 "
        "7.61:right/0.12 7.82:left/0.12 8.03:right/0.12 8.24:left/0.12 8.45:right/0.12 8.66:left/0.15 "
        "8.87:right/0.15 9.08:left/0.15 9.32:right/0.12 9.53:left/0.12 9.74:right/0.12 9.95:left/0.12 "
        "10.16:right/0.12 10.37:left/0.12 10.58:right/0.12 10.79:left/0.12 11.00:right/0.12 11.21:left/0.12 "
        "11.42:right/0.12 11.63:left/0.12 11.84:right/0.12 12.05:left/0.12 12.26:right/1.98 12.38:down/0.09 "
        "12.53:up/0.03 13.94:up/0.09 14.09:down/0.06 14.21:up/0.06 14.39:right/0.15 14.81:right/0.12 "
        "15.11:space/0.45 20.90:space/1.35 22.25:right/0.09 22.37:space/4.05 24.89:c 28.42:lalt+a 28.92:2 29.42:1";
    second.marks = {{"road-towers", 12.0}, {"road-canyon-won", 27.5}, {"road-canyon-destinations", 29.2}};
    second.timeLimit = 90.0;

    GameStart okeanos;
    okeanos.clicks = "6:602,448 7:362,236 8:362,216 9:362,205 "    // the notebook: save and load, save, slot 3
                     "14:300,300/r "                               // the notebook closed
                     "17:223,197 19:214,228 21:95,84 22:95,84 "    // the dock, the captain: his answer, the mark
                     "25:602,448 26:362,236 27:362,216 28:362,215 " // chapter 2: the notebook, save in slot 4
                     "31:362,236 32:362,196 33:362,175 34:362,246 " // load, the first slot (3), confirmed
                     "38:602,448 39:362,336 40:362,226 "           // the notebook's quit, confirmed
                     "42:320,415";                                 // the title's quit
    // Each slot's caption deleted and a name typed ("Road", "Two"); a key
    // ends the closing picture.
    // (Appended piece by piece: gcc 12 warns of an overlap in a chain of +.)
    const std::vector<std::string> deletions(24, "del");
    okeanos.keys = Taps(9.5, 0.01, deletions);
    okeanos.keys += " " + Taps(10.0, 0.2, {"shift+r", "o", "a", "d", "enter"});
    okeanos.keys += " " + Taps(28.5, 0.01, deletions);
    okeanos.keys += " " + Taps(29.0, 0.2, {"shift+t", "w", "o", "enter"});
    okeanos.keys += " 43:space";
    okeanos.marks = {{"road-notebook", 8.5}, {"road-saved", 12.5}, {"road-captain", 20.0},
                     {"road-chapter2", 24.0}, {"road-loaded", 36.5}, {"road-closing", 42.5}};
    okeanos.timeLimit = 60.0;
    return {cold, first, triton, second, okeanos};
}

} // namespace runner

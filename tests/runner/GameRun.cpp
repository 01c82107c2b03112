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
    cold.marks = {{"road-title", 0.9}, {"road-depot", 13.8}, {"road-mira", 18.5}, {"road-monitor", 24.5}};
    cold.timeLimit = 60.0;

    // m01: the intro ended, NAV A selected, one step of speed; then the
    // gun on the debris field, piece by piece: the ship turned (left,
    // right) and pitched (up, down) onto a piece, Space held while it is in
    // the sight (the keys a pilot gave them, flown once on this road and
    // written down); all nine broken at about 46 s: Alt+A, Triton (entry
    // 2) and its confirmation.
    GameStart first;
    first.keys =
        "4:lshift 4.5:n 5:s 5.21:space/1.83 6.08:down/0.03 7.04:right/1.98 8.96:space/1.29 "
        "10.25:right/1.23 11.42:space/0.93 12.35:down/0.32 12.35:left/1.02 13.40:down/0.08 14.90:up/0.03 "
        "15.77:up/0.03 16.76:up/0.03 17.48:right/0.48 17.51:up/0.03 18.23:left/0.42 18.26:up/0.03 "
        "18.86:right/0.48 19.13:up/0.03 19.52:left/0.48 20.03:up/0.03 20.18:right/0.48 20.81:left/0.57 "
        "21.05:up/0.03 21.53:right/0.39 21.80:up/0.03 22.07:left/10.77 22.55:up/0.03 23.33:up/0.03 "
        "24.08:up/0.35 25.16:down/0.21 26.09:down/0.06 26.87:up/0.03 27.62:up/0.11 28.46:up/0.14 "
        "29.33:up/0.12 30.17:up/0.06 30.95:up/0.03 32.48:up/0.03 32.81:space/0.81 33.20:right/0.36 "
        "33.62:up/0.08 33.77:left/0.48 34.43:up/0.04 34.46:right/0.48 34.91:space/0.27 35.12:left/0.48 "
        "35.18:up/0.03 35.57:space/0.27 35.78:right/0.48 36.23:space/0.06 36.29:up/0.04 36.30:left/1.22 "
        "37.43:space/3.15 40.25:right/0.33 40.62:left/0.68 41.27:space/0.33 41.48:right/0.42 "
        "41.84:down/0.03 41.90:space/0.24 42.08:left/0.45 42.53:space/0.21 42.68:right/1.47 42.98:up/0.12 "
        "43.82:up/0.03 44.09:space/1.08 44.51:left/0.33 45.08:right/0.09 "
        "48:lalt+a 48.5:2 49:1";
    first.marks = {{"road-intro", 3.0}, {"road-field", 9.5}, {"road-won", 47.0}, {"road-destinations", 48.8}};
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
    // beyond their reach; both broken at about 30 s: Alt+A, Okeanos (entry
    // 2) and its confirmation.
    GameStart second;
    second.keys =
        "4:lshift 4.5:n 5:s 5.21:left/0.60 5.21:up/0.09 6.14:right/0.36 6.77:left/0.45 7.46:right/0.42 "
        "8.09:left/0.48 8.78:right/0.45 9.44:left/0.45 10.10:right/0.45 10.79:left/0.45 11.21:down/0.03 "
        "11.42:right/0.48 11.87:space/0.27 12.08:left/0.48 12.53:space/0.24 12.71:right/0.51 "
        "13.19:space/0.24 13.37:left/0.51 13.85:space/0.27 14.06:right/0.45 14.12:down/0.03 "
        "14.48:space/0.27 14.69:left/0.48 15.14:space/0.24 15.32:right/0.51 15.80:space/0.24 "
        "15.98:left/0.48 16.43:space/0.27 16.64:right/0.48 16.79:down/0.03 17.09:space/0.24 "
        "17.27:left/0.51 17.75:space/0.24 17.93:right/0.48 18.41:space/0.12 18.53:right/2.43 "
        "19.46:down/0.03 20.21:down/0.24 21.17:down/0.06 22.55:up/0.26 23.54:up/0.09 24.14:space/2.82 "
        "26.69:down/0.26 27.68:down/0.08 "
        "31.5:lalt+a 32:2 32.5:1";
    second.marks = {{"road-towers", 12.0}, {"road-canyon-won", 31.0}, {"road-canyon-destinations", 32.3}};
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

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

    // m01: the intro ended (left Shift, tapped as the pilot taps it every
    // half second, the last tap here ending it), NAV A selected; then the
    // gun on the debris field, piece by piece: t over the contacts until
    // the nearest piece is locked, the speed set (s, x, c), the ship turned
    // (left, right) and pitched (up, down) onto the piece, Space held while
    // it is in the sight. These are the keys the tests' pilot
    // (tests/runner/FightPilot.h) gave, flown once on this road and written
    // down from its key log; all nine broken at about 54 s of mission time:
    // Alt+A, Triton (entry 2) and its confirmation.
    GameStart first;
    first.keys =
        "2:lshift 2.5:lshift 2.53:n 2.83:t 2.98:t 3.13:t 3.28:t 3.43:t 3.58:t 3.73:t 3.88:t 4.03:t 4.21:t "
        "4.36:t 4.54:t 4.69:t 4.87:t 5.05:t 5.20:t 5.38:t 5.53:t 5.71:t 5.74:down/0.21 5.77:left/0.03 "
        "5.83:right/0.09 5.86:s 5.95:left/0.15 5.98:space/1.08 6.13:right/0.15 6.16:s 6.31:left/0.15 6.46:s "
        "6.49:right/0.18 6.70:left/0.15 6.76:s 6.88:right/0.18 7.00:down/0.03 7.06:t 7.21:t 7.36:t 7.54:t "
        "7.69:t 7.87:t 8.02:t 8.17:t 8.32:t 8.47:t 8.65:t 8.80:t 8.98:t 9.13:t 9.31:t 9.34:down/4.56 9.46:x "
        "9.52:right/0.03 9.61:left/0.09 9.73:right/0.09 9.79:x 9.85:left/0.09 9.97:right/0.09 10.09:left/0.09 "
        "10.09:x 10.21:right/0.09 10.33:left/0.09 10.45:right/0.09 10.57:left/0.09 10.69:right/0.09 10.72:c "
        "10.81:left/0.09 10.93:right/0.09 11.05:left/0.09 11.17:right/0.09 11.29:left/0.09 11.41:right/0.09 "
        "11.53:left/0.09 11.65:right/0.09 11.77:left/0.09 11.89:right/0.09 12.01:left/0.09 12.13:right/0.09 "
        "12.25:left/0.09 12.37:right/0.09 12.49:left/0.09 12.61:right/0.09 12.73:left/0.09 12.85:right/0.09 "
        "12.97:left/0.09 13.09:right/0.09 13.21:left/0.06 13.30:right/0.12 13.45:left/0.06 13.54:right/0.12 "
        "13.69:left/0.06 13.78:right/0.15 13.93:down/0.03 13.93:space/0.81 13.99:left/0.12 14.14:right/0.18 "
        "14.35:left/0.15 14.53:right/0.18 14.74:t 14.89:t 15.07:t 15.22:t 15.40:t 15.55:t 15.73:t 15.88:t "
        "16.03:t 16.18:t 16.33:t 16.48:t 16.51:right/5.25 16.51:up/5.28 16.63:s 17.02:c 17.53:s 17.92:c "
        "18.88:s 19.27:c 21.79:left/0.12 21.85:up/0.03 21.94:right/0.24 21.94:up/0.03 22.12:down/0.03 "
        "22.21:left/0.15 22.30:up/0.03 22.39:right/0.21 22.39:up/0.03 22.39:s 22.63:left/0.15 "
        "22.69:space/0.18 22.75:up/0.03 22.78:c 22.81:right/0.18 23.02:left/0.15 23.05:space/0.24 "
        "23.11:up/0.03 23.20:right/0.18 23.41:left/0.15 23.41:space/0.30 23.59:right/0.18 23.77:space/0.21 "
        "23.80:left/0.18 23.98:t 24.13:t 24.28:t 24.43:t 24.58:t 24.73:t 24.88:t 25.06:left/2.31 "
        "25.06:down/2.85 25.06:s 25.72:c 27.40:right/0.06 27.49:left/0.12 27.64:right/0.09 27.76:left/0.15 "
        "27.94:right/0.15 27.94:space/0.42 28.12:left/0.18 28.24:down/0.03 28.33:right/0.03 28.36:t 28.51:t "
        "28.66:t 28.81:t 28.96:t 29.11:t 29.26:t 29.41:t 29.44:right/2.49 29.44:down/1.35 31.12:up/0.03 "
        "31.30:up/0.03 31.39:up/0.03 31.48:up/0.03 31.66:up/0.03 31.84:up/0.03 31.96:left/0.09 32.02:up/0.03 "
        "32.08:right/0.21 32.11:up/0.03 32.20:down/0.03 32.32:left/0.12 32.47:right/0.21 32.65:down/0.03 "
        "32.71:left/0.18 32.71:space/0.81 32.92:right/0.18 33.01:down/0.03 33.13:left/0.18 33.28:down/0.03 "
        "33.34:right/0.18 33.52:t 33.67:t 33.82:t 33.97:t 34.12:t 34.27:t 34.42:t 34.45:left/7.29 "
        "34.45:down/1.14 34.57:s 35.62:down/0.03 35.71:down/0.03 35.80:down/0.03 36.07:up/0.03 36.16:up/0.03 "
        "36.25:up/0.03 36.34:up/0.03 36.43:up/0.03 36.52:up/0.03 36.61:up/0.12 36.79:up/0.39 37.24:up/0.03 "
        "37.33:up/0.39 37.78:up/0.06 37.87:up/0.03 37.93:up/0.24 38.23:up/0.03 38.29:up/0.06 38.38:up/0.15 "
        "38.59:up/0.06 38.68:up/0.03 38.77:up/0.15 38.95:up/0.03 39.01:up/0.15 39.19:c 39.22:up/0.03 "
        "39.28:up/0.06 39.40:up/0.03 39.46:up/0.15 39.67:up/0.03 39.76:up/0.06 39.85:up/0.03 39.94:up/0.06 "
        "40.03:up/0.03 40.09:up/0.06 40.21:up/0.03 40.30:up/0.03 40.36:up/0.06 40.48:up/0.03 40.57:up/0.03 "
        "40.66:up/0.03 40.72:up/0.09 40.72:s 40.84:up/0.03 41.02:up/0.03 41.11:up/0.03 41.11:c 41.17:up/0.06 "
        "41.29:up/0.03 41.38:up/0.03 41.47:up/0.03 41.65:up/0.03 41.74:up/0.03 41.80:right/0.09 41.83:up/0.03 "
        "41.92:left/0.24 41.92:up/0.03 41.92:s 42.01:down/0.03 42.19:right/0.12 42.28:up/0.03 42.31:c "
        "42.34:left/0.21 42.46:down/0.03 42.58:right/0.15 42.61:space/0.24 42.76:left/0.21 43.00:t 43.15:t "
        "43.30:t 43.45:t 43.63:right/5.49 43.63:down/1.38 43.63:s 45.07:down/0.03 45.10:c 45.16:down/0.03 "
        "45.25:down/0.03 45.70:up/0.03 45.79:up/0.03 45.88:up/0.03 45.97:up/0.03 46.06:up/0.03 46.15:up/0.03 "
        "46.24:up/0.03 46.33:up/0.03 46.42:up/0.03 46.48:up/0.09 46.60:up/0.03 46.69:up/0.03 46.75:up/0.09 "
        "46.87:up/0.03 46.96:up/0.03 47.05:up/0.06 47.14:up/0.03 47.23:up/0.03 47.29:up/0.15 47.50:up/0.03 "
        "47.59:up/0.03 47.65:up/0.06 47.77:up/0.03 47.86:up/0.03 47.92:up/0.06 48.04:up/0.03 48.13:up/0.03 "
        "48.19:up/0.06 48.31:up/0.03 48.40:up/0.03 48.49:up/0.03 48.58:up/0.03 48.67:up/0.03 48.76:up/0.03 "
        "48.85:up/0.03 49.03:up/0.03 49.15:left/0.12 49.21:up/0.03 49.30:right/0.21 49.30:up/0.03 "
        "49.48:down/0.03 49.54:left/0.15 49.66:up/0.03 49.66:space/0.12 49.72:right/0.18 49.84:down/0.03 "
        "49.90:space/0.12 49.93:left/0.09 50.02:t 50.17:t 50.32:t 50.50:up/4.17 50.50:s 51.07:right/0.03 "
        "51.16:right/0.06 51.25:right/0.06 51.34:right/0.06 51.43:right/0.06 51.52:right/0.06 "
        "51.61:right/0.06 51.70:left/0.03 51.76:left/0.39 52.15:c 52.18:left/0.06 52.27:right/0.03 "
        "52.33:right/0.36 52.75:left/0.39 53.17:left/0.03 53.23:right/0.33 53.59:left/0.30 53.95:right/0.24 "
        "54.22:left/0.24 54.49:right/0.18 54.70:left/0.18 54.70:up/0.03 54.76:space/0.84 54.79:up/0.03 "
        "54.91:right/0.18 54.97:up/0.03 55.12:left/0.15 55.30:right/0.18 55.51:left/0.09 55.51:up/0.03 "
        "55.60:t 55.96:lalt/0.07 55.97:a 56.47:2 56.98:1";
    first.marks = {{"road-intro", 2.3}, {"road-field", 9.5}, {"road-won", 55.8}, {"road-destinations", 56.7}};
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

    // m02: flown the same way (and written down the same way) onto the two
    // gun towers; both broken at about 19 s of mission time: Alt+A, Okeanos
    // (entry 2) and its confirmation.
    GameStart second;
    second.keys =
        "2:lshift 2.5:lshift 2.53:n 2.83:t 2.98:t 3.13:t 3.28:t 3.46:left/0.33 3.46:up/0.33 3.46:s "
        "3.82:right/0.12 3.85:up/0.03 3.91:s 3.94:up/0.03 3.97:left/0.21 4.12:down/0.03 4.21:right/0.15 "
        "4.21:s 4.30:up/0.03 4.39:left/0.21 4.51:s 4.57:down/0.03 4.63:right/0.15 4.72:space/0.12 "
        "4.81:left/0.18 4.81:s 4.84:up/0.03 4.93:down/0.03 5.02:right/0.15 5.08:space/0.18 5.11:s "
        "5.20:left/0.18 5.41:right/0.15 5.41:s 5.44:space/0.24 5.59:left/0.18 5.65:up/0.03 5.71:s "
        "5.80:right/0.15 5.80:space/4.68 5.98:left/0.18 6.01:s 6.19:right/0.18 6.31:s 6.40:left/0.18 "
        "6.61:right/0.18 6.61:s 6.82:left/0.18 7.03:right/0.18 7.24:left/0.18 7.45:right/0.18 7.66:left/0.18 "
        "7.87:right/0.18 8.08:left/0.18 8.29:right/0.18 8.50:left/0.18 8.71:right/0.18 8.92:left/0.18 "
        "9.13:right/0.18 9.34:left/0.18 9.55:right/0.18 9.73:x 9.76:left/0.18 9.97:right/0.18 10.06:x "
        "10.18:left/0.18 10.39:right/0.09 10.48:t 10.63:t 10.81:t 10.99:right/4.32 10.99:x 11.11:down/0.33 "
        "11.50:down/0.03 11.59:down/0.03 11.68:down/0.03 11.77:down/0.03 11.86:down/0.03 11.95:down/0.03 "
        "12.85:up/0.03 13.21:up/0.03 13.30:up/0.03 13.48:up/0.03 13.66:up/0.03 13.84:up/0.03 14.02:up/0.03 "
        "14.20:up/0.03 14.38:up/0.03 14.56:up/0.03 14.74:up/0.03 14.83:up/0.03 15.10:up/0.03 15.28:up/0.03 "
        "15.34:left/0.12 15.37:up/0.03 15.46:up/0.03 15.49:right/0.24 15.64:down/0.03 15.76:left/0.12 "
        "15.82:up/0.03 15.91:right/0.21 16.15:left/0.15 16.21:space/0.15 16.33:right/0.21 16.36:up/0.03 "
        "16.45:down/0.03 16.57:left/0.15 16.60:space/0.27 16.63:up/0.03 16.75:right/0.18 16.90:down/0.03 "
        "16.93:space/4.05 16.96:left/0.15 16.99:up/0.03 17.14:right/0.18 17.35:left/0.15 17.53:right/0.18 "
        "17.74:left/0.18 17.95:right/0.18 18.16:left/0.18 18.37:right/0.18 18.58:left/0.18 18.79:right/0.18 "
        "18.97:down/0.03 19.00:left/0.18 19.21:right/0.18 19.42:left/0.18 19.63:right/0.18 19.84:left/0.18 "
        "19.99:c 20.05:right/0.15 20.23:left/0.18 20.29:c 20.44:right/0.18 20.50:up/0.03 20.65:left/0.15 "
        "20.83:right/0.15 20.98:t 21.37:lalt/0.07 21.38:a 21.88:2 22.39:1";
    second.marks = {{"road-towers", 12.0}, {"road-canyon-won", 21.2}, {"road-canyon-destinations", 22.1}};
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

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
            // launcher hears that it was stopped (or, where the runner
            // could not power the machine on, that it could not start).
            result.output += "runner: " + path + " stopped: " + done.failure + "\n";
            return done.ranItsTime ? launcher::StoppedBeforeItsEnd : launcher::NotStarted;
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
    // The places of the demo set's screens (tools/fixturegen/DemoPlaces.h).
    using namespace fixturegen::place;
    GameStart cold;
    cold.clicks = ClickText({
        {1, TitleNewGame},                                            // the title's new game
        {6, DockHandAnswer}, {7.5, DockHandAnswer},                   // the dock hand: the question, the answer,
        {9, DockHandAnswer},                                          // the mark
        {10, NereusDockMan}, {12, DepotTurn}, {14, DepotThirdOffer},  // the dock man, the depot's turn, the gun 3076
        {15, DepotBuy}, {16, DepotScreen, RightClick},                // buy; out of the depot
        {17, NereusDockExit}, {18, FirstRoomLabel}, {19, Mira},       // the dock's exit, the bar, Mira
        {21, FirstRoomAnswer}, {22, FirstRoomAnswer},                 // her answer, the continue mark,
        {23, NereusBarWindow, RightClick},                            // out of the bar
        {24, NotebookIcon}, {25, BookTasks}, {27, BookTaskInfo},      // the notebook, its tasks, the INFO of m01
        {29, BookPage, RightClick}, {30, BookPage, RightClick},       // back to the tasks, the book's page,
        {31, BookPage, RightClick},                                   // closed
        {32, SecondRoomLabel}, {33, NereusDeparture},                 // the dock, its departure,
        {35, MonitorTriton},                                          // Triton on the monitor
    });
    // Escape ends the opening film (five seconds) after its first second,
    // so that Nereus, its dock hand and the places above come at these
    // times.
    cold.keys = "2:esc";
    cold.marks = {{"road-title", 0.9},  {"road-depot", 15.8}, {"road-mira", 20.5}, {"road-tasks-nereus", 26.0},
                  {"road-info-m01", 28.0}, {"road-monitor", 34.5}};
    cold.timeLimit = 60.0;

    // m01: the keys the tests' pilot (tests/runner/FightPilot.h) gave on
    // this road, flown once and written down from its key log (runprogram
    // game ... --pilot Truemmer Triton --pilot-log: the goal below): left
    // Shift tapped every half second until the mission shows (the tap at
    // 2.5 s ends the intro), NAV A selected (n); then the gun on the
    // debris field, piece by piece: t over the contacts until a piece is
    // locked, the speed set (s, x, c), the ship turned (left, right) and
    // pitched (up, down) onto it by pulses, Space held while it is in the
    // sight; at most five presses in any second. All nine broken at about
    // 125 s of mission time: Alt+A, Triton (entry 2) and its confirmation.
    GameStart first;
    first.keys =
        "1:lshift/0.05 1.5:lshift/0.05 2:lshift/0.05 2.5:lshift/0.05 3.64:n/0.07 3.67:t/0.07 4.24:t/0.07 4.81:t/0.07 "
        "5.38:t/0.07 5.95:t/0.07 6.52:t/0.07 7.09:t/0.07 7.45:down/0.076 8.05:down/0.072 8.17:left/0.03 "
        "8.65:down/0.039 8.92:right/0.03 9.01:space/2.1 9.22:down/0.03 9.67:right/0.03 9.79:up/0.03 10.36:down/0.03 "
        "11.11:t/0.07 11.68:t/0.07 12.25:t/0.07 12.82:t/0.07 13.39:t/0.07 13.96:t/0.07 14.53:t/0.07 15.1:t/0.07 "
        "15.67:t/0.07 16.24:t/0.07 16.57:down/0.57 17.14:t/0.07 17.71:t/0.07 18.28:t/0.07 18.85:t/0.07 19.42:t/0.07 "
        "19.99:t/0.07 20.56:t/0.07 21.13:t/0.07 21.7:t/0.07 22.27:t/0.07 22.63:right/0.42 23.05:t/0.07 23.62:t/0.07 "
        "24.19:t/0.07 24.76:t/0.07 25.33:t/0.07 25.66:right/0.262 25.66:down/0.133 26.32:down/0.113 "
        "26.65:right/0.158 26.98:down/0.053 27.55:right/0.095 27.58:down/0.03 28.15:up/0.03 28.39:right/0.075 "
        "28.72:down/0.03 29.05:space/1.14 29.29:down/0.03 29.47:left/0.03 29.86:up/0.03 30.19:t/0.07 30.76:t/0.07 "
        "31.33:t/0.07 31.9:t/0.07 32.47:t/0.07 33.04:t/0.07 33.61:t/0.07 34.18:t/0.07 34.51:right/0.04 "
        "34.51:down/0.036 35.08:down/0.047 35.29:right/0.061 35.65:down/0.075 36.1:right/0.069 36.25:down/0.073 "
        "36.85:down/0.058 36.91:right/0.075 37.45:down/0.047 37.72:right/0.105 38.02:down/0.03 38.56:right/0.096 "
        "38.92:down/0.03 39.4:right/0.061 39.49:up/0.03 40.03:space/1.32 40.06:up/0.03 40.21:right/0.03 "
        "40.63:down/0.03 41.2:up/0.03 41.35:t/0.07 41.92:t/0.07 42.49:t/0.07 43.06:t/0.07 43.63:t/0.07 44.2:t/0.07 "
        "44.77:t/0.07 45.34:t/0.07 45.91:t/0.07 46.48:t/0.07 46.81:left/1.77 48.58:down/0.03 48.58:s/0.07 "
        "49.15:up/0.03 49.3:left/0.15 49.69:c/0.07 49.72:up/0.03 50.17:left/0.112 50.29:up/0.03 50.86:up/0.03 "
        "51.01:left/0.062 51.43:down/0.03 51.43:space/1.26 51.82:right/0.03 52:up/0.03 52.57:down/0.03 "
        "52.6:left/0.03 52.93:t/0.07 53.5:t/0.07 54.07:t/0.07 54.64:t/0.07 55.21:t/0.07 55.78:t/0.07 56.35:t/0.07 "
        "56.92:t/0.07 57.49:t/0.07 58.06:t/0.07 58.63:t/0.07 58.99:right/1.35 60.34:t/0.07 60.91:t/0.07 61.48:t/0.07 "
        "62.05:t/0.07 62.62:t/0.07 63.19:t/0.07 63.76:t/0.07 64.33:t/0.07 64.9:t/0.07 65.47:t/0.07 65.83:up/1.2 "
        "67.03:right/0.54 67.57:t/0.07 68.14:t/0.07 68.71:t/0.07 69.28:t/0.07 69.85:t/0.07 70.18:right/0.156 "
        "70.18:up/0.086 70.81:up/0.069 71.08:right/0.091 71.41:up/0.056 71.92:right/0.03 72.01:up/0.076 "
        "72.61:up/0.047 72.67:right/0.03 72.97:space/1.68 73.18:up/0.03 73.42:left/0.03 73.75:down/0.03 "
        "74.32:up/0.03 74.65:t/0.07 75.22:t/0.07 75.79:t/0.07 76.36:t/0.07 76.93:t/0.07 77.5:t/0.07 "
        "77.83:right/0.189 77.83:down/0.031 78.4:down/0.035 78.76:right/0.137 78.97:down/0.03 79.54:down/0.03 "
        "79.63:right/0.141 80.5:right/0.084 81.04:space/1.35 81.31:right/0.036 81.34:up/0.03 81.91:down/0.03 "
        "82.09:right/0.034 82.42:t/0.07 82.99:t/0.07 83.56:t/0.07 84.13:t/0.07 84.7:t/0.07 85.27:t/0.07 85.84:t/0.07 "
        "86.41:t/0.07 86.98:t/0.07 87.55:t/0.07 87.91:down/1.86 89.77:left/0.031 90.31:down/0.05 90.55:left/0.03 "
        "90.88:down/0.03 91.09:space/1.5 91.39:right/0.03 92.05:up/0.03 92.14:left/0.03 92.59:t/0.07 93.16:t/0.07 "
        "93.73:t/0.07 94.3:t/0.07 94.87:t/0.07 95.44:t/0.07 96.01:t/0.07 96.58:t/0.07 97.15:t/0.07 97.72:t/0.07 "
        "98.29:t/0.07 98.65:left/0.54 99.19:t/0.07 99.76:t/0.07 100.33:t/0.07 100.9:t/0.07 101.47:t/0.07 "
        "102.04:t/0.07 102.61:t/0.07 103.18:t/0.07 103.75:t/0.07 104.32:t/0.07 104.65:left/0.48 105.13:t/0.07 "
        "105.7:t/0.07 106.27:t/0.07 106.84:t/0.07 107.41:t/0.07 107.98:t/0.07 108.55:t/0.07 109.12:t/0.07 "
        "109.69:t/0.07 110.26:t/0.07 110.59:left/0.36 110.95:t/0.07 111.52:t/0.07 112.09:t/0.07 112.66:t/0.07 "
        "113.23:t/0.07 113.8:t/0.07 114.37:t/0.07 114.94:t/0.07 115.51:t/0.07 116.08:t/0.07 116.41:down/0.03 "
        "116.65:t/0.07 117.22:t/0.07 117.79:t/0.07 118.36:t/0.07 118.93:t/0.07 119.5:t/0.07 120.07:t/0.07 "
        "120.64:t/0.07 121.21:t/0.07 121.78:t/0.07 122.11:left/0.99 123.1:down/0.151 123.79:down/0.102 "
        "123.82:right/0.078 124.42:down/0.073 124.63:right/0.07 125.02:down/0.044 125.44:right/0.049 125.92:up/0.03 "
        "126.22:right/0.054 126.49:down/0.03 126.64:space/1.35 127:right/0.03 127.06:up/0.03 127.63:up/0.03 "
        "127.75:left/0.03 128.41:lalt/0.09 128.42:a/0.07 129.04:2/0.07 129.34:1/0.07";
    first.marks = {{"road-intro", 2.3}, {"road-field", 9.5}, {"road-won", 128.3}, {"road-destinations", 129.2}};
    first.timeLimit = 150.0;
    // The debris's name on the head-up display (the game's language is
    // German), Triton; the pilot's own flight of it may take longer than
    // its keys did.
    first.pilot = {"Truemmer", "Triton", 180.0};

    GameStart triton;
    triton.clicks = ClickText({
        {6, FirstRoomAnswer}, {7, FirstRoomAnswer},              // the guard's answer, the mark;
        {8, OfficeExit},                                         // the office's exit
        {9, BookAnswer}, {10, BookAnswer},                       // the notebook's news: its answer and mark
        {11, NotebookIcon}, {12, BookTasks},                     // the notebook, its tasks
        {14, BookPage, RightClick}, {15, BookPage, RightClick},  // the book's page, closed
        {16, FirstRoomLabel}, {17, FirstRoomPerson},             // the office, the officer:
        {19, FirstRoomAnswer}, {20, FirstRoomAnswer},            // his answer, the mark
        {21, OfficeExit}, {22, NotebookIcon}, {23, BookTasks},   // the office's exit, the notebook, its tasks
        {25, BookTaskInfo}, {27, BookPage, RightClick},          // the INFO of m02, back to the tasks
        {28, BookPage, RightClick}, {29, BookPage, RightClick},  // the book's page, closed
        {30, SecondRoomLabel}, {31, WeaponMan},                  // the depot, the weapon man
        {33, DepotRepairPanel}, {34, DepotRepairAll},            // the repair panel, repair all,
        {35, DepotScreen, RightClick},                           // out
        {36, SecondRoomExit},                                    // the room's exit
        {38, TritonDockLabel}, {39, TritonDeparture},            // the dock, its departure,
        {41, MonitorCanyon},                                     // the Canyon on the monitor
    });
    triton.marks = {{"road-warm", 5.0},         {"road-news", 9.0},      {"road-tasks-triton", 13.0},
                    {"road-officer", 18.0},     {"road-tasks-canyon", 24.0}, {"road-info-m02", 26.0},
                    {"road-repair", 34.5},      {"road-canyon", 40.5}};
    triton.timeLimit = 60.0;

    // m02: flown by the pilot the same way (and written down the same way,
    // --pilot Geschuetzturm Okeanos: the goal below) onto the two gun
    // towers; both broken at about 31 s of mission time: Alt+A, Okeanos
    // (entry 2) and its confirmation.
    GameStart second;
    second.keys =
        "1:lshift/0.05 1.5:lshift/0.05 2:lshift/0.05 2.5:lshift/0.05 3.64:n/0.07 3.67:t/0.07 4.24:t/0.07 4.81:t/0.07 "
        "5.38:t/0.07 5.95:t/0.07 6.52:t/0.07 7.09:t/0.07 7.45:left/0.17 7.45:up/0.126 7.45:s/0.07 8.11:up/0.091 "
        "8.2:c/0.07 8.56:left/0.145 8.74:up/0.051 9.34:up/0.031 9.43:left/0.083 10.24:left/0.032 10.66:space/5.85 "
        "12.31:left/0.03 12.79:down/0.03 13.36:up/0.03 13.93:right/0.03 13.93:up/0.03 14.5:down/0.03 15.07:down/0.03 "
        "15.19:left/0.03 15.64:up/0.03 15.94:right/0.03 16.21:down/0.03 16.51:t/0.07 17.08:t/0.07 17.65:t/0.07 "
        "18.22:t/0.07 18.79:t/0.07 19.36:t/0.07 19.93:t/0.07 20.5:t/0.07 21.07:t/0.07 21.64:t/0.07 22.21:t/0.07 "
        "22.57:right/1.47 23.98:down/0.03 24.55:up/0.03 24.76:right/0.173 25.12:up/0.03 25.66:right/0.084 "
        "25.69:down/0.03 26.26:up/0.03 26.47:right/0.034 26.83:down/0.03 26.86:space/0.72 27.37:right/0.03 "
        "27.4:up/0.03 27.97:up/0.03 28.12:right/0.03 28.48:space/5.28 28.54:down/0.03 28.87:left/0.03 "
        "29.62:left/0.03 30.34:up/0.03 30.91:down/0.03 32.08:right/0.03 32.26:up/0.03 32.83:left/0.03 "
        "32.83:down/0.03 33.58:right/0.03 33.76:t/0.07 34.3:lalt/0.09 34.31:a/0.07 34.9:2/0.07 35.2:1/0.07";
    second.marks = {{"road-towers", 12.0}, {"road-canyon-won", 34.2}, {"road-canyon-destinations", 35.1}};
    second.timeLimit = 90.0;
    second.pilot = {"Geschuetzturm", "Okeanos", 120.0};

    GameStart okeanos;
    okeanos.clicks = ClickText({
        {6, BookAnswer}, {7, BookAnswer},                                 // the harbour's message: its answer and mark
        {8, NotebookIcon}, {9, BookTasks}, {11, BookPage, RightClick},    // the notebook, its tasks, back
        {12, BookSaveLoad}, {13, BookMenuSave}, {14, BookSaveSlot3},      // save and load, save, slot 3
        {19, BookPageLeft, RightClick},                                   // the notebook closed
        {20, SecondRoomLabel}, {22, Vela},                                // the lab, Dr. Vela:
        {24, VelaAnswer}, {25, VelaAnswer},                               // her answer, the mark
        {26, SecondRoomExit},                                             // the lab's exit
        {28, OkeanosDockLabel}, {30, FirstRoomPerson},                    // the dock, the captain:
        {32, FirstRoomAnswer}, {33, FirstRoomAnswer},                     // his answer, the mark
        {36, SecondRoomLabel}, {38, Vela},                                // chapter 2: the lab, Dr. Vela's
        {40, VelaAnswer}, {41, VelaAnswer},                               // new boat
        {42, SecondRoomExit},                                             // the lab's exit
        {44, NotebookIcon}, {45, BookTasks}, {47, BookPage, RightClick},  // the notebook, its tasks, back
        {48, BookSaveLoad}, {49, BookMenuSave}, {50, BookSaveSlot4},      // save in slot 4
        {53, BookSaveLoad}, {54, BookMenuLoad}, {55, BookLoadFirst},      // load, the first slot (3),
        {56, BookConfirmLoad},                                            // confirmed
        {60, NotebookIcon}, {61, BookQuit}, {62, BookConfirmQuit},        // the notebook's quit, confirmed
        {64, TitleQuit},                                                  // the title's quit
    });
    // Each slot's caption deleted and a name typed ("Road", "Two"); a key
    // ends the closing picture.
    // (Appended piece by piece: gcc 12 warns of an overlap in a chain of +.)
    const std::vector<std::string> deletions(24, "del");
    okeanos.keys = Taps(14.5, 0.01, deletions);
    okeanos.keys += " " + Taps(15.0, 0.2, {"shift+r", "o", "a", "d", "enter"});
    okeanos.keys += " " + Taps(50.5, 0.01, deletions);
    okeanos.keys += " " + Taps(51.0, 0.2, {"shift+t", "w", "o", "enter"});
    okeanos.keys += " 65:space";
    okeanos.marks = {{"road-harbour", 5.5},      {"road-tasks-okeanos", 10.0}, {"road-notebook", 13.5},
                     {"road-saved", 17.5},       {"road-lab", 23.5},           {"road-captain", 31.0},
                     {"road-chapter2", 35.0},    {"road-lab-chapter2", 39.5},  {"road-tasks-chapter2", 46.0},
                     {"road-loaded", 58.5},      {"road-closing", 64.5}};
    okeanos.timeLimit = 75.0;
    return {cold, first, triton, second, okeanos};
}

} // namespace runner

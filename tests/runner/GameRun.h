// The whole game on the headless runner: the launcher's run
// (launcher/Launcher.h) with a start function that runs each start of
// desktop or fight in-process, one after the other, in one directory that
// holds the game's data (tools/fixturegen/GameData.h). Each start powers
// the machine on anew, as a new process would, and gets its own input:
// desktop its clicks and keys, fight its keys, both screens at marks, all
// at times from that start's power-on.
#pragma once

#include "launcher/Launcher.h"
#include "tests/runner/ProgramRunner.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace runner {

// The goal of the tests' closed-loop pilot (tests/runner/FightPilot.h) in a
// fight start: what the head-up display names as the target, the station
// chosen once the way out is offered, and the seconds of machine time its
// flight may take. A start with a goal had its keys written down from the
// pilot's flight of it: where a mission no longer runs as it did then (its
// intro shorter, its floor another), the keys miss, and the pilot, who
// plays from the screen, flies it again (tools/filesweep).
struct PilotGoal {
    std::string target;  // empty: none (a desktop start)
    std::string station;
    double timeLimit = 0.0;
};

// The input of one start.
struct GameStart {
    std::string clicks; // desktop's mouse clicks (ParseClicks), ignored by fight
    std::string keys;   // a key script
    // Screens at marks, written as <name>.tga into the dump directory.
    std::vector<std::pair<std::string, double>> marks;
    double timeLimit = 300.0;
    PilotGoal pilot; // a fight start's, whose keys the pilot gave
};

struct GameRunOptions {
    std::string directory;     // the game's directory (its data already there)
    std::vector<GameStart> starts; // by the start's number; later starts get no input
    launcher::Start first{launcher::Program::Desktop, "cold"};
    int maxStarts = 16;
    std::string dumpDirectory; // where the marks go; empty: nowhere
    bool soundLog = false;
    bool trace = false;        // fight's trace lines
    // A last word on each start's run before it begins (tests).
    std::function<void(ProgramRun& run, launcher::Program program, int start)> adjust;
};

struct GameRunResult {
    int code = 1;        // the launcher's exit code
    std::string output;  // the launcher's lines, and the runner's when it had to stop a start
    // Each start's program, word and what its run left.
    std::vector<std::pair<launcher::Start, RunResult>> runs;
};

// The run of one start as the launcher asks for it.
ProgramRun GameProgramRun(const launcher::Start& start, const GameStart& input, const GameRunOptions& options);

GameRunResult RunGame(const GameRunOptions& options);

// The demo road through the game's data set, start by start, as a new
// player takes it, without the debug keys:
//  1. desktop cold: a new game (the opening film, ended by Escape after its
//     first second), Nereus's dock hand's conversation, the dock man's
//     depot (the gun 3076 bought), Mira in the bar (the mission m01 for
//     Triton), the notebook's task page (mark road-tasks-nereus) and its
//     task's INFO (road-info-m01), the dock's departure, Triton on the
//     autopilot's monitor: the mission is handed over, exit 2;
//  2. fight lizl on scen01: the intro ended by a key, NAV A selected, the
//     nine pieces of the debris field shot one by one, the destination
//     chosen (Alt+A, entry 2 Triton, confirmed): exit 1;
//  3. desktop warm at Triton: the guard's conversation, the notebook's
//     news, the task page (road-tasks-triton), the officer's conversation
//     (m02 for the area, Okeanos opened), the task page again
//     (road-tasks-canyon) and its task's INFO (road-info-m02), the weapon
//     man's depot with its repair panel (repair all), Triton's dock and the
//     "Canyon" on its monitor: m02 handed over, exit 2;
//  4. fight lizl on scen02: the two gun towers shot, Okeanos chosen (Alt+A,
//     entry 2, confirmed): exit 1;
//  5. desktop warm at Okeanos (its new film on the arrival): the harbour's
//     message in the notebook, the task page (road-tasks-okeanos), the
//     notebook's save in slot 3 named "Road", Dr. Vela in the lab
//     (road-lab), the captain in the dock, whose answer installs chapter
//     2, Dr. Vela in the lab again, who gives the new boat
//     (road-lab-chapter2), its task page (road-tasks-chapter2), a save of
//     it in slot 4 named "Two", the load
//     of slot 3, the notebook's quit, the title's quit and the closing
//     picture: exit 0.
// Each start leaves screens at marks named after its steps; a task page's
// mark falls while the page is shown. The fights' keys are a pilot's,
// flown once on this road and written down: they hold for this road's data
// only; each fight start names the pilot's goal it was flown with.
std::vector<GameStart> DemoRoad();

} // namespace runner

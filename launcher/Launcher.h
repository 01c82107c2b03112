// The launcher: starts desktop and fight in turn, as the game's own
// launcher did outside the two programs, and follows each program's exit
// code:
//
//   desktop 2  -> fight lizl          fight 1 -> desktop warm
//   desktop 0  -> end                 fight 2 -> fight lizl (the restart)
//                                     fight 3 -> end
//                                     fight 4 -> desktop autosave
//
// Any other code (a refused start, 101 without VESA BIOS, 102 without a
// mouse driver, 110 without the display mode, a fatal error's 0 from fight,
// a crash) ends the run too. The run's last line names the program that
// ended it and its exit code. The run begins with "desktop cold" unless
// asked to begin with fight. The launcher ends with 0 when the game ended
// normally; with the program's own code when the program did not start
// (101, 102, 110; 110 also where a window was asked for and there is no
// display), so that the caller learns the game did not run; else with 1.
//
// Stopped itself (SIGINT, SIGTERM, SIGHUP), the launcher passes the signal
// on to the program that runs, waits for it to end and ends with 128 + the
// signal, starting nothing more, unless desktop ended with 0 (the player
// quit as the stop came): then with 0. A program that ended by the stop
// ended with that code itself (its ordered stop's, or the signal's default
// action); any other code it ends with under the stop (fight's 3, a fatal
// error's 0) is not passed on. A stop that comes while no program runs ends
// the run before the next start, with 128 + the signal. So a stopped
// launcher leaves no game running without it, and tells its caller that
// the run was stopped.
//
// The launcher is a program of the stand-in machine, not of the game: it
// starts the two programs as host processes, with their arguments as they
// stand (no command interpreter).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace launcher {

enum class Program { Desktop, Fight };

const char* ProgramName(Program program);

struct Start {
    Program program = Program::Desktop;
    std::string word; // the start word
};

// What follows a program's exit code.
struct Next {
    bool end = true;        // the run is over
    bool unexpected = false; // over because of a code the table does not know
    bool notStarted = false; // unexpected: the program did not start
    Start start;             // the next start when not over
};

Next After(Program program, int code);

struct Options {
    std::string desktop = "./desktop";
    std::string fight = "./fight";
    Start first{Program::Desktop, "cold"};
    int maxStarts = 0; // 0: no limit
};

// What a start function returns for a program that could not be started,
// and for one whose run its caller stopped before the program ended (the
// headless runner's time limit, tests/runner/GameRun.h).
inline constexpr int NotStarted = -1;
inline constexpr int StoppedBeforeItsEnd = -2;

// Starts a program: its path and its arguments (the start word); returns
// its exit code, 128 + the signal that ended it, NotStarted or
// StoppedBeforeItsEnd.
using StartFunction = std::function<int(const std::string& path, const std::vector<std::string>& arguments)>;

// The signal that stopped the launcher, 0 while none did.
using StopFunction = std::function<int()>;

// Runs the programs in turn with the start function, printing each start
// and the reason of the end on the output (a program not started, or
// stopped before its end, is told so); the launcher's exit code: 0 when
// the game ended normally, the program's code when it did not start, 1
// otherwise. Asked before and after each start, the stop function ends the
// run with 128 + the signal (after desktop's 0, with 0).
int Run(const Options& options, const StartFunction& start, std::string& output, const StopFunction& stopped = {});

// The name of a stop's signal ("SIGTERM"), for the run's last line.
std::string StopName(int signal);

// Where a program is looked for when no path names it: beside the
// launcher's own executable (the directory given), else in the current
// directory ("./name").
std::string FindProgram(const std::string& name, const std::string& ownDirectory);

// The directory of the running executable; empty when the host does not
// tell.
std::string OwnDirectory();

// Takes the stops from here on: SIGINT, SIGTERM and SIGHUP, those the
// launcher was not started with ignored (as under nohup), are blocked and
// taken by StartProcess's wait or by Stopped. Once per process.
void CatchStops();

// The first stop taken (or waiting) since CatchStops; 0 when none came.
int Stopped();

// The host's process start: fork, exec and wait. The program starts with
// the signal mask and actions the launcher had before CatchStops, and is
// sent SIGTERM when the launcher ends while it runs (killed with SIGKILL). While it
// runs, each stop the launcher gets is sent on to it, except a Ctrl+C from
// the terminal (SIGINT from the kernel), which the terminal sent to the
// program too. One sent to the launcher's whole process group reaches the
// program from both; the programs take that as one stop (NoteSignal in
// platform/machine/ProgramExit.cpp tells why).
int StartProcess(const std::string& path, const std::vector<std::string>& arguments);

} // namespace launcher

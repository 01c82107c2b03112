// Starting a built program as a child process and ending it the ways a user
// or the system does: its own end, a fatal file error, the window's close
// box, SIGTERM, Ctrl+C on the console (SIGINT). A test checks the exit code
// and what the program printed (standard output and error together, or
// either alone).
//
//   testsupport::ChildProgram child;
//   ASSERT_TRUE(child.Start({.arguments = {path, "data"}, .environment = {{"GAME_BACKEND", "sdl"}}}));
//   ASSERT_TRUE(child.WaitForOutput("windows open", 60));
//   child.CloseWindow();
//   EXPECT_EQ(child.Wait(60), 0);
//
// For the programs of the game: start it with the arguments and environment
// it needs, wait for a line it prints once it runs, and end it.
//
// The child runs in a process group of its own and never outlives the test
// program: the object's end kills the group (the child and what it
// started), and the kernel sends the child SIGKILL when the thread that
// started it ends, however the test program ends (its destructors not run,
// Ctrl+C, SIGTERM, SIGKILL). So start it from the test's own thread, or
// from one that outlives it. What the child started in turn (the
// launcher's programs) then ends as the child has it end.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace testsupport {

struct ChildOptions {
    // The program's path first, then its arguments.
    std::vector<std::string> arguments;
    // Variables set (or replaced) in the child's environment.
    std::vector<std::pair<std::string, std::string>> environment;
    // Variables removed from the child's environment (DISPLAY: a host
    // without a display), before those above are set.
    std::vector<std::string> unset;
    // The child's working directory; empty: the test's.
    std::string directory;
    // Which of the child's outputs the test reads (Output): both together,
    // or its standard output or its standard error alone, the other going
    // to /dev/null (a test that sees where a tool writes a line).
    enum class Streams { Both, OutputOnly, ErrorOnly };
    Streams streams = Streams::Both;
    // A signal (SIGINT, SIGTERM) that is already pending when the program
    // starts: blocked in the child and sent to it at once, it arrives when
    // the program unblocks it by catching it. So a test reaches the
    // program's signal path without racing its start.
    int pendingSignal = 0;
    // A file name (last component) whose opening for reading fails with
    // EIO (the preload library FailOpen): the program's fatal file error.
    std::string failOpen;
    // A file name (last component) whose first opening, for reading or for
    // writing, sends the program the signal openSignal once the open is
    // made (the preload library): a stop that comes at a chosen moment of
    // the program's run (a file written through a temporary file: as the
    // temporary file has been made), where a headless program runs too fast
    // to be caught there from outside.
    std::string signalAtOpen;
    int openSignal = 0;
    // The time the test gives the child from its start, in seconds (0: no
    // limit): every wait of the object ends by then at the latest, whatever
    // its own bound (Wait then kills the child), so that a test's waits
    // together stay inside the test's own time limit and a failure prints
    // its message.
    double timeLimit = 0;
};

class ChildProgram {
public:
    ChildProgram();
    ~ChildProgram(); // a child still running is killed (its process group)
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool Start(const ChildOptions& options);
    pid_t Pid() const { return pid_; }

    // Reads the child's output until it holds the text (true) or the child
    // ended or the time ran out (false).
    bool WaitForOutput(const std::string& text, double seconds);
    // Everything the child printed so far.
    const std::string& Output() const { return output_; }

    void Signal(int number);
    // Sends the close of the child's window (WM_DELETE_WINDOW, what a
    // window manager's close box sends) on the X display of DISPLAY; waits
    // up to the given time for the window to appear. False when there is no
    // display or no window. A window the child makes anew soon after (SDL
    // does, for an OpenGL renderer) gets the close again while the child
    // runs; so it is with EndWindow's ways.
    bool CloseWindow(double seconds = 30);
    // Ends the child's window from outside instead: Kill cuts the child's
    // connection to the X server (XKillClient, what xkill does), Destroy
    // destroys the window from another client (XDestroyWindow). False when
    // there is no display or no window. (Nothing: WaitForWindow.)
    // DestroyCovered destroys it the same way once a window of the test's
    // own has lain over it for a second, as a newer program's window does,
    // with the input focus: the child's window then shows its picture
    // unseen, and its end meets no request of the child's. The covering
    // window stays until the child has ended (Wait) or the object ends.
    enum class WindowEnd { Close, Kill, Destroy, Nothing, DestroyCovered };
    bool EndWindow(WindowEnd how, double seconds = 30);
    // Ends the child's window as EndWindow does and sends it the signal
    // before it could learn of the window's end: the child is stopped
    // (SIGSTOP) while its window ends and the signal is sent, and then goes
    // on (SIGCONT) with the signal first. False as EndWindow, or when the
    // child ended first.
    bool EndWindowThenSignal(WindowEnd how, int signal, double seconds = 30);
    // Types a key into the child's window: its press and its release, sent
    // to the window as the X server sends them (XSendEvent, as `xdotool key
    // --window` types). The key is an X keysym's name ("p", "Shift_L",
    // "Escape"). False when there is no display, no window or no such key.
    bool TypeKey(const std::string& keysym, double seconds = 30);
    // What the child's window shows now, as 0x00RRGGBB pixels, top row
    // first, also where other windows cover it: looked at for the first
    // time, the window is given backing store (the X server keeps what it
    // draws under other windows) and raised once, as a click on it raises
    // it, so that it draws all of itself. False when there is no display or
    // no window.
    bool CaptureWindow(std::vector<std::uint32_t>& pixels, int& width, int& height, double seconds = 30);
    // Waits up to the given time until the child's window shows a still
    // picture (true): the same twice, half a second apart, and not of one
    // colour only (as a window shows while its program starts).
    bool WaitForStillPicture(double seconds = 30);
    // Waits up to the given time for the child's window to appear (true),
    // leaving it as it is.
    bool WaitForWindow(double seconds = 30);
    // A program that ends on a fatal message while its window is open holds
    // the message there until a key, a click or the close box. Called once
    // the message was printed: waits up to the given time for the child's
    // window (opened for the message, it may take long to appear on a
    // loaded machine) and sees the child still running the hold time after
    // the message (it holds it); then the window gets the close box (true).
    // False when the child ended first or no window appeared in time.
    bool CloseHeldMessage(double seconds = 60, double holdSeconds = 2);

    // How the child ended.
    struct ExitStatus {
        bool exited = false;  // by exit (its code below)
        int code = -1;
        int signal = 0;       // ended by this signal (no exit at all)
        bool timedOut = false; // still running when the time ran out: killed
    };
    // Waits for the end (at most the given time; then the child is killed
    // with every program it started, its process group).
    ExitStatus Wait(double seconds);

    // True when an X display is reachable through DISPLAY (and the test
    // support can close windows there): the SDL2 cases run only then.
    static bool DisplayAvailable();
    // A protocol error of the X server met by a connection of the test's own
    // (a request on a window that does not exist, read back at once): what
    // follows is the process's Xlib error handler's, as for an error of any
    // of its connections (Xlib's default prints "X Error of failed request"
    // and ends the process with exit(1)). False without a display.
    static bool ProvokeProtocolError();
    // Destroys the window of a process (the top-level window whose
    // _NET_WM_PID is the process id: SDL sets it) from a connection of the
    // test's own, read back at once, as another program destroys it; the
    // process learns of it only when it reads its events. For a window of
    // the test program's own (no child needed). False without a display or
    // such a window.
    static bool DestroyWindowOf(pid_t pid);
    // The preload library's path (empty when it was not built).
    static std::string FailOpenLibrary();

private:
    struct Cover;

    void ReadAvailable(int timeoutMs);
    // Whether the child has ended (its status kept for Wait).
    bool Ended();
    // Whether the child still runs, its output read so far.
    bool ChildRuns();
    // The child's end, its wait status: kept for Wait.
    void NoteEnd(int status);
    // The wait's bound in seconds, cut to what is left of the time limit.
    double Bounded(double seconds) const;
    bool EndWindowWith(WindowEnd how, int signal, double seconds);
    // Stops the child and waits until it is stopped (false: it ended first).
    bool Stop(double seconds);

    pid_t pid_ = -1;
    int outputFd_ = -1;
    std::string output_;
    bool ended_ = false;
    ExitStatus status_;
    std::chrono::steady_clock::time_point start_{};
    double timeLimit_ = 0;
    // The window over the child's (DestroyCovered), while it is there.
    std::unique_ptr<Cover> cover_;
    // The window CaptureWindow last looked at (an X window's id).
    unsigned long lookedAt_ = 0;
};

// For test messages: "exit 0", "signal 15", "timed out".
std::ostream& operator<<(std::ostream& out, const ChildProgram::ExitStatus& status);

// A program run as a child to its end: how it ended, what it printed, and
// whether a process of its group was still there after it (one it started
// and left running).
struct ChildRun {
    ChildProgram::ExitStatus status;
    std::string output;
    bool processLeft = false;
};

// Starts the child and waits for its end, at most the seconds given (a
// child that does not start: an ExitStatus that tells no exit).
ChildRun RunChild(const ChildOptions& options, double seconds);

} // namespace testsupport

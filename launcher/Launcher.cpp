#include "launcher/Launcher.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace launcher {

const char* ProgramName(Program program)
{
    return program == Program::Fight ? "fight" : "desktop";
}

Next After(Program program, int code)
{
    Next next;
    // The codes of a program that did not start: no VESA BIOS, no mouse
    // driver (desktop's check), no display mode.
    next.notStarted = code == 101 || code == 110 || (program == Program::Desktop && code == 102);
    auto go = [&next](Program p, const char* word) {
        next.end = false;
        next.start = Start{p, word};
    };
    if (program == Program::Desktop) {
        if (code == 2)
            go(Program::Fight, "lizl");
        else if (code != 0)
            next.unexpected = true;
        return next;
    }
    switch (code) {
    case 1:
        go(Program::Desktop, "warm");
        break;
    case 2:
        go(Program::Fight, "lizl");
        break;
    case 3:
        break;
    case 4:
        go(Program::Desktop, "autosave");
        break;
    default:
        next.unexpected = true;
        break;
    }
    return next;
}

int Run(const Options& options, const StartFunction& start, std::string& output, const StopFunction& stopped)
{
    const auto stop = [&stopped] { return stopped ? stopped() : 0; };
    Start current = options.first;
    for (int starts = 1;; ++starts) {
        const char* name = ProgramName(current.program);
        if (const int signal = stop(); signal != 0) {
            output += "launcher: stopped by " + StopName(signal) + " before " + name + " started\n";
            return 128 + signal;
        }
        output += "launcher: ";
        output += name;
        output += " ";
        output += current.word;
        output += "\n";
        const std::string& path = current.program == Program::Fight ? options.fight : options.desktop;
        const int code = start(path, {current.word});
        if (code == StoppedBeforeItsEnd) {
            output += std::string("launcher: ") + name + " was stopped before it ended (" + path + ")\n";
            return 1;
        }
        if (code < 0) {
            output += std::string("launcher: ") + name + " could not be started (" + path + ")\n";
            return 1;
        }
        const Next next = After(current.program, code);
        // The run's last line names the program that ended it and its code.
        const std::string ended = std::string("launcher: ") + name + " ended with exit code " + std::to_string(code);
        // Stopped while the program ran: it had the stop too, and nothing
        // more starts. The launcher ends as stopped, with 128 + the signal,
        // whatever the program's code would have meant without the stop: a
        // code that would start another program tells nothing of the run's
        // end (desktop's 2 is also the launcher's own usage error), and one
        // that ends the run (fight's 3, a fatal error's 0) is no longer the
        // game's own end when the stop came with it. Only desktop's 0 (the
        // player quit as the stop came) is passed on as the game's end; a
        // program that ended by the stop itself ended with 128 + the signal
        // anyway (its ordered stop, or the signal's default action).
        if (const int signal = stop(); signal != 0) {
            output += ended + ", stopped by " + StopName(signal) + "\n";
            const bool quit = current.program == Program::Desktop && code == 0;
            return quit ? 0 : 128 + signal;
        }
        if (next.unexpected || next.end) {
            output += ended + "\n";
            if (!next.unexpected)
                return 0;
            return next.notStarted ? code : 1;
        }
        if (options.maxStarts > 0 && starts >= options.maxStarts) {
            output += ended + ", stopped after " + std::to_string(starts) + " starts\n";
            return 1;
        }
        current = next.start;
    }
}

std::string StopName(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "signal " + std::to_string(signal);
    }
}

std::string FindProgram(const std::string& name, const std::string& ownDirectory)
{
    if (!ownDirectory.empty()) {
        const std::string beside = ownDirectory + "/" + name;
        if (::access(beside.c_str(), X_OK) == 0)
            return beside;
    }
    return "./" + name;
}

std::string OwnDirectory()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

namespace {

// The stops CatchStops took, the first one taken, and the signal mask the
// launcher was started with (its programs get it back).
sigset_t gStops;
bool gCatching = false;
int gStopped = 0;
sigset_t gStartMask;

// Takes a stop that waits (blocked) without waiting for one.
void TakeWaitingStop()
{
    if (!gCatching || gStopped != 0)
        return;
    const timespec now{0, 0};
    const int signal = sigtimedwait(&gStops, nullptr, &now);
    if (signal > 0)
        gStopped = signal;
}

// SIGCHLD has a routine of its own, so that it is never discarded as
// ignored; the wait takes it blocked, the routine never runs.
void ChildEnded(int) {}

} // namespace

void CatchStops()
{
    if (gCatching)
        return;
    sigemptyset(&gStops);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        // A stop the launcher was started to ignore stays ignored, by it and
        // by its programs (nohup; a background job's SIGINT).
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
            continue;
        sigaddset(&gStops, signal);
    }
    sigprocmask(SIG_BLOCK, &gStops, &gStartMask);
    struct sigaction child {};
    child.sa_handler = ChildEnded;
    sigemptyset(&child.sa_mask);
    child.sa_flags = SA_NOCLDSTOP;
    sigaction(SIGCHLD, &child, nullptr);
    gCatching = true;
}

int Stopped()
{
    TakeWaitingStop();
    return gStopped;
}

int StartProcess(const std::string& path, const std::vector<std::string>& arguments)
{
    std::vector<std::string> strings;
    strings.push_back(path);
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    // While the program runs SIGCHLD is blocked too: the wait takes it and
    // the stops in turn.
    sigset_t childEnds;
    sigemptyset(&childEnds);
    sigaddset(&childEnds, SIGCHLD);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &childEnds, &before);
    // fork and exec rather than posix_spawn: between them the program is
    // told to stop (SIGTERM, the stop it takes in order) when the launcher
    // ends without passing a stop on, killed outright (SIGKILL), so that no
    // game runs on with its window after its launcher. An exec that fails
    // writes its error into a pipe that a successful exec closes.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        sigprocmask(SIG_SETMASK, &before, nullptr);
        return -1;
    }
    const pid_t launcher = ::getpid();
    const sigset_t childMask = gCatching ? gStartMask : before;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The launcher ended before the line above: nobody would stop it.
        if (::getppid() != launcher)
            ::_exit(127);
        sigprocmask(SIG_SETMASK, &childMask, nullptr);
        ::execve(path.c_str(), argv.data(), environ);
        const int error = errno;
        [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    int spawned = pid < 0 ? errno : 0;
    if (pid > 0) {
        int error = 0;
        ssize_t got;
        do
            got = ::read(report[0], &error, sizeof error);
        while (got < 0 && errno == EINTR);
        if (got == static_cast<ssize_t>(sizeof error)) {
            spawned = error;
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    ::close(report[0]);
    int code = -1;
    if (spawned == 0) {
        sigset_t waitFor;
        if (gCatching)
            waitFor = gStops;
        else
            sigemptyset(&waitFor);
        sigaddset(&waitFor, SIGCHLD);
        for (;;) {
            int status = 0;
            const pid_t ended = waitpid(pid, &status, WNOHANG);
            if (ended == pid) {
                if (WIFEXITED(status))
                    code = WEXITSTATUS(status);
                else if (WIFSIGNALED(status))
                    code = 128 + WTERMSIG(status);
                break;
            }
            if (ended < 0 && errno != EINTR)
                break;
            // The program is not reaped yet: its process id is still its own.
            siginfo_t info{};
            const timespec second{1, 0};
            const int signal = sigtimedwait(&waitFor, &info, &second);
            if (signal <= 0 || signal == SIGCHLD)
                continue;
            if (gStopped == 0)
                gStopped = signal;
            if (!(signal == SIGINT && info.si_code == SI_KERNEL))
                ::kill(pid, signal);
        }
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return code;
}

} // namespace launcher

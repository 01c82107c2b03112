// A stopped launcher: the run ends with the stop, and the built launcher
// passes SIGINT, SIGTERM and SIGHUP on to the program it runs (stand-ins
// that run until stopped, and the real desktop), waits for it and ends with
// its code; Ctrl+C on its terminal reaches the program once.
#include "launcher/Launcher.h"

#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/GameData.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using launcher::Program;
using testsupport::ScratchDirectory;

namespace {

using Clock = std::chrono::steady_clock;

// The run's stop, asked by Run: the fake start sets it while a program runs.
TEST(LauncherStopTest, AStopEndsTheRunWithTheCodeOfTheProgramThatRan)
{
    const struct {
        const char* name;
        int stopBefore;        // the stop before the first start (0: none)
        int stopDuring;        // the stop while the first program runs
        int code;              // the first program's code
        int launcherCode;
        const char* output;
    } cases[] = {
        // desktop's 2 would start fight: the stop ends the run instead.
        {"stopped in desktop", 0, SIGTERM, 2, 2,
         "launcher: desktop cold\nlauncher: desktop ended with exit code 2, stopped by SIGTERM\n"},
        {"stopped in desktop, its own stop", 0, SIGINT, 130, 130,
         "launcher: desktop cold\nlauncher: desktop ended with exit code 130, stopped by SIGINT\n"},
        {"stopped before the first start", SIGHUP, 0, 0, 129, "launcher: stopped by SIGHUP before desktop started\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launcher::Options options;
        options.desktop = "D";
        options.fight = "F";
        int stop = c.stopBefore;
        std::vector<std::string> started;
        const auto start = [&](const std::string& path, const std::vector<std::string>&) {
            started.push_back(path);
            if (c.stopDuring != 0)
                stop = c.stopDuring;
            return path == "D" ? c.code : 3;
        };
        std::string output;
        EXPECT_EQ(launcher::Run(options, start, output, [&stop] { return stop; }), c.launcherCode);
        EXPECT_EQ(output, c.output);
        EXPECT_EQ(started.size(), c.stopBefore != 0 ? 0u : 1u);
    }
}

std::string Read(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The built launcher as a child process of its own process group (or, on a
// terminal, its own session with the terminal as its controlling terminal),
// its standard output into a file, the stops' default actions. Whatever it
// left running is killed at the end.
class LauncherProcess {
public:
    struct Options {
        std::vector<std::string> arguments; // after the path
        std::vector<std::pair<std::string, std::string>> environment;
        std::string output = "out.txt";
        std::string terminal;  // a terminal's path: the launcher's session runs on it
        int pendingSignal = 0; // blocked and raised before the launcher starts
    };

    bool Start(const Options& options)
    {
        std::vector<std::string> strings = {LAUNCHER_PATH};
        strings.insert(strings.end(), options.arguments.begin(), options.arguments.end());
        pid_ = ::fork();
        if (pid_ < 0)
            return false;
        if (pid_ > 0)
            return true;
        if (options.terminal.empty()) {
            ::setpgid(0, 0);
        } else {
            // The first terminal a session leader opens becomes its
            // controlling terminal, and its process group the foreground.
            ::setsid();
            const int tty = ::open(options.terminal.c_str(), O_RDWR);
            if (tty < 0)
                ::_exit(126);
            ::dup2(tty, STDIN_FILENO);
            ::dup2(tty, STDERR_FILENO);
        }
        const int out = ::open(options.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0)
            ::_exit(126);
        ::dup2(out, STDOUT_FILENO);
        for (const auto& [name, value] : options.environment)
            ::setenv(name.c_str(), value.c_str(), 1);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            std::signal(signal, SIG_DFL);
        if (options.pendingSignal != 0) {
            sigset_t pending;
            sigemptyset(&pending);
            sigaddset(&pending, options.pendingSignal);
            ::sigprocmask(SIG_BLOCK, &pending, nullptr);
            ::raise(options.pendingSignal);
        }
        std::vector<char*> argv;
        for (std::string& s : strings)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }

    pid_t Pid() const { return pid_; }

    // The launcher's exit code; -1 when it did not end by exit within the
    // time (then it is killed with its group).
    int Wait(double seconds)
    {
        const Clock::time_point start = Clock::now();
        while (pid_ > 0) {
            int status = 0;
            const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
            if (ended == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (std::chrono::duration<double>(Clock::now() - start).count() > seconds)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Kill();
        return -1;
    }

    ~LauncherProcess() { Kill(); }

private:
    void Kill()
    {
        if (pid_ <= 0)
            return;
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
};

// The launcher with the stand-ins of the current directory.
LauncherProcess::Options StandIns()
{
    LauncherProcess::Options options;
    options.arguments = {"--desktop", "./desktop", "--fight", "./fight"};
    return options;
}

// Waits for a file the stand-in writes once it runs; its process id.
pid_t WaitForPid(const std::string& file, LauncherProcess& process, double seconds)
{
    const Clock::time_point start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        std::ifstream in(file);
        pid_t pid = 0;
        if (in >> pid && pid > 0)
            return pid;
        // The launcher ended first (seen, not reaped: its Wait takes it).
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(process.Pid()), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
            info.si_pid != 0)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

bool Running(pid_t pid)
{
    return pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH);
}

// A program the test found running: killed at the end should the launcher
// have left it.
struct LeftOver {
    pid_t pid = -1;
    ~LeftOver()
    {
        if (Running(pid))
            ::kill(pid, SIGKILL);
    }
};

// The launcher stopped while a stand-in runs: the stand-in gets the signal,
// and the launcher ends with the stand-in's code, after it, starting
// nothing more. (A stand-in ends its ordered stop with the code its list
// gives, not the signal's, so that the launcher's code can only be its; 2
// would start fight.)
TEST(LauncherStopTest, TheLauncherPassesAStopOnAndEndsWithTheProgramsCode)
{
    const struct {
        const char* name;
        int signal;
        const char* codes; // desktop's list
        int code;          // the launcher's
        const char* log;
        const char* stop;
    } cases[] = {
        {"SIGTERM", SIGTERM, "wait 7\n", 7, "desktop cold\ndesktop stopped by 15\n", "SIGTERM"},
        {"SIGINT", SIGINT, "wait 2\n", 2, "desktop cold\ndesktop stopped by 2\n", "SIGINT"},
        // The programs do not catch SIGHUP: it ends them, 128 + 1.
        {"SIGHUP", SIGHUP, "wait 7\n", 129, "desktop cold\n", "SIGHUP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        std::filesystem::create_symlink(STANDIN_PATH, "desktop");
        std::filesystem::create_symlink(STANDIN_PATH, "fight");
        ScratchDirectory::WriteText("desktop.codes", c.codes);
        LauncherProcess process;
        ASSERT_TRUE(process.Start(StandIns()));
        LeftOver program{WaitForPid("desktop.pid", process, 60)};
        ASSERT_GT(program.pid, 0) << Read("out.txt");
        // The launcher alone is stopped, as kill PID does.
        ::kill(process.Pid(), c.signal);
        EXPECT_EQ(process.Wait(60), c.code) << Read("out.txt");
        EXPECT_FALSE(Running(program.pid)) << "the program runs on without the launcher";
        EXPECT_EQ(Read("launch.log"), c.log);
        EXPECT_EQ(Read("out.txt"), std::string("launcher: desktop cold\nlauncher: desktop ended with exit code ") +
                                       std::to_string(c.code) + ", stopped by " + c.stop + "\n");
    }
}

// The launcher killed outright, where it can pass nothing on: the kernel
// sends its program SIGTERM, and the program takes its ordered stop.
TEST(LauncherStopTest, AKilledLauncherLeavesNoProgramRunning)
{
    ScratchDirectory scratch;
    std::filesystem::create_symlink(STANDIN_PATH, "desktop");
    std::filesystem::create_symlink(STANDIN_PATH, "fight");
    ScratchDirectory::WriteText("desktop.codes", "wait 7\n");
    LauncherProcess process;
    ASSERT_TRUE(process.Start(StandIns()));
    LeftOver program{WaitForPid("desktop.pid", process, 60)};
    ASSERT_GT(program.pid, 0) << Read("out.txt");
    ::kill(process.Pid(), SIGKILL);
    EXPECT_EQ(process.Wait(60), -1);
    // The stand-in is no longer the launcher's child: whoever adopted it
    // reaps it, or leaves it a zombie, which has ended all the same.
    const auto ended = [&program] {
        std::ifstream stat("/proc/" + std::to_string(program.pid) + "/stat");
        std::string pid, name, state;
        return !(stat >> pid >> name >> state) || state == "Z";
    };
    const Clock::time_point start = Clock::now();
    while (!ended() && std::chrono::duration<double>(Clock::now() - start).count() < 60)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(ended()) << "the program runs on without the launcher";
    EXPECT_EQ(Read("launch.log"), "desktop cold\ndesktop stopped by 15\n");
}

// A stop that waits when the launcher starts: it starts nothing and ends as
// the signal would have ended it.
TEST(LauncherStopTest, AStopBeforeTheFirstStartStartsNothing)
{
    ScratchDirectory scratch;
    std::filesystem::create_symlink(STANDIN_PATH, "desktop");
    std::filesystem::create_symlink(STANDIN_PATH, "fight");
    LauncherProcess::Options options = StandIns();
    options.pendingSignal = SIGTERM;
    LauncherProcess process;
    ASSERT_TRUE(process.Start(options));
    EXPECT_EQ(process.Wait(60), 143);
    EXPECT_FALSE(std::filesystem::exists("launch.log"));
    EXPECT_EQ(Read("out.txt"), "launcher: stopped by SIGTERM before desktop started\n");
}

// Ctrl+C on the launcher's terminal: the terminal interrupts its whole
// foreground process group, the program with the launcher. The launcher
// does not send it a second SIGINT, which would end the program in the
// midst of its ordered stop (the programs catch the first one only).
TEST(LauncherStopTest, CtrlCOnTheTerminalReachesTheProgramOnce)
{
    ScratchDirectory scratch;
    std::filesystem::create_symlink(STANDIN_PATH, "desktop");
    std::filesystem::create_symlink(STANDIN_PATH, "fight");
    ScratchDirectory::WriteText("desktop.codes", "wait 7\n");
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string terminal = ::ptsname(master);
    {
        LauncherProcess::Options options = StandIns();
        options.terminal = terminal;
        LauncherProcess process;
        ASSERT_TRUE(process.Start(options));
        LeftOver program{WaitForPid("desktop.pid", process, 60)};
        ASSERT_GT(program.pid, 0) << Read("out.txt");
        ASSERT_EQ(::write(master, "\x03", 1), 1); // the terminal's interrupt character
        EXPECT_EQ(process.Wait(60), 7) << Read("out.txt");
        EXPECT_FALSE(Running(program.pid));
        EXPECT_EQ(Read("launch.log"), "desktop cold\ndesktop stopped by 2\n");
        EXPECT_EQ(Read("out.txt"), "launcher: desktop cold\nlauncher: desktop ended with exit code 7, stopped by SIGINT\n");
    }
    ::close(master);
}

// The process ids of a process's children.
std::vector<pid_t> Children(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    for (pid_t child = 0; in >> child;)
        children.push_back(child);
    return children;
}

// Whether a process catches the signal (its status's SigCgt mask).
bool Catches(pid_t pid, int signal)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return ((std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1) != 0;
    return false;
}

// The real desktop, in a window nobody sees (SDL's dummy driver), waits at
// its title until the launcher is stopped: it ends through its ordered stop
// with 143, and the launcher with it.
TEST(LauncherStopTest, AStoppedLauncherStopsTheRealDesktop)
{
    if (!std::filesystem::exists("/proc/self/task/" + std::to_string(::getpid()) + "/children"))
        GTEST_SKIP() << "the host does not list a process's children";
    ScratchDirectory scratch;
    ASSERT_TRUE(fixturegen::GameDataSet().WriteTo(scratch.Path().string()));
    LauncherProcess::Options options;
    options.environment = {{"GAME_BACKEND", "sdl"}, {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
    LauncherProcess process;
    ASSERT_TRUE(process.Start(options));
    // The desktop runs once it catches SIGTERM (its program exit does so
    // at its start).
    LeftOver desktop;
    const Clock::time_point start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < 120) {
        const std::vector<pid_t> children = Children(process.Pid());
        if (children.size() == 1 && Catches(children[0], SIGTERM)) {
            desktop.pid = children[0];
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GT(desktop.pid, 0) << Read("out.txt");
    ::kill(process.Pid(), SIGTERM);
    EXPECT_EQ(process.Wait(120), 143) << Read("out.txt");
    EXPECT_FALSE(Running(desktop.pid));
    const std::string output = Read("out.txt");
    EXPECT_TRUE(output.starts_with("launcher: desktop cold\n")) << output;
    EXPECT_TRUE(output.ends_with("launcher: desktop ended with exit code 143, stopped by SIGTERM\n")) << output;
}

} // namespace

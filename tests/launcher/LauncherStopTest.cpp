// A stopped launcher: the run ends with the stop, and the built launcher
// passes SIGINT, SIGTERM and SIGHUP on to the program it runs (stand-ins
// that run until stopped, and the real desktop), waits for it and ends with
// the stop's code; Ctrl+C on its terminal reaches the program once, and a
// stop sent to its process group, which reaches the real desktop twice,
// stops it once.
#include "launcher/Launcher.h"

#include "tests/support/ChildProgram.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/GameData.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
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
// Under a stop the launcher ends with 128 + the signal, starting nothing
// more, whatever the program's code would have meant without it: a code
// that would start another program (desktop's 2 is also the launcher's own
// usage error; fight's 1, 2 and 4 are no end at all), one that would end
// the run (fight's 3, fight's 0 after a fatal file error, a program that
// did not start) and a program's own stop by another signal. Only desktop's
// 0, the player's quit as the stop came, ends it with 0. The last line
// names the program's code either way.
TEST(LauncherStopTest, AStopEndsTheRunWithTheStopsCodeUnlessDesktopQuit)
{
    const struct {
        const char* name;
        Program first;
        int stopBefore; // the stop before the first start (0: none)
        int stopDuring; // the stop while the first program runs
        int code;       // the first program's code
        int launcherCode;
        const char* output;
    } cases[] = {
        {"desktop's 2", Program::Desktop, 0, SIGTERM, 2, 143,
         "launcher: desktop cold\nlauncher: desktop ended with exit code 2, stopped by SIGTERM\n"},
        {"desktop's own stop", Program::Desktop, 0, SIGINT, 130, 130,
         "launcher: desktop cold\nlauncher: desktop ended with exit code 130, stopped by SIGINT\n"},
        {"desktop's quit", Program::Desktop, 0, SIGTERM, 0, 0,
         "launcher: desktop cold\nlauncher: desktop ended with exit code 0, stopped by SIGTERM\n"},
        {"desktop not started", Program::Desktop, 0, SIGTERM, 102, 143,
         "launcher: desktop cold\nlauncher: desktop ended with exit code 102, stopped by SIGTERM\n"},
        {"fight's 1", Program::Fight, 0, SIGTERM, 1, 143,
         "launcher: fight lizl\nlauncher: fight ended with exit code 1, stopped by SIGTERM\n"},
        {"fight's 2", Program::Fight, 0, SIGINT, 2, 130,
         "launcher: fight lizl\nlauncher: fight ended with exit code 2, stopped by SIGINT\n"},
        {"fight's 4", Program::Fight, 0, SIGHUP, 4, 129,
         "launcher: fight lizl\nlauncher: fight ended with exit code 4, stopped by SIGHUP\n"},
        {"fight's 3", Program::Fight, 0, SIGTERM, 3, 143,
         "launcher: fight lizl\nlauncher: fight ended with exit code 3, stopped by SIGTERM\n"},
        {"fight's 0 after a fatal file error", Program::Fight, 0, SIGTERM, 0, 143,
         "launcher: fight lizl\nlauncher: fight ended with exit code 0, stopped by SIGTERM\n"},
        {"fight's own stop by another signal", Program::Fight, 0, SIGTERM, 130, 143,
         "launcher: fight lizl\nlauncher: fight ended with exit code 130, stopped by SIGTERM\n"},
        {"fight ended by the signal", Program::Fight, 0, SIGHUP, 129, 129,
         "launcher: fight lizl\nlauncher: fight ended with exit code 129, stopped by SIGHUP\n"},
        {"stopped before the first start", Program::Desktop, SIGHUP, 0, 0, 129,
         "launcher: stopped by SIGHUP before desktop started\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launcher::Options options;
        options.desktop = "D";
        options.fight = "F";
        if (c.first == Program::Fight)
            options.first = {Program::Fight, "lizl"};
        int stop = c.stopBefore;
        std::vector<std::string> started;
        const auto start = [&](const std::string& path, const std::vector<std::string>&) {
            started.push_back(path);
            if (c.stopDuring != 0)
                stop = c.stopDuring;
            return c.code;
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

// The built launcher as a child program (tests/support/ChildProgram.h): a
// process group of its own, never outliving the test program, its output
// (standard output and error together) kept.
bool StartLauncher(testsupport::ChildProgram& launcher, const std::vector<std::string>& arguments)
{
    testsupport::ChildOptions options;
    options.arguments = {LAUNCHER_PATH};
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    return launcher.Start(options);
}

// The launcher with the stand-ins of the current directory.
const std::vector<std::string> kStandIns = {"--desktop", "./desktop", "--fight", "./fight"};

// The stand-ins as desktop and fight in the current directory.
void LinkStandIns()
{
    std::filesystem::create_symlink(STANDIN_PATH, "desktop");
    std::filesystem::create_symlink(STANDIN_PATH, "fight");
}

// The launcher's exit code; -1 when it did not end by exit within the time
// (then it is killed with its group).
int ExitCode(testsupport::ChildProgram& launcher, double seconds)
{
    const testsupport::ChildProgram::ExitStatus status = launcher.Wait(seconds);
    return status.exited ? status.code : -1;
}

// Waits for a file the stand-in writes once it runs; its process id.
pid_t WaitForPid(const std::string& file, const testsupport::ChildProgram& launcher, double seconds)
{
    const Clock::time_point start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        std::ifstream in(file);
        pid_t pid = 0;
        if (in >> pid && pid > 0)
            return pid;
        // The launcher ended first (seen, not reaped: its Wait takes it).
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(launcher.Pid()), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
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

// The launcher stopped while a stand-in runs: the stand-in gets the signal
// (its log says so), and the launcher ends after it, starting nothing more,
// with 128 + the signal: after a code of the stand-in's own (7) as after
// desktop's 2, which would start fight. Only desktop's quit (0) as the stop
// came ends it with 0.
TEST(LauncherStopTest, TheLauncherPassesAStopOnAndEndsAsStopped)
{
    const struct {
        const char* name;
        int signal;
        const char* codes; // desktop's list
        int programCode;   // desktop's, as the launcher's last line names it
        int code;          // the launcher's
        const char* log;
        const char* stop;
    } cases[] = {
        {"SIGTERM", SIGTERM, "wait 7\n", 7, 143, "desktop cold\ndesktop stopped by 15\n", "SIGTERM"},
        {"SIGTERM, desktop's quit", SIGTERM, "wait 0\n", 0, 0, "desktop cold\ndesktop stopped by 15\n", "SIGTERM"},
        {"SIGINT, desktop's 2", SIGINT, "wait 2\n", 2, 130, "desktop cold\ndesktop stopped by 2\n", "SIGINT"},
        {"SIGHUP", SIGHUP, "wait 7\n", 7, 129, "desktop cold\ndesktop stopped by 1\n", "SIGHUP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        LinkStandIns();
        ScratchDirectory::WriteText("desktop.codes", c.codes);
        testsupport::ChildProgram launcher;
        ASSERT_TRUE(StartLauncher(launcher, kStandIns));
        LeftOver program{WaitForPid("desktop.pid", launcher, 30)};
        ASSERT_GT(program.pid, 0) << launcher.Output();
        // The launcher alone is stopped, as kill PID does.
        launcher.Signal(c.signal);
        EXPECT_EQ(ExitCode(launcher, 30), c.code) << launcher.Output();
        EXPECT_FALSE(Running(program.pid)) << "the program runs on without the launcher";
        EXPECT_EQ(Read("launch.log"), c.log);
        EXPECT_EQ(launcher.Output(), std::string("launcher: desktop cold\nlauncher: desktop ended with exit code ") +
                                         std::to_string(c.programCode) + ", stopped by " + c.stop + "\n");
    }
}

// The launcher killed outright, where it can pass nothing on: the kernel
// sends its program SIGTERM, and the program takes its ordered stop.
TEST(LauncherStopTest, AKilledLauncherLeavesNoProgramRunning)
{
    ScratchDirectory scratch;
    LinkStandIns();
    ScratchDirectory::WriteText("desktop.codes", "wait 7\n");
    testsupport::ChildProgram launcher;
    ASSERT_TRUE(StartLauncher(launcher, kStandIns));
    LeftOver program{WaitForPid("desktop.pid", launcher, 30)};
    ASSERT_GT(program.pid, 0) << launcher.Output();
    launcher.Signal(SIGKILL);
    EXPECT_EQ(launcher.Wait(30).signal, SIGKILL);
    // The stand-in is no longer the launcher's child: whoever adopted it
    // reaps it, or leaves it a zombie, which has ended all the same.
    const auto ended = [&program] {
        std::ifstream stat("/proc/" + std::to_string(program.pid) + "/stat");
        std::string pid, name, state;
        return !(stat >> pid >> name >> state) || state == "Z";
    };
    const Clock::time_point start = Clock::now();
    while (!ended() && std::chrono::duration<double>(Clock::now() - start).count() < 30)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(ended()) << "the program runs on without the launcher";
    EXPECT_EQ(Read("launch.log"), "desktop cold\ndesktop stopped by 15\n");
}

// A stop that waits when the launcher starts: it starts nothing and ends as
// the signal would have ended it. (The shell sends the stop to itself, held
// blocked, before it becomes the launcher: it is there before the launcher's
// first look, however late the child program's own signal comes.)
TEST(LauncherStopTest, AStopBeforeTheFirstStartStartsNothing)
{
    ScratchDirectory scratch;
    LinkStandIns();
    testsupport::ChildProgram launcher;
    testsupport::ChildOptions options;
    options.arguments = {"/bin/sh", "-c", "kill -TERM $$ && exec \"$0\" \"$@\"", LAUNCHER_PATH};
    options.arguments.insert(options.arguments.end(), kStandIns.begin(), kStandIns.end());
    options.pendingSignal = SIGTERM;
    ASSERT_TRUE(launcher.Start(options));
    EXPECT_EQ(ExitCode(launcher, 30), 143) << launcher.Output();
    EXPECT_FALSE(std::filesystem::exists("launch.log"));
    EXPECT_EQ(launcher.Output(), "launcher: stopped by SIGTERM before desktop started\n");
}

// The built launcher in a session of its own on a terminal, which becomes
// its controlling terminal (the first one a session leader opens), its
// process group the terminal's foreground; its standard output into the
// file. Like a child program it never outlives the test program (the kernel
// kills it when the thread that started it ends), and the object's end
// kills what is left of its group.
class LauncherOnTerminal {
public:
    bool Start(const std::string& terminal, const std::string& output)
    {
        std::vector<std::string> strings = {LAUNCHER_PATH};
        strings.insert(strings.end(), kStandIns.begin(), kStandIns.end());
        std::vector<char*> argv;
        for (std::string& s : strings)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        std::fflush(nullptr);
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ != 0)
            return pid_ > 0;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(126);
        ::setsid();
        const int tty = ::open(terminal.c_str(), O_RDWR);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (tty < 0 || out < 0)
            ::_exit(126);
        ::dup2(tty, STDIN_FILENO);
        ::dup2(tty, STDERR_FILENO);
        ::dup2(out, STDOUT_FILENO);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            std::signal(signal, SIG_DFL);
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
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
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

    ~LauncherOnTerminal() { Kill(); }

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

// Ctrl+C on the launcher's terminal: the terminal interrupts its whole
// foreground process group, the program with the launcher. The launcher
// does not send it a second SIGINT (the stand-in, which catches only the
// first, would end in the midst of its ordered stop).
TEST(LauncherStopTest, CtrlCOnTheTerminalReachesTheProgramOnce)
{
    ScratchDirectory scratch;
    LinkStandIns();
    ScratchDirectory::WriteText("desktop.codes", "wait 7\n");
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string terminal = ::ptsname(master);
    {
        LauncherOnTerminal launcher;
        ASSERT_TRUE(launcher.Start(terminal, "out.txt"));
        LeftOver program;
        const Clock::time_point start = Clock::now();
        while (program.pid <= 0 && std::chrono::duration<double>(Clock::now() - start).count() < 30) {
            std::ifstream in("desktop.pid");
            if (!(in >> program.pid))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_GT(program.pid, 0) << Read("out.txt");
        ASSERT_EQ(::write(master, "\x03", 1), 1); // the terminal's interrupt character
        EXPECT_EQ(launcher.Wait(30), 130) << Read("out.txt");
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

// The real desktop, in a window nobody sees (SDL's dummy video), its sound
// into a file (SDL's disk audio), is stopped with SIGTERM once it runs: sent
// to the launcher alone, or to the launcher's process group, as a shell's
// kill %1 or a service manager's stop sends it, so that the desktop gets it
// twice, directly and from the launcher. Either way the desktop ends once,
// through its ordered stop, which writes the options files, with 143, and
// the launcher with it.
void StopTheRealDesktop(bool group)
{
    if (!std::filesystem::exists("/proc/self/task/" + std::to_string(::getpid()) + "/children"))
        GTEST_SKIP() << "the host does not list a process's children";
    ScratchDirectory scratch;
    ASSERT_TRUE(fixturegen::GameDataSet().WriteTo(scratch.Path().string()));
    ASSERT_FALSE(std::filesystem::exists("config.des"));
    ASSERT_FALSE(std::filesystem::exists("configi.des"));
    testsupport::ChildProgram launcher;
    testsupport::ChildOptions options;
    options.arguments = {LAUNCHER_PATH};
    options.environment = {{"GAME_BACKEND", "sdl"},
                           {"SDL_VIDEODRIVER", "dummy"},
                           {"SDL_AUDIODRIVER", "disk"},
                           {"SDL_DISKAUDIOFILE", "sound.raw"}};
    ASSERT_TRUE(launcher.Start(options));
    // The desktop has read its options once its sound device is open (the
    // game object is made at the start-up, the sound opened after the
    // display mode is set; the title follows).
    LeftOver desktop;
    const Clock::time_point start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < 45) {
        const std::vector<pid_t> children = Children(launcher.Pid());
        std::error_code error;
        if (children.size() == 1 && std::filesystem::file_size("sound.raw", error) > 0 && !error) {
            desktop.pid = children[0];
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GT(desktop.pid, 0) << launcher.Output();
    ::kill(group ? -launcher.Pid() : launcher.Pid(), SIGTERM);
    const testsupport::ChildProgram::ExitStatus status = launcher.Wait(30);
    EXPECT_TRUE(status.exited && status.code == 143) << status << "\n" << launcher.Output();
    EXPECT_FALSE(Running(desktop.pid));
    const std::string& output = launcher.Output();
    EXPECT_TRUE(output.starts_with("launcher: desktop cold\n")) << output;
    EXPECT_TRUE(output.ends_with("launcher: desktop ended with exit code 143, stopped by SIGTERM\n")) << output;
    // Its ordered stop ran: the game wrote its options.
    EXPECT_TRUE(std::filesystem::exists("config.des"));
    EXPECT_TRUE(std::filesystem::exists("configi.des"));
}

TEST(LauncherStopTest, AStoppedLauncherStopsTheRealDesktop)
{
    StopTheRealDesktop(false);
}

TEST(LauncherStopTest, AStopToTheLaunchersGroupStopsTheRealDesktopOnce)
{
    StopTheRealDesktop(true);
}

} // namespace

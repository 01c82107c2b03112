#include "tests/support/ChildProgram.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef GAME_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// How long a child that was sent the end of its window is watched for a
// window made anew, which gets the end again.
constexpr double ReplacedWindowSeconds = 10;

// Kills the child and the programs it started (its process group; the child
// alone should the group not be there).
void KillGroup(pid_t pid)
{
    if (::kill(-pid, SIGKILL) != 0)
        ::kill(pid, SIGKILL);
}

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// In the child between fork and exec: its output into the pipe, its own
// environment, the signals' default actions, the pending signal blocked.
// The parent is the test program's process.
[[noreturn]] void RunChild(const ChildOptions& options, int outputFd, pid_t parent)
{
    // A process group of its own, so that a child killed for its time also
    // takes the programs it started with it (the launcher's), and so that a
    // window's close box reaches it alone.
    ::setpgid(0, 0);
    // In its own group, Ctrl+C on the test program's terminal does not reach
    // it, and neither does anything that ends the test program without its
    // destructors (SIGTERM, SIGKILL, an exit): the kernel ends it with
    // SIGKILL when the thread that started it ends. A test program that has
    // ended before this line leaves no one to watch for: the child ends at
    // once.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(126);
    ::dup2(outputFd, STDOUT_FILENO);
    ::dup2(outputFd, STDERR_FILENO);
    ::close(outputFd);
    if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0)
        ::_exit(126);
    for (const std::string& name : options.unset)
        ::unsetenv(name.c_str());
    for (const auto& [name, value] : options.environment)
        ::setenv(name.c_str(), value.c_str(), 1);
    if (!options.failOpen.empty()) {
        ::setenv("LD_PRELOAD", ChildProgram::FailOpenLibrary().c_str(), 1);
        ::setenv("FAILOPEN_NAME", options.failOpen.c_str(), 1);
        // The sanitizer runtime wants to be the first library; the preload
        // library only passes opens on.
        std::string asan = "verify_asan_link_order=0";
        if (const char* earlier = std::getenv("ASAN_OPTIONS"); earlier != nullptr && earlier[0] != '\0')
            asan = std::string(earlier) + ":" + asan;
        ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
    }
    // A test runner may ignore SIGINT (a background job does): the program
    // starts with the actions a console gives it.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::vector<char*> argv;
    for (const std::string& a : options.arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

#ifdef GAME_HAVE_X11
// The top-level window whose _NET_WM_PID is the pid (SDL sets it), or 0.
Window FindWindowOf(Display* display, pid_t pid)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return 0;
    Window root = DefaultRootWindow(display), parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data != nullptr) {
            if (format == 32 && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
                found = children[i];
            XFree(data);
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}
#endif

} // namespace

ChildProgram::~ChildProgram()
{
    if (pid_ > 0 && !ended_) {
        KillGroup(pid_);
        ::waitpid(pid_, nullptr, 0);
    }
    if (outputFd_ >= 0)
        ::close(outputFd_);
}

bool ChildProgram::Start(const ChildOptions& options)
{
    if (options.arguments.empty() || pid_ > 0)
        return false;
    if (!options.failOpen.empty() && FailOpenLibrary().empty())
        return false;
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    // The pending signal is blocked before the fork, so that the child has
    // it blocked from its first instruction on.
    sigset_t block, previous;
    sigemptyset(&block);
    if (options.pendingSignal != 0)
        sigaddset(&block, options.pendingSignal);
    sigprocmask(SIG_BLOCK, &block, &previous);
    std::fflush(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        RunChild(options, fds[1], parent);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    // (Also here, so that the group is there before anything is sent to it.)
    if (pid > 0)
        ::setpgid(pid, pid);
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return false;
    }
    pid_ = pid;
    outputFd_ = fds[0];
    ::fcntl(outputFd_, F_SETFL, ::fcntl(outputFd_, F_GETFL) | O_NONBLOCK);
    if (options.pendingSignal != 0)
        ::kill(pid_, options.pendingSignal);
    return true;
}

void ChildProgram::ReadAvailable(int timeoutMs)
{
    if (outputFd_ < 0)
        return;
    pollfd p{outputFd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(outputFd_, buffer, sizeof buffer);
        if (n > 0) {
            output_.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) { // every writer is gone
            ::close(outputFd_);
            outputFd_ = -1;
        }
        return;
    }
}

bool ChildProgram::WaitForOutput(const std::string& text, double seconds)
{
    const Clock::time_point start = Clock::now();
    while (output_.find(text) == std::string::npos) {
        if (outputFd_ < 0 || SecondsSince(start) > seconds)
            return false;
        ReadAvailable(50);
    }
    return true;
}

void ChildProgram::Signal(int number)
{
    if (pid_ > 0 && !ended_)
        ::kill(pid_, number);
}

bool ChildProgram::CloseWindow(double seconds)
{
    return EndWindow(WindowEnd::Close, seconds);
}

bool ChildProgram::WaitForWindow(double seconds)
{
    return EndWindow(WindowEnd::Nothing, seconds);
}

bool ChildProgram::EndWindow(WindowEnd how, double seconds)
{
#ifdef GAME_HAVE_X11
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    // A window gone in the meantime (the child's, or another program's on
    // the same display while the windows are searched) is an error that
    // must not end the test: Xlib's default handler would.
    const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Clock::time_point start = Clock::now();
    Window window = 0;
    // (A child that has ended opens no window any more.)
    while ((window = FindWindowOf(display, pid_)) == 0 && SecondsSince(start) < seconds && !Ended()) {
        ReadAvailable(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const auto act = [display, how](Window target) {
        if (how == WindowEnd::Kill) {
            XKillClient(display, target);
        } else if (how == WindowEnd::Destroy) {
            XDestroyWindow(display, target);
        } else if (how == WindowEnd::Close) {
            XEvent event;
            std::memset(&event, 0, sizeof event);
            event.xclient.type = ClientMessage;
            event.xclient.window = target;
            event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, target, False, NoEventMask, &event);
        }
        XSync(display, False);
    };
    if (window != 0 && how != WindowEnd::Nothing) {
        act(window);
        // SDL may make the window anew just after it first made it (to give
        // it an OpenGL renderer), and what was sent to the first one is lost
        // with it: while the child runs, the window it has now gets the same
        // (every way ends the child).
        const Clock::time_point sent = Clock::now();
        while (SecondsSince(sent) < ReplacedWindowSeconds && !Ended()) {
            ReadAvailable(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const Window now = FindWindowOf(display, pid_);
            if (now != 0 && now != window) {
                window = now;
                act(window);
            }
        }
    }
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return window != 0;
#else
    (void)how;
    (void)seconds;
    return false;
#endif
}

bool ChildProgram::Ended()
{
    if (ended_ || pid_ <= 0)
        return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_)
        return false;
    ended_ = true;
    if (WIFEXITED(status)) {
        status_.exited = true;
        status_.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        status_.signal = WTERMSIG(status);
    }
    return true;
}

bool ChildProgram::CloseHeldMessage(double seconds, double holdSeconds)
{
    // A program that does not hold its message ends soon after it.
    const Clock::time_point start = Clock::now();
    while (SecondsSince(start) < holdSeconds) {
        if (Ended())
            return false;
        ReadAvailable(50);
    }
    // The window opened for the message may still be on its way: it is
    // looked for until it is there, the child ends or the time is up.
    if (Ended())
        return false;
    return CloseWindow(seconds);
}

ChildProgram::ExitStatus ChildProgram::Wait(double seconds)
{
    const Clock::time_point start = Clock::now();
    while (!Ended()) {
        if (SecondsSince(start) > seconds) {
            KillGroup(pid_);
            ::waitpid(pid_, nullptr, 0);
            ended_ = true;
            status_.timedOut = true;
            break;
        }
        ReadAvailable(20);
    }
    // What is left in the pipe (boundedly: a process the child started may
    // still hold it).
    const Clock::time_point drain = Clock::now();
    while (outputFd_ >= 0 && SecondsSince(drain) < 5)
        ReadAvailable(100);
    return status_;
}

bool ChildProgram::DisplayAvailable()
{
#ifdef GAME_HAVE_X11
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0')
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XCloseDisplay(display);
    return true;
#else
    return false;
#endif
}

std::string ChildProgram::FailOpenLibrary()
{
#ifdef GAME_FAILOPEN_LIBRARY
    return GAME_FAILOPEN_LIBRARY;
#else
    return {};
#endif
}

std::ostream& operator<<(std::ostream& out, const ChildProgram::ExitStatus& status)
{
    if (status.timedOut)
        return out << "timed out";
    if (status.exited)
        return out << "exit " << status.code;
    return out << "signal " << status.signal;
}

} // namespace testsupport

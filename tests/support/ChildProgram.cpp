#include "tests/support/ChildProgram.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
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
#include <X11/Xutil.h>
#endif

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// How long a child that was sent the end of its window is watched for a
// window made anew, which gets the end again.
constexpr double ReplacedWindowSeconds = 10;
// How long a child's window lies covered before it is destroyed
// (WindowEnd::DestroyCovered).
constexpr double CoveredSeconds = 1;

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
    const int nowhere = options.streams == ChildOptions::Streams::Both ? -1 : ::open("/dev/null", O_WRONLY);
    const bool output = options.streams != ChildOptions::Streams::ErrorOnly;
    const bool error = options.streams != ChildOptions::Streams::OutputOnly;
    ::dup2(output ? outputFd : nowhere, STDOUT_FILENO);
    ::dup2(error ? outputFd : nowhere, STDERR_FILENO);
    ::close(outputFd);
    if (nowhere >= 0)
        ::close(nowhere);
    if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0)
        ::_exit(126);
    for (const std::string& name : options.unset)
        ::unsetenv(name.c_str());
    for (const auto& [name, value] : options.environment)
        ::setenv(name.c_str(), value.c_str(), 1);
    if (!options.failOpen.empty() || !options.signalAtOpen.empty()) {
        ::setenv("LD_PRELOAD", ChildProgram::FailOpenLibrary().c_str(), 1);
        if (!options.failOpen.empty())
            ::setenv("FAILOPEN_NAME", options.failOpen.c_str(), 1);
        if (!options.signalAtOpen.empty()) {
            ::setenv("FAILOPEN_SIGNAL_AT", options.signalAtOpen.c_str(), 1);
            ::setenv("FAILOPEN_SIGNAL", std::to_string(options.openSignal).c_str(), 1);
        }
        // The sanitizer runtime wants to be the first library; the preload
        // library only passes opens on.
        std::string asan = "verify_asan_link_order=0";
        if (const char* earlier = std::getenv("ASAN_OPTIONS"); earlier != nullptr && earlier[0] != '\0')
            asan = std::string(earlier) + ":" + asan;
        ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
    }
    // A test runner may ignore SIGINT (a background job does) or SIGHUP
    // (nohup): the program starts with the actions a console gives it.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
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

// Waits up to the given time for the child's window (0: none came) while the
// child runs (childRuns, which also reads its output): a child that has ended
// opens no window any more.
Window WaitForWindowOf(Display* display, pid_t pid, double seconds, const std::function<bool()>& childRuns)
{
    const Clock::time_point start = Clock::now();
    Window window = 0;
    while ((window = FindWindowOf(display, pid)) == 0 && SecondsSince(start) < seconds && childRuns())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return window;
}

// Xlib's errors of a window that is gone (the child's, or another
// program's on the same display while the windows are searched) must not end
// the test: Xlib's default handler would. While an object of this kind
// lives, they are ignored.
class IgnoredErrors {
public:
    IgnoredErrors() : previous_(XSetErrorHandler([](Display*, XErrorEvent*) { return 0; })) {}
    ~IgnoredErrors() { XSetErrorHandler(previous_); }
    IgnoredErrors(const IgnoredErrors&) = delete;
    IgnoredErrors& operator=(const IgnoredErrors&) = delete;

private:
    XErrorHandler previous_;
};

// A connection of the test's own to the X display (DISPLAY), with the
// child's window found on it (0: none came in the time), and Xlib's errors
// ignored while it is open.
class ChildWindow {
public:
    ChildWindow(pid_t pid, double seconds, const std::function<bool()>& childRuns)
        : display(XOpenDisplay(nullptr)),
          window(display != nullptr ? WaitForWindowOf(display, pid, seconds, childRuns) : 0)
    {
    }
    ~ChildWindow()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
    ChildWindow(const ChildWindow&) = delete;
    ChildWindow& operator=(const ChildWindow&) = delete;

    const IgnoredErrors ignored;
    Display* const display;
    Window window;
};
#endif

} // namespace

// The window over the child's: on a connection of its own, which stays open
// as long as the window is to stay.
struct ChildProgram::Cover {
#ifdef GAME_HAVE_X11
    Display* display = nullptr;
    Window window = 0;

    ~Cover()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }

    // Lays the window over the target (made the first time), raised, and
    // gives it the input focus.
    bool Over(Display* targetDisplay, Window target)
    {
        XWindowAttributes attributes;
        Window child = 0;
        int x = 0;
        int y = 0;
        const Window root = DefaultRootWindow(targetDisplay);
        if (!XGetWindowAttributes(targetDisplay, target, &attributes) ||
            !XTranslateCoordinates(targetDisplay, target, root, 0, 0, &x, &y, &child))
            return false;
        if (display == nullptr && (display = XOpenDisplay(nullptr)) == nullptr)
            return false;
        const unsigned width = static_cast<unsigned>(std::max(attributes.width, 1));
        const unsigned height = static_cast<unsigned>(std::max(attributes.height, 1));
        if (window == 0) {
            // Past any window manager, so that it lies exactly there.
            XSetWindowAttributes set{};
            set.override_redirect = True;
            set.background_pixel = BlackPixel(display, DefaultScreen(display));
            window = XCreateWindow(display, DefaultRootWindow(display), x, y, width, height, 0, CopyFromParent,
                                   InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &set);
            XMapRaised(display, window);
        } else {
            XMoveResizeWindow(display, window, x, y, width, height);
            XRaiseWindow(display, window);
        }
        XSync(display, False);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
        return true;
    }
#endif
};

ChildProgram::ChildProgram() = default;

ChildProgram::~ChildProgram()
{
    if (pid_ > 0 && !ended_) {
        KillGroup(pid_);
        ::waitpid(pid_, nullptr, 0);
    }
    if (outputFd_ >= 0)
        ::close(outputFd_);
}

double ChildProgram::Bounded(double seconds) const
{
    if (timeLimit_ <= 0)
        return seconds;
    return std::max(0.0, std::min(seconds, timeLimit_ - SecondsSince(start_)));
}

bool ChildProgram::Start(const ChildOptions& options)
{
    if (options.arguments.empty() || pid_ > 0)
        return false;
    if ((!options.failOpen.empty() || !options.signalAtOpen.empty()) && FailOpenLibrary().empty())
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
    start_ = Clock::now();
    timeLimit_ = options.timeLimit;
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
    seconds = Bounded(seconds);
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
    return EndWindowWith(how, 0, seconds);
}

bool ChildProgram::EndWindowThenSignal(WindowEnd how, int signal, double seconds)
{
    return EndWindowWith(how, signal, seconds);
}

bool ChildProgram::Stop(double seconds)
{
    if (pid_ <= 0 || ended_)
        return false;
    ::kill(pid_, SIGSTOP);
    const Clock::time_point start = Clock::now();
    for (;;) {
        int status = 0;
        const pid_t got = ::waitpid(pid_, &status, WNOHANG | WUNTRACED);
        if (got == pid_ && WIFSTOPPED(status))
            return true;
        if (got == pid_) { // ended before it stopped
            NoteEnd(status);
            return false;
        }
        if (SecondsSince(start) > seconds) {
            ::kill(pid_, SIGCONT);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool ChildProgram::EndWindowWith(WindowEnd how, int signal, double seconds)
{
#ifdef GAME_HAVE_X11
    ChildWindow x(pid_, Bounded(seconds), [this] { return ChildRuns(); });
    if (x.display == nullptr)
        return false;
    Display* const display = x.display;
    Window window = x.window;
    const auto cover = [this, display, how](Window target) {
        if (how != WindowEnd::DestroyCovered)
            return;
        if (!cover_)
            cover_ = std::make_unique<Cover>();
        cover_->Over(display, target);
    };
    const auto act = [display, how](Window target) {
        if (how == WindowEnd::Kill) {
            XKillClient(display, target);
        } else if (how == WindowEnd::Destroy || how == WindowEnd::DestroyCovered) {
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
    bool acted = window != 0 && how != WindowEnd::Nothing;
    if (acted && how == WindowEnd::DestroyCovered) {
        // Covered a while before it ends, as a newer window lies over it:
        // the child has taken what the cover sent it (the input focus gone
        // to the cover) and shows its picture unseen.
        cover(window);
        const Clock::time_point covered = Clock::now();
        while (SecondsSince(covered) < Bounded(CoveredSeconds) && !Ended())
            ReadAvailable(50);
    }
    if (acted && signal != 0) {
        // The window ends and the signal is sent while the child is
        // stopped: it reads neither before the signal has arrived.
        acted = Stop(Bounded(10));
        if (acted) {
            act(window);
            ::kill(pid_, signal);
            ::kill(pid_, SIGCONT);
        }
    } else if (acted) {
        act(window);
    }
    if (acted) {
        // SDL may make the window anew just after it first made it (to give
        // it an OpenGL renderer), and what was sent to the first one is lost
        // with it: while the child runs, the window it has now gets the same
        // (every way ends the child).
        const Clock::time_point sent = Clock::now();
        while (SecondsSince(sent) < Bounded(ReplacedWindowSeconds) && !Ended()) {
            ReadAvailable(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const Window now = FindWindowOf(display, pid_);
            if (now != 0 && now != window) {
                window = now;
                cover(window);
                act(window);
            }
        }
    }
    return window != 0 && (acted || how == WindowEnd::Nothing);
#else
    (void)how;
    (void)signal;
    (void)seconds;
    return false;
#endif
}

bool ChildProgram::TypeKey(const std::string& keysym, double seconds)
{
#ifdef GAME_HAVE_X11
    ChildWindow x(pid_, Bounded(seconds), [this] { return ChildRuns(); });
    if (x.display == nullptr)
        return false;
    Display* const display = x.display;
    Window window = x.window;
    const KeySym sym = XStringToKeysym(keysym.c_str());
    const KeyCode code = sym != NoSymbol ? XKeysymToKeycode(display, sym) : 0;
    const bool typed = window != 0 && code != 0;
    if (typed) {
        for (const int type : {KeyPress, KeyRelease}) {
            XEvent event;
            std::memset(&event, 0, sizeof event);
            event.xkey.type = type;
            event.xkey.display = display;
            event.xkey.window = window;
            event.xkey.root = DefaultRootWindow(display);
            event.xkey.subwindow = None;
            event.xkey.time = CurrentTime;
            event.xkey.x = 1;
            event.xkey.y = 1;
            event.xkey.x_root = 1;
            event.xkey.y_root = 1;
            event.xkey.keycode = code;
            event.xkey.same_screen = True;
            XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        }
        XSync(display, False);
    }
    return typed;
#else
    (void)keysym;
    (void)seconds;
    return false;
#endif
}

bool ChildProgram::CaptureWindow(std::vector<std::uint32_t>& pixels, int& width, int& height, double seconds)
{
#ifdef GAME_HAVE_X11
    seconds = Bounded(seconds);
    const auto childRuns = [this] { return ChildRuns(); };
    ChildWindow x(pid_, seconds, childRuns);
    if (x.display == nullptr)
        return false;
    Display* const display = x.display;
    // A window still being mapped, or made anew, is looked for again.
    XImage* image = nullptr;
    const Clock::time_point start = Clock::now();
    for (Window window = x.window; window != 0;) {
        XWindowAttributes attributes;
        if (window != 0 && window != lookedAt_) {
            // The window looked at for the first time: the X server keeps
            // what it draws under other windows from now on (backing
            // store), and it is raised once, so that it draws all of itself.
            XSetWindowAttributes keep{};
            keep.backing_store = Always;
            XChangeWindowAttributes(display, window, CWBackingStore, &keep);
            XRaiseWindow(display, window);
            XSync(display, False);
            lookedAt_ = window;
        }
        if (window != 0 && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
            image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image != nullptr || SecondsSince(start) >= seconds || !childRuns())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        window = WaitForWindowOf(display, pid_, seconds - SecondsSince(start), childRuns);
    }
    if (image != nullptr) {
        // Each channel from its mask, to 8 bits.
        const auto channel = [](unsigned long pixel, unsigned long mask) -> std::uint32_t {
            if (mask == 0)
                return 0;
            int shift = 0;
            while (((mask >> shift) & 1) == 0)
                ++shift;
            const unsigned long top = mask >> shift;
            return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / top);
        };
        width = image->width;
        height = image->height;
        pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                    channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 |
                    channel(p, image->blue_mask);
            }
        XDestroyImage(image);
    }
    return image != nullptr;
#else
    (void)pixels;
    (void)width;
    (void)height;
    (void)seconds;
    return false;
#endif
}

bool ChildProgram::WaitForStillPicture(double seconds)
{
    seconds = Bounded(seconds);
    const Clock::time_point start = Clock::now();
    std::vector<std::uint32_t> before;
    std::vector<std::uint32_t> now;
    int width = 0;
    int height = 0;
    if (!CaptureWindow(before, width, height, seconds))
        return false;
    while (SecondsSince(start) < seconds && !Ended()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ReadAvailable(0);
        const int beforeWidth = width;
        const int beforeHeight = height;
        if (!CaptureWindow(now, width, height, std::max(0.0, seconds - SecondsSince(start))))
            return false;
        const bool oneColour = std::all_of(now.begin(), now.end(), [&](std::uint32_t p) { return p == now.front(); });
        if (width == beforeWidth && height == beforeHeight && now == before && !oneColour)
            return true;
        before.swap(now);
    }
    return false;
}

bool ChildProgram::ChildRuns()
{
    ReadAvailable(0);
    return !Ended();
}

bool ChildProgram::Ended()
{
    if (ended_ || pid_ <= 0)
        return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_)
        return false;
    NoteEnd(status);
    return true;
}

void ChildProgram::NoteEnd(int status)
{
    ended_ = true;
    if (WIFEXITED(status)) {
        status_.exited = true;
        status_.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        status_.signal = WTERMSIG(status);
    }
}

bool ChildProgram::CloseHeldMessage(double seconds, double holdSeconds)
{
    holdSeconds = Bounded(holdSeconds);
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
    seconds = Bounded(seconds);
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
    // The child's window is gone with it: so goes the one over it.
    cover_.reset();
    return status_;
}

#ifdef GAME_HAVE_X11
namespace {

// A connection of the test's own to the display DISPLAY names; null when
// none is named or it cannot be reached.
Display* OpenNamedDisplay()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    return XOpenDisplay(nullptr);
}

} // namespace
#endif

bool ChildProgram::DisplayAvailable()
{
#ifdef GAME_HAVE_X11
    Display* display = OpenNamedDisplay();
    if (display == nullptr)
        return false;
    XCloseDisplay(display);
    return true;
#else
    return false;
#endif
}

bool ChildProgram::ProvokeProtocolError()
{
#ifdef GAME_HAVE_X11
    Display* display = OpenNamedDisplay();
    if (display == nullptr)
        return false;
    // No client's window has the id 1 (the server's own resources lie below
    // its first client's base); the round trip reads the error back.
    XDestroyWindow(display, 1);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
#else
    return false;
#endif
}

bool ChildProgram::DestroyWindowOf(pid_t pid)
{
#ifdef GAME_HAVE_X11
    Display* display = OpenNamedDisplay();
    if (display == nullptr)
        return false;
    const Window window = FindWindowOf(display, pid);
    if (window != 0) {
        XDestroyWindow(display, window);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return window != 0;
#else
    (void)pid;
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

ChildRun RunChild(const ChildOptions& options, double seconds)
{
    ChildProgram child;
    if (!child.Start(options))
        return {};
    ChildRun run;
    run.status = child.Wait(seconds);
    run.output = child.Output();
    // The child leads a process group of its own: a process it started and
    // left running is still in the group.
    run.processLeft = ::kill(-child.Pid(), 0) == 0 || errno != ESRCH;
    return run;
}

} // namespace testsupport

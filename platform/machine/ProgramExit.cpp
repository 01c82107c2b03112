#include "platform/machine/ProgramExit.h"

#include "platform/files/Console.h"
#include "platform/machine/Machine.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <time.h>

namespace platform {

namespace {

struct ExitState {
    std::vector<std::pair<int, ProgramExit::Hook>> hooks;
    int nextId = 1;
    ProgramExit::Handler handler;
    ProgramExit::Hook restoreTextMode;
    bool exiting = false;
    bool holding = false; // the hooks have run; the fatal message is held
    // The code of the caught signal whose stop the Exit under way is (128 +
    // its number); 0: the Exit is another end's.
    int stopCode = 0;
};

// How long a caught signal waits untaken (no poll point reached) before a
// further one ends the process at once (NoteSignal tells why).
constexpr std::int64_t EscapeMilliseconds = 1000;

// The caught signal that waits to be taken (0: none) and since when it has
// waited unseen by a poll point. Lock-free atomics: the handler may run on
// any of the program's threads (SDL's audio thread, say) while the main
// thread polls.
std::atomic<int> g_pendingSignal{0};
std::atomic<std::int64_t> g_waitingSince{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<std::int64_t>::is_always_lock_free);
bool g_signalsCaught = false;
// Whether CatchSignals took SIGHUP too (it leaves one the program was
// started to ignore alone).
bool g_hangUpCaught = false;

// The host's monotonic clock in milliseconds (clock_gettime is
// async-signal-safe).
std::int64_t MonotonicMilliseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void SetSignalAction(int number, void (*handler)(int), int flags)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(number, &action, nullptr);
}

// The handler of SIGINT, SIGTERM and SIGHUP. It only notes the signal, with
// the clock (both async-signal-safe), and keeps errno for the code it
// interrupted; the main thread takes the note at its next poll point.
//
// One stop often arrives twice. Sent to the launcher's process group (a
// shell's kill %1 or kill -- -PGID, a service manager's stop) it reaches the
// program directly and again from the launcher, which passes every stop on
// to the program it runs and cannot tell whether the program had it
// already; a service manager may also signal every process of its service
// itself. The second copy must not cut the first one's ordered stop short.
// So the handler stays installed: a further signal while one waits to be
// taken is the same stop, and one that comes while the exit hooks run is
// served by them (PollSignals). Only when the first one has waited untaken
// for EscapeMilliseconds, far longer than a program takes between two poll
// points and than the same stop takes to arrive twice (the program no
// longer reaches a poll point: it hangs), does a further one end the
// process at once, by the default action, so that a hung program can still
// be stopped.
extern "C" void NoteSignal(int number)
{
    const int savedErrno = errno;
    const std::int64_t now = MonotonicMilliseconds();
    bool noted = false;
    if (g_pendingSignal == 0) {
        // The time first: a further signal taken at the same moment on
        // another thread must not measure from an older one.
        g_waitingSince = now;
        int none = 0;
        noted = g_pendingSignal.compare_exchange_strong(none, number);
    }
    if (!noted && now - g_waitingSince >= EscapeMilliseconds) {
        SetSignalAction(number, SIG_DFL, 0);
        // Blocked while its handler runs: it arrives as the handler returns.
        ::raise(number);
    }
    errno = savedErrno;
}

ExitState& State()
{
    static ExitState state;
    return state;
}

[[noreturn]] void EndProcess(int code)
{
    Console::Flush();
    std::fflush(nullptr);
    std::exit(code);
}

} // namespace

int ProgramExit::AddHook(Hook hook)
{
    ExitState& state = State();
    const int id = state.nextId++;
    state.hooks.emplace_back(id, std::move(hook));
    return id;
}

void ProgramExit::RemoveHook(int id)
{
    auto& hooks = State().hooks;
    for (auto it = hooks.begin(); it != hooks.end(); ++it) {
        if (it->first == id) {
            hooks.erase(it);
            return;
        }
    }
}

int ProgramExit::HookCount()
{
    return static_cast<int>(State().hooks.size());
}

ProgramExit::Handler ProgramExit::SetHandler(Handler handler)
{
    Handler previous = std::move(State().handler);
    State().handler = std::move(handler);
    return previous;
}

void ProgramExit::Exit(int code)
{
    ExitState& state = State();
    if (!state.exiting) {
        state.exiting = true;
        // Each hook is taken off the list before it runs, so that it runs
        // once even when the handler lets the process continue (tests).
        while (!state.hooks.empty() && state.exiting) {
            Hook hook = std::move(state.hooks.back().second);
            state.hooks.pop_back();
            if (hook) {
                try {
                    hook();
                } catch (...) {
                    state.exiting = false;
                    state.stopCode = 0;
                    throw;
                }
            }
        }
        // The engine has stopped; a fatal message stays in the window until
        // the user has seen it. A signal's stop has served every signal that
        // came while it ran (the same stop, delivered twice). A fatal message
        // its hooks met (an options file that could not be written) has been
        // printed and is not held: whoever sent the signal waits for the
        // program's end (a service manager, the launcher, a shell), not a
        // user at the window, and the program ends with the stop's code.
        if (state.stopCode != 0)
            g_pendingSignal = 0;
        if (Console::TextScreenOn()) {
            const std::string message = Console::TextScreen();
            Console::EndTextScreen();
            if (state.stopCode == 0) {
                state.holding = true;
                try {
                    Machine::Instance().HoldMessage(message);
                } catch (...) {
                    state.exiting = false;
                    state.holding = false;
                    throw;
                }
                state.holding = false;
            }
        }
        state.exiting = false;
        state.stopCode = 0;
    } else if (state.stopCode != 0) {
        // An Exit from inside a signal's hooks (a fatal file error met by
        // the ordered stop): the program ends as the stop ends it.
        code = state.stopCode;
    }
    if (state.handler) {
        // A copy: the handler may replace itself.
        Handler handler = state.handler;
        handler(code);
    }
    EndProcess(code);
}

bool ProgramExit::Exiting()
{
    return State().exiting;
}

void ProgramExit::SetRestoreTextMode(Hook restore)
{
    State().restoreTextMode = std::move(restore);
}

void ProgramExit::RestoreTextMode()
{
    if (State().restoreTextMode) {
        Hook restore = State().restoreTextMode;
        restore();
    }
    BeginFatalMessage();
}

void ProgramExit::BeginFatalMessage()
{
    Console::BeginTextScreen();
}

void ProgramExit::CatchSignals()
{
    g_signalsCaught = true;
    sigset_t set;
    sigemptyset(&set);
    for (int number : {SIGINT, SIGTERM}) {
        SetSignalAction(number, NoteSignal, 0);
        sigaddset(&set, number);
    }
    // SIGHUP (the terminal closed, a session's end) is a stop like the
    // others: left to its default action it would end the process wherever
    // it is, between the creation of a temporary file and its rename (a
    // SafeFileWriter's file stays behind) and without the exit hooks. One
    // the program was started to ignore (nohup) stays ignored.
    struct sigaction hangUp = {};
    if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && (g_hangUpCaught || hangUp.sa_handler != SIG_IGN)) {
        g_hangUpCaught = true;
        SetSignalAction(SIGHUP, NoteSignal, 0);
        sigaddset(&set, SIGHUP);
    }
    // Caught, they are wanted: one that waited blocked (from the parent's
    // mask) arrives now and ends the program at the first poll point.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void ProgramExit::PollSignals()
{
    const int number = g_pendingSignal;
    if (number == 0)
        return;
    ExitState& state = State();
    if (state.exiting && !state.holding) {
        // The ordered stop is under way: an Exit from here would skip the
        // hooks still to run. A signal's stop has served this one; another
        // end's keeps it, so that it ends the hold of a fatal message
        // should one come. Either way it was seen at a poll point.
        if (state.stopCode != 0)
            g_pendingSignal = 0;
        else
            g_waitingSince = MonotonicMilliseconds();
        return;
    }
    g_pendingSignal = 0;
    // (While a fatal message is held the hooks have run: the stop ends the
    // hold, with its own code.)
    if (!state.exiting)
        state.stopCode = 128 + number;
    Exit(128 + number);
}

int ProgramExit::PendingSignal()
{
    return g_pendingSignal;
}

void ProgramExit::Reset()
{
    if (g_signalsCaught) {
        g_signalsCaught = false;
        for (int number : {SIGINT, SIGTERM})
            SetSignalAction(number, SIG_DFL, 0);
        if (g_hangUpCaught)
            SetSignalAction(SIGHUP, SIG_DFL, 0);
        g_hangUpCaught = false;
    }
    g_pendingSignal = 0;
    ExitState& state = State();
    state.hooks.clear();
    state.handler = nullptr;
    state.restoreTextMode = nullptr;
    state.exiting = false;
    state.holding = false;
    state.stopCode = 0;
    Console::EndTextScreen();
}

} // namespace platform

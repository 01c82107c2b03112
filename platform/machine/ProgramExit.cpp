#include "platform/machine/ProgramExit.h"

#include "platform/files/Console.h"
#include "platform/machine/Machine.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct ExitState {
    std::vector<std::pair<int, ProgramExit::Hook>> hooks;
    int nextId = 1;
    ProgramExit::Handler handler;
    ProgramExit::Hook restoreTextMode;
    bool exiting = false;
};

volatile std::sig_atomic_t g_pendingSignal = 0;
bool g_signalsCaught = false;

extern "C" void NoteSignal(int number)
{
    // Async-signal-safe: only the note. SA_RESETHAND has put the default
    // action back, so a second signal ends the process.
    g_pendingSignal = number;
}

void SetSignalAction(int number, void (*handler)(int), int flags)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(number, &action, nullptr);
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
                    throw;
                }
            }
        }
        // The engine has stopped; a fatal message stays in the window until
        // the user has seen it.
        if (Console::TextScreenOn()) {
            const std::string message = Console::TextScreen();
            Console::EndTextScreen();
            try {
                Machine::Instance().HoldMessage(message);
            } catch (...) {
                state.exiting = false;
                throw;
            }
        }
        state.exiting = false;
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
        SetSignalAction(number, NoteSignal, SA_RESETHAND);
        sigaddset(&set, number);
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
    g_pendingSignal = 0;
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
    }
    g_pendingSignal = 0;
    ExitState& state = State();
    state.hooks.clear();
    state.handler = nullptr;
    state.restoreTextMode = nullptr;
    state.exiting = false;
    Console::EndTextScreen();
}

} // namespace platform

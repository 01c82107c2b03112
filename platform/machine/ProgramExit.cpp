#include "platform/machine/ProgramExit.h"

#include "platform/files/Console.h"

#include <cstdio>
#include <cstdlib>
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
        state.exiting = false;
    }
    if (state.handler) {
        // A copy: the handler may replace itself.
        Handler handler = state.handler;
        handler(code);
    }
    EndProcess(code);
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
}

void ProgramExit::Reset()
{
    ExitState& state = State();
    state.hooks.clear();
    state.handler = nullptr;
    state.restoreTextMode = nullptr;
    state.exiting = false;
}

} // namespace platform

// Program exit of the stand-in machine.
//
// Exit (code) runs the exit hooks, the most recently registered first (as the
// run-time's exit list does), each once, and then hands the code to the exit
// handler. The default handler ends the process with that code; tests install
// a handler that makes the exit observable without ending the test process.
//
// The restore-text-mode slot is filled by the video driver: fatal error paths
// call RestoreTextMode before they print their message, so that the message
// appears on a text screen.
//
// Host signals: a program that calls CatchSignals ends on SIGINT (Ctrl+C on
// the console) and SIGTERM the way it ends everywhere else: at the machine's
// next poll point Exit runs with code 128 + the signal's number (130, 143),
// so the hooks stop the engine (platform/machine/EngineStartup.h). The
// handler itself only notes the signal. A second signal of a kind that is
// still pending ends the process at once (the default action), so that a
// program that no longer reaches a poll point can still be stopped.
#pragma once

#include <functional>

namespace platform {

class ProgramExit {
public:
    using Hook = std::function<void()>;
    using Handler = std::function<void(int code)>;

    // Registers a hook for Exit; the id removes it again.
    static int AddHook(Hook hook);
    static void RemoveHook(int id);
    static int HookCount();

    // Installs the handler that ends the program; an empty handler restores
    // the default. Returns the handler that was installed before.
    static Handler SetHandler(Handler handler);

    // Runs the hooks (last registered first; an Exit from inside a hook skips
    // the remaining hooks) and then the handler. Should a handler return, the
    // process ends the default way.
    [[noreturn]] static void Exit(int code);

    // The restore-text-mode slot; RestoreTextMode does nothing while it is empty.
    static void SetRestoreTextMode(Hook restore);
    static void RestoreTextMode();

    // Installs the handlers of SIGINT and SIGTERM and unblocks both.
    static void CatchSignals();
    // At a poll point: Exit (128 + signal) when a caught signal is pending.
    static void PollSignals();
    // The pending signal's number, 0 when none.
    static int PendingSignal();

    // Back to the state at program start: no hooks, default handler, empty
    // slot, the signals' default actions.
    static void Reset();
};

} // namespace platform

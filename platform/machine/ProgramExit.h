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

    // Back to the state at program start: no hooks, default handler, empty slot.
    static void Reset();
};

} // namespace platform

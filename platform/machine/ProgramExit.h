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
// Fatal messages: RestoreTextMode (or BeginFatalMessage, for a fatal road
// that leaves graphics mode by itself) begins the console's text screen
// (platform/files/Console.h), which keeps what the program prints from then
// on. On DOS that message stayed on the screen when the program had ended;
// here, once Exit has run the hooks (the engine has stopped), a backend with
// a window shows it there until a key, a mouse button or the window's close
// box (Machine::HoldMessage), and only then does the handler end the
// program, with the same code. Headless, and without a display, nothing
// waits.
//
// Host signals: a program that calls CatchSignals ends on SIGINT (Ctrl+C on
// the console), SIGTERM and SIGHUP (its terminal closed; not when the
// program was started to ignore it, as nohup does) the way it ends
// everywhere else: at the machine's next poll point Exit runs with code
// 128 + the signal's number (130, 143, 129), so the hooks stop the engine
// (platform/machine/EngineStartup.h), and a file being written through a
// temporary file is written whole first. A further
// signal during that stop is the same stop and cuts nothing short; one that
// comes after the first has waited a second or more untaken ends the process
// at once (the handler, NoteSignal in ProgramExit.cpp, tells why). A fatal
// message met during a signal's stop is printed, not held: whoever sent the
// signal waits for the program's end, and the program ends with the stop's
// code, also where a hook ends it by an Exit of its own. A stop that comes
// while another end's fatal message is held ends the hold, with the stop's
// code.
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
    // the remaining hooks, and ends with its own code, or with the stop's
    // inside a caught signal's Exit) and then the handler. Should a handler
    // return, the process ends the default way.
    [[noreturn]] static void Exit(int code);

    // True while Exit runs the hooks or holds the fatal message: the program
    // is ending (a second Exit ends it at once, with its own code or the
    // signal's stop's; a caught signal starts none while the hooks run).
    static bool Exiting();

    // The restore-text-mode slot; RestoreTextMode calls it (nothing while it
    // is empty) and begins the fatal message.
    static void SetRestoreTextMode(Hook restore);
    static void RestoreTextMode();
    // Begins the fatal message: what the console writes from now on.
    static void BeginFatalMessage();

    // Installs the handlers of SIGINT, SIGTERM and SIGHUP (a SIGHUP the
    // program was started to ignore stays ignored) and unblocks them.
    static void CatchSignals();
    // At a poll point: Exit (128 + signal) when a caught signal is pending;
    // while Exit runs the hooks, nothing (the signal is dropped when the
    // Exit is a signal's, else kept for the hold of a fatal message).
    static void PollSignals();
    // The pending signal's number, 0 when none.
    static int PendingSignal();

    // Back to the state at program start: no hooks, default handler, empty
    // slot, no fatal message, the signals' default actions.
    static void Reset();
};

} // namespace platform

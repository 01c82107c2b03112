// Xlib's errors under the SDL2 backend's window.
//
// Left to themselves, Xlib's default handlers end the process with exit(1)
// when the window system fails: when the connection is lost (the window's
// client killed, as xkill and `xdotool windowkill` do, or the X server gone)
// and at any protocol error (the window destroyed by another client and then
// drawn into). That end skips the exit hooks, so the engine is never stopped,
// and what runs after it (SDL's shutdown on a dead connection, the static
// destructors while the renderer is half way through a call) crashes or
// hangs; fight's 1 would even tell the launcher that the mission is over.
//
// The guard's handlers end the program through ProgramExit instead, as a
// close of the window or a caught signal ends it, so that the exit hooks stop
// the engine in reverse order. The exit code is 129 (128 + SIGHUP): the
// display is the program's terminal here, and it hung up. From the moment of
// the failure the backend no longer touches its window or SDL's video (the
// exit hooks may still wait, and the backend's own shutdown skips SDL_Quit),
// so that nothing reaches the broken connection again.
//
// - A lost connection ends the program at once, from inside Xlib: its handler
//   must not return (Xlib would end the process itself), and the call that
//   met the failure (an event read, the renderer's present) cannot go on.
// - A protocol error prints Xlib's description of it (the first only) and
//   ends the program at the backend's next poll point (Xlib goes on after the
//   handler returns), where the window's close box ends it too. A stop that
//   came before the program could learn of the failure keeps its code: a
//   caught SIGINT or SIGTERM still pending there ends it with 130 or 143,
//   and an end already under way (its exit hooks running) goes on with its
//   own code, the backend leaving the window alone. Only a fatal message held
//   in the window, waiting for the user at a window that is gone, ends with
//   the failure's code.
//
// - The window destroyed by another client is a failure of its own, which
//   no request of the program's has to meet: a window that another window
//   covers, or that shows a still picture (a title, a dialog, a pause, a held
//   fatal message), is not drawn into again, and SDL ignores the window's
//   DestroyNotify; the program would run on without a window. So SDL's X11
//   events are asked for (SDL_SYSWMEVENT) while the backend has its window
//   (WatchWindow), and the window's DestroyNotify, read with the other events
//   at every poll point and in every wait, says so in one line and ends the
//   program as a protocol error does, whatever it shows.
//
// Should the connection fail again while the program ends (an exit hook that
// reached Xlib all the same, or SDL's shutdown after a normal end), the
// process ends at once with the same code: the ordered stop has run or is
// running, and Xlib cannot be left.
//
// The backend's shutdown (SDL_Quit) puts back the protocol error handler SDL
// found when its video started and then closes its two connections, which
// reads the errors still on their way. Xlib's default found there would end
// the process with exit(1), so the guard's protocol error handler is put in
// place before SDL's video starts (BeforeVideo), and SDL puts back that one:
// an error of the closing (SDL's own wake-up, sent to the window on its
// second connection while the backend waited, may reach the server after
// the window's destruction; the requests of the closing itself) ends
// nothing and is not told. Before the backend closes its window it asks the
// server whether the window is still there (CheckWindow: one round trip,
// and the events sent until then read): a window destroyed by another
// client that the program has not learnt of yet (it ends on a signal taken
// before its events) is told in its one line and left alone, as after any
// failure.
//
// The connection-lost handler is installed only when SDL's video runs on
// X11 and the build found Xlib's headers; without those headers nothing is
// installed and Xlib (if any) keeps its defaults. This header includes
// neither Xlib nor SDL (SDL's event is only declared).
#pragma once

#include <cstdint>

union SDL_Event;

namespace platform {

class X11ErrorGuard {
public:
    static constexpr int ExitCode = 129;

    // Before SDL's video starts: the protocol error handler in place, so
    // that SDL's video keeps it as the one it found and puts it back when it
    // stops (its connections' closing then reads their last errors with it).
    static void BeforeVideo();
    // Installs the handlers when SDL's video (initialised) runs on X11;
    // calling it again puts them back should SDL have replaced them.
    static void Install();
    // Puts back the handlers that were there before Install (after SDL has
    // closed its connection).
    static void Remove();
    // The backend shuts SDL down: a lost connection from now on ends the
    // process at once (the program's end has run).
    static void ShutdownBegins();

    // The backend's window, SDL's number of it (0: none, the window closed):
    // watched for its DestroyNotify on X11 (SDL's X11 events asked for).
    static void WatchWindow(std::uint32_t windowId);
    // An event taken from SDL's queue: the watched window's DestroyNotify is
    // a failure (Fail(false)), said in one line. Other events are left.
    static void TakeEvent(const SDL_Event& event);
    // Before the backend closes its window: one round trip to the X server
    // and the events it sent until then taken (TakeEvent), so that a window
    // destroyed by another client is a failure before the closing reaches
    // it.
    static void CheckWindow();

    // The window system failed: the backend leaves its window and SDL's
    // video alone from now on.
    static bool Failed();
    // A failure whose end has not begun yet (a protocol error waiting for
    // the next poll point).
    static bool EndPending();
    // Begins that end: ProgramExit::Exit (ExitCode).
    [[noreturn]] static void EndProgram();

    // What the handlers do once they have reported the failure, without
    // Xlib (the handlers call it; tests too): notes the failure, and ends the
    // program at once for a lost connection.
    static void Fail(bool connectionLost);
    // Back to no failure (a new backend).
    static void Reset();
};

} // namespace platform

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
//   handler returns), where the window's close box ends it too.
//
// Should the connection fail again while the program ends (an exit hook that
// reached Xlib all the same, or SDL's shutdown after a normal end), the
// process ends at once with the same code: the ordered stop has run or is
// running, and Xlib cannot be left.
//
// The handlers are installed only when SDL's video runs on X11 and the build
// found Xlib's headers; otherwise Install does nothing and Xlib (if any)
// keeps its defaults. This header has no Xlib or SDL types.
#pragma once

namespace platform {

class X11ErrorGuard {
public:
    static constexpr int ExitCode = 129;

    // Installs the handlers when SDL's video (initialised) runs on X11;
    // calling it again puts them back should SDL have replaced them.
    static void Install();
    // Puts back the handlers that were there before Install (after SDL has
    // closed its connection).
    static void Remove();
    // The backend shuts SDL down: a lost connection from now on ends the
    // process at once (the program's end has run).
    static void ShutdownBegins();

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

#include "platform/sdl/X11ErrorGuard.h"

#include "platform/files/Console.h"
#include "platform/machine/ProgramExit.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef GAME_SDL_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace platform {

namespace {

#ifdef GAME_SDL_X11
// What the guard has put in place of Xlib's handlers: nothing; the protocol
// error handler alone, before SDL's video starts (BeforeVideo), so that SDL's
// video, which puts back the handler it found when it stops, puts back this
// one (not Xlib's default) before it closes its connections; or both
// handlers (Install, once SDL's video runs on X11).
enum class Placed { Nothing, ProtocolHandler, Both };
#endif

// The guard's one state.
struct GuardState {
    bool failed = false;   // the window system failed (Failed)
    bool ending = false;   // the program's end has begun (EndProgram, ShutdownBegins)
    bool reported = false; // the failure's one line is told
#ifdef GAME_SDL_X11
    Placed placed = Placed::Nothing;
    // The handlers found when the guard's were first put in place, for
    // Remove.
    XErrorHandler previousError = nullptr;
    XIOErrorHandler previousIo = nullptr;
    // The watched window (0: none) and SDL's connection, which stays when
    // the window is closed, until SDL's video stops (null: none).
    Window window = 0;
    Display* display = nullptr;
#endif
};

GuardState gGuard;

#ifdef GAME_SDL_X11
void ReportDestroyedWindow()
{
    if (!gGuard.reported) {
        gGuard.reported = true;
        std::fputs("machine: the window was destroyed by another program; the program ends\n", stderr);
    }
}

// A protocol error: Xlib goes on when the handler returns. Only the first is
// reported; those that follow (the window is gone, and drawing into it fails
// until the next poll point) are the same failure. A request that names the
// watched window as no window at all meets the window destroyed by another
// client, whose DestroyNotify may still be on its way (SDL's requests on a
// connection of its own reach the server first): it is told as that.
// XGetErrorText reads Xlib's own table and sends no request.
int OnProtocolError(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && gGuard.window != 0 && error->resourceid == gGuard.window)
        ReportDestroyedWindow();
    // The errors of the backend's own closing at the program's end are not
    // told: the program ends with its own code anyway.
    if (!gGuard.reported && !gGuard.ending) {
        gGuard.reported = true;
        char text[256] = {};
        XGetErrorText(display, error->error_code, text, sizeof text);
        std::fprintf(stderr,
                     "machine: the window system refused a request (%s; request %d.%d, resource 0x%lx); "
                     "the program ends\n",
                     text, error->request_code, error->minor_code, error->resourceid);
    }
    X11ErrorGuard::Fail(false);
    return 0;
}

// The connection is lost: the handler must not return into Xlib.
int OnConnectionLost(Display*)
{
    if (!gGuard.reported) {
        gGuard.reported = true;
        std::fputs("machine: the connection to the window system is lost; the program ends\n", stderr);
    }
    X11ErrorGuard::Fail(true);
    return 0; // not reached
}
#endif

} // namespace

void X11ErrorGuard::BeforeVideo()
{
#ifdef GAME_SDL_X11
    // SDL's X11 video keeps the protocol error handler it finds when it
    // starts and puts it back when it stops, before it closes its two
    // connections to the server, whose closing reads the errors still on
    // their way. One such error is SDL's own: while the backend waits in
    // SDL_WaitEventTimeout, an event read there has SDL send a wake-up to the
    // window on its second connection, and the server may take the window's
    // destruction at the program's end (on the first connection) before it.
    // Found Xlib's default there, that error would end the process with
    // exit(1) after the ordered stop; found this guard's, it ends nothing.
    // Whichever driver SDL then takes, the handler is the process's for every
    // X display and acts only on an error.
    if (gGuard.placed != Placed::Nothing)
        return;
    gGuard.placed = Placed::ProtocolHandler;
    gGuard.previousError = XSetErrorHandler(OnProtocolError);
#endif
}

void X11ErrorGuard::Install()
{
#ifdef GAME_SDL_X11
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
        return;
    // The handlers are the process's, for every display. SDL has put its own
    // protocol error handler in place when its video started (it sets the
    // desktop's mode back, which this backend never changes, and then calls
    // Xlib's default, which ends the process): this one replaces it. SDL's
    // brief handlers around calls that expect an error put back whatever was
    // there before them, this one.
    const XErrorHandler previousError = XSetErrorHandler(OnProtocolError);
    const XIOErrorHandler previousIo = XSetIOErrorHandler(OnConnectionLost);
    // Only what was there before the guard's own is put back by Remove.
    if (gGuard.placed == Placed::Nothing)
        gGuard.previousError = previousError;
    if (gGuard.placed != Placed::Both)
        gGuard.previousIo = previousIo;
    gGuard.placed = Placed::Both;
#endif
}

void X11ErrorGuard::Remove()
{
#ifdef GAME_SDL_X11
    if (gGuard.placed == Placed::Nothing)
        return;
    // SDL puts back the protocol error handler it found when its video
    // stops (this one, BeforeVideo); only a handler still ours is put back
    // here.
    const XErrorHandler current = XSetErrorHandler(gGuard.previousError);
    if (current != OnProtocolError)
        XSetErrorHandler(current);
    if (gGuard.placed == Placed::Both)
        XSetIOErrorHandler(gGuard.previousIo);
    gGuard.placed = Placed::Nothing;
    gGuard.previousError = nullptr;
    gGuard.previousIo = nullptr;
    gGuard.window = 0;
    gGuard.display = nullptr;
#endif
}

void X11ErrorGuard::ShutdownBegins()
{
    gGuard.ending = true;
}

void X11ErrorGuard::WatchWindow(std::uint32_t windowId)
{
#ifdef GAME_SDL_X11
    gGuard.window = 0;
    SDL_Window* window = windowId != 0 ? SDL_GetWindowFromID(windowId) : nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        gGuard.window = info.info.x11.window;
        gGuard.display = info.info.x11.display;
    }
    // Every X event then reaches SDL's queue as an event of its own, taken
    // at the backend's poll points with the others.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_EventState(SDL_SYSWMEVENT, gGuard.window != 0 ? SDL_ENABLE : SDL_DISABLE);
#else
    (void)windowId;
#endif
}

void X11ErrorGuard::TakeEvent(const SDL_Event& event)
{
#ifdef GAME_SDL_X11
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    // (A window SDL made anew for its renderer leaves the DestroyNotify of
    // the one before, which is not watched.)
    if (x.type != DestroyNotify || gGuard.window == 0 || x.xdestroywindow.window != gGuard.window)
        return;
    gGuard.window = 0;
    ReportDestroyedWindow();
    Fail(false);
#else
    (void)event;
#endif
}

void X11ErrorGuard::CheckWindow()
{
#ifdef GAME_SDL_X11
    if (gGuard.placed != Placed::Both || gGuard.window == 0 || gGuard.display == nullptr || gGuard.failed)
        return;
    XSync(gGuard.display, False);
    SDL_PumpEvents();
    SDL_Event events[16];
    int count = 0;
    while (!gGuard.failed && (count = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_SYSWMEVENT, SDL_SYSWMEVENT)) > 0)
        for (int i = 0; i < count; ++i)
            TakeEvent(events[i]);
#endif
}

bool X11ErrorGuard::Failed()
{
    return gGuard.failed;
}

bool X11ErrorGuard::EndPending()
{
    return gGuard.failed && !gGuard.ending;
}

void X11ErrorGuard::EndProgram()
{
    gGuard.ending = true;
    ProgramExit::Exit(ExitCode);
}

void X11ErrorGuard::Fail(bool connectionLost)
{
    gGuard.failed = true;
    if (!connectionLost)
        return;
    if (!gGuard.ending)
        EndProgram();
    // Failed again while the program ends: it cannot return into Xlib, and
    // the exit road is already taken (a second exit from inside the exit
    // would be undefined), so the process ends here.
    Console::Flush();
    std::fflush(nullptr);
    std::_Exit(ExitCode);
}

void X11ErrorGuard::Reset()
{
    gGuard.failed = false;
    gGuard.ending = false;
    gGuard.reported = false;
#ifdef GAME_SDL_X11
    gGuard.window = 0;
    gGuard.display = nullptr;
#endif
}

} // namespace platform

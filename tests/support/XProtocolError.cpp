#include "tests/support/XProtocolError.h"

#include <cstdlib>

#ifdef GAME_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace testsupport {

bool ProvokeXProtocolError()
{
#ifdef GAME_HAVE_X11
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0')
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    // No client's window has the id 1 (the server's own resources are 0 to
    // its first client's base); the round trip reads the error back.
    XDestroyWindow(display, 1);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
#else
    return false;
#endif
}

} // namespace testsupport

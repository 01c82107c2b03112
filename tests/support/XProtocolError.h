// A protocol error of the X server, met by a connection of its own: a
// request on a window that does not exist (BadWindow), read back at once.
// What follows is the process's error handler's, as for an error of any of
// the process's connections: Xlib's default prints "X Error of failed
// request" and ends the process with exit(1).
#pragma once

namespace testsupport {

// False when there is no X display (DISPLAY) to meet it on, or the build has
// no Xlib.
bool ProvokeXProtocolError();

} // namespace testsupport

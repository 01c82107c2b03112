// Hosts without a display for a window, for the tests that start a program
// asked for one as a child, and the one line with which the programs refuse
// it there (platform/machine/BackendSelect.h): "machine: no display for the
// SDL2 backend's window (why); not started; SDL_VIDEODRIVER chooses SDL's
// video driver (x11, wayland, kmsdrm)", exit code 110.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct NoDisplayHost {
    // Set in the child's environment once DisplayVariables() are unset.
    std::vector<std::pair<std::string, std::string>> environment;
    const char* why; // how the line's reason begins, its bracket included
};

// No display named (left out on a machine with a graphics card's display,
// /dev/dri, where SDL may show the window: the list holds it only where
// there is none), and an X display named that no server serves. (Without a
// session's runtime directory the Wayland library has a line of its own to
// say, which the programs keep quiet.)
std::vector<NoDisplayHost> NoDisplayHosts();
// What the child's environment goes without on such a host.
std::vector<std::string> DisplayVariables();
// Empty when the output is that one line with the host's reason and nothing
// else; else what differs, for the test's message.
std::string NoDisplayLineDiffers(const std::string& output, const NoDisplayHost& host);

} // namespace testsupport

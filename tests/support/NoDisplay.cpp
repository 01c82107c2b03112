/*
 * Describes the host setups without a display under which a child program is started, and checks
 * its output against the single refusal line.
 */
#include "tests/support/NoDisplay.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace testsupport {

std::vector<NoDisplayHost> NoDisplayHosts()
{
    std::vector<NoDisplayHost> hosts;
    // A host with no display named is listed only where /dev/dri is absent; the unreachable X
    // display is always listed.
    if (!std::filesystem::exists("/dev/dri"))
        hosts.push_back({{}, "(SDL's video reached none, only its offscreen driver)"});
    hosts.push_back({{{"DISPLAY", ":4711"}, {"SDL_VIDEODRIVER", "x11"}}, "(SDL's video did not start: "});
    return hosts;
}

std::vector<std::string> DisplayVariables()
{
    return {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"};
}

std::string NoDisplayLineDiffers(const std::string& output, const NoDisplayHost& host)
{
    const std::string begin = "machine: no display for the SDL2 backend's window ";
    const std::string end = "; not started; SDL_VIDEODRIVER chooses SDL's video driver (x11, wayland, kmsdrm)\n";
    std::string differs;
    // The reason is compared right after the fixed beginning, as a prefix of host.why's length,
    // and only when the beginning matched.
    if (output.compare(0, begin.size(), begin) != 0)
        differs += "not the line's beginning; ";
    else if (output.compare(begin.size(), std::strlen(host.why), host.why) != 0)
        differs += std::string("not the reason ") + host.why + "; ";
    if (!output.ends_with(end))
        differs += "not the line's end; ";
    // Together with the end check, exactly one newline means nothing precedes or follows the line.
    if (std::count(output.begin(), output.end(), '\n') != 1)
        differs += "not one line; ";
    return differs;
}

} // namespace testsupport

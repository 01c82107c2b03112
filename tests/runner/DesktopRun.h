// desktop on the headless runner: its entry, its start word and the demo
// data set (tools/fixturegen/DesktopData.h). desktop has no frames: a run is
// driven by the mouse script and keys, and looked at through the screens at
// its marks, the sound log and the files it wrote.
#pragma once

#include "tests/runner/ProgramRunner.h"
#include "tools/fixturegen/DemoPlaces.h"
#include "tools/fixturegen/DesktopData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace runner {

ProgramRun DesktopRun(const std::string& startWord = "cold", const fixturegen::DesktopDataOptions& data = {});

// Mouse clicks from text: "t:x,y" items separated by blanks (t in seconds of
// machine time, x and y screen pixels), each a left click held 0.1 s ("/r"
// after the point: a right click), given
// to the mouse script (only checked without one). False (with the reason)
// for text that does not parse.
bool ParseClicks(const std::string& text, platform::MouseScript* mouse, std::string& error);

// A click at a place of the demo set's screens (tools/fixturegen/DemoPlaces.h).
inline void ClickAt(platform::MouseScript& mouse, std::uint64_t time, fixturegen::ScreenPlace place,
                    std::uint64_t hold = platform::MouseScript::DefaultHold,
                    unsigned button = platform::HostMouse::LeftButton)
{
    mouse.Click(time, place.x, place.y, hold, button);
}

// A click of ParseClicks's text: its time in seconds, its place, and
// whether it is a right click.
struct TimedClick {
    double time;
    fixturegen::ScreenPlace place;
    bool right = false;
};
inline constexpr bool RightClick = true;
// The text of the clicks, in their order: each time in its shortest form
// ("1", "7.5").
std::string ClickText(const std::vector<TimedClick>& clicks);

} // namespace runner

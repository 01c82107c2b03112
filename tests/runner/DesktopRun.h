// desktop on the headless runner: its entry, its start word and the demo
// data set (tools/fixturegen/DesktopData.h). desktop has no frames: a run is
// driven by the mouse script and keys, and looked at through the screens at
// its marks, the sound log and the files it wrote.
#pragma once

#include "tests/runner/ProgramRunner.h"
#include "tools/fixturegen/DesktopData.h"

#include <string>

namespace runner {

ProgramRun DesktopRun(const std::string& startWord = "cold", const fixturegen::DesktopDataOptions& data = {});

// Mouse clicks from text: "t:x,y" items separated by blanks (t in seconds of
// machine time, x and y screen pixels), each a left click held 0.1 s ("/r"
// after the point: a right click), given
// to the mouse script (only checked without one). False (with the reason)
// for text that does not parse.
bool ParseClicks(const std::string& text, platform::MouseScript* mouse, std::string& error);

} // namespace runner

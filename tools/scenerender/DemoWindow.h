// What the demo programs that show a picture in a window share: the Escape
// test at the console and the capture of the window as a TGA picture.
#pragma once

#include <string>

#include "platform/machine/Machine.h"

namespace demo {

// A key waiting at the console (DOS function 0Bh, then 08h to take it):
// true when it is Escape, which ends the show.
bool EscapePressed(platform::Machine& machine);

// Writes what the window shows as a TGA picture at path and says so on the
// console under the program's name; nothing when path is empty. False,
// told in a line, when a picture was asked for and none was written: no
// window (the headless backend), or the capture or the write failed.
bool CaptureWindow(platform::Machine& machine, const std::string& path, const char* program);

} // namespace demo

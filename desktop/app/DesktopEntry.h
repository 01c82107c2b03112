// desktop's entry point and start checks, as a library function so that the
// program, the tests and the headless runner run it in-process.
//
//   desktop cold | ice | warm | autosave
//
// Start words (compared case-sensitively; further arguments are ignored)
// and the loop's first state: "cold" 400 (title), "ice" 401 (title after the
// opening picture), "warm" 700 (back from a mission), "autosave" 398 (load
// slot 98). Exit codes: 0 quit, refused start or an unknown state; 2 a
// mission was handed to fight; 101 no VESA BIOS; 110 no 640x480 16-bit
// mode; 102 no mouse driver. Fatal file errors end with 0 in the file layer;
// so does an options file the end cannot write, except in a program that did
// not start, which keeps 101, 102 or 110.
#pragma once

#include <cstdint>

namespace platform {
class EngineStartup;
}

namespace desktop {

constexpr int ExitNoVesa = 101;
constexpr int ExitNoMouse = 102;
constexpr int ExitNoDisplayMode = 110;

// The first state of the loop for a start word, or -1 when it is none.
std::int32_t FirstStateFor(const char* word);

// Registers what desktop starts before its entry point: the engine's
// singletons in their order, the display classes with the image and font
// libraries, and the program's own statics (the game object).
void RegisterStartup(platform::EngineStartup& startup);

// The entry point's body inside a started engine; the exit code.
int Main(int argc, const char* const* argv);

// The whole program: start-up, entry point, stop in reverse order; the exit
// code. Every other end of the program (a fatal error, the window's close
// box, a signal) stops the start-up as well. The machine's backend is chosen
// before.
int Run(int argc, const char* const* argv);

} // namespace desktop

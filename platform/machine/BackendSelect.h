// Choosing the host backend of the machine.
//
// Tests run on the headless backend (the machine's power-on choice). A
// program picks its backend once at start, before anything uses the machine:
// explicitly with UseBackend, or with UseBackendFromEnvironment, which reads
// GAME_BACKEND ("sdl" or "headless", without regard to case) and takes the
// program's default when it is not set. The SDL2 backend exists only when the
// platform was built with SDL2; asking for it otherwise, or when it cannot
// start, keeps the headless one and says so on standard error.
//
// Asked for where there is no display to show its window (SDL's video does
// not start, or reaches no display and falls back to a window nobody sees:
// SdlBackend::MissingDisplay), the SDL2 backend is not made: the program
// says so in one line on standard error, which names SDL_VIDEODRIVER as the
// way to choose SDL's driver, and ends at once, through ProgramExit, with
// ExitNoDisplay. SDL decides, not the environment: on a console without X
// or Wayland its KMSDRM driver shows the window on the screen. SDL's dummy
// and offscreen drivers asked for on purpose (SDL_VIDEODRIVER=dummy, as the
// tests do) are taken as they are.
//
// GAME_CD_TRACKS configures the CD stand-in for either backend: a list of
// track lengths in seconds separated by commas ("215,180,64") puts an audio
// disc with those tracks into the drive; without it the drive reports no disc.
//
// GAME_KEYS gives the headless backend a key script (platform/input/KeyScript.h)
// to type, so that a program run headless from the command line (or by the
// launcher) can be played: "2:esc 2.5:2 3:1".
#pragma once

#include "platform/machine/Backend.h"

#include <memory>
#include <string_view>

namespace platform {

enum class BackendKind { Headless, Sdl };

// The exit code of a program that did not start for want of a display: that
// of desktop and fight when the display card lacks their display mode (110),
// since neither can show its picture then. The launcher passes it on.
constexpr int ExitNoDisplay = 110;

bool BackendAvailable(BackendKind kind);
// A new backend of the kind; null when it cannot be made.
std::unique_ptr<Backend> CreateBackend(BackendKind kind);
// Parses "sdl" / "headless"; false for anything else.
bool ParseBackendName(std::string_view name, BackendKind& kind);

// Where the SDL2 backend would have no display for its window: says so in
// one line on standard error and ends the program with ExitNoDisplay
// (above). Returns where the window would be seen, and where the platform
// was built without SDL2 (the caller's fallback says so then).
void EndWithoutDisplay();
// Powers the machine on with a backend of the kind (headless when that one
// cannot be made) and applies GAME_CD_TRACKS; returns the kind in use. Ends
// the program with ExitNoDisplay when the SDL2 backend has no display.
BackendKind UseBackend(BackendKind kind);
// As UseBackend with the kind named by GAME_BACKEND, or the fallback.
BackendKind UseBackendFromEnvironment(BackendKind fallback);

// Inserts the disc that the track list describes (see above); false (and no
// change) when the text does not parse.
bool ConfigureCdTracks(std::string_view lengthsInSeconds);

} // namespace platform

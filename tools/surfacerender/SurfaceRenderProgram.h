// surfacerender's program, callable in-process (the tests run it on the
// runner): the demo sea floor with its three standing test objects and their
// shadows, drawn by the terrain renderer into a 640x480 16-bit canvas.
// The data set is written into the data directory (default "surfacedemo"),
// which becomes the current directory; the frames of a few poses, gouraud
// and flat, are written there as surface-<shading>-<pose>.tga with the hash
// of their pixels (all 32 poses with --all). Then it sets display mode 7 and
// presents the last frame; on a backend with real time (GAME_BACKEND=sdl) it
// keeps drawing while the camera turns, switching between gouraud and flat
// light every eight seconds, until the window is closed, Escape is pressed
// or the given time is up; headless, it does so for the given virtual time
// (none when it is 0).
//
//   surfacerender [data dir] [--all] [--seconds N] [--capture FILE]
//                 [--pose N] [--flat]
//
// --capture writes what the window shows at the end as a TGA picture (exit
// code 1 when none is written, as headless); --pose shows pose N (0 to 31)
// of the pinned frames standing still instead of the turning camera
// (gouraud, or flat with --flat), without the pictures. Every word is read
// before anything is made: a bad one, or a data directory that is a file or
// cannot be made, is a usage error, exit code 2
// (tools/arguments/DemoArguments.h); --help prints the usage.
#pragma once

int SurfaceRenderProgram(int argc, char** argv);

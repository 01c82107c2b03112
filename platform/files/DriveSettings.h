// The DOS drives of a program started on the host, from its environment.
//
// A program that chooses a DOS current drive (setup) sees only the drives
// mapped to host directories (platform/files/DriveTable.h) and is told its
// own file's DOS name (FileSystem::ProgramPath), as DOS tells a program where
// it was loaded from:
//
//   GAME_DRIVES   drive mappings "C=/host/dir;D=/host/cd" (a letter, "=",
//                 a host directory; ";" between them). Unset: the host's
//                 current directory plays drive D:, the CD the program is
//                 started from.
//   GAME_PROGRAM  the program file's DOS name ("D:\SETUP.EXE"); unset: the
//                 program's default.
//
// The program's drive becomes the current drive and the program's directory
// that drive's current directory, as after "D:", "CD \" and starting the
// program from there.
#pragma once

#include <string_view>

namespace platform {

// Maps the drives of the list (see above): false, with the mappings made so
// far kept, on a malformed entry or a directory that does not exist.
bool ConfigureDrives(std::string_view list);

// Reads GAME_DRIVES and GAME_PROGRAM (with defaultProgram when unset) and
// sets the drives, the program's name, the current drive and directory.
// Problems are reported on standard error; false when the program's drive
// is not mapped (no current drive is chosen then).
bool UseDrivesFromEnvironment(const char* defaultProgram);

} // namespace platform

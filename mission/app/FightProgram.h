// fight's entry point as a library function: FightMain.cpp only calls it,
// so that tests and the headless runner run the whole program in-process.
//
//   fight lizl
//
// The first argument must be the start word "lizl" exactly; without it the
// version line and the message naming the launcher are printed and the exit
// code is 0. Exit codes: 0 (refused start word, fatal file error), 1
// (mission over, continue at a station), 2 (restart the scenario), 3 (abort
// the game or end at once), 4 (restore the autosave), 101 (no VESA BIOS),
// 110 (no 640 x 480 display with 16-bit colour).
#pragma once

#include "mission/scenario/FightVersion.h"

#include <cstdint>

// The engine's singletons are started here (as DOS constructed them before
// the entry point) and stopped on every way out.
int FightMain(int argc, char** argv);

// The exit code of a mission result.
int FightExitCode(std::int32_t missionResult);

// The start word; the version of this build is in FightVersion.h.
inline constexpr const char* FightStartWord = "lizl";

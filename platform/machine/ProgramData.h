// The program-wide data of the libraries above the machine.
//
// On DOS a program's data segment held its globals with the values the
// loader gave them: every run of a program started from them, and nothing a
// run left there outlived it. Here the programs run in the host's process,
// and a test program or the headless runner runs many of them one after the
// other in one process. A library whose globals a run changes (the random
// generator's state, the VESA layer's DOS transfer buffer and selectors, the
// collision table read once, ...) registers a function that gives them their
// load-time values back; the machine's Reset runs them all, so that whatever
// runs after a power-on starts as a new process does. A reset only forgets:
// what the state held in the machine (DOS memory, selectors) went with the
// machine's own reset.
//
// The registration initialises a constant beside the data it resets, so the
// reset is linked in exactly when the data is:
//
//   namespace {
//   int counter = 0;
//   [[maybe_unused]] const bool counterReset = platform::RegisterProgramData([] { counter = 0; });
//   } // namespace
#pragma once

namespace platform {

using ProgramDataReset = void (*)();

// Adds a reset; returns true (for the constant's initialiser).
bool RegisterProgramData(ProgramDataReset reset);

// Runs every registered reset, in the order of registration.
void ResetProgramData();

} // namespace platform

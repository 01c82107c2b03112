// The system's pseudo-random generator.
//
// Every random decision of the engine and the game draws from this one
// generator, never from the C library's rand: a linear congruential generator
// with the multiplier 1103515245 and the increment 12345 on a 32-bit state,
// whose results are bits 16..30 of the new state (0 .. 32767). Callers scale a
// result by 1/32768 to get a number in [0, 1). The state starts at 1, as the
// run-time library's does before any seeding.
#pragma once

#include <cstdint>

// Advances the generator and returns the next value, 0 .. 32767.
int Rand();

// Sets the generator's state (the run-time library's srand).
void SeedRand(uint32_t seed);

// The raw 32-bit state, for saving and restoring a sequence.
uint32_t GetRandState();
void SetRandState(uint32_t state);

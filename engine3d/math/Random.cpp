#include "engine3d/math/Random.h"

#include "platform/machine/ProgramData.h"

namespace {

uint32_t randState = 1;

// Every program starts with the run-time library's state, as it did when
// loaded.
[[maybe_unused]] const bool randReset = platform::RegisterProgramData([] { randState = 1; });

} // namespace

int Rand()
{
    // Unsigned arithmetic: the 32-bit product wraps as on the original machine.
    randState = randState * 1103515245u + 12345u;
    return static_cast<int>((randState >> 16) & 0x7FFFu);
}

void SeedRand(uint32_t seed)
{
    randState = seed;
}

uint32_t GetRandState()
{
    return randState;
}

void SetRandState(uint32_t state)
{
    randState = state;
}

// The base library's part of the engine start-up: the memory manager, the
// keyboard, the joystick, the game clock and the sound system, in their
// slots (platform/machine/EngineStartup.h).
#pragma once

namespace platform {
class EngineStartup;
}

void RegisterBaseSingletons(platform::EngineStartup& startup);

// Ends the keyboard, joystick, game clock and sound system where they exist,
// in reverse order of construction (the memory manager stays),
// and puts the keyboard handler data and the interrupt support back to their
// state at program start (test fixtures use it between cases).
void DestroyBaseSingletons();

// The window layer's part of the engine start-up: the mouse driver (right
// after the memory manager) and the window system (after the image and font
// libraries), in their slots (platform/machine/EngineStartup.h).
#pragma once

namespace platform {
class EngineStartup;
}

void RegisterWindowSingletons(platform::EngineStartup& startup);

// Ends the window system and the mouse driver where they exist (test
// fixtures use it between cases).
void DestroyWindowSingletons();

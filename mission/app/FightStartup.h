// The engine's start-up as fight runs it (platform/machine/EngineStartup.h):
// the singletons of the base library, the display and the 3D engine in their
// slots, the class registrations with the image and font libraries, and
// fight's own statics in the program slot (the weapon prototype tables
// and the fight text table).
#pragma once

#include <functional>

namespace platform {
class EngineStartup;
}

// programEnd, when given, runs first when the engine stops (the program's
// own objects go before the engine's singletons, on every way out).
void RegisterFightStartup(platform::EngineStartup& startup, std::function<void()> programEnd = nullptr);

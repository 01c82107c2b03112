// The engine's start-up as fight runs it (platform/machine/EngineStartup.h):
// the singletons of the base library, the display and the 3D engine in their
// slots, the class registrations with the image and font libraries, and
// fight's own tables in the program slot (the fight text table).
#pragma once

namespace platform {
class EngineStartup;
}

void RegisterFightStartup(platform::EngineStartup& startup);

/*
 * Gives the engine start-up a create and a destroy routine for the mouse driver and for the window
 * system, and can also end both directly.
 */
#include "display/windows/WindowSingletons.h"

#include "display/windows/MouseDriver.h"
#include "display/windows/WindowSystem.h"
#include "platform/machine/EngineStartup.h"

using platform::SingletonSlot;

void RegisterWindowSingletons(platform::EngineStartup& startup)
{
    startup.Register(SingletonSlot::MouseDriver, [] { MouseDriver::CreateInstance(); },
                     [] { MouseDriver::DestroyInstance(); });
    startup.Register(SingletonSlot::WindowSystem, [] { WindowSystem::CreateInstance(); },
                     [] { WindowSystem::DestroyInstance(); });
}

void DestroyWindowSingletons()
{
    // The order is the reverse of creation, because the window system's constructor uses the mouse
    // driver.
    WindowSystem::DestroyInstance();
    MouseDriver::DestroyInstance();
}

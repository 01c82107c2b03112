/*
 * Wires the base library's devices into engine start-up, giving each slot one create callback and
 * one destroy callback for a single singleton. DestroyBaseSingletons tears the same devices down
 * directly, without going through the startup object.
 */
#include "base/devices/BaseSingletons.h"

#include "base/devices/GameClock.h"
#include "base/devices/InterruptSupport.h"
#include "base/devices/Joystick.h"
#include "base/devices/Keyboard.h"
#include "base/memory/MemoryManager.h"
#include "base/sound/SoundSystem.h"
#include "platform/machine/EngineStartup.h"

using platform::SingletonSlot;

void RegisterBaseSingletons(platform::EngineStartup& startup)
{
    // The memory manager's create callback calls Instance, which creates it on first use. It is
    // registered first because the clock and joystick constructors lock memory through it.
    startup.Register(SingletonSlot::MemoryManager, [] { MemoryManager::Instance(); },
                     [] { MemoryManager::DestroyInstance(); });
    startup.Register(SingletonSlot::Keyboard, [] { Keyboard::CreateInstance(); },
                     [] { Keyboard::DestroyInstance(); });
    startup.Register(SingletonSlot::Joystick, [] { Joystick::CreateInstance(); },
                     [] { Joystick::DestroyInstance(); });
    startup.Register(SingletonSlot::GameClock, [] { GameClock::CreateInstance(); },
                     [] { GameClock::DestroyInstance(); });
    startup.Register(SingletonSlot::SoundSystem, [] { SoundSystem::CreateInstance(); },
                     [] { SoundSystem::DestroyInstance(); });
}

void DestroyBaseSingletons()
{
    // Sound goes first and the keyboard last, the reverse of registration. The memory manager is
    // left standing because the clock and joystick destructors unlock through it.
    SoundSystem::DestroyInstance();
    GameClock::DestroyInstance();
    Joystick::DestroyInstance();
    Keyboard::DestroyInstance();
    // These two reset module state that the destroy calls leave behind, so the next test case
    // starts from the state at program start.
    ResetKeyboardHandlerData();
    ResetInterruptSupport();
}

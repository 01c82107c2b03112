#include "mission/app/FightStartup.h"

#include "base/devices/BaseSingletons.h"
#include "base/dialogue/StoryFlags.h"
#include "base/persistence/ClassFactory.h"
#include "cockpit/screens/CPIT_Screen.h"
#include "display/images/DisplayClasses.h"
#include "display/images/ResourceLibrary.h"
#include "display/vesa/VideoDriver.h"
#include "display/windows/WindowSingletons.h"
#include "engine3d/texture/RegisterEngine3dClasses.h"
#include "engine3d/texture/VECT.h"
#include "mission/shared/FightText.h"
#include "platform/machine/EngineStartup.h"
#include "ship/weapons/WeaponPrototypeTables.h"

using platform::SingletonSlot;

void RegisterFightStartup(platform::EngineStartup& startup, std::function<void()> programEnd)
{
    RegisterBaseSingletons(startup);
    RegisterWindowSingletons(startup);
    RegisterVideoDriverSingleton(startup);
    // The libraries create their resources through the class-tag factory:
    // the classes are registered with them. They start empty, as in a new
    // process, even when the process used them before the start (a run
    // in-process after other work): an entry left behind would answer for
    // a file of another directory.
    startup.Register(
        SingletonSlot::ImageAndFontLibraries,
        [] {
            DestroyResourceLibraries();
            RegisterBaseClasses();
            RegisterDisplayClasses();
            RegisterEngine3dClasses();
            FontLibrary();
            ImageLibrary();
        },
        [] { DestroyResourceLibraries(); });
    RegisterEngine3dSingletons(startup);
    startup.Register(SingletonSlot::StoryFlags, [] { StoryFlags::Instance(); }, [] { StoryFlags::DestroyInstance(); });
    startup.Register(
        SingletonSlot::ProgramStatics,
        [] {
            WeaponPrototypeTables::Create();
            FightText::CreateTable();
        },
        [programEnd = std::move(programEnd)] {
            if (programEnd)
                programEnd();
            // The intro's screens live on a stack an exit never unwinds:
            // their shared line picture goes here, not to a static
            // destructor after the memory manager is gone.
            CPIT_Screen::ReleaseLinePicture();
            FightText::DestroyTable();
            WeaponPrototypeTables::Destroy();
        });
}

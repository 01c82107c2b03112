#include "mission/app/FightProgram.h"

#include "base/devices/Joystick.h"
#include "base/devices/Keyboard.h"
#include "base/files/DirectoryTable.h"
#include "base/files/File.h"
#include "base/memory/MemoryManager.h"
#include "base/sound/SoundSystem.h"
#include "base/strings/TextString.h"
#include "display/images/ResourceLibrary.h"
#include "display/vesa/VideoDriver.h"
#include "engine3d/raster/PolygonStep.h"
#include "engine3d/raster/SpanFillers.h"
#include "mission/app/FightApplication.h"
#include "mission/app/FightStartup.h"
#include "platform/files/Console.h"
#include "platform/machine/EngineStartup.h"

#include <cstring>
#include <memory>

namespace {

constexpr int ExitNoVesa = 101;
constexpr int ExitNoMode = 110;
constexpr int DisplayMode = 7; // 640 x 480, 16-bit colour

// The version line (code page 866): "РУССКАЯ ВЕРСИЯ %d.%d  %s\n" with the
// build date.
constexpr const char* VersionFormat = "\x90\x93\x91\x91\x8a\x80\x9f \x82\x85\x90\x91\x88\x9f %d.%d  %s\n";
constexpr const char* GermanMessage = "FEHLER: Bitte starten Sie MV.EXE um Morvaten zu spielen.\n";
// "Пожалуйста запустите kq.exe для игры в ТЕРВАЛОН\n"
constexpr const char* RussianMessage =
    "\x8f\xae\xa6\xa0\xab\xe3\xa9\xe1\xe2\xa0 \xa7\xa0\xaf\xe3\xe1\xe2\xa8\xe2\xa5 kq.exe \xa4\xab\xef "
    "\xa8\xa3\xe0\xeb \xa2 \x92\x85\x90\x82\x80\x8b\x8e\x8d\n";

// The drawing routines that patched their own code were locked in physical
// memory for the mission: 200,000 bytes from the first of the polygon span
// drawers and 10,000 bytes from each self-patching routine.
struct LockedCode {
    const void* start;
    std::uint32_t size;
};

const LockedCode* DrawingCode(int& count)
{
    static const LockedCode regions[] = {
        {reinterpret_cast<const void*>(&FillPerspectiveFlat), 200000},
        {reinterpret_cast<const void*>(&BuildPolygonSteps), 10000},
        {reinterpret_cast<const void*>(&FillAffineFlat), 10000},
    };
    count = static_cast<int>(sizeof regions / sizeof regions[0]);
    return regions;
}

void LockDrawingCode(bool lock)
{
    MemoryManager& memory = MemoryManager::Instance();
    int count = 0;
    const LockedCode* regions = DrawingCode(count);
    for (int i = 0; i < count; ++i) {
        if (lock)
            memory.Lock(regions[i].start, regions[i].size);
        else
            memory.Unlock(regions[i].start, regions[i].size);
    }
}

int RunFight(int argc, char** argv, std::unique_ptr<FightApplication>& application)
{
    // 1. The first File reads setup.ini's source path.
    TextString text;
    File file;
    // 2. From here on keys come through the keyboard's own handler.
    Keyboard::Instance().Install();
    // 3. The message language: German when txt\german.lan exists; the
    //    English marker gives the second language as well.
    const bool german = File::Exists("txt\\german.lan") != 0;
    if (!german)
        File::Exists("txt\\english.lan");
    // 4.
    LockDrawingCode(true);
    // 5. The start word.
    if (argc < 2 || std::strcmp(argv[1], FightStartWord) != 0) {
        platform::Console::Write("\n");
        platform::Console::Print(VersionFormat, FightVersionMajor, FightVersionMinor, FightVersionDate);
        platform::Console::Write("\n");
        platform::Console::Write(german ? GermanMessage : RussianMessage);
        platform::Console::Write("\n");
        return 0;
    }
    // 6. The libraries' directories.
    ImageLibrary().SetDirectory(DirectoryTable::Entry(4));
    FontLibrary().SetDirectory(DirectoryTable::Entry(8));
    // 7., 8. The display, before any mode is set.
    VideoDriver& video = VideoDriver::Instance();
    if (video.VbeVersion() == 0)
        return ExitNoVesa;
    if (!video.IsModeAvailable(DisplayMode))
        return ExitNoMode;
    // 9. A joystick is used only with a stored calibration.
    Joystick& joystick = Joystick::Instance();
    if (joystick.Enabled()) {
        if (File::Exists("joystick.cfg"))
            joystick.Load("joystick.cfg");
        else
            joystick.SetEnabled(0);
    }
    // 10. Sound, silent when no driver installs.
    SoundSystem& sound = SoundSystem::Instance();
    sound.Init();
    sound.AllocateVoices(4);
    // 11.
    video.SetMode(DisplayMode, 1);
    // 12. The mission.
    application = std::make_unique<FightApplication>();
    const std::int32_t result = application->Run();
    // 13. The screen stays in mode 7 at half brightness for desktop.
    video.SetRestoreFlag(0);
    video.DimScreen(1);
    LockDrawingCode(false);
    application.reset();
    // 14.
    return FightExitCode(result);
}

} // namespace

int FightExitCode(std::int32_t missionResult)
{
    switch (missionResult) {
    case FightApplication::AbortGame:
    case FightApplication::EndAtOnce:
        return 3;
    case FightApplication::RestartScenario:
        return 2;
    case FightApplication::RestoreAutoSave:
        return 4;
    case FightApplication::MissionOver:
    default:
        return 1;
    }
}

int FightMain(int argc, char** argv)
{
    // The application goes first whenever the engine stops: at the end, or
    // at a fatal error, the window's close box or a caught signal.
    std::unique_ptr<FightApplication> application;
    platform::EngineStartup startup;
    RegisterFightStartup(startup, [&application] { application.reset(); });
    startup.StopOnProgramExit();
    startup.Start();
    const int code = RunFight(argc, argv, application);
    startup.Stop();
    return code;
}

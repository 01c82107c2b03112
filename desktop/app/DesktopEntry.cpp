#include "desktop/app/DesktopEntry.h"

#include "base/devices/BaseSingletons.h"
#include "base/devices/Keyboard.h"
#include "base/files/File.h"
#include "base/persistence/ClassFactory.h"
#include "base/sound/SoundSystem.h"
#include "base/strings/TextString.h"
#include "mission/shared/DesktopText.h"
#include "desktop/film/FilmClasses.h"
#include "desktop/film/ItemFilms.h"
#include "desktop/game/Game.h"
#include "desktop/game/Version.h"
#include "desktop/gui/Cursor.h"
#include "desktop/sound/SoundEffects.h"
#include "display/images/DisplayClasses.h"
#include "display/images/ResourceLibrary.h"
#include "display/vesa/VideoDriver.h"
#include "display/windows/WindowSingletons.h"
#include "engine3d/texture/VECT.h"
#include "platform/files/Console.h"
#include "platform/machine/EngineStartup.h"
#include "platform/machine/ProgramExit.h"
#include "trade/items/ItemCatalogue.h"
#include "world/WorldClasses.h"

#include <cstring>
#include <memory>

namespace desktop {

namespace {

struct StartWord {
    const char* word;
    std::int32_t state;
    std::int32_t presentShown;
};

constexpr StartWord kStartWords[] = {
    {"cold", 400, 1},
    {"ice", 401, 0},
    {"warm", 700, 2},
    {"autosave", 398, 2},
};

// The refusal: the version line and the message naming the launcher, in
// the game's language (German, or the Russian edition's words in code page
// 866).
void PrintRefusal(std::int32_t language)
{
    using platform::Console;
    Console::Write("\n");
    Console::Print("\x90\x93\x91\x91\x8a\x80\x9f \x82\x85\x90\x91\x88\x9f # %d.%d  %s\n", desktopversion::Major,
                   desktopversion::Minor, desktopversion::Date);
    Console::Write("\n");
    if (language == 0)
        Console::Write("FEHLER: Bitte starten Sie MV.EXE um Morvaten zu spielen.\n");
    else
        Console::Write("\x8f\xae\xa6\xa0\xab\xe3\xa9\xe1\xe2\xa0 \xa7\xa0\xaf\xe3\xe1\xe2\xa8\xe2\xa5 kq.exe "
                       "\xa4\xab\xef \xa8\xa3\xe0\xeb \xa2 \x92\x85\x90\x82\x80\x8b\x8e\x8d\n");
    Console::Write("\n");
}

} // namespace

std::int32_t FirstStateFor(const char* word)
{
    if (word == nullptr)
        return -1;
    for (const StartWord& w : kStartWords)
        if (std::strcmp(w.word, word) == 0)
            return w.state;
    return -1;
}

void RegisterStartup(platform::EngineStartup& startup)
{
    using platform::SingletonSlot;
    RegisterBaseSingletons(startup);
    RegisterWindowSingletons(startup);
    RegisterVideoDriverSingleton(startup);
    RegisterImageAndFontLibraries(startup);
    // The engine's math tables and render context are built at start-up in
    // desktop too, though it draws no models.
    RegisterEngine3dSingletons(startup);
    // The program's statics: the game object (it reads the options files),
    // the table of the item films and, once the entry point made them, the
    // pointer, the sound effects, the player's ship (the game's) and the
    // item catalogue, which go first.
    startup.Register(
        SingletonSlot::ProgramStatics,
        [] {
            RegisterBaseClasses();
            RegisterFilmClasses();
            RegisterWorldClasses();
            DesktopText::CreateTable();
            Game::CreateInstance();
            ItemFilms::CreateInstance();
        },
        [] {
            DestroyDesktopCursor();
            SoundEffects::ReleaseAll();
            if (Game::Exists())
                Game::Instance().DestroyShip();
            ItemCatalogue::Destroy();
            ItemFilms::DestroyInstance();
            Game::DestroyInstance();
            DesktopText::DestroyTable();
        });
}

int Main(int argc, const char* const* argv)
{
    Game& game = Game::Instance();
    // For the whole run: the text table, a string and the first File, which
    // reads setup.ini's source path.
    DesktopText texts;
    TextString scratch;
    File file;

    const char* word = argc > 1 ? argv[1] : nullptr;
    const std::int32_t first = FirstStateFor(word);
    if (first < 0) {
        PrintRefusal(game.Language());
        return 0;
    }
    for (const StartWord& w : kStartWords)
        if (w.state == first)
            game.SetPresentShown(w.presentShown);

    if (!game.InitGraphics())
        return VideoDriver::Instance().VbeVersion() != 0 ? ExitNoDisplayMode : ExitNoVesa;
    if (!game.HasMouse())
        return ExitNoMouse;
    game.InitMouse();

    SoundSystem& sound = SoundSystem::Instance();
    sound.Init();
    sound.AllocateVoices(8);

    game.InitCatalogue();
    // The words of every screen: without them the title has no entries to
    // choose and nothing can be done but close the window. A table that
    // found no texts ends the program naming its file, as a font that
    // cannot be loaded does.
    DesktopText::Table().RequireFound();
    game.LoadFonts();

    game.CreateShip();
    Keyboard::Instance().Install();
    CreateDesktopCursor();

    const std::int32_t result = game.Run(first);

    DestroyDesktopCursor();
    game.DestroyShip();
    // A mission was handed over: the ship's cockpit picture stays on the
    // screen, in graphics mode, while the launcher starts fight.
    if (result >= 1 && result <= 99) {
        VideoDriver& video = VideoDriver::Instance();
        video.SetRestoreFlag(0);
        video.SetMode(Game::DesktopDisplayMode, 1);
        game.ShowCockpitPicture();
    }
    Keyboard::Instance().Remove();
    return result;
}

int Run(int argc, const char* const* argv)
{
    platform::EngineStartup startup;
    RegisterStartup(startup);
    startup.StopOnProgramExit();
    startup.Start();
    const int code = Main(argc, argv);
    startup.Stop();
    // An options file that the end could not write has begun its fatal
    // message (File::FatalMessage): the program ends as a fatal file error
    // does, with 0 and the message held in its window. The code of a
    // program that did not start (no VESA BIOS, no mouse driver, no display
    // mode) stays: the launcher passes it on, and 0 would tell it that the
    // game ran and was quit.
    if (platform::Console::TextScreenOn()) {
        const bool notStarted = code == ExitNoVesa || code == ExitNoMouse || code == ExitNoDisplayMode;
        platform::ProgramExit::Exit(notStarted ? code : 0);
    }
    return code;
}

} // namespace desktop

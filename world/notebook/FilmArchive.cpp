#include "world/notebook/FilmArchive.h"

#include "base/containers/RingBuffer.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/sound/SoundEffects.h"
#include "display/canvas/Canvas.h"
#include "display/windows/Mouse.h"
#include "display/windows/WindowSystem.h"
#include "mission/shared/DesktopText.h"
#include "world/notebook/Notebook.h"
#include "world/notebook/PagePrinter.h"
#include "world/station/Station.h"
#include "world/story/StoryGame.h"

#include <string>

TextString FilmArchive::FilmName(std::int32_t number)
{
    const std::string digits = std::to_string(number);
    const std::string name = (number >= 0 && number <= 9 ? "d0" : "d") + digits + ".mvi";
    return TextString(name.c_str());
}

bool FilmArchive::IsListed(std::int32_t number)
{
    return number >= 0 && number <= LastTitledFilm;
}

void FilmArchive::ShowFilmList(FramedWindow& window, Canvas& canvas, std::int32_t linesPerPage,
                               const StoryGame& game)
{
    Notebook::RemoveButtonRange(window, FirstButton, LastButton);
    DesktopText texts;
    // Continues at the canvas's cursor, below the page's headings.
    PagePrinter printer(window, canvas);
    printer.Skip() = 0;
    printer.Lines() = linesPerPage;
    int listed = 0;
    for (int i = 0; i < game.FilmCount() && i < MaxListed; ++i) {
        const std::int32_t number = game.FilmAt(i);
        if (!IsListed(number))
            continue;
        if (listed > 0)
            printer.Blanks(1);
        printer.Button(FirstButton + number, texts[FirstTitle + number]);
        ++listed;
    }
    if (game.FilmCount() == 0) {
        printer.Blanks(1);
        printer.Centred(texts[NoFilmText]);
    }
}

void FilmArchive::PlayFilm(std::int32_t id, FramedWindow& pageWindow, Notebook& notebook)
{
    WindowSystem& windows = WindowSystem::Instance();
    Mouse& mouse = windows.GetMouse();
    Station& station = notebook.GetStation();
    StoryGame* game = station.Game();
    if (game == nullptr || !IsFilmButton(id))
        return;
    SoundEffects::Play(SoundEffects::Click);
    // The pointer goes to its place before the film only: the return to the
    // game's display mode through the window system puts it at (1, 1), the
    // top left corner, where it shows again afterwards. Kept as the system
    // does it.
    mouse.SetPosition(PointerX, PointerY);
    mouse.HideCursor();
    game->PlayStoryFilm(FilmName(id - FirstButton).CStr());

    // The station alone on the screen, then darkened once under the book's
    // picture: redrawn first, so that it is not darkened twice.
    FramedWindow* book = notebook.Window();
    pageWindow.MoveBy(AwayOffset, AwayOffset);
    if (book != nullptr)
        book->MoveBy(AwayOffset, AwayOffset);
    windows.RedrawAll();
    notebook.DrawBookBackground();
    notebook.StartBackgroundSound();
    station.StopSounds();
    station.StartSounds();
    station.LowerSounds();
    if (book != nullptr)
        book->MoveBy(-AwayOffset, -AwayOffset);
    pageWindow.MoveBy(-AwayOffset, -AwayOffset);

    // What was clicked while the film ran goes nowhere.
    mouse.FlushEvents();
    pageWindow.Events().Flush();
    mouse.ShowCursor();
}

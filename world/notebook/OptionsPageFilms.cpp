// The options page's film archive (page 6): the list of the films seen and
// the replay of one of them, both the film archive's. The list goes on at
// the text area's cursor, below the page's headings.
#include "world/notebook/OptionsPage.h"

#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/WindowCanvas.h"
#include "world/notebook/FilmArchive.h"
#include "world/notebook/Notebook.h"
#include "world/station/Station.h"
#include "world/story/StoryGame.h"

void OptionsPage::ShowFilmList()
{
    const StoryGame* game = notebook_->GetStation().Game();
    if (game != nullptr)
        FilmArchive::ShowFilmList(*window_, *canvas_, linesPerPage_, *game);
}

void OptionsPage::PlayFilm(std::int32_t id)
{
    FilmArchive::PlayFilm(id, *window_, *notebook_);
}

/*
 * Shows the film archive as a notebook page and passes its clicks on. Open builds the page window,
 * counts the lines that fit and prints the page through Show. Step takes one widget event per
 * pass: the back button or a right click closes the page, and a film button replays its film while
 * the page stays open. Close returns at once when nothing is open, so the destructor can call it
 * again after Step has closed the page.
 */
#include "world/notebook/FilmArchivePage.h"

#include "base/containers/RingBuffer.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/WindowCanvas.h"
#include "desktop/sound/SoundEffects.h"
#include "display/images/Font.h"
#include "display/windows/Widget.h"
#include "display/windows/WindowSystem.h"
#include "mission/shared/DesktopText.h"
#include "world/notebook/FilmArchive.h"
#include "world/notebook/Notebook.h"
#include "world/notebook/PagePrinter.h"
#include "world/station/Station.h"

FilmArchivePage::FilmArchivePage() = default;

FilmArchivePage::~FilmArchivePage()
{
    Close();
}

void FilmArchivePage::Open(Notebook& notebook)
{
    notebook_ = &notebook;
    window_ = Notebook::MakePageWindow();
    WindowSystem::Instance().AddWindow(window_.get());
    Canvas& canvas = window_->Content();
    // A canvas without a font, or a font with a line height of 0, leaves linesPerPage_ at 0, which
    // gives the printers no room for lines. Example: a content 284 pixels high with 9-pixel lines
    // gives 31.
    const Font* font = canvas.GetFont();
    // The lines that fit the page's text area: its height over the font's
    // line height, truncated.
    linesPerPage_ = font != nullptr && font->GetLineHeight() > 0 ? canvas.GetHeight() / font->GetLineHeight() : 0;
    open_ = 1;
    Show();
}

void FilmArchivePage::Show()
{
    DesktopText texts;
    PagePrinter printer(*window_, window_->Content());
    printer.Begin(0, linesPerPage_);
    printer.Blanks(1);
    printer.Centred(texts[FirstHeading]);
    printer.Centred(texts[SecondHeading]);
    printer.Blanks(1);
    StoryGame* game = notebook_->GetStation().Game();
    if (game != nullptr)
        FilmArchive::ShowFilmList(*window_, window_->Content(), linesPerPage_, *game);
    // The page's counters go on below the list (which counted its own).
    printer.Blanks(2);
    // When the back button already exists it is not added a second time, though the two blanks
    // before it are still counted.
    if (window_->FindWidget(BackButton) == nullptr)
        printer.Button(BackButton, texts[BackCaption]);
    window_->Redraw();
}

std::int32_t FilmArchivePage::Step()
{
    if (open_ == 0)
        return 0;
    if (window_->Events().IsNotEmpty()) {
        const std::int32_t id = static_cast<Widget*>(window_->Events().Get())->Id();
        if (id == BackButton) {
            SoundEffects::Play(SoundEffects::Click);
            Close();
            return 0;
        }
        // The film plays inside this call. Afterwards the page keeps running, and this same pass
        // goes on to the right-button check.
        if (FilmArchive::IsFilmButton(id))
            FilmArchive::PlayFilm(id, *window_, *notebook_);
    }
    if (Notebook::RightClickOn(window_.get())) {
        SoundEffects::Play(SoundEffects::Click);
        Close();
        return 0;
    }
    return 1;
}

void FilmArchivePage::Close()
{
    if (open_ == 0 && !window_)
        return;
    if (window_)
        WindowSystem::Instance().RemoveWindow(window_.get());
    window_.reset();
    open_ = 0;
}

// The notebook's options page (notebook state 6, from the main page's
// button 9): the story game's options ("config.des", the game's Options)
// changed during a station visit. A menu leads to four pages of option
// buttons (sound; graphics and difficulty; the films around the visits;
// the controls) and to the film archive. Each option button shows its
// option's value in its caption (the captions the title's panels show,
// desktop/options/OptionCaptions.h) and a click steps the value by this
// page's own rule, then the page is printed again with the new captions.
// Only the volume takes effect at once; the rest is read where it is used
// and written to "config.des" when the program ends.
//
// Pages: 0 closed, 1 menu, 2 sound, 3 graphics and difficulty, 4 films, 5
// controls, 6 film archive. Button ids: the menu's 65-69 (pages 2-6), the
// option buttons of the table below, the film buttons 105-152 and the back
// button 55 on every page. The back button or a right click on the page
// leads from a sub-page to the menu and from the menu back to the book's
// main page.
//
// The steps (values out of range included, as the original stepped them):
//   5  Volume      +10; 100 becomes 0; the volume applied at once
//   6  FlipStereo, 7 CDMusic, 26 Shading, 27 Perspective, 35 Autopilot,
//      36 Approach, 37 Harbour, 46 Steering, 45 Joystick   toggle (1 -> 0,
//      anything else -> 1)
//   8  NumOfVoices +1; 8 becomes 4
//   25 Halfline    1 -> 2, 2 -> 0, anything else -> 1
//   28 Cockpit     0 -> 1, 1 -> 2, anything else -> 0
//   29 Difficulty  0 -> 1, 1 -> 2, anything else -> 0
//
// On a machine that failed the memory manager's 8 MB test the archive's
// entry reads text 143 and " (16MB)" and cannot be chosen.
//
// The film archive's list and its replay join this page through
// ShowFilmList and PlayFilm (OptionsPageFilms.cpp).
#pragma once

#include "base/strings/TextString.h"
#include "world/notebook/FilmArchive.h"

#include <cstdint>
#include <memory>

class FramedWindow;
class Notebook;
class Options;
class PagePrinter;
class WindowCanvas;

class OptionsPage {
public:
    enum Page : std::int32_t {
        Closed = 0, Menu = 1, SoundPage = 2, GraphicsPage = 3, FilmsPage = 4, ControlsPage = 5, ArchivePage = 6
    };
    enum Id : std::int32_t {
        Volume = 5, FlipStereo = 6, CdMusic = 7, Voices = 8, Halfline = 25, Shading = 26, Perspective = 27,
        Cockpit = 28, Difficulty = 29, Autopilot = 35, Approach = 36, Harbour = 37, Joystick = 45, Steering = 46,
        BackButton = 55, SoundEntry = 65, GraphicsEntry = 66, FilmsEntry = 67, ControlsEntry = 68,
        ArchiveEntry = 69, FirstFilm = FilmArchive::FirstButton, LastFilm = FilmArchive::LastButton
    };
    // The text area leaves the window's 16 bottom rows free.
    static constexpr std::int32_t BottomRows = 16;
    // What the archive's entry adds on a low-memory machine.
    static constexpr const char* LowMemoryNote = " (16MB)";

    OptionsPage();
    ~OptionsPage();
    OptionsPage(const OptionsPage&) = delete;
    OptionsPage& operator=(const OptionsPage&) = delete;

    // The page window over the book, its text area, the menu.
    void Open(Notebook& notebook);
    // Erases the window and prints page n with its buttons.
    void ShowPage(std::int32_t n);
    // Erases the window and removes the current page's buttons and the back
    // button; with redraw 1 the window is redrawn.
    void ClearPage(std::int32_t redraw);
    // One event and the right-button rule; 0 once the page has closed.
    std::int32_t Step();
    void Close();

    // The caption of an option button for the options.
    static TextString Caption(const Options& options, std::int32_t id);
    // The click rule of an option button: steps its option (and applies the
    // volume); false for an id that is no option button.
    static bool Press(Options& options, std::int32_t id);

    std::int32_t GetPage() const { return page_; }
    FramedWindow* Window() const { return window_.get(); }
    WindowCanvas* TextArea() const { return canvas_.get(); }
    std::int32_t LinesPerPage() const { return linesPerPage_; }

private:
    // The film archive: the list of films seen (page 6's body) and the
    // replay of the film of a button.
    void ShowFilmList();
    void PlayFilm(std::int32_t id);

    // The option button or the back button at the current line: a new
    // button, or the new caption of the one already there.
    void Button(std::int32_t id, const TextString& caption);
    // The ids of a page's buttons (the back button aside).
    static bool OnPage(std::int32_t page, std::int32_t id);
    void BackToMenu();
    Options& GameOptions() const;

    std::int32_t page_ = Closed;
    Notebook* notebook_ = nullptr;
    std::unique_ptr<FramedWindow> window_;
    std::unique_ptr<WindowCanvas> canvas_;
    std::unique_ptr<PagePrinter> printer_;
    std::int32_t linesPerPage_ = 0;
};

/*
 * Runs the options page of the notebook: a window over the book showing a menu, four pages of
 * option buttons and a film archive, each laid out by a PagePrinter from a fixed table of headings
 * and buttons. Open builds the window and shows the menu; the notebook then calls Step once per
 * loop pass, and Step handles at most one queued button event plus the right-click rule, returning
 * 1 while the page is open and 0 once it has closed. A pressed option changes the shared game
 * Options in place, and the page is rebuilt at once so that its caption shows the new value.
 * Moving between pages always clears the old page's buttons before printing the new one.
 */
#include "world/notebook/OptionsPage.h"

#include "base/containers/RingBuffer.h"
#include "base/memory/MemoryManager.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/TextButton.h"
#include "desktop/gui/WindowCanvas.h"
#include "desktop/options/OptionCaptions.h"
#include "desktop/options/Options.h"
#include "desktop/sound/SoundEffects.h"
#include "display/images/Font.h"
#include "display/windows/Widget.h"
#include "display/windows/WindowSystem.h"
#include "mission/shared/DesktopText.h"
#include "world/notebook/Notebook.h"
#include "world/notebook/PagePrinter.h"
#include "world/station/Station.h"
#include "world/story/StoryGame.h"

namespace {

using optioncaptions::Key;

// The option buttons: their option and the page they are on.
struct OptionButton {
    // The button id that is matched against a widget's Id in FindOption.
    std::int32_t id;
    Key key;
    // A page number: SoundPage to ControlsPage, compared with page_ in OnPage.
    std::int32_t page;
};

// Each option button appears once; Caption, OnPage and FindOption all depend on this table alone.
constexpr OptionButton kOptionButtons[] = {
    {OptionsPage::Volume, Key::Volume, OptionsPage::SoundPage},
    {OptionsPage::FlipStereo, Key::FlipStereo, OptionsPage::SoundPage},
    {OptionsPage::CdMusic, Key::CdMusic, OptionsPage::SoundPage},
    {OptionsPage::Voices, Key::Voices, OptionsPage::SoundPage},
    {OptionsPage::Halfline, Key::Halfline, OptionsPage::GraphicsPage},
    {OptionsPage::Shading, Key::Shading, OptionsPage::GraphicsPage},
    {OptionsPage::Perspective, Key::Perspective, OptionsPage::GraphicsPage},
    {OptionsPage::Cockpit, Key::Cockpit, OptionsPage::GraphicsPage},
    {OptionsPage::Difficulty, Key::Difficulty, OptionsPage::GraphicsPage},
    {OptionsPage::Autopilot, Key::Autopilot, OptionsPage::FilmsPage},
    {OptionsPage::Approach, Key::Approach, OptionsPage::FilmsPage},
    {OptionsPage::Harbour, Key::Harbour, OptionsPage::FilmsPage},
    {OptionsPage::Steering, Key::Steering, OptionsPage::ControlsPage},
    {OptionsPage::Joystick, Key::Joystick, OptionsPage::ControlsPage},
};

// A linear search; nullptr for any id not in the table, such as the menu entries, the films and
// the back button.
const OptionButton* FindOption(std::int32_t id)
{
    for (const OptionButton& b : kOptionButtons)
        if (b.id == id)
            return &b;
    return nullptr;
}

// Each page's headings (two texts) and buttons in print order; the menu's
// buttons with their captions' texts.
struct PageLayout {
    std::int32_t headings[2];
    std::int32_t buttons[5];
    int count;
};

// The index is page - 1, so only pages Menu to ControlsPage may be passed; ShowPage checks that
// range first.
const PageLayout& Layout(std::int32_t page)
{
    static const PageLayout layouts[5] = {
        {{55, 56}, {OptionsPage::SoundEntry, OptionsPage::GraphicsEntry, OptionsPage::FilmsEntry,
                    OptionsPage::ControlsEntry, OptionsPage::ArchiveEntry}, 5},
        {{58, 59}, {OptionsPage::Volume, OptionsPage::FlipStereo, OptionsPage::CdMusic, OptionsPage::Voices}, 4},
        {{66, 67}, {OptionsPage::Halfline, OptionsPage::Shading, OptionsPage::Perspective, OptionsPage::Cockpit,
                    OptionsPage::Difficulty}, 5},
        {{72, 73}, {OptionsPage::Autopilot, OptionsPage::Approach, OptionsPage::Harbour}, 3},
        {{78, 79}, {OptionsPage::Steering, OptionsPage::Joystick}, 2},
    };
    // Menu is the first entry, so with layouts[0] being the menu, Menu must equal 1.
    return layouts[page - 1];
}

// The menu entries' captions (texts 5, 6, 7, 57, 143) and the pages they
// open.
constexpr std::int32_t kMenuTexts[5] = {5, 6, 7, 57, 143};

// A short name for the window system singleton, used to add and remove the page's window.
WindowSystem& Windows()
{
    return WindowSystem::Instance();
}

} // namespace

OptionsPage::OptionsPage() = default;

OptionsPage::~OptionsPage()
{
    // Close returns at once when the page is already closed, so destroying a closed page does
    // nothing more.
    Close();
}

TextString OptionsPage::Caption(const Options& options, std::int32_t id)
{
    // Menu entries and the back button have no table entry and get an empty caption.
    const OptionButton* button = FindOption(id);
    return button != nullptr ? optioncaptions::Caption(options, button->key, DesktopText()) : TextString();
}

bool OptionsPage::Press(Options& o, std::int32_t id)
{
    using optioncaptions::Plus;
    using optioncaptions::Toggle;
    // Returns false, with nothing changed, for ids that are not option buttons; Step does not look
    // at the result.
    switch (id) {
    case Volume:
        // Only 100 goes back to 0: a larger value read from the file keeps
        // rising, as the original's did.
        o.volume = o.volume == 100 ? 0 : Plus(o.volume, 10);
        o.ApplyVolume();
        return true;
    // Voices count from 4 to 8 and wrap: at 8 the next press gives 4; any other value is passed
    // through Plus with 1.
    case Voices: o.numOfVoices = o.numOfVoices == 8 ? 4 : Plus(o.numOfVoices, 1); return true;
    // Cycles 1, 2, 0, 1; any value outside 1 and 2 becomes 1.
    case Halfline: o.halfline = o.halfline == 1 ? 2 : o.halfline == 2 ? 0 : 1; return true;
    // Cycles 0, 1, 2, 0; any value other than 0 or 1 becomes 0. Difficulty below follows the same
    // rule.
    case Cockpit: o.cockpit = o.cockpit == 0 ? 1 : o.cockpit == 1 ? 2 : 0; return true;
    case Difficulty: o.difficulty = o.difficulty == 0 ? 1 : o.difficulty == 1 ? 2 : 0; return true;
    case FlipStereo: Toggle(o.flipStereo); return true;
    case CdMusic: Toggle(o.cdMusic); return true;
    case Shading: Toggle(o.shading); return true;
    case Perspective: Toggle(o.perspective); return true;
    case Autopilot: Toggle(o.autopilot); return true;
    case Approach: Toggle(o.approach); return true;
    case Harbour: Toggle(o.harbour); return true;
    case Steering: Toggle(o.steering); return true;
    case Joystick: Toggle(o.joystick); return true;
    default: return false;
    }
}

bool OptionsPage::OnPage(std::int32_t page, std::int32_t id)
{
    // The menu's entries and the archive's films are ranges of ids, not table rows, so each ranged
    // page is checked first.
    if (page == Menu)
        return id >= SoundEntry && id <= ArchiveEntry;
    if (page == ArchivePage)
        return id >= FirstFilm && id <= LastFilm;
    const OptionButton* button = FindOption(id);
    return button != nullptr && button->page == page;
}

Options& OptionsPage::GameOptions() const
{
    // Reached through the notebook's station, so notebook_ must be set by Open before this is
    // called.
    return notebook_->GetStation().Game()->GetOptions();
}

void OptionsPage::Open(Notebook& notebook)
{
    notebook_ = &notebook;
    window_ = Notebook::MakePageWindow();
    // The text area: the window's content less its bottom rows.
    canvas_ = std::make_unique<WindowCanvas>(*window_, 0, 0, window_->Content().GetWidth(),
                                             window_->Content().GetHeight() - BottomRows);
    Notebook::SetPageFonts(*canvas_);
    printer_ = std::make_unique<PagePrinter>(*window_, *canvas_);
    const Font* font = canvas_->GetFont();
    // Whole lines that fit on the canvas, for example 240 pixels at a line height of 12 gives 20;
    // 0 when there is no font or the height is 0, which avoids dividing by zero.
    linesPerPage_ = font != nullptr && font->GetLineHeight() > 0 ? canvas_->GetHeight() / font->GetLineHeight() : 0;
    Windows().AddWindow(window_.get());
    ShowPage(Menu);
    page_ = Menu;
}

void OptionsPage::Close()
{
    if (page_ == Closed)
        return;
    // The window leaves the window system before it is destroyed; the printer and the canvas are
    // reset first because both were built on the window.
    if (window_)
        Windows().RemoveWindow(window_.get());
    printer_.reset();
    canvas_.reset();
    window_.reset();
    page_ = Closed;
}

void OptionsPage::Button(std::int32_t id, const TextString& caption)
{
    // An existing button only has its caption changed; otherwise the printer places a new one at
    // its current line.
    if (Widget* there = window_->FindWidget(id))
        static_cast<TextButton*>(there)->SetCaption(caption);
    else
        printer_->Button(id, caption);
}

void OptionsPage::ShowPage(std::int32_t n)
{
    DesktopText texts;
    window_->Erase();
    // Each page starts with no lines skipped and room for linesPerPage_ lines.
    printer_->Begin(0, linesPerPage_);
    if (n == ArchivePage) {
        printer_->Blanks(1);
        printer_->Centred(texts[144]);
        printer_->Centred(texts[145]);
        printer_->Blanks(1);
        ShowFilmList();
    } else if (n >= Menu && n <= ControlsPage) {
        const PageLayout& layout = Layout(n);
        printer_->Blanks(3);
        printer_->Centred(texts[layout.headings[0]]);
        printer_->Centred(texts[layout.headings[1]]);
        printer_->Blanks(4);
        const Options& options = GameOptions();
        for (int i = 0; i < layout.count; ++i) {
            const std::int32_t id = layout.buttons[i];
            if (i > 0)
                printer_->Blanks(2);
            if (n != Menu) {
                Button(id, Caption(options, id));
            } else if (id == ArchiveEntry && MemoryManager::Instance().BigMemory() == 0) {
                // A machine in the low-memory setting cannot replay the
                // films: the entry says so and takes no click.
                Button(id, texts[kMenuTexts[i]] + LowMemoryNote);
                if (Widget* entry = window_->FindWidget(id))
                    entry->Disable();
            } else {
                Button(id, texts[kMenuTexts[i]]);
            }
        }
        printer_->Blanks(n == Menu ? 3 : 2);
    }
    printer_->Blanks(2);
    Button(BackButton, texts[20]);
    window_->DrawWidgets();
    window_->Redraw();
}

// With redraw 0 the window is only erased, so the ShowPage call that follows must redraw it.
void OptionsPage::ClearPage(std::int32_t redraw)
{
    window_->Erase();
    // The current page's buttons and the back button, with their waiting
    // events.
    std::int32_t first = 0, last = -1;
    switch (page_) {
    // The ranges must match the ids that ShowPage printed for each page; ids outside a range would
    // stay in the window.
    case Menu: first = SoundEntry; last = ArchiveEntry; break;
    case SoundPage: first = Volume; last = Voices; break;
    case GraphicsPage: first = Halfline; last = Difficulty; break;
    case FilmsPage: first = Autopilot; last = Harbour; break;
    case ControlsPage: first = Joystick; last = Steering; break;
    case ArchivePage: first = FirstFilm; last = LastFilm; break;
    default: break;
    }
    // The current page's buttons go first, then the back button, which every page prints.
    Notebook::RemoveButtonRange(*window_, first, last);
    Notebook::RemoveButtonRange(*window_, BackButton, BackButton);
    if (redraw == 1)
        window_->Redraw();
}

void OptionsPage::BackToMenu()
{
    SoundEffects::Play(SoundEffects::Click);
    ClearPage(1);
    ShowPage(Menu);
    page_ = Menu;
}

std::int32_t OptionsPage::Step()
{
    if (page_ == Closed)
        return 0;
    if (window_->Events().IsNotEmpty()) {
        const std::int32_t id = static_cast<Widget*>(window_->Events().Get())->Id();
        // Only one event is taken per call; any further events wait for the next Step.
        if (page_ == Menu && OnPage(Menu, id)) {
            SoundEffects::Play(SoundEffects::Click);
            ClearPage(1);
            // Depends on the entry ids and the page numbers running in the same order: SoundEntry
            // opens SoundPage, and the fifth entry, ArchiveEntry, opens SoundPage + 4.
            const std::int32_t next = id - SoundEntry + SoundPage;
            ShowPage(next);
            page_ = next;
        } else if (page_ == Menu && id == BackButton) {
            SoundEffects::Play(SoundEffects::Click);
            ClearPage(1);
            Close();
            return 0;
        } else if (page_ >= SoundPage && page_ <= ControlsPage && OnPage(page_, id)) {
            // The option changes in place, then the same page is cleared and rebuilt, so the new
            // caption shows at once.
            Press(GameOptions(), id);
            SoundEffects::Play(SoundEffects::Click);
            ClearPage(0);
            ShowPage(page_);
        } else if (page_ >= SoundPage && id == BackButton) {
            BackToMenu();
        } else if (page_ == ArchivePage && OnPage(ArchivePage, id)) {
            PlayFilm(id);
        }
    }
    // Checked after the event so that a page closed by that event is not touched; a right click
    // closes the menu and sends the other pages back to it.
    if (page_ != Closed && Notebook::RightClickOn(window_.get())) {
        if (page_ == Menu) {
            SoundEffects::Play(SoundEffects::Click);
            ClearPage(1);
            Close();
            return 0;
        }
        BackToMenu();
    }
    return page_ != Closed ? 1 : 0;
}

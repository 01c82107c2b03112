/*
 * Runs the notebook's save and load page as a state machine driven by Step. Each call takes at
 * most one button event from the window, reprints the view for the new state through the
 * PagePrinter, and in the name entry passes one console key to the editor. Every view is printed
 * from the text area's top by Begin, and the lines and blanks before each button fix the row it
 * sits on. Open must come before Step. Close, which the destructor also runs, releases the
 * printer, canvas and window in that order, and it installs the keyboard handler again when the
 * name entry was active.
 */
#include "world/notebook/SaveLoadPage.h"

#include "base/containers/RingBuffer.h"
#include "base/devices/GameClock.h"
#include "base/devices/Keyboard.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/TextButton.h"
#include "desktop/gui/WindowCanvas.h"
#include "desktop/sound/SoundEffects.h"
#include "display/canvas/Rect.h"
#include "display/images/Font.h"
#include "display/windows/Widget.h"
#include "display/windows/WindowSystem.h"
#include "mission/shared/DesktopText.h"
#include "world/notebook/Notebook.h"
#include "world/notebook/PagePrinter.h"
#include "world/station/Station.h"
#include "world/story/SaveSlot.h"
#include "world/story/StoryGame.h"

#include <cstring>

namespace {

// DOS console codes of the editor.
constexpr int kEnter = 13, kBackspace = 8, kEscape = 27, kExtended = 0;
// Scan codes, read as a second key after a kExtended byte.
constexpr int kLeft = 75, kRight = 77, kDelete = 83;
// The name a save without one gets.
constexpr const char* kNoName = "???";

// Shortcut to the window system singleton, which receives and drops the page window.
WindowSystem& Windows()
{
    return WindowSystem::Instance();
}

} // namespace

SaveLoadPage::SaveLoadPage() = default;

// Close also runs on a page that was never opened; with no window it only resets the pointers and
// the state.
SaveLoadPage::~SaveLoadPage()
{
    Close();
}

void SaveLoadPage::Open(Notebook& notebook)
{
    notebook_ = &notebook;
    window_ = Notebook::MakePageWindow();
    // The text area is the whole content.
    canvas_ = std::make_unique<WindowCanvas>(*window_, 0, 0, window_->Content().GetWidth(),
                                             window_->Content().GetHeight());
    Notebook::SetPageFonts(*canvas_);
    printer_ = std::make_unique<PagePrinter>(*window_, *canvas_);
    const Font* font = canvas_->GetFont();
    // This is the number of whole lines that fit: a 200-pixel area with 10-pixel lines gives 20.
    // It is 0 when there is no font or the line height is zero, which avoids a division by zero.
    linesPerPage_ = font != nullptr && font->GetLineHeight() > 0 ? canvas_->GetHeight() / font->GetLineHeight() : 0;
    Windows().AddWindow(window_.get());
    // A fresh visit starts with no load chosen.
    result_ = -1;
    ShowMenu();
    state_ = Menu;
}

void SaveLoadPage::Close()
{
    // Entering the name entry removed the keyboard handler, so leaving from there puts it back;
    // Exists covers the case of no keyboard instance.
    if (state_ == NameEntry && Keyboard::Exists())
        Keyboard::Instance().Install();
    // The window leaves the window system before it is destroyed, so the pointer given to
    // AddWindow is not left behind.
    if (window_)
        Windows().RemoveWindow(window_.get());
    // The printer and the canvas were built on the window, so they are released before it.
    printer_.reset();
    canvas_.reset();
    window_.reset();
    state_ = Closed;
}

// --- printing -------------------------------------------------------------------

void SaveLoadPage::RemoveButtons(std::int32_t first, std::int32_t last)
{
    // Erasing first and redrawing last shows a blank page with the buttons gone, ready for the
    // next view.
    window_->Erase();
    Notebook::RemoveButtonRange(*window_, first, last);
    window_->Redraw();
}

// The back button (7) lies outside the slot range, so a list needs two removals.
void SaveLoadPage::RemoveListButtons()
{
    window_->Erase();
    Notebook::RemoveButtonRange(*window_, FirstSlot, LastSlot);
    Notebook::RemoveButtonRange(*window_, BackButton, BackButton);
    window_->Redraw();
}

void SaveLoadPage::Click()
{
    SoundEffects::Play(SoundEffects::Click);
}

// --- the views -----------------------------------------------------------------

void SaveLoadPage::ShowMenu()
{
    // Numbers index the desktop's text table. The blanks between lines set the rows the buttons
    // land on, since each button takes the cursor's row.
    DesktopText texts;
    printer_->Begin(0, linesPerPage_);
    printer_->Blanks(1);
    printer_->Line(texts[35], 1);
    printer_->Line(texts[36], 1);
    printer_->Blanks(4);
    printer_->Button(LoadButton, texts[37]);
    printer_->Blanks(2);
    printer_->Button(SaveButton, texts[38]);
    printer_->Blanks(2);
    printer_->Button(BackButton, texts[20]);
    window_->Redraw();
}

void SaveLoadPage::ShowLoadList()
{
    DesktopText texts;
    printer_->Begin(0, linesPerPage_);
    printer_->Blanks(1);
    printer_->Line(texts[39], 1);
    printer_->Line(texts[40], 1);
    printer_->Blanks(1);
    // The load list shows only the slots that have a name.
    ListSlots(0);
    printer_->Blanks(3);
    printer_->Button(BackButton, texts[20]);
    window_->Redraw();
}

void SaveLoadPage::ShowSaveList()
{
    DesktopText texts;
    printer_->Begin(0, linesPerPage_);
    printer_->Blanks(1);
    printer_->Line(texts[44], 1);
    printer_->Line(texts[45], 1);
    printer_->Blanks(1);
    // The save list shows every slot, and an empty slot is captioned with text 50.
    ListSlots(1);
    printer_->Blanks(3);
    printer_->Button(BackButton, texts[20]);
    window_->Redraw();
}

void SaveLoadPage::ListSlots(int saveMode)
{
    // Slot buttons from an earlier listing are removed first, so reprinting the list does not
    // leave them behind.
    Notebook::RemoveButtonRange(*window_, FirstSlot, LastSlot);
    DesktopText texts;
    // The slots' blanks have counters of their own: the list goes on
    // printing where the headings ended.
    std::int32_t skip = 0;
    std::int32_t lines = linesPerPage_;
    TextString name;
    // Slot n gets button 105 + n; Step treats only ids up to LastSlot as slots.
    for (std::int32_t slot = 0; slot < SaveSlot::Count; ++slot) {
        // A slot without a name is skipped when loading and captioned with text 50 when saving.
        const bool named = SaveSlot::ReadName(slot, name);
        if (!named && saveMode == 0)
            continue;
        // One blank line under the slot counters moves the cursor down before each button, so the
        // buttons sit a line apart.
        Notebook::PrintWrapped(*canvas_, TextString(), 0, canvas_->GetWidth(), 0, skip, lines);
        printer_->Button(FirstSlot + slot, named ? name : texts[50]);
    }
}

void SaveLoadPage::ShowLoadConfirmation()
{
    DesktopText texts;
    printer_->Begin(0, linesPerPage_);
    printer_->Blanks(1);
    printer_->Line(texts[39], 1);
    printer_->Line(texts[40], 1);
    printer_->Blanks(3);
    printer_->Line(texts[41], 1);
    printer_->Blanks(1);
    // The chosen slot's caption framed by dashes: a slot named Alpha prints ---- Alpha ----.
    printer_->Line("---- " + slotCaption_ + " ----", 1);
    printer_->Blanks(3);
    printer_->Button(ConfirmLoad, texts[42]);
    printer_->Blanks(2);
    printer_->Button(CancelLoad, texts[43]);
    window_->Redraw();
}

void SaveLoadPage::ShowNameEntry()
{
    DesktopText texts;
    printer_->Begin(0, linesPerPage_);
    printer_->Blanks(1);
    printer_->Line(texts[44], 1);
    printer_->Line(texts[45], 1);
    printer_->Blanks(5);
    printer_->Line(texts[46], 1);
    printer_->Blanks(2);
    // fieldY_ is the blank row just above the underscores. The name is drawn there, and that row
    // alone is redrawn on every change or blink.
    fieldY_ = canvas_->GetCursorY();
    printer_->Blanks(1);
    // The 24 underscores mark the field's width.
    printer_->Line(TextString(std::string(NameLength, '_').c_str()), 1);
    printer_->Blanks(4);
    printer_->Button(ConfirmSave, texts[47]);
    printer_->Blanks(2);
    printer_->Button(CancelSave, texts[48]);
    window_->Redraw();
    // The draw is forced so that the field appears at once instead of at the next blink.
    DrawNameField(1);
}

void SaveLoadPage::DrawNameField(int force)
{
    GameClock& clock = GameClock::Instance();
    const float now = clock.Now();
    // Every BlinkSeconds the caret flips and a redraw is forced. With blinkTime_ 5.0 and now 5.1,
    // blinkTime_ becomes 5.4.
    if (now > blinkTime_) {
        blinkTime_ = now + BlinkSeconds;
        caretOn_ ^= 1;
        force = 1;
    }
    // Without a blink or a change, the field is left as it was drawn.
    if (force != 1)
        return;
    const Font* font = canvas_->GetFont();
    const std::int32_t height = font != nullptr ? font->GetLineHeight() : 0;
    const std::int32_t width = canvas_->GetWidth();
    // The row is cleared first, because the caret and the text are drawn over it.
    window_->EraseRectangle(Rect(0, fieldY_, width - 1, fieldY_ + height - 1));
    const TextString name(name_.data());
    if (caretOn_ == 1 && font != nullptr) {
        // Where a centred text of the name's width starts, then past the
        // characters before the cursor.
        const std::int32_t x = (width - font->StringWidth(name)) / 2 +
                               font->StringWidth(TextString(name_.data(), cursor_));
        // With a width of 240, a name 60 wide and 20 pixels before the cursor, x = 90 + 20 = 110.
        // The caret goes down first, and the centred name is printed over the same row.
        canvas_->SetCursor(x, fieldY_);
        canvas_->PutChar(Caret);
    }
    canvas_->SetCursor(0, fieldY_);
    std::int32_t skip = 0;
    std::int32_t lines = linesPerPage_;
    // The name is centred (alignment 1) under counters of its own, which leaves the page's
    // counters untouched.
    Notebook::PrintWrapped(*canvas_, name, 0, width, 1, skip, lines);
    // Only the field's strip is shown, not the whole window.
    canvas_->ShowArea(0, fieldY_, width, height);
}

// --- the name editor ---------------------------------------------------------------

bool SaveLoadPage::EditKey()
{
    // With no key waiting, nothing changed in this step.
    Keyboard& keyboard = Keyboard::Instance();
    if (keyboard.KeyAvailable() == 0)
        return false;
    const int key = keyboard.GetKey();
    char* name = name_.data();
    const std::int32_t length = static_cast<std::int32_t>(std::strlen(name));
    // Enter saves. Step checks the state afterwards, because a successful save closes the page.
    if (key == kEnter) {
        Save();
        return false;
    }
    // Only printable ASCII is accepted. Typing overwrites and never inserts, and the terminator
    // moves only when the cursor is at the text's end.
    if (key >= 32 && key <= 126) {
        if (cursor_ >= NameLength - 1) {
            // The last place: the character replaces it, the cursor stays.
            name[cursor_] = static_cast<char>(key);
            // name[24] is the array's last byte, so the name never exceeds 24 characters.
            name[cursor_ + 1] = '\0';
        } else if (cursor_ == length) {
            name[cursor_++] = static_cast<char>(key);
            name[cursor_] = '\0';
        } else {
            name[cursor_++] = static_cast<char>(key);
        }
        return true;
    }
    if (key == kBackspace) {
        if (cursor_ <= 0)
            return false;
        --cursor_;
        // This moves length - cursor bytes, the tail and its terminator, one place left. 'ABC'
        // with cursor 2 gives 'AC' and cursor 1.
        std::memmove(name + cursor_, name + cursor_ + 1, static_cast<std::size_t>(length - cursor_));
        return true;
    }
    // Escape leaves like the cancel button: back to the save list, with the keyboard handler
    // installed again.
    if (key == kEscape) {
        Click();
        BackToSaveList();
        return false;
    }
    // Any other key that is not the extended prefix is ignored.
    if (key != kExtended)
        return false;
    const int scan = keyboard.GetKey();
    if (scan == kLeft && cursor_ > 0) {
        --cursor_;
        return true;
    }
    // The cursor moves right only within the text and never past place 23.
    if (scan == kRight && cursor_ < NameLength - 1 && cursor_ < length) {
        ++cursor_;
        return true;
    }
    // Delete removes the character under the cursor and keeps the cursor where it is: 'ABC' with
    // cursor 1 gives 'AC'.
    if (scan == kDelete && cursor_ < length) {
        std::memmove(name + cursor_, name + cursor_ + 1, static_cast<std::size_t>(length - cursor_));
        return true;
    }
    return false;
}

void SaveLoadPage::Save()
{
    const char* name = name_[0] != '\0' ? name_.data() : kNoName;
    StoryGame* game = notebook_->GetStation().Game();
    // The slot number comes from the button remembered in the save list: button 107 writes slot
    // 2's file.
    const TextString file = SaveSlot::FileName(slotButton_ - FirstSlot);
    // A station without a game counts as a failed save.
    if (game == nullptr || game->SaveGame(file.CStr(), name) == 0) {
        // The save was not written (the old file is as it was): say so and
        // stay in the editor, where the player may try again or go back.
        SoundEffects::Play(SoundEffects::Error);
        return;
    }
    // Close installs the keyboard's handler again and destroys the
    // buttons with the window.
    Close();
}

void SaveLoadPage::BackToSaveList()
{
    // Only the name entry's two buttons are removed; the erase clears its text and field.
    RemoveButtons(ConfirmSave, CancelSave);
    ShowSaveList();
    Keyboard::Instance().Install();
    state_ = SaveList;
}

// --- events ------------------------------------------------------------------------

std::int32_t SaveLoadPage::Step()
{
    // A closed page does nothing, and the 0 tells the caller to stop.
    if (state_ == Closed)
        return 0;
    const std::int32_t before = state_;
    if (window_->Events().IsNotEmpty()) {
        // Only one event is handled per step.
        Widget* widget = static_cast<Widget*>(window_->Events().Get());
        const std::int32_t id = widget->Id();
        // slot is true for the ids 105 to 120, the slot buttons.
        const bool slot = id >= FirstSlot && id <= LastSlot;
        // Each branch pairs the current state with a button. An event that matches none of them is
        // dropped.
        if (state_ == Menu && id == LoadButton) {
            Click();
            // LoadButton to BackButton (5 to 7) are the menu's three buttons.
            RemoveButtons(LoadButton, BackButton);
            ShowLoadList();
            state_ = LoadList;
        } else if (state_ == Menu && id == SaveButton) {
            Click();
            RemoveButtons(LoadButton, BackButton);
            ShowSaveList();
            state_ = SaveList;
        } else if (state_ == Menu && id == BackButton) {
            Click();
            Close();
            return 0;
        } else if ((state_ == LoadList || state_ == SaveList) && id == BackButton) {
            Click();
            RemoveListButtons();
            ShowMenu();
            state_ = Menu;
        } else if (state_ == LoadList && slot) {
            Click();
            // For slot button 105 + n this gives 300 + n, the state that loads slot n; button 107
            // gives 302.
            result_ = id + (LoadState - FirstSlot);
            slotCaption_ = static_cast<TextButton*>(widget)->Caption();
            RemoveListButtons();
            ShowLoadConfirmation();
            state_ = LoadConfirmation;
        } else if (state_ == SaveList && slot) {
            Click();
            slotButton_ = id;
            slotCaption_ = static_cast<TextButton*>(widget)->Caption();
            RemoveListButtons();
            // The slot's caption, at most 24 characters, is the name to edit.
            name_.fill('\0');
            // Copying at most 24 bytes into the zeroed 25-byte array keeps name_[24] as the
            // terminator, even for a longer caption.
            std::strncpy(name_.data(), slotCaption_.CStr(), NameLength);
            cursor_ = 0;
            ShowNameEntry();
            // The handler is removed after the page is printed, so keys reach EditKey's console
            // reads.
            Keyboard::Instance().Remove();
            // The first blink falls BlinkSeconds from now, and the caret shows until then.
            blinkTime_ = GameClock::Instance().Now() + BlinkSeconds;
            caretOn_ = 1;
            state_ = NameEntry;
        } else if (state_ == NameEntry && id == ConfirmSave) {
            Click();
            // On a failed save the state stays NameEntry and editing goes on.
            Save();
        } else if (state_ == NameEntry && id == CancelSave) {
            Click();
            BackToSaveList();
        } else if (state_ == LoadConfirmation && id == ConfirmLoad) {
            Click();
            // result_ keeps 300 + slot, for the caller to read after the page closes.
            RemoveButtons(ConfirmLoad, CancelLoad);
            Close();
            return 0;
        } else if (state_ == LoadConfirmation && id == CancelLoad) {
            Click();
            RemoveButtons(ConfirmLoad, CancelLoad);
            // Cancelling forgets the chosen slot.
            result_ = -1;
            ShowLoadList();
            state_ = LoadList;
        }
    }
    // A branch above may have closed the page, for example a save from the confirm button.
    if (state_ == Closed)
        return 0;
    if (state_ == NameEntry) {
        const std::uint32_t cursorBefore = static_cast<std::uint32_t>(cursor_);
        // Checking before keeps the step that opened the editor from also reading a key. EditKey
        // may itself close the page or leave the name entry.
        const bool changed = before == NameEntry && EditKey();
        if (state_ == Closed)
            return 0;
        // The redraw is forced when the name or the cursor changed; otherwise DrawNameField
        // redraws only on a blink.
        if (state_ == NameEntry)
            DrawNameField(changed || cursorBefore != static_cast<std::uint32_t>(cursor_) ? 1 : 0);
        // The name entry has no right-click rule.
        return 1;
    }
    // A right click in the menu closes the page, and in a list it returns to the menu like the
    // back button. The load confirmation ignores right clicks.
    if ((state_ == Menu || state_ == LoadList || state_ == SaveList) && Notebook::RightClickOn(window_.get())) {
        Click();
        if (state_ == Menu) {
            Close();
            return 0;
        }
        RemoveListButtons();
        ShowMenu();
        state_ = Menu;
    }
    // The page stays open, so the caller keeps stepping.
    return 1;
}

// The title screen's load panel: the player's save slots 0..15 that are
// present (the file exists and its [Global] has a Name), six at a time with
// two arrows, and a confirmation panel that ends the title screen with
// 300 + slot. The autosaves 98 and 99 are never listed.
#include "base/strings/TextString.h"
#include "desktop/game/Game.h"
#include "desktop/gui/DesktopFonts.h"
#include "desktop/title/OptionPanels.h"
#include "desktop/title/TitleDrawing.h"
#include "desktop/title/TitleScreen.h"
#include "desktop/gui/FramedWindow.h"
#include "world/story/SaveSlot.h"

using namespace titledrawing;

namespace {

constexpr std::int32_t kLoadFirst = 205, kLoadLast = 304;
constexpr std::int32_t kEntryY = 282, kEntryStep = 20;

} // namespace

void TitleScreen::ScanSlots()
{
    // The list holds slot numbers in ascending order, but only those whose name can be read.
    // SlotCount is the list's length.
    game_.SlotCount() = 0;
    TextString name;
    for (std::int32_t slot = 0; slot < Game::MaxSlots; ++slot)
        if (SaveSlot::ReadName(slot, name))
            game_.SlotList()[static_cast<std::size_t>(game_.SlotCount()++)] = slot;
    // A fresh scan always starts at the top of the list.
    scroll_ = 0;
}

void TitleScreen::AddSlotEntries()
{
    const std::int32_t count = game_.SlotCount();
    TextString name;
    // Button ids follow the list index, not the slot number, and the rows sit 20 apart from y 282.
    // With scroll_ at 2, index 3 gets id FirstSlotEntry + 3 at y 302.
    for (std::int32_t k = scroll_; k < scroll_ + VisibleEntries && k < count; ++k) {
        // A file that went meanwhile leaves its place empty.
        if (SaveSlot::ReadName(game_.SlotList()[static_cast<std::size_t>(k)], name))
            AddButton(FirstSlotEntry + k, kEntryY + kEntryStep * (k - scroll_), name,
                      DesktopFonts::Name(DesktopFonts::Medium));
    }
}

void TitleScreen::ShowLoadPanel()
{
    OpenPanel(texts_[110]);
    AddButton(LoadBack, optionpanels::BackY, texts_[118], DesktopFonts::Name(DesktopFonts::Large));
    AddListArrows(LoadUp, LoadDown);
    UpdateArrows(LoadUp, LoadDown, game_.SlotCount());
    AddSlotEntries();
}

void TitleScreen::ShowLoadConfirmation(std::int32_t entry)
{
    const char* large = DesktopFonts::Name(DesktopFonts::Large);
    TextString name;
    // The entry is a list index. It becomes the slot number, or -1 when the index is out of range.
    chosenSlot_ = entry >= 0 && entry < game_.SlotCount() ? game_.SlotList()[static_cast<std::size_t>(entry)] : -1;
    // An invalid entry, or a slot whose name no longer reads, goes back to the main menu instead
    // of asking for confirmation.
    if (chosenSlot_ < 0 || !SaveSlot::ReadName(chosenSlot_, name)) {
        ShowMainMenu();
        return;
    }
    OpenPanel(texts_[110]);
    PrintCentred(*window_, texts_[41], 286, large);
    PrintCentred(*window_, "--- " + name + " ---", 316, large);
    AddButton(LoadConfirm, 346, texts_[42], large);
    AddButton(LoadCancel, 366, texts_[43], large);
}

bool TitleScreen::HandleLoad(std::int32_t id)
{
    // An entry button's id minus FirstSlotEntry is its list index.
    if (id >= FirstSlotEntry && id <= LastSlotEntry) {
        // Ids 205..304 are removed before the next panel is built.
        RemoveRange(kLoadFirst, kLoadLast);
        ShowLoadConfirmation(id - FirstSlotEntry);
        return true;
    }
    switch (id) {
    case LoadBack:
    case LoadCancel:
        RemoveRange(kLoadFirst, kLoadLast);
        ShowMainMenu();
        return true;
    case LoadConfirm:
        RemoveRange(kLoadFirst, kLoadLast);
        // The title screen ends with 300 plus the slot number, so slot 7 gives 307.
        Leave(300 + chosenSlot_);
        return true;
    case LoadUp:
        // Scrolling moves by one row and rebuilds only the entry buttons. The arrows are updated
        // whether or not the list moved.
        if (scroll_ >= 1) {
            RemoveRange(FirstSlotEntry, LastSlotEntry);
            --scroll_;
            AddSlotEntries();
        }
        UpdateArrows(LoadUp, LoadDown, game_.SlotCount());
        return true;
    case LoadDown:
        // Example: with 8 slots and VisibleEntries at 6, scroll_ can be 0, 1 or 2, because 2 + 6
        // reaches 8.
        if (scroll_ + VisibleEntries < game_.SlotCount()) {
            RemoveRange(FirstSlotEntry, LastSlotEntry);
            ++scroll_;
            AddSlotEntries();
        }
        UpdateArrows(LoadUp, LoadDown, game_.SlotCount());
        return true;
    default:
        // Any other id does not belong to the load panel, and false lets the caller handle it.
        return false;
    }
}

// The depot's two item strips, the selection in them, the info panel with
// the selected item's film, name, price and description, and the credit
// line.
#include "trade/depot/Depot.h"

#include "base/devices/GameClock.h"
#include "desktop/film/MiniMovie.h"
#include "desktop/gui/Cursor.h"
#include "desktop/gui/Delay.h"
#include "desktop/gui/DesktopFonts.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/WindowCanvas.h"
#include "desktop/sound/SoundEffects.h"
#include "display/canvas/Palette.h"
#include "display/canvas/Rect.h"
#include "display/images/Font.h"
#include "display/images/Image.h"
#include "display/windows/Widget.h"
#include "mission/shared/DesktopText.h"
#include "platform/machine/Machine.h"
#include "trade/depot/TradeGame.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/items/ItemCodes.h"
#include "trade/items/Thing.h"
#include "trade/ship/Mounting.h"
#include "trade/ship/Thing_Ship.h"

#include <string>

namespace {

// Seconds between cells when a strip is drawn one cell at a time. With a positive pause, each cell
// plays the cursor sound, is shown and waits this long.
constexpr float kCellPause = 0.05f;
// Spacing of the six slide steps in SlideStrip. They fall at 0, 0.01 … 0.05 s after the click, so
// one slide lasts 0.05 s.
constexpr float kSlideStep = 0.01f;
// The same flags go to every strip drawing in this file, so the sliding frames match the still
// strips drawn before and after them.
constexpr std::int32_t kStripFlags = ItemList::NoCount | ItemList::NoName;

// The texts of the price line.
constexpr std::int32_t kOfferPrice = 123, kFittedPrice = 124, kDefectiveText = 125;
constexpr std::int32_t kExchangeCosts = 137, kExchangePays = 138, kExchangeValue = 139;

// Turns an optional library image into its image, or null when none is loaded. The draw calls
// below can then take a missing selection frame or check image as null.
Image* Get(const std::unique_ptr<LibraryImage>& image)
{
    return image != nullptr ? image->Get() : nullptr;
}

} // namespace

// Selecting the mounting already selected does nothing, so a second click neither redraws nor
// resets the strips. Null is stored and returns before any strip or button is touched.
void Depot::SelectMounting(Mounting* mounting)
{
    if (mounting == selectedMounting_)
        return;
    selectedMounting_ = mounting;
    if (mounting == nullptr)
        return;
    // Both strips start at their first entry: the mounting strip is drawn
    // from entry 0 below and the clicks count their cells from the first
    // visible entry. The original kept the mounting strip's first visible
    // entry from the mounting before, so that after a turn or the label of
    // another mounting a strip scrolled on drew its frame and took its
    // clicks a few entries off the picture.
    mountingFirst_ = 0;
    if (IsOpen()) {
        // The choice rests on the order of the mounting types. The magazine is tested first, every
        // other type up to Turret takes the gun palette, and every later type takes the specs
        // palette.
        const Palette* palette = mounting->GetType() == Mounting::TorpedoMagazine ? torpedoPalette_.get()
                                 : mounting->GetType() <= Mounting::Turret         ? gunPalette_.get()
                                                                                   : specsPalette_.get();
        offerWindow_->SetPalette(*palette, 1);
        mountingWindow_->SetPalette(*palette, 1);
        infoCanvas_->Erase();
        infoCanvas_->Show();
    }
    // The frame goes on entry 0, which is the first cell because mountingFirst_ was just set to 0.
    // The strip is drawn cell by cell, before any item is selected.
    DrawMountingStrip(kCellPause, 0);
    if (IsOpen()) {
        offerCanvas_->Erase();
        offerCanvas_->Show();
    }
    // The offer list is rebuilt for this mounting's type and drawn from its first entry with no
    // frame (-1). Any offer selected before is not framed again.
    FillOfferList(mounting->GetType());
    offerFirst_ = 0;
    DrawOfferStrip(0, -1, kCellPause);
    // When the mounting holds items, its first item becomes the selection. offerSelected_ = -1
    // keeps the offer strip unframed.
    if (mounting->Count() > 0) {
        itemSelected_ = 0;
        offerSelected_ = -1;
        selectedItem_ = ItemCatalogue::Find(mounting->At(0).code);
        SelectMountingItem(selectedItem_);
    } else {
        DisableButton(infoWindow_, BuyId);
        DisableButton(infoWindow_, SellId);
        DisableButton(infoWindow_, TextId);
        ShowInfoItem(nullptr);
        selectionMode_ = NothingSelected;
    }
}

// The index must lie inside offers_, because At is called on it unchecked. Buy is enabled only for
// an offer the ship reports as compatible. Sell stays off, since an offer is not yet fitted.
void Depot::SelectOffer(std::int32_t index)
{
    offerSelected_ = index;
    itemSelected_ = -1;
    selectedOffer_ = ItemCatalogue::Find(offers_.At(static_cast<std::uint32_t>(index)).code);
    EnableButton(infoWindow_, TextId);
    const Thing_Ship* ship = Ship();
    if (selectedOffer_ != nullptr && ship != nullptr && ship->IsCompatible(selectedOffer_->Id()))
        EnableButton(infoWindow_, BuyId);
    else
        DisableButton(infoWindow_, BuyId);
    DisableButton(infoWindow_, SellId);
    ShowInfoItem(selectedOffer_);
    if (IsOpen() && selectedMounting_ != nullptr) {
        // Drawn with selection -1 and no frame image, so the mounting strip loses its frame while
        // an offer is selected.
        selectedMounting_->Draw(*mountingCanvas_, static_cast<std::uint32_t>(mountingFirst_), StripCells, 1, 0, 0,
                                CellWidth, CellHeight, kStripFlags, itemcode::AnyFamily, -1, nullptr, 0.0f, 0,
                                nullptr, nullptr, nullptr);
    }
    // Both strips are drawn first and shown together below, so the frame moves from one strip to
    // the other in a single update.
    DrawOfferStrip(offerFirst_, offerSelected_, 0.0f);
    if (IsOpen()) {
        mountingCanvas_->Show();
        offerCanvas_->Show();
    }
    selectionMode_ = OfferSelected;
}

// Callers set itemSelected_ before calling, because the mounting frame is drawn at that index.
// Sell is refused for exchange-kind items and Buy is off while a fitted item is selected.
void Depot::SelectMountingItem(Thing* thing)
{
    EnableButton(infoWindow_, TextId);
    DisableButton(infoWindow_, BuyId);
    if (thing != nullptr && IsExchangeKind(*thing))
        DisableButton(infoWindow_, SellId);
    else
        EnableButton(infoWindow_, SellId);
    ShowInfoItem(thing);
    // The mounting strip with its frame is shown at once, as the offer's
    // selection shows both strips: the original left it drawn and unshown,
    // so that the frame stayed on the cell framed before (or, after an
    // offer, on none) until a sale showed the strip.
    if (IsOpen() && selectedMounting_ != nullptr) {
        selectedMounting_->Draw(*mountingCanvas_, static_cast<std::uint32_t>(mountingFirst_), StripCells, 1, 0, 0,
                                CellWidth, CellHeight, kStripFlags, itemcode::AnyFamily, itemSelected_,
                                Get(selectionFrame_), 0.0f, 0, nullptr, nullptr, nullptr);
        mountingCanvas_->Show();
    }
    // The offer strip is redrawn with -1 so that its frame disappears.
    DrawOfferStrip(offerFirst_, -1, 0.0f);
    selectionMode_ = MountingItemSelected;
}

// Clamps the selection into the mounting's range. For example, after the last of 5 items is sold,
// index 5 becomes 4, and -1 becomes 0. An empty or null mounting clears the selection and the
// panel instead.
void Depot::ReselectMountingItem()
{
    Mounting* mounting = selectedMounting_;
    if (mounting != nullptr && mounting->Count() > 0) {
        const auto last = static_cast<std::int32_t>(mounting->Count()) - 1;
        if (itemSelected_ > last)
            itemSelected_ = last;
        if (itemSelected_ < 0)
            itemSelected_ = 0;
        offerSelected_ = -1;
        selectedItem_ = ItemCatalogue::Find(mounting->At(static_cast<std::uint32_t>(itemSelected_)).code);
        SelectMountingItem(selectedItem_);
    } else {
        DisableButton(infoWindow_, BuyId);
        DisableButton(infoWindow_, SellId);
        DisableButton(infoWindow_, TextId);
        selectedItem_ = nullptr;
        ShowInfoItem(nullptr);
        selectionMode_ = NothingSelected;
    }
}

// Re-showing the current item is skipped, which keeps its film running without a restart.
void Depot::ShowInfoItem(Thing* thing)
{
    if (thing == infoItem_)
        return;
    if (infoItem_ != nullptr) {
        if (MiniMovie* film = infoItem_->Film()) {
            // The frame the old film reached is kept, so the next item's film can continue from
            // it. An item without a film resets it to 0.
            savedFrame_ = static_cast<std::int32_t>(film->CurrentChunk());
            infoItem_->CloseFilm();
        } else {
            savedFrame_ = 0;
        }
        infoItem_ = nullptr;
    }
    if (IsOpen()) {
        infoCanvas_->Erase();
        infoCanvas_->Show();
    }
    infoItem_ = thing;
    // While the depot is closed the item is only recorded, and no film is opened for it.
    if (thing == nullptr || !IsOpen())
        return;
    // The cursor shows busy while the film opens, and returns to normal afterwards.
    Cursor* cursor = DesktopCursor();
    if (cursor != nullptr)
        cursor->SetBusy();
    thing->OpenFilm();
    if (MiniMovie* film = thing->Film()) {
        // Films in the info panel run at 12 frames per second.
        film->SetFrameRate(12.0f);
        if (film->GetPalette() != nullptr)
            infoWindow_->SetPalette(*film->GetPalette(), 1);
        // The next item's film starts where the previous one stopped (the
        // first one after the opening, with -1, at its last frame).
        if (savedFrame_ != 0)
            film->Seek(static_cast<std::uint32_t>(savedFrame_));
    } else {
        // Without a film no frame would ever draw the text: it is drawn
        // once now.
        DrawInfoText();
    }
    if (cursor != nullptr)
        cursor->SetNormal();
}

// Prints the name centred at row 0 and the price line centred at row 12. The description follows
// at row 30, only when descriptionFlag_ is 1. The price line depends on selectionMode_, so the
// mode must be set before this is called.
void Depot::DrawInfoText()
{
    if (!IsOpen() || infoItem_ == nullptr)
        return;
    DesktopText texts;
    WindowCanvas& canvas = *infoCanvas_;
    canvas.SetFont(DesktopFonts::Name(DesktopFonts::Medium));
    canvas.CentreCursor(0, canvas.TextWidth(infoItem_->Name().CStr()));
    canvas.Print(infoItem_->Name());

    std::string line;
    std::int32_t difference = 0;
    if (selectionMode_ == MountingItemSelected) {
        if (IsDefective(*infoItem_))
            line = texts[kDefectiveText].CStr();
        else if (GetExchangeDifference(*infoItem_, difference))
            line = std::string(texts[kExchangeValue].CStr()) + std::to_string(GetPrice(*infoItem_));
        else
            line = std::string(texts[kFittedPrice].CStr()) + std::to_string(GetPrice(*infoItem_));
    } else if (GetExchangeDifference(*infoItem_, difference)) {
        // For an offer taken in exchange the line shows the difference. For example, 200 picks the
        // costs text and prints "200", while 0 or less picks the pays text.
        line = std::string(texts[difference > 0 ? kExchangeCosts : kExchangePays].CStr()) + std::to_string(difference);
    } else {
        line = std::string(texts[kOfferPrice].CStr()) + std::to_string(GetPrice(*infoItem_));
    }
    canvas.CentreCursor(12, canvas.TextWidth(line.c_str()));
    canvas.PrintText(line.c_str());

    const TextString* description = infoItem_->Text();
    if (description != nullptr && descriptionFlag_ == 1) {
        canvas.SetFont(DesktopFonts::Name(DesktopFonts::Small));
        // The colour and font are put back afterwards, so later prints on this canvas keep the
        // medium font and the previous colour.
        const std::int32_t colour = canvas.GetColour();
        canvas.SetColour(3);
        canvas.SetBackground(Canvas::NoBackground);
        canvas.SetCursor(0, 30);
        canvas.Print(*description);
        canvas.SetColour(colour);
        canvas.SetFont(DesktopFonts::Name(DesktopFonts::Medium));
    }
    canvas.Show();
}

// The index is unchecked. CreditFilm passes only 0 or 1.
MiniMovie* Depot::SideFilm(int i) const
{
    return turningFilms_[i];
}

// Returns the film whose frame lies behind the credit line. That is the turning film while one
// runs, otherwise side film 1 when shownSide_ is 1, and side film 0 for any other side.
MiniMovie* Depot::CreditFilm() const
{
    if (turningFilm_ != nullptr)
        return turningFilm_;
    return SideFilm(shownSide_ == 1 ? 1 : 0);
}

// The credit area is one line tall and 20 characters wide, ending at row 200. For example, a line
// height of 10 gives top 190 and clears rows 190 to 199. The flags choose whether to erase it,
// redraw the film behind it, and show it.
void Depot::DrawCredit(std::int32_t show, std::int32_t restore, std::int32_t erase)
{
    if (!IsOpen())
        return;
    WindowCanvas& canvas = *shipCanvas_;
    canvas.SetFont(DesktopFonts::Name(DesktopFonts::Large));
    const Font* font = canvas.GetFont();
    const std::int32_t line = font != nullptr ? font->GetLineHeight() : 0;
    const std::int32_t width = 20 * (font != nullptr ? font->GetCharWidth() : 0);
    const std::int32_t top = 200 - line;
    // A missing font gives a zero size, and then both the erase and the show are skipped.
    if (erase && width > 0 && line > 0)
        canvas.EraseRectangle(Rect(0, top, width - 1, top + line - 1));
    if (restore) {
        const MiniMovie* film = CreditFilm();
        // The background comes from the film's frame at the same coordinates, so the old digits
        // are covered before the new ones print.
        if (film != nullptr && film->FrameCanvas() != nullptr)
            film->FrameCanvas()->BlitTransparent(canvas, 0, top, width, line, 0, top);
    }
    canvas.SetCursor(0, top);
    // "Кредиты:" in code page 866.
    canvas.PrintText("\x8a\xe0\xa5\xa4\xa8\xe2\xeb:");
    canvas.PrintText("$");
    canvas.PrintInt(Credit());
    canvas.SetFont(DesktopFonts::Name(DesktopFonts::Medium));
    if (show && width > 0 && line > 0)
        canvas.ShowArea(0, top, width, line);
}

// selected counts entries in the mounting, not cells. With mountingFirst_ 3, entry 4 is framed in
// cell 1 at x = CellWidth. The canvas is erased first, so a null mounting shows an empty strip.
void Depot::DrawMountingStrip(float pause, std::int32_t selected)
{
    if (!IsOpen())
        return;
    WindowCanvas& canvas = *mountingCanvas_;
    canvas.Erase();
    Mounting* mounting = selectedMounting_;
    if (mounting != nullptr) {
        // From the first visible entry, where the clicks and the slides
        // count from (the original drew entries 0 to 7 whatever the strip
        // showed, so that after a purchase on a strip scrolled on the
        // pictures and the frame stood a few entries off the clicks).
        const auto first = static_cast<std::uint32_t>(mountingFirst_ > 0 ? mountingFirst_ : 0);
        for (std::uint32_t entry = first;
             entry < mounting->Count() && entry < first + static_cast<std::uint32_t>(StripCells); ++entry) {
            const auto x = static_cast<std::int32_t>(entry - first) * CellWidth;
            // The frame is drawn before the picture, so the picture lies on top of it.
            if (static_cast<std::int32_t>(entry) == selected && Get(selectionFrame_) != nullptr)
                Get(selectionFrame_)->Draw(canvas, x, 0);
            const Thing* thing = ItemCatalogue::Find(mounting->At(entry).code);
            if (thing != nullptr && thing->Picture() != nullptr)
                thing->Picture()->Draw(canvas, x, 0);
            if (pause > 0.0f) {
                SoundEffects::Play(SoundEffects::Cursor2);
                canvas.Show();
                Delay(pause);
            }
        }
    }
    // When drawn cell by cell, each cell was already shown inside the loop.
    if (pause <= 0.0f)
        canvas.Show();
}

// Unlike the mounting strip, the offer strip gets the ship together with the green and red check
// images.
void Depot::DrawOfferStrip(std::int32_t first, std::int32_t selected, float delay)
{
    if (!IsOpen())
        return;
    offers_.Draw(*offerCanvas_, static_cast<std::uint32_t>(first), StripCells, 1, 0, 0, CellWidth, CellHeight,
                 kStripFlags, itemcode::AnyFamily, selected, Get(selectionFrame_), delay, SoundEffects::Cursor2,
                 Ship(), Get(greenCheck_), Get(redCheck_));
    offerCanvas_->Show();
}

// Draws one cell more than the strip holds, shifted by offset pixels, so a cell partly entering at
// one edge is filled in. Only the offer list gets the ship.
void Depot::SlideStep(ItemList& list, WindowCanvas& canvas, std::int32_t first, std::int32_t offset,
                      std::int32_t selected)
{
    const bool marks = &list == &offers_;
    list.Draw(canvas, static_cast<std::uint32_t>(first), StripCells + 1, 1, offset, 0, CellWidth, CellHeight,
              kStripFlags, itemcode::AnyFamily, selected, Get(selectionFrame_), 0.0f, 0, marks ? Ship() : nullptr,
              Get(greenCheck_), Get(redCheck_));
    canvas.Show();
}

// Advances the info film by one step. When Update returns true, the text is printed again over the
// new frame.
void Depot::StepInfoFilm()
{
    if (infoItem_ == nullptr || !IsOpen())
        return;
    if (MiniMovie* film = infoItem_->Film())
        if (film->Update(*infoCanvas_, 0))
            DrawInfoText();
}

// Waits with platform::Wait rather than sleeping, so the info film keeps stepping during the
// slide.
void Depot::SlideStrip(ItemList& list, WindowCanvas& canvas, std::int32_t first, const std::int32_t* offsets,
                       std::int32_t selected)
{
    GameClock& clock = GameClock::Instance();
    // Steps 0.01 s apart, the first at the moment of the click; the info
    // film keeps running while the strip waits.
    const float start = clock.Now();
    for (int step = 0; step < 6; ++step) {
        const float due = start + kSlideStep * static_cast<float>(step);
        while (clock.Now() < due) {
            StepInfoFilm();
            platform::Wait("depot strip");
        }
        SlideStep(list, canvas, first, offsets[step], selected);
    }
}

void Depot::ScrollStripLeft(ItemList& list, WindowCanvas& canvas, std::int32_t first, std::int32_t selected)
{
    static const std::int32_t kOffsets[6] = {-54, -42, -30, -18, -6, 0};
    // The strip is drawn from the entry before first, starting 54 pixels to the left and ending at
    // 0. The caller's first must be at least 1.
    SlideStrip(list, canvas, first - 1, kOffsets, selected);
}

void Depot::ScrollStripRight(ItemList& list, WindowCanvas& canvas, std::int32_t first, std::int32_t selected)
{
    // The slide starts at first with no shift and ends 54 pixels to the left, bringing the next
    // entry in from the right.
    static const std::int32_t kOffsets[6] = {0, -12, -24, -36, -48, -54};
    SlideStrip(list, canvas, first, kOffsets, selected);
}

// If the list is 3 entries longer than the strip, first runs from 0 to 3. At 0 only the on arrow
// is enabled, at 3 only the back arrow, and both are enabled in between.
void Depot::UpdateArrows(FramedWindow* window, std::int32_t back, std::int32_t on, std::int32_t count,
                         std::int32_t first)
{
    if (count <= StripCells) {
        DisableButton(window, back);
        DisableButton(window, on);
    } else if (first == 0) {
        DisableButton(window, back);
        EnableButton(window, on);
    } else if (first == count - StripCells) {
        EnableButton(window, back);
        DisableButton(window, on);
    } else {
        EnableButton(window, back);
        EnableButton(window, on);
    }
}

void Depot::UpdateOfferArrows()
{
    UpdateArrows(offerWindow_, OfferBackId, OfferOnId, static_cast<std::int32_t>(offers_.Count()), offerFirst_);
}

void Depot::UpdateMountingArrows()
{
    // With no mounting there is nothing to scroll, so both arrows are disabled.
    if (selectedMounting_ == nullptr) {
        DisableButton(mountingWindow_, MountingBackId);
        DisableButton(mountingWindow_, MountingOnId);
        return;
    }
    UpdateArrows(mountingWindow_, MountingBackId, MountingOnId, static_cast<std::int32_t>(selectedMounting_->Count()),
                 mountingFirst_);
}

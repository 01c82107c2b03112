// The depot screen: its six windows, the ship turning in its films with the
// mountings' labels, and the pass that takes one event of each window.
#include "trade/depot/Depot.h"

#include "base/containers/RingBuffer.h"
#include "base/sound/SoundSample.h"
#include "desktop/film/ItemFilms.h"
#include "desktop/film/MiniMovie.h"
#include "desktop/gui/Cursor.h"
#include "desktop/gui/Delay.h"
#include "desktop/gui/DesktopFonts.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/WindowCanvas.h"
#include "desktop/sound/SoundEffects.h"
#include "display/canvas/Palette.h"
#include "display/canvas/Rect.h"
#include "display/images/Image.h"
#include "display/windows/Mouse.h"
#include "display/windows/MouseArea.h"
#include "display/windows/PushButton.h"
#include "display/windows/Widget.h"
#include "display/windows/WindowSystem.h"
#include "platform/machine/Machine.h"
#include "trade/depot/TradeGame.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/items/Thing.h"
#include "trade/ship/Mounting.h"
#include "trade/ship/Thing_Ship.h"

#include <memory>

namespace {

// The voice passed to PlaySample for the turning sound, both at Open and at each StartTurn.
constexpr int kTurnVoice = 4;
// The pause PlaceLabels makes after drawing each mounting's label.
constexpr float kLabelPause = 0.1f;
// Set on both turning films at Open. RunTurningFilm takes at most one film update per Run pass.
constexpr float kTurnFrameRate = 30.0f;

// The inner windows' screen positions are offsets from the main window's
// frame margins (not from its content, which lies 42 and 43 further): the
// offer strip at (72, 66) lies 21 and 8 into the content at (51, 58).
constexpr std::int32_t kInnerX = FramedWindow::FrameLeft;
constexpr std::int32_t kInnerY = FramedWindow::FrameTop;
// The inner windows have no frame, exit button or drag strips. BuildWindows gives them the
// parent's picture as background, so they sit on the main window's image.
constexpr std::int32_t kInnerFlags = FramedWindow::NoFrame | FramedWindow::NoExitButton | FramedWindow::NoDragStrips;

// "СКЛАД" in code page 866.
constexpr const char* kTitle = "\x91\x8a\x8b\x80\x84";

// An invisible button over a mounting's label.
class LabelButton : public PushButton {
public:
    // Created with empty image names and resized to the label's text rectangle, so it catches
    // clicks on text that Mounting draws itself.
    LabelButton(std::int32_t id, const Rect& rect) : PushButton(id, rect.X1(), rect.Y1(), "", "")
    {
        SetSize(rect.Width(), rect.Height());
    }
};

// Drops every queued event of the window. Called after buttons change state or after long drawing,
// so clicks made meanwhile are not handled on the next pass. A null window is ignored.
void Discard(FramedWindow* window)
{
    if (window == nullptr)
        return;
    RingBuffer& events = window->Events();
    while (events.IsNotEmpty())
        events.Get();
}

// The id of the next event of the window's queue, -1 when it is empty.
std::int32_t TakeEvent(FramedWindow* window)
{
    // Takes at most one event per call. Each queued entry is a widget, and its id is returned.
    RingBuffer& events = window->Events();
    if (!events.IsNotEmpty())
        return -1;
    return static_cast<Widget*>(events.Get())->Id();
}

void LoadSample(SoundSample& sample, const char* name)
{
    sample.Load(name);
    // The loop start and the loop end are both set to the sample's size.
    sample.SetLoop(sample.Size(), sample.Size());
}

} // namespace

FramedWindow* Depot::ScreenWindow(int i) const
{
    // A fixed order: main, offer, ship, info, mounting, message. Open and DiscardEvents walk
    // indices 0 to 5. Any other index gives null.
    FramedWindow* const windows[] = {main_, offerWindow_, shipWindow_, infoWindow_, mountingWindow_, messageWindow_};
    return i >= 0 && i < 6 ? windows[i] : nullptr;
}

void Depot::DiscardEvents()
{
    for (int i = 0; i < 6; ++i)
        Discard(ScreenWindow(i));
    // The mouse areas keep their own event codes apart from the window queues, so each is drained
    // until GetEvent returns 0.
    for (MouseArea* area : {offerArea_, mountingArea_})
        if (area != nullptr)
            while (area->GetEvent() != 0) {
            }
}

void Depot::DisableButton(FramedWindow* window, std::int32_t id)
{
    if (window == nullptr)
        return;
    if (Widget* widget = window->FindWidget(id)) {
        widget->Disable();
        widget->Draw();
    }
    // The window's queue is emptied even when no widget has the id.
    Discard(window);
}

void Depot::EnableButton(FramedWindow* window, std::int32_t id)
{
    if (window == nullptr)
        return;
    if (Widget* widget = window->FindWidget(id)) {
        widget->Enable();
        widget->Draw();
    }
    Discard(window);
}

void Depot::BuildWindows()
{
    main_ = new FramedWindow(42, 43, 555, 350, 1, 2, kTitle, 0);
    main_->SetBackground("depot\\depoback.img", 0);
    offerWindow_ = new FramedWindow(kInnerX + 63, kInnerY + 51, 512, 48, 1, 2, "", kInnerFlags);
    // Only the ship and info windows sit at y 118. The ship view and the info panel stand side by
    // side between the offer strip at 51 and the mounting strip at 336.
    shipWindow_ = new FramedWindow(kInnerX + 58, kInnerY + 118, 320, 200, 2, 2, "", kInnerFlags);
    infoWindow_ = new FramedWindow(kInnerX + 413, kInnerY + 118, 176, 200, 3, 2, "", kInnerFlags);
    mountingWindow_ = new FramedWindow(kInnerX + 63, kInnerY + 336, 512, 48, 4, 2, "", kInnerFlags);
    messageWindow_ = new FramedWindow(2048, 2048, 320, 20, 5, 2, "ERROR", 0);
    for (FramedWindow* inner : {offerWindow_, shipWindow_, infoWindow_, mountingWindow_})
        inner->SetBackground("", FramedWindow::ParentPicture);

    // Both strips' mouse areas and canvases cover the same rectangle, 435 wide from x 41, between
    // the arrow buttons at x 0 and 480. A click's GetX therefore counts from the first cell.
    offerArea_ = new MouseArea(OfferAreaId, 41, 0, 435, 48);
    offerWindow_->AddWidget(offerArea_);
    offerWindow_->AddWidget(
        new PushButton(OfferBackId, 0, 8, "desktop\\depot\\gdlefu.img", "desktop\\depot\\gdlefd.img"));
    offerWindow_->AddWidget(
        new PushButton(OfferOnId, 480, 8, "desktop\\depot\\gdrigu.img", "desktop\\depot\\gdrigd.img"));
    auto* turn = new PushButton(TurnId, 288, 168, "desktop\\depot\\gdfliu.img", "desktop\\depot\\gdflid.img");
    auto* repair = new PushButton(RepairPanelId, 288, 0, "desktop\\depot\\gdammou.img", "desktop\\depot\\gdammod.img");
    shipWindow_->AddWidget(turn);
    shipWindow_->AddWidget(repair);
    // Both buttons are also kept as members, so the turn and panel code can enable them and draw
    // them without looking them up.
    turnButton_ = turn;
    repairButton_ = repair;
    infoWindow_->AddWidget(new PushButton(BuyId, 136, 168, "desktop\\depot\\gdbuyu.img", "desktop\\depot\\gdbuyd.img"));
    infoWindow_->AddWidget(
        new PushButton(TextId, 136, 56, "desktop\\depot\\gdtinfu.img", "desktop\\depot\\gdtinfd.img"));
    infoWindow_->AddWidget(new PushButton(SellId, 136, 0, "desktop\\depot\\gdselu.img", "desktop\\depot\\gdseld.img"));
    mountingArea_ = new MouseArea(MountingAreaId, 41, 0, 435, 48);
    mountingWindow_->AddWidget(mountingArea_);
    mountingWindow_->AddWidget(
        new PushButton(MountingBackId, 0, 8, "desktop\\depot\\gdlefu.img", "desktop\\depot\\gdlefd.img"));
    mountingWindow_->AddWidget(
        new PushButton(MountingOnId, 480, 8, "desktop\\depot\\gdrigu.img", "desktop\\depot\\gdrigd.img"));

    offerCanvas_ = new WindowCanvas(*offerWindow_, 41, 0, 435, 48);
    mountingCanvas_ = new WindowCanvas(*mountingWindow_, 41, 0, 435, 48);
    infoCanvas_ = new WindowCanvas(*infoWindow_, 0, 0, 128, 200);
    shipCanvas_ = new WindowCanvas(*shipWindow_, 0, 0, 320, 200);
    // The offer strip has its own font. The other three canvases use the medium desktop font,
    // which PrintShipName and ShowRepairPanel restore after printing large titles.
    offerCanvas_->SetFont("std3.fnt");
    for (WindowCanvas* canvas : {mountingCanvas_, infoCanvas_, shipCanvas_})
        canvas->SetFont(DesktopFonts::Name(DesktopFonts::Medium));
    for (WindowCanvas* canvas : {offerCanvas_, mountingCanvas_, infoCanvas_, shipCanvas_, &shipWindow_->Content()})
        canvas->SetBackground(Canvas::NoBackground);
}

// The set-up order matters. The state is reset and the catalogue acquired before BuildWindows. The
// films are opened before the palette is taken from them. The inner windows become children of the
// main window before anything is erased and drawn. Always returns 1.
int Depot::Open(TradeGame& game)
{
    game_ = &game;
    // Held until Close resets it, so the sound effects stay available for the whole depot session.
    effects_ = std::make_unique<SoundEffects>();
    if (Cursor* cursor = DesktopCursor())
        cursor->SetBusy();

    LoadSample(*turnSample_, "sfx\\snd\\desktop\\shipdreh.pcm");
    LoadSample(*cashSample_, "sfx\\snd\\desktop\\weapcash.pcm");
    LoadSample(*changeSample_, "sfx\\snd\\desktop\\weapchng.pcm");
    horizontalLine_ = std::make_unique<LibraryImage>("desktop\\gui\\horline.img");
    verticalLine_ = std::make_unique<LibraryImage>("desktop\\gui\\verline.img");
    torpedoPalette_->Load("gfx\\pal\\depot\\torpedo.pal");
    gunPalette_->Load("gfx\\pal\\depot\\gun.pal");
    specsPalette_->Load("gfx\\pal\\depot\\specs.pal");

    offerFirst_ = mountingFirst_ = 0;
    turningFilm_ = nullptr;
    selectedOffer_ = selectedItem_ = infoItem_ = nullptr;
    sideMountings_ = nullptr;
    selectedMounting_ = nullptr;
    savedFrame_ = -1;
    offerSelected_ = itemSelected_ = -1;
    repairPanel_ = 0;
    offerType_ = NoOfferType;
    offers_.SetSeparate(0);
    descriptionFlag_ = 1;
    lastRefusal_ = "";

    // Every catalogue item is acquired here. Close releases them only while the catalogue and the
    // item films still exist.
    for (int i = 0; i < ItemCatalogue::Count(); ++i)
        ItemCatalogue::At(i)->Acquire();

    BuildWindows();

    Thing_Ship* ship = Ship();
    // One turning film per side. Without a ship or without item films, both stay null.
    for (int i = 0; i < 2; ++i) {
        turningFilms_[i] = nullptr;
        if (ship == nullptr || !ItemFilms::Exists())
            continue;
        MiniMovie& film = ItemFilms::Instance().At(ship->TurningFilm(i));
        film.Open();
        film.SetFrameRate(kTurnFrameRate);
        turningFilms_[i] = &film;
    }
    // The ship window takes its palette from film 0, and only when that film has one.
    if (turningFilms_[0] != nullptr && turningFilms_[0]->GetPalette() != nullptr)
        shipWindow_->SetPalette(*turningFilms_[0]->GetPalette(), 1);

    selectionFrame_ = std::make_unique<LibraryImage>("desktop\\depot\\iframe.img");
    greenCheck_ = std::make_unique<LibraryImage>("desktop\\depot\\chkgre.img");
    redCheck_ = std::make_unique<LibraryImage>("desktop\\depot\\chkred.img");

    // Opening starts with a turn. Run plays film 1, and when it ends RunTurningFilm flips
    // shownSide_ to 1 and PlaceLabels lays out that side's mountings.
    turningFilm_ = turningFilms_[1];
    shownSide_ = 0;
    // The turn button stays disabled until PlaceLabels enables it once the labels are out.
    turnButton_->Disable();
    Discard(shipWindow_);
    DisableButton(infoWindow_, BuyId);
    DisableButton(infoWindow_, SellId);
    DisableButton(infoWindow_, TextId);
    ShowInfoItem(nullptr);
    selectionMode_ = NothingSelected;

    for (FramedWindow* inner : {mountingWindow_, offerWindow_, shipWindow_, infoWindow_})
        main_->AddChild(inner);
    for (FramedWindow* window : {main_, mountingWindow_, shipWindow_, offerWindow_, infoWindow_})
        window->Erase();
    // Separator lines go on the main window's content, at y 64 and 283 and at x 352.
    if (Image* line = horizontalLine_->Get()) {
        line->Draw(main_->Content(), 8, 64);
        line->Draw(main_->Content(), 8, 283);
    }
    if (Image* line = verticalLine_->Get())
        line->Draw(main_->Content(), 352, 75);
    // All six windows exist after BuildWindows, so ScreenWindow gives no null here.
    for (int i = 0; i < 6; ++i)
        ScreenWindow(i)->DrawWidgets();

    SoundEffects::Play(SoundEffects::WindowOpen);
    WindowSystem& windows = WindowSystem::Instance();
    for (FramedWindow* window : {main_, mountingWindow_, offerWindow_, shipWindow_, infoWindow_, messageWindow_}) {
        windows.AddWindow(window);
        window->Redraw();
    }
    PlaySample(*turnSample_, kTurnVoice);
    if (Cursor* cursor = DesktopCursor())
        cursor->SetNormal();
    offers_.Clear();
    return 1;
}

void Depot::PrintShipName()
{
    const Thing_Ship* ship = Ship();
    if (ship == nullptr)
        return;
    // Printed in the large font, then switched back to medium, because the rest of the ship canvas
    // drawing assumes the medium font.
    shipCanvas_->SetFont(DesktopFonts::Name(DesktopFonts::Large));
    shipCanvas_->SetCursor(0, 0);
    shipCanvas_->Print(ship->Name());
    shipCanvas_->SetFont(DesktopFonts::Name(DesktopFonts::Medium));
}

void Depot::RemoveLabelButtons()
{
    for (std::int32_t i = 0; i < labelCount_; ++i) {
        if (labelButtons_[i] == nullptr)
            continue;
        // Each button is removed from the window before it is deleted, so the window never holds a
        // deleted widget.
        shipWindow_->RemoveWidget(labelButtons_[i]);
        delete labelButtons_[i];
        labelButtons_[i] = nullptr;
    }
    labelCount_ = 0;
}

void Depot::PlaceLabels()
{
    Thing_Ship* ship = Ship();
    // The pairing of the original: side 1 shows the first mounting array,
    // side 0 the second.
    sideMountings_ = ship != nullptr ? &ship->Side(shownSide_ == 1 ? 0 : 1) : nullptr;
    if (sideMountings_ == nullptr)
        return;
    const std::int32_t count = sideMountings_->Count();
    // At most 8 labels get buttons. That matches labelButtons_ and the FirstLabelId range in
    // HandleShipView. Mountings past the eighth get no label drawn here.
    for (std::int32_t i = 0; i < count && i < 8; ++i) {
        Mounting& mounting = sideMountings_->At(i);
        // LayoutLabel must run first, because GetTextRect gives the rectangle that the button
        // covers.
        mounting.LayoutLabel(shipCanvas_);
        labelButtons_[i] = new LabelButton(FirstLabelId + i, mounting.Label().GetTextRect());
        shipWindow_->AddWidget(labelButtons_[i]);
    }
    labelCount_ = count < 8 ? count : 8;
    // The labels appear one at a time, each with a cursor sound and a pause. This blocks the loop
    // for about labelCount_ x kLabelPause.
    for (std::int32_t i = 0; i < labelCount_; ++i) {
        sideMountings_->At(i).Label().Draw();
        shipCanvas_->Show();
        SoundEffects::Play(SoundEffects::Cursor2);
        Delay(kLabelPause);
    }
    shipCanvas_->Show();
    // The first mounting is selected at once, so the strips show its items after every turn.
    if (count > 0)
        SelectMounting(&sideMountings_->At(0));
    UpdateOfferArrows();
    UpdateMountingArrows();
    turnButton_->Enable();
    turnButton_->Draw();
    // Drops clicks made during the label animation, before the turn button can be used.
    Discard(shipWindow_);
}

void Depot::RunTurningFilm()
{
    // While a turn plays, every window's and mouse area's input is thrown away on each pass.
    DiscardEvents();
    MiniMovie& film = *turningFilm_;
    // No new frame on this pass: nothing is drawn again.
    if (!film.Update(*shipCanvas_, 0))
        return;
    turnButton_->Draw();
    repairButton_->Draw();
    DrawCredit(0, 1, 1);
    PrintShipName();
    // The update that drew the last frame leaves the film rewound.
    const bool ended = film.Resting() == 1;
    if (!ended) {
        shipCanvas_->Show();
        return;
    }
    // Clearing turningFilm_ lets the TurnId button start a turn again and stops Run calling this
    // method.
    turningFilm_ = nullptr;
    shownSide_ = 1 - shownSide_;
    PlaceLabels();
}

void Depot::StartTurn()
{
    SoundEffects::Play(SoundEffects::Button);
    PlaySample(*turnSample_, kTurnVoice);
    mountingCanvas_->Erase();
    mountingCanvas_->Show();
    offerCanvas_->Erase();
    offerCanvas_->Show();
    RemoveLabelButtons();
    sideMountings_ = nullptr;
    selectedMounting_ = nullptr;
    // From side 0 the turn plays SideFilm(1), and from side 1 it plays SideFilm(0). When the film
    // ends, RunTurningFilm flips shownSide_.
    turningFilm_ = SideFilm(shownSide_ == 1 ? 0 : 1);
    DisableButton(infoWindow_, BuyId);
    DisableButton(infoWindow_, SellId);
    DisableButton(infoWindow_, TextId);
    ShowInfoItem(nullptr);
    selectionMode_ = NothingSelected;
    turnButton_->Disable();
    turnButton_->Draw();
    Discard(shipWindow_);
}

void Depot::HandleOfferStrip()
{
    // At most one offer window event per pass. The area event only says the area was touched. Its
    // own code, read next, tells what happened.
    const std::int32_t id = TakeEvent(offerWindow_);
    const auto count = static_cast<std::int32_t>(offers_.Count());
    if (id == OfferAreaId) {
        if (offerArea_->GetEvent() != MouseArea::LeftDownCode)
            return;
        if (repairPanel_)
            HideRepairPanel();
        SoundEffects::Play(SoundEffects::Cursor2);
        // x / CellWidth gives the visible cell, and offerFirst_ adds the scroll offset. A click
        // past the last offer does nothing beyond the sound.
        const std::int32_t index = offerArea_->GetX() / CellWidth + offerFirst_;
        if (index < count)
            SelectOffer(index);
    } else if (id == OfferBackId) {
        // Scrolling works only when there are more than StripCells offers. Left stops at 0. Right
        // stops once the last offer is visible: with StripCells + 2 offers, offerFirst_ runs 0 to
        // 2.
        if (offerFirst_ > 0 && count > StripCells) {
            SoundEffects::Play(SoundEffects::Button);
            // The strip scrolls before the index changes, so ScrollStripLeft and ScrollStripRight
            // get the old first index.
            ScrollStripLeft(offers_, *offerCanvas_, offerFirst_, offerSelected_);
            --offerFirst_;
            UpdateOfferArrows();
        }
    } else if (id == OfferOnId) {
        if (offerFirst_ < count - StripCells && count > StripCells) {
            SoundEffects::Play(SoundEffects::Button);
            ScrollStripRight(offers_, *offerCanvas_, offerFirst_, offerSelected_);
            ++offerFirst_;
            UpdateOfferArrows();
        }
    }
}

void Depot::HandleShipView()
{
    const std::int32_t id = TakeEvent(shipWindow_);
    if (id == TurnId) {
        // A click on the turn button is ignored while a film is playing.
        if (turningFilm_ == nullptr)
            StartTurn();
    } else if (id == RepairPanelId) {
        SoundEffects::Play(SoundEffects::Button);
        if (repairPanel_) {
            HideRepairPanel();
        } else {
            // Opening the panel creates its buttons. Later redraws, after repairs, only refresh
            // them.
            repairPanel_ = 1;
            ShowRepairPanel(1);
        }
    } else if (id >= RepairGunId && id <= RepairAllId) {
        SoundEffects::Play(SoundEffects::Button);
        switch (id) {
        // Each repair asks for its error sound and a redraw, after the button sound has already
        // played.
        case RepairGunId: RepairGun(1, 1); break;
        case RepairMagazineId: RepairMagazine(1, 1); break;
        case RepairArmourId: RepairArmour(1, 1); break;
        case RepairTurret1Id: RepairTurret1(1, 1); break;
        case RepairTurret2Id: RepairTurret2(1, 1); break;
        default: RepairAll(1, 1); break;
        }
    } else if (id >= FirstLabelId && id < FirstLabelId + 8) {
        const std::int32_t i = id - FirstLabelId;
        // A label id beyond the current side's mounting count is ignored.
        if (sideMountings_ != nullptr && i < sideMountings_->Count()) {
            SoundEffects::Play(SoundEffects::Cursor1);
            // The label of the mounting already selected changes nothing:
            // the original set both strips' first visible entries to 0
            // without drawing them again, so that a strip scrolled on went
            // on showing its pictures and frame while the clicks counted
            // from entry 0. Another mounting's strips start at 0
            // (SelectMounting).
            Mounting* mounting = &sideMountings_->At(i);
            if (mounting != selectedMounting_)
                mountingFirst_ = offerFirst_ = 0;
            SelectMounting(mounting);
            UpdateOfferArrows();
            UpdateMountingArrows();
        }
    }
}

void Depot::HandleInfo()
{
    const std::int32_t id = TakeEvent(infoWindow_);
    if (id < 0)
        return;
    // Every info window event plays the button sound, even when its id is none of the three below.
    SoundEffects::Play(SoundEffects::Button);
    if (id == BuyId)
        Buy();
    else if (id == SellId)
        Sell();
    else if (id == TextId)
        descriptionFlag_ = 1 - descriptionFlag_;
}

void Depot::HandleMountingStrip()
{
    const std::int32_t id = TakeEvent(mountingWindow_);
    Mounting* mounting = selectedMounting_;
    // With no mounting selected the count is 0, and the arrow ids are not handled.
    const auto count = mounting != nullptr ? static_cast<std::int32_t>(mounting->Count()) : 0;
    if (id == MountingAreaId) {
        if (mountingArea_->GetEvent() != MouseArea::LeftDownCode)
            return;
        if (repairPanel_)
            HideRepairPanel();
        SoundEffects::Play(SoundEffects::Cursor2);
        const std::int32_t index = mountingArea_->GetX() / CellWidth + mountingFirst_;
        if (mounting != nullptr && index < count) {
            // Choosing a fitted item clears the offer selection, so only one strip has a selection
            // at a time.
            itemSelected_ = index;
            offerSelected_ = -1;
            // The strip holds item codes, and the catalogue gives back the item for the info
            // panel.
            selectedItem_ = ItemCatalogue::Find(mounting->At(static_cast<std::uint32_t>(index)).code);
            SelectMountingItem(selectedItem_);
        }
    } else if (id == MountingBackId && mounting != nullptr) {
        if (mountingFirst_ > 0 && count > StripCells) {
            SoundEffects::Play(SoundEffects::Button);
            ScrollStripLeft(*mounting, *mountingCanvas_, mountingFirst_, itemSelected_);
            --mountingFirst_;
            UpdateMountingArrows();
        }
    } else if (id == MountingOnId && mounting != nullptr) {
        if (mountingFirst_ < count - StripCells && count > StripCells) {
            SoundEffects::Play(SoundEffects::Button);
            ScrollStripRight(*mounting, *mountingCanvas_, mountingFirst_, itemSelected_);
            ++mountingFirst_;
            UpdateMountingArrows();
        }
    }
}

// One pass of the screen. It returns 1 when the player leaves, through the exit button or the
// right mouse button over one of the five screen windows, and 0 otherwise. It returns 1 at once
// when the depot is not open.
int Depot::Run()
{
    if (!IsOpen())
        return 1;
    int result = 0;
    if (turningFilm_ != nullptr)
        RunTurningFilm();
    StepInfoFilm();

    if (TakeEvent(main_) == FramedWindow::ExitButton) {
        SoundEffects::Play(SoundEffects::Click);
        result = 1;
    }

    WindowSystem& windows = WindowSystem::Instance();
    Mouse& mouse = windows.GetMouse();
    // The message window is not in the list, so the right button over it does not leave the depot.
    if (mouse.Right() == 0) {
        Window* under = windows.WindowAt(mouse.X(), mouse.Y());
        if (under == main_ || under == offerWindow_ || under == shipWindow_ || under == infoWindow_ ||
            under == mountingWindow_) {
            // This blocks, still processing window events, until Right() stops returning 0, so the
            // leave happens on that change.
            while (mouse.Right() == 0) {
                windows.ProcessEvents();
                platform::Wait("depot right button");
            }
            SoundEffects::Play(SoundEffects::Click);
            result = 1;
        }
    }

    // The four handlers still run on the pass that returns 1. Each takes at most one event from
    // its window.
    HandleOfferStrip();
    HandleShipView();
    HandleInfo();
    HandleMountingStrip();
    return result;
}

int Depot::Close()
{
    if (!IsOpen())
        return 1;
    // A program that ends inside the depot closes it with the game, after
    // the catalogue and the item films went: their things and films are
    // only forgotten then.
    const bool thingsLive = ItemCatalogue::Count() > 0 && ItemFilms::Exists();
    // Clearing these pointers keeps the rest of Close from touching items and films that are
    // already gone.
    if (!thingsLive) {
        infoItem_ = selectedOffer_ = selectedItem_ = nullptr;
        turningFilms_[0] = turningFilms_[1] = turningFilm_ = nullptr;
    }
    // Held only for the length of Close, and only while the catalogue and films still exist.
    const std::unique_ptr<SoundEffects> user = thingsLive ? std::make_unique<SoundEffects>() : nullptr;
    DisableButton(infoWindow_, BuyId);
    DisableButton(infoWindow_, SellId);
    DisableButton(infoWindow_, TextId);
    ShowInfoItem(nullptr);
    selectionMode_ = NothingSelected;
    RemoveLabelButtons();
    if (thingsLive)
        SoundEffects::Play(SoundEffects::WindowClose);
    // The children are detached before any window is deleted, so the main window holds none of
    // them when it goes last.
    for (FramedWindow* inner : {offerWindow_, shipWindow_, infoWindow_, mountingWindow_})
        main_->RemoveChild(inner);
    WindowSystem& windows = WindowSystem::Instance();
    delete offerCanvas_;
    delete mountingCanvas_;
    delete infoCanvas_;
    delete shipCanvas_;
    offerCanvas_ = mountingCanvas_ = infoCanvas_ = shipCanvas_ = nullptr;
    for (FramedWindow** window :
         {&messageWindow_, &offerWindow_, &shipWindow_, &infoWindow_, &mountingWindow_, &main_}) {
        // Each window leaves the window system before it is deleted, and its member is cleared.
        // The mouse areas and the turn and panel buttons, owned through these windows, are cleared
        // next.
        windows.RemoveWindow(*window);
        delete *window;
        *window = nullptr;
    }
    offerArea_ = mountingArea_ = nullptr;
    turnButton_ = repairButton_ = nullptr;
    // Both films are closed even if one was still turning, and every film pointer ends null.
    for (MiniMovie*& film : turningFilms_) {
        if (film != nullptr)
            film->Close();
        film = nullptr;
    }
    turningFilm_ = nullptr;
    // The side mountings and the selected mounting stay as they were: they
    // point into the ship, nothing reads them while the screen is closed,
    // and the next Open resets them before its first pass.
    selectionFrame_.reset();
    greenCheck_.reset();
    redCheck_.reset();
    horizontalLine_.reset();
    verticalLine_.reset();
    // Matches the Acquire in Open, for every catalogue item.
    if (thingsLive)
        for (int i = 0; i < ItemCatalogue::Count(); ++i)
            ItemCatalogue::At(i)->Release();
    // Released last, after every sound that Close plays.
    effects_.reset();
    return 1;
}

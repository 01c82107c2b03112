#include "cockpit/monitors/CPIT_MasterMonitor.h"

#include "base/description/DescriptionReader.h"
#include "base/strings/TextString.h"
#include "cockpit/Cockpit.h"
#include "cockpit/radar/VoxelRadar.h"
#include "display/canvas/SpanMask.h"
#include "display/images/Image.h"
#include "display/images/Image_Rle16.h"
#include "display/images/ResourceLibrary.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "ship/weapons/Weapon_Gun.h"
#include "ship/weapons/Weapon_TorpedoMagazine.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "engine3d/math/Random.h"
#include "mission/scenario/Scenario.h"
#include "mission/shared/FightText.h"
#include "ship/player/SOB_Player.h"
#include "ship/weapons/Weapon_Turret.h"

#include <algorithm>

namespace {

// Fight texts of the pages.
constexpr int TextLeaveTitle = 29;
constexpr int TextChooseDestination = 30;
constexpr int TextNotYet1 = 31;
constexpr int TextNotYet2 = 32;
constexpr int TextNoStation = 33;
constexpr int TextBack = 34;
constexpr int TextFlyTo = 35;
constexpr int TextYes = 36;
constexpr int TextNo = 37;
constexpr int TextTurretTitle = 38;
constexpr int TextNoTurret = 39;
constexpr int TextTurret1 = 40;
constexpr int TextTurret2 = 41;
constexpr int TextBothTurrets = 42;
constexpr int TextTurret1Orders = 43;
constexpr int TextTurret2Orders = 44;
constexpr int TextOrderTarget = 45;
constexpr int TextOrderMainGun = 46;
constexpr int TextOrderOwnChoice = 47;
constexpr int TextOrderHold = 48;
constexpr int TextEndTitle = 49;
constexpr int TextEndBack = 50;
constexpr int TextEndAbort = 51;
constexpr int TextEndRestart = 52;
constexpr int TextAbortQuestion = 53;
constexpr int TextConfirmYes = 54;
constexpr int TextConfirmNo = 55;
constexpr int TextRestartQuestion = 56;
constexpr int TextShipLost1 = 57;
constexpr int TextShipLost2 = 58;
constexpr int TextRestoreQuestion = 61;
constexpr int TextEndRestore = 62;

// The turret orders: the turret modes of the entries 1-4 of step 3.
constexpr std::int32_t OrderModes[4] = {2, 1, 3, 0};
// Mode 2 of both turrets: entry 3 of the list.
constexpr std::int32_t TargetMode = 2;

// The ship's turret in slot 0 or 1; null when the slot is empty or there
// is no ship.
Weapon_Turret* ShipTurret(const Scenario* scenario, std::int32_t slot)
{
    const SOB_Player* ship = scenario != nullptr ? scenario->Ship() : nullptr;
    return ship != nullptr ? ship->Turret(slot) : nullptr;
}

// The ship-lost page blinks at this pace.
constexpr float BlinkInterval = 0.5f;

} // namespace

// The ship pictures, in the order of their index.
constexpr const char* ShipPictureNames[7] = {"cockpit\\shpcontf.img", "cockpit\\shpseaco.img", "cockpit\\shptrito.img",
                                             "cockpit\\shppolar.img", "cockpit\\shpinder.img", "cockpit\\shpbiont.img",
                                             "cockpit\\shpbfm.img"};

CPIT_MasterMonitor::CPIT_MasterMonitor(Cockpit* cockpit) : CPIT_Monitor(cockpit)
{
    kind_ = KindMaster;
    // A gun and a magazine of no one: they make sure the weapon prototype
    // tables are read before the target page names weapons from them.
    gun_ = std::make_unique<Weapon_Gun>(nullptr);
    magazine_ = std::make_unique<Weapon_TorpedoMagazine>(nullptr);
}

CPIT_MasterMonitor::~CPIT_MasterMonitor()
{
    targetCamera_.reset();
    observation_.reset();
    observationBuffer_.reset();
    gun_.reset();
    magazine_.reset();
    for (PersistentObject*& picture : shipPictures_) {
        if (picture != nullptr)
            ImageLibrary().Release(picture);
        picture = nullptr;
    }
}

Image* CPIT_MasterMonitor::ShipPicture(std::int32_t index) const
{
    return index >= 0 && index < 7 ? dynamic_cast<Image*>(shipPictures_[static_cast<std::size_t>(index)]) : nullptr;
}

int CPIT_MasterMonitor::ParseDescription(DescriptionReader& reader)
{
    CPIT_Monitor::ParseDescription(reader);
    // The small 3D view of the target inside the monitor picture; the found
    // flags are not tested.
    const std::int32_t x = reader.GetInt("ObservationX1", "CPIT_MasterMonitor::ParseDescription no observation x1");
    const std::int32_t y = reader.GetInt("ObservationY1", "CPIT_MasterMonitor::ParseDescription no observation y1");
    std::int32_t width = reader.GetInt("ObservationWidth", "CPIT_MasterMonitor::ParseDescription no observation width");
    std::int32_t height =
        reader.GetInt("ObservationHeight", "CPIT_MasterMonitor::ParseDescription no observation height");
    // Kept inside the monitor picture, as every monitor area is.
    const std::int32_t ox = std::clamp<std::int32_t>(x, 0, rect_.Width());
    const std::int32_t oy = std::clamp<std::int32_t>(y, 0, rect_.Height());
    width = std::clamp<std::int32_t>(width, 0, rect_.Width() - ox);
    height = std::clamp<std::int32_t>(height, 0, rect_.Height() - oy);
    // The canvas lies over a borrowed buffer that begins at the rectangle's
    // first pixel, so that its x is 0: the 3D drawers start from the
    // canvas's first-pixel address, which counts the canvas's x in bytes,
    // while the 16-bit blitters count it in pixels; only at x 0 do both
    // place the target where the rectangle is. (Over the monitor's own
    // buffer at its x, the target's view came out at half that x, on a
    // direct cockpit far left of the monitor, and at an odd x between two
    // pixels, in false colours.)
    const PixelBuffer& monitor = *canvas_->Buffer();
    std::uint8_t* first = monitor.Pixels() == nullptr
                              ? nullptr
                              : monitor.Pixels() + static_cast<std::ptrdiff_t>(canvas_->GetY() + oy) * monitor.Width() +
                                    2 * static_cast<std::ptrdiff_t>(canvas_->GetX() + ox);
    observationBuffer_ = std::make_unique<PixelBuffer>(monitor.Width(), height, first);
    observation_ = std::make_unique<Canvas>(observationBuffer_.get(), 0, 0, width, height);
    // The target's camera, centred on the observation rectangle, a quarter
    // turn wide.
    targetCamera_ = std::make_unique<PerspectiveCamera>();
    targetCamera_->SetViewport(observation_.get(), width, height);
    targetCamera_->SetCentre(width, height);
    targetCamera_->nearPlane = 1.0f;
    targetCamera_->farPlane = 10000.0f;
    targetCamera_->SetViewAngle(1.5707964f);
    observation_->SetAttachment(new SpanMask(width, height));
    observation_->Attachment()->ResetRows();
    // The seven ship pictures; a missing one stays null and is skipped.
    for (std::size_t i = 0; i < shipPictures_.size(); ++i) {
        shipPictures_[i] = ImageLibrary().Get(ShipPictureNames[i]);
        if (RenderContext().colourMode == 1)
            if (auto* rle = dynamic_cast<Image_Rle16*>(shipPictures_[i]))
                rle->ConvertTo15();
    }
    return 1;
}

// --- commands --------------------------------------------------------------------

int CPIT_MasterMonitor::HandleCommand(std::int32_t command)
{
    if (cockpit_->CameraMode() != 0)
        return 0;
    switch (command) {
    case 9: {
        if (page_ != PageTarget)
            return 0;
        const std::int32_t endType = scenario_->EndType();
        if (endType == 1 || endType == 2) {
            // Leaving ends the mission at once, once the goal is reached.
            if (!scenario_->IsPrimaryCompleted())
                return 0;
            endChoice_ = 0;
            return 1;
        }
        if (endType == 3 || endType == 4)
            return 0;
        DrawDestinationList();
        if (entryCount_ == 1) {
            endChoice_ = 0;
            return 1;
        }
        returnPage_ = page_;
        page_ = PageDestinations;
        step_ = 0;
        break;
    }
    case 10:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
        if (page_ != PageDestinations && page_ != PageTurrets && page_ != PageEndMenu)
            return 0;
        break;
    case 11:
    case 12:
        if (page_ != PageDestinations && page_ != PageTurrets && page_ != PageEndMenu && page_ != 5)
            return 0;
        break;
    case 20:
    case 21:
        if (page_ != PageDestinations)
            return 0;
        break;
    case 22:
        if (page_ != PageTarget)
            return 0;
        DrawTurretList();
        returnPage_ = PageTarget;
        page_ = PageTurrets;
        step_ = 2;
        break;
    case 24:
        if (page_ != PageTarget)
            return 0;
        DrawEndMenu();
        returnPage_ = PageTarget;
        page_ = PageEndMenu;
        step_ = 4;
        break;
    case 25:
        // The ship is lost: from any page, and never left again.
        DrawShipLost();
        blinkPhase_ = 1;
        returnPage_ = page_;
        page_ = PageShipLost;
        nextBlinkTime_ = scenario_->Time() + BlinkInterval;
        step_ = 7;
        break;
    default:
        return 0;
    }
    pending_ = command;
    return 1;
}

void CPIT_MasterMonitor::Back()
{
    page_ = returnPage_;
    if (page_ == PageTarget)
        targetRedraw_ = 1;
    pending_ = -1;
}

// --- drawing ---------------------------------------------------------------------

void CPIT_MasterMonitor::Draw()
{
    if (cockpit_->CameraMode() != 0)
        return;
    switch (page_) {
    case PageTarget:
        DrawTargetPageCycle();
        break;
    case PageDestinations:
        DrawDestinationPage();
        break;
    case PageTurrets:
        DrawTurretPage();
        break;
    case PageEndMenu:
        DrawEndMenuPage();
        break;
    case PageShipLost:
        DrawShipLostPage();
        break;
    default:
        break;
    }
}

void CPIT_MasterMonitor::DrawTargetPageCycle()
{
    VoxelRadar* radar = cockpit_->Radar();
    if (!NormalCockpit()) {
        PrepareBackground();
        if (radar != nullptr) {
            radar->DrawTerrain();
            radar->DrawContacts();
        }
        DrawTargetPage();
        return;
    }
    // The normal cockpit in two frames: the background and the terrain,
    // then (unless the damaged display drops it) the markers and the target
    // on the terrain of the frame before, and the picture to the screen.
    if (targetRedraw_ == 1) {
        PrepareBackground();
        if (radar != nullptr)
            radar->DrawTerrain();
        targetRedraw_ = 0;
        return;
    }
    contentShown_ = static_cast<float>(Rand()) / 32768.0f <= pictureProbability_ ? 1 : 0;
    if (contentShown_) {
        if (radar != nullptr)
            radar->DrawContacts();
        DrawTargetPage();
    }
    Blit();
    targetRedraw_ = 1;
}

void CPIT_MasterMonitor::DrawPage()
{
    switch (step_) {
    case 0:
        DrawDestinationList();
        break;
    case 1:
        DrawDestinationConfirm();
        break;
    case 2:
        DrawTurretList();
        break;
    case 3:
        DrawTurretOrders();
        break;
    case 4:
        DrawEndMenu();
        break;
    case 5:
        DrawAbortConfirm();
        break;
    case 6:
        DrawRestartConfirm();
        break;
    case 8:
        DrawRestoreConfirm();
        break;
    default:
        break;
    }
}

void CPIT_MasterMonitor::DrawDestinationPage()
{
    if (!NormalCockpit())
        DrawPage();
    if (step_ == 0) {
        if (pending_ == 10) {
            Back();
        } else if (pending_ >= 11 && pending_ <= 19) {
            const std::int32_t n = pending_ - 10;
            if (n >= 1 && n <= entryCount_) {
                selectedEntry_ = n;
                DrawDestinationConfirm();
                step_ = 1;
                pending_ = -1;
            }
        }
    } else if (step_ == 1) {
        if (pending_ == 10) {
            Back();
            selectedEntry_ = -1;
        } else if (pending_ == 11) {
            Back();
            endChoice_ = selectedEntry_ - 1;
            selectedEntry_ = -1;
        }
    }
}

void CPIT_MasterMonitor::DrawTurretPage()
{
    if (!NormalCockpit())
        DrawPage();
    if (step_ == 2) {
        // The list: a turret's orders, or both on the ship's target.
        switch (pending_) {
        case 10:
            Back();
            break;
        case 11:
        case 12: {
            const std::int32_t index = pending_ - 11;
            if (ShipTurret(scenario_, index) != nullptr) {
                turretIndex_ = index;
                step_ = 3;
                DrawTurretOrders();
            }
            break;
        }
        case 13:
            for (std::int32_t slot = 0; slot < 2; ++slot)
                if (Weapon_Turret* turret = ShipTurret(scenario_, slot))
                    turret->SetMode(TargetMode);
            Back();
            break;
        default:
            break;
        }
        // Also a choice that found no turret is used up.
        pending_ = -1;
        return;
    }
    if (step_ != 3)
        return;
    if (pending_ == 10) {
        Back();
    } else if (pending_ >= 11 && pending_ <= 14) {
        if (Weapon_Turret* turret = ShipTurret(scenario_, turretIndex_))
            turret->SetMode(OrderModes[pending_ - 11]);
        Back();
    }
    pending_ = -1;
}

void CPIT_MasterMonitor::DrawEndMenuPage()
{
    if (!NormalCockpit())
        DrawPage();
    if (step_ == 4) {
        switch (pending_) {
        case 10:
            Back();
            break;
        // The direct cockpits draw the new step's page in the next frame.
        case 11:
            step_ = 5;
            if (NormalCockpit())
                DrawAbortConfirm();
            break;
        case 12:
            step_ = 6;
            if (NormalCockpit())
                DrawRestartConfirm();
            break;
        case 13:
            // End type 2 (the mission ends at once) has no restore entry.
            if (scenario_->EndType() != 2) {
                step_ = 8;
                if (NormalCockpit())
                    DrawRestoreConfirm();
            }
            break;
        default:
            break;
        }
        pending_ = -1;
        return;
    }
    if (pending_ == 10) {
        Back();
    } else if (pending_ == 11) {
        Back();
        endChoice_ = step_ == 5 ? AbortGame : step_ == 6 ? RestartScenario : RestoreAutoSave;
    }
}

void CPIT_MasterMonitor::DrawShipLostPage()
{
    // 1 aborts the game, 2 restarts the scenario; any other command is
    // dropped.
    if (pending_ == 11)
        endChoice_ = AbortGame;
    else if (pending_ == 12)
        endChoice_ = RestartScenario;
    pending_ = -1;
    // The page blinks: half a second with its texts, half a second without.
    if (scenario_->Time() <= nextBlinkTime_)
        return;
    if (blinkPhase_ == 1) {
        // A direct cockpit first lays the monitor's background (the scene
        // darkened behind the corners) once more under the page, which
        // lays its own: the page's texts stand on a scene darkened twice.
        if (!NormalCockpit())
            PrepareBackground();
        DrawShipLost();
        blinkPhase_ = 0;
    } else {
        PrepareBackground();
        if (NormalCockpit())
            Blit();
        blinkPhase_ = 1;
    }
    nextBlinkTime_ = scenario_->Time() + BlinkInterval;
}

void CPIT_MasterMonitor::DrawShipLost()
{
    const FightText texts;
    PrepareBackground();
    UseHighlightFont();
    Centred(10, texts[TextShipLost1]);
    Centred(20, texts[TextShipLost2]);
    Centred(40, texts[TextEndAbort]);
    Centred(50, texts[TextEndRestart]);
    UseNormalFont();
    Blit();
}

void CPIT_MasterMonitor::UseHighlightFont()
{
    canvas_->SetFont(cockpit_->FontName(1).CStr());
}

void CPIT_MasterMonitor::UseNormalFont()
{
    canvas_->SetFont(cockpit_->FontName(0).CStr());
}

void CPIT_MasterMonitor::Centred(std::int32_t y, const char* text)
{
    canvas_->PrintCentred(y, text);
}

void CPIT_MasterMonitor::Centred(std::int32_t y, const TextString& text)
{
    Centred(y, text.CStr());
}

void CPIT_MasterMonitor::DrawDestinationList()
{
    const FightText texts;
    PrepareBackground();
    Centred(10, texts[TextLeaveTitle]);
    Centred(20, texts[TextChooseDestination]);
    std::int32_t c;
    entryCount_ = 0;
    if (!scenario_->EndRequested()) {
        // The mission's goal is not reached yet.
        UseHighlightFont();
        Centred(40, texts[TextNotYet1]);
        Centred(50, texts[TextNotYet2]);
        UseNormalFont();
        c = 70;
    } else if (scenario_->StationCount() > 0) {
        for (std::int32_t i = 0; i < scenario_->StationCount(); ++i) {
            TextString line;
            line.FromInt(i + 1);
            line += " - ";
            line += scenario_->StationName(i);
            Centred(40 + 10 * i, line);
            ++entryCount_;
        }
        c = 40 + 10 * entryCount_;
    } else {
        UseHighlightFont();
        Centred(40, texts[TextNoStation]);
        UseNormalFont();
        c = 50;
    }
    Centred(c, texts[TextBack]);
    Blit();
}

void CPIT_MasterMonitor::DrawDestinationConfirm()
{
    const FightText texts;
    PrepareBackground();
    Centred(10, texts[TextLeaveTitle]);
    Centred(20, texts[TextFlyTo]);
    Centred(40, scenario_->StationName(selectedEntry_ - 1));
    Centred(60, texts[TextYes]);
    Centred(70, texts[TextNo]);
    Blit();
}

void CPIT_MasterMonitor::DrawTurretList()
{
    const FightText texts;
    const bool first = ShipTurret(scenario_, 0) != nullptr;
    const bool second = ShipTurret(scenario_, 1) != nullptr;
    PrepareBackground();
    Centred(10, texts[TextTurretTitle]);
    Centred(30, texts[TextBack]);
    if (!first && !second)
        Centred(50, texts[TextNoTurret]);
    if (first)
        Centred(40, texts[TextTurret1]);
    if (second)
        Centred(50, texts[TextTurret2]);
    if (first && second)
        Centred(60, texts[TextBothTurrets]);
    Blit();
}

void CPIT_MasterMonitor::DrawTurretOrders()
{
    const FightText texts;
    PrepareBackground();
    Centred(10, texts[turretIndex_ == 0 ? TextTurret1Orders : TextTurret2Orders]);
    Centred(30, texts[TextBack]);
    Centred(40, texts[TextOrderTarget]);
    Centred(50, texts[TextOrderMainGun]);
    Centred(60, texts[TextOrderOwnChoice]);
    Centred(70, texts[TextOrderHold]);
    Blit();
}

void CPIT_MasterMonitor::DrawEndMenu()
{
    const FightText texts;
    PrepareBackground();
    Centred(10, texts[TextEndTitle]);
    Centred(30, texts[TextEndBack]);
    Centred(40, texts[TextEndAbort]);
    Centred(50, texts[TextEndRestart]);
    if (scenario_->EndType() != 2)
        Centred(60, texts[TextEndRestore]);
    Blit();
}

void CPIT_MasterMonitor::Confirm(std::int32_t question)
{
    const FightText texts;
    PrepareBackground();
    Centred(10, texts[TextEndTitle]);
    Centred(20, texts[question]);
    Centred(60, texts[TextConfirmYes]);
    Centred(70, texts[TextConfirmNo]);
    Blit();
}

void CPIT_MasterMonitor::DrawAbortConfirm()
{
    Confirm(TextAbortQuestion);
}

void CPIT_MasterMonitor::DrawRestartConfirm()
{
    Confirm(TextRestartQuestion);
}

void CPIT_MasterMonitor::DrawRestoreConfirm()
{
    Confirm(TextRestoreQuestion);
}

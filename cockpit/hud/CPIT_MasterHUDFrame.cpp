// The head-up display in every frame: the drawing order, the blinking
// blocks with their sounds, and the target markers, the lock and the lead
// marker over the 3D view.
#include "cockpit/hud/CPIT_MasterHUD.h"

#include "cockpit/Cockpit.h"
#include "cockpit/hud/HUDSymbolBlock.h"
#include "display/canvas/Canvas.h"
#include "display/images/Font.h"
#include "display/images/Image.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/math/PixelPlace.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/raster/ProjectedVertex.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "mission/scenario/Scenario.h"
#include "mission/sensors/OrderSensor.h"
#include "mission/sound/SoundDaemon.h"
#include "mission/sound/SoundVoice.h"
#include "mission/squadrons/Squadron.h"
#include "mission/steering/SteeringHelper.h"
#include "ship/player/SOB_Player.h"
#include "ship/sonar/SonarSensor.h"
#include "ship/weapons/Weapon_Gun.h"
#include "ship/weapons/Weapon_TorpedoMagazine.h"
#include "ship/weapons/Weapon_Turret.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Phase lengths of the blinking blocks.
constexpr float AlertPhase = 0.4f;
constexpr float ThreatPhase = 0.4f;
constexpr float EndPhase = 1.0f;
// While the alert stays on, its voice is played again after this many seconds; ShowAlert sets the
// first voice time to the moment it is called.
constexpr float AlertVoiceRepeat = 15.0f;
// lockPhase_ flips each time this has passed, so a target that is bright only by the blink is
// bright for 0.4 s and dim for 0.4 s.
constexpr float LockBlink = 0.4f;
// Behind the camera a marker is pushed this far out from the gun sight.
constexpr float FarOut = 100000.0f;
// The kinds whose own sensor the lock shows.
constexpr std::uint32_t SensorKinds = ScenarioObject::KindGunTower | ScenarioObject::KindTank |
                                      ScenarioObject::KindCraft | ScenarioObject::KindBomber |
                                      ScenarioObject::KindTorpedoTower;
// A contact counts as active when its Detected flag is set and as passive when only Heard is;
// contacts with neither are left out of the nearest search, and the lock draws them with the
// passive pictures.
constexpr std::uint32_t Active = SonarContact::Detected;
constexpr std::uint32_t Passive = SonarContact::Heard;

// The damage gauge of a shield: 0 intact .. 9 (ratio 0.1 or below).
std::int32_t Gauge(const Shield& shield)
{
    // A shield with maximum 0 counts as ratio 0 and so gives the full gauge 9. Example: strength
    // 35 of 100 gives r 0.35, 10 × 0.65 = 6.5, truncated to 6; a strength above the maximum makes
    // the value negative and the clamp gives 0.
    const float r = shield.maximum != 0 ? static_cast<float>(shield.strength) / static_cast<float>(shield.maximum)
                                        : 0.0f;
    return std::clamp(TruncateToInt(10.0f * (1.0f - r)), 0, 9);
}

} // namespace

void CPIT_MasterHUD::TakeShip()
{
    // Taken anew at the start of every Draw; sensor_ is null whenever ship_ is, so the slot read
    // below never reaches a null ship.
    ship_ = scenario_ != nullptr ? scenario_->Ship() : nullptr;
    sensor_ = ship_ != nullptr ? ship_->Sonar() : nullptr;
    // target_ stays null when there is no sonar, the lock slot is -1 or the slot holds no contact;
    // PlaceLeadMarker reads it.
    target_ = nullptr;
    if (sensor_ != nullptr && ship_->targetLockSlot != -1) {
        const SonarContact* contact = sensor_->LockedContact(ship_->targetLockSlot);
        target_ = contact != nullptr ? contact->object : nullptr;
    }
}

void CPIT_MasterHUD::Draw()
{
    // 1. Ship, sensor, target; 2. the flight values.
    TakeShip();
    if (ship_ == nullptr)
        return;
    // Run before the camera-mode tests, so the flight values are refreshed in every view, also in
    // those that draw nothing.
    UpdateFlightValues();
    // 3. Only the cockpit view draws the HUD; following the own ship shows
    //    the threat alone; every other view leaves the blocks standing.
    const std::int32_t mode = cockpit_->CameraMode();
    if (mode == 1) {
        if (cockpit_->CameraTarget() == ship_)
            DrawThreat();
        return;
    }
    if (mode != 0)
        return;
    // Where these calls share a canvas, a later one paints over an earlier one, so the symbols lie
    // lowest and the frame, energy bar and horizon come last.
    DrawSymbols();
    DrawHeading();
    DrawEndDisplay();
    DrawAlert();
    DrawThreat();
    DrawPause();
    DrawSonarPhase();
    DrawShield();
    DrawBeta();
    DrawDigits();
    DrawMeters();
    DrawContacts();
    DrawFrame();
    DrawEnergyBar();
    DrawHorizon();
}

// --- blinking blocks ---------------------------------------------------------------

void CPIT_MasterHUD::DrawSymbols()
{
    // Without the symbol canvas no block's Draw runs, so the blocks' blink states and times are
    // not advanced either.
    if (!symbol_)
        return;
    for (auto& symbol : symbols_)
        symbol->Draw(*symbol_);
}

void CPIT_MasterHUD::DrawEndDisplay()
{
    const float now = Now();
    // State 1 shows the picture and state 2 leaves it out, each for EndPhase; 0 is off. Started at
    // time 10, the picture shows until the first frame after 11 and is hidden until the first
    // frame after 12; the frame that switches to 2 draws nothing.
    if (endState_ == 1) {
        if (now > endTime_) {
            endState_ = 2;
            endTime_ = now + EndPhase;
        } else if (end_) {
            Put(AutoP, end_.get(), end_->GetWidth() / 2, end_->GetHeight() / 2);
        }
    } else if (endState_ == 2 && now > endTime_) {
        endState_ = 1;
        endTime_ = now + EndPhase;
    }
}

void CPIT_MasterHUD::DrawAlert()
{
    const float now = Now();
    if (alertState_ == 1) {
        if (now > alertTime_) {
            alertState_ = 2;
            alertTime_ = now + AlertPhase;
        } else if (alert_) {
            Put(Alert, alert_.get(), alert_->GetWidth() / 2, alert_->GetHeight() / 2);
        }
    } else if (alertState_ == 2 && now > alertTime_) {
        alertState_ = 1;
        alertTime_ = now + AlertPhase;
        // The sample sounds at the start of each shown phase except the first, since ShowAlert
        // enters state 1 directly; with AlertPhase 0.4 it comes every 0.8 s.
        Play(AlertSample);
    }
    // The voice: in the first frame after the alert came on, then every
    // 15 s while it stays on.
    if ((alertState_ == 1 || alertState_ == 2) && now > alertVoiceTime_) {
        // The next voice is due 15 s after this one; HideAlert leaves this time alone, and
        // ShowAlert sets it to the current time again.
        alertVoiceTime_ = now + AlertVoiceRepeat;
        if (scenario_ != nullptr && scenario_->GetSoundDaemon() != nullptr)
            scenario_->GetSoundDaemon()->OwnVoice(0).Stop();
        Play(AlertVoiceSample);
    }
}

void CPIT_MasterHUD::DrawThreat()
{
    const float now = Now();
    if (threatState_ == 1) {
        if (now > threatTime_) {
            threatState_ = 2;
            threatTime_ = now + ThreatPhase;
            // The frame that ends the shown phase draws nothing, as in the other blocks.
            return;
        }
        // Threat kind 1 picks Threy, any other kind Threa.
        const std::int32_t picture = threatKind_ == 1 ? Threy : Threa;
        // Draw also calls this in camera mode 1 when the camera follows the own ship; there the
        // picture goes onto the letterbox canvas, centred across and 24 pixels down, and without
        // that canvas it is not drawn.
        if (cockpit_->CameraMode() == 0) {
            if (threat_)
                Put(picture, threat_.get(), threat_->GetWidth() / 2, threat_->GetHeight() / 2);
        } else if (Canvas* letterbox = cockpit_->LetterboxCanvas()) {
            Put(picture, letterbox, letterbox->GetWidth() / 2, 24);
        }
    } else if (threatState_ == 2 && now > threatTime_) {
        threatState_ = 1;
        threatTime_ = now + ThreatPhase;
        // As with the alert, the threat sample marks each shown phase after the first.
        Play(ThreatSample);
    }
}

void CPIT_MasterHUD::DrawPause()
{
    // Steady for the whole pause.
    if ((pauseState_ == 1 || pauseState_ == 2) && pause_)
        Put(Pause, pause_.get(), pause_->GetWidth() / 2, pause_->GetHeight() / 2);
}

void CPIT_MasterHUD::ShowAlert()
{
    // A running alert is not restarted, so repeated calls keep its rhythm and its voice timing.
    if (alertState_ != 0)
        return;
    const float now = Now();
    alertState_ = 1;
    alertTime_ = now + AlertPhase;
    // Setting the voice time to now makes the voice play in the first DrawAlert whose time is
    // later than now.
    alertVoiceTime_ = now;
}

void CPIT_MasterHUD::HideAlert()
{
    if (alertState_ == 1 || alertState_ == 2)
        alertState_ = 0;
}

std::int32_t CPIT_MasterHUD::ShowThreat()
{
    // Returns 1 only when this call turned the threat on, and 0 when it was already on.
    if (threatState_ != 0)
        return 0;
    threatState_ = 1;
    threatTime_ = Now() + ThreatPhase;
    return 1;
}

void CPIT_MasterHUD::HideThreat()
{
    if (threatState_ == 1 || threatState_ == 2)
        threatState_ = 0;
}

void CPIT_MasterHUD::ShowPause()
{
    // No time is set, because the pause picture does not blink.
    if (pauseState_ == 0)
        pauseState_ = 1;
}

void CPIT_MasterHUD::HidePause()
{
    if (pauseState_ == 1 || pauseState_ == 2)
        pauseState_ = 0;
}

void CPIT_MasterHUD::StartEndDisplay()
{
    if (endState_ != 0)
        return;
    endState_ = 1;
    endTime_ = Now() + EndPhase;
}

void CPIT_MasterHUD::StopEndDisplay()
{
    if (endState_ == 1 || endState_ == 2)
        endState_ = 0;
}

// --- markers ------------------------------------------------------------------------

void CPIT_MasterHUD::ClipToBox(Vector& p, bool verticalFirst) const
{
    // Moves p, a point in HUD-canvas pixels, along the straight line towards the gun sight a until
    // it lies within clipBox_, one axis at a time: each pass reads p's clip code anew and
    // intersects the segment from a to p with the plane it lies beyond. The left and right planes
    // bound x, and the front and back planes stand for the y bounds. Both moves stay on the line
    // through a, so the direction from the sight is kept.
    const Vector a(static_cast<float>(aimX_), static_cast<float>(aimY_), 0.0f);
    auto across = [&](int lower, int upper, bool horizontal) {
        const int code = clipBox_.ClipCode(p);
        int plane = 0;
        if (horizontal)
            plane = (code & BoundingBox::kLeft) ? lower : (code & BoundingBox::kRight) ? upper : 0;
        else
            plane = (code & BoundingBox::kBack) ? upper : (code & BoundingBox::kFront) ? lower : 0;
        // Inside on this axis: p stays where it is.
        if (plane == 0)
            return;
        Vector out = p;
        float t = 0.0f;
        clipBox_.IntersectPlane(plane, a, p, out, t);
        p = out;
    };
    if (verticalFirst) {
        across(BoundingBox::kFront, BoundingBox::kBack, false);
        across(BoundingBox::kLeft, BoundingBox::kRight, true);
    } else {
        across(BoundingBox::kLeft, BoundingBox::kRight, true);
        across(BoundingBox::kFront, BoundingBox::kBack, false);
    }
}

void CPIT_MasterHUD::PlacePointMarker(const Vector& cameraPoint, const ProjectedVertex& screen, std::int32_t& x,
                                      std::int32_t& y) const
{
    // ViewScale scales the projected y, and hx and hy turn screen places into places on the HUD
    // canvas; both are 0 without a canvas.
    const float k = ViewScale();
    const float hx = hud_ ? static_cast<float>(hud_->GetX()) : 0.0f;
    const float hy = hud_ ? static_cast<float>(hud_->GetY()) : 0.0f;
    Vector p;
    // The camera's y is the depth, so 0 and above count as in front.
    if (cameraPoint.y >= 0.0f) {
        // 1. In front: the projection, moved onto the border along the line
        //    from the gun sight when it lies outside.
        p.Set(screen.x - hx, screen.y * k + viewTop_ - hy, 0.0f);
        ClipToBox(p, false);
    } else {
        // 2. Behind: the point mirrored in front at depth 1 gives the
        //    direction from the gun sight, pushed far out and then onto
        //    the border, vertically first.
        ProjectedVertex s{};
        if (cockpit_ != nullptr && cockpit_->Camera() != nullptr)
            cockpit_->Camera()->Project(Vector(cameraPoint.x, 1.0f, cameraPoint.z), s);
        const float ax = static_cast<float>(aimX_), ay = static_cast<float>(aimY_);
        p.Set(s.x - hx, s.y * k - hy, 0.0f);
        // Scaling the offset from the sight by 100000 carries any point that is not exactly on the
        // sight far outside the box, so ClipToBox leaves it on the border in its direction.
        // Example: an offset of (3, -1) becomes (300000, -100000). A point exactly on the sight
        // stays there.
        p.Set(ax + (p.x - ax) * FarOut, ay + (p.y - ay) * FarOut, 0.0f);
        ClipToBox(p, true);
    }
    // (Held within the pixel range: the markers are drawn at offsets from
    // these places.)
    x = TruncateToPixels(p.x);
    y = TruncateToPixels(p.y);
}

void CPIT_MasterHUD::PlaceContactMarker(std::int32_t contact, std::int32_t& x, std::int32_t& y) const
{
    // (0, 0) is also the result for an unknown contact or one without an object, and DrawLock's
    // border test takes it as the left edge.
    x = y = 0;
    if (sensor_ == nullptr || contact < 0 || contact >= sensor_->contactCount)
        return;
    const ScenarioObject* object = sensor_->Contact(contact).object;
    if (object == nullptr)
        return;
    const ViewRecord& view = object->view;
    const ProjectedVertex screen{view.screenPoint.x, view.screenPoint.y, view.screenPoint.z};
    PlacePointMarker(view.viewPosition, screen, x, y);
}

std::int32_t CPIT_MasterHUD::ContactNearestAim() const
{
    // Falls back to the scenario ship's sonar, so this also works before TakeShip has set sensor_.
    SonarSensor* sensor = sensor_;
    if (sensor == nullptr && scenario_ != nullptr && scenario_->Ship() != nullptr)
        sensor = scenario_->Ship()->Sonar();
    if (sensor == nullptr || !hud_)
        return -1;
    const float k = ViewScale();
    const float hx = static_cast<float>(hud_->GetX()), hy = static_cast<float>(hud_->GetY());
    float best = NearestStart;
    std::int32_t result = -1;
    // The distance is squared, measured in HUD-canvas pixels between the contact's screen place
    // and the gun sight. Only active or passive contacts in front are taken. Example: dx 30 and dy
    // 40 give 2500.
    for (std::int32_t i = 0; i < sensor->contactCount; ++i) {
        const SonarContact& contact = sensor->Contact(i);
        if ((contact.flags & (Active | Passive)) == 0 || contact.object == nullptr)
            continue;
        const ViewRecord& view = contact.object->view;
        if (!(view.viewPosition.y > 0.0f))
            continue;
        const float dx = (view.screenPoint.x - hx) - static_cast<float>(aimX_);
        const float dy = (view.screenPoint.z * k + viewTop_ - hy) - static_cast<float>(aimY_);
        const float d = dx * dx + dy * dy;
        // On equal distances the earlier contact stays.
        if (d < best) {
            best = d;
            result = i;
        }
    }
    // Even a picked contact gives -1 when the best distance exceeds NearestLimit.
    return best > NearestLimit ? -1 : result;
}

void CPIT_MasterHUD::DrawContacts()
{
    if (!hud_ || sensor_ == nullptr)
        return;
    Canvas& c = *hud_;
    const float k = ViewScale();
    const float hx = static_cast<float>(c.GetX()), hy = static_cast<float>(c.GetY());
    ScenarioObject* navigation = scenario_->NavigationTarget();
    // 1. The sonar contacts in front of the camera, at their unclamped
    //    places (the canvas clips).
    for (std::int32_t i = 0; i < sensor_->contactCount; ++i) {
        const SonarContact& contact = sensor_->Contact(i);
        ScenarioObject* object = contact.object;
        if (object == nullptr)
            continue;
        const bool isNavpoint = (object->kind & ScenarioObject::KindNavpoint) != 0;
        // The locked target is drawn by DrawLock instead, unless it is a navpoint, which is drawn
        // here as well.
        if (object == target_ && !isNavpoint)
            continue;
        const ViewRecord& view = object->view;
        // Contacts behind the camera get no sonar marker here; only the lock and turret markers
        // are held on the border.
        if (!(view.viewPosition.y > 0.0f))
            continue;
        const std::int32_t x = TruncateToPixels(view.screenPoint.x - hx);
        const std::int32_t y = TruncateToPixels(view.screenPoint.z * k + viewTop_ - hy);
        if (isNavpoint) {
            // Among the navpoints, only the current navigation target is shown.
            if (object != navigation)
                continue;
            Put(Way1, &c, x, y);
            // The point's name above it, in the third font, placed with the
            // measures of the canvas's own font.
            const Font* own = c.GetFont();
            const std::int32_t charWidth = own != nullptr ? own->GetCharWidth() : 0;
            const std::int32_t lineHeight = own != nullptr ? own->GetLineHeight() : 0;
            // The cursor starts two and a half character widths left of the point and one line
            // plus 2 pixels above the waypoint picture; with width 8 and x 100, the name starts at
            // x 80.
            c.SetCursor(x - 5 * charWidth / 2, y - PictureHeight(Way1) / 2 - lineHeight - 2);
            if (object->squadron != nullptr) {
                c.SetFont(cockpit_->FontName(2).CStr());
                c.Print(object->squadron->Name());
                // Afterwards the canvas gets the first font, whatever font it had before.
                c.SetFont(cockpit_->FontName(0).CStr());
            }
            continue;
        }
        const bool identified = (contact.flags & SonarContact::PartyKnown) != 0;
        // Unidentified contacts count as attitude 0, and only attitudes 0 and 2 have pictures.
        const std::int32_t r = identified ? scenario_->Attitude(object->party, ScenarioObject::PlayerParty) : 0;
        std::int32_t picture = -1;
        // Active: unknown or 0 gives ScnAg, and 2 gives ScnAr. Passive: unknown also gives ScnAg,
        // a known 0 gives ScnPg and 2 gives ScnPr. Other attitudes draw nothing.
        if (contact.flags & Active)
            picture = !identified || r == 0 ? ScnAg : r == 2 ? ScnAr : -1;
        else if (contact.flags & Passive)
            picture = !identified ? ScnAg : r == 0 ? ScnPg : r == 2 ? ScnPr : -1;
        if (picture >= 0)
            Put(picture, &c, x, y);
    }
    // 2. The gun sight.
    Put(Targ, &c, aimX_, aimY_);
    // 3. The turrets' targets.
    for (std::int32_t slot = 0; slot < 2; ++slot) {
        const Weapon_Turret* turret = ship_->Turret(slot);
        if (turret == nullptr || turret->lockSlot == -1)
            continue;
        const SonarContact* locked = sensor_->LockedContact(turret->lockSlot);
        if (locked == nullptr)
            continue;
        std::int32_t x = 0, y = 0;
        PlaceContactMarker(sensor_->LockSlot(turret->lockSlot).contact, x, y);
        Put(Turr, &c, x, y);
    }
    // 4. The lock.
    if (ship_->targetLockSlot != -1)
        DrawLock();
}

void CPIT_MasterHUD::DrawLock()
{
    Canvas& c = *hud_;
    const float now = Now();
    // 1. The lock marker's blink.
    if (now > lockBlinkTime_) {
        lockBlinkTime_ = now + LockBlink;
        lockPhase_ = lockPhase_ == 0 ? 1 : 0;
    }
    // 2. The contact of the slot.
    const SonarContact* contact = sensor_->LockedContact(ship_->targetLockSlot);
    const std::int32_t index = sensor_->LockSlot(ship_->targetLockSlot).contact;
    if (contact == nullptr || contact->object == nullptr) {
        return;
    }
    ScenarioObject& target = *contact->object;
    const std::uint32_t flags = contact->flags;
    std::int32_t x = 0, y = 0;
    PlaceContactMarker(index, x, y);
    const std::int32_t w = c.GetWidth(), h = c.GetHeight();
    // 3. On the border an arrow instead of the marker and its texts.
    std::int32_t arrow = -1;
    // An edge place means the marker was held on the border, or, at x 0, that the contact could
    // not be placed. The edges are tested left, top, right, bottom, so a corner takes the first
    // that matches.
    if (x == 0)
        arrow = ArrL;
    else if (y == 0)
        arrow = ArrU;
    else if (x == w - 1)
        arrow = ArrR;
    else if (y == h - 1)
        arrow = ArrD;
    if (arrow >= 0) {
        Put(arrow, &c, x, y);
        // The lead marker is still drawn with the arrow; only the marker's texts, icons and gauges
        // are left out.
        DrawLead();
        return;
    }
    // 4. The marker: active or passive, the magazine's complete lock, and
    //    bright when the party is known and not neutral, or in the blink.
    const Weapon_TorpedoMagazine* magazine = ship_->Magazine();
    const bool magazineLocked = magazine != nullptr && magazine->lockState == Weapon_TorpedoMagazine::Locked;
    const bool identified = (flags & SonarContact::PartyKnown) != 0;
    const std::int32_t r = identified ? scenario_->Attitude(target.party, ScenarioObject::PlayerParty) : 0;
    // A known target with an attitude other than 0 stays bright; any other target is bright only
    // in blink phase 1, so it flashes every 0.4 s.
    const bool bright = (identified && r != 0) || lockPhase_ == 1;
    std::int32_t marker;
    // Bright markers use LocAr or LocPr once the magazine's lock is complete and LocAa or LocPa
    // before that; dim ones are always LocAg or LocPg.
    if (flags & Active)
        marker = !bright ? LocAg : magazineLocked ? LocAr : LocAa;
    else
        marker = !bright ? LocPg : magazineLocked ? LocPr : LocPa;
    Put(marker, &c, x, y);
    // b and q are half the marker's width and height. Since pictures are placed by their centres,
    // the side icons sit 3 pixels left of the marker's edge, the sensor icon level with its top
    // and the range icon level with its bottom.
    const std::int32_t b = PictureWidth(marker) / 2;
    const std::int32_t q = PictureHeight(marker) / 2;
    // 5. The target's own sensor.
    if ((flags & (Active | Passive)) != 0 && (target.kind & SensorKinds) != 0) {
        const OrderSensor* own = target.OwnSensor();
        const std::int32_t kind = own != nullptr ? own->kind : -1;
        // Only own-sensor kinds 0 to 2 have an icon, Sens0 to Sens0 + 2; a target without a sensor
        // gives -1 and no icon.
        if (kind >= 0 && kind <= 2) {
            const std::int32_t icon = Sens0 + kind;
            Put(icon, &c, x - b - 3 - PictureWidth(icon) / 2, y - q + PictureHeight(icon) / 2);
        }
    }
    // 6. Within the gun's range.
    const float d = target.view.viewDistance2;
    const Weapon_Gun* gun = ship_->Gun();
    const float range = gun != nullptr ? gun->GetShotRange() : 0.0f;
    // Squares are compared, so no root is needed; without a gun the range is 0 and the mark never
    // shows. Example: range 500 gives 250000, which is above a d of 200000, so InRag is drawn.
    if (range * range > d)
        Put(InRag, &c, x - b - 3 - PictureWidth(InRag) / 2, y + q - PictureHeight(InRag) / 2);
    // 7. The damage gauges; a module block shows its cargo ship's.
    if (flags & SonarContact::Detail) {
        const ScenarioObject* shielded = &target;
        // For a module block in a squadron, the squadron's first member supplies the shields.
        if ((target.kind & ScenarioObject::KindModuleBlock) != 0 && target.squadron != nullptr &&
            target.squadron->Member(0) != nullptr)
            shielded = target.squadron->Member(0);
        // Both gauges run from 0 to 9, so Inte0 + i and Eemp0 + j stay within ten pictures each.
        const std::int32_t i = Gauge(shielded->defense.Kinetic(0));
        const std::int32_t j = Gauge(shielded->defense.Shock(0));
        Put(Inte0 + i, &c, x + b + 3, y);
        // The second gauge starts one gauge width plus 2 pixels to the right of the first.
        Put(Eemp0 + j, &c, x + b + 3 + PictureWidth(Inte0) + 2, y);
    }
    // 8. The texts of an active contact, centred on the marker.
    if (flags & Active) {
        const Font* font = c.GetFont();
        const std::int32_t lineHeight = font != nullptr ? font->GetLineHeight() : 0;
        std::string name = NoSquadronText;
        if (target.squadron != nullptr)
            name = std::string(target.squadron->Name().CStr()).substr(0, 30);
        // The name is centred above the marker, one line plus 3 pixels over its top edge.
        c.SetCursor(x - c.TextWidth(name.c_str()) / 2, y - q - lineHeight - 3);
        c.PrintText(name.c_str());
        // The distance in metres (D / 1024 is metres squared), and the
        // seconds of a torpedo lock still in progress.
        const bool locking = magazine != nullptr && magazine->lockState == Weapon_TorpedoMagazine::Locking;
        // The lock time is passed only while the magazine is still locking; otherwise it is 0 and
        // no time is printed.
        const std::string below = LockTextBelow(d, locking, locking ? magazine->GetLockTimeLeft() : 0.0f);
        c.SetCursor(x - c.TextWidth(below.c_str()) / 2, y + q + 3);
        c.PrintText(below.c_str());
    }
    // 9. The lead marker.
    DrawLead();
}

std::string CPIT_MasterHUD::LockTextBelow(float squaredDistance, bool locking, float lockTimeLeft)
{
    // D / 1024 is metres squared.
    const float m = squaredDistance * 0.0009765625f;
    // Example: D = 10240000 gives m = 10000 and a root of 100, so the text is "100M".
    std::string text = m != 0.0f ? std::to_string(TruncateToInt(std::sqrt(m))) + "M" : std::string("0M");
    if (locking) {
        // The time is counted in sixtieths of a second. Example: 2.5 s gives t 150, shown as 150 /
        // 60 = 2 followed by the first digit of 150 % 60 = 30, so the text gets "  2:3s". A t of 0
        // or less adds nothing.
        const std::int32_t t = TruncateToInt(lockTimeLeft * 60.0f);
        if (t > 0)
            text += "  " + std::to_string(t / 60) + ":" + std::to_string(t % 60).substr(0, 1) + "s";
    }
    return text;
}

bool CPIT_MasterHUD::PlaceLeadMarker(std::int32_t& x, std::int32_t& y) const
{
    // Uses target_ from TakeShip, which comes from the same lock slot DrawLock reads. Returns
    // false without a target, camera or ship, and then nothing is drawn.
    const ScenarioObject* target = target_;
    const PerspectiveCamera* camera = cockpit_ != nullptr ? cockpit_->Camera() : nullptr;
    if (target == nullptr || camera == nullptr || ship_ == nullptr)
        return false;
    const ModelNode& node = target->Node();
    Vector aim = node.position;
    if (target->HasBaseOrigin())
        aim.z += 0.5f * node.radius;
    const Weapon_Gun* gun = ship_->Gun();
    const float v = gun != nullptr ? gun->GetShotVelocity() : 0.0f;
    Vector meet = aim;
    float time = 0.0f;
    // The shot leaves the ship's position at the gun's velocity, which is 0 without a gun. When
    // IntersectRaySphere does not return 1, there is no meeting point and the marker goes on the
    // target itself.
    if (scenario_->Steering().IntersectRaySphere(ship_->Node().position, v, aim, node.velocity, meet, time) != 1)
        meet = aim;
    // The meeting point is moved into camera space, as an offset from the camera turned by the
    // inverse rotation, so y becomes the depth that PlacePointMarker tests.
    const Vector cameraPoint = camera->inverseRotation.Apply(meet - camera->position);
    ProjectedVertex s{};
    camera->Project(cameraPoint, s);
    PlacePointMarker(cameraPoint, s, x, y);
    return true;
}

void CPIT_MasterHUD::DrawLead()
{
    std::int32_t x = 0, y = 0;
    // DrawLead is only called from DrawLock, which has already relied on hud_.
    if (PlaceLeadMarker(x, y))
        Put(AimH, hud_.get(), x, y);
}

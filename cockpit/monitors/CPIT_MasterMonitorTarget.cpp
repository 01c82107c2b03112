// The master monitor's target page: the target's 3D view or ship picture,
// its name, kind and status lines.
#include "cockpit/monitors/CPIT_MasterMonitor.h"

#include "base/strings/TextString.h"
#include "cockpit/Cockpit.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/SpanMask.h"
#include "display/images/Image.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/raster/RasterState.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "mission/armament/Armament.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/sensors/OrderSensor.h"
#include "mission/shared/FightText.h"
#include "mission/squadrons/Squadron.h"
#include "mission/steering/SteeringHelper.h"
#include "ship/player/SOB_Player.h"
#include "ship/sonar/SonarSensor.h"
#include "ship/weapons/WeaponPrototypeTables.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Indices into the FightText table for the target page's title, cargo label, unknown name and
// not-identified text.
constexpr int TextTargetTitle = 27;
constexpr int TextCargo = 28;
constexpr int TextUnknownName = 25;
constexpr int TextNotIdentified = 26;

// A sonar record with either flag counts the target as seen, which gates its name and the values
// of the left column.
constexpr std::uint32_t SeenFlags = SonarContact::Detected | SonarContact::Heard;
// The kinds shown as a picture of their ship instead of a 3D view.
constexpr std::uint32_t PictureKinds = ScenarioObject::KindCargoShip | ScenarioObject::KindModuleBlock;
// Sprites that turn to face the camera.
constexpr std::uint32_t SpriteKinds = ScenarioObject::KindShot | ScenarioObject::KindExplosion |
                                      ScenarioObject::KindBubble | ScenarioObject::KindDebris |
                                      ScenarioObject::KindTrash;
// The torpedo variants count their prototype from 61.
constexpr std::int32_t FirstTorpedoVariant = 61;
// World units per metre; 3.6 km/h per m/s.
constexpr float UnitsPerMetre = 32.0f;

// Keeps at most length characters of the text; a shorter text is kept whole.
std::string Cut(const TextString& text, std::size_t length)
{
    return std::string(text.CStr()).substr(0, length);
}

std::string Number(std::int32_t value)
{
    return std::to_string(value);
}

} // namespace

// Maps a cargo ship type to a slot of the seven ship pictures, e.g. 72 gives 0, 86 gives 2, and 90
// or the -1 passed for a target without a squadron gives -1.
std::int32_t CPIT_MasterMonitor::ShipPictureIndex(std::int32_t shipType)
{
    if (shipType >= 68 && shipType <= 77)
        return 0; // shpcontf
    switch (shipType) {
    case 78:
        return 1; // shpseaco
    case 79:
    case 86:
        return 2; // shptrito
    case 80:
    case 87:
        return 3; // shppolar
    case 81:
    case 91:
        return 4; // shpinder
    case 82:
    case 85:
        return 5; // shpbiont
    case 83:
    case 84:
        return 6; // shpbfm
    default:
        return -1;
    }
}

void CPIT_MasterMonitor::DrawNoTarget()
{
    const FightText texts;
    const std::int32_t left = NormalCockpit() ? 0 : 8;
    const std::int32_t right = rect_.Width() - (NormalCockpit() ? 0 : 8);
    Centred(4, texts[TextTargetTitle]);
    const char* lefts[4] = {"D:---", "H:---", "V:---", "N:---"};
    for (int i = 0; i < 4; ++i) {
        canvas_->SetCursor(left, 32 + 12 * i);
        canvas_->PrintText(lefts[i]);
    }
    const char* rights[3] = {"R:----", "G:----", "T:----"};
    for (int i = 0; i < 3; ++i) {
        canvas_->SetCursor(right - canvas_->TextWidth(rights[i]), 32 + 12 * i);
        canvas_->PrintText(rights[i]);
    }
    const TextString bottom = texts[TextCargo] + "-------";
    Centred(rect_.Height() - 12, bottom);
}

// Picture kinds always get their texts; 3D-view kinds can lose them to the damage roll, which
// leaves a frame with the view but no texts.
void CPIT_MasterMonitor::DrawTargetPage()
{
    const SOB_Player* ship = scenario_->Ship();
    ScenarioObject* target = ship != nullptr ? ship->CurrentTarget() : nullptr;
    if (target == nullptr) {
        DrawNoTarget();
        return;
    }
    // The flags of the sonar's record of the target (0 when it lists none).
    std::uint32_t flags = 0;
    // Takes the first sonar record that points at the target; with no sonar or no record the flags
    // stay 0, so every value prints as question marks or dashes.
    if (const SonarSensor* sonar = ship->Sonar())
        for (std::int32_t i = 0; i < sonar->contactCount; ++i)
            if (sonar->Contact(i).object == target) {
                flags = sonar->Contact(i).flags;
                break;
            }
    const bool picture = (target->kind & PictureKinds) != 0;
    if (picture) {
        const Squadron* squadron = target->squadron;
        // The picture is drawn at the observation canvas origin; a null image draws nothing and
        // the texts still follow.
        if (Image* image = ShipPicture(ShipPictureIndex(squadron != nullptr ? squadron->CargoShipType() : -1)))
            image->Draw(*observation_, 0, 0);
    } else {
        if (target->Node().GetModel() != nullptr)
            DrawTargetView(*target);
        // A damaged display drops the texts of this frame.
        if (static_cast<float>(Rand()) / 32768.0f > pictureProbability_)
            return;
    }
    DrawTargetTexts(*target, flags);
}

// The target camera starts at the cockpit camera, looks along the line to the target and is then
// moved onto that line behind the target: with radius 10, 20 units back, or for a base-origin
// target 15 back and 5 up.
void CPIT_MasterMonitor::DrawTargetView(ScenarioObject& target)
{
    PerspectiveCamera& camera = *targetCamera_;
    const PerspectiveCamera& cockpitCamera = *cockpit_->Camera();
    ModelNode& node = target.Node();
    // From the cockpit camera toward the target, set back two radii (a
    // standing kind one and a half, and half a radius up).
    camera.position = cockpitCamera.position;
    Vector d = node.position - camera.position;
    d.Normalize();
    // Heading and pitch come from the normalised direction; roll is copied so the view tilts like
    // the cockpit.
    d.GetDirection(camera.heading, camera.pitch);
    camera.roll.Assign(cockpitCamera.roll);
    const float r = node.radius;
    if (target.HasBaseOrigin()) {
        camera.position = node.position - d * (1.5f * r);
        camera.position.z += 0.5f * r;
    } else {
        camera.position = node.position - d * (2.0f * r);
    }
    camera.UpdateView();
    // Sprites face the camera for this draw only.
    const bool sprite = (target.kind & SpriteKinds) != 0;
    Angle heading, pitch;
    // The sprite's own angles are saved before it is turned to the target camera and are restored
    // below; without that it would keep the camera-facing angles in the scene.
    if (sprite) {
        heading.Assign(node.heading);
        pitch.Assign(node.pitch);
        node.TakeCameraAngles(camera);
        node.UpdateTransform(1);
    }
    VECT& vect = RenderContext();
    RasterState& raster = GetRasterState();
    // The shading, texture and affine settings are saved so the cockpit's own rendering after this
    // draw sees them unchanged.
    const std::int32_t shading = raster.shadingMode;
    const std::int32_t texture = raster.textureMode;
    const std::int32_t affine = vect.affineMapping;
    vect.rasterView.SetCamera(&camera);
    SetRasterShadingMode(1);
    // The texturing switch as a Perspective other than 1 sets it.
    vect.affineMapping = 1;
    // An independent damage roll: the view is drawn only when it passes, after the observation
    // canvas attachment's rows are reset.
    if (static_cast<float>(Rand()) / 32768.0f <= pictureProbability_) {
        observation_->Attachment()->ResetRows();
        node.Draw(camera);
    }
    SetRasterShadingMode(shading);
    SetRasterTextureMode(texture);
    vect.affineMapping = affine;
    // The raster view must be pointed back at the cockpit camera, or the next scene render would
    // use the target camera.
    vect.rasterView.SetCamera(cockpit_->Camera());
    if (sprite) {
        node.heading.Assign(heading);
        node.pitch.Assign(pitch);
        node.UpdateTransform(1);
    }
}

// Everything beyond the title depends on the sonar flags: seen gates the name and the left values,
// Extra2 the kind line, Extra1 and an armed kind the right column.
void CPIT_MasterMonitor::DrawTargetTexts(ScenarioObject& target, std::uint32_t flags)
{
    const FightText texts;
    const bool seen = (flags & SeenFlags) != 0;
    const Squadron* squadron = target.squadron;
    // 6. The name: the squadron's, a torpedo's prototype, or the unknown.
    if (seen) {
        std::string name;
        if (squadron != nullptr) {
            // The squadron's text, cut to 30 characters, wins; a torpedo without a squadron uses
            // its prototype, e.g. subKind 63 reads entry 2 when it lies below TorpedoCount.
            name = Cut(squadron->infoText, 30);
        } else if ((target.kind & ScenarioObject::KindTorpedo) != 0 &&
                   target.subKind - FirstTorpedoVariant >= 0 &&
                   target.subKind - FirstTorpedoVariant < WeaponPrototypeTables::TorpedoCount) {
            const auto& prototype =
                WeaponPrototypeTables::Instance().torpedo[static_cast<std::size_t>(target.subKind - FirstTorpedoVariant)];
            name = Cut(prototype.longname, 28);
        } else {
            name = texts[TextUnknownName].CStr();
        }
        // Parties 0 to 9 with a non-zero attitude toward party 8 are printed in the highlight
        // font, which is switched back at once.
        const bool hostile = target.party >= 0 && target.party <= 9 && scenario_->Attitude(target.party, 8) != 0;
        if (hostile)
            UseHighlightFont();
        Centred(4, name.c_str());
        if (hostile)
            UseNormalFont();
    }
    // 7. The kind and its state.
    if ((flags & SonarContact::Extra2) != 0) {
        TextString kindName;
        if (scenario_->Steering().KindName(kindName, target))
            Centred(16, Cut(kindName, 30).c_str());
    }
    // 8. The left column.
    const std::int32_t left = NormalCockpit() ? 0 : 8;
    const float s = target.view.viewDistance2;
    std::string distance = "D:???", height = "H:???", speed = "V:???", noise = "N:???";
    if (seen && s != 0.0f) {
        distance = "D:" + Number(TruncateToInt(std::sqrt(s / 1024.0f))) + "M";
        const Surface* surface = scenario_->GetSurface();
        const ModelNode& node = target.Node();
        float ground = 0.0f;
        if (surface != nullptr && surface->Query().HeightData() != nullptr) {
            const std::int32_t h = surface->Query().HeightAt(TruncateToInt(node.position.x * surface->FixedFactors().x),
                                                             TruncateToInt(node.position.y * surface->FixedFactors().y));
            // The ground under the target is a height sample scaled by the surface's z scale over
            // 65536; without a surface or height data it stays 0.
            ground = static_cast<float>(h) * surface->Scale().z / 65536.0f;
        }
        // Height above ground is floored at 1, so 0.5 m prints "H:1M".
        height = "H:" + Number(std::max(TruncateToInt((node.position.z - ground) / UnitsPerMetre), 1)) + "M";
    }
    if (seen) {
        // Speed 320 gives 320 / 32 * 3.6 = 36, printed as "V:36KMH"; noise 5000 gives "N:10".
        speed = "V:" + Number(TruncateToInt(target.Node().speed / UnitsPerMetre * 3.6f)) + "KMH";
        noise = "N:" + Number(TruncateToInt(target.noise * 0.002f));
    }
    const std::string lefts[4] = {distance, height, speed, noise};
    for (int i = 0; i < 4; ++i) {
        canvas_->SetCursor(left, 32 + 12 * i);
        canvas_->PrintText(lefts[i].c_str());
    }
    // 9. The right column: for the armed kinds, the sensor's range, the gun
    //    of the object's armament (not for the torpedo tower) and its
    //    torpedo while any is left (not for the gun tower and the tank).
    const std::uint32_t gunKinds = ScenarioObject::KindGunTower | ScenarioObject::KindTank |
                                   ScenarioObject::KindCraft | ScenarioObject::KindBomber;
    const std::uint32_t torpedoKinds =
        ScenarioObject::KindCraft | ScenarioObject::KindBomber | ScenarioObject::KindTorpedoTower;
    std::string range = "R:----", gun = "G:----", torpedo = "T:----";
    // The range also needs the Detected flag and a sensor of the target's own; otherwise it keeps
    // its dashes.
    if ((flags & SonarContact::Extra1) != 0 && (target.kind & (gunKinds | torpedoKinds)) != 0) {
        if ((flags & SonarContact::Detected) != 0)
            if (const OrderSensor* sensor = target.OwnSensor())
                range = "R:" + Number(TruncateToInt(sensor->baseRange / UnitsPerMetre)) + "M";
        if (const Armament* armament = target.OwnArmament()) {
            // The indices come from the scenario's squadron entries unchecked:
            // one outside its table reads as no weapon instead of beyond it.
            const auto& tables = WeaponPrototypeTables::Instance();
            // The gun is shown only for gun kinds, the torpedo only for torpedo kinds with at
            // least one torpedo left.
            if ((target.kind & gunKinds) != 0 && armament->gun >= 0 && armament->gun < WeaponPrototypeTables::GunCount)
                gun = "G:" + Cut(tables.gun[static_cast<std::size_t>(armament->gun)].shortname, 28);
            if ((target.kind & torpedoKinds) != 0 && armament->torpedoes > 0 && armament->torpedo >= 0 &&
                armament->torpedo < WeaponPrototypeTables::TorpedoCount)
                torpedo = "T:" + Cut(tables.torpedo[static_cast<std::size_t>(armament->torpedo)].shortname, 28);
        }
    }
    const std::int32_t right = rect_.Width() - (NormalCockpit() ? 0 : 8);
    const std::string rights[3] = {range, gun, torpedo};
    for (int i = 0; i < 3; ++i) {
        // Each right entry is right-aligned by subtracting its printed width from the right edge.
        canvas_->SetCursor(right - canvas_->TextWidth(rights[i].c_str()), 32 + 12 * i);
        canvas_->PrintText(rights[i].c_str());
    }
    // 10. The cargo, once identified.
    TextString bottom = texts[TextCargo];
    if (target.identified != 0) {
        if ((flags & SonarContact::Detected) != 0 && squadron != nullptr)
            bottom += Cut(squadron->cargoText, 25).c_str();
        else
            bottom += "???";
    } else {
        bottom += texts[TextNotIdentified];
    }
    Centred(rect_.Height() - 12, bottom);
}

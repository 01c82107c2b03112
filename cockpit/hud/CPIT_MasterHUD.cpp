// The head-up display's description, pictures and the instrument blocks
// that show the ship's own state.
#include "cockpit/hud/CPIT_MasterHUD.h"

#include "base/description/DescriptionReader.h"
#include "base/math/Saturating.h"
#include "cockpit/Cockpit.h"
#include "cockpit/hud/HUDSymbolBlock.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/Font.h"
#include "display/images/Image.h"
#include "display/images/Image_Rle16.h"
#include "display/images/ResourceLibrary.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/math/PixelPlace.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/raster/ProjectedVertex.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundDaemon.h"
#include "mission/squadrons/Squadron.h"
#include "mission/steering/SteeringHelper.h"
#include "mission/zones/SquadronNavpoint.h"
#include "ship/engine/SOB_Engine.h"
#include "ship/player/SOB_Player.h"
#include "ship/sonar/SonarSensor.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// 1/pi and the degrees of a half turn, as the display converts in single
// precision.
constexpr float InversePi = 0.31830987f;
constexpr float HalfTurn = 180.0f;
// World units to metres.
constexpr float Metre = 0.03125f;
// A point straight ahead and very far: its projection is the aim point and
// the horizon's centre.
constexpr float FarAhead = 1073741824.0f;

const char* const kPictureNames[CPIT_MasterHUD::PictureCount] = {
    "hudtarg", "hudturr", "hudlocpa", "hudlocaa", "hudlocpr", "hudlocar", "hudlocpg", "hudlocag", "hudaimh",
    "hudedgtl", "hudedgtr", "hudedgbl", "hudedgbr",
    "hudpoi4",
    "hudhead", "hudpoi3",
    "hudbeta", "hudpoi1", "hudpoi2",
    "hudmet",
    "hudkmet",
    "hudarru", "hudarrr", "hudarrd", "hudarrl",
    "hudenerg",
    "hudactou", "hudactbo",
    "hudautop",
    "hudshie1", "hudshie2", "hudshie3", "hudshie4", "hudshie5", "hudshie6", "hudshie7", "hudshie8", "hudshie9",
    "hudinte0", "hudinte1", "hudinte2", "hudinte3", "hudinte4", "hudinte5", "hudinte6", "hudinte7", "hudinte8",
    "hudinte9",
    "hudeemp0", "hudeemp1", "hudeemp2", "hudeemp3", "hudeemp4", "hudeemp5", "hudeemp6", "hudeemp7", "hudeemp8",
    "hudeemp9",
    "hudsens0", "hudsens1", "hudsens2",
    "hudinrag", "hudway1", "hudalert", "hudthrea", "hudthrey", "hudpause", "hudscnpg", "hudscnag", "hudscnpb",
    "hudscnab", "hudscnpr", "hudscnar",
};

// Whole degrees of an angle in radians, truncated, for a scale drawn at
// pixels a degree (held within the pixel range: the angle of a ship whose
// description sent it beyond every number is none).
std::int32_t Degrees(float radians)
{
    return TruncateToPixels(radians * InversePi * HalfTurn);
}

} // namespace

const char* CPIT_MasterHUD::PictureName(std::int32_t picture)
{
    return picture >= 0 && picture < PictureCount ? kPictureNames[picture] : "";
}

CPIT_MasterHUD::CPIT_MasterHUD(Cockpit* cockpit)
    : cockpit_(cockpit), scenario_(cockpit != nullptr ? cockpit->GetScenario() : nullptr)
{
    // The marker clip box is set by the description; until then it is the
    // box's own.
    clipBox_.PlaneMask = BoundingBox::kLeft | BoundingBox::kRight | BoundingBox::kFront | BoundingBox::kBack;
}

CPIT_MasterHUD::~CPIT_MasterHUD()
{
    for (PersistentObject*& resource : resources_) {
        if (resource != nullptr)
            ImageLibrary().Release(resource);
        resource = nullptr;
    }
}

float CPIT_MasterHUD::Now() const
{
    return scenario_ != nullptr ? scenario_->Time() : 0.0f;
}

float CPIT_MasterHUD::ViewScale() const
{
    return cockpit_ != nullptr && cockpit_->ViewMode() != 0 ? 2.0f : 1.0f;
}

Image* CPIT_MasterHUD::GetPicture(std::int32_t picture) const
{
    return picture >= 0 && picture < PictureCount ? pictures_[static_cast<std::size_t>(picture)] : nullptr;
}

namespace {
bool gMarkersLeftOut = false;
} // namespace

void CPIT_MasterHUD::LeaveOutTargetMarkers(bool leftOut)
{
    gMarkersLeftOut = leftOut;
}

bool CPIT_MasterHUD::IsTargetMarker(std::int32_t picture)
{
    return (picture >= LocPa && picture <= AimH) || (picture >= ArrU && picture <= ArrL);
}

void CPIT_MasterHUD::Put(std::int32_t picture, Canvas* canvas, std::int32_t x, std::int32_t y) const
{
    if (gMarkersLeftOut && IsTargetMarker(picture))
        return;
    // Mended: a picture the image library could not supply is left out.
    Image* image = GetPicture(picture);
    if (image != nullptr && canvas != nullptr)
        image->Draw(*canvas, x, y);
}

std::int32_t CPIT_MasterHUD::PictureWidth(std::int32_t picture) const
{
    const Image* image = GetPicture(picture);
    return image != nullptr ? image->Width() : 0;
}

std::int32_t CPIT_MasterHUD::PictureHeight(std::int32_t picture) const
{
    const Image* image = GetPicture(picture);
    return image != nullptr ? image->Height() : 0;
}

HUDSymbolBlock* CPIT_MasterHUD::Symbol(std::int32_t i) const
{
    return i >= 0 && i < SymbolCount ? symbols_[static_cast<std::size_t>(i)].get() : nullptr;
}

void CPIT_MasterHUD::Take(std::int32_t first, std::int32_t last)
{
    for (std::int32_t i = first; i <= last; ++i) {
        const std::string name = std::string("cockpit\\") + kPictureNames[i] + ".img";
        PersistentObject* resource = ImageLibrary().Get(name.c_str());
        resources_[static_cast<std::size_t>(i)] = resource;
        pictures_[static_cast<std::size_t>(i)] = dynamic_cast<Image*>(resource);
    }
}

namespace {

// The keys of the head-up display have no value of their own: one that is
// missing would read as whatever the last read of its type left, another
// block's value. A description cut short before one ends the program with
// the key error naming it. An empty value is the number 0, as it always
// was, unless it stands on the file's last line with no line end: there a
// value with no digit (empty, a lone sign) is what a cut left of a number,
// and is named too (a number cut to a shorter one is a number).
bool HoldsDigit(const char* text)
{
    for (; text != nullptr && *text != '\0'; ++text)
        if (*text >= '0' && *text <= '9')
            return true;
    return false;
}

std::int32_t RequiredInt(DescriptionReader& reader, const char* key, const std::string& message)
{
    reader.RequireKey(key, DescriptionReader::EmptyValue::Allowed);
    const std::int32_t value = reader.GetInt(key, message.c_str());
    reader.RequireNamedIfCut(key, HoldsDigit(reader.LastResult()));
    return value;
}

float RequiredFloat(DescriptionReader& reader, const std::string& key, const std::string& message)
{
    reader.RequireKey(key.c_str(), DescriptionReader::EmptyValue::Allowed);
    const auto value = static_cast<float>(reader.GetFloat(key.c_str(), message.c_str()));
    reader.RequireNamedIfCut(key.c_str(), HoldsDigit(reader.LastResult()));
    return value;
}

} // namespace

std::unique_ptr<Canvas> CPIT_MasterHUD::BlockCanvas(DescriptionReader& reader, const char* section, bool text,
                                                    Rect* rect)
{
    // Mended: the block's section must be there (a missing one left the
    // section before current, and the block took the place of the block
    // read before it: the kilometre meter's scale lay over the depth
    // meter's); the key error names the section alone. So must its place.
    reader.RequireSection(section);
    const std::string at = std::string("CPIT_MasterHUD::ParseDescription no ") + section;
    std::int32_t x = RequiredInt(reader, "X1", at + " x1");
    std::int32_t y = RequiredInt(reader, "Y1", at + " y1");
    std::int32_t width = RequiredInt(reader, "Width", at + " width");
    std::int32_t height = RequiredInt(reader, "Height", at + " height");
    PixelBuffer* buffer = cockpit_ != nullptr ? cockpit_->Picture() : nullptr;
    if (buffer != nullptr) {
        // Mended: the block is cut to the picture (see the header).
        CutToRange(x, width, cockpit_->PictureWidthPixels());
        CutToRange(y, height, cockpit_->PictureHeightPixels());
    }
    if (rect != nullptr) {
        rect->SetTopLeft(x, y);
        rect->SetSize(width, height);
    }
    auto canvas = std::make_unique<Canvas>(buffer, x, y, width, height);
    if (text) {
        canvas->SetFont(cockpit_ != nullptr ? cockpit_->FontName(0).CStr() : "cpit1ahc.fnt");
        canvas->SetBackground(Canvas::NoBackground);
    }
    return canvas;
}

void CPIT_MasterHUD::ParseDescription(DescriptionReader& reader)
{
    hud_ = BlockCanvas(reader, "MasterHUD", true, &hudRect_);
    hud_->SetDecimals(0);
    Take(Targ, EdgBr);
    digital_ = BlockCanvas(reader, "HUDDigiBlock1", true, nullptr);
    Take(Poi4, Poi4);
    heading_ = BlockCanvas(reader, "HUDHeading", true, nullptr);
    Take(Head, Poi3);
    beta_ = BlockCanvas(reader, "HUDBeta", true, nullptr);
    Take(Beta, Poi2);
    // Between the pitch scale and the meters: the aim point.
    ComputeAimPoint();
    meter_ = BlockCanvas(reader, "HUDMeter", false, nullptr);
    // The bars' places held within the pixel range (ClampToPixels): the
    // marks are drawn at the place plus the reading, which the original's
    // sums wrapped for a place near the 32-bit extremes.
    // The pointers' places must be there too. The scale's height is kept
    // and drawn with nowhere: without it the block is drawn as it would be
    // with it, so it keeps the last number read, as it always did.
    meterBarX_ = ClampToPixels(RequiredInt(reader, "BarX1", "CPIT_MasterHUD::ParseDescription no meter barx1"));
    meterBarY_ = ClampToPixels(RequiredInt(reader, "BarY1", "CPIT_MasterHUD::ParseDescription no meter bary1"));
    meterBarHeight_ = ClampToPixels(reader.GetInt("BarHeight", "CPIT_MasterHUD::ParseDescription no meter barheight"));
    Take(Met, Met);
    kmeter_ = BlockCanvas(reader, "HUDKMeter", false, nullptr);
    kmeterBarX_ = ClampToPixels(RequiredInt(reader, "BarX1", "CPIT_MasterHUD::ParseDescription no kmeter barx1"));
    kmeterBarY_ = ClampToPixels(RequiredInt(reader, "BarY1", "CPIT_MasterHUD::ParseDescription no kmeter bary1"));
    kmeterBarHeight_ = ClampToPixels(reader.GetInt("BarHeight", "CPIT_MasterHUD::ParseDescription no kmeter barheight"));
    Take(KMet, KMet);
    // The four symbols, just before their section.
    static constexpr std::int32_t SymbolX[SymbolCount] = {0, 56, 56, 28};
    for (std::int32_t i = 0; i < SymbolCount; ++i)
        symbols_[static_cast<std::size_t>(i)] =
            std::make_unique<HUDSymbolBlock>(i, SOB_TerrainReference(SymbolX[i], 0), scenario_);
    symbol_ = BlockCanvas(reader, "HUDSymbolBlock1", true, nullptr);
    alert_ = BlockCanvas(reader, "HUDAlertBlock", false, nullptr);
    threat_ = BlockCanvas(reader, "HUDThreatBlock", false, nullptr);
    pause_ = BlockCanvas(reader, "HUDPauseBlock", false, nullptr);
    Take(ArrU, ArrL);
    energy_ = BlockCanvas(reader, "HUDEnergyBar", false, &energyRect_);
    Take(Energ, Energ);
    sonarPhase_ = BlockCanvas(reader, "HUDActiveSonarPhase", false, nullptr);
    Take(ActOu, ActBo);
    end_ = BlockCanvas(reader, "HUDAutopilot", false, nullptr);
    Take(AutoP, AutoP);
    shield_ = BlockCanvas(reader, "HUDShield", false, nullptr);
    Take(Shie1, ScnAr);

    // The marker clip box and the view's top on the screen.
    clipBox_.PlaneLeft = 0.0f;
    clipBox_.PlaneRight = static_cast<float>(hudRect_.Width() - 1);
    clipBox_.PlaneFront = 0.0f;
    clipBox_.PlaneBack = static_cast<float>(hudRect_.Height() - 1);
    const Canvas* view = cockpit_ != nullptr ? cockpit_->ViewCanvas() : nullptr;
    viewTop_ = view != nullptr ? static_cast<float>(view->GetY()) : 0.0f;

    // 15-bit colour: every picture once, except those drawn as loaded.
    if (RenderContext().colourMode == 1) {
        for (std::int32_t i = 0; i < PictureCount; ++i) {
            if (i == Met || i == KMet || i == Poi4 || i == Turr || i == AimH || (i >= EdgTl && i <= EdgBr))
                continue;
            if (auto* rle = dynamic_cast<Image_Rle16*>(pictures_[static_cast<std::size_t>(i)]))
                rle->ConvertTo15();
        }
        for (auto& symbol : symbols_)
            symbol->ConvertTo15();
    }

    ReadHorizon(reader);
    timeText_[0] = '\0';
    timeSecond_ = 0;
}

void CPIT_MasterHUD::ComputeAimPoint()
{
    const PerspectiveCamera* camera = cockpit_ != nullptr ? cockpit_->Camera() : nullptr;
    const Canvas* view = cockpit_ != nullptr ? cockpit_->ViewCanvas() : nullptr;
    if (camera == nullptr || !hud_)
        return;
    ProjectedVertex p{};
    camera->Project(Vector(0.0f, FarAhead, 0.0f), p);
    const float top = view != nullptr ? static_cast<float>(view->GetY()) : 0.0f;
    // No doubling for the view mode here. The subtractions wrap as the
    // processor's did: a camera without a usable view (an angle of 0) puts
    // the point at infinity, whose conversion (integer indefinite) then
    // gives a gun sight far off the display.
    const auto offset = [](std::int32_t screen, std::int32_t origin) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(screen) - static_cast<std::uint32_t>(origin));
    };
    aimX_ = offset(TruncateToInt(p.x), hud_->GetX());
    aimY_ = offset(TruncateToInt(p.y + top), hud_->GetY());
}

void CPIT_MasterHUD::ReadHorizon(DescriptionReader& reader)
{
    // Mended: the section and its counts must be there, and so must every
    // value the horizon is drawn with: the points of each set up to its
    // count (five at most; none below two, which draw nothing) and the
    // colours of its segments, each taken from the segment's first point.
    // The others are read as they always were (a missing one keeps the
    // last value read), since nothing draws them: a description may leave
    // them out.
    reader.RequireSection("HUDSyntheticHorizon");
    upCount_ = RequiredInt(reader, "UP_NumOfPoints", "CPIT_MasterHUD::ParseDescription no up_numofpoints");
    downCount_ = RequiredInt(reader, "DN_NumOfPoints", "CPIT_MasterHUD::ParseDescription no dn_numofpoints");
    // The five points of each set, whatever the counts say.
    for (const char* set : {"UP", "DN"}) {
        const bool up = set[0] == 'U';
        const std::int32_t count = up ? upCount_ : downCount_;
        const std::int32_t drawn = count >= 2 ? std::min(count, HorizonPoints) : 0;
        std::string lower = up ? "up" : "dn";
        for (std::int32_t i = 0; i < HorizonPoints; ++i) {
            const std::string n = std::to_string(i);
            const std::string at = "CPIT_MasterHUD::ParseDescription no " + lower;
            const auto value = [&](const std::string& key, const std::string& message, bool used) {
                return used ? RequiredFloat(reader, key, message)
                            : static_cast<float>(reader.GetFloat(key.c_str(), message.c_str()));
            };
            const float x = value(std::string(set) + "_PointX" + n, at + "_pointx" + n, i < drawn);
            const float y = value(std::string(set) + "_PointY" + n, at + "_pointy" + n, i < drawn);
            const float colour = value(std::string(set) + "_Color" + n, at + "_color" + n, i + 1 < drawn);
            (up ? upPoints_ : downPoints_)[static_cast<std::size_t>(i)].Set(x, y, 0.0f);
            (up ? upColours_ : downColours_)[static_cast<std::size_t>(i)] = TruncateToInt(colour);
        }
    }
}

void CPIT_MasterHUD::Play(std::int32_t sample) const
{
    if (scenario_ != nullptr && scenario_->GetSoundDaemon() != nullptr)
        scenario_->GetSoundDaemon()->Play(sample, 1, -1, -1, 3);
}

// --- flight values ------------------------------------------------------------

void CPIT_MasterHUD::UpdateFlightValues()
{
    if (ship_ == nullptr)
        return;
    const ModelNode& node = ship_->Node();
    // 1. The heading turns the other way round from the node's angle.
    heading = -node.heading.value * HalfTurn * InversePi;
    if (heading < 0.0f)
        heading += 360.0f;
    // 2. Negative while the ship moves backwards.
    speed = node.speed * Metre;
    if (ship_->forwardSpeed < 0.0f)
        speed = -speed;
    // 3. Below the water surface; 4. above the floor.
    depth = (scenario_->Depth() - node.position.z) * Metre;
    float ground = 0.0f;
    if (scenario_->GetSurface() != nullptr)
        ground = scenario_->GetSurface()->Query().GroundHeight(node.position.x, node.position.y);
    altitude = (node.position.z - ground) * Metre;
}

// --- instrument blocks -------------------------------------------------------

void CPIT_MasterHUD::DrawHeading()
{
    if (!heading_)
        return;
    const std::int32_t w = heading_->GetWidth();
    // 1. The tape moves 2 pixels per degree; 2. its pointer below it. (The
    //    degrees held within the pixel range: a ship whose description sent
    //    it beyond every number has a heading that is none.)
    Put(Head, heading_.get(), w / 2 - 60 - 2 * TruncateToPixels(heading), 0);
    Put(Poi4, heading_.get(), w / 2, PictureHeight(Head) + 1);
    // 3. The way point of the selected navigation squadron.
    if (scenario_ == nullptr || ship_ == nullptr || scenario_->SelectedNavigation() == -1)
        return;
    const Squadron* point = scenario_->NavigationPoint(scenario_->SelectedNavigation());
    const ScenarioObject* member = point != nullptr ? point->Member(0) : nullptr;
    if (member == nullptr)
        return;
    const Vector target = member->Node().position;
    const float d = (target - ship_->Node().position).SquaredLength();
    const float now = Now();
    switch (wayPointState_) {
    case 0:
        wayPointState_ = 1;
        break;
    case 1:
        if (d < WayPointNear2) {
            wayPointState_ = 3;
            wayPointTime_ = now + 0.5f;
        }
        break;
    case 2:
    case 3:
        if (d > WayPointNear2) {
            wayPointState_ = 1;
        } else if (now > wayPointTime_) {
            wayPointState_ = wayPointState_ == 2 ? 3 : 2;
            wayPointTime_ = now + 0.5f;
        }
        break;
    default:
        break;
    }
    Vector offset;
    const float a = scenario_->Steering().AngleToPoint(*ship_, target, offset);
    const std::int32_t g = TruncateToPixels(a * InversePi * HalfTurn);
    const std::int32_t x = std::clamp(w / 2 - 2 * g, 0, w);
    if (wayPointState_ != 3)
        Put(Way1, heading_.get(), x, 15);
}

void CPIT_MasterHUD::DrawBeta()
{
    if (!beta_ || ship_ == nullptr)
        return;
    const std::int32_t h = beta_->GetHeight();
    const std::int32_t p = Degrees(ship_->Node().pitch.value);
    Put(Beta, beta_.get(), 5, h / 2 - PictureHeight(Beta) / 2 - 2 * p);
    Put(Poi3, beta_.get(), 0, h / 2);
}

void CPIT_MasterHUD::EndDigitLine(std::int32_t& y, std::int32_t lineHeight)
{
    y += lineHeight;
    digital_->SetCursor(0, y);
}

void CPIT_MasterHUD::DrawDigits()
{
    if (!digital_ || ship_ == nullptr)
        return;
    Canvas& c = *digital_;
    const char* normal = cockpit_ != nullptr ? cockpit_->FontName(0).CStr() : "cpit1ahc.fnt";
    const char* warning = cockpit_ != nullptr ? cockpit_->FontName(1).CStr() : "cpit1bhc.fnt";
    std::int32_t y = 0;
    c.SetCursor(0, 0);
    // A warning line is printed in the second font; the canvas goes back
    // to the first one afterwards, whose line height steps the cursor.
    auto line = [&](bool warn, auto&& print) {
        if (warn)
            c.SetFont(warning);
        print();
        if (warn)
            c.SetFont(normal);
        EndDigitLine(y, c.GetFont() != nullptr ? c.GetFont()->GetLineHeight() : 0);
    };
    // 1. Depth, 2. altitude, 3. speed in km/h, 4. noise.
    line(ship_->surfaceNearness > 0.0f, [&] {
        c.PrintInt(TruncateToInt(depth));
        c.PrintText("M");
    });
    line(altitude < 6.0f, [&] {
        c.PrintInt(TruncateToInt(altitude));
        c.PrintText("M");
    });
    line(TruncateToInt(speed) < 0, [&] {
        c.PrintInt(TruncateToInt(speed * 3.6f));
        c.PrintText("\x8a\x8c/\x97"); // "КМ/Ч"
    });
    line(ship_->noise > 1000.0f, [&] {
        c.PrintText("\x8d\x8b "); // "НЛ "
        c.PrintInt(TruncateToInt(ship_->noise * 0.002f));
    });
    // 5. The mission time, rebuilt when its whole second changes.
    const std::int32_t s = TruncateToInt(Now());
    if (s != timeSecond_) {
        std::snprintf(timeText_, sizeof timeText_, "%02d:%02d", s / 60, s % 60);
        timeSecond_ = s;
    }
    line(false, [&] { c.PrintText(timeText_); });
    // 6. The selected navigation point.
    line(false, [&] {
        const Squadron* point = nullptr;
        if (scenario_ != nullptr && scenario_->SelectedNavigation() != -1)
            point = scenario_->NavigationPoint(scenario_->SelectedNavigation());
        if (point == nullptr) {
            c.PrintText("\x8d\x80\x82 \x8d\x85\x92 "); // "НАВ НЕТ "
            return;
        }
        // "НАВ " and the point's name. A lettered point's name is already
        // "НАВ " and its letter: it stands alone, so that the line reads
        // "НАВ A" and not its label twice.
        const auto* navpoint = dynamic_cast<const SquadronNavpoint*>(point);
        if (navpoint == nullptr || !navpoint->Lettered())
            c.PrintText("\x8d\x80\x82 "); // "НАВ "
        c.Print(point->Name());
    });
    // 7. The buzzer decoys left.
    line(ship_->buzzerCount <= 0, [&] {
        c.PrintText("\x87\x82\x8d "); // "ЗВН "
        c.PrintInt(ship_->buzzerCount);
    });
}

void CPIT_MasterHUD::DrawMeters()
{
    const std::int32_t d = TruncateToInt(depth);
    // 1. The backgrounds; 2. one pixel per metre within the hundred (the
    //    remainder keeps the sign of d); 3. one pixel per hundred metres.
    Put(Met, meter_.get(), 0, 0);
    Put(KMet, kmeter_.get(), 0, 0);
    Put(Poi1, meter_.get(), meterBarX_, meterBarY_ + d % 100);
    Put(Poi1, kmeter_.get(), kmeterBarX_, kmeterBarY_ + d / 100);
    // 4. The sea floor within 50 m.
    if (altitude < 50.0f) {
        const std::int32_t f = TruncateToInt(depth + altitude);
        Put(Poi2, meter_.get(), meterBarX_, meterBarY_ + f % 100);
    }
}

void CPIT_MasterHUD::DrawShield()
{
    if (!shield_ || ship_ == nullptr)
        return;
    const std::int32_t w = shield_->GetWidth();
    const std::int32_t h = shield_->GetHeight();
    Put(Shie1, shield_.get(), w / 2, h / 2);
    struct Zone {
        std::int32_t pictures[3];
        std::int32_t x, y;
    };
    const Zone zones[4] = {
        {{Shie3, Shie7, Shie9}, w / 2, 1},
        {{Shie2, Shie6, Shie8}, 1, h / 2},
        {{Shie3, Shie7, Shie9}, w / 2, h - 1},
        {{Shie2, Shie6, Shie8}, w - 1, h / 2},
    };
    for (std::int32_t k = 0; k < 4; ++k) {
        const float r = ship_->ZoneRatio(k);
        const Zone& z = zones[k];
        if (r > 0.75f)
            Put(z.pictures[0], shield_.get(), z.x, z.y);
        else if (r > 0.5f)
            Put(z.pictures[1], shield_.get(), z.x, z.y);
        else if (r > 0.25f)
            Put(z.pictures[2], shield_.get(), z.x, z.y);
    }
}

void CPIT_MasterHUD::DrawEnergyBar()
{
    if (!energy_ || ship_ == nullptr || ship_->Engine() == nullptr)
        return;
    const std::int32_t x = energyRect_.X1(), y = energyRect_.Y1();
    const std::int32_t w = energyRect_.Width(), h = energyRect_.Height();
    std::int32_t f = TruncateToInt(static_cast<float>(h) * ship_->Engine()->power);
    if (f < 4)
        f = 4;
    // Only the picture's bottom f rows show, at the bottom of the block.
    PixelBuffer* buffer = cockpit_->Picture();
    energy_->Attach(buffer, x, y + h - f, w, f);
    Put(Energ, energy_.get(), 0, f - h);
    energy_->Attach(buffer, x, y, w, h);
}

void CPIT_MasterHUD::DrawSonarPhase()
{
    if (!sonarPhase_ || sensor_ == nullptr || sensor_->activeOn != 1)
        return;
    const std::int32_t w = sonarPhase_->GetWidth(), h = sonarPhase_->GetHeight();
    Put(sensor_->pingTime > Now() ? ActOu : ActBo, sonarPhase_.get(), w / 2, h / 2);
}

void CPIT_MasterHUD::DrawFrame()
{
    if (!hud_)
        return;
    DrawCorners(*hud_, hud_->GetWidth(), hud_->GetHeight());
}

void CPIT_MasterHUD::DrawCorners(Canvas& canvas, std::int32_t w, std::int32_t h) const
{
    Put(EdgTl, &canvas, 0, 0);
    Put(EdgTr, &canvas, w, 0);
    Put(EdgBl, &canvas, 0, h);
    Put(EdgBr, &canvas, w, h);
}

void CPIT_MasterHUD::DrawHorizon()
{
    Canvas* view = cockpit_ != nullptr ? cockpit_->ViewCanvas() : nullptr;
    const PerspectiveCamera* camera = cockpit_ != nullptr ? cockpit_->Camera() : nullptr;
    if (view == nullptr || camera == nullptr || ship_ == nullptr)
        return;
    const ModelNode& node = ship_->Node();
    // 1. The rotation about the up axis by the roll.
    horizonRotation_.SetRotationZ(node.roll);
    // 2. The centre, 16.16.
    ProjectedVertex p{};
    camera->Project(Vector(0.0f, FarAhead, 0.0f), p);
    const float cx = 65536.0f * p.x;
    float cy = 65536.0f * (p.y - 0.5f);
    if (cockpit_->ViewMode() != 0)
        cy *= 2.0f;
    // 3. The set by the sign of the pitch's sine.
    const bool up = node.pitch.sine >= 0.0f;
    const auto& points = up ? upPoints_ : downPoints_;
    const auto& colours = up ? upColours_ : downColours_;
    // The arrays hold five points: a larger count draws five.
    const std::int32_t count = std::min(up ? upCount_ : downCount_, HorizonPoints);
    const Matrix& m = horizonRotation_;
    const float lift = 65536.0f * static_cast<float>(PictureHeight(Targ)) * 0.5f * node.pitch.sine;
    for (std::int32_t i = 1; i < count; ++i) {
        const Vector& a = points[static_cast<std::size_t>(i - 1)];
        const Vector& b = points[static_cast<std::size_t>(i)];
        const std::int32_t colour = colours[static_cast<std::size_t>(i - 1)];
        // 4. The rotated points and the mirrored ones (x negated first).
        for (float sign : {1.0f, -1.0f}) {
            const float ax = m.m00 * sign * a.x + m.m01 * a.y;
            const float ay = m.m10 * sign * a.x + m.m11 * a.y;
            const float bx = m.m00 * sign * b.x + m.m01 * b.y;
            const float by = m.m10 * sign * b.x + m.m11 * b.y;
            float y0 = cy - 65536.0f * ay;
            float y1 = cy - 65536.0f * by;
            // 5. Only the first segment, the horizon bar, moves with the
            //    pitch.
            if (i == 1) {
                y0 += lift;
                y1 += lift;
            }
            view->DrawLine16(TruncateToInt(cx + 65536.0f * ax), TruncateToInt(y0), TruncateToInt(cx + 65536.0f * bx),
                             TruncateToInt(y1), colour);
        }
    }
}

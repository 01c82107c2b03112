#include "tools/fixturegen/FightFixtures.h"

#include "tools/fixturegen/CollisionFixtures.h"
#include "tools/fixturegen/DemoFullFixtures.h"
#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/GameFonts.h"
#include "tools/fixturegen/KindFixtures.h"
#include "tools/fixturegen/LeWriter.h"
#include "tools/fixturegen/SoundFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/SurfaceFixtures.h"
#include "tools/fixturegen/TextureFixtures.h"
#include "tools/fixturegen/TradeData.h"
#include "tools/fixturegen/VisitData.h"
#include "tools/fixturegen/WeaponFixtures.h"
#include "tools/fixturegen/ZoneFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fixturegen {

namespace {

using Lines = TextLines;

std::vector<uint8_t> Bytes(const std::string& text)
{
    return TextBytes(text);
}

} // namespace

std::vector<MountingKeys> DemoShipMountings()
{
    return {
        EquipmentMounting(2, 0, 1, false, false),
        EngineMounting(0, false, false),
        GunMounting(0),
        MagazineMounting(0, {0, 3}),
    };
}

MountingKeys EquipmentMounting(int buzzers, int sensor, std::optional<int> armor, bool fixer, bool nrs)
{
    MountingKeys keys = {{"side", "0"}, {"type", "3"}};
    if (armor)
        keys.emplace_back("armor", std::to_string(*armor));
    keys.emplace_back("sensor", std::to_string(sensor));
    for (int i = 0; i < buzzers; ++i)
        keys.emplace_back("buzzer" + std::to_string(i), "0");
    if (fixer)
        keys.emplace_back("fixer", "1");
    if (nrs)
        keys.emplace_back("nrs", "1");
    return keys;
}

MountingKeys EngineMounting(std::optional<int> engine, bool silator, bool booster)
{
    MountingKeys keys = {{"side", "0"}, {"type", "4"}};
    if (engine)
        keys.emplace_back("engine", std::to_string(*engine));
    if (silator)
        keys.emplace_back("silator", "1");
    if (booster)
        keys.emplace_back("booster", "1");
    return keys;
}

MountingKeys GunMounting(int model)
{
    return {{"side", "1"}, {"type", "1"}, {"model", std::to_string(model)}};
}

MountingKeys MagazineMounting(int model, const std::vector<int>& torpedoes)
{
    MountingKeys keys = {{"side", "1"}, {"type", "0"}, {"model", std::to_string(model)}};
    for (std::size_t i = 0; i < torpedoes.size(); ++i)
        keys.emplace_back("torpedo" + std::to_string(i), std::to_string(torpedoes[i]));
    return keys;
}

MountingKeys TurretMounting(int model, std::optional<int> software, int side)
{
    MountingKeys keys = {{"side", std::to_string(side)}, {"type", "2"}, {"model", std::to_string(model)}};
    if (software)
        keys.emplace_back("software", std::to_string(*software));
    return keys;
}

std::vector<MountingKeys> FullShipMountings(int turrets)
{
    std::vector<MountingKeys> m = {
        EquipmentMounting(4, 2, 2, true, true),
        EngineMounting(3, true, true),
        GunMounting(0),
        MagazineMounting(0, {0, 3, 5}),
    };
    if (turrets >= 1)
        m.push_back(TurretMounting(1, 3, 0));
    if (turrets >= 2)
        m.push_back(TurretMounting(6, std::nullopt, 1));
    return m;
}

std::vector<std::string> IntactDefects()
{
    return std::vector<std::string>(8, "1.000000");
}

std::string FightInText(const FightInOptions& o)
{
    Lines l;
    l("[Global]").Key("Difficulty", o.difficulty).Key("Dramaturgy", o.dramaturgy).Key("Language", o.language);
    l.Key("Map", o.map).Key("Mission", o.mission)("");
    l("[Display]").Key("Arcade", o.arcade).Key("Flat", o.flat).Key("Perspective", o.perspective);
    l.Key("Transparency", o.transparency).Key("Cockpit", o.cockpit)("");
    l("[Sound]");
    if (o.volume)
        l.Key("Volume", *o.volume);
    l.Key("FlipStereo", o.flipStereo);
    if (o.cdMusic)
        l.Key("CDMusic", *o.cdMusic);
    l.Key("NumOfVoices", o.voices)("");
    l("[BackGround]").Key("BackGroundImage0", "vbck_000").Key("BackGroundImage1", "vbck_000");
    l.Key("BackGroundColor0", o.backgroundColour).Key("BackGroundColor1", "265")("");
    // The demo ship: a VEDO with its hull, generator, gun and torpedo
    // magazine, as desktop writes it in fight-input mode.
    l("[Ship]").Key("type", o.shipType).Key("name", o.shipName);
    if (o.shipCockpit)
        l.Key("cockpit", *o.shipCockpit);
    l("");
    for (std::size_t n = 0; n < o.mountings.size(); ++n) {
        l("[ShipMounting" + std::to_string(n) + "]");
        for (const auto& [key, value] : o.mountings[n])
            l.Key(key, value);
        l("");
    }
    if (o.defects) {
        static const char* const keys[8] = {"Gun", "ToMa", "FArm", "LArm", "RArm", "BArm", "Tur1", "Tur2"};
        l("[Defect]");
        for (std::size_t i = 0; i < o.defects->size() && i < 8; ++i)
            l.Key(keys[i], (*o.defects)[i]);
    }
    l("[Station]");
    for (std::size_t i = 0; i < o.stations.size(); ++i) {
        l.Key("Name" + std::to_string(i), o.stations[i].first);
        l.Key("NameCode" + std::to_string(i), o.stations[i].second);
    }
    l("")("[Mission]");
    for (std::size_t i = 0; i < o.missions.size(); ++i)
        l.Key("Mission" + std::to_string(i), o.missions[i]);
    l("");
    return l.Text();
}

std::string ScenarioText(int endType, bool currents)
{
    Lines l;
    l("; The demo scenario: an empty sea floor and the player.");
    if (endType >= 0)
        l("[End]").Key("type", endType)("");
    l("[CD]").Key("Track", 1)("");
    l("[Surface]").Key("name", "demo").Key("patchcomb", 0).Key("depth", 2500).Key("maxheightscale", 36)("");
    l("[AttitudeMatrix]").Key("X0Y8", 2).Key("X8Y0", 2).Key("X8Y8", 0)("");
    return currents ? l.Text() + DemoCurrentsText() : l.Text();
}

std::string PlayerEntryText(int x, int y, int height, int card)
{
    Lines l;
    l("[Movable2048]").Key("typ", 2057).Key("id", 1).Key("px", x).Key("py", y).Key("hei", height);
    l.Key("card", card)("");
    return l.Text();
}

std::string PlayerShipText(const std::vector<int>& hullZones)
{
    Lines l;
    l("; The demo VEDO.");
    l("[Kinematics]");
    l.Key("MaxAngleAccelerationA", "2.0").Key("MaxAngleAccelerationB", "2.0").Key("MaxAngleAccelerationC", "2.0");
    l.Key("MaxAngleVelocityA", "1.2").Key("MaxAngleVelocityB", "0.2").Key("MaxAngleVelocityC", "1.6");
    // The pitch and roll rates follow the keys by a share of the difference
    // each frame: half for the pitch, so that a released key stops the
    // pitch within a few frames (a fraction of a degree on). The roll is
    // held by the keel-down support against its friction: the bank under a
    // held key is asin(AngleFrictionC / RollCenterVelocity) = asin(1/6), 9.6
    // degrees, and with 0.6 and 3.6 the roll levels out again without
    // swinging past level at 60 down to 30 frames a second (a few per cent
    // at 20). That bank turns the ship at MaxAngleVelocityA x sin(bank) =
    // 1.2 / 6 = 0.2 radians a second, and a key held for a moment turns the
    // nose by that rate times the time it was held, whatever the frictions
    // (they only spread the turn over the next frames). The pitch rate,
    // MaxAngleVelocityB, is the same 0.2, so that the nose goes up and down
    // as fast as it goes left and right, and a short tap of either moves it
    // alike (at 0.8 a tap pitched it four times as far as it turned it, and
    // a piece above or below was passed again and again).
    l.Key("AngleFrictionA", "0.2").Key("AngleFrictionB", "0.5").Key("AngleFrictionC", "0.6");
    l.Key("MaxOrientationAcceleration", "120.0").Key("MaxOrientationRetardation", "-160.0");
    l.Key("MaxVelocity", std::to_string(static_cast<int>(demoship::MaxVelocity)) + ".0").Key("MinVelocity", "-100.0");
    l.Key("OrientationFrictionX", "1.0").Key("OrientationFrictionY", "0.2").Key("OrientationFrictionZ", "1.0");
    l.Key("RollCenterVelocity", "3.6");
    l.Key("BottomAlphaSupport", "1.0").Key("TopAlphaSupport", "1.0").Key("FreeAlphaSupport", "0.8");
    l.Key("CurrentAmplitudeA", "0.02").Key("CurrentAmplitudeB", "0.015").Key("CurrentAmplitudeC", "0.03");
    // A slow current pushes by 200 units/s^2, a fast one by 400, times this
    // share; across the heading the hull's friction (1/s) balances the push
    // at a drift of as many units a second. The whole push swept a stopped
    // ship across its heading at 200 units/s (22.5 km/h, which the display
    // shows as the ship's speed), and along the heading it overpowered the
    // thrust that holds the speed (120 ahead, 160 astern). With 0.04 a
    // current carries the ship as a sea-floor current would, at 8 or 16
    // units/s (0.9 or 1.8 km/h): below the display's first km/h, and far
    // below the thrust.
    l.Key("Current", "0.04")("");
    l("[Cluster]").Key("Name", "vedo.mod")("");
    l("[Size]").Key("Scale", "1.0")("");
    l("[Defense]");
    for (std::size_t i = 0; i < hullZones.size(); ++i)
        l.Key("KineticShield" + std::to_string(i), hullZones[i]);
    l.Key("ShockShield0", 3000)("");
    l("[Offense]").Key("KineticStrength", 800).Key("ShockStrength", 0)("");
    l("[Collision]").Key("RadiusScale", "0.8")("");
    l("[Noise]").Key("Level", 4)("");
    // The mount points: nothing for the equipment and the engine, the gun's
    // two muzzles at the bow, the magazine's tube under it (WeaponFixtures.h),
    // and the turret guns above and below the hull.
    l("[ShipMounting0]")("")("[ShipMounting1]")("");
    l("[ShipMounting2]").Key("Relative0X", "-20.0").Key("Relative0Y", "100.0").Key("Relative0Z", "0.0");
    l.Key("Relative1X", "20.0").Key("Relative1Y", "100.0").Key("Relative1Z", "0.0")("");
    const std::string magazine = l.Text() + DemoMagazineMountText();
    l = Lines();
    l("");
    l("[ShipMounting4]").Key("Relative0X", "0.0").Key("Relative0Y", "20.0").Key("Relative0Z", "30.0")("");
    l("[ShipMounting5]").Key("Relative0X", "0.0").Key("Relative0Y", "-20.0").Key("Relative0Z", "-30.0")("");
    return magazine + l.Text();
}

ModelSpec PlayerShipModel()
{
    // The demo cube stretched into a hull: 200 long, 80 wide, 60 high.
    // Textured: the mission draws in 16-bit colour, where the engine leaves
    // untextured (palette colour) patches out, so a hull of plain colours
    // would never be seen from the outside views. Plates on the sides, the
    // grid on bow, stern, deck and keel, so that the hull stands out from the
    // sea floor's textures.
    ModelSpec spec = CubeModel(40.0f, {"plate", "plate", "grid", "grid", "grid", "grid"});
    for (ModelPosition& p : spec.positions) {
        p.y *= demoship::Length / 80.0f;
        p.z *= demoship::Height / 80.0f;
    }
    return spec;
}

std::string SectionText(const std::string& section, const std::vector<std::pair<std::string, std::string>>& keys)
{
    Lines l;
    l("[" + section + "]");
    for (const auto& [key, value] : keys)
        l.Key(key, value);
    l("");
    return l.Text();
}

void MergeKeys(std::vector<std::pair<std::string, std::string>>& keys,
               const std::vector<std::pair<std::string, std::string>>& more)
{
    for (const auto& key : more) {
        bool replaced = false;
        for (auto& present : keys)
            if (present.first == key.first) {
                present.second = key.second;
                replaced = true;
            }
        if (!replaced)
            keys.push_back(key);
    }
}

void AddEmptyOrders(std::vector<std::pair<std::string, std::string>>& keys)
{
    for (int n = 0; n < 8; ++n) {
        // Built in steps: gcc 12 takes a literal joined to a temporary
        // string for an overlapping copy (-Wrestrict).
        std::string type = "o";
        type += std::to_string(n);
        type += "typ";
        bool given = false;
        for (const auto& key : keys)
            given = given || key.first == type;
        if (!given)
            keys.push_back({type, "0"});
    }
}

std::string ScenarioWith(const std::vector<std::string>& sections, int endType)
{
    std::string text = ScenarioText(endType);
    for (const std::string& section : sections)
        text += section;
    return text;
}

std::string RadioDemoText(int message, int language)
{
    static const char* const texts[3][3] = {
        {"Hier Basis: Kurs halten.", "Base here: hold your course.", "Ici la base: gardez le cap."},
        {"Konvoi in Sicht.", "Convoy in sight.", "Convoi en vue."},
        {"Auftrag erfuellt, kommen Sie heim.", "Mission complete, come home.", "Mission accomplie, rentrez."},
    };
    const int column = language == 1 ? 1 : language == 2 ? 2 : 0;
    return texts[message % 3][column];
}

std::string RadioScenarioText()
{
    std::vector<std::string> sections;
    for (int i = 0; i < 3; ++i) {
        // Messages 0 and 1: always true, fired 2 s after the tests held;
        // message 2: the primary goal completed, at once.
        const bool goal = i == 2;
        sections.push_back(SectionText("Radio" + std::to_string(5120 + i),
                                       {{"id", std::to_string(i + 1)},
                                        {"rtxt", RadioDemoText(i, 0)},
                                        {"rtxte", RadioDemoText(i, 1)},
                                        {"rtxtf", RadioDemoText(i, 2)},
                                        {"bccond1", goal ? "4" : "0"},
                                        {"bcdep1", "0"},
                                        {"bcref1", "-1"},
                                        {"bcop", "0"},
                                        {"bccond2", "0"},
                                        {"bcdep2", "0"},
                                        {"bcref2", "-1"},
                                        {"bcdel", goal ? "0" : "2"}}));
    }
    return ScenarioWith(sections);
}

namespace cockpit {

bool ViewOpen(int x, int y)
{
    if (x < ViewX || x >= ViewX + ViewWidth || y < ViewY || y >= ViewY + ViewHeight)
        return false;
    if (y < TopBand || x < SideColumn || x >= ViewWidth - SideColumn)
        return false;
    return !(x >= PostLeft && x < PostRight && y < PostBottom);
}

} // namespace cockpit

std::string CockpitDescriptionText(int variant)
{
    namespace c = cockpit;
    // The transparent and small cockpits have no picture of their own: the
    // view is the whole screen (transparent) or a window in it (small), and
    // the panels lie in view coordinates.
    int viewX = c::ViewX, viewY = c::ViewY, viewWidth = c::ViewWidth, viewHeight = c::ViewHeight;
    int panelShiftY = 0;
    // The small cockpit's panels: the normal cockpit's, 120 rows higher.
    constexpr int SmallPanelShiftY = -120;
    static_assert(c::MasterMonitor.y + SmallPanelShiftY == hud::SmallMonitorsY &&
                  c::SlaveMonitor0.y + SmallPanelShiftY == hud::SmallMonitorsY &&
                  c::SlaveMonitor1.y + SmallPanelShiftY == hud::SmallMonitorsY);
    if (variant == 1) {
        viewWidth = 640;
        viewHeight = 480;
    } else if (variant == 2) {
        viewX = 80;
        viewY = 60;
        viewWidth = 480;
        viewHeight = 360;
        panelShiftY = SmallPanelShiftY;
    }
    const bool small = variant == 2;
    auto panelX = [&](int x) { return variant == 2 ? x * 3 / 4 : x; };
    Lines l;
    l("; The demo cockpit, variant " + std::to_string(variant) + ".");
    l("[Front]").Key("GFX_Color", "cpit000").Key("VFX_StartX", viewX).Key("VFX_StartY", viewY);
    l.Key("VFX_Width", viewWidth).Key("VFX_Height", viewHeight).Key("VFX_CameraLeftOffset", 0);
    l.Key("VFX_CameraRightOffset", 0).Key("VFX_FlightX", viewWidth / 2).Key("VFX_FlightY", variant == 0 ? c::FlightY : small ? hud::SmallFlightY : viewHeight / 2)("");
    l("[Camera]").Key("LightBrightness", "1.0").Key("LightPower", "2.0").Key("LightFrontPlane", "200.0");
    l.Key("LightBackPlane", "6000.0").Key("ViewAngle", "70.0").Key("ViewFrontPlane", "16.0");
    l.Key("ViewBackPlane", "6000.0").Key("AmbientBrightness", "0.3").Key("CueingBackPlane", "6000.0")("");
    l("[RadioMessage]").Key("X", c::RadioX).Key("Y", c::RadioYOf(variant))("");
    auto rectangular = [&](const c::Panel& p) {
        l("[" + std::string(p.section) + "]").Key("Type", "rect").Key("X1", panelX(p.x)).Key("Y1", p.y + panelShiftY);
        l.Key("Width", panelX(p.width)).Key("Height", p.height);
    };
    rectangular(c::MasterMonitor);
    l.Key("ObservationX1", variant == 2 ? c::SmallObservationX : c::ObservationX).Key("ObservationY1", c::ObservationY);
    l.Key("ObservationWidth", c::ObservationWidth).Key("ObservationHeight", c::ObservationHeight)("");
    for (const c::Panel* p : {&c::SlaveMonitor0, &c::SlaveMonitor1}) {
        rectangular(*p);
        l.Key("WS_TopLeftX", 4).Key("WS_TopLeftY", 16).Key("WS_NameX", c::WeaponTableNameX);
        l.Key("WS_AmmoX", c::WeaponTableAmmoX).Key("WS_StatusX", c::WeaponTableStatusX).Key("WS_SpacingY", 12);
        l.Key("ArmorImagePrefix", "arm")("");
    }
    for (const c::Panel* p : {&c::RoundMonitor0, &c::RoundMonitor1}) {
        l("[" + std::string(p->section) + "]").Key("Type", "round").Key("X1", panelX(p->x + p->width / 2));
        l.Key("Y1", p->y + p->height / 2 + panelShiftY).Key("Radius", p->width / 2)("");
    }
    l("[VoxelRadar0]").Key("StartX", variant == 2 ? c::SmallRadarX : c::RadarX).Key("StartY", c::RadarY);
    l.Key("Width", variant == 2 ? c::SmallRadarWidth : c::RadarWidth).Key("Height", c::RadarHeight);
    // The square from 4 cells behind the ship to 28 ahead (map cells), the
    // eye 12 cells behind it, the horizon on the radar's row RadarFlightY.
    l.Key("WorldMinY", "-4.0").Key("WorldMaxY", "28.0").Key("Projection", "12.0").Key("FlightY", c::RadarFlightY);
    l.Key("FrameColor", "radframe").Key("ShadingTable", "radar")("");
    // The head-up display and its blocks lie over the 3D view, in the order
    // the cockpit reads them: the HUD rectangle in the view's middle, the
    // blocks left and right of it at the view's edges, the others below it.
    // The cockpits without a picture draw into the view alone (their
    // coordinates are the view's), and have no post over the view's top:
    // there the row below the rectangle goes above it, away from the
    // monitors, which cover the small cockpit's lower part, and from the
    // sight, which the transparent cockpit has in the screen's middle. The
    // small cockpit's view above its monitors is low: there the blocks of
    // the view's top stand closer (hud::SmallY and the rows above it).
    const int originX = variant == 0 ? viewX : 0, originY = variant == 0 ? viewY : 0;
    auto block = [&](const char* section, int x, int y, int width, int height) {
        const int centre = x + width / 2;
        const int shift = centre < hud::X                  ? 0
                          : centre >= hud::X + hud::Width ? viewWidth - 640
                                                          : viewWidth / 2 - 320;
        if (variant != 0 && y >= hud::Y + hud::Height)
            y -= hud::HeadingY - hud::TopRowY; // the heading tape under the radio panel
        l("[" + std::string(section) + "]").Key("X1", originX + shift + x).Key("Y1", originY + y);
        l.Key("Width", width).Key("Height", height);
    };
    // The HUD rectangle lies around the gun sight, at the view's middle, so
    // that a target in sight gets its marker, not an arrow on the border.
    // The transparent cockpit's view fills the screen, its sight at row 240
    // and its monitors over the rows from 332: there the rectangle stands
    // on the monitors, the sight 91 rows above its foot. The small
    // cockpit's rectangle stands on its monitors too, its sight raised to
    // the rectangle's middle (hud::SmallY).
    block("MasterHUD", hud::X, variant == 1 ? c::MasterMonitor.y - hud::Height : small ? hud::SmallY : hud::Y,
          hud::Width, small ? hud::SmallHeight : hud::Height);
    l("");
    block("HUDDigiBlock1", hud::DigitsX, hud::DigitsY, hud::DigitsW, hud::DigitsH);
    l("");
    block("HUDHeading", hud::HeadingX, small ? hud::SmallHeadingY : hud::HeadingY, hud::HeadingW, hud::HeadingH);
    l("");
    block("HUDBeta", hud::BetaX, hud::BetaY, hud::BetaW, hud::BetaH);
    l("");
    block("HUDMeter", hud::MeterX, hud::MeterY, hud::MeterW, hud::MeterH);
    l.Key("BarX1", hud::BarX).Key("BarY1", hud::BarY).Key("BarHeight", hud::BarHeight)("");
    block("HUDKMeter", hud::KMeterX, hud::MeterY, hud::MeterW, hud::MeterH);
    l.Key("BarX1", hud::BarX).Key("BarY1", hud::BarY).Key("BarHeight", hud::BarHeight)("");
    block("HUDSymbolBlock1", hud::SymbolX, small ? hud::SmallSymbolY : hud::SymbolY, hud::SymbolW, hud::SymbolH);
    l("");
    block("HUDAlertBlock", hud::AlertX, small ? hud::SmallLampY : hud::LampY, hud::BlockW, hud::BlockH);
    l("");
    block("HUDThreatBlock", hud::ThreatX, small ? hud::SmallLampY : hud::LampY, hud::BlockW, hud::BlockH);
    l("");
    // The pause sign's block lies at the centre of the view (in the normal
    // cockpit, hud::PauseX and hud::PauseY); in the small cockpit at the
    // centre of the HUD rectangle, the view above the monitors.
    l("[HUDPauseBlock]").Key("X1", originX + viewWidth / 2 - hud::PauseW / 2);
    l.Key("Y1", originY + (small ? hud::SmallFlightY : viewHeight / 2) - hud::PauseH / 2);
    l.Key("Width", hud::PauseW).Key("Height", hud::PauseH)("");
    block("HUDEnergyBar", hud::EnergyX, hud::EnergyY, hud::EnergyW, hud::EnergyH);
    l("");
    block("HUDActiveSonarPhase", hud::SonarX, small ? hud::SmallSonarY : hud::SonarY, hud::SonarW, hud::SonarH);
    l("");
    block("HUDAutopilot", hud::EndX, small ? hud::SmallEndY : hud::EndY, hud::EndW, hud::EndH);
    l("");
    block("HUDShield", hud::ShieldX, small ? hud::SmallShieldY : hud::ShieldY, hud::ShieldW, hud::ShieldH);
    l("");
    // The horizon: the counts, then the five points of UP and of DN, each
    // x, y, colour.
    l("[HUDSyntheticHorizon]").Key("UP_NumOfPoints", 3).Key("DN_NumOfPoints", 3);
    for (const char* set : {"UP", "DN"}) {
        const int sign = set[0] == 'U' ? 1 : -1;
        for (int i = 0; i < 5; ++i) {
            l.Key(std::string(set) + "_PointX" + std::to_string(i), std::to_string(-40 + 20 * i) + ".0");
            l.Key(std::string(set) + "_PointY" + std::to_string(i), std::to_string(sign * (4 + 2 * i)) + ".0");
            l.Key(std::string(set) + "_Color" + std::to_string(i), sign > 0 ? "2016.0" : "63488.0");
        }
    }
    l("");
    return l.Text();
}

namespace monitors {

const std::vector<std::string>& ShipPictureNames()
{
    static const std::vector<std::string> names = {"shpcontf", "shpseaco", "shptrito", "shppolar",
                                                   "shpinder", "shpbiont", "shpbfm"};
    return names;
}

uint16_t ShipPictureColour(int index)
{
    return static_cast<uint16_t>(0x3000 + 0x111 * (index + 1));
}

std::vector<uint8_t> ShipPictureFile(int index)
{
    Picture16 p{ShipW, ShipH, {}};
    for (int y = 0; y < ShipH; ++y)
        for (int x = 0; x < ShipW; ++x) {
            const bool border = x == 0 || y == 0 || x == ShipW - 1 || y == ShipH - 1;
            p.pixels.push_back(border ? ShipBorder : ShipPictureColour(index));
        }
    return ImageFile(TagImageRle16, p.width, p.height, 0, 0, RunLengthData16(p)).Data();
}

uint16_t ArmourColour(int level)
{
    static const uint16_t colours[4] = {0x07E0, 0xFFE0, 0xFC00, 0xF800};
    return colours[std::clamp(level, 1, 4) - 1];
}

std::vector<uint8_t> ArmourPictureFile(int level, char letter)
{
    Picture16 p{ArmourSide, ArmourSide, {}};
    for (int y = 0; y < ArmourSide; ++y)
        for (int x = 0; x < ArmourSide; ++x) {
            bool on = false;
            switch (letter) {
            case 'f': on = y < ArmourBand; break;
            case 'b': on = y >= ArmourSide - ArmourBand; break;
            case 'l': on = x < ArmourBand; break;
            default: on = x >= ArmourSide - ArmourBand; break;
            }
            p.pixels.push_back(on ? ArmourColour(level) : 0);
        }
    return ImageFile(TagImageRle16, p.width, p.height, 0, 0, RunLengthData16(p)).Data();
}

std::vector<uint8_t> RadarShadingTable()
{
    std::vector<uint8_t> grey(768);
    for (int i = 0; i < 256; ++i)
        grey[3 * i] = grey[3 * i + 1] = grey[3 * i + 2] = static_cast<uint8_t>(i);
    LeWriter levels;
    for (int level = 0; level < 32; ++level)
        for (int c = 0; c < 256; ++c) {
            // Brightness by height, dimmed with distance (level 31 full).
            const int shade = std::min(c, 63);
            int r = 0, g = 8 + shade * 55 / 63, b = 4 + shade / 4;
            if (c == 65 || c == 66) {
                g = c == 65 ? 20 : 40;
                b = 31;
            }
            g = g * (level + 1) / 32;
            b = b * (level + 1) / 32;
            levels.U16(static_cast<uint16_t>((r << 11) | (g << 5) | b));
        }
    return ShadeTableFile(512, 2, grey, levels.Data());
}

} // namespace monitors

std::vector<uint8_t> CockpitMaskPcx()
{
    namespace c = cockpit;
    Picture8 mask;
    mask.width = c::Width;
    mask.height = c::Height;
    mask.pixels.resize(static_cast<size_t>(c::Width) * c::Height);
    for (int y = 0; y < c::Height; ++y)
        for (int x = 0; x < c::Width; ++x)
            mask.pixels[static_cast<size_t>(y) * c::Width + x] = c::ViewOpen(x, y) ? 0 : (y < c::ViewHeight ? 2 : 1);
    std::vector<uint8_t> grey(768);
    for (int i = 0; i < 256; ++i)
        grey[3 * i] = grey[3 * i + 1] = grey[3 * i + 2] = static_cast<uint8_t>(i);
    return PcxFile(mask, grey).Data();
}

std::vector<uint8_t> CockpitColourPicture()
{
    namespace c = cockpit;
    std::vector<uint16_t> pixels(static_cast<size_t>(c::Width) * c::Height, c::Frame);
    for (int y = c::ViewY; y < c::ViewY + c::ViewHeight; ++y)
        for (int x = c::ViewX; x < c::ViewX + c::ViewWidth; ++x)
            pixels[static_cast<size_t>(y) * c::Width + x] = c::ViewOpen(x, y) ? c::UnderView : c::Strut;
    for (const c::Panel* p : {&c::MasterMonitor, &c::SlaveMonitor0, &c::SlaveMonitor1, &c::RoundMonitor0,
                              &c::RoundMonitor1, &c::Radio}) {
        for (int y = p->y; y < p->y + p->height; ++y)
            for (int x = p->x; x < p->x + p->width; ++x)
                pixels[static_cast<size_t>(y) * c::Width + x] = p->colour;
    }
    LeWriter w;
    for (uint16_t v : pixels)
        w.U16(v);
    return w.Data();
}

std::vector<uint8_t> IntroBackdropPicture()
{
    // The cockpit picture with deep water in the open view: darker with
    // depth, and a lighter band of surface light near the top.
    namespace c = cockpit;
    const std::vector<uint8_t> picture = CockpitColourPicture();
    LeWriter w;
    for (int y = 0; y < c::Height; ++y)
        for (int x = 0; x < c::Width; ++x) {
            const size_t at = 2 * (static_cast<size_t>(y) * c::Width + x);
            uint16_t v = static_cast<uint16_t>(picture[at] | (picture[at + 1] << 8));
            if (c::ViewOpen(x, y)) {
                const int b = std::max(6, 28 - y / 14);
                const int g = std::max(10, 44 - y / 9 + (y < 60 ? (60 - y) / 6 : 0));
                v = static_cast<uint16_t>((1 << 11) | (std::min(g, 63) << 5) | b);
            }
            w.U16(v);
        }
    return w.Data();
}

std::vector<uint8_t> CockpitFontFile(uint16_t colour)
{
    constexpr int32_t First = 32, Count = 224, Height = 8;
    auto width = [](int code) { return code == ' ' ? 4 : 5 + code % 3; };
    int32_t charWidth = 0;
    for (int32_t c = First; c < First + Count; ++c)
        charWidth = width(c) > charWidth ? width(c) : charWidth;
    LeWriter w;
    w.U16(TagFontRle16).I32(First).I32(Count).I32(charWidth).I32(Height);
    for (int32_t c = First; c < First + Count; ++c) {
        // A block letter: a frame of one pixel with a pattern of the code
        // inside, so that every code has its own picture; the space is empty.
        Picture16 glyph{width(c), Height, {}};
        for (int32_t j = 0; j < Height; ++j) {
            for (int32_t i = 0; i < glyph.width; ++i) {
                const bool column = i == glyph.width - 1;
                const bool row = j == Height - 1 || j == 0;
                bool on = false;
                if (c != ' ' && !column && !row)
                    on = i == 0 || ((c >> ((i + j) % 8)) & 1) != 0;
                glyph.pixels.push_back(on ? colour : 0);
            }
        }
        w.Bytes(ImageRecord(glyph.width, glyph.height, 0, 0, RunLengthData16(glyph)).Data());
    }
    return w.Data();
}

std::string FightTextWord(int n)
{
    // The words of each text's role, in German (the set has txt\german.lan
    // only with the desktop's data, and fight's own messages follow it);
    // two are in code page 866, which the cockpit fonts carry as well. Every
    // text differs from every other.
    static const char* const words[90] = {
        // 0-3: the headings of the P and S parts (intro and briefing);
        // 4: the intro's prompt.
        "PRIMAERE ZIELE", "muessen erfuellt werden", "SEKUNDAERE ZIELE", "koennen erfuellt werden",
        "WEITER MIT EINER TASTE",
        // 5-10: a squadron's radio events (destroyed, hit, identified,
        // disabled, arrived, infiltrated); 11-13: the primary goal
        // reached, failed, the hull broken.
        "VERNICHTET", "GETROFFEN", "IDENTIFIZIERT", "KAMPFUNFAEHIG", "ANGEKOMMEN", "EINGEDRUNGEN",
        "PRIMAERZIEL ERFUELLT", "PRIMAERZIEL VERFEHLT", "RUMPFBRUCH",
        // 14-19: the camera views (follow, side, cockpit, pair, wreck, orbit).
        "VERFOLGERSICHT", "SEITENSICHT", "COCKPIT", "PAARSICHT", "WRACKSICHT", "ORBITSICHT",
        // 20-22: the help screen (footer, title, no page); 23, 24: the
        // briefing (footer, title).
        "H: NAECHSTE SEITE", "HILFE", "KEINE HILFESEITEN", "B: NAECHSTE SEITE", "EINSATZBESPRECHUNG",
        // 25-28: the target page (a target without squadron, not
        // identified, no target, the cargo line). The cargo line's label
        // ends in a no-break space (FFh), which the reader keeps where it
        // drops a trailing blank and the font draws as a blank: the value
        // follows it after a gap.
        "\x8d\x85\x88\x87\x82\x85\x91\x92\x8d\x8e", // NEIZVESTNO (unknown)
        "UNERKANNT", "KEIN ZIEL", "LADUNG:\xff",
        // 29-37: the destination list and its confirmation.
        "EINSATZ VERLASSEN", "ZIEL WAEHLEN", "PRIMAERZIEL NOCH", "NICHT ERREICHT", "KEINE STATION",
        "0 - ZURUECK", "KURS AUF", "1 - JA", "0 - NEIN",
        // 38-48: the turret page and a turret's orders.
        "GESCHUETZTUERME", "KEIN TURM", "1 - TURM 1", "2 - TURM 2", "3 - BEIDE TUERME", "TURM 1", "TURM 2",
        "1 - AUTOMATIK", "2 - MIT HAUPTWAFFE", "3 - FREIES FEUER", "4 - FEUER AUS",
        // 49-56: the end menu and its confirmations; 57, 58: the
        // ship-lost page.
        "EINSATZ BEENDEN", "0 - WEITERKAEMPFEN", "1 - ABBRECHEN", "2 - NEU STARTEN", "EINSATZ ABBRECHEN?",
        "1 - JA, BESTAETIGEN", "0 - NEIN, WEITER", "EINSATZ NEU STARTEN?", "IHR BOOT", "IST VERLOREN",
        // 59, 60: the radio log (footer, title); 61, 62: restoring the
        // autosave (question, end menu line).
        "M: ZURUECK", "FUNKPROTOKOLL", "AUTOSAVE LADEN?", "3 - AUTOSAVE LADEN",
        // 63-66: the lost screen: a heading and what each key does (66,
        // the autosave, is left out where the mission offers none).
        "DAS BOOT SINKT - DER EINSATZ IST GESCHEITERT", "1 - SPIEL BEENDEN", "2 - EINSATZ NOCHMALS FLIEGEN",
        "3 - ZURUECK ZUM LETZTEN AUTOSAVE",
        // 67-71: friendly fire (warnings, the second kill, a kill).
        "FEUER EINSTELLEN!", "EIGENE EINHEIT!", "NICHT SCHIESSEN!", "LETZTE VERWARNUNG",
        "EIGENE EINHEIT ZERSTOERT",
        // 72-88: the state words of scenario objects.
        "ZERSTOERT", "TREIBT", "SINKT", "AM GRUND", "ZERFAELLT", "ANGRIFF", "BLINDGAENGER", "WARTET",
        "PATROUILLE", "AUSSER GEFECHT", "UNTERWEGS", "GELEITSCHUTZ", "DRINGT EIN",
        "\x8f\x8e\x8a\x8e\x89", // POKOJ (at rest)
        "SCHWENKT", "SEKTORFEUER", "RICHTET AUS",
        // 89: friendly fire, the third kill.
        "SIE SIND ENTLASSEN",
    };
    return n >= 0 && n < 90 ? words[n] : std::string();
}

std::string FightTextsText()
{
    Lines l;
    l("[Text]");
    for (int n = 0; n < 90; ++n)
        l.Key("Text" + std::to_string(n), FightTextWord(n));
    return l.Text();
}

std::string MissionText(const std::string& dramaturgy, const std::string& map, int x, int y,
                        const std::vector<std::string>& b, const std::vector<std::string>& p,
                        const std::vector<std::string>& s)
{
    // The keys as a description file, the parts after them in braces; the
    // description reader skips the parts.
    Lines l;
    l("[Mission]").Key("Dramaturgy", dramaturgy)("");
    l("[AreaMap]").Key("Name", map).Key("X", x).Key("Y", y)("");
    const std::pair<const char*, const std::vector<std::string>*> parts[3] = {{"[B]", &b}, {"[P]", &p}, {"[S]", &s}};
    for (const auto& [tag, lines] : parts) {
        if (lines->empty())
            continue;
        l(tag)("{");
        for (const std::string& line : *lines)
            l(line);
        l("}")("");
    }
    return l.Text();
}

std::string QuickMissionText()
{
    return MissionText("demo", "demomap", intro::PointX, intro::PointY, {"Demo run."}, {}, {});
}

std::vector<std::string> DemoMissionB()
{
    return {"Convoy escort in the Tethys trench.", "Meet the freighters at the north gate",
            "and bring them through the minefield."};
}

std::vector<std::string> DemoMissionP()
{
    return {"Keep the three freighters alive", "Reach the south gate"};
}

std::vector<std::string> DemoMissionS()
{
    return {"Sink the mine layer", "Report to the harbour master"};
}

uint16_t AreaMapPixel(int x, int y)
{
    namespace i = intro;
    // Rounded corners left out (0); land where a wavy coast line runs,
    // water shaded by the distance from it, and a grid every 38 pixels.
    const int r = i::MapCornerRadius;
    const int cx = x < r ? r - x : x >= i::MapWidth - r ? x - (i::MapWidth - r - 1) : 0;
    const int cy = y < r ? r - y : y >= i::MapHeight - r ? y - (i::MapHeight - r - 1) : 0;
    if (cx * cx + cy * cy > r * r)
        return 0;
    const int coast = 60 + static_cast<int>(24.0 * std::sin(y / 23.0)) + static_cast<int>(10.0 * std::sin(y / 7.0));
    if (x < coast)
        return static_cast<uint16_t>((18 << 11) | ((30 + (x + y) % 5) << 5) | 6); // land
    if (x % 38 == 0 || y % 38 == 0)
        return 0x2D7F; // grid
    const int depth = std::min(31, 8 + (x - coast) / 10);
    return static_cast<uint16_t>((2 << 11) | ((depth + 6) << 5) | depth);
}

std::vector<uint8_t> AreaMapPicture()
{
    LeWriter w;
    for (int y = 0; y < intro::MapHeight; ++y)
        for (int x = 0; x < intro::MapWidth; ++x)
            w.U16(AreaMapPixel(x, y));
    return w.Data();
}

std::vector<uint8_t> NotebookPaletteFile()
{
    // 0 black, 1 the intro's text colour, a grey ramp, and over it the
    // notebook page's colours (the desktop puts the GUI colours over 0..9).
    std::vector<uint8_t> rgb(768);
    for (int c = 2; c < 256; ++c)
        rgb[3 * c] = rgb[3 * c + 1] = rgb[3 * c + 2] = static_cast<uint8_t>(c);
    for (int k = 0; k < 3; ++k)
        rgb[3 + k] = intro::TextRgb[k];
    SetNotebookColours(rgb);
    return PaletteFile(rgb).Data();
}

std::vector<uint8_t> AreaPointImage()
{
    const int n = intro::PointSize, half = n / 2;
    Picture8 point;
    point.width = point.height = n;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int d = std::abs(x - half) + std::abs(y - half);
            point.pixels.push_back(d > half ? 0 : d <= 1 ? 2 : 1);
        }
    return ImageFile(TagImageRle, n, n, 0, 0, RunLengthData(point, 1)).Data();
}

std::vector<uint8_t> AreaPointPaletteFile()
{
    std::vector<uint8_t> rgb(768);
    for (int k = 0; k < 3; ++k) {
        rgb[3 + k] = intro::PointRgb[k];
        rgb[6 + k] = intro::PointCentreRgb[k];
    }
    return PaletteFile(rgb).Data();
}

std::string HelpPageText(int page)
{
    // The keys fight takes, as the help screen shows them: each line a key
    // column and what the keys do, a heading a line of its own. A page
    // holds the 20 lines the screen shows; the ones it leaves empty are
    // written blank, because a line the page does not reach keeps what the
    // page before showed there. The lines stay inside the screen's frame of
    // 86 rule glyphs (the cockpit font's letters are 5 pixels wide, a few
    // 6). The README's key table names the same keys.
    struct Line {
        const char* keys;
        const char* text;
    };
    static const std::vector<Line> pages[3] = {
        {{"FLIGHT", ""},
         {"UP / DOWN", "DIVE / CLIMB (OR THE JOYSTICK)"},
         {"LEFT / RIGHT", "BANK AND TURN LEFT / RIGHT"},
         {"S / =", "CRUISE SPEED UP"},
         {"X / -", "CRUISE SPEED DOWN"},
         {"C", "STOP"},
         {"A / Z", "FULL AHEAD / FULL ASTERN WHILE HELD"},
         {"Q", "BOOSTER WHILE HELD"},
         {"`", "ENGINE OFF / ON (THE BACKQUOTE KEY)"},
         {"ALT+Y", "LEVELLING IN TURN: KEEL DOWN, KEEL UP, FREE"},
         {"", ""},
         {"WEAPONS", ""},
         {"SPACE", "GUNS WHILE HELD (JOYSTICK BUTTON 1)"},
         {"TAB", "FIRE A TORPEDO (BUTTON 3)"},
         {"ENTER", "NEXT KIND OF TORPEDO (BUTTON 4)"},
         {"D / BACKSPACE", "DROP A DECOY"},
         {"O", "TURRET ORDERS ON THE MIDDLE MONITOR"},
         {"F6-F8", "TURRET 1: WITH THE GUN, OWN CHOICE, HOLD FIRE"},
         {"F9-F12", "TURRET 2: AT THE TARGET, WITH THE GUN, OWN CHOICE, HOLD FIRE"}},
        {{"TARGETS AND NAVIGATION", ""},
         {"L", "THE CONTACT NEAREST THE AIM (BUTTON 2)"},
         {"T", "NEXT CONTACT"},
         {"U / J", "NEAREST / NEXT ATTACKER LOCKED ON YOU"},
         {"G", "NEXT TORPEDO LOCKED ON YOU"},
         {"N", "NEXT NAVIGATION POINT"},
         {"ALT+N", "THE NAVIGATION POINT BECOMES THE TARGET"},
         {"R", "ACTIVE SONAR ON / OFF"},
         {"ALT+R", "SONAR SCOPES' RANGE: FULL, HALF, QUARTER"},
         {"ALT+S / ALT+T", "SONAR: HIDE / SHOW FRIENDS, FRIENDLY TORPEDOES"},
         {"", ""},
         {"MONITORS (IN THE COCKPIT VIEW)", ""},
         {"F1-F4", "LEFT: GUN, MAGAZINE, TURRET 1, TURRET 2 (AGAIN: WEAPONS)"},
         {"I", "RIGHT: ARMOUR / SYSTEMS"},
         {"ALT+I", "REPAIR UNIT: NEXT PART"},
         {"0-9", "MIDDLE MONITOR'S MENUS: 0 BACK, 1-9 THE ENTRIES"},
         {"", ""},
         {"SOUND", ""},
         {"ALT+F1 / ALT+F2", "VOLUME DOWN / UP"},
         {"ALT+0 / ALT+1-4", "CD MUSIC: STOP / TRACKS 2-5"}},
        {{"VIEWS", ""},
         {"PAD 0", "COCKPIT / FROM BEHIND THE SHIP"},
         {"PAD 5", "AROUND THE SHIP"},
         {"PAD 1 / PAD 7", "FROM BEHIND / AROUND THE TARGET"},
         {"PAD DEL", "FROM BEHIND THE LAST TORPEDO FIRED"},
         {"PAD 4 6 8 2", "TURN THE CAMERA AROUND"},
         {"PAD 9 / PAD 3", "CAMERA NEARER / FARTHER"},
         {"ALT+F5", "PICTURE: FULL, HALF RESOLUTION, EVERY SECOND ROW"},
         {"ALT+F6", "TEXTURES IN PERSPECTIVE ON / OFF"},
         {"ALT+F", "FRAME RATE ON / OFF"},
         {"", ""},
         {"SCREENS AND MENU", ""},
         {"H", "HELP (H: NEXT PAGE, ESCAPE: BACK)"},
         {"M", "RADIO LOG (M OR ESCAPE: BACK)"},
         {"B", "BRIEFING (B: OTHER PAGE, ESCAPE: BACK)"},
         {"ESCAPE", "END MENU: 1 ABORT, 2 RESTART, 3 AUTOSAVE, 1 CONFIRMS; 0 BACK"},
         {"ALT+A", "GOAL DONE: LEAVE (DESTINATION'S NUMBER, THEN 1)"},
         {"1 / 2 / 3", "SHIP LOST: ABORT / RESTART / LAST AUTOSAVE"},
         {"P", "PAUSE (P AGAIN: GO ON)"},
         {"ALT+P", "SCREENSHOT (SHOOT1.TGA, SHOOT2.TGA, ...)"}},
    };
    constexpr std::size_t KeyColumn = 17; // the keys and at least two blanks
    constexpr std::size_t ShownLines = 20;
    const std::vector<Line>& lines = pages[page < 0 ? 0 : page > 2 ? 2 : page];
    std::string text;
    for (std::size_t i = 0; i < ShownLines; ++i) {
        std::string line;
        if (i < lines.size()) {
            line = lines[i].keys;
            if (lines[i].text[0] != '\0')
                line += std::string(line.size() < KeyColumn ? KeyColumn - line.size() : 2, ' ') + lines[i].text;
        }
        text += line + "\r\n";
    }
    return text;
}

DataSet FightDataSet()
{
    DataSet set;
    const DataSet engine = EngineDataSet();
    for (const DataFile& f : engine.Files())
        set.Add("vfx\\" + f.dosPath, f.bytes);
    set.Add("sfx\\drv\\DIG.INI", Bytes("DRIVER=SB16.DIG\r\nDEVICE=Sound Blaster 16\r\nIO=220\r\nIRQ=5\r\nDMA=1\r\n"));
    set.Add(kFightIn, Bytes(FightInText()));
    set.Add("vfx\\scenario\\demo.des", Bytes(ScenarioText(0) + PlayerEntryText()));
    set.Add(kRadioScenario, Bytes(RadioScenarioText()));
    for (int type = 1; type <= 4; ++type)
        set.Add("vfx\\scenario\\demoend" + std::to_string(type) + ".des",
                Bytes(ScenarioText(type) + PlayerEntryText()));
    // The demo ship's description: the types it takes (desktop reads them)
    // and what fight reads of it.
    set.Add(kShipDescription, Bytes(ShipDescriptionText(DemoCompatibility(2049)) + PlayerShipText()));
    set.Add(kShipModel, ModelFile(PlayerShipModel()));
    set.Add(kCockpitDescription, Bytes(CockpitDescriptionText(0)));
    set.Add("vfx\\cockpit\\000trans.des", Bytes(CockpitDescriptionText(1)));
    set.Add("vfx\\cockpit\\000small.des", Bytes(CockpitDescriptionText(2)));
    set.Add(kCockpitMask, CockpitMaskPcx());
    set.Add(kCockpitColour, CockpitColourPicture());
    set.Add("gfx\\fnt\\cpit1ahc.fnt", CockpitLetterFontFile(FontColourA));
    set.Add("gfx\\fnt\\cpit1bhc.fnt", CockpitLetterFontFile(FontColourB));
    set.Add("gfx\\fnt\\cpit1chc.fnt", CockpitLetterFontFile(FontColourC));
    set.Add(kFightTexts, Bytes(FightTextsText()));
    for (const std::string& name : hud::PictureNames())
        set.Add("gfx\\img\\cockpit\\" + name + ".img", hud::PictureFile(name));
    for (int number = 1; number <= 2; ++number)
        set.Add("gfx\\img\\cockpit\\armico" + std::to_string(number) + ".img", hud::ArmourIconFile(number));
    for (size_t i = 0; i < monitors::ShipPictureNames().size(); ++i)
        set.Add("gfx\\img\\cockpit\\" + monitors::ShipPictureNames()[i] + ".img",
                monitors::ShipPictureFile(static_cast<int>(i)));
    for (int level = 1; level <= 4; ++level)
        for (char letter : {'f', 'l', 'r', 'b'})
            set.Add("gfx\\img\\cockpit\\arm" + std::to_string(level) + letter + ".img",
                    monitors::ArmourPictureFile(level, letter));
    set.Add(monitors::RadarShadingPath, monitors::RadarShadingTable());
    set.Add(kCollideFile, Bytes(CollideText(DemoCollisionTable())));
    // The intro screen.
    set.Add(kDemoMission, Bytes(MissionText("demo", "demomap", intro::PointX, intro::PointY, DemoMissionB(),
                                            DemoMissionP(), DemoMissionS())));
    set.Add(kIntroBackdrop, IntroBackdropPicture());
    set.Add(kAreaMap, AreaMapPicture());
    set.Add(kNotebookPalette, NotebookPaletteFile());
    set.Add(kAreaPointImage, AreaPointImage());
    set.Add(kAreaPointPalette, AreaPointPaletteFile());
    set.Add(kNotebookFont, NotebookFontFile());
    const std::vector<uint8_t> hum = Tone(11025, 1.0, 70.0, 50);
    const std::vector<uint8_t> woop = Tone(11025, 0.08, 900.0, 70);
    const std::vector<uint8_t> map = Tone(11025, 0.3, 440.0, 70);
    set.Add(kHumSample, PcmFile(hum, 11025, 100, 0, 0, 0, 0));
    set.Add(kLineSample, PcmFile(woop, 11025, 100, 0, 0, 0, 0));
    set.Add(kMapSample, PcmFile(map, 11025, 100, 0, 0, 0, 0));
    for (int page = 0; page < 3; ++page)
        set.Add("vfx\\cockpit\\help" + std::to_string(page) + ".txt", Bytes(HelpPageText(page)));
    AddFightSounds(set);
    AddWeapons(set);
    const DataSet surface = SurfaceDataSet();
    for (const DataFile& f : surface.Files())
        set.Add(f.dosPath, f.bytes);
    const DataSet objects = SurfaceObjectDataSet();
    for (const DataFile& f : objects.Files())
        set.Add(f.dosPath, f.bytes);
    const DataSet effects = EffectDataSet();
    for (const DataFile& f : effects.Files())
        set.Add(f.dosPath, f.bytes);
    AddNavDemo(set);
    // The object kinds' member files, models and scenarios.
    AddKindData(set);
    AddDemoFull(set);
    return set;
}

DataSet FightDataSetWith(FightFault fault)
{
    DataSet set = FightDataSet();
    FightInOptions options;
    std::vector<uint8_t> colour = set.Find(kCockpitColour)->bytes;
    switch (fault) {
    case FightFault::NoScenario:
        options.dramaturgy = "nowhere";
        set.Add(kFightIn, Bytes(FightInText(options)));
        break;
    case FightFault::NoCockpitDescription:
        options.shipCockpit = "999";
        set.Add(kFightIn, Bytes(FightInText(options)));
        break;
    case FightFault::ShortColourPicture:
        colour.pop_back();
        set.Add(kCockpitColour, colour);
        break;
    case FightFault::LongColourPicture:
        colour.push_back(0);
        set.Add(kCockpitColour, colour);
        break;
    case FightFault::NoColourPicture:
        set.Remove(kCockpitColour);
        break;
    case FightFault::NoMask:
        set.Remove(kCockpitMask);
        break;
    case FightFault::ResultPlaceTaken:
        set.Add("dat\\save\\fightout.tmp\\blocker", {});
        break;
    case FightFault::NoRadarShading:
        set.Remove(monitors::RadarShadingPath);
        break;
    case FightFault::NoCockpitFont:
        set.Remove("gfx\\fnt\\cpit1ahc.fnt");
        break;
    case FightFault::CutCockpitFont: {
        // The header (tag and four values) and half a glyph record.
        std::vector<uint8_t> font = set.Find("gfx\\fnt\\cpit1ahc.fnt")->bytes;
        font.resize(28);
        set.Add("gfx\\fnt\\cpit1ahc.fnt", font);
        break;
    }

    }
    return set;
}

} // namespace fixturegen

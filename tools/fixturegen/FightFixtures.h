// The fight demo set: everything `fight` reads to start a mission and run
// its loop, in the game's layout, built here as plain text and bytes
// (nothing in this file uses the game's classes):
//
// - dat\save\fightin.des: the hand-over as desktop writes it for a story
//   mission (every key fight reads, two stations, one mission); the same
//   bytes as tests/data/handover/fightin.des;
// - vfx\scenario\demo.des (end type 0) and demoend1.des .. demoend4.des,
//   with the demo sea floor and its water currents;
// - the demo sea floor under vfx\surface\ with its tiles under
//   vfx\texture\ (SurfaceFixtures.h);
// - vfx\cockpit\000.des, 000trans.des, 000small.des: the cockpit
//   descriptions with every section in the order they are read, the mask
//   picture cpit000.pcx and the colour picture cpit000.r16 (640 x 480, each
//   panel its own colour);
// - gfx\fnt\cpit1ahc.fnt, cpit1bhc.fnt, cpit1chc.fnt: 16-bit run-length
//   fonts of letters for every code from 32 to 255 (the code page 866
//   letters among them), each font its own colour (GameFonts.h);
// - txt\fightext.des: 90 distinct texts;
// - vfx\sobjects\collide.des: the demo collision types (CollisionFixtures.h);
// - sfx\drv\DIG.INI, so that sound is on;
// - the intro screen's files: the mission description dat\MISSION\demo.des
//   (the hand-over's mission: B, P and S parts), the backdrop
//   vfx\cockpit\000\cockpit.r16 (the cockpit's colour picture with water in
//   its view), the area map gfx\pic\area\demomap.r16, the notebook palette,
//   the mission point's image and palette, the font gfx\fnt\nfont1a.fnt and
//   the samples sfx\snd\vfx\inter.pcm, sfx\snd\desktop\woop.pcm and
//   areamap.pcm;
// - the help pages vfx\cockpit\help0.txt to help2.txt;
// - the sample maps sfx\snd\smpmap.des and smpmap2.des with their samples
//   (SoundFixtures.h);
// - the weapon description vfx\sobjects\globweap.des and the weapon
//   pictures under gfx\img\ (WeaponFixtures.h);
// - the engine's demo textures and models under vfx\texture\ and
//   vfx\module\;
// - the effect servers' descriptions, square.mod and the animation blocks
//   (EffectFixtures.h);
// - the demo ship's description vfx\sobjects\vedo.des (its Compatibility
//   section, TradeData.h, and what fight reads) and its model
//   vfx\module\vedo.mod; the demo scenarios place it ([Movable2048]);
// - the navigation demo vfx\scenario\navdemo.des and navdemoend1.des ..
//   navdemoend4.des with the beacon models thumper1.mod and thumper2.mod
//   (ZoneFixtures.h);
// - the object kinds' member files, models and scenarios (KindFixtures.h);
// - the whole mission vfx\scenario\demo-full.des (DemoFullFixtures.h).
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/ModelFixtures.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fixturegen {

// The keys of one ShipMounting section of the hand-over, in order.
using MountingKeys = std::vector<std::pair<std::string, std::string>>;
// The demo VEDO's four mountings as desktop writes them: ShipMounting0
// equipment (armor 1, sensor 0, two buzzers), 1 engine 0, 2 gun 0, 3
// magazine 0 with torpedoes 0 and 3.
std::vector<MountingKeys> DemoShipMountings();
// Mountings of each type with every key the ship reads:
// equipment with buzzers 0..buzzers-1, sensor, armor and, when asked, the
// presence keys fixer and nrs; engine with engine, silator and booster as
// asked; gun; magazine with its torpedoes; turret with software and side.
MountingKeys EquipmentMounting(int buzzers, int sensor, std::optional<int> armor, bool fixer, bool nrs);
MountingKeys EngineMounting(std::optional<int> engine, bool silator, bool booster);
MountingKeys GunMounting(int model);
MountingKeys MagazineMounting(int model, const std::vector<int>& torpedoes);
MountingKeys TurretMounting(int model, std::optional<int> software, int side);
// Every mounting type: the demo's four, then the given number of turrets
// (0-2; guns 1 and 6, the first with software 3 on side 0, the second
// without software on side 1), the equipment with a repair unit, noise
// reducer and all four buzzers and the engine with silencer and booster.
std::vector<MountingKeys> FullShipMountings(int turrets);
// The [Defect] values of an intact ship (Gun, ToMa, FArm, LArm, RArm, BArm,
// Tur1, Tur2).
std::vector<std::string> IntactDefects();

// The values of the hand-over file; an empty optional leaves its key out.
struct FightInOptions {
    int difficulty = 1;
    std::string dramaturgy = "demo";
    int language = 0;
    std::string map = "demomap";
    std::string mission = "demo";
    int arcade = 0;
    std::string flat = "no";
    std::string perspective = "no";
    int transparency = 0;
    int cockpit = 0;
    std::optional<int> volume = 10;
    int flipStereo = 0;
    std::optional<int> cdMusic = 0;
    int voices = 8;
    std::string backgroundColour = "005"; // octal, as desktop writes it: 5
    int shipType = 2049;
    std::string shipName = "VEDO";
    std::optional<std::string> shipCockpit = "000";
    std::vector<MountingKeys> mountings = DemoShipMountings();
    // Empty: no [Defect] section.
    std::optional<std::vector<std::string>> defects = IntactDefects();
    std::vector<std::pair<std::string, std::string>> stations = {{"Tethys Deep", "st0101"},
                                                                 {"Coral Gate", "st0102"}};
    std::vector<std::string> missions = {"demo"};
};

// dat\save\fightin.des with the options, CR LF line ends.
std::string FightInText(const FightInOptions& options = {});

// A scenario description of the end type (no [End] section for -1), with
// the demo sea floor's water currents unless asked otherwise.
std::string ScenarioText(int endType, bool currents = true);
// The player's entry [Movable2048] (typ 2057): the ship on the plain at
// cell (DemoShipX, DemoShipY), DemoShipHeight height steps above the floor,
// heading north; the demo data set's scenarios end with it.
inline constexpr int DemoShipX = 100, DemoShipY = 128, DemoShipHeight = 10;
std::string PlayerEntryText(int x = DemoShipX, int y = DemoShipY, int height = DemoShipHeight, int card = 0);

// The demo ship: what fight reads of its description vfx\sobjects\vedo.des
// (every key the ship reads, in the order it reads them; sections
// ShipMounting0 .. 5 with the mount points of the demo's mountings, the
// magazine's of WeaponFixtures.h, and of two turrets) and its model
// vfx\module\vedo.mod, a hull 200 units long (y from -100 to +100), 80
// wide and 60 high.
namespace demoship {
inline constexpr int HullZone = 4000;  // each of the four kinetic shields
inline constexpr float Length = 200.0f;
inline constexpr float Width = 80.0f;
inline constexpr float Height = 60.0f;
inline constexpr float MaxVelocity = 400.0f;
} // namespace demoship
// The hull's kinetic shields as given (four zones of HullZone by default).
std::string PlayerShipText(const std::vector<int>& hullZones = {demoship::HullZone, demoship::HullZone,
                                                                     demoship::HullZone, demoship::HullZone});
ModelSpec PlayerShipModel();

// The radio demo, vfx\scenario\radio.des: the demo sea floor with three
// radio messages, each with its text in German (rtxt), English (rtxte) and
// French (rtxtf): the first two 2 s after the start, the third once the
// primary goal is completed (test kind 4). No [End] section.
std::string RadioScenarioText();
// The text of radio message i (0-2) in the hand-over's language: 1 English,
// 2 French, anything else German.
std::string RadioDemoText(int message, int language);
// A section of the scenario description with the keys in the order given.
std::string SectionText(const std::string& section, const std::vector<std::pair<std::string, std::string>>& keys);
// The further keys added to a section's keys: one of a name already there
// replaces its value, the others go to the end in their order.
void MergeKeys(std::vector<std::pair<std::string, std::string>>& keys,
               const std::vector<std::pair<std::string, std::string>>& more);
// Each of the eight order types o0typ .. o7typ not among the keys added,
// empty (0): a missing type would repeat the reader's previous integer.
void AddEmptyOrders(std::vector<std::pair<std::string, std::string>>& keys);
// The demo scenario (end type -1: no [End]) followed by the sections.
std::string ScenarioWith(const std::vector<std::string>& sections, int endType = -1);

// Where the demo cockpit puts things (picture pixels). The normal cockpit's
// 3D view is the upper part of the picture; the panels lie below it.
namespace cockpit {
inline constexpr int Width = 640;
inline constexpr int Height = 480;
inline constexpr int ViewX = 0, ViewY = 0, ViewWidth = 640, ViewHeight = 320;
inline constexpr int FlightX = 320, FlightY = 150;
// The struts that the mask covers inside the view: a top band, the two side
// columns and a post in the middle of the top. The top band is as high as
// the radio panel, which lies on it.
inline constexpr int TopBand = 12;
inline constexpr int SideColumn = 12;
inline constexpr int PostLeft = 316, PostRight = 324, PostBottom = 48;
struct Panel {
    const char* section;
    int x, y, width, height;
    uint16_t colour; // its colour in the colour picture
};
inline constexpr Panel MasterMonitor{"MasterMonitor", 220, 332, 200, 136, 0x0320};
inline constexpr Panel SlaveMonitor0{"SlaveMonitor0", 8, 332, 136, 96, 0x8010};
inline constexpr Panel SlaveMonitor1{"SlaveMonitor1", 496, 332, 136, 96, 0x8400};
inline constexpr Panel RoundMonitor0{"RoundMonitor0", 52, 428, 48, 48, 0x0418}; // centre 76, 452, radius 24
inline constexpr Panel RoundMonitor1{"RoundMonitor1", 540, 428, 48, 48, 0x4810};
inline constexpr Panel Radio{"RadioMessage", 152, 332, 60, 136, 0x6180};
// The slave monitors' weapon table: the columns of the weapons' short names,
// of the ammunition (the magazine's selected torpedo) and of the states.
inline constexpr int WeaponTableNameX = 4, WeaponTableAmmoX = 80, WeaponTableStatusX = 110;
// The master monitor's target page prints the target's name and kind at
// its top (rows 4 and 16), its status in a column at the left (rows 32 to
// 75) and one at the right (rows 32 to 63), and the cargo line at its foot
// (row 124). Its two pictures stand side by side below the columns, above
// the cargo line, so that no word of the page lies on them whatever the
// columns hold: the observation rectangle (the target's view, or the
// picture of its ship) and the voxel radar's rectangle, inside the master
// monitor's picture. The small cockpit's monitor is 150 pixels wide: there
// both are 64 wide, 8 from its sides.
inline constexpr int ObservationX = 16, ObservationY = 78, ObservationWidth = 64, ObservationHeight = 44;
inline constexpr int RadarX = 96, RadarY = 78, RadarWidth = 88, RadarHeight = 44;
inline constexpr int SmallObservationX = 8, SmallRadarX = 78, SmallRadarWidth = 64;
// The radar's horizon row.
inline constexpr int RadarFlightY = 8;
// The radio panel (512 x 12, RadioHeight rows): in the normal cockpit on
// the view's top band, at the screen's top; in the transparent cockpit,
// whose view is the whole screen and whose monitors cover its lower rows,
// at the screen's top too, above the head-up display's blocks; in the
// small cockpit below its view, near the screen's foot. Each lies clear of
// the monitors and the head-up display, and outside the rows the full
// screens (the radio log, the help, the briefing) print on, 96 to 419:
// those screens darken the screen once and print their lines over what
// the cockpit's picture holds there, so that a panel among them would keep
// its ends black beside their lines, and their lines would run into it. In
// the external views, where the panel goes onto the screen, it lies in
// the letterbox's bars (or, in the small cockpit, outside its view), which
// the view presented every frame leaves alone.
inline constexpr int RadioX = 64, RadioY = 0, RadioYSmall = 440, RadioHeight = 12;
// The panel's row in the cockpit of the variant (0 normal, 1 transparent,
// 2 small).
constexpr int RadioYOf(int variant)
{
    return variant == 2 ? RadioYSmall : RadioY;
}
inline constexpr uint16_t Frame = 0x528A;    // the cockpit around the panels
inline constexpr uint16_t Strut = 0x7BEF;    // covered pixels inside the view
inline constexpr uint16_t UnderView = 0xF800; // open view pixels (always overdrawn)
// True where the mask leaves the view open (picture coordinates).
bool ViewOpen(int x, int y);
} // namespace cockpit

// The demo cockpit's head-up display (normal cockpit, picture pixels). The
// markers lie over the view in the HUD rectangle (X, Y, Width, Height)
// around the gun sight; the instruments stand at the view's edges outside
// it, so that they hide neither what the player aims at nor the
// rectangle's border, where the arrows to targets outside it point: on the
// left the digital block, the depth meters and the energy bar; at the top
// right the symbols and the sonar's phase; on the right the pitch scale, at
// the bottom right the shield; below the rectangle the heading tape, and
// under it the alert, the end display and the threat. Only the pause sign
// stands in the middle of the view, for the pause. Every block lies where
// the view is open (the cockpit's struts are drawn once, not every frame,
// and would keep what was drawn over them). The cockpits without a picture
// (CockpitDescriptionText) place them in their view alike, the row below
// the rectangle above it (in the transparent cockpit under the radio
// panel, TopRowY).
namespace hud {
// The HUD rectangle and the blocks (x, y, width, height).
inline constexpr int X = 160, Y = 50, Width = 320, Height = 220;
inline constexpr int DigitsX = 14, DigitsY = 16, DigitsW = 64, DigitsH = 64;
inline constexpr int MeterX = 14, KMeterX = 40, MeterY = 96, MeterW = 24, MeterH = 116;
// The meters' scales: the pointer's tip at BarX, BarY + metres (one pixel
// a metre, or a hundred metres), the scale BarHeight long.
inline constexpr int BarX = 6, BarY = 4, BarHeight = 100;
inline constexpr int EnergyX = 66, EnergyY = 100, EnergyW = 10, EnergyH = 100;
inline constexpr int HeadingX = 260, HeadingY = 272, HeadingW = 120, HeadingH = 20;
inline constexpr int SymbolX = 500, SymbolY = 16, SymbolW = 76, SymbolH = 20;
inline constexpr int SonarX = 580, SonarY = 18, SonarW = 36, SonarH = 14;
inline constexpr int BetaX = 590, BetaY = 90, BetaW = 30, BetaH = 120;
inline constexpr int ShieldX = 562, ShieldY = 240, ShieldW = 60, ShieldH = 52;
// The small cockpit's view is 480 x 360, and its monitors cover it from
// row 212 (SmallMonitorsY): the HUD rectangle lies above them, from row 44
// to 211, around the gun sight at row 128 (the view's flight point), 84 rows
// below its top and above its foot, so that a target in sight keeps its
// marker and texts up to 64 rows above and below it. Of the row below the
// rectangle, which goes above it in the cockpits without a picture, the
// heading tape stands 2 rows below the view's top and the lamps and the end
// display right under it; the symbols and the sonar's phase stand at the
// view's top too, and the shield under them, 14 rows clear of the pitch
// scale's top (the right monitor covers the window's lower right, where the
// shield stands in the normal cockpit).
inline constexpr int SmallMonitorsY = 212;
inline constexpr int SmallY = 44, SmallHeight = SmallMonitorsY - SmallY, SmallFlightY = SmallY + SmallHeight / 2;
inline constexpr int SmallHeadingY = 2, SmallEndY = 24, SmallLampY = 26;
inline constexpr int SmallSymbolY = 2, SmallSonarY = 4, SmallShieldY = 24;
inline constexpr int AlertX = 186, ThreatX = 394, LampY = 298, BlockW = 60, BlockH = 16;
inline constexpr int EndX = 270, EndY = 296, EndW = 100, EndH = 20;
// The transparent cockpit's row below the rectangle stands at the view's
// top, the heading tape 4 rows under the radio panel, the lamps and the end
// display under the tape.
inline constexpr int TopRowY = cockpit::RadioY + cockpit::RadioHeight + 4;
// The pause block: 96 x 80 at the centre of the view (in every cockpit
// variant; here the normal cockpit's place, the HUD's centre).
inline constexpr int PauseX = X + 112, PauseY = Y + 70, PauseW = 96, PauseH = 80;
static_assert(PauseX + PauseW / 2 == cockpit::ViewX + cockpit::ViewWidth / 2 &&
              PauseY + PauseH / 2 == cockpit::ViewY + cockpit::ViewHeight / 2);
// Every HUD picture ("cockpit\" + name + ".img", Image_Rle16, 0 the
// transparent colour) shows what it is, in a colour of its own (each has
// one, PictureColour), its lines and letters ringed with OutlineColour (the
// lamps on a ground of it, the energy bar in a frame of it), so that it
// reads on light water and dark alike and leaves the view between its
// lines:
//
//   hudhead    the heading tape, TapeW x TapeH: column 60 + 2d is d
//              degrees (from -30 to 389), a long tick every 10 degrees, a
//              short one every 5, the heading every 30 degrees above them
//              ("0", "30", ... "330"); hudpoi4 the pointer under it, a
//              triangle pointing up with its tip where it is drawn
//   hudbeta    the pitch scale, ScaleW x ScaleH: row 200 + 2p is p degrees
//              (from -100 to 99), a long tick every 10 degrees with its
//              number, a short one every 5; hudpoi3 its pointer, a
//              triangle pointing right with its tip 3 pixels right of
//              where it is drawn
//   hudmet     the metre meter and the hundred-metre meter, MeterW x
//   hudkmet    MeterH: a scale from BarY to BarY + BarHeight at column
//              BarX + 1 with a tick every 10 pixels and a longer one every
//              50, numbered in metres ("0", "50") and kilometres ("0",
//              "5"), their unit below ("М", "КМ"); hudpoi1 the
//              depth pointer, a triangle pointing right with its tip where
//              it is drawn, hudpoi2 the sea floor, a line ending there with
//              hatching below it
//   hudenerg   the energy bar, EnergyW x EnergyH, of which the bottom rows
//              show by the engine's power: a bar running from green at the
//              top to red at the bottom in a dark frame, a tick every tenth
//              beside it
//   hudshie1   the shield: the hull seen from above in the block's middle,
//   .. 9       the zones' bars along the block's edges, centred where they
//              are drawn (3, 7, 9 across for the front and the back, 2, 6,
//              8 upright for the sides) in green, yellow and red by the
//              zone's strength (4 and 5, never drawn, in grey)
//   hudalert   lamps centred where they are drawn, the word in a frame
//   hudthrea   on a dark ground: "ТРЕВОГА" (alarm), "ТОРПЕДА" (torpedo),
//   hudthrey   hudthrey the same dark in a filled box (the torpedo is
//   hudautop   homing), hudautop "ЗАДАНИЕ ВЫПОЛНЕНО" (mission accomplished)
//   hudsym1-3  the symbols, from their top left corner: 1 a warning
//              triangle (a craft holds a lock on the ship), 2 waves over
//              an arrow pointing up (the surface is near), 3 flow lines
//              with arrowheads (a current)
//   hudactou   the active sonar's phase: the ping going out, the echo
//   hudactbo   coming back (arcs from and to a dot), centred
//   hudinte0-9 the target's damage gauges beside the lock, hull and shock:
//   hudeemp0-9 a frame of GaugeW x GaugeH filled from the bottom, the whole
//              of it for 0 (intact), a tenth for 9, its left edge's middle
//              where it is drawn
//   hudsens0-2 the target's own sensor: an eye (sight), arcs (listening),
//              a dot with arcs (active)
//   hudway1    the navigation point: a hollow diamond centred where it is
//              drawn (on the heading tape and over the view)
//   hudedg*    the HUD rectangle's corners: L-shaped brackets, each inside
//              the corner it is drawn at
//   hudpause   the pause sign (below)
//
// The markers over the view (the gun sight, the lock, lead and contact
// markers, the border's arrows, the gun-range sign and a turret's target)
// are shapes of one bright colour of their own, without a ring, whose
// offset puts the point they mark (an arrow's tip, else the middle, which
// each shows) where they are drawn. No instrument takes a marker's colour.
const std::vector<std::string>& PictureNames();
inline constexpr int TapeW = 840, TapeH = 12;
inline constexpr int ScaleW = 24, ScaleH = 400;
inline constexpr int GaugeW = 4, GaugeH = 12;
inline constexpr uint16_t OutlineColour = 0x0841;
// The pause sign (hudpause): two upright bars of PauseSignColour, each
// with a dark edge, PauseSignW x PauseSignH with the gap between them;
// its offset puts its centre at the point where it is drawn (the pause
// block's centre).
inline constexpr int PauseSignW = 56, PauseSignH = 64, PauseBarW = 18, PauseEdge = 2;
inline constexpr uint16_t PauseSignColour = 0xFFFF, PauseSignEdge = 0x2104;
// Whether the picture is one of the markers over the view.
bool IsMarker(const std::string& name);
// The colour of a picture's own (of the energy bar its ticks'); 0 for
// unknown names.
uint16_t PictureColour(const std::string& name);
// A picture's pixels; its size; its file.
Picture16 PicturePixels(const std::string& name);
int PictureWidth(const std::string& name);
int PictureHeight(const std::string& name);
std::vector<uint8_t> PictureFile(const std::string& name);
// The armour hit icons "cockpit\armico1.img" and "cockpit\armico2.img"
// (Image_Shape16, one-colour shapes): icon 1 a solid square of
// ArmourIconSide, icon 2 the one-pixel outline of a square of
// ArmourIconSide + 2.
inline constexpr int ArmourIconSide = 6;
std::vector<uint8_t> ArmourIconFile(int number);
} // namespace hud

// The monitors' pictures and the radar's shading table.
namespace monitors {
// The seven ship pictures of the master monitor's target page
// ("cockpit\" + name + ".img"), as large as the observation rectangle,
// which they fill, each a solid rectangle of its own colour with a border
// of ShipBorder.
const std::vector<std::string>& ShipPictureNames();
inline constexpr int ShipW = cockpit::ObservationWidth, ShipH = cockpit::ObservationHeight;
inline constexpr uint16_t ShipBorder = 0xFFFF;
uint16_t ShipPictureColour(int index); // 0x3000 + 0x111 x (index + 1)
std::vector<uint8_t> ShipPictureFile(int index);
// The armour pictures "cockpit\arm" + level + letter + ".img", 64 x 64:
// only the zone's band (f the top 10 rows, b the bottom 10, l the left 10
// columns, r the right 10) in the level's colour, the rest transparent.
inline constexpr int ArmourSide = 64, ArmourBand = 10;
uint16_t ArmourColour(int level); // 1 green .. 4 red
std::vector<uint8_t> ArmourPictureFile(int level, char letter);
// The radar's shading table "vfx\texture\radar.s16": level L, entry c (the
// radar shade byte: height / 4, 65 and 66 the currents) a green of
// brightness c / 63 at distance level L (21 far .. 31 near), currents blue.
std::vector<uint8_t> RadarShadingTable();
inline constexpr const char* RadarShadingPath = "vfx\\texture\\radar.s16";
} // namespace monitors

// A cockpit description: variant 0 the normal cockpit, 1 transparent, 2 small.
std::string CockpitDescriptionText(int variant);
// The mask picture (8-bit PCX, 0 open) and the colour picture (raw 16-bit).
std::vector<uint8_t> CockpitMaskPcx();
std::vector<uint8_t> CockpitColourPicture();
// A test font in the cockpit fonts' format: every code 32-255, glyphs 8
// pixels high in one colour, each a frame with a bit pattern of its code
// (tests that build their own set of fonts; the demo sets' cockpit fonts
// are CockpitLetterFontFile's, GameFonts.h).
std::vector<uint8_t> CockpitFontFile(uint16_t colour);
inline constexpr uint16_t FontColourA = 0xFFFF; // cpit1ahc.fnt
inline constexpr uint16_t FontColourB = 0xFFE0; // cpit1bhc.fnt
inline constexpr uint16_t FontColourC = 0x07FF; // cpit1chc.fnt
// Text n of the demo's txt\fightext.des.
std::string FightTextWord(int n);
std::string FightTextsText();

// The intro screen's data.
namespace intro {
// The demo mission's point on the area map, and the map's size.
inline constexpr int PointX = 150, PointY = 120;
inline constexpr int MapWidth = 304, MapHeight = 284;
// The point image: a diamond of 9 x 9 pixels, colour 1 outside, 2 inside.
inline constexpr int PointSize = 9;
// The notebook palette's text colour (index 1) and the point's colours.
inline constexpr uint8_t TextRgb[3] = {150, 255, 170};
inline constexpr uint8_t PointRgb[3] = {255, 40, 40};
inline constexpr uint8_t PointCentreRgb[3] = {255, 240, 80};
// The map's corners outside this radius are 0 (left out when drawn).
inline constexpr int MapCornerRadius = 24;
} // namespace intro

// A mission description: [Mission] and [AreaMap] keys and the three parts
// (each line of a part on its own line; an empty list leaves the part out).
std::string MissionText(const std::string& dramaturgy, const std::string& map, int x, int y,
                        const std::vector<std::string>& b, const std::vector<std::string>& p,
                        const std::vector<std::string>& s);
// A mission of one B line and no P or S part (its intro is typed in 0.3 s).
std::string QuickMissionText();
// The demo's mission texts.
std::vector<std::string> DemoMissionB();
std::vector<std::string> DemoMissionP();
std::vector<std::string> DemoMissionS();
// The intro's backdrop: the cockpit picture with water in the open view.
std::vector<uint8_t> IntroBackdropPicture();
// The area map (raw 16-bit pixels) and the colour of its pixel (x, y).
std::vector<uint8_t> AreaMapPicture();
uint16_t AreaMapPixel(int x, int y);
std::vector<uint8_t> NotebookPaletteFile();
std::vector<uint8_t> AreaPointImage();
std::vector<uint8_t> AreaPointPaletteFile();
// Help page n (0-2) of the demo, CR LF line ends.
std::string HelpPageText(int page);

DataSet FightDataSet();

// The demo set with one fault.
enum class FightFault {
    NoScenario,           // the hand-over names a scenario that is not there
    NoCockpitDescription, // the hand-over names a cockpit that is not there
    ShortColourPicture,   // cpit000.r16 one byte short
    LongColourPicture,    // cpit000.r16 one byte long
    NoColourPicture,
    NoMask,
    ResultPlaceTaken,     // a directory where the result's temporary file goes
    NoRadarShading,       // the radar's shading table radar.s16 is not there
    NoCockpitFont,        // the cockpit's first font cpit1ahc.fnt is not there
    CutCockpitFont,       // cpit1ahc.fnt cut inside its first glyph
};
DataSet FightDataSetWith(FightFault fault);

// Paths in the set.
inline constexpr const char* kFightIn = "dat\\save\\fightin.des";
inline constexpr const char* kCockpitDescription = "vfx\\cockpit\\000.des";
inline constexpr const char* kCockpitMask = "vfx\\cockpit\\cpit000.pcx";
inline constexpr const char* kCockpitColour = "vfx\\cockpit\\cpit000.r16";
inline constexpr const char* kFightTexts = "txt\\fightext.des";
inline constexpr const char* kDemoMission = "dat\\MISSION\\demo.des";
inline constexpr const char* kRadioScenario = "vfx\\scenario\\radio.des";
inline constexpr const char* kShipDescription = "vfx\\sobjects\\vedo.des";
inline constexpr const char* kShipModel = "vfx\\module\\vedo.mod";
inline constexpr const char* kIntroBackdrop = "vfx\\cockpit\\000\\cockpit.r16";
inline constexpr const char* kAreaMap = "gfx\\pic\\area\\demomap.r16";
inline constexpr const char* kNotebookPalette = "gfx\\pal\\notebook\\notebook.pal";
inline constexpr const char* kAreaPointImage = "gfx\\img\\connect\\areapoin.img";
inline constexpr const char* kAreaPointPalette = "gfx\\pal\\connect\\areapoin.pal";
inline constexpr const char* kNotebookFont = "gfx\\fnt\\nfont1a.fnt";
inline constexpr const char* kHumSample = "sfx\\snd\\vfx\\inter.pcm";
inline constexpr const char* kLineSample = "sfx\\snd\\desktop\\woop.pcm";
inline constexpr const char* kMapSample = "sfx\\snd\\desktop\\areamap.pcm";

} // namespace fixturegen

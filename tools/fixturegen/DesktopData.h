// The desktop's demo data: what `desktop` reads from the start to the end of
// its title screen, in the game's layout and formats, built byte by byte
// with the little-endian writer (no engine class is used).
//
//   txt\vorntext.des      the 191 texts (section Text, Text0 .. Text190)
//   txt\german.lan        the empty marker of the German edition
//   sfx\drv\DIG.INI       a sound driver, so that sound is on
//   gfx\fnt\*.fnt         the ten fonts (one-colour glyphs of letters,
//                         codes 32..255; GameFonts.h)
//   gfx\pal\gui\border.pal, cursor.pal   the GUI and pointer palettes
//   gfx\img\desktop\gui\  pointers, the 18 frame pieces, the exit button
//   gfx\img\title\        the separator and the list arrows
//   gfx\pic\title\        title.pcx, present.pcx, credits0..3.r16 (the
//                         credits' lines of text), upsell.r16
//   sfx\snd\desktop\      the twelve effects
//   sfx\snd\bground\      b02.pcl, b02.pcr, seashore.pcm
//   dat\mission\mtrai<N>.des   training missions 0 .. count - 1
//   dat\save\ftrai0.des  the hand-over template of training mission 0
//   vfx\cockpit\000\cockpit.r16   the VEDO's cockpit picture (raw 640 x 480)
//   the trade items' prices, ship descriptions, texts and pictures
//                         (TradeData.h)
//   the story: chapter 1, its area, stations, rooms, dialogues, tasks and
//                         mission, the arrows and the autopilot monitor
//                         (StoryData.h)
//   gfx\pal\movie\moviepal.pal, gfx\img\movie\mvilogo.img   the film logo
//                         screen's palette and logo
//   gfx\mvi\film\d02.mvi   the opening film (with films): a half-width
//                         film of 640 x 240, one second with sound
//   the station visits' pictures, sounds and films (VisitData.h)
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/DisplayFixtures.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fixturegen {

struct DesktopDataOptions {
    bool german = true;          // write txt\german.lan
    int trainingMissions = 1;
    bool soundDriver = true;     // write sfx\drv\DIG.INI
    bool films = true;           // write the opening film
    bool cockpitPicture = true;  // write the VEDO's cockpit picture
    bool missionAtStart = false; // chapter 1's start station st01 holds m01
};

// The hand-over template of training mission n (dat\save\ftrai<n>.des) as it
// is on the disk: DOS lines, but its last line ends in a bare line feed.
std::string TrainingTemplateText(int n);
inline constexpr const char* kCockpitPicture = "vfx\\cockpit\\000\\cockpit.r16";
inline constexpr int CockpitPictureKind = 5;
// The notebook's area map (gfx\pic\notebook\map1.r16), 304 x 284: a sea-floor
// chart with the stations and the mission sites, and their names.
inline constexpr int AreaMapPictureKind = 6;
inline constexpr int32_t AreaMapWidth = 304;
inline constexpr int32_t AreaMapHeight = 284;

// The film logo: 200 x 80, a frame of colour 251 around bands of the film
// palette's colours 10..245.
std::vector<uint8_t> FilmLogoPixels();
// The logo screen's palette: the film palette with the GUI colours 0..9 and
// 246..255.
std::vector<uint8_t> MoviePaletteRgb();

DataSet DesktopDataSet(const DesktopDataOptions& options = {});

// A picture of the size whose pixel (x, y) is colour(x, y).
Picture8 MakePicture(int32_t width, int32_t height, const std::function<uint8_t(int32_t, int32_t)>& colour);

// DOS text: every line feed written as CR LF.
std::vector<uint8_t> DosText(const std::string& text);

// The text of number n in the demo table (distinct for every n).
std::string DesktopDemoText(int n);
// The area-map name of demo training mission n.
std::string TrainingMissionName(int n);

// The GUI palette's colours (768 bytes): 0 black, 1 the text colour, 2..5
// frame shades (2 the dark navy of the panels, 3 also the depot's
// description text), 6 red, 7 green, 8 blue, 9 white, 246..255 greys.
std::vector<uint8_t> GuiPaletteRgb();
// The 5-6-5 colour at (x, y) of raw picture kind k (credits 0..3 are k 0..3,
// the closing picture k 4, the cockpit picture k 5, the area map k 6), and
// the file of the picture at the size given (the credits' lines and the
// map's names are placed for 640 x 480 and 304 x 284).
uint16_t RawPicturePixel(int kind, int32_t x, int32_t y);
std::vector<uint8_t> RawPictureFile(int kind, int32_t width = 640, int32_t height = 480);

// The credits: four pictures of lines of text on a dark gradient, each a
// heading and the roles of the demo's team with their names.
inline constexpr int CreditsPictures = 4;
enum class CreditsStyle { Heading, Role, Name, Note };
// The lines of credits picture `page` (0..3) from the top, and the colour
// each style is drawn in.
std::vector<std::pair<CreditsStyle, std::string>> CreditsLines(int page);
uint16_t CreditsColour(CreditsStyle style);

// The names written on the notebook's area map, outlined in black: the
// stations' (Nereus, Triton, Okeanos) beside their discs in the 7 x 13
// console font, the mission sites' beside their crosses in the 6 x 10 one;
// where each lies (its text's top left corner and size), and its colour.
struct MapLabel {
    std::string text;
    bool station;
    int32_t x, y, width, height;
};
std::vector<MapLabel> AreaMapLabels();
uint16_t MapNameColour(bool station);

// The notebook font "nfont1a.fnt" of the demo sets (a console font of 6 x 10
// pixels, 8-bit shape glyphs in colour 1), which fight's intro uses too.
std::vector<uint8_t> NotebookFontFile();

// A sample file (.pcm): the record header and the unsigned 8-bit data.
std::vector<uint8_t> PcmFile(const std::vector<uint8_t>& data, int32_t rate, int32_t volume, int32_t panCode,
                             int32_t priority, uint32_t loopStart, uint32_t loopEnd);
// The data of the demo sounds: a tone of the frequency (unsigned bytes).
std::vector<uint8_t> Tone(int32_t rate, double seconds, double frequency, int amplitude);

} // namespace fixturegen

// What the desktop's demo set needs for its station visits (built here
// byte by byte; no engine class is used):
//
//   gfx\pic\bground\st0N.pcx     the three station maps (640 x 480)
//   gfx\pic\room\r0N0M.pcx       the seven room pictures (400 or 360 x 260)
//   sfx\snd\room\roomN.pcm, dock.pcm   the rooms' loops and the dock's
//                                departure sound
//   sfx\snd\sfv01.pcm            station 1's SFV sample (the others have
//                                none)
//   gfx\pal\dialog\diapal.pal    the conversation window's palette (four
//                                ramps of 32 shades at 16, 48, 80, 112 and
//                                the dark sea shades of the backgrounds)
//   gfx\img\desktop\bground\d_r0101.img, d_ew1.img   the bar's dialogue
//                                background and the fallback one (the sea
//                                shades)
//   gfx\img\desktop\gui\horline2.img   the conversation window's separator
//   gfx\pic\notebook\nbklein.pcx, notebook.pcx   the notebook's icon and book
//   gfx\img\desktop\notebook\noteback.img   its page: dark paper ruled
//                                at every text line
//   gfx\pal\notebook\notebook.pal (FightFixtures.h), sfx\snd\desktop\noteback.pcm
//                                its palette and background sound
//   gfx\pic\notebook\map1.r16   the area map of both demo areas (304 x 284),
//                              with the stations' names at their places
//   gfx\mvi\desktop\wave.mvi     station 1's film ([MiniMovie1], a loop)
//   gfx\mvi\room\depart.mvi      the docks' departure film (their first film)
//   gfx\mvi\room\glass.mvi       the bar's film (a loop)
//   gfx\mvi\approach\a0N.mvi     the approach films
//   gfx\mvi\film\hiobfl.mvi, hiobhf.mvi   the VEDO's flight and harbour films
//   gfx\mvi\film\d05.mvi, d36.mvi   a replacement film and the end film
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/DisplayFixtures.h"

#include <cstdint>
#include <vector>

namespace fixturegen {

// The notebook icon's size and place on the screen.
inline constexpr int32_t NotebookIconWidth = 60;
inline constexpr int32_t NotebookIconHeight = 48;
// The room pictures' size: 400 x 220, and 360 x 220 for the rooms whose
// window is held at the screen's left margin, x 16 (room 1 of every
// station and Triton's room 3: their labels lie left of half a window's
// width). Such a window then ends at x 393, short of the dock's label on
// the map (room 2's, from x 400); a window 400 wide ended at x 433, over
// the label's first letters, and left a piece of its last one beside the
// frame. A room's window is 244 high: rooms 1 and 2 (their labels at y 190
// and 186 on the map, DemoStationText) open at y 68 and 64, under the
// station's name and description (y 8 to 34), and end at y 312 and 308, so
// that a conversation's window (159 high) opens below its room, wholly on
// the screen; Triton's dock (its label at y 326) opens at y 204, and a
// conversation there would open above it, from y 37, under the station's
// lines too. Rooms 260 high ended too low for the conversation below them,
// which then opened above, at the screen's top, over the station's name.
inline constexpr int32_t RoomPictureHeight = 220;
int32_t RoomPictureWidth(int station, int room);

// The conversation's text ramps (colours 16..143 of 768 bytes): four ramps
// of 32 shades, spoken text, green (48), gold (80) and ice blue (112), each
// from 70 % of its light at the first shade to all of it at the last; the
// answers' colours 111 and 143 are the last shades.
void SetConversationRamps(std::vector<uint8_t>& rgb);
// The backgrounds behind the conversation: colours 150..189 of diapal.pal.
inline constexpr int DialogueBackdropFirst = 150, DialogueBackdropShades = 40;

// The notebook's page (noteback.img, the background of the notebook's
// windows): paper of colours 200..203, a rule of colour 210 at the top row
// of every text line of the pages' font nfont1b (its line height). The
// notebook palette gives the pages' text colour 190, the paper, the rule
// and the conversation's ramps (SetNotebookColours).
inline constexpr int32_t NotebookPageWidth = 304, NotebookPageHeight = 284;
inline constexpr uint8_t NotebookPaperColour = 200, NotebookRuleColour = 210, NotebookTextColour = 190;
inline constexpr int NotebookPaperShades = 4;
int32_t NotebookLineHeight();
Picture8 NotebookPage();
void SetNotebookColours(std::vector<uint8_t>& rgb);

void AddVisitData(DataSet& set);
// A station's map picture (640 x 480, PCX) of the seed.
std::vector<uint8_t> StationPicture(int seed);

} // namespace fixturegen

// The depots' demo data, part of the desktop's demo set (built byte by byte
// here; no game class is used):
//
//   [Depot] of dat\world\st01.des and st02.des   Nereus's dock man offers
//                              torpedoes, magazines, guns and the generator
//                              family; Triton's weapon man armour, sonars,
//                              software, the buzzer and the repair unit, more
//                              guns and torpedoes: every family is offered
//                              somewhere
//   gfx\img\desktop\depot\    the background (dark navy plates), the buttons
//                              (up and down) with signs of what they do:
//                              arrows, a round arrow (turn), a spanner
//                              (repair panel), "$" over KUPIT' (buy) and
//                              PRODAT' (sell), a page over TEKST (the
//                              description); the selection frame and the two
//                              checks
//   gfx\img\desktop\gui\      horline.img, verline.img
//   gfx\pal\depot\            torpedo.pal, gun.pal, specs.pal
//   sfx\snd\desktop\          shipdreh.pcm, weapcash.pcm, weapchng.pcm
//   gfx\mvi\sflip\            the four ship types' turning films (with films;
//                              one pair of films under every type's names): a
//                              hull turning through half a circle on navy
//   gfx\mvi\thing\            every sold item's film (with films): the
//                              item, drawn as what it is, turning below its
//                              texts, on navy
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/DisplayFixtures.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fixturegen {

// The offer of demo station n: {code, factor text} in key order ("" for an
// empty slot 99999). Station 3 has none.
std::vector<std::pair<int32_t, std::string>> DemoDepotEntries(int n);
// The [Depot] section of demo station n ("" for none).
std::string DemoDepotText(int n);

// Frames of the turning films and of the item films.
inline constexpr int32_t TurningFilmFrames = 8;
inline constexpr int32_t ThingFilmFrames = 24;
// The item films fill the info panel: the item turns below its texts.
inline constexpr int32_t ThingFilmWidth = 128, ThingFilmHeight = 200;
// The pictures of turning film i (0, 1; 320 x 200) and of the item films
// (ThingFilmWidth x ThingFilmHeight) of the item's code at time t (the
// frame), in GUI colours: a hull on the depot's navy; in the item films the
// item itself (ItemPictures.h), turning below the rows of the info texts.
Picture8 TurningFilmPicture(int i, int32_t t);
Picture8 ItemFilmPicture(int32_t code, int32_t t);
// The turning films' files below gfx\mvi\ of a ship type (2049-2052).
std::string TurningFilmName(int32_t shipType, int i);

// The buttons' pictures are ButtonHeight high; the scroll, turn and repair
// buttons 32 wide, the info panel's buy, sell and description buttons
// InfoButtonWidth (they stand right of its 128 pixels of text, at x 136 of
// its 176).
inline constexpr int32_t ButtonHeight = 32, InfoButtonWidth = 40;

// The colour of the selection frame, the green and the red check.
inline constexpr uint8_t SelectionFrameColour = 9, GreenCheckColour = 7, RedCheckColour = 6;
// The selection frame (iframe.img, colour 0 transparent): the size of an
// item's icon, its ring in the icon's transparent band around the plate.
Picture8 SelectionFramePicture();

void AddDepotData(DataSet& set, bool films);

} // namespace fixturegen

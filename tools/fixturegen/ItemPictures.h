// What each kind of trade item looks like, in its row icon and in its film:
// a side view of the thing itself drawn in the colours every desktop
// window keeps (the GUI colours 2 and 4..9 and the grey ramp 246..255), so
// that it reads the same under the strips' and the films' palettes.
//
//   torpedo     a cigar with a coloured warhead, fins and a propeller
//   magazine    a box with rows of tube mouths, a torpedo tip in each
//   revolver    a drum with its chambers in a ring around an axle
//   gun         a mount with its barrel (two for the MAKS. UDAR, three for
//               the VENDETTA); the plasma guns with coils and a glowing
//               muzzle, the on-board gun short and thick
//   generator   a cylinder with cooling fins and a lightning bolt
//   booster     a nozzle with its flame
//   silator     a tube full of baffles
//   armour      a riveted shield in its material's shade; the NR skin a
//               wavy green sheet
//   sonar       a dish sending out wave arcs
//   software    a chip with pins and a gun sight on it
//   buzzer      a small decoy capsule with sound rings on both sides
//   repair unit a case with a red cross and a handle
//
// The item's rank within its series (I, II, III, ...) shows as pips in the
// lower right corner, so that two items of one kind differ too.
#pragma once

#include "tools/fixturegen/DisplayFixtures.h"

#include <cstdint>

namespace fixturegen {

enum class ItemKind {
    Torpedo,
    Magazine,
    Revolver,
    Gun,
    Generator,
    Booster,
    Silator,
    Armour,
    Skin,
    Sonar,
    Software,
    Buzzer,
    Repair,
};

// The kind of a catalogue item (the symbol items show as the magazine and
// the program they stand for).
ItemKind KindOfItem(int32_t code);

// The item's colour at (u, v) of its side view: u from -1 (back) to 1
// (front), v from -0.75 (top) to 0.75 (bottom); 0 where the item is not.
uint8_t ItemViewColour(int32_t code, double u, double v);

// The row icon's size: one strip cell, the selection frame's size.
inline constexpr int32_t ItemIconWidth = 54, ItemIconHeight = 48;
// The icon's plate lies this far inside its edge; the band around it stays
// transparent (colour 0), where the selection frame is drawn.
inline constexpr int32_t ItemIconMargin = 3;
// The plate's colours: its face and its rim.
inline constexpr uint8_t ItemPlateColour = 247, ItemPlateRim = 249;

// The row icon of the item: the view on its plate.
Picture8 ItemIconPicture(int32_t code);

// The item in frame t of its film (frames frames to a whole turn about its
// upright axis), centred at (cx, cy) of a width x height picture, one unit
// of the view scale pixels, on the background colour.
Picture8 ItemTurningPicture(int32_t code, int32_t t, int32_t frames, int32_t width, int32_t height, int32_t cx,
                            int32_t cy, int32_t scale, uint8_t background);

} // namespace fixturegen

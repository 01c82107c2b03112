// One equipment place of the player's ship: an item list with separate
// entries (every unit its own entry), the mounting type that says which
// families it holds and a label for the depot's ship view: a navigation
// arrow label (medium arrows) whose destination is the mounting's place on
// the ship's picture, laid out on the canvas the depot shows the side on.
//
//   type  place              families, in the order Sort puts them
//   0     torpedo magazine   magazines (1), symbol items (8), torpedoes (0)
//   1     gun                guns (3), symbol items (8)
//   2     turret             guns (3), software (7), symbol items (8)
//   3     hull               armour and NR skin (5), sonars (6), equipment (9)
//   4     generator          generators, booster and silator (4)
//   5     not set up by any ship type yet
//
// In the ship block of save games and of the mission hand-over each
// mounting is one section ShipMounting<k> (ShipBlock.cpp).
#pragma once

#include "trade/lists/ItemList.h"
#include "world/arrows/ArrowName.h"

#include <cstdint>

class Canvas;
class DescriptionReader;
class HandOverText;

// The two forms of the ship block: item codes (save games) or indices into
// fight's tables with the ship's name and cockpit (the mission hand-over).
enum ShipBlockMode : int {
    SaveMode = 0,
    FightInputMode = 1,
};

class Mounting : public ItemList {
public:
    enum Type : std::int32_t {
        TorpedoMagazine = 0,
        Gun = 1,
        Turret = 2,
        Hull = 3,
        Generator = 4,
        Unset = 5,
    };

    // An empty list with separate entries, type 5, an empty label (which
    // holds the medium arrow pictures, as every label does).
    Mounting() = default;
    // The label holds pictures of the image library: a mounting is neither
    // copied nor moved.
    Mounting(const Mounting&) = delete;
    Mounting& operator=(const Mounting&) = delete;

    std::int32_t GetType() const { return type_; }
    void SetType(std::int32_t type) { type_ = type; }
    const ArrowName& Label() const { return label_; }
    ArrowName& Label() { return label_; }

    // The mounting type and the label: text, arrow type, medium size,
    // destination (x, y).
    void SetLabel(std::int32_t x, std::int32_t y, const char* text, std::int32_t arrowType, std::int32_t mountingType);
    // Gives the label its canvas and lays it out there (box and text
    // rectangle from the canvas's current font); the depot does this for
    // the side it shows.
    void LayoutLabel(Canvas* canvas);

    // Orders the entries family by family as the type's table says, each
    // family's entries keeping their order; entries of other families (and
    // codes the catalogue does not hold) are dropped. Type 5 (and any type
    // outside 0..4) is left as it is.
    void Sort();

    // The families of a mounting type in Sort's order; their number (0 for
    // a type outside 0..4).
    static int Families(std::int32_t type, const std::int32_t** families);

    // Writes `type` and the keys of the type, then an empty line (none for
    // type 5). The caller wrote the section head and `side`.
    void SaveGame(HandOverText& out, int mode) const;
    // Reads the reader's current section as a save-game mounting: the list
    // is emptied, the type's keys added, and the list sorted. The file's
    // `type` is not read: the mounting keeps the type its ship type gave it.
    void LoadGame(DescriptionReader& reader);

private:
    // The first code of first..last that the list holds, 0 for none.
    std::int32_t FirstHeld(std::int32_t first, std::int32_t last) const;
    // Adds one unit of the code when the catalogue holds it.
    void AddKnown(std::int32_t code);

    std::int32_t type_ = Unset;
    ArrowName label_;
};

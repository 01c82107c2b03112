// The item catalogue: one prototype thing per item code, in fill order, for
// the whole run. Fill builds it at start-up (the game object's
// InitCatalogue); every operation that turns a stored code into a thing
// looks it up here (the first entry of the code). Nothing in it is
// ever saved.
//
// InitThingMovies names the item-film table's entries 131-208 (the items'
// films and the ships' turning films); the game object calls it after Fill.
#pragma once

#include <cstdint>

class IdCollection;
class Thing;

class ItemCatalogue {
public:
    // 22 torpedoes, 8 magazines, 11 guns, 9 programs, 5 armours, 5 engines,
    // 4 sonars, buzzer, repair unit, 2 symbol items and 4 ships.
    static constexpr int FilledCount = 72;

    // The catalogue's collection of {code, thing}, made empty on first use
    // (capacity 20, growth 20).
    static IdCollection& Collection();

    // Creates and registers one thing per code: torpedoes 1-22, magazines
    // 1025-1032, guns 3073-3083, software 7169-7177, armour 5121-5124 and
    // 5126, engines 4097-4101, sonars 6145-6148, 9217, 9218, the symbol items
    // 8193 and 8194, the ships 2049-2052.
    static void Fill();
    // Appends {code, thing} unless the code is registered; the catalogue
    // owns the thing from then on (a thing of a registered code is
    // destroyed). 1 when appended.
    static int Register(Thing* thing);

    // The first thing of the code, null when the catalogue has none.
    static Thing* Find(std::int32_t code);
    static int Count();
    static Thing* At(int index);

    // Destroys every thing and forgets the cost table (the program's end,
    // and tests that build the catalogue again).
    static void Destroy();
};

// Names the item films: entries 131-208 of the item-film table get their
// film names, position (0, 0) and type LOOP; 0-130 are not touched.
void InitThingMovies();

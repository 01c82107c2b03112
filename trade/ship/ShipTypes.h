// The fixed data of the four ship types (item codes 2049-2052): names,
// films, cockpit, turning films, buzzer capacity, description file and the
// layout of the mountings with their labels.
//
// On every type side 0 holds the hull (index 0), the generator (1) and
// turret 2 (2); side 1 the gun (0), the torpedo magazine (1) and turret 1
// (2). A type without a turret uses fewer places on that side.
#pragma once

#include <cstdint>

struct MountingPlace {
    std::int32_t side;
    std::int32_t index;
    std::int32_t type;   // Mounting::Type
    const char* label;   // code page 866
    std::int32_t arrow;  // 0 top left, 1 bottom left, 2 top right, 3 bottom right
    std::int32_t x, y;   // the arrow's destination in the depot's ship view
};

struct ShipType {
    std::int32_t code;
    const char* name;
    const char* flightFilm;    // the autopilot's arrival film
    const char* harbourFilm;   // the departure film
    const char* cockpitName;   // the game's cockpit name when a mission starts
    const char* cockpitNumber; // `cockpit` of the mission hand-over
    std::int32_t turningFilms[2];
    std::int32_t buzzerCapacity;
    const char* description;   // below vfx\: its Compatibility section
    std::int32_t sideCounts[2];
    std::int32_t turrets;
    std::int32_t placeCount;
    MountingPlace places[6];
};

class ShipTypes {
public:
    static constexpr int Count = 4;
    // Every ship type's picture.
    static constexpr const char* Picture = "ripper.img";
    // The hull's label; VEDAREZE's reads "БАРТ" until the story upgrades a
    // ship to it.
    static constexpr const char* HullLabel = "\x81\x8e\x90\x92";

    // The type of the code, null for a code outside 2049-2052.
    static const ShipType* Find(std::int32_t code);
    static const ShipType& At(int index);
};

// What a squadron entry of the scenario gives its computer-controlled
// members to fight with: a gun prototype ("gun", the Gun table of the
// weapon prototypes), a torpedo type ("tor", the Torpedo table; the pooled
// torpedo's type is this + 61), the number of torpedoes ("ntor") and an
// engine type ("eng", SOB_Engine::SetType). The squadron reader fills one
// per entry; every member copies it when it is built, so the members start
// alike and each counts its own torpedoes down.
#pragma once

#include <cstdint>

class DescriptionReader;

class Armament {
public:
    // Gun, torpedo, engine and torpedo count 0.
    Armament() = default;

    // gun, tor, ntor and eng of the current section, as integers in this
    // order; a missing key repeats the reader's previous integer.
    void ParseDescription(DescriptionReader& reader);

    // The pooled torpedo type of a launch: torpedo + 61.
    std::int32_t TorpedoType() const { return torpedo + 61; }

    // --- the fields, in the system's order ---------------------------------------
    std::int32_t gun = 0;
    std::int32_t torpedo = 0;
    std::int32_t engine = 0;
    std::int32_t torpedoes = 0;
};

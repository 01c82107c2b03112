// The damage an object deals at each contact: its kinetic strength is taken
// from the other party's kinetic shield of the contact's zone, its shock
// strength from the matching shock shield.
#pragma once

#include <cstdint>

class DescriptionReader;

class Offense {
public:
    // Reads KineticStrength and ShockStrength as integers from the section
    // the caller selected ("Offense" for the object kinds, a numbered variant
    // section for the effect servers). A missing key leaves the reader's
    // previous integer, as every integer getter does.
    void ParseDescription(DescriptionReader& reader);

    std::int32_t kineticStrength = 0;
    std::int32_t shockStrength = 0;
};

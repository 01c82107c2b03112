// What the structures on the sea floor (buildings, ground-plan plates)
// share of their description and their turn.
#pragma once

#include "base/strings/TextString.h"

#include <cstdint>

class StructureLook {
public:
    // "f" or "F" (the whole value): flat shading, mode 1; anything else
    // gouraud, mode 2.
    static std::int32_t ShadingMode(const TextString& value);
    // The value's single letter in lower case; 0 for a value of another
    // length.
    static char Letter(const TextString& value);
    // Cardinal 0 faces north (heading 0), 2 east (-pi/2), 4 south (-pi), 6
    // west (+pi/2); any other value heading 0.
    static float CardinalHeading(std::int32_t cardinal);
    // The single-precision pi/2 of the system's constants.
    static constexpr float HalfPi = 1.5707964f;
};

/*
 * Maps description values of floor structures to codes: a one-letter value to a shading mode, a
 * cardinal step to a heading.
 */
#include "objects/frame/StructureLook.h"

#include "engine3d/math/Angle.h"

#include <cctype>
#include <cstring>

char StructureLook::Letter(const TextString& value)
{
    const char* text = value.CStr();
    // Null text or any length but one gives 0, so "ff" shades gouraud.
    if (text == nullptr || std::strlen(text) != 1)
        return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
}

std::int32_t StructureLook::ShadingMode(const TextString& value)
{
    return Letter(value) == 'f' ? 1 : 2;
}

float StructureLook::CardinalHeading(std::int32_t cardinal)
{
    switch (cardinal) {
    case 2: return -HalfPi;
    case 4: return -Angle::kPi;
    case 6: return HalfPi;
    default: return 0.0f;
    }
}

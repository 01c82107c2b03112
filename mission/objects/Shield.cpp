#include "mission/objects/Shield.h"

#include "base/math/Saturating.h"

void Shield::Reset()
{
    strength = maximum;
    previousStrength = maximum;
    change = 0;
}

void Shield::SetStrength(std::int32_t value)
{
    maximum = value;
    strength = value;
    previousStrength = value;
    change = 0;
}

void Shield::Lose(std::int32_t amount)
{
    strength = SaturatingSubtract(strength, amount);
}

std::int32_t Shield::ApplyDamage(std::int32_t amount)
{
    previousStrength = strength;
    change = amount;
    // Mended: the original's 32-bit addition wrapped, so that a zone of a
    // strength from the descriptions near the 32-bit extremes came back
    // whole (or fell) at a hit; the sum is held at the extreme it passed.
    strength = SaturatingAdd(strength, amount);
    if (maximum == Indestructible)
        strength = maximum;
    return strength <= 0 ? 1 : 0;
}

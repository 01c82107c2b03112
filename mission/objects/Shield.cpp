#include "mission/objects/Shield.h"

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
    strength = static_cast<std::int32_t>(static_cast<std::uint32_t>(strength) - static_cast<std::uint32_t>(amount));
}

std::int32_t Shield::ApplyDamage(std::int32_t amount)
{
    previousStrength = strength;
    change = amount;
    // Wrapping as the 32-bit addition of the original did, without the
    // undefined overflow of a signed addition.
    strength = static_cast<std::int32_t>(static_cast<std::uint32_t>(strength) + static_cast<std::uint32_t>(amount));
    if (maximum == Indestructible)
        strength = maximum;
    return strength <= 0 ? 1 : 0;
}

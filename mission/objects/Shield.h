// The strength of one damage zone of an object: its full strength, what is
// left of it, what was left at the last bookkeeping and the change that
// bookkeeping found. A zone is destroyed once its strength is 0 or below;
// strength may go far below 0, since damage is a plain subtraction (held at
// the 32-bit extremes, where the original wrapped).
//
// A maximum of 0x7ffffff (2^27 - 1, not 0x7fffffff: the value the
// descriptions have always used) marks an indestructible zone: it takes
// damage like any other during the collision pass and is put back to full
// by the bookkeeping that ends the pass.
#pragma once

#include <cstdint>

class Shield {
public:
    static constexpr std::int32_t Indestructible = 0x7ffffff;

    // strength and previous strength := maximum; change := 0.
    void Reset();
    // maximum, strength and previous strength := value; change := 0.
    void SetStrength(std::int32_t value);
    // previous strength := strength; change := amount; strength += amount
    // (a negative amount damages); an indestructible shield is then put back
    // to its maximum. 1 when the strength is 0 or below, else 0.
    std::int32_t ApplyDamage(std::int32_t amount);
    // strength := strength - amount, nothing else (the contact damage of the
    // collision pass; the bookkeeping records the change afterwards).
    void Lose(std::int32_t amount);
    bool IsIndestructible() const { return maximum == Indestructible; }

    std::int32_t maximum = 0;
    std::int32_t strength = 0;
    std::int32_t previousStrength = 0;
    std::int32_t change = 0;
};

// The armour of an object: one array of shields for kinetic damage and one
// for shock damage, one shield per zone.
//
// Zones: an object with exactly four kinetic shields is zoned by direction
// (0 front, 1 left, 2 back, 3 right); any other count is not zoned and all
// kinetic damage goes to shield 0, the further shields being the owner's to
// use. Shock damage takes the same zone when both counts are equal, else
// shock shield 0.
//
// Shield 0 of both kinds always exists. Where a kind has no counted shield,
// its array holds one uncounted indestructible shield (maximum, strength
// and previous strength 0x7ffffff, change 0): the loops over the counts
// (bookkeeping, scaling, restoring) do not see it, but contact damage and
// the life test use it, so contacts lower it and nothing restores it.
// Besides the description reader, the original made that shield nowhere: a
// new Defense, Allocate and Assign with a count of 0 left the kind without
// a shield 0 that contact damage then read. Here every one of them makes it.
#pragma once

#include "mission/objects/Shield.h"

#include <cstdint>
#include <memory>

class DescriptionReader;
class Offense;

class Defense {
public:
    // Both counts 0, each kind with its uncounted indestructible shield.
    Defense();
    ~Defense();
    Defense(const Defense&) = delete;
    Defense& operator=(const Defense&) = delete;

    // Frees both arrays and allocates arrays of the counts, every shield 0
    // (the values come later, from Assign); a count of 0 (or below) gives
    // the uncounted indestructible shield.
    void Allocate(std::int32_t kineticCount, std::int32_t shockCount);
    // Reads the section the caller selected: the keys KineticShield0,
    // KineticShield1, ... as long as the next one exists, then ShockShield0,
    // ...; each value an integer (decimal, 0x hexadecimal or 0 octal) into
    // maximum, strength and previous strength, change 0. A kind without keys
    // gets the uncounted indestructible shield.
    void ParseDescription(DescriptionReader& reader);
    // The squadron entry's keys "inte" and "eint" (percentages, 100 when
    // missing), then Scale(inte x 0.01, eint x 0.01) in single precision.
    void ReadDescription(DescriptionReader& reader);
    // Per kind with its factor f, over the counted shields: f < 1 strength
    // x f truncated (the maximum stays: the zone starts damaged); f >= 1
    // maximum x f truncated and the zone filled to it. Then Update once, so
    // an indestructible shield scaled below 1 is full again, and one scaled
    // above 1 becomes an ordinary, very strong shield.
    void Scale(float kineticFactor, float shockFactor);
    // The bookkeeping after each collision pass, for every counted kinetic,
    // then shock shield: change := strength - previous; previous :=
    // strength; an indestructible shield is put back to full.
    void Update();
    // Takes the other's counts (arrays made anew only where a count
    // differs) and copies every counted shield of both kinds.
    void Assign(const Defense& other);
    // Shield::Reset on every counted shield of the kind.
    void RestoreKinetic();
    void RestoreShock();

    // The contact damage of one attacker: the kinetic shield of the zone
    // loses the attacker's kinetic strength; the shock shield of the same
    // zone (when both counts are equal, else shock shield 0) its shock
    // strength. zone is 0..3 for a zoned defense, else 0.
    void TakeHit(std::int32_t zone, const Offense& attacker);

    // The object is alive while its kinetic shield 0 has strength above 0.
    bool IsAlive() const { return kinetic_[0].strength > 0; }
    std::int32_t Hull() const { return kinetic_[0].strength; }

    std::int16_t KineticCount() const { return kineticCount_; }
    std::int16_t ShockCount() const { return shockCount_; }
    // Shield i of the kind: 0 <= i < max(count, 1).
    Shield& Kinetic(std::int32_t i) { return kinetic_[static_cast<std::size_t>(i)]; }
    const Shield& Kinetic(std::int32_t i) const { return kinetic_[static_cast<std::size_t>(i)]; }
    Shield& Shock(std::int32_t i) { return shock_[static_cast<std::size_t>(i)]; }
    const Shield& Shock(std::int32_t i) const { return shock_[static_cast<std::size_t>(i)]; }

private:
    // An array of count shields (all 0), or the uncounted indestructible one.
    static std::unique_ptr<Shield[]> MakeArray(std::int16_t count);
    static std::int16_t CountOf(std::int32_t count);

    std::int16_t kineticCount_ = 0;
    std::unique_ptr<Shield[]> kinetic_;
    std::int16_t shockCount_ = 0;
    std::unique_ptr<Shield[]> shock_;
};

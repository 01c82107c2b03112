/*
 * Keeps an object's kinetic and shock shield arrays. ParseDescription counts the numbered keys,
 * sizes the arrays through Allocate and fills in the strengths. ReadDescription turns percentages
 * into factors for Scale, which rescales the counted shields and then runs Update's bookkeeping.
 * Every array comes from MakeArray, so a kind with no counted shields still holds a shield 0 for
 * TakeHit and the life test. Assign copies another defense's counts and shields, remaking only a
 * kind whose count differs.
 */
#include "mission/objects/Defense.h"

#include "base/description/DescriptionReader.h"
#include "base/math/Saturating.h"
#include "engine3d/math/FloatToInt.h"
#include "mission/objects/Offense.h"

#include <limits>

namespace {

// The number of keys stem0, stem1, ... up to the first missing one.
std::int32_t CountKeys(DescriptionReader& reader, const char* stem)
{
    // The loop stops at 32767 keys, the largest count CountOf keeps, so the count never needs
    // clamping later.
    std::int32_t n = 0;
    while (n < std::numeric_limits<std::int16_t>::max() &&
           reader.Get(DescriptionReader::NumberedKey(stem, n).CStr(), DescriptionReader::String))
        ++n;
    return n;
}

// The products are formed in double precision, as the original's floating
// point unit formed them in its wider registers: in single precision the
// maximum 0x7ffffff would round to 2^27 even at the factor 1 and stop being
// indestructible.
void ScaleShields(Shield* shields, std::int16_t count, float f)
{
    for (std::int32_t i = 0; i < count; ++i) {
        Shield& s = shields[i];
        // Example: strength 1000 and maximum 1000 at f 0.5 give strength 500 with the maximum
        // still 1000; at f 2 the maximum and strength both become 2000.
        if (f < 1.0f) {
            s.strength = TruncateToInt(static_cast<double>(s.strength) * f);
            s.previousStrength = s.strength;
        } else {
            s.maximum = TruncateToInt(static_cast<double>(s.maximum) * f);
            s.strength = s.maximum;
            s.previousStrength = s.maximum;
        }
        // Because previous strength was just set to strength, the Update that Scale runs
        // afterwards also computes a change of 0.
        s.change = 0;
    }
}

void BookKeep(Shield* shields, std::int16_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        Shield& s = shields[i];
        // Held at the 32-bit extremes, as the strengths are (Shield.h).
        s.change = SaturatingSubtract(s.strength, s.previousStrength);
        s.previousStrength = s.strength;
        // Refilling only after the change is recorded keeps this pass's hit visible in change
        // while the shield itself never drains.
        if (s.maximum == Shield::Indestructible)
            s.strength = s.maximum;
    }
}

} // namespace

Defense::Defense() : kinetic_(MakeArray(0)), shock_(MakeArray(0)) {}

Defense::~Defense() = default;

// Negative counts become 0 and counts above 32767 are clamped, so the 16-bit count fields never
// wrap.
std::int16_t Defense::CountOf(std::int32_t count)
{
    if (count < 0)
        return 0;
    return count > std::numeric_limits<std::int16_t>::max() ? std::numeric_limits<std::int16_t>::max()
                                                           : static_cast<std::int16_t>(count);
}

std::unique_ptr<Shield[]> Defense::MakeArray(std::int16_t count)
{
    // A zero count still yields a one-element array, keeping index 0 valid for IsAlive, Hull and
    // TakeHit while the count loops skip it.
    if (count <= 0) {
        auto one = std::make_unique<Shield[]>(1);
        one[0].SetStrength(Shield::Indestructible);
        return one;
    }
    return std::make_unique<Shield[]>(static_cast<std::size_t>(count));
}

void Defense::Allocate(std::int32_t kineticCount, std::int32_t shockCount)
{
    kineticCount_ = CountOf(kineticCount);
    shockCount_ = CountOf(shockCount);
    // Replacing the arrays frees the old ones, so a Shield reference taken from Kinetic or Shock
    // before this call no longer refers to a live shield.
    kinetic_ = MakeArray(kineticCount_);
    shock_ = MakeArray(shockCount_);
}

void Defense::ParseDescription(DescriptionReader& reader)
{
    const std::int32_t kinetic = CountKeys(reader, "KineticShield");
    const std::int32_t shock = CountKeys(reader, "ShockShield");
    // Allocate clamps the counts, so the fill loops below run over the stored counts, not the raw
    // key counts.
    Allocate(kinetic, shock);
    for (std::int32_t i = 0; i < kineticCount_; ++i)
        kinetic_[static_cast<std::size_t>(i)].SetStrength(reader.GetInt(
            DescriptionReader::NumberedKey("KineticShield", i).CStr(), "Defense::no kineticshield"));
    for (std::int32_t i = 0; i < shockCount_; ++i)
        shock_[static_cast<std::size_t>(i)].SetStrength(
            reader.GetInt(DescriptionReader::NumberedKey("ShockShield", i).CStr(), "Defense::no shockshield"));
}

void Defense::ReadDescription(DescriptionReader& reader)
{
    float inte = 100.0f;
    float eint = 100.0f;
    // Probing with the string getter first keeps a missing key at 100 instead of the float
    // getter's value for an absent key.
    if (reader.Get("inte", DescriptionReader::String))
        inte = static_cast<float>(reader.GetFloat("inte", "Defense::ReadDescription no inte found"));
    if (reader.Get("eint", DescriptionReader::String))
        eint = static_cast<float>(reader.GetFloat("eint", "Defense::ReadDescription no eint found"));
    // Single precision, as stored: 100 x 0.01 is exactly 1.
    const float hundredth = 0.01f;
    Scale(inte * hundredth, eint * hundredth);
}

void Defense::Scale(float kineticFactor, float shockFactor)
{
    ScaleShields(kinetic_.get(), kineticCount_, kineticFactor);
    ScaleShields(shock_.get(), shockCount_, shockFactor);
    Update();
}

void Defense::Update()
{
    BookKeep(kinetic_.get(), kineticCount_);
    BookKeep(shock_.get(), shockCount_);
}

void Defense::Assign(const Defense& other)
{
    // An array is remade only on a count change, so the copy loops below always stay within both
    // arrays.
    if (kineticCount_ != other.kineticCount_) {
        kineticCount_ = other.kineticCount_;
        kinetic_ = MakeArray(kineticCount_);
    }
    if (shockCount_ != other.shockCount_) {
        shockCount_ = other.shockCount_;
        shock_ = MakeArray(shockCount_);
    }
    // Only counted shields are copied: a kind with count 0 keeps the shield 0 it already had, or a
    // fresh one if its count just changed.
    for (std::int32_t i = 0; i < kineticCount_; ++i)
        kinetic_[static_cast<std::size_t>(i)] = other.kinetic_[static_cast<std::size_t>(i)];
    for (std::int32_t i = 0; i < shockCount_; ++i)
        shock_[static_cast<std::size_t>(i)] = other.shock_[static_cast<std::size_t>(i)];
}

void Defense::RestoreKinetic()
{
    for (std::int32_t i = 0; i < kineticCount_; ++i)
        kinetic_[static_cast<std::size_t>(i)].Reset();
}

void Defense::RestoreShock()
{
    for (std::int32_t i = 0; i < shockCount_; ++i)
        shock_[static_cast<std::size_t>(i)].Reset();
}

void Defense::TakeHit(std::int32_t zone, const Offense& attacker)
{
    // Example: in a zoned defense, a hit in zone 2 takes from kinetic shield 2, and from shock
    // shield 2 if there are four shock shields; with one shock shield it takes from shock shield
    // 0.
    kinetic_[static_cast<std::size_t>(zone)].Lose(attacker.kineticStrength);
    shock_[static_cast<std::size_t>(kineticCount_ == shockCount_ ? zone : 0)].Lose(attacker.shockStrength);
}

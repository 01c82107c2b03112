// The reading shared by the effect servers' description files
// ("vfx\sobjects\<name>"): the variant count and the numbered sections, the
// variant table read from them and its look-ups.
#pragma once

#include "base/description/DescriptionReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class Defense;
class Offense;

namespace effects {

// Loads "vfx\" + "sobjects\" + name. A file that does not load, or holds
// no first variant (no section Cluster0: empty, or cut short before it),
// ends the program with the file layer's message naming it (FILE OPEN
// ERROR with the system's number when it does not open, FILE SIZE ERROR 22
// when it is no description of variants): read as empty, as it was, the
// server had no variants, and the mission ran on without a word, its guns
// firing no shot that could hit (without explosions, debris, torpedo wakes
// or bubbles for the other servers).
void LoadDescription(DescriptionReader& reader, const char* name);
// N: the number of consecutive sections Cluster0, Cluster1, ...
std::int32_t CountClusters(DescriptionReader& reader);
// Selects stem + i. The result is not tested, as it never was: when the
// section is missing the previous one stays current and its keys are read
// again.
void SelectVariant(DescriptionReader& reader, const char* stem, std::int32_t i);
// A float key as the reader's float getter gives it: a missing key repeats
// the value of the last string read.
float ReadFloat(DescriptionReader& reader, const char* key);
// The first sections of an explosion, shot or debris variant, in their read
// order: Defense<i>, Offense<i>, Collision<i> (RadiusScale).
void ReadDamageAndCollision(DescriptionReader& reader, std::int32_t i, Defense& defense, Offense& offense,
                            float& radiusScale);
// Shadow<i>: Brightness and Range of the light spot an effect throws.
void ReadShadow(DescriptionReader& reader, std::int32_t i, float& brightness, float& range);

// Loads the description and makes one variant per cluster (none without
// clusters): readSections(reader, i, variant) reads variant i's sections,
// then its animation is read from the key Anim<i> of the section that is
// current at that point.
template <class Variant, class ReadSections>
void ReadVariants(const char* name, std::int32_t& count, std::unique_ptr<Variant[]>& variants,
                  ReadSections readSections)
{
    DescriptionReader reader;
    LoadDescription(reader, name);
    count = CountClusters(reader);
    variants = count > 0 ? std::make_unique<Variant[]>(static_cast<std::size_t>(count)) : nullptr;
    for (std::int32_t i = 0; i < count; ++i) {
        Variant& v = variants[static_cast<std::size_t>(i)];
        readSections(reader, i, v);
        v.animation.ParseDescription(reader, DescriptionReader::NumberedKey("Anim", i).CStr());
    }
}

// The sections of an explosion, shot or debris variant in their read order:
// Defense<i>, Offense<i>, Collision<i>, Kinematics<i> (its keys differ by
// kind: readKinematics(variant) reads them), Noise<i> (Level, stored x 500)
// and Size<i> (Scale).
template <class Variant, class ReadKinematics>
void ReadDamagingVariant(DescriptionReader& reader, std::int32_t i, Variant& v, ReadKinematics readKinematics)
{
    ReadDamageAndCollision(reader, i, v.defense, v.offense, v.radiusScale);
    SelectVariant(reader, "Kinematics", i);
    readKinematics(v);
    SelectVariant(reader, "Noise", i);
    v.noise = ReadFloat(reader, "Level") * 500.0f;
    SelectVariant(reader, "Size", i);
    v.sizeScale = ReadFloat(reader, "Scale");
}

// Variant i of the count, null outside 0 .. count - 1.
template <class Variant>
Variant* VariantOf(const std::unique_ptr<Variant[]>& variants, std::int32_t count, std::int32_t i)
{
    return i >= 0 && i < count ? &variants[static_cast<std::size_t>(i)] : nullptr;
}

// The variant of an id in firstId .. lastId (variant id - firstId) when its
// animation is usable, else null.
template <class Variant>
Variant* UsableVariant(const std::unique_ptr<Variant[]>& variants, std::int32_t count, std::int32_t id,
                       std::int32_t firstId, std::int32_t lastId)
{
    if (id < firstId || id > lastId)
        return nullptr;
    Variant* v = VariantOf(variants, count, id - firstId);
    return v != nullptr && v->animation.Usable() ? v : nullptr;
}

} // namespace effects

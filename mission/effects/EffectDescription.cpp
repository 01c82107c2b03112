/*
 * Loads an effect server's description file and reads its numbered per-variant sections through
 * one shared reader. LoadDescription must come first; each SelectVariant makes a section current,
 * and the getters after it read from that section, so the order of selections and reads decides
 * which section each value comes from.
 */
#include "mission/effects/EffectDescription.h"

#include "base/description/DescriptionReader.h"
#include "base/files/DirectoryTable.h"
#include "base/strings/TextString.h"
#include "mission/objects/Defense.h"
#include "mission/objects/Offense.h"

namespace effects {

void LoadDescription(DescriptionReader& reader, const char* name)
{
    // The path is directory table entry 0, then "sobjects\\", then the name; the file must hold
    // Cluster0.
    const TextString path = DirectoryTable::Entry(0) + "sobjects\\" + name;
    reader.LoadRequired(path.CStr(), "Cluster0");
}

std::int32_t CountClusters(DescriptionReader& reader)
{
    std::int32_t n = 0;
    // Counting stops at the first gap: with Cluster0, Cluster1 and Cluster3 the count is 2.
    while (reader.SelectSection(DescriptionReader::NumberedKey("Cluster", n).CStr()))
        ++n;
    return n;
}

void SelectVariant(DescriptionReader& reader, const char* stem, std::int32_t i)
{
    reader.SelectSection(DescriptionReader::NumberedKey(stem, i).CStr());
}

float ReadFloat(DescriptionReader& reader, const char* key)
{
    return static_cast<float>(reader.GetFloat(key, "effect server: no float"));
}

void ReadDamageAndCollision(DescriptionReader& reader, std::int32_t i, Defense& defense, Offense& offense,
                            float& radiusScale)
{
    SelectVariant(reader, "Defense", i);
    defense.ParseDescription(reader);
    SelectVariant(reader, "Offense", i);
    offense.ParseDescription(reader);
    SelectVariant(reader, "Collision", i);
    // RadiusScale comes after the Defense and Offense sections are parsed, from the Collision
    // section selected just before it.
    radiusScale = ReadFloat(reader, "RadiusScale");
}

void ReadShadow(DescriptionReader& reader, std::int32_t i, float& brightness, float& range)
{
    SelectVariant(reader, "Shadow", i);
    brightness = ReadFloat(reader, "Brightness");
    range = ReadFloat(reader, "Range");
}

} // namespace effects

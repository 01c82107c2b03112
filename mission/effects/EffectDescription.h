// The reading shared by the effect servers' description files
// ("vfx\sobjects\<name>"): the variant count and the numbered sections.
#pragma once

#include <cstdint>

class Defense;
class DescriptionReader;
class Offense;

namespace effects {

// Loads "vfx\" + "sobjects\" + name; a file that is missing or unreadable
// leaves the reader without sections (the server then has no variants).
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

} // namespace effects

/*
 * Fills an armament from the current description section's gun, tor, ntor and eng keys, read as
 * integers in that order.
 */
#include "mission/armament/Armament.h"

#include "base/description/DescriptionReader.h"

void Armament::ParseDescription(DescriptionReader& reader)
{
    gun = reader.GetInt("gun", "Armament::ParseDescription no Gun");
    torpedo = reader.GetInt("tor", "Armament::ParseDescription no Torpedo");
    torpedoes = reader.GetInt("ntor", "Armament::ParseDescription no NumOfTorpedos");
    engine = reader.GetInt("eng", "Armament::ParseDescription no Engine");
}

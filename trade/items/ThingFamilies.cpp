/*
 * Implements the item family classes: each constructor passes the code to Thing and, when the code
 * has a row of its own family in the item table, takes name, picture, text and film from it;
 * magazines and guns also keep that row's capacity. The shared base makes all four record
 * operations transfer nothing and gives the picture back on destruction.
 */
#include "trade/items/ThingFamilies.h"

#include "trade/items/ItemCodes.h"

ThingFamily::~ThingFamily()
{
    GivePictureBack();
}

// Things are never stored: their records transfer nothing.
int ThingFamily::Read(File&)
{
    return 0;
}

int ThingFamily::Write(File&)
{
    return 0;
}

int ThingFamily::TaggedWrite(File&)
{
    return 0;
}

int ThingFamily::TaggedRead(File&)
{
    return 0;
}

ThingWithCapacity::ThingWithCapacity(std::int32_t code, std::int32_t family) : ThingFamily(code)
{
    const std::int32_t capacity = SetFromTable(family);
    // SetFromTable gives -1 for a code without a row of this family, which leaves the capacity at
    // 0.
    if (capacity >= 0)
        capacity_ = capacity;
}

Thing_Torpedo::Thing_Torpedo(std::int32_t code) : ThingFamily(code)
{
    SetFromTable(itemcode::TorpedoFamily);
}

Thing_Magazine::Thing_Magazine(std::int32_t code) : ThingWithCapacity(code, itemcode::MagazineFamily) {}

Thing_Gun::Thing_Gun(std::int32_t code) : ThingWithCapacity(code, itemcode::GunFamily) {}

Thing_Engine::Thing_Engine(std::int32_t code) : ThingFamily(code)
{
    SetFromTable(itemcode::EngineFamily);
}

Thing_Armour::Thing_Armour(std::int32_t code) : ThingFamily(code)
{
    SetFromTable(itemcode::ArmourFamily);
}

Thing_Sonar::Thing_Sonar(std::int32_t code) : ThingFamily(code)
{
    SetFromTable(itemcode::SonarFamily);
}

Thing_Software::Thing_Software(std::int32_t code) : ThingFamily(code)
{
    SetFromTable(itemcode::SoftwareFamily);
}

Thing_Equipment::Thing_Equipment(std::int32_t code) : ThingFamily(code)
{
    SetFromTable(itemcode::EquipmentFamily);
}

/*
 * Implements the ship thing. SetType and UpgradeType copy a ShipTypes row into the ship's films,
 * mounting labels, side counts and buzzer capacity, then refill the compatibility list from the
 * type's description file. The equipment getters find mountings by type on the two sides and turn
 * a matching entry into a catalogue thing. Parsed compatibility codes are cached per ship and
 * reused while the description's text stays the same.
 */
#include "trade/ship/Thing_Ship.h"

#include "base/description/DescriptionReader.h"
#include "base/files/DirectoryTable.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/items/ItemCodes.h"
#include "trade/ship/ShipTypes.h"

#include <algorithm>

Thing_Ship* PlayerShip = nullptr;

namespace {

constexpr int kModelDirectory = 0; // vfx\ .

// A null entry gives null without a catalogue lookup.
Thing* ThingOf(const ItemList::Entry* entry)
{
    return entry != nullptr ? ItemCatalogue::Find(entry->code) : nullptr;
}

} // namespace

// --- MountingSide -------------------------------------------------------------

const Mounting* MountingSide::FindByType(std::int32_t type, std::int32_t n) const
{
    // SetCount stores any value, so the count is clamped to Capacity before it bounds the scan.
    const std::int32_t inUse = count_ < Capacity ? count_ : Capacity;
    for (std::int32_t i = 0; i < inUse; ++i) {
        if (mountings_[i].GetType() != type)
            continue;
        // n counts down over matching mountings only. With n == 1 the second mounting of the type
        // is returned, whatever other types lie between.
        if (n-- == 0)
            return &mountings_[i];
    }
    return nullptr;
}

Mounting* MountingSide::FindByType(std::int32_t type, std::int32_t n)
{
    // The search runs in the const overload. The result points into this non-const object, so the
    // cast only restores the caller's own access.
    return const_cast<Mounting*>(static_cast<const MountingSide&>(*this).FindByType(type, n));
}

// --- Thing_Ship ---------------------------------------------------------------

Thing_Ship::Thing_Ship(std::int32_t type) : Thing(type)
{
    SetType(type);
}

Thing_Ship::~Thing_Ship() = default;

// A ship is never stored as an object: its records transfer nothing.
int Thing_Ship::Read(File&)
{
    return 0;
}

int Thing_Ship::Write(File&)
{
    return 0;
}

int Thing_Ship::TaggedWrite(File&)
{
    return 0;
}

int Thing_Ship::TaggedRead(File&)
{
    return 0;
}

void Thing_Ship::ApplyType(const ShipType& type, bool upgrade)
{
    SetName(type.name);
    SetPictureName(ShipTypes::Picture);
    SetFilmIndex(NoFilm);
    flightFilm_ = type.flightFilm;
    harbourFilm_ = type.harbourFilm;
    cockpitName_ = type.cockpitName;
    cockpitNumber_ = type.cockpitNumber;
    turningFilms_[0] = type.turningFilms[0];
    turningFilms_[1] = type.turningFilms[1];
    // Places the new type does not list keep their former label and type; the side counts set
    // below keep them out of use.
    for (std::int32_t i = 0; i < type.placeCount; ++i) {
        const MountingPlace& place = type.places[i];
        // SetType passes false and keeps the table's hull label, which for VEDAREZE is the
        // misspelt one.
        const char* label = (upgrade && place.type == Mounting::Hull) ? ShipTypes::HullLabel : place.label;
        sides_[place.side].At(place.index).SetLabel(place.x, place.y, label, place.arrow, place.type);
    }
    // Going from VEDO's {2, 2} to VERUR's {2, 3} brings side 1's place 2, turret 1, into use.
    sides_[0].SetCount(type.sideCounts[0]);
    sides_[1].SetCount(type.sideCounts[1]);
    buzzerCapacity_ = type.buzzerCapacity;

    // Runs last and empties the list first, so a failed read leaves the ship compatible with
    // nothing.
    ReadTypeCompatibility(type);
}

// The type's description is read from the file every time, as far as the
// result goes: any change to the file is seen, a missing file gives an
// empty list. What was parsed is kept with the file's text, so that a file
// the host reports unchanged, or that reads the same, is not parsed again.
void Thing_Ship::ReadTypeCompatibility(const ShipType& type)
{
    compatibilityCount_ = 0;
    const TextString description = DirectoryTable::Entry(kModelDirectory) + type.description;
    ParsedCompatibility& parsed = parsedCompatibility_;
    // A result of 0 ends here with the list empty. A result of 2 counts as unchanged text when a
    // parse is kept. Any other value means parsed.text was read afresh.
    const int read = DescriptionReader::ReadTextIfChanged(description.CStr(), parsed.text);
    if (read == 0)
        return;
    // The cache is one slot per ship, so after a type change the new file's text is compared with
    // the last file parsed.
    const bool same = parsed.kept && (read == 2 || parsed.text.bytes == parsed.parsedBytes);
    if (!same) {
        // Cleared before Load, so a failed parse never leaves old codes marked as matching the new
        // text.
        parsed.kept = false;
        DescriptionReader reader;
        if (!reader.Load(description.CStr(), parsed.text))
            return;
        ReadCompatibility(reader);
        parsed.parsedBytes = parsed.text.bytes;
        std::copy(compatibility_, compatibility_ + compatibilityCount_, parsed.codes);
        parsed.count = compatibilityCount_;
        parsed.kept = true;
        return;
    }
    std::copy(parsed.codes, parsed.codes + parsed.count, compatibility_);
    compatibilityCount_ = parsed.count;
}

void Thing_Ship::SetType(std::int32_t type)
{
    // An unknown code is still stored as the Id. The fixed fields then keep their former values,
    // and TurretCount gives 0.
    SetId(type);
    if (const ShipType* fixed = ShipTypes::Find(type))
        ApplyType(*fixed, false);
    // All eight conditions reset here. UpgradeType differs: it keeps the gun's, the magazine's and
    // the existing turrets' conditions.
    for (float& condition : conditions_)
        condition = 1.0f;
}

std::int32_t Thing_Ship::UpgradeType(std::int32_t)
{
    using namespace itemcode;
    std::int32_t next = 0;
    switch (Id()) {
    case Vedo: next = Verur; break;
    case Verur: next = Zedo; break;
    case Zedo: next = Vedareze; break;
    default: return 0;
    }
    const std::int32_t previous = Id();
    ApplyType(*ShipTypes::Find(next), true);
    conditions_[FArm] = conditions_[LArm] = conditions_[RArm] = conditions_[BArm] = 1.0f;
    // The turrets that come with the new type start intact; a turret the
    // old type had keeps its condition, as the gun and the magazine do.
    if (previous == Vedo)
        conditions_[Tur1] = conditions_[Tur2] = 1.0f;
    else if (previous == Verur)
        conditions_[Tur2] = 1.0f;
    // Id changes only now, so TurretCount and the turret getters report the old type until
    // ApplyType is done.
    SetId(next);
    return 1;
}

void Thing_Ship::ReadCompatibility(DescriptionReader& reader)
{
    compatibilityCount_ = 0;
    if (!reader.SelectSection(CompatibilitySection))
        return;
    // Keys are tried in order, and the first missing one ends the list. With comp0, comp1 and
    // comp3 present, only two codes are read.
    for (std::int32_t n = 0; compatibilityCount_ < CompatibilityCapacity; ++n) {
        const TextString key = DescriptionReader::NumberedKey(CompatibilityStem, n);
        if (!reader.Get(key.CStr(), DescriptionReader::Integer))
            break;
        compatibility_[compatibilityCount_++] = reader.IntegerValue();
    }
}

int Thing_Ship::IsCompatible(std::int32_t code) const
{
    for (int i = 0; i < compatibilityCount_; ++i)
        if (compatibility_[i] == code)
            return 1;
    return 0;
}

// --- the fitted equipment -------------------------------------------------------

Thing* Thing_Ship::GetGun() const
{
    const Mounting* gun = GunMounting();
    // The family count only shows that a gun is present somewhere; the thing returned is always
    // the one for entry 0's code.
    if (gun == nullptr || gun->CountFamily(itemcode::FamilyCode(itemcode::GunFamily)) == 0)
        return nullptr;
    return ItemCatalogue::Find(gun->At(0).code);
}

// The thing of a turret's first gun entry; the turret's cursor is left on it.
Thing* Thing_Ship::TurretGun(Mounting* turret)
{
    if (turret == nullptr)
        return nullptr;
    // Resetting first makes the search start at the turret's first entry, whatever earlier
    // searches left.
    turret->ResetCursor();
    return ThingOf(turret->FindNextFamily(itemcode::FamilyCode(itemcode::GunFamily)));
}

Thing* Thing_Ship::GetTurret1Gun()
{
    return TurretGun(GetTurret1Mounting());
}

Thing* Thing_Ship::GetTurret2Gun()
{
    return TurretGun(GetTurret2Mounting());
}

Thing* Thing_Ship::GetMagazine() const
{
    const Mounting* magazine = MagazineMounting();
    return magazine != nullptr ? ThingOf(magazine->FirstOfFamily(itemcode::FamilyCode(itemcode::MagazineFamily)))
                               : nullptr;
}

Thing* Thing_Ship::GetArmour() const
{
    using namespace itemcode;
    const Mounting* hull = HullMounting();
    if (hull == nullptr)
        return nullptr;
    // Otherwise the lowest armour code held wins. A hull holding the third and second armours
    // gives the second.
    if (hull->CountFamily(FamilyCode(ArmourFamily)) == 0)
        return ItemCatalogue::Find(FirstArmour);
    for (std::int32_t code = FirstArmour; code <= LastArmour; ++code)
        if (hull->CountItem(code) > 0)
            return ItemCatalogue::Find(code);
    // Reached when every armour-family entry lies outside FirstArmour..LastArmour.
    return nullptr;
}

Thing* Thing_Ship::GetSonar() const
{
    const Mounting* hull = HullMounting();
    return hull != nullptr ? ThingOf(hull->FirstOfFamily(itemcode::FamilyCode(itemcode::SonarFamily))) : nullptr;
}

Thing* Thing_Ship::GetGenerator() const
{
    const Mounting* generator = GeneratorMounting();
    return generator != nullptr ? ThingOf(generator->FirstOfFamily(itemcode::FamilyCode(itemcode::EngineFamily)))
                                : nullptr;
}

std::int32_t Thing_Ship::TurretCount() const
{
    const ShipType* type = ShipTypes::Find(Id());
    return type != nullptr ? type->turrets : 0;
}

Mounting* Thing_Ship::GetTurret1Mounting()
{
    return TurretCount() >= 1 ? &sides_[1].At(2) : nullptr;
}

Mounting* Thing_Ship::GetTurret2Mounting()
{
    return TurretCount() >= 2 ? &sides_[0].At(2) : nullptr;
}

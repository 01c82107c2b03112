// The ship block of save games and of the mission hand-over: one writer in
// two modes and the readers of save games and of the mission result.
//
//   [Ship]              type; in fight-input mode also name and cockpit
//   [ShipMounting<k>]   one per mounting in use, side 0 then side 1, k from
//                       0: side, type and the type's keys
//   [Defect]            Gun, ToMa, FArm, LArm, RArm, BArm, Tur1, Tur2
//
// Save mode writes item codes, fight-input mode indices into fight's tables
// (the code minus the first code of its family). Where a range is asked
// for, the codes of the range are tried in rising order and the first one
// the list holds is written, whatever the list's order; one past the range
// is the family's none marker. Symbol items are neither written nor read.
// Condition values are written with six decimals ("1.000000"). A blank line
// ends [Ship] and every mounting section but that of a type-5 mounting;
// none follows [Defect].
//
// A file cut short went through as if whole: the original went on with an
// empty mounting, the reader's last value or an intact ship. The callers
// that load a file now look at it first (RequireBlock, RequireFightResult):
// a section or key that is not there (a file cut short lacks everything
// after the cut) ends the program with the file layer's key error naming
// it. Required are the sections the ship's type names and the keys read
// without a test; of a save game and of the mission result, which the game
// writes whole, also the sections that have a meaning of their own when
// absent ([Defect]: intact; the result's magazines: empty). The block's
// readers themselves take what they are given, as below.
//
// Faults of the original readers mended here:
// - a missing ShipMounting<k> section was not noticed (the mounting read
//   the previous section's keys again) and keys read without a test took
//   the reader's previous value, which duplicated equipment; now a missing
//   section gives an empty mounting and a missing key reads as its family's
//   none marker (which adds nothing);
// - the mission result's torpedoes and buzzers were added without limit;
//   now they stop at the list's 74 entries, at the fitted magazine's
//   capacity and at the ship type's buzzer capacity, and a value that is no
//   torpedo index adds nothing;
// - condition values read from a file are clamped to 0..1 (NaN as 0), so
//   that no repair can cost a negative price.
#include "base/description/DescriptionReader.h"
#include "base/files/File.h"
#include "mission/shared/HandOverKeys.h"
#include "mission/shared/HandOverText.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/items/ItemCodes.h"
#include "trade/items/ThingFamilies.h"
#include "trade/ship/ShipTypes.h"
#include "trade/ship/Thing_Ship.h"

#include <string>

namespace {

namespace keys = handover::mounting;
namespace none = handover::mounting::none;
using namespace itemcode;

constexpr const char* kDefectKeys[Thing_Ship::ConditionCount] = {
    handover::defect::Gun,  handover::defect::ToMa, handover::defect::FArm, handover::defect::LArm,
    handover::defect::RArm, handover::defect::BArm, handover::defect::Tur1, handover::defect::Tur2,
};

// A condition value as the ship keeps it.
float ClampCondition(double value)
{
    if (!(value > 0.0)) // NaN too
        return 0.0f;
    if (value > 1.0)
        return 1.0f;
    return static_cast<float>(value);
}

// The reader's integer of the key in its current section, or the none
// value when the section has no such key.
std::int32_t ValueOr(DescriptionReader& reader, const char* key, std::int32_t none)
{
    return reader.Get(key, DescriptionReader::Integer) ? reader.IntegerValue() : none;
}

bool Has(DescriptionReader& reader, const char* key)
{
    return reader.Get(key, DescriptionReader::Integer) != 0;
}

std::string Numbered(const char* stem, std::int32_t n)
{
    return std::string(stem) + std::to_string(n);
}

} // namespace

// --- Mounting -----------------------------------------------------------------

void Mounting::SaveGame(HandOverText& out, int mode) const
{
    const bool fight = mode == FightInputMode;
    // The value of a held code: itself, or its index from the range's first
    // code.
    const auto value = [fight](std::int32_t code, std::int32_t first) { return fight ? code - first : code; };
    // The key of the first held code of a range, or the key with the none
    // marker of the form when the mounting holds none.
    const auto heldOrNone = [&](const char* key, std::int32_t first, std::int32_t last, std::int32_t noneIndex,
                                std::int32_t noneCode) {
        const std::int32_t code = FirstHeld(first, last);
        out.Line(key, code != 0 ? value(code, first) : fight ? noneIndex : noneCode);
    };
    out.Line(keys::Type, type_);
    switch (type_) {
    case TorpedoMagazine: {
        heldOrNone(keys::Model, FirstMagazine, LastMagazine, none::MagazineIndex, none::MagazineCode);
        std::int32_t n = 0;
        for (std::uint32_t i = 0; i < Count(); ++i) {
            const std::int32_t code = At(i).code;
            if (code >= FirstTorpedo && code <= LastTorpedo)
                out.NumberedLine(keys::TorpedoStem, n++, value(code, FirstTorpedo));
        }
        break;
    }
    case Gun: {
        const std::int32_t gun = FirstHeld(FirstGun, LastGun);
        if (gun != 0)
            out.Line(keys::Model, value(gun, FirstGun));
        else if (!fight)
            out.Line(keys::Model, none::GunCode);
        break;
    }
    case Turret: {
        const std::int32_t gun = FirstHeld(FirstGun, LastGun);
        if (gun != 0)
            out.Line(keys::Model, value(gun, FirstGun));
        const std::int32_t software = FirstHeld(FirstSoftware, LastSoftware);
        if (software != 0)
            out.Line(keys::Software, value(software, FirstSoftware));
        break;
    }
    case Hull: {
        heldOrNone(keys::Armor, FirstArmour, LastArmour, none::ArmourIndex, none::ArmourCode);
        if (CountItem(NrSkin) > 0)
            out.Line(keys::Nrs, 0);
        heldOrNone(keys::Sensor, FirstSonar, LastSonar, none::SonarIndex, none::SonarCode);
        std::int32_t n = 0;
        for (std::uint32_t i = 0; i < Count(); ++i)
            if (At(i).code == itemcode::Buzzer)
                out.NumberedLine(keys::BuzzerStem, n++, 0);
        if (CountItem(itemcode::RepairUnit) > 0)
            out.Line(keys::Fixer, 0);
        break;
    }
    case Generator: {
        // The booster and the silator are in the range: a mounting with one
        // of them and no generator names it as its engine.
        heldOrNone(keys::Engine, FirstEngine, LastEngine, none::EngineIndex, none::EngineCode);
        if (CountItem(itemcode::Booster) > 0)
            out.Line(keys::Booster, 0);
        if (CountItem(itemcode::Silator) > 0)
            out.Line(keys::Silator, 0);
        break;
    }
    default:
        break;
    }
    if (type_ != Unset)
        out.Blank();
}

void Mounting::LoadGame(DescriptionReader& reader)
{
    Clear();
    switch (type_) {
    case TorpedoMagazine:
        AddKnown(ValueOr(reader, keys::Model, none::MagazineCode));
        for (std::int32_t n = 0; Count() < Capacity; ++n) {
            const std::string key = Numbered(keys::TorpedoStem, n);
            if (!Has(reader, key.c_str()))
                break;
            AddKnown(reader.IntegerValue());
        }
        break;
    case Gun:
        AddKnown(ValueOr(reader, keys::Model, none::GunCode));
        break;
    case Turret:
        if (Has(reader, keys::Model))
            AddKnown(reader.IntegerValue());
        if (Has(reader, keys::Software))
            AddKnown(reader.IntegerValue());
        break;
    case Hull: {
        if (Has(reader, keys::Fixer))
            AddKnown(itemcode::RepairUnit);
        if (Has(reader, keys::Nrs))
            AddKnown(NrSkin);
        AddKnown(ValueOr(reader, keys::Sensor, none::SonarCode));
        const std::int32_t armour = ValueOr(reader, keys::Armor, none::ArmourCode);
        if (armour != NoArmour)
            AddKnown(armour);
        for (std::int32_t n = 0; Count() < Capacity; ++n) {
            const std::string key = Numbered(keys::BuzzerStem, n);
            if (!Has(reader, key.c_str()))
                break;
            AddKnown(itemcode::Buzzer);
        }
        break;
    }
    case Generator:
        AddKnown(ValueOr(reader, keys::Engine, none::EngineCode));
        if (Has(reader, keys::Booster))
            AddKnown(itemcode::Booster);
        if (Has(reader, keys::Silator))
            AddKnown(itemcode::Silator);
        break;
    default:
        break;
    }
    Sort();
}

// --- Thing_Ship ---------------------------------------------------------------

void Thing_Ship::SaveGame(HandOverText& out, int mode) const
{
    out.Section(handover::ship::Section);
    out.Line(handover::ship::Type, Id());
    if (mode == FightInputMode) {
        out.Line(handover::ship::Name, Name().CStr());
        out.Line(handover::ship::Cockpit, CockpitNumber().CStr());
    }
    out.Blank();
    std::int32_t k = 0;
    for (int side = 0; side < 2; ++side) {
        for (std::int32_t i = 0; i < sides_[side].Count(); ++i) {
            out.Section(Numbered(keys::SectionStem, k++).c_str());
            out.Line(keys::Side, side);
            sides_[side].At(i).SaveGame(out, mode);
        }
    }
    out.Section(handover::defect::Section);
    for (int i = 0; i < ConditionCount; ++i)
        out.LineFixed(kDefectKeys[i], conditions_[i]);
}

void Thing_Ship::RequireBlock(DescriptionReader& reader, BlockFile file)
{
    reader.SelectSection(handover::ship::Section);
    reader.RequireKey(handover::ship::Type);
    // The type names the mountings that follow: one that is no ship type
    // (a value cut short) is named as the key.
    const ShipType* type = ShipTypes::Find(reader.GetInt(handover::ship::Type, "Thing_Ship::RequireBlock"));
    if (type == nullptr)
        File::FatalKey(reader.FileName().CStr(), handover::ship::Section, handover::ship::Type);
    std::int32_t k = 0;
    for (int side = 0; side < 2; ++side) {
        for (std::int32_t index = 0; index < type->sideCounts[side]; ++index) {
            reader.RequireSection(Numbered(keys::SectionStem, k++).c_str());
            std::int32_t placeType = Mounting::Unset;
            for (std::int32_t i = 0; i < type->placeCount; ++i)
                if (type->places[i].side == side && type->places[i].index == index)
                    placeType = type->places[i].type;
            // The keys Mounting::SaveGame writes for every list of the
            // type, in its order, which Mounting::LoadGame reads without a
            // test (a turret's gun and software, the hull's NR skin,
            // buzzers and repair unit, the booster and the silator are
            // written only when fitted, and looked for).
            switch (placeType) {
            case Mounting::TorpedoMagazine:
            case Mounting::Gun:
                reader.RequireKey(keys::Model);
                break;
            case Mounting::Hull:
                reader.RequireKey(keys::Armor);
                reader.RequireKey(keys::Sensor);
                break;
            case Mounting::Generator:
                reader.RequireKey(keys::Engine);
                break;
            default:
                break;
            }
        }
    }
    // The conditions are read without a test where the section is there;
    // a chapter may leave the section out (an intact ship).
    if (reader.SelectSection(handover::defect::Section) || file == BlockFile::Save) {
        for (const char* key : kDefectKeys)
            reader.RequireKey(key);
    }
}

void Thing_Ship::ReadConditions(DescriptionReader& reader)
{
    if (!reader.SelectSection(handover::defect::Section)) {
        for (float& condition : conditions_)
            condition = 1.0f;
        return;
    }
    // Each read without a test, as fight reads them: a missing key gives the
    // conversion of the reader's last string.
    for (int i = 0; i < ConditionCount; ++i)
        conditions_[i] = ClampCondition(reader.GetFloat(kDefectKeys[i], "Thing_Ship::LoadGame no defect"));
}

void Thing_Ship::LoadGame(DescriptionReader& reader)
{
    reader.SelectSection(handover::ship::Section);
    SetType(reader.GetInt(handover::ship::Type, "Thing_Ship::LoadGame no shiptype"));
    std::int32_t k = 0;
    for (int side = 0; side < 2; ++side) {
        for (std::int32_t i = 0; i < sides_[side].Count(); ++i) {
            Mounting& mounting = sides_[side].At(i);
            if (reader.SelectSection(Numbered(keys::SectionStem, k++).c_str()))
                mounting.LoadGame(reader);
            else
                mounting.Clear();
        }
    }
    ReadConditions(reader);
}

void Thing_Ship::RequireFightResult(DescriptionReader& reader) const
{
    // fight writes the three sections for these types alone.
    if (Id() < FirstShip || Id() > LastShip)
        return;
    reader.RequireSection(handover::torpedoes::Section);
    reader.RequireSection(handover::buzzers::Section);
    reader.SelectSection(handover::defect::Section);
    for (const char* key : kDefectKeys)
        reader.RequireKey(key);
}

void Thing_Ship::LoadFightResult(DescriptionReader& reader)
{
    if (Id() >= FirstShip && Id() <= LastShip) {
        if (Mounting* magazine = MagazineMounting()) {
            magazine->RemoveFamily(FamilyCode(TorpedoFamily));
            const auto* fitted = dynamic_cast<const Thing_Magazine*>(GetMagazine());
            const std::int32_t capacity = fitted != nullptr ? fitted->Capacity() : 0;
            if (reader.SelectSection(handover::torpedoes::Section)) {
                std::int32_t loaded = 0;
                for (std::int32_t n = 0; loaded < capacity && magazine->Count() < ItemList::Capacity; ++n) {
                    const std::string key = Numbered(handover::torpedoes::TorpedoStem, n);
                    if (!Has(reader, key.c_str()))
                        break;
                    const std::int32_t index = reader.IntegerValue();
                    if (index < 0 || index > LastTorpedo - FirstTorpedo)
                        continue;
                    magazine->Add(index + FirstTorpedo, 1);
                    ++loaded;
                }
            }
        }
        if (Mounting* hull = HullMounting()) {
            while (hull->Remove(itemcode::Buzzer, 1)) {
            }
            if (reader.SelectSection(handover::buzzers::Section)) {
                std::int32_t carried = 0;
                for (std::int32_t n = 0; carried < buzzerCapacity_ && hull->Count() < ItemList::Capacity; ++n) {
                    const std::string key = Numbered(handover::buzzers::BuzzerStem, n);
                    if (!Has(reader, key.c_str()))
                        break;
                    hull->Add(itemcode::Buzzer, 1);
                    ++carried;
                }
            }
        }
    }
    ReadConditions(reader);
}

// Item codes: every object the player can own, buy or fit is named by one.
//
// The family of a code is code / 1024, its number within the family code %
// 1024. Ship mountings, the depot's lists, save games and the mission
// hand-over store codes only; the item catalogue turns a code into its
// prototype thing.
//
//   family 0  torpedoes              1 .. 22
//          1  torpedo magazines   1025 .. 1032
//          2  ships               2049 .. 2052
//          3  guns                3073 .. 3083
//          4  generators 4097 .. 4099, booster 4100, silator 4101
//          5  armour 5121 .. 5124, NR skin 5126 (5125 is no item: no armour)
//          6  sonars              6145 .. 6148
//          7  software            7169 .. 7177
//          8  symbol items        8193, 8194
//          9  buzzer 9217, repair unit 9218
#pragma once

#include <cstdint>

namespace itemcode {

inline constexpr std::int32_t FamilySize = 1024;

enum Family : std::int32_t {
    TorpedoFamily = 0,
    MagazineFamily = 1,
    ShipFamily = 2,
    GunFamily = 3,
    EngineFamily = 4,
    ArmourFamily = 5,
    SonarFamily = 6,
    SoftwareFamily = 7,
    SymbolFamily = 8,
    EquipmentFamily = 9,
};

// The family of a code (integer division, as the item operations do it).
constexpr std::int32_t FamilyOf(std::int32_t code)
{
    return code / FamilySize;
}

// The family code of a family: the first code of its range of 1024, which
// the list operations take to select a family.
constexpr std::int32_t FamilyCode(std::int32_t family)
{
    return family * FamilySize;
}

// Whether the code lies in first..last (both included).
constexpr bool InRange(std::int32_t code, std::int32_t first, std::int32_t last)
{
    return code >= first && code <= last;
}

// The family code that selects every item the catalogue holds.
inline constexpr std::int32_t AnyFamily = 9222;

inline constexpr std::int32_t FirstTorpedo = 1, LastTorpedo = 22;
inline constexpr std::int32_t FirstMagazine = 1025, LastMagazine = 1032;
inline constexpr std::int32_t FirstShip = 2049, LastShip = 2052;
inline constexpr std::int32_t Vedo = 2049, Verur = 2050, Zedo = 2051, Vedareze = 2052;
inline constexpr std::int32_t FirstGun = 3073, LastGun = 3083;
inline constexpr std::int32_t FirstEngine = 4097, LastEngine = 4101;
inline constexpr std::int32_t FirstGenerator = 4097, LastGenerator = 4099;
inline constexpr std::int32_t Booster = 4100, Silator = 4101;
inline constexpr std::int32_t FirstArmour = 5121, LastArmour = 5124;
inline constexpr std::int32_t NoArmour = 5125;
inline constexpr std::int32_t NrSkin = 5126;
inline constexpr std::int32_t FirstSonar = 6145, LastSonar = 6148;
inline constexpr std::int32_t FirstSoftware = 7169, LastSoftware = 7177;
inline constexpr std::int32_t MagazineSymbol = 8193, SoftwareSymbol = 8194;
inline constexpr std::int32_t Buzzer = 9217, RepairUnit = 9218;

} // namespace itemcode

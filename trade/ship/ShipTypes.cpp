/*
 * Holds the fixed rows of the four ship types, reached by item code through Find or by position
 * through At. Thing_Ship copies a row into a ship when its type is set or upgraded. Each row lists
 * its mounting places side 0 first, and sideCounts and placeCount tell how many of them are in
 * use.
 */
#include "trade/ship/ShipTypes.h"

#include "trade/ship/Mounting.h"

namespace {

// The labels (code page 866).
constexpr const char* kHull = ShipTypes::HullLabel;    // БОРТ
// Used only by VEDAREZE's hull place; ApplyType puts HullLabel in its place when the story
// upgrades a ship.
constexpr const char* kHullMisspelt = "\x81\x80\x90\x92"; // БАРТ
constexpr const char* kGenerator = "\x83\x85\x8d\x85";   // ГЕНЕ
constexpr const char* kGun = "\x83\x80\x8d";             // ГАН
constexpr const char* kMagazine = "\x92\x8e\x90\x8f";    // ТОРП
constexpr const char* kTurret1 = "\x81\x80\x98" "1";      // БАШ1
constexpr const char* kTurret2 = "\x81\x80\x98" "2";      // БАШ2

// Short names for Mounting's place types, so each row's places read at a glance.
constexpr std::int32_t kHullType = Mounting::Hull;
constexpr std::int32_t kGeneratorType = Mounting::Generator;
constexpr std::int32_t kGunType = Mounting::Gun;
constexpr std::int32_t kMagazineType = Mounting::TorpedoMagazine;
constexpr std::int32_t kTurretType = Mounting::Turret;

// Rows follow ShipType's field order, and each row's counts must match its places. For example,
// VERUR's {2, 3} covers two side-0 places and three side-1 places, five in all. Turret places keep
// index 2, which is where the turret getters look.
constexpr ShipType kTypes[ShipTypes::Count] = {
    {2049, "VEDO", "hiobfl.mvi", "hiobhf.mvi", "000\\cockpit", "000", {133, 134}, 2, "sobjects\\vedo.des", {2, 2}, 0, 4,
     {{0, 0, kHullType, kHull, 0, 264, 98},
      {0, 1, kGeneratorType, kGenerator, 3, 64, 57},
      {1, 0, kGunType, kGun, 1, 308, 113},
      {1, 1, kMagazineType, kMagazine, 0, 260, 54}}},
    {2050, "VERUR", "gatorfl.mvi", "gatorhf.mvi", "001\\cockpit", "001", {131, 132}, 4, "sobjects\\verur.des", {2, 3}, 1,
     5,
     {{0, 0, kHullType, kHull, 1, 224, 108},
      {0, 1, kGeneratorType, kGenerator, 2, 40, 88},
      {1, 0, kGunType, kGun, 0, 295, 88},
      {1, 1, kMagazineType, kMagazine, 3, 159, 73},
      {1, 2, kTurretType, kTurret1, 2, 74, 100}}},
    {2051, "ZEDO", "zornfl.mvi", "zornhf.mvi", "002\\cockpit", "002", {189, 190}, 6, "sobjects\\zedo.des", {3, 3}, 2, 6,
     {{0, 0, kHullType, kHull, 1, 201, 119},
      {0, 1, kGeneratorType, kGenerator, 1, 100, 100},
      {0, 2, kTurretType, kTurret2, 3, 116, 54},
      {1, 0, kGunType, kGun, 0, 219, 105},
      {1, 1, kMagazineType, kMagazine, 1, 235, 136},
      {1, 2, kTurretType, kTurret1, 2, 103, 71}}},
    {2052, "VEDAREZE", "succubfl.mvi", "succubhf.mvi", "003\\cockpit", "003", {191, 192}, 8, "sobjects\\vedareze.des",
     {3, 3}, 2, 6,
     {{0, 0, kHullType, kHullMisspelt, 1, 200, 116},
      {0, 1, kGeneratorType, kGenerator, 2, 139, 68},
      {0, 2, kTurretType, kTurret2, 3, 90, 100},
      {1, 0, kGunType, kGun, 1, 237, 111},
      {1, 1, kMagazineType, kMagazine, 0, 237, 86},
      {1, 2, kTurretType, kTurret1, 1, 127, 99}}},
};

} // namespace

// Scans the four rows in turn. The pointer stays valid for the whole run, since the table has
// static storage.
const ShipType* ShipTypes::Find(std::int32_t code)
{
    for (const ShipType& type : kTypes)
        if (type.code == code)
            return &type;
    return nullptr;
}

// There is no range check: the index must lie in 0..Count-1.
const ShipType& ShipTypes::At(int index)
{
    return kTypes[index];
}

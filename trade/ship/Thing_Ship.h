// The player's submarine between missions, and the catalogue's prototype of
// each ship type: the ship family's thing (item code = ship type,
// 2049 VEDO, 2050 VERUR, 2051 ZEDO, 2052 VEDAREZE) with the fixed data of
// its type, its two sides of up to eight mountings, the item codes the type
// accepts (the Compatibility section of its description file
// vfx\sobjects\<name>.des, at most 68 keys comp0, comp1, ...) and the eight
// condition values (1.0 intact):
//
//   Gun, ToMa            the gun and the torpedo magazine
//   FArm, LArm, RArm, BArm   the hull's front, left, right and back armour
//   Tur1, Tur2           the turrets' guns
//
// The ship type changes only through SetType (loading a ship block) and
// UpgradeType (the story); the mountings' lists stay where they are, so the
// fitted equipment stays fitted. The block of save games and of the mission
// hand-over is in ShipBlock.cpp.
#pragma once

#include "base/description/DescriptionFile.h"
#include "trade/items/Thing.h"
#include "trade/ship/Mounting.h"

#include <cstdint>
#include <vector>

class DescriptionReader;
class HandOverText;
struct ShipType;

// One side of the ship: eight mountings, of which the first count belong
// to the ship (the others keep what they held).
class MountingSide {
public:
    static constexpr std::int32_t Capacity = 8;

    std::int32_t Count() const { return count_; }
    void SetCount(std::int32_t count) { count_ = count; }
    Mounting& At(std::int32_t index) { return mountings_[index]; }
    const Mounting& At(std::int32_t index) const { return mountings_[index]; }
    // The n-th (from 0) mounting in use of the type, null when there are
    // fewer.
    Mounting* FindByType(std::int32_t type, std::int32_t n);
    const Mounting* FindByType(std::int32_t type, std::int32_t n) const;

private:
    Mounting mountings_[Capacity];
    std::int32_t count_ = 0;
};

class Thing_Ship : public Thing {
public:
    static constexpr int CompatibilityCapacity = 68;
    static constexpr int ConditionCount = 8;
    enum Condition : int { Gun, ToMa, FArm, LArm, RArm, BArm, Tur1, Tur2 };
    static constexpr const char* CompatibilitySection = "Compatibility";
    static constexpr const char* CompatibilityStem = "comp";

    // Empty strings, both sides with fresh mountings and no mounting in use,
    // then SetType.
    explicit Thing_Ship(std::int32_t type);
    // Gives no picture back (the ship's class never did).
    ~Thing_Ship() override;

    int Read(File& file) override;
    int Write(File& file) override;
    int TaggedWrite(File& file) override;
    int TaggedRead(File& file) override;

    // The code := type; for 2049-2052 every field of the type (name,
    // picture, films, cockpit, no film, turning films, mounting types and
    // labels, side counts, buzzer capacity, compatibility list read from
    // the type's description). Then, for any type, the eight condition
    // values := 1.0. The mountings' lists are not touched.
    void SetType(std::int32_t type);
    // VEDO -> VERUR -> ZEDO -> VEDAREZE by the current type (the requested
    // type is not looked at): the new type's fields as SetType sets them,
    // but the hull labelled "БОРТ" also on a VEDAREZE; the armour's four
    // conditions and the conditions of the turrets the old type lacked
    // := 1.0. 1; 0 (nothing changed) for VEDAREZE or any other type.
    std::int32_t UpgradeType(std::int32_t requested);
    // The list from the reader's section Compatibility: comp0, comp1, ...
    // up to the first missing key or 68 entries. Empty without the section.
    void ReadCompatibility(DescriptionReader& reader);
    int IsCompatible(std::int32_t code) const;

    // The fitted equipment as catalogue things, null for none.
    // The gun mounting's first entry, when it holds a gun.
    Thing* GetGun() const;
    // The first gun of turret 1 (VERUR, ZEDO, VEDAREZE) or turret 2 (ZEDO,
    // VEDAREZE); the turret mounting's cursor is left on it.
    Thing* GetTurret1Gun();
    Thing* GetTurret2Gun();
    // The magazine mounting's first magazine.
    Thing* GetMagazine() const;
    // The hull's armour: the steel armour 5121 when the hull holds no
    // armour-family entry at all (the steel armour counts as fitted), else
    // the first of 5121..5124 in code order that it holds; null when its
    // only armour-family item is the NR skin.
    Thing* GetArmour() const;
    Thing* GetSonar() const;
    Thing* GetGenerator() const;

    // 0 VEDO, 1 VERUR, 2 ZEDO and VEDAREZE, 0 for any other type.
    std::int32_t TurretCount() const;
    // Side 1 mounting 2 (VERUR, ZEDO, VEDAREZE) and side 0 mounting 2
    // (ZEDO, VEDAREZE); null otherwise.
    Mounting* GetTurret1Mounting();
    Mounting* GetTurret2Mounting();
    // The places of every type, null while not in use.
    Mounting* HullMounting() { return sides_[0].FindByType(Mounting::Hull, 0); }
    Mounting* GeneratorMounting() { return sides_[0].FindByType(Mounting::Generator, 0); }
    Mounting* GunMounting() { return sides_[1].FindByType(Mounting::Gun, 0); }
    Mounting* MagazineMounting() { return sides_[1].FindByType(Mounting::TorpedoMagazine, 0); }
    const Mounting* HullMounting() const { return sides_[0].FindByType(Mounting::Hull, 0); }
    const Mounting* GeneratorMounting() const { return sides_[0].FindByType(Mounting::Generator, 0); }
    const Mounting* GunMounting() const { return sides_[1].FindByType(Mounting::Gun, 0); }
    const Mounting* MagazineMounting() const { return sides_[1].FindByType(Mounting::TorpedoMagazine, 0); }

    MountingSide& Side(int side) { return sides_[side]; }
    const MountingSide& Side(int side) const { return sides_[side]; }

    float GetCondition(int which) const { return conditions_[which]; }
    void SetCondition(int which, float value) { conditions_[which] = value; }
    std::int32_t BuzzerCapacity() const { return buzzerCapacity_; }
    const TextString& FlightFilm() const { return flightFilm_; }
    const TextString& HarbourFilm() const { return harbourFilm_; }
    const TextString& CockpitName() const { return cockpitName_; }
    const TextString& CockpitNumber() const { return cockpitNumber_; }
    std::int32_t TurningFilm(int i) const { return turningFilms_[i]; }
    int CompatibilityCount() const { return compatibilityCount_; }
    std::int32_t CompatibilityAt(int i) const { return compatibility_[i]; }

    // --- the ship block (ShipBlock.cpp) ----------------------------------------
    // Writes the block in save mode (item codes) or fight-input mode
    // (indices, with name and cockpit).
    void SaveGame(HandOverText& out, int mode) const;
    // Reads a save-mode block from the reader's file: the type, every
    // mounting in use, the conditions.
    void LoadGame(DescriptionReader& reader);
    // What a file must hold of the save-mode block before it is read, each
    // section or key it lacks ending the program with the file layer's key
    // error naming it (a file cut short lacks everything after the cut):
    // [Ship] with a type that names a ship type, a ShipMounting<k> for
    // every mounting of that type (the type names them), each with the keys
    // the save writer always writes for its type and the reader reads
    // without a test (model of a magazine or a gun, armor and sensor of the
    // hull, engine of the generator; read without a test, a missing one gave
    // the reader's last number), and the eight conditions of [Defect]. A
    // save game (Save), which the game writes whole, must hold [Defect]; a
    // chapter description (Chapter) may leave it out: the ship is intact.
    enum class BlockFile { Chapter, Save };
    static void RequireBlock(DescriptionReader& reader, BlockFile file);
    // What fightout.des must hold of the ship's results before they are
    // taken: fight writes them whole for the ship types 2049-2052, so for a
    // ship of those types a [TorpedoMagazine], [BuzzerMagazine] or [Defect]
    // section or a condition that is not there (a result cut short) ends
    // the program with the key error naming it, where LoadFightResult reads
    // a missing magazine as empty and missing conditions as intact.
    void RequireFightResult(DescriptionReader& reader) const;
    // Takes the ship's results from the reader's fightout.des: the
    // torpedoes and buzzers left and the conditions.
    void LoadFightResult(DescriptionReader& reader);

private:
    // Every field of the type; with the story's upgrade the hull's label is
    // always the proper one.
    void ApplyType(const ShipType& type, bool upgrade);
    // The compatibility list from the type's description file.
    void ReadTypeCompatibility(const ShipType& type);
    static Thing* TurretGun(Mounting* turret);
    void ReadConditions(DescriptionReader& reader);

    TextString flightFilm_;
    TextString harbourFilm_;
    TextString cockpitName_;
    TextString cockpitNumber_;
    std::int32_t turningFilms_[2] = {0, 0};
    MountingSide sides_[2];
    std::int32_t compatibility_[CompatibilityCapacity] = {};
    int compatibilityCount_ = 0;
    // The list the type's description gave when it was last parsed, with
    // the description's text: setting a type reads the file every time (it
    // may have changed on the disk), but parses it only when its text
    // differs from this one, since the same text gives the same list.
    struct ParsedCompatibility {
        bool kept = false;           // codes hold the parse of parsedBytes
        DescriptionText text;        // the description as last read
        std::vector<char> parsedBytes;
        std::int32_t codes[CompatibilityCapacity] = {};
        int count = 0;
    };
    ParsedCompatibility parsedCompatibility_;
    float conditions_[ConditionCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    std::int32_t buzzerCapacity_ = 0;
};

// The player's ship while the game object holds it (the depot and the story
// reach it here), null otherwise.
extern Thing_Ship* PlayerShip;

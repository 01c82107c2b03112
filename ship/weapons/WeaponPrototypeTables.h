// The numbered weapon prototypes of a mission: every gun, torpedo magazine
// and torpedo is an instance of one, and the weapon panels print the state
// texts of the shared text tables.
//
// Seven tables, constructed empty (empty texts, zero values, no pictures)
// when fight starts and destroyed when it ends: Gun (15), GunState (6),
// Torpedo (23), TorpedoMagazine (8), TorpedoMagazineState (6),
// TurretState (9) and Software (10). They are filled from
// "vfx\sobjects\globweap.des" the first time a weapon of the family is
// constructed, and never read again during the run: the guns' family (Gun,
// GunState) by ReadGunFamily, the torpedoes' family (TorpedoMagazine,
// Torpedo, TorpedoMagazineState, in that order) by ReadTorpedoFamily; the
// turret state and software tables are the turret's to fill.
//
// Reading follows the description reader's rules: a missing key gives the
// reader's previous value of its kind (a float key read after a text key
// gives the text's number). Every section the tables' sizes name is
// required: one missing ends the program with the file layer's key error
// naming the description and the section (the original left the previous
// section current, so that a file cut short gave its record that section's
// values again). A file that does not load (missing, a directory, no
// description) ends the program with the file layer's message naming it;
// the original read it as empty, every record kept its empty texts and
// zero values, and nothing was reported.
//
// Special indices: gun prototype 14 means no gun, 15 not yet set; torpedo
// kind 22 marks an empty magazine slot.
#pragma once

#include "base/strings/TextString.h"

#include <array>
#include <cstdint>

class PersistentObject;

struct WeaponStateText {
    // The long state text of the weapon panel and the status-line text.
    TextString verbose;
    TextString shortText;
};

struct GunPrototype {
    TextString longname;
    TextString shortname;
    // The picture's name in the image library, as written in the file.
    TextString imagename;
    // The pause after each shot of an energy gun and after each full barrel
    // cycle of an ammunition gun.
    float rearmingtime = 0.0f;
    // The ammunition a newly fitted gun gets.
    std::int32_t defaultammo = 0;
    // The image library's picture while guns of this prototype hold it.
    PersistentObject* picture = nullptr;
    // The engine power one shot takes (0 for ammunition guns).
    float energydemand = 0.0f;
    // Scale of the random defect test, and the mean length of a defect (s).
    float defectdamping = 0.0f;
    float defectdelay = 0.0f;
};

struct TorpedoMagazinePrototype {
    TextString longname;
    TextString shortname;
    // ".img" is appended to the value read.
    TextString imagename;
    // The reload time.
    float rearmingtime = 0.0f;
    PersistentObject* picture = nullptr;
    // ".pcm" is appended to the value read.
    TextString sfvname;
    float defectdamping = 0.0f;
    float defectdelay = 0.0f;
};

struct TorpedoPrototype {
    TextString longname;
    TextString shortname;
    // ".img" is appended to the value read.
    TextString imagename;
    // 0 no lock needed, 1 needs a sonar lock, other values never lock.
    std::int32_t locktype = 0;
    PersistentObject* picture = nullptr;
    // ".pcm" is appended to the value read.
    TextString sfvname;
    std::int32_t sfvnumber = 0;
    // Seconds (read as a whole number).
    float lockdelay = 0.0f;
};

struct SoftwarePrototype {
    TextString verbose;
    TextString shortText;
    float hit = 0.0f;
    float scan = 0.0f;
    float lock = 0.0f;
    float volldel = 0.0f;
    std::int32_t vollsho = 0;
};

class WeaponPrototypeTables {
public:
    static constexpr std::int32_t GunCount = 15;
    static constexpr std::int32_t GunStateCount = 6;
    static constexpr std::int32_t TorpedoCount = 23;
    static constexpr std::int32_t TorpedoMagazineCount = 8;
    static constexpr std::int32_t TorpedoMagazineStateCount = 6;
    static constexpr std::int32_t TurretStateCount = 9;
    static constexpr std::int32_t SoftwareCount = 10;
    // Gun prototype 14: no gun; 15: not yet set (no record).
    static constexpr std::int32_t NoGun = 14;
    static constexpr std::int32_t GunNotSet = 15;
    // Torpedo kind 22: an empty magazine slot.
    static constexpr std::int32_t EmptyTorpedo = 22;

    // The file both families read, through the search path.
    static const char* FileName() { return "sobjects\\globweap.des"; }

    // The program's tables (made empty on first use when Create did not
    // run), and their construction and destruction with the program's
    // statics. Destroy also clears the read flags, so that a later Create
    // is the program-start state again (tests).
    static WeaponPrototypeTables& Instance();
    static void Create();
    static void Destroy();

    // Fill the family when its flag is 0, then set it to 1; later calls do
    // nothing.
    static void ReadGunFamily();
    static void ReadTorpedoFamily();
    static bool GunsRead();
    static bool TorpedoesRead();
    // The turrets' family (TurretState, Software), read by the first turret.
    static void ReadTurretFamily();
    static bool TurretsRead();

    // Takes a prototype's picture from the image library; the 15-bit colour
    // setting converts it once (the image keeps its format and converts only
    // the first time).
    static void TakePicture(PersistentObject*& picture, const TextString& name);

    std::array<GunPrototype, GunCount> gun;
    std::array<WeaponStateText, GunStateCount> gunState;
    std::array<TorpedoPrototype, TorpedoCount> torpedo;
    std::array<TorpedoMagazinePrototype, TorpedoMagazineCount> torpedoMagazine;
    std::array<WeaponStateText, TorpedoMagazineStateCount> torpedoMagazineState;
    std::array<WeaponStateText, TurretStateCount> turretState;
    std::array<SoftwarePrototype, SoftwareCount> software;
};

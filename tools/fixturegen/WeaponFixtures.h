// The weapon description vfx\sobjects\globweap.des and the weapon pictures
// under gfx\img\: 15 guns, the 6 gun states, 8 torpedo magazines, 23
// torpedoes, the 6 magazine states, the 9 turret states and the 10 turret
// software entries, every key of every section in the order it is read.
// Some names and all state texts are code page 866 bytes. Written as plain
// text and bytes (nothing here uses the game's classes).
//
// Guns 0-5 take energy (energydemand above 0, one round of default
// ammunition, which they never count), guns 6-13 ammunition; gun 14 is
// "no gun". Every gun, magazine, torpedo and program has a short name made
// from its long name (the slave monitors' weapon table prints it, in a
// column of its own width). The pictures are the items' own looks (below,
// WeaponPictureOf).
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/DisplayFixtures.h"

#include <cstdint>
#include <string>

namespace fixturegen {

namespace weapons {
inline constexpr int GunCount = 15;
inline constexpr int GunStateCount = 6;
inline constexpr int MagazineCount = 8;
inline constexpr int TorpedoCount = 23;
inline constexpr int MagazineStateCount = 6;
inline constexpr int TurretStateCount = 9;
inline constexpr int SoftwareCount = 10;
// The slave monitor's gun, magazine and turret pages draw the picture at
// ((canvas width - 48) / 2, canvas height / 4), (44, 24) on the demo's
// monitors of 136 x 96, and print their lines over it at y = 10, 20 and
// 30, each 8 rows high: the lines reach down to y = 37, the picture's row
// 13. Its top PictureClearRows rows are left transparent, and the item is
// drawn below them, so that no pixel of it lies under a word of the page.
inline constexpr int PictureWidth = 48;
inline constexpr int PictureHeight = 48;
inline constexpr int PictureClearRows = 15;
} // namespace weapons

// The values written for gun i (as the file holds them).
struct GunValues {
    std::string longname, shortname, imagename;
    std::string rearmingtime; // floats as written
    int defaultammo;
    std::string energydemand, defectdamping, defectdelay;
};
GunValues GunFixture(int i);
// The gun state texts (code page 866).
std::string GunStateVerbose(int i);
std::string GunStateShort(int i);

struct TorpedoValues {
    std::string longname, shortname, imagename; // imagename without ".img"
    std::string locktype;
    std::string sfvname; // without ".pcm"
    int sfvnumber;
    int lockdelay;
};
TorpedoValues TorpedoFixture(int i);
struct MagazineValues {
    std::string longname, shortname, imagename, rearmingtime, sfvname, defectdamping, defectdelay;
};
MagazineValues MagazineFixture(int i);
std::string MagazineStateVerbose(int i);
std::string MagazineStateShort(int i);
// The turret states' texts (TurretState0-8).
std::string TurretStateShort(int i);
// The turret software's names (Software0-9): verbose and short.
std::string SoftwareLongName(int i);
std::string SoftwareShortName(int i);

// The whole file, CR LF line ends.
std::string WeaponDescriptionText();
// The monitor pictures gfx\img\gunNN.img, magN.img and torpNN.img, 48 x
// 48 run-length 16-bit images (tag 1043): the side view of the item as the
// depot's pictures show it (ItemPictures.h: a torpedo a cigar with its
// warhead, fins and propeller, a magazine a box of tube mouths, a revolver
// a drum, a gun its mount and barrels; pips for its rank), in the 5-6-5
// colours of the depot's palette, on a transparent background (0), below
// the clear rows at the top. Gun i (0-13; 14 is "no gun", without a
// picture) shows catalogue item 3073 + i, the computer's own guns 11-13
// the look of the on-board gun, a plasma gun and a twin barrel; magazine i
// (0-7) item 1025 + i; torpedo i (0-21; 22 is the empty slot) item 1 + i.
enum class WeaponKind { Gun, Magazine, Torpedo };
int32_t WeaponItemCode(WeaponKind kind, int i);
Picture16 WeaponPictureOf(WeaponKind kind, int i);
std::vector<uint8_t> WeaponPictureFile(WeaponKind kind, int i);
// globweap.des and every picture it names.
void AddWeapons(DataSet& set);

// The demo ship's torpedo mount point (model coordinates: x right, y
// forward, z up): under the bow, on the axis.
inline constexpr float DemoMagazineMountX = 0.0f;
inline constexpr float DemoMagazineMountY = 120.0f;
inline constexpr float DemoMagazineMountZ = -24.0f;
// The ship description's section of the magazine mounting: named like the
// hand-over file's mounting section of the torpedo magazine (ShipMounting3
// in the demo's fightin.des), with the mount point's RelativeX, RelativeY
// and RelativeZ.
std::string DemoMagazineMountText();

inline constexpr const char* kWeaponDescription = "vfx\\sobjects\\globweap.des";

} // namespace fixturegen

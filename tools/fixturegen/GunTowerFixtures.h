// The gun tower kind's data (typ 2052), built as plain text and bytes:
//
// - vfx\sobjects\GunTow0.des .. GunTow3.des: the four towers (dtyp 5, 6,
//   7, 90), each with the sections in the order a tower reads them (Size,
//   CLUSTER, GunTurret, Defense, Offense, Collision, Noise). GunTow0 and
//   GunTow2 carry the one-armed turret, GunTow1 and GunTow3 the two-armed;
//   GunTow2 and GunTow3 are scaled by 1.5;
// - vfx\sobjects\GunTur1.des and GunTur2.des: the turrets with one and two
//   arms (CLUSTER, StaticGun, Engine, VolleyGun, Kinematics);
// - vfx\module\guntow.mod (the tower: a box 80 x 80 x 120 standing on its
//   origin, its top the mounting patch TopPatch), gtbody.mod (the body, a
//   box 32 x 32 x 24 on its origin) and gtarm.mod (a barrel along +y);
// - vfx\scenario\guntower.des: the demo sea floor, the player's entry and
//   two enemy towers ahead of the ship: one watching the right half (car 2)
//   west of the ship's course, one the left half (car 6) east of it, the
//   ship in reach of both.
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/KindFixtures.h"
#include "tools/fixturegen/ModelFixtures.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace fixturegen {

namespace guntower {
// The key of the tower model's top face, where the turret is mounted.
inline constexpr int TopPatch = 1044;
inline constexpr float TowerHalfWidth = 40.0f, TowerHeight = 120.0f;
// The turret's kinematics: yaw and pitch limits (keys A and B).
inline constexpr float YawAcceleration = 6.0f, YawVelocity = 1.5f, YawFriction = 2.0f;
inline constexpr float PitchAcceleration = 6.0f, PitchVelocity = 1.5f, PitchFriction = 2.0f;
// The shields of every tower and the gun and engine of the scenario's.
inline constexpr int KineticShield = 150, ShockShield = 300;
inline constexpr int Gun = 1, Engine = 0;
// The sensor: active (2), 60 x 32 = 1920 units.
inline constexpr int Sensor = 2, SensorRange = 60;
// The two towers of the scenario: sections, cells and cardinal codes. The
// ship starts at cell (100, 128): about 1870 units from each, in the
// watched half of each (east of the right-watching tower, west of the
// left-watching one).
inline constexpr int RightSection = 2049, RightX = 98, RightY = 130, RightCar = 2;
inline constexpr int LeftSection = 2050, LeftX = 101, LeftY = 130, LeftCar = 6;
} // namespace guntower

// What the towers' data share (the torpedo tower's too): n in decimal, f
// with two decimals.
std::string TowerNumber(int n);
std::string TowerFloat(float f);
// A tower's file: Size Scale, CLUSTER Base, the turret's section (Name,
// Alpha 0, PatchNumber guntower::TopPatch, RelativePosition 0, Plane),
// Defense (the two shields), Offense, Collision, Noise.
EffectFile TowerFile(const std::string& scale, const std::string& base, const std::string& turretSection,
                     const std::string& turretName, const std::string& plane, int kineticShield, int shockShield);
// A turret's Kinematics: angle keys A and B, each {acceleration, velocity,
// friction}, key C 1.0, no movement; then the further keys.
EffectSection TurretKinematics(const std::array<std::string, 3>& yaw, const std::array<std::string, 3>& pitch,
                               const std::vector<std::pair<std::string, std::string>>& more);
// The seeds "bad-plane" (Plane xz) and "bad-patch" (PatchNumber 77) of a
// tower's file under the entry.
std::vector<KindSeed> TowerMountSeeds(const std::string& entry, const std::string& fileName,
                                      const EffectFile& file, const std::string& turretSection);

// GunTurN.des, arms = 1 or 2.
EffectFile GunTurretFile(int arms);
// GunTowN.des, n = 0..3.
EffectFile GunTowerFile(int n);
// The entry [Movable<section>] of a tower squadron at the cell: the common
// keys, gun, eng, dtyp, the sensor, and order 0 as given (type, car, dur,
// ene: the player's entry), then further keys (a key already there takes
// the further value).
std::string GunTowerEntryText(int section, int x, int y, const std::string& dtyp, int orderType, int car,
                              const std::string& dur,
                              const std::vector<std::pair<std::string, std::string>>& more = {});
// vfx\scenario\guntower.des.
std::string GunTowerScenarioText(int endType = 3);

void AddGunTowers(DataSet& set);
std::vector<KindSeed> GunTowerSeeds();

inline constexpr const char* kGunTowerScenario = "vfx\\scenario\\guntower.des";

} // namespace fixturegen

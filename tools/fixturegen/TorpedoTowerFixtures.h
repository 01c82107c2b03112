// The torpedo tower kind's data (typ 2059), built as plain text and bytes:
//
// - vfx\sobjects\TorTow0.des .. TorTow2.des: the three towers (dtyp 36, 37,
//   38), each with the sections in the order a tower reads them (Size,
//   CLUSTER, TorpedoTurret, Defense, Offense, Collision, ViewFrustrum,
//   Noise). TorTow0 and TorTow2 carry TorTur0 (turning by acceleration),
//   TorTow1 TorTur1 (turning directly, SoftBodyAdjust "No"); TorTow2 is
//   scaled by 1.5;
// - vfx\sobjects\TorTur0.des and TorTur1.des: the turrets (CLUSTER,
//   Kinematics, TorpedoMagazine with two launch points);
// - vfx\module\tortow.mod (the tower: a box 100 x 100 x 80 standing on its
//   origin, its top the mounting patch guntower::TopPatch) and ttbody.mod
//   (the body: a launcher box along +y);
// - vfx\scenario\torpedotowers.des: the demo sea floor, the player's entry
//   on the west flank of the ridge near its north end, heading north, and
//   an enemy tower east of the ridge's north end, watching west (car 6):
//   the ridge stands between them until the ship passes its end.
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/KindFixtures.h"

#include <string>
#include <utility>
#include <vector>

namespace fixturegen {

namespace torpedotower {
inline constexpr float TowerHalfWidth = 50.0f, TowerHeight = 80.0f;
// The turret's kinematics (keys A: the body's yaw).
inline constexpr float YawAcceleration = 4.0f, YawVelocity = 1.0f, YawFriction = 2.0f;
// The two launch points, in the body's axes: either side of its nose.
inline constexpr float LaunchX = 12.0f, LaunchY = 40.0f, LaunchZ = 16.0f;
// The shields of every tower.
inline constexpr int KineticShield = 200, ShockShield = 400;
// The scenario tower's torpedoes: type 2 (the homer 63), three of them.
inline constexpr int Torpedo = 2, Torpedoes = 3;
// The sensor: active (2, range alone), 500 x 32 = 16000 units.
inline constexpr int Sensor = 2, SensorRange = 500;
// The scenario: the tower east of the ridge's north end, the ship on its
// west flank heading north.
inline constexpr int TowerSection = 2049, TowerX = 164, TowerY = 244, TowerCar = 6;
inline constexpr int ShipX = 150, ShipY = 236;
} // namespace torpedotower

// TorTurN.des, n = 0 (SoftBodyAdjust "yes") or 1 ("No").
EffectFile TorpedoTurretFile(int n);
// TorTowN.des, n = 0..2.
EffectFile TorpedoTowerFile(int n);
// The entry [Movable<section>] of a tower squadron at the cell: the common
// keys, tor, ntor, dtyp, the sensor, sle 0 and order 0 as given (type,
// car, dur, ene: the player's entry), then further keys (a key already
// there takes the further value).
std::string TorpedoTowerEntryText(int section, int x, int y, const std::string& dtyp, int orderType, int car,
                                  const std::string& dur,
                                  const std::vector<std::pair<std::string, std::string>>& more = {});
// vfx\scenario\torpedotowers.des.
std::string TorpedoTowerScenarioText(int endType = 3);

void AddTorpedoTowers(DataSet& set);
std::vector<KindSeed> TorpedoTowerSeeds();

inline constexpr const char* kTorpedoTowerScenario = "vfx\\scenario\\torpedotowers.des";

} // namespace fixturegen

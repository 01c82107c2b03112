// The ground vehicle kind's data (typ 2053), built as plain text and bytes:
//
// - vfx\sobjects\gvehicle.des: every section in the order a vehicle reads
//   them (CLUSTER, Size, Defense, Offense, Collision, Kinematics, Shadow,
//   Noise); the model gvehicle.mod, MaxVelocity gvehicle::MaxVelocity;
// - vfx\module\gvehicle.mod: a cube of half side gvehicle::HalfSide;
// - vfx\scenario\vehicles.des: the demo sea floor with end type 3, the
//   player's entry and, ahead of the ship, a vehicle driving a route of
//   go-to orders ([Movable2049]) and one patrolling ([Movable2050]).
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/KindFixtures.h"

#include <string>
#include <utility>
#include <vector>

namespace fixturegen {

namespace gvehicle {
inline constexpr float HalfSide = 20.0f;
inline constexpr float MaxVelocity = 120.0f;
inline constexpr int HullShield = 400;
inline constexpr int ShockShield = 200;
// The climb factors of the file: slower uphill by VelocityDecrease, faster
// downhill by VelocityIncrease.
inline constexpr float VelocityIncrease = 0.5f;
inline constexpr float VelocityDecrease = 0.8f;
} // namespace gvehicle

// gvehicle.des as sections.
EffectFile GroundVehicleFile();
// The entry [Movable<section>] of a vehicle at the cell with the orders'
// keys ("o0typ", ...) and any more keys; the orders not given are empty.
std::string GroundVehicleEntryText(int section, int x, int y,
                                   const std::vector<std::pair<std::string, std::string>>& orderKeys);
// vfx\scenario\vehicles.des.
std::string GroundVehicleScenarioText(int endType = 3);

void AddGroundVehicles(DataSet& set);
std::vector<KindSeed> GroundVehicleSeeds();

inline constexpr const char* kGroundVehicleFile = "vfx\\sobjects\\gvehicle.des";
inline constexpr const char* kGroundVehicleScenario = "vfx\\scenario\\vehicles.des";

} // namespace fixturegen

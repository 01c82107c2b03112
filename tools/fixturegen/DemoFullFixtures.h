// The whole mission of the fight set: vfx\scenario\demo-full.des (end type
// 0, so that the end lets the player choose one of the hand-over's two
// stations), built from the kinds' own entries on the demo sea floor with
// its water currents. From the ship at (100, 128), facing north:
//
// - Movable2048: the player (party 8);
// - Movable2049: a trigger zone ahead of the ship, entered on the way to A;
// - Movable2050, 2051: the navigation points A (straight ahead) and D (to
//   the north-east, the secondary goal);
// - Movable2052 .. 2054: the structures: a building, a tube and a ground-plan site;
// - Movable2055 .. 2058: scouts: a hunter of party 0 that attacks the
//   player, a patroller of party 1 (the player's friend, the enemies'
//   enemy), an ambusher of party 0, and a fourth (diff 2) that the
//   hand-over's difficulty 1 leaves out;
// - Movable2059, 2060: two gun towers beside the course;
// - Movable2061: a field of trash;
// - Movable2062, 2063: a column of hunting mines and one of fixed mines;
// - Movable2064, 2065: two ground vehicles, the second (diff 1) present at
//   difficulty 1;
// - Movable2066: a torpedo tower north-east of beacon A, watching west;
// - Movable2067: the convoy (a small cargo ship of two blocks, one turret)
//   waiting off the course to A, east of the start: the primary goal, won
//   by destroying it;
// - Movable2068: a bomber with two turrets, hunting the player's squadron
//   north of beacon A, met on the way there;
// - Movable2069, 2070: two tanks on the sea floor beside the course to A,
//   one with a gun turret, one with a fixed gun, attacking the ship;
// - Radio5120 .. 5123: messages in German, English and French: at the
//   start, on entering the zone, on reaching A, and once the primary goal
//   is complete.
//
// The attitude matrix: party 0 hostile to the player's party 8 and to
// party 1, party 8 and party 1 hostile to party 0, friends with each other.
//
// None but the convoy is a goal: the bomber and the tanks fight, and the
// mission is lost only when the ship breaks.
#pragma once

#include "tools/fixturegen/DataSet.h"

#include <string>

namespace fixturegen {

namespace demofull {
// Section numbers (consecutive: the reader stops at the first gap).
inline constexpr int Player = 2048, Zone = 2049, BeaconA = 2050, BeaconD = 2051;
inline constexpr int Building = 2052, Tube = 2053, Site = 2054;
inline constexpr int Hunter = 2055, Friend = 2056, Ambusher = 2057, HardScout = 2058;
inline constexpr int TowerRight = 2059, TowerLeft = 2060, Trash = 2061, HuntingMines = 2062, FixedMines = 2063;
inline constexpr int VehicleRoute = 2064, VehiclePatrol = 2065, TorpedoTower = 2066;
inline constexpr int Convoy = 2067;
inline constexpr int Bomber = 2068, TurretTank = 2069, FixedTank = 2070;
// The convoy: its cell, ship file (dtyp 77, cship9.des) and hull.
inline constexpr int ConvoyX = 102, ConvoyY = 131, ConvoyHull = 300;
inline constexpr const char* ConvoyDtyp = "77";
// Cells: the zone's corner of smallest x and largest y and its sides, the
// beacons and the building.
inline constexpr int ZoneX = 98, ZoneY = 133, ZoneWidth = 4, ZoneDepth = 4;
inline constexpr int BeaconAX = 101, BeaconAY = 135, BeaconDX = 106, BeaconDY = 150;
inline constexpr int BuildingX = 101, BuildingY = 132;
// The radio messages.
inline constexpr int RadioCount = 4;
} // namespace demofull

// The text of radio message i (0 start, 1 zone, 2 A, 3 goal) in the
// language: 1 English, 2 French, anything else German.
std::string DemoFullRadioText(int message, int language);
std::string DemoFullScenarioText();
void AddDemoFull(DataSet& set);

inline constexpr const char* kDemoFullScenario = "demo-full";

} // namespace fixturegen

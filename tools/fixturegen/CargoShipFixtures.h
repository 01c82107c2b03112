// The cargo ship kind's data (typ 2063), built as plain text and bytes:
//
// - vfx\sobjects\cship0.des .. cship9.des (dtyp 68-77) and bship0.des ..
//   bship10.des (dtyp 78-87, 91): the ships, each with its sections in the
//   order a ship reads them (Defense, Offense, Kinematics, Collision,
//   CargoBlock0.., Noise). The cargo ships are the convoy of seven blocks
//   (CargoShipFile): block 0 in the middle, a chain of two ahead (+y), one
//   behind (-y), one on either side (-x, +x) and one more ahead and above
//   (+y +z: the z is not used), so that every side flag is used; the
//   armed ships are three blocks in a row;
// - vfx\sobjects\cblock0.des .. cblock2.des: the blocks: cblock0 a hull
//   section with two turrets on its top (a one-armed and a two-armed),
//   cblock1 a small node with one turret on its +x side, cblock2 a hull
//   section without turrets; the turrets are the bombers' (turret1,
//   turret2, TurretFixtures.h);
// - vfx\module\cblock.mod (a box 120 x 80 x 60 about its origin, its top
//   the patch cargo::TopPatch, its +x face cargo::SidePatch) and
//   cnode.mod (a box 60 x 60 x 60 standing 20 below its origin to 40
//   above, the deepest keel of the convoy being cblock's -30);
// - vfx\scenario\convoy.des: the demo sea floor, the player's entry and
//   the convoy ([Movable2049]) heading east a few cells ahead of the ship,
//   crossing its course between two go-to points and back.
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/KindFixtures.h"

#include <string>
#include <utility>
#include <vector>

namespace fixturegen {

namespace cargo {
// The cube's patch keys: +x face 1000, top face (+z) 1044.
inline constexpr int SidePatch = 1000, TopPatch = 1044;
inline constexpr float BlockHalfX = 60.0f, BlockHalfY = 40.0f, BlockHalfZ = 30.0f;
inline constexpr float NodeHalf = 30.0f, NodeBottom = -20.0f, NodeTop = 40.0f;
// The shields of the ship's hull and of every block.
inline constexpr int ShipHull = 2000, ShipShock = 1500;
inline constexpr int BlockHull = 200, BlockShock = 200;
inline constexpr float MaxVelocity = 80.0f;
// The convoy of the scenario: its section, start cell and heading (card 2:
// -pi/2, facing +x), the go-to points (cells) and their height steps.
inline constexpr int Section = 2049;
inline constexpr int StartX = 99, StartY = 131, Card = 2;
inline constexpr int EastX = 104, WestX = 96, CruiseSteps = 9;
// Block i of the convoy: its file, reference block and side flags.
struct BlockLink {
    const char* name;
    int reference;
    int sides;
};
inline constexpr BlockLink Convoy[7] = {{"cblock0", 0, 0},  {"cblock2", 0, 4}, {"cblock0", 1, 4},
                                        {"cblock1", 0, 8},  {"cblock1", 0, 1}, {"cblock1", 0, 2},
                                        {"cblock2", 2, 0x14}};
} // namespace cargo

// A ship file of the blocks given (name, reference, sides); hull and shock
// as given.
EffectFile CargoShipFile(const std::vector<cargo::BlockLink>& blocks, int hull = cargo::ShipHull,
                         int shock = cargo::ShipShock);
// cblock<n>.des, n = 0..2.
EffectFile ModuleBlockFile(int n);
// A turret section of a block file: the turret file, the patch, the
// position on it and the plane.
EffectSection BlockTurretSection(int i, const std::string& turret, int patch, float x, float y, float z,
                                 const std::string& plane);
// The entry [Movable<section>] of a cargo ship at the cell: the common
// keys, dtyp, card and the orders' keys; the orders not given are empty;
// "hei" only when given among the keys.
std::string CargoShipEntryText(int section, int x, int y, const std::string& dtyp, int card,
                               const std::vector<std::pair<std::string, std::string>>& keys);
// vfx\scenario\convoy.des.
std::string CargoShipScenarioText(int endType = 3);

void AddCargoShips(DataSet& set);
std::vector<KindSeed> CargoShipSeeds();

inline constexpr const char* kCargoShipScenario = "vfx\\scenario\\convoy.des";

} // namespace fixturegen

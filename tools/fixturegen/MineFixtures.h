// The mine kind's data (typ 2058), built as plain text and bytes:
//
// - vfx\sobjects\Mine0.des (fixed) and Mine1.des (hunting): every section
//   in the order a mine reads them (CLUSTER, Size, Defense, Offense,
//   Collision, Noise, Kinematics); the kinetic shield MineShield, the
//   model mine.mod, MaxVelocity mine::MaxVelocity;
// - vfx\module\mine.mod: a ball of radius mine::BallRadius;
// - vfx\scenario\mines.des: the demo sea floor with end type 3, the
//   player's entry and, ahead of the ship, a column of hunting mines
//   ([Movable2049], its destruction the primary goal) beside a column of
//   fixed mines ([Movable2050]).
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/KindFixtures.h"

#include <string>
#include <utility>
#include <vector>

namespace fixturegen {

namespace mine {
inline constexpr float BallRadius = 24.0f;
inline constexpr float MaxVelocity = 200.0f;
inline constexpr int Shield = 300;
// The hunting column 3 cells ahead of the ship (about 1920 away: beyond
// the chase's 1600), the fixed one beside it; hei 9, dis 2 puts the mines
// at 288, 352 and 416 above the floor, about the ship's 360.
inline constexpr int HuntX = 100, HuntY = 131, FixedX = 98, FixedY = 131;
} // namespace mine

// Mine0.des (fixed: false) or Mine1.des (hunting: true) as sections.
EffectFile MineFile(bool hunting);
// The entry [Movable<section>] of a mine squadron at the cell.
std::string MineEntryText(int section, int x, int y, const std::string& dtyp, const std::string& num,
                          const std::string& hei, const std::string& dis,
                          const std::vector<std::pair<std::string, std::string>>& more = {});
// vfx\scenario\mines.des.
std::string MineScenarioText(int endType = 3);

void AddMines(DataSet& set);
std::vector<KindSeed> MineSeeds();

inline constexpr const char* kFixedMineFile = "vfx\\sobjects\\Mine0.des";
inline constexpr const char* kHuntingMineFile = "vfx\\sobjects\\Mine1.des";
inline constexpr const char* kMineScenario = "vfx\\scenario\\mines.des";

} // namespace fixturegen

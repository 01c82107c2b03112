// The trash kind's data (typ 2054), built as plain text and bytes:
//
// - vfx\sobjects\trash.des: the five variants 0-4, each with every section
//   in the order a piece reads them (CLUSTERn, Defensen, Offensen,
//   Collisionn, Noisen, Sizen, Animn with its raster section); variant n
//   has the kinetic shield TrashShield(n) and no shock shield, the model
//   trashn.mod and the debris animation block;
// - vfx\module\trash0.mod .. trash4.mod: the quad the effects use
//   (square.mod), which the animation sizes;
// - vfx\scenario\trash.des: the demo sea floor with end type 3, the
//   player's entry and a field of trash ahead of the ship ([Movable2049],
//   its destruction the primary goal: wccond0 2) at the ship's height.
//
// The trash entry's keys and the malformed files come as functions, so
// that tests and fuzz seeds can build their own.
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/KindFixtures.h"

#include <string>
#include <utility>
#include <vector>

namespace fixturegen {

namespace trash {
// The field's cell and its height above the floor (units of 32): the ship
// starts at cell (100, 128), 10 x 36 = 360 above the floor, facing +y.
inline constexpr int FieldX = 99, FieldY = 130, FieldHeight = 1;
inline constexpr int Section = 2049;
// The quad's animation: 32 x 32 cells at scale 3.0 (a sprite 96 wide).
inline constexpr float AnimationScale = 3.0f;
// Size Scale of every variant: the stage time lies in [0.75, 1.5).
inline constexpr float SizeScale = 1.5f;
inline constexpr float NoiseLevel = 2.5f;
inline constexpr float RadiusScale = 0.9f;
} // namespace trash

// The kinetic shield of variant n: 200 + 100 n.
int TrashShield(int variant);
// trash.des as sections (EffectFixtures.h), variants 0-4.
EffectFile TrashFile();
// The entry [Movable<section>] of a trash squadron at the cell, with its
// hei and further keys after the common ones.
std::string TrashEntryText(int section, int x, int y, const std::string& hei,
                           const std::vector<std::pair<std::string, std::string>>& more = {});
// vfx\scenario\trash.des.
std::string TrashScenarioText(int endType = 3);

void AddTrash(DataSet& set);
std::vector<KindSeed> TrashSeeds();

inline constexpr const char* kTrashFile = "vfx\\sobjects\\trash.des";
inline constexpr const char* kTrashScenario = "vfx\\scenario\\trash.des";

} // namespace fixturegen

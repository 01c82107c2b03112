// The structures' data: buildings (typ 2062), tubes (typ 2055) and
// ground-plan sites (typ 2056), built as plain text and bytes:
//
// - vfx\sobjects\build0.des .. build7.des: Display, CLUSTER (Base), Size
//   (Scale, in cells), Defense (KineticShield0 BuildingShield), Offense,
//   Collision, Noise; every building shows vfx\module\house.mod;
// - vfx\sobjects\tube.des: CLUSTER with the three model keys and the
//   offsets, Size, Defense, Offense, Collision, Noise;
// - vfx\sobjects\gp4x4_12.des: a site of three plates, the second stacked
//   on the first (HeightReference 1000), the third beside them lifting its
//   cell; vfx\sobjects\gp1x1_0.des: one plate;
// - the models: unit boxes standing on their origin (z 0 to 1; the plate
//   0.1 high), so that a scale in cells gives their size;
// - vfx\scenario\structures.des: the demo sea floor, the player's entry,
//   a building ahead of the ship (its destruction the primary goal), a
//   tube and the stacked site.
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/KindFixtures.h"

#include <string>
#include <utility>
#include <vector>

namespace fixturegen {

namespace structures {
inline constexpr int BuildingShield = 400;
// Size Scale of the buildings, in cells: 640 wide and high.
inline constexpr float BuildingScale = 1.0f;
// The tube's offsets in world units (before its size scale 1).
inline constexpr float TubeOffsetX = 16.0f, TubeOffsetY = -8.0f, TubeOffsetZ = 4.0f;
// The plates' scale in cells and their height per cell: 640 wide, 64 high.
inline constexpr float PlateScale = 1.0f;
inline constexpr float PlateHeight = 0.1f;
// The base scenario's structures, from the ship at (100, 128) facing +y.
inline constexpr int BuildingX = 100, BuildingY = 132, BuildingSection = 2049;
inline constexpr int TubeX = 98, TubeY = 131, TubeSection = 2050;
inline constexpr int SiteX = 102, SiteY = 134, SiteSection = 2051;
} // namespace structures

using Keys = std::vector<std::pair<std::string, std::string>>;

// buildN.des (every building file reads the same).
EffectFile BuildingFile();
EffectFile TubeFile();
// A site of the plates given as (cardinal, offsetx, offsety, heightreference,
// lifting) rows, each with the plate model.
struct PlateRow {
    std::string cardinal;
    int offsetX, offsetY, heightReference;
    std::string lifting;
};
EffectFile SiteFile(const std::vector<PlateRow>& plates, const std::string& shading = "g");
// The three plates of gp4x4_12.des.
std::vector<PlateRow> BaseSitePlates();

// The entries, with further keys after the common ones.
std::string BuildingEntryText(int section, int x, int y, const std::string& dtyp, const std::string& card,
                              const Keys& more = {});
std::string TubeEntryText(int section, int x, int y, int refx, int refy, const std::string& card,
                          const Keys& more = {});
std::string SiteEntryText(int section, int x, int y, int refx, int refy, const std::string& card, int siz,
                          int buityp, const Keys& more = {});
std::string StructuresScenarioText(int endType = 3);

// The models only (house, tube_b, tube_c, tube_x, plate).
void AddStructureModels(DataSet& set);
void AddStructures(DataSet& set);
std::vector<KindSeed> StructureSeeds();

inline constexpr const char* kStructuresScenario = "vfx\\scenario\\structures.des";

} // namespace fixturegen

// The bombers' part of the fight set (a kind module, KindFixtures.h): the
// six member files vfx\sobjects\<file>.des (the scout's sections and keys,
// then the Turret<i> sections that mount the turrets of TurretFixtures.h on
// the hull's patches), their model vfx\module\bomber.mod (a hull 200 long,
// 80 wide, 50 high, the cube's patch keys: the top face TopPatch, the
// bottom face BottomPatch), and the scenario vfx\scenario\bombers.des: the
// demo sea floor, the player, and one bomber of party 0 with three turrets
// hunting the player's squadron (win word 0 = 2: its destruction is the
// primary goal).
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/KindFixtures.h"
#include "tools/fixturegen/ModelFixtures.h"

#include <string>
#include <utility>
#include <vector>

namespace fixturegen {

namespace bomber {
inline constexpr int TopPatch = 1044, BottomPatch = 1055;
inline constexpr int HullShield = 900;
inline constexpr int ShockShield = 500;
inline constexpr float Length = 200.0f;
// The hunter's entry [Movable2049] and its cell.
inline constexpr int Section = 2049;
inline constexpr int HunterX = 100, HunterY = 133;
inline constexpr const char* Model = "bomber.mod";
} // namespace bomber

// One Turret<i> section's values, as the file gives them.
struct TurretMount {
    std::string name;
    std::string alpha;
    std::string patch;
    std::string x, y, z;
    std::string plane;
};

struct BomberMember {
    int dtyp;
    const char* file;
    int subKind;
    std::vector<TurretMount> turrets;
};
// The six member files by dtyp: anbombr1 three turrets (two-armed front
// top, one-armed rear top facing back, two-armed below), anbombr2 two,
// atbomber eight, prbomber one, biobombr none, russbomb four.
const std::vector<BomberMember>& BomberMembers();

// A member file: the scout's sections with the model and shields, the
// scale, then the turrets' sections Turret0, Turret1, ... in the order
// given (`numbers` gives other section numbers, for gaps).
std::string BomberFileText(const std::vector<TurretMount>& turrets, const std::string& scale = "1.0",
                           const std::vector<int>& numbers = {}, int hullShield = bomber::HullShield,
                           int shockShield = bomber::ShockShield);
ModelSpec BomberModel();
// The entry [Movable<section>] of a bomber squadron at the cell: the scout's
// entry (ScoutEntryText: the common keys, the extra keys, the armament,
// dtyp, the orders' keys, the sensor) with the bomber's type code.
std::string BomberEntryText(int section, int x, int y, int dtyp,
                            const std::vector<std::pair<std::string, std::string>>& orderKeys,
                            const std::vector<std::pair<std::string, std::string>>& extra = {});
// The entry [Movable<section>] of a bomber hunting the player's squadron.
std::string BomberHunterEntry(int section = bomber::Section, int dtyp = 16, int x = bomber::HunterX,
                              int y = bomber::HunterY);
std::string BomberScenarioText();
inline constexpr const char* kBomberScenario = "bombers";

// The module: the files above with the turrets' (AddTurrets), and the seeds
// of the fuzz target Kinds (the turrets' files among them).
void AddBombers(DataSet& set);
std::vector<KindSeed> BomberSeeds();

} // namespace fixturegen

// The scouts' part of the fight set (a kind module, KindFixtures.h): the
// thirteen member files vfx\sobjects\<file>.des, each with every section
// and key the scout reads, in its order, and its model vfx\module\<file>.mod
// (a hull 160 long, 60 wide, 40 high, with the demo plate texture); and the
// scenario vfx\scenario\scouts.des: the demo sea floor, the player, and
// three scouts of party 0, hostile to the player: a hunter (order 4 on the
// player's squadron, win word 0 = 2: the primary goal is its destruction),
// a patrolling bioscout far to the north-east and an ambush south-west of
// the player.
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/KindFixtures.h"
#include "tools/fixturegen/ModelFixtures.h"

#include <string>
#include <vector>

namespace fixturegen {

struct ScoutMember {
    int dtyp;
    const char* file;
    int subKind;
};
// The thirteen member files by dtyp (anscout4 stands for every other value).
const std::vector<ScoutMember>& ScoutMembers();

namespace scout {
inline constexpr int HullShield = 600;
inline constexpr int ShockShield = 400;
inline constexpr float MaxVelocity = 360.0f;
inline constexpr float Length = 160.0f;
inline constexpr float MinAlignRadius = 800.0f;
inline constexpr float MaxAlignRadius = 1500.0f;
// The scenario's entries: the hunter [Movable2049], the patroller
// [Movable2050] and the ambusher [Movable2051], and their cells.
inline constexpr int HunterX = 100, HunterY = 132;
inline constexpr int PatrolX = 150, PatrolY = 180;
inline constexpr int AmbushX = 92, AmbushY = 122;
} // namespace scout

// A member file naming the model, with the shields given.
std::string ScoutFileText(const std::string& model, int hullShield = scout::HullShield,
                          int shockShield = scout::ShockShield);
ModelSpec ScoutModel();
// The entry [Movable<section>] of a scout squadron (party 0 unless the
// extra keys say otherwise: an extra key among the common ones takes its
// place) at the cell: the common keys, the extra keys,
// the armament (gun 1, four torpedoes of type 0, engine 2), dtyp, the
// orders' keys and the active sensor.
std::string ScoutEntryText(int section, int x, int y, int dtyp,
                           const std::vector<std::pair<std::string, std::string>>& orderKeys,
                           const std::vector<std::pair<std::string, std::string>>& extra = {});
// The scenario entries and the whole scenario.
std::string ScoutHunterEntry();
std::string ScoutPatrolEntry();
std::string ScoutAmbushEntry();
std::string ScoutScenarioText();
inline constexpr const char* kScoutScenario = "scouts";

// The module: the files above and the seeds of the fuzz target Kinds.
void AddScouts(DataSet& set);
std::vector<KindSeed> ScoutSeeds();

} // namespace fixturegen

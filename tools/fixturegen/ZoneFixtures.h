// The navigation demo of the fight set: a mission scripted with a trigger
// zone and two navigation points on the flat plain of the demo sea floor,
// and the beacon's two models.
//
// vfx\scenario\navdemo.des (end type 0) and navdemoend1.des ..
// navdemoend4.des, in this order:
//
// - Movable2048: the player's entry (typ 2057) at the start cell, facing
//   north;
// - Movable2049: a trigger zone (typ 2060) around the start, whose
//   destruction is the primary goal (wccond0 2): the ship starts inside it;
// - Movable2050: navigation point A (typ 2061, dtyp 0) straight ahead;
// - Movable2051: navigation point D (dtyp 3) beyond it, the secondary goal
//   (wccond12 2);
// - Radio5120 .. 5122: one message each once the zone, A and D count as
//   destroyed (test kind 1 on the squadron), in German, English and French.
//
// vfx\module\thumper1.mod and thumper2.mod: the beacon shown and the beacon
// dark, balls of the same size with a bright and a dark texture.
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/ModelFixtures.h"

#include <string>
#include <utility>
#include <vector>

namespace fixturegen {

namespace navdemo {
// The start: map cell and height steps above the floor (36 units each).
inline constexpr int StartX = 40, StartY = 200, StartHeight = 5;
// The zone's corner of smallest x and largest y, its sides in cells and its
// layer in units of 32 above the floor.
inline constexpr int ZoneX = 38, ZoneY = 202, ZoneWidth = 4, ZoneDepth = 4, ZoneMinZ = 0, ZoneMaxZ = 12;
// The beacons' cells.
inline constexpr int BeaconAX = 40, BeaconAY = 208;
inline constexpr int BeaconDX = 48, BeaconDY = 216;
// Section numbers.
inline constexpr int PlayerSection = 2048, ZoneSection = 2049, BeaconASection = 2050, BeaconDSection = 2051;
inline constexpr float BeaconRadius = 48.0f;
} // namespace navdemo

// The scenario description with the [End] type given (0-4).
std::string NavDemoScenarioText(int endType);
// The text of radio message i (0 zone, 1 A, 2 D) in the language: 1
// English, 2 French, anything else German.
std::string NavDemoRadioText(int message, int language);
// The keys of a squadron's or radio message's birth condition: one test
// (test kind, dependency, reference section), held for the delay in
// seconds; the second test empty. AfterDestruction: the squadron of the
// section counts as destroyed (test kind 1 on a squadron; a zone when the
// player entered it, a navigation point when it was reached), at once.
std::vector<std::pair<std::string, std::string>> BirthConditionKeys(int kind, int dependency, int reference,
                                                                    int delay);
std::vector<std::pair<std::string, std::string>> AfterDestruction(int section);
// The entry [Movable<section>] of a trigger zone (typ 2060, party 8) with
// its corner of smallest x and largest y, its sides in cells and its layer
// in units of 32, then the further keys; of a navigation point (typ 2061)
// of the letter (0 A .. 3 D) with its goal word wccond12.
std::string ZoneEntryText(int section, int x, int y, int width, int depth, int minZ, int maxZ,
                          const std::vector<std::pair<std::string, std::string>>& more);
std::string BeaconEntryText(int section, int x, int y, int letter, const std::string& goal);
// The beacon's models: on (thumper1.mod) and off (thumper2.mod).
ModelSpec BeaconModel(bool on);
// The scenario files and the two models.
void AddNavDemo(DataSet& set);

inline constexpr const char* kNavDemoScenario = "vfx\\scenario\\navdemo.des";
inline constexpr const char* kBeaconModelOn = "vfx\\module\\thumper1.mod";
inline constexpr const char* kBeaconModelOff = "vfx\\module\\thumper2.mod";

} // namespace fixturegen

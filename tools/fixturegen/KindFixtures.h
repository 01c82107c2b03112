// The object kinds' part of the fight data set: one module per kind, each
// adding its member description files, models and scenarios, and giving
// the seeds of the fuzz target Kinds. A new kind adds one line to
// KindModules() (KindFixtures.cpp); FightDataSet() adds every module's
// files (its scenarios among them, which runprogram's --scenario names) and
// fuzzseeds writes every module's seeds.
//
// A kind's scenario "NAME" is vfx\scenario\NAME.des: the demo sea floor,
// the player's entry ([Movable2048]) and the kind's squadrons from
// [Movable2049] on; `runprogram fight --scenario NAME` names it as the
// hand-over's Dramaturgy.
#pragma once

#include "tools/fixturegen/DataSet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fixturegen {

// One input of the fuzz target Kinds: squadron sections (from Movable2049
// on) appended to the demo scenario after the player's entry, and one
// member description file written as vfx\sobjects\<file>.
struct KindSeed {
    std::string name;
    std::string sections;
    std::string file;
    std::string fileText;
};

struct KindModule {
    // The kind's short name ("trash").
    const char* kind;
    // Its scenarios' names (vfx\scenario\<name>.des).
    std::vector<std::string> scenarios;
    // Adds its files to the fight set.
    void (*add)(DataSet& set);
    // Its seeds of the fuzz target Kinds.
    std::vector<KindSeed> (*seeds)();
};

// Every kind's module, in type-code order.
const std::vector<KindModule>& KindModules();
// Every module's files (FightDataSet() calls it).
void AddKindData(DataSet& set);

// The Kinds fuzz input of a seed: the sections, the line "@@file <name>",
// then the file's text. Split does the reverse: false when the marker line
// is missing (the whole input is then the sections, with no file).
std::string KindFuzzInput(const KindSeed& seed);
bool SplitKindFuzzInput(const std::string& input, KindSeed& out);
// The scenario of a Kinds input: the demo scenario (end type 0), the
// player's entry and the sections.
std::string KindFuzzScenario(const std::string& sections);
inline constexpr const char* kKindFuzzScenarioName = "kindfuzz";

} // namespace fixturegen

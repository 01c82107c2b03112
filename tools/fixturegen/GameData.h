// The whole game's demo data: what `desktop` and `fight` read, in one
// directory, as the launcher runs them there in turn (built here as text and
// bytes; no game class is used).
//
// It is the desktop's demo set (DesktopData.h) and the fight's
// (FightFixtures.h) joined, with one version of every file both write:
//
//   vfx\sobjects\vedo.des          fight's (its Compatibility section is the
//                                  desktop's, the ship's keys fight's)
//   vfx\cockpit\000\cockpit.r16    fight's (the cockpit with water in its
//                                  view: the desktop's mission screen and
//                                  fight's intro backdrop)
//   sfx\snd\desktop\woop.pcm, areamap.pcm   the desktop's
//   sfx\drv\DIG.INI, gfx\fnt\nfont1a.fnt, the notebook palette: the same in
//                                  both
//
// A directory both name in different case (dat\mission and dat\MISSION) is
// written once, in the spelling met first, so that every name finds it on a
// host whose file names are case-sensitive. fight's own demo hand-over file
// is left out: desktop writes dat\save\fightin.des when a mission starts.
//
// What the road from the title to a mission and back needs beside them:
//
//   the story's road (GameStory.h): the chapters 1 and 2, the persons'
//                             words, the missions m01 and m02 and their
//                             scenarios scen01 and scen02
//   dat\save\ftrai0.des      the training mission's hand-over template:
//                             it names fight's whole mission (kTraining-
//                             Dramaturgy, every kind of enemy, end type 0)
//                             and lists two of the area's stations, Nereus
//                             and Triton, for the player to choose between
//                             at its end
//   gfx\pic\area\map1.r16, tmap0.r16   the area maps of fight's intro
//   vfx\sobjects\verur.des, zedo.des, vedareze.des   each ship type's
//                             description with fight's keys, its model
//                             vfx\module\<name>.mod and the cockpits
//                             vfx\cockpit\001 .. 003 (descriptions and
//                             mission screens)
//   gfx\mvi\film\<type>fl.mvi, <type>hf.mvi   the flight and harbour films
//                             of the three other ship types
//   gfx\mvi\thing\stanley1.mvi, bigbang1, melter1, melter2   the item
//                             films of the table that belong to no item
#pragma once

#include "tools/fixturegen/DataSet.h"

#include <string>

namespace fixturegen {

// The scenario the training mission's hand-over template names: fight's
// whole mission with every kind of enemy, from the fight set.
inline constexpr const char* kTrainingDramaturgy = "demo-full";
inline constexpr const char* kStoryScenario = "vfx\\scenario\\scen01.des";
inline constexpr const char* kSecondChapter = "dat\\story\\ch2.des";

// The name with each directory component spelt as the set already spells
// it (the file's own name is kept).
std::string SpeltAs(const DataSet& set, const std::string& dosPath);
// The text with every occurrence of from replaced by to.
std::string Replaced(std::string text, const std::string& from, const std::string& to);

// Joins a set into another: a file whose name the set already holds (in any
// case) is kept as it is unless replace is true; directories take the
// spelling they already have.
void JoinInto(DataSet& into, const DataSet& from, bool replace);

DataSet GameDataSet();

} // namespace fixturegen

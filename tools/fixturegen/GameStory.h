// The whole game's story road (built as text and bytes here; no game class
// is used): what the game's data set (GameData.h) lays over the desktop's
// demo story (StoryData.h), so that a player can follow the story from
// Nereus through the two missions of the area to chapter 2.
//
//   dat\story\ch1.des         the demo chapter without area missions: the
//                             first mission comes from Mira, the second
//                             from Triton's officer; the guard's welcome
//                             among its pending conversations
//   dat\story\ch2.des         chapter 2: area1 from Okeanos on, Triton's
//                             approach film replaced by d36.mvi (the end);
//                             its running task 4 says it has begun, and
//                             Dr. Vela waits in Okeanos's lab
//   txt\dia\002\vela.*        her new boat for the pilot (the next ship
//                             type)
//   dat\story\tasks.des       the road's tasks, each given and taken
//                             away by the persons as the story goes on
//                             (the missions' tasks with their INFO), and
//                             chapter 2's task 4
//   gfx\mvi\film\d02.mvi,     the opening film (5 s) and Okeanos's new
//   d05.mvi                   film (4 s), both with sound
//   txt\dia\001\*.sen         what the persons say and answer: where the
//                             work is and where to go next; the barkeeper
//                             and the dock hand (barkeep.dia,
//                             dockhand.dia) send the player to Mira only
//                             until she has given her mission
//   txt\dia\001\officer2.des  Mira's officer at Triton: gives the area the
//                             second mission, m02, and opens Okeanos
//   txt\dia\001\news.des      the area's news in the notebook once m01 is
//                             flown, wherever the ship comes to: the
//                             wreck field's task done, and the report to
//                             the officer while he has not been met
//                             (news.dia: its answer by his story flag)
//   txt\dia\001\harbour.des   Okeanos's harbour in the notebook once m02
//                             is flown, wherever the ship comes to: sends
//                             the player to the captain
//   txt\dia\001\guard.des     Triton's guard once m01 is flown sends the
//                             player to the officer (a task) and closes
//                             no station
//   txt\dia\001\welcome.*     the guard before m01 is flown (a small talk
//                             of Triton's office): no work there yet, the
//                             work is in Nereus; his talk once m01 is
//                             flown takes this one away
//   txt\dia\001\captain.des,  the captain, who installs chapter 2 once m02
//   dat\world\r0301.des       is flown: the person of Okeanos's dock
//   txt\dia\001\vela.des,     Dr. Vela, the person of Okeanos's lab, who
//   dat\world\r0302.des       promises the pilot a better boat
//   vfx\scenario\scen01.des   m01: the debris field at NAV A ahead of the
//                             ship, nine pieces the gun breaks with a hit
//                             or two; its destruction the primary goal
//   dat\mission\m02.des, vfx\scenario\scen02.des   m02 "Canyon": two gun
//                             towers beyond NAV A that break a hull in
//                             about a minute once it is in their reach;
//                             their destruction the primary goal
//
// Both missions end with the player's choice of a station (end type 0),
// and each has radio messages for its start, its way point and its goal.
#pragma once

#include "tools/fixturegen/DataSet.h"

#include <string>

namespace fixturegen {

// The two missions' scenarios. The ship starts at the demo cell
// (DemoShipX, DemoShipY), heading north, as in the fight set.
namespace storyroad {
// m01: the debris field (its pieces' hulls a tenth of the trash kind's)
// and NAV A at its cell, two cells ahead of the ship; the field's centre
// FieldHeight x 32 above the floor, at the ship's height.
inline constexpr int FieldSection = 2049, FieldBeaconSection = 2050;
inline constexpr int FieldX = 100, FieldY = 130, FieldHeight = 22;
// m02: the two gun towers north of the ship, each watching the south half
// (card 4) of its compass, and NAV A between them, a cell short of them.
inline constexpr int WestTowerSection = 2049, EastTowerSection = 2050, TowerBeaconSection = 2051;
inline constexpr int WestTowerX = 99, EastTowerX = 101, TowerY = 133, TowerCar = 4;
inline constexpr int TowerBeaconX = 100, TowerBeaconY = 132;
// The tasks of the road, by code, in the order the story gives them: the
// look for work Nereus starts with, Mira's wreck field, the report to
// Triton's officer, the canyon, the report to Okeanos's captain; and
// chapter 2's one task.
inline constexpr int LookForWorkTask = 1, WreckFieldTask = 2, ReportToOfficerTask = 3, ChapterTwoTask = 4,
                     CanyonTask = 5, ReportToCaptainTask = 6;
// The notebook message of Okeanos's harbour once the canyon is flown, and
// the story flag its answer sets (the demo story's flags end with 1011).
inline constexpr const char* kHarbourDialogue = "harbour";
inline constexpr int HarbourFlag = 1012;
// The guard's welcome before the first mission is flown, and the flag of
// its answer; the flag the news's answer sets once Triton's officer has
// been met (before that it sets the demo story's news flag).
inline constexpr const char* kWelcomeDialogue = "welcome";
inline constexpr int WelcomeFlag = 1014, NewsAfterOfficerFlag = 1015;
// Chapter 2's dialogues, and the flag of Dr. Vela's answer there, which
// gives the pilot the new boat.
inline constexpr const char* kChapterTwoDialogueDirectory = "txt\\dia\\002\\";
inline constexpr int VelaBoatFlag = 1013;
} // namespace storyroad

// The story's tasks (dat\story\tasks.des): their texts, the missions of
// the two mission tasks and the tasks that end with chapter 1.
std::string GameTasksText();
// The game's chapter 1 from the demo chapter's file (its text as the
// desktop's set holds it): without the area's mission, with the guard's
// welcome pending.
std::string GameChapterText(const std::string& demoChapter);

std::string FirstStoryScenarioText();
std::string SecondStoryScenarioText();
// The radio message i of the first (mission 1) or second (mission 2)
// mission in the language: 1 English, 2 French, anything else German.
std::string StoryRadioText(int mission, int message, int language);
inline constexpr int StoryRadioCount = 4;

// The files above over the joined desktop and fight sets.
void AddGameStory(DataSet& set);
// Of those, what the story's persons say and do (txt\dia\001\*.des, *.sen
// and the trees that are not the demo story's, *.dia), over the demo
// story's dialogues.
void AddStoryPersons(DataSet& set);

inline constexpr const char* kSecondStoryScenario = "vfx\\scenario\\scen02.des";
inline constexpr const char* kSecondStoryMission = "dat\\mission\\m02.des";

} // namespace fixturegen

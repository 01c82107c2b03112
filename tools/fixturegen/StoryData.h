// The story's demo data, part of the desktop's demo set (built as text and
// bytes here; no game class is used):
//
//   dat\story\ch1.des         chapter 1: area1, start station st01, the
//                             ten pending dialogues, a permanent lock, a
//                             running task, the message board, the credit
//                             and the player's VEDO, mission m01 waiting in
//                             the area
//   dat\story\tasks.des       the task texts, a task's mission, chapter 1's
//                             local tasks
//   dat\world\area1.des       area code 1, map "map1", stations st01..st03
//   dat\world\st0N.des        the three stations, two rooms each and
//                             Triton (st02) a third, its dock
//   dat\world\r0N0M.des       the seven rooms (bar, dock; office, weapon
//                             depot, dock; dock, lab)
//   txt\dia\001\<name>.des    the ten dialogue descriptions, with their
//   txt\dia\001\<name>.sen    sentence files and dialogue trees (.dia, the
//   txt\dia\001\<name>.dia    generator's own writer)
//   dat\MISSION\m01.des       the area's mission
//   gfx\img\desktop\gui\arr*.img   the arrow pictures of the three sizes
//   gfx\pic\apilot\apmon.pcx, map1.pcx   the autopilot monitor's frame and
//                             the area map
#pragma once

#include "tools/fixturegen/DataSet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fixturegen {

inline constexpr const char* kDemoChapter = "dat\\story\\ch1.des";
inline constexpr const char* kDemoTasks = "dat\\story\\tasks.des";
inline constexpr const char* kDemoArea = "dat\\world\\area1.des";
inline constexpr const char* kDemoDialogueDirectory = "txt\\dia\\001\\";

// A demo dialogue: its file name, type, person, sex, position and the text
// of its message and precondition sections ("[Message1]\nId = ...").
struct DemoDialogue {
    std::string name;
    std::string type;
    std::string person;
    std::string sex;
    std::string position;
    std::string sections;
    // The story flag that its one answer sets (the message's Id), and the
    // end code with which that answer ends the conversation.
    int32_t flag;
    int32_t endCode;
};
const std::vector<DemoDialogue>& DemoDialogues();

// The description text of a dialogue ([Person] and its sections).
std::string DialogueDescriptionText(const DemoDialogue& dialogue);
// Its sentence file and dialogue tree: node 1 says one sentence and offers
// one answer that sets the flag and ends with the end code.
std::string DemoSentenceFile(const DemoDialogue& dialogue);
std::vector<uint8_t> DemoDialogueTree(const DemoDialogue& dialogue);

std::string DemoChapterText();
std::string DemoTasksText();
std::string DemoAreaText();
// The number of rooms of station n (1..3): 2, and 3 for Triton.
int DemoRoomCount(int n);
// The station description of station n (1..3) and the room description of
// room m (1 .. DemoRoomCount(n)) of station n.
std::string DemoStationText(int n);
std::string DemoRoomText(int n, int m);
// The file name of a station (st0N) and of its room (r0N0M).
std::string DemoStationName(int n);
std::string DemoRoomName(int n, int m);
// The display name of station n.
std::string DemoStationTitle(int n);
std::string DemoMissionText();

// The arrow picture of the size (0..2) and corner (0 top left, 1 top right,
// 2 bottom left, 3 bottom right): a triangle with its point in the corner,
// colour 1 on 0; its side is the size's offset (8, 10, 10).
std::vector<uint8_t> ArrowPictureFile(int size, int corner);
std::string ArrowPictureName(int size, int corner);

// The monitor's frame: 268 x 258, colour 0 (transparent) in its middle,
// where the monitor's window lies (180 x 180 at 44, 39), and nowhere else.
inline constexpr int32_t MonitorFrameWidth = 268;
inline constexpr int32_t MonitorFrameHeight = 258;

void AddStoryData(DataSet& set);

} // namespace fixturegen

namespace fixturegen {

// Chapters 9 and 8 for the tests, beside the demo chapter. Chapter 9:
// area9 (code 9) with four stations (st01, st02, st03 and st04) and the
// missions m01 and m02 in the area, nothing disabled; st04 (Proteus, no
// rooms, no SFV sample) has its map picture.
inline constexpr const char* kVariantChapter = "dat\\story\\ch9.des";
// Chapter 8 (code 8, area9, start st04) runs no task; its one pending
// dialogue, memo1, is a notebook message at Proteus (9/4/0/99) whose
// answer adds memo2 at the same place (credit 50 when answered).
inline constexpr const char* kChainChapter = "dat\\story\\ch8.des";
const std::vector<DemoDialogue>& ChainedDialogues();
void AddStoryVariants(DataSet& set);

} // namespace fixturegen

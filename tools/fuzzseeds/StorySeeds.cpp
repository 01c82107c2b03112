// The story: the demo chapter, a save game of it with every block, chapter
// variants with many entries (beyond the tables), hostile names and
// positions, and a file with the ship only. The target installs its input
// as a save game, which must hold every section the save writer writes:
// the demo chapter and the save hold them (the demo chapter completed with
// the sections a chapter may leave out), so that they reach every block.
#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/StoryData.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <string>

namespace fuzzseeds {

namespace {

// Each seed of this file is saved through fixturegen::DosText here.
void SaveDos(SeedDir& dir, const std::string& file, const std::string& text)
{
    dir.Save(file, fixturegen::DosText(text));
}

} // namespace

void WriteStorySeeds(SeedDir& dir)
{
    // The demo chapter plus the sections a chapter may leave out: temporary positions, three empty
    // stations and one movie. The leading "\n" puts the first added header on a new line whatever
    // the demo text's last character is.
    SaveDos(dir, "ch1", (fixturegen::DemoChapterText() + "\n[TemporaryLockedPositions]\n\n[Station1]\n\n"
                                                         "[Station2]\n\n[Station3]\n\n[Movies]\nMovie0 = 2\n"));
    // Every block in one file. It has three Clear keys set to yes, positions as four
    // slash-separated numbers, a station disabled, five ship mountings, a full [Defect] section
    // and two movies.
    SaveDos(dir, "save", ("[Global]\nName = autosave\nCredit = 7\n\n"
                             "[Chapter]\nCode = 1\nArea = area1\nStartStation = st02\n\n"
                             "[Statistics]\nNumOfSmallTalksSinceLastStory = 4\n\n"
                             "[PendingDialogues]\nDialogue1 = mira\nDialogue2 = officer\nDialogue3 = clerk\n"
                             "Dialogue4 = news\nDialogue5 = captain\n\n"
                             "[LockedPositions]\nPosition1 = 1/3/2/2\n\n"
                             "[TemporaryLockedPositions]\nPosition1 = 1/1/1/1\n\n"
                             "[SuccessMissions]\nClearMissions = yes\nMission1 = m01\n\n"
                             "[RunningTasks]\nClearTasks = yes\nTask1 = 1\nTask2 = 2\n\n"
                             "[MessageBoard]\nClearBoard = yes\nMessage1 = 1002\nMessage2 = 1005\n\n"
                             "[Area1]\nMission1 = m01\n\n[Station1]\n\n[Station2]\nMission1 = m01\n"
                             "ApproachMovieReplacement = d05.mvi\n\n[Station3]\n\n"
                             "[DisabledStations]\nStation0 = 3\n\n"
                             "[Ship]\ntype = 2050\n\n"
                             "[ShipMounting0]\nside = 0\ntype = 3\narmor = 5122\nsensor = 6147\nbuzzer0 = 0\n\n"
                             "[ShipMounting1]\nside = 0\ntype = 4\nengine = 4099\nbooster = 0\n\n"
                             "[ShipMounting2]\nside = 1\ntype = 1\nmodel = 3076\n\n"
                             "[ShipMounting3]\nside = 1\ntype = 0\nmodel = 1027\ntorpedo0 = 3\n\n"
                             "[ShipMounting4]\nside = 1\ntype = 2\nmodel = 3074\n\n"
                             "[Defect]\nGun = 0.5\nToMa = 1.000000\nFArm = 0.750000\nLArm = 1.000000\n"
                             "RArm = 1.000000\nBArm = 1.000000\nTur1 = 0.250000\nTur2 = 1.000000\n\n"
                             "[Movies]\nMovie0 = 2\nMovie1 = 5\n"));
    // No [Global] or [Ship] section. It has 40 dialogues, 70 positions, 70 missions, 40 tasks, 12
    // disabled stations, 60 movies and 6 area missions.
    std::string many = "[Chapter]\nCode = 1\nArea = area1\nStartStation = st01\n\n[PendingDialogues]\n";
    for (int i = 1; i <= 40; ++i)
        many += "Dialogue" + std::to_string(i) + " = " + (i % 3 ? "barkeep" : "x") + std::to_string(i) + "\n";
    many += "\n[LockedPositions]\n";
    for (int i = 1; i <= 70; ++i)
        many += "Position" + std::to_string(i) + " = 1/" + std::to_string(i) + "/1/1\n";
    many += "\n[SuccessMissions]\n";
    for (int i = 1; i <= 70; ++i)
        many += "Mission" + std::to_string(i) + " = m0" + std::to_string(i % 3) + "\n";
    many += "\n[RunningTasks]\n";
    for (int i = 1; i <= 40; ++i)
        many += "Task" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    many += "\n[DisabledStations]\n";
    for (int i = 0; i < 12; ++i)
        many += "Station" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    many += "\n[Movies]\n";
    for (int i = 0; i < 60; ++i)
        many += "Movie" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    many += "\n[Area1]\n";
    for (int i = 1; i <= 6; ++i)
        many += "Mission" + std::to_string(i) + " = m01\n";
    SaveDos(dir, "many", (many));
    // A negative chapter code, parent-folder and drive paths as names, a position with a
    // twelve-digit, a negative and blank fields, one of a single field, an [Area0] section and the
    // smallest 32-bit credit.
    SaveDos(dir, "hostile", ("[Chapter]\nCode = -7\nArea = ..\\world\\area1\nStartStation = c:\\x\n\n"
                                "[PendingDialogues]\nDialogue1 = ..\\001\\mira\nDialogue2 = \\txt\\dia\\001\\mira\n"
                                "Dialogue3 = mira\n\n"
                                "[LockedPositions]\nPosition1 = 999999999999/-3/ /\nPosition2 = 1\n\n"
                                "[Area0]\nMission1 = ..\\mission\\m01\n\n[Global]\nCredit = -2147483648\n"));
    // Nothing but the ship and one mounting with side and type.
    SaveDos(dir, "ship-only", ("[Ship]\ntype = 2052\n\n[ShipMounting0]\nside = 0\ntype = 3\n"));
}

} // namespace fuzzseeds

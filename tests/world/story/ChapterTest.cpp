// The chapter as data: installed from the demo chapter or a save game,
// acted on by finished conversations, saved and installed again.
#include "base/dialogue/DialogueTree.h"
#include "base/dialogue/StoryFlags.h"
#include "desktop/game/Game.h"
#include "mission/shared/HandOverText.h"
#include "mission/shared/Mission.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/world/StoryFixture.h"
#include "tools/fixturegen/GameStory.h"
#include "tools/fixturegen/StoryData.h"
#include "tools/fixturegen/TextLines.h"
#include "trade/items/ItemCodes.h"
#include "trade/ship/Mounting.h"
#include "trade/ship/Thing_Ship.h"
#include "world/autopilot/StationList.h"
#include "world/station/Area.h"
#include "world/station/Room.h"
#include "world/station/Station.h"
#include "world/story/Chapter.h"
#include "world/story/DialogueDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class ChapterTest : public storytest::StoryTest {
protected:
    // Installs dat\story\<name>.des as a chapter change does, without the
    // ship and the films (a new game's chapter holds the ship's block).
    void InstallLater(const char* name)
    {
        TheChapter().Uninstall();
        TheChapter().Install(name, 1, 0, 0);
    }
    // Writes txt\dia\001\<name>.des.
    void WriteDialogue(const std::string& name, const std::string& text)
    {
        WriteDosText("txt\\dia\\001\\" + name + ".des", text);
    }
    // A dialogue description of the type at the position with the sections.
    static std::string Person(const std::string& type, const std::string& position, const std::string& sections,
                              const std::string& sex = "any")
    {
        return "[Person]\nType = " + type + "\nName = Someone\nSex = " + sex + "\nPosition = " + position + "\n\n" +
               sections;
    }
    // A slot at the position holding the pending dialogue of the name.
    PersonSlot SlotWith(const char* name, StoryCondition position = StoryCondition(1, 1, 1, 1))
    {
        PersonSlot slot;
        slot.position = position;
        slot.sex = PersonSlot::AnySex;
        slot.dialogue = TheChapter().FindPending(name);
        return slot;
    }
    std::vector<std::string> PendingNames()
    {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < TheChapter().DialogueCount(); ++i)
            names.emplace_back(TheChapter().DialogueAt(i).name.CStr());
        return names;
    }
    std::vector<std::int32_t> Tasks()
    {
        std::vector<std::int32_t> tasks;
        for (std::int32_t i = 0; i < TheChapter().TaskCount(); ++i)
            tasks.push_back(TheChapter().TaskAt(i));
        return tasks;
    }
    std::vector<std::string> SuccessMissions()
    {
        std::vector<std::string> missions;
        for (std::int32_t i = 0; i < TheChapter().SuccessMissionCount(); ++i)
            missions.emplace_back(TheChapter().SuccessMissionAt(i).CStr());
        return missions;
    }
};

TEST_F(ChapterTest, TheDemoChapterInstallsItsAreaStationsRoomsDialoguesTasksShipAndCredit)
{
    InstallStory("ch1");
    Chapter& chapter = TheChapter();
    EXPECT_EQ(chapter.Code(), 1);
    EXPECT_EQ(chapter.AreaName(), "area1");
    EXPECT_EQ(chapter.StartStation(), "st01");
    EXPECT_EQ(chapter.DialogueDirectory(), "txt\\dia\\001\\");
    EXPECT_EQ(PendingNames(), (std::vector<std::string>{"barkeep", "mira", "officer", "dockhand", "clerk", "vela",
                                                        "news", "guard", "gossip", "captain"}));
    const DialogueDescription& barkeep = *chapter.FindPending("barkeep");
    EXPECT_EQ(barkeep.type, DialogueDescription::SmallTalk);
    EXPECT_EQ(barkeep.personName, "Barkeeper");
    EXPECT_EQ(barkeep.sex, 1);
    EXPECT_EQ(barkeep.position, StoryCondition(1, 1, 1, 1));
    EXPECT_EQ(barkeep.messageCount, 1);
    EXPECT_EQ(chapter.FindPending("mira")->messageCount, 3);
    EXPECT_EQ(chapter.FindPending("captain")->preconditionCount, 1);
    EXPECT_EQ(chapter.FindPending("dockhand")->sex, 2);

    ASSERT_EQ(chapter.LockCount(), 1);
    EXPECT_EQ(chapter.LockAt(0).position, StoryCondition(1, 3, 2, 2));
    EXPECT_EQ(chapter.LockAt(0).permanent, 1);
    EXPECT_EQ(Tasks(), std::vector<std::int32_t>{1});
    EXPECT_EQ(chapter.GetTaskText(1), "T: Look for work in Nereus.");
    EXPECT_EQ(chapter.GetTaskMission(2), "m01");
    EXPECT_EQ(chapter.GetTaskMission(1), "");
    EXPECT_EQ(chapter.SmallTalkCount(), 0);
    EXPECT_EQ(TheGame().Credit(), 5000);
    EXPECT_EQ(TheGame().Stations().DisabledCount(), 1);
    EXPECT_EQ(TheGame().Stations().IsDisabled(3), 1);

    Area* area = TheGame().CurrentArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Code(), 1);
    EXPECT_EQ(area->MapName(), "map1");
    ASSERT_EQ(area->StationCount(), 3);
    const char* titles[] = {"Nereus", "Triton", "Okeanos"};
    // Triton has a third room, its dock.
    const int rooms[] = {2, 3, 2};
    for (int i = 0; i < 3; ++i) {
        Station* station = area->StationAt(i);
        EXPECT_EQ(station->Code(), i + 1);
        EXPECT_EQ(station->Name(), titles[i]);
        EXPECT_EQ(area->KeyOf(station), ("st0" + std::to_string(i + 1)).c_str());
        EXPECT_EQ(station->RoomCount(), rooms[i]);
        EXPECT_EQ(station->MapLabel().GetName(), titles[i]);
    }
    Station& nereus = *area->StationAt(0);
    EXPECT_EQ(nereus.Background(), "st01.pcx");
    EXPECT_EQ(nereus.LeftSound(), "bground\\b02.pcl");
    EXPECT_EQ(nereus.RightSound(), "bground\\b02.pcr");
    EXPECT_EQ(nereus.ApproachFilm(), "a01.mvi");
    EXPECT_EQ(nereus.SfvName(), "sfv01.pcm");
    EXPECT_EQ(nereus.MapLabel().GetArrowType(), ArrowName::TopLeft);
    EXPECT_EQ(nereus.MapLabel().refx, 160);
    Room& bar = nereus.RoomAt(0);
    EXPECT_EQ(bar.Index(), 1);
    EXPECT_EQ(bar.GetType(), Room::Norm);
    EXPECT_EQ(bar.SoundName(), "room\\room1.pcm");
    EXPECT_EQ(bar.Volume(), 80);
    EXPECT_EQ(bar.MapLabel().GetName(), "Bar");
    ASSERT_EQ(bar.PersonCount(), 2);
    EXPECT_EQ(bar.PersonAt(0).slot.position, StoryCondition(1, 1, 1, 1));
    EXPECT_EQ(bar.PersonAt(0).slot.sex, 1);
    EXPECT_EQ(bar.PersonAt(1).slot.position, StoryCondition(1, 1, 1, 2));
    EXPECT_EQ(bar.PersonAt(1).slot.sex, 0);
    Room& dock = nereus.RoomAt(1);
    EXPECT_EQ(dock.GetType(), Room::Dock);
    EXPECT_EQ(dock.DockManFlag(), 1);
    EXPECT_EQ(dock.DockLabel().GetName(), "Departure");
    EXPECT_EQ(dock.DockSoundName(), "room\\dock.pcm");
    EXPECT_EQ(dock.DockVolume(), 100);
    EXPECT_EQ(area->StationAt(1)->RoomAt(1).GetType(), Room::WeaponDepot);
    EXPECT_EQ(area->StationAt(1)->RoomAt(1).WeaponManLabel().GetName(), "Weapon man");
    Room& tritonDock = area->StationAt(1)->RoomAt(2);
    EXPECT_EQ(tritonDock.GetType(), Room::Dock);
    EXPECT_EQ(tritonDock.DockManFlag(), 0);
    EXPECT_EQ(tritonDock.DockLabel().GetName(), "Departure");
    EXPECT_EQ(tritonDock.MapLabel().GetName(), "Dock");

    ASSERT_EQ(area->MissionCount(), 1);
    EXPECT_EQ(area->MissionAt(0)->Name(), "m01");
    EXPECT_EQ(area->MissionAt(0)->Dramaturgy(), "scen01");

    Thing_Ship* ship = TheGame().Ship();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->Id(), itemcode::Vedo);
    // A new game's ship starts whole: every condition value of the chapter's
    // Defect section is 1.
    for (int c = Thing_Ship::Gun; c <= Thing_Ship::Tur2; ++c)
        EXPECT_FLOAT_EQ(ship->GetCondition(c), 1.0f) << c;
    ASSERT_NE(ship->GunMounting(), nullptr);
    EXPECT_NE(ship->GetGun(), nullptr);
}

TEST_F(ChapterTest, UninstallEndsTheChaptersLocalTasksAndDestroysDialoguesAndArea)
{
    InstallStory("ch1");
    TheChapter().AddTask(5);
    TheChapter().Uninstall();
    EXPECT_EQ(Tasks(), std::vector<std::int32_t>{5});
    EXPECT_EQ(TheChapter().DialogueCount(), 0);
    EXPECT_EQ(TheGame().CurrentArea(), nullptr);
}

// The task book, read as every chapter is installed, is required as the
// chapter is: missing, a directory in its place, empty, without its [Task]
// or no description at all (the game's book with CR line ends only: one
// line longer than the reader's, as a file written by another system's
// editor) ends the program naming it, where the task page showed its
// headings without a task. A book of [Task] alone (no task's mission, no
// chapter's local tasks) is read.
TEST_F(ChapterTest, TheTaskBookIsRequiredAsTheChapterIs)
{
    const std::filesystem::path path = Scratch().Path() / "dat" / "story" / "tasks.des";
    const std::vector<std::uint8_t> whole = testsupport::ScratchDirectory::ReadBytes(path);
    ASSERT_FALSE(whole.empty());
    std::string crOnly = fixturegen::GameTasksText();
    std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
    ASSERT_GT(crOnly.size(), 255u);
    enum class Put { Nothing, Directory, Bytes };
    const struct {
        const char* what;
        Put put;
        std::string bytes;
        const char* console; // empty: installed
    } cases[] = {
        {"missing", Put::Nothing, "", "FILE OPEN ERROR: dat\\story\\tasks.des ERRNO: 2\n"},
        {"a directory", Put::Directory, "", "FILE OPEN ERROR: dat\\story\\tasks.des ERRNO: 13\n"},
        {"empty", Put::Bytes, "", "FILE SIZE ERROR: dat\\story\\tasks.des ERRNO: 22\n"},
        {"CR line ends", Put::Bytes, crOnly, "FILE SIZE ERROR: dat\\story\\tasks.des ERRNO: 22\n"},
        {"without [Task]", Put::Bytes, "[TaskMission]\r\nTask_2 = m01\r\n",
         "FILE SIZE ERROR: dat\\story\\tasks.des ERRNO: 22\n"},
        {"[Task] alone", Put::Bytes, "[Task]\r\nTask_1 = T: Look for work.\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        if (c.put == Put::Directory)
            std::filesystem::create_directory(path);
        else if (c.put == Put::Bytes)
            testsupport::ScratchDirectory::WriteText(path, c.bytes);
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { InstallStory("ch1"); });
        EXPECT_EQ(out.exited, *c.console != '\0');
        EXPECT_EQ(out.console, c.console);
        if (!out.exited) {
            EXPECT_EQ(TheChapter().GetTaskText(1), "T: Look for work.");
        }
        std::filesystem::remove_all(path);
        testsupport::ScratchDirectory::WriteBytes(path, whole);
        if (out.exited)
            StartAgain();
    }
}

// --- story actions -----------------------------------------------------------------

struct ActionCase {
    const char* name;
    const char* keys; // the message section's keys after Id
    std::function<bool(Game&, Chapter&)> done;
};

TEST_F(ChapterTest, EveryStoryActionActsOnlyWhenItsIdIsAStoryFlag)
{
    const auto station = [](Game& game, int code) { return game.CurrentArea()->FindStation(code); };
    const std::vector<ActionCase> cases = {
        {"credit", "Type = credit\nAmount = 250\n", [](Game& g, Chapter&) { return g.Credit() == 5250; }},
        {"mission2station", "Type = mission2station\nMission = m02\nStation = 2\n",
         [&](Game& g, Chapter&) {
             return station(g, 2)->MissionCount() == 1 && station(g, 2)->MissionAt(0).Dramaturgy() == "scen02";
         }},
        {"mission2area", "Type = mission2area\nMission = m02\n",
         [](Game& g, Chapter&) { return g.CurrentArea()->MissionCount() == 2; }},
        {"addperson", "Type = addperson\nName = officer2\n",
         [](Game&, Chapter& c) { return c.FindPending("officer2") != nullptr && c.DialogueCount() == 12; }},
        {"subperson", "Type = subperson\nName = barkeep\n",
         [](Game&, Chapter& c) { return c.FindPending("barkeep") == nullptr && c.DialogueCount() == 10; }},
        {"disablestation", "Type = disablestation\nStation = 1\n",
         [](Game& g, Chapter&) { return g.Stations().IsDisabled(1) == 1; }},
        {"enablestation", "Type = enablestation\nStation = 3\n",
         [](Game& g, Chapter&) { return g.Stations().IsDisabled(3) == 0; }},
        {"addtask", "Type = addtask\nTaskCode = 7\n", [](Game&, Chapter& c) { return c.TaskCount() == 2; }},
        {"subtask", "Type = subtask\nTaskCode = 1\n", [](Game&, Chapter& c) { return c.TaskCount() == 0; }},
        {"chapter", "Type = chapter\nChapterCode = 4\n",
         [&](Game& g, Chapter& c) {
             return station(g, 1)->Result() == 204 && station(g, 1)->ExitFlag() == 1 && c.SmallTalkCount() == 0;
         }},
        {"endgame", "Type = endgame\n",
         [&](Game& g, Chapter&) { return station(g, 1)->Result() == 500 && station(g, 1)->ExitFlag() == 1; }},
        {"replaceapproachmovie", "Type = replaceapproachmovie\nStation = 3\nName = d05\n",
         [&](Game& g, Chapter&) { return station(g, 3)->Replacement() == "d05.mvi"; }},
        {"boat", "Type = boat\nboat = 2\n", [](Game& g, Chapter&) { return g.Ship()->Id() == itemcode::Verur; }},
    };
    for (const bool flagged : {true, false}) {
        for (const ActionCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (flagged ? " with its flag" : " without its flag"));
            InstallStory("ch1");
            TheGame().SetCurrentStation(StationOf("st01"));
            TheChapter().SetSmallTalkCount(3);
            WriteDialogue("act", Person("STORY", "1/1/1/1", std::string("[Message1]\nId = 5000\n") + c.keys));
            ASSERT_EQ(TheChapter().AddDialogue("act"), 1);
            if (flagged)
                StoryFlags::Instance().Set(5000);
            else
                StoryFlags::Instance().Clear(5000);
            PersonSlot slot = SlotWith("act");
            TheChapter().DialogueWasUsed(slot, 0);
            EXPECT_EQ(c.done(TheGame(), TheChapter()), flagged);
            // A conversation that ends with another code keeps its dialogue.
            EXPECT_EQ(slot.dialogue, TheChapter().FindPending("act"));
        }
    }
}

// A whole message (every line with its line end) without a key its action
// cannot do without, the name of a mission, a person, a film or a chapter
// or a station's code, ends the program naming the key when it runs, where
// the action went on with the value last read. A count (the credit's
// amount, a task's code, the boat) keeps the last number read, as it
// always did: here the message's Id.
TEST_F(ChapterTest, AWholeMessageWithoutAKeyItsActionNeedsIsNamedWhenItRuns)
{
    const struct {
        const char* keys;    // the message section's keys after Id
        const char* console; // the section and key named; empty: it runs
    } cases[] = {
        {"Type = replaceapproachmovie\nStation = 3\n", "[Message1] Name"},
        {"Type = replaceapproachmovie\nName = d05\n", "[Message1] Station"},
        {"Type = mission2station\nMission = m02\n", "[Message1] Station"},
        {"Type = mission2station\nStation = 2\n", "[Message1] Mission"},
        {"Type = mission2area\n", "[Message1] Mission"},
        {"Type = addperson\n", "[Message1] Name"},
        {"Type = subperson\n", "[Message1] Name"},
        {"Type = disablestation\n", "[Message1] Station"},
        {"Type = enablestation\n", "[Message1] Station"},
        {"Type = chapter\n", "[Message1] ChapterCode"},
        {"Station = 3\nName = d05\n", "[Message1] Type"},
        {"Type = credit\n", ""},
        {"Type = addtask\n", ""},
        {"Type = boat\n", ""},
        {"Type = endgame\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        InstallStory("ch1");
        WriteDialogue("act", Person("STORY", "1/1/1/1", std::string("[Message1]\nId = 5000\n") + c.keys));
        ASSERT_EQ(TheChapter().AddDialogue("act"), 1);
        StoryFlags::Instance().Set(5000);
        const testsupport::ExitOutcome run = testsupport::RunCapturingExit([&] {
            PersonSlot slot = SlotWith("act");
            TheChapter().DialogueWasUsed(slot, 0);
        });
        const std::string console = c.console[0] != '\0'
                                        ? std::string("FILE KEY ERROR: txt\\dia\\001\\act.des ") + c.console + "\n"
                                        : "";
        EXPECT_EQ(run.exited, !console.empty());
        EXPECT_EQ(run.console, console);
        if (std::string(c.keys) == "Type = credit\n") {
            EXPECT_EQ(TheGame().Credit(), 5000 + 5000) << "the credit of the Id, the last number read";
        }
        if (run.exited)
            StartAgain();
    }
}

TEST_F(ChapterTest, ActionTypesAreComparedExactlyAndUnknownOnesDoNothing)
{
    InstallStory("ch1");
    WriteDialogue("act", Person("STORY", "1/1/1/1",
                                "[Message1]\nId = 5000\nType = Credit\nAmount = 5\n\n"
                                "[Message2]\nId = 5000\nType = bonus\nAmount = 5\n\n"
                                "[Message3]\nId = 5000\nType = credit\nAmount = 7\n"));
    TheChapter().AddDialogue("act");
    StoryFlags::Instance().Set(5000);
    PersonSlot slot = SlotWith("act");
    TheChapter().DialogueWasUsed(slot, 0);
    EXPECT_EQ(TheGame().Credit(), 5007);
}

// The demo's conversations cut short inside a message or a precondition: a
// key the action or the condition cannot do without (its Id, its Type, a
// mission, a station, a person, a chapter) ends the program naming the file,
// the section and the key when the message runs or the condition is
// tested. Read on, Mira's last action named "txt\dia\001\.des", the
// captain's chapter "dat\story\ch0.des", and an action without its Type
// ran the one before again. A Type that names no action is read and does
// nothing. A value cut on the file's last line that names nothing (no
// action, no condition, a mission or person that finds no file) is named
// as the description is read: the cut took the sections after it.
TEST_F(ChapterTest, AConversationCutInsideAMessageOrConditionNamesTheKeyItLacks)
{
    enum When { Never, Read, Run };
    const struct {
        const char* file;    // txt\dia\001\<file>.des, cut before the mark
        const char* mark;
        std::size_t keep;    // characters of the mark kept
        When when;           // named when the chapter is installed, or when run
        const char* console; // the section and key named
    } cases[] = {
        {"mira", "Id = 1002", 0, Run, "[Message1] Id"},
        // A message a cut ended in lacks what the cut took: named as it is
        // read (the whole Id is Mira's own flag).
        {"mira", "Id = 1002", 9, Read, "[Message1] Type"},
        {"mira", "Type = mission2station", 0, Run, "[Message1] Type"},
        // A type on the last line that is no action is what the cut left
        // of one; the whole action without a line end is read.
        {"mira", "mission2station", 0, Read, "[Message1] Type"},
        {"mira", "mission2station", 7, Read, "[Message1] Type"},
        {"mira", "mission2station", 15, Read, "[Message1] Mission"},
        {"mira", "m01", 0, Read, "[Message1] Mission"},
        // A name cut short on the file's last line that finds no file (the
        // mission dat\MISSION\m.des, the person txt\dia\001\off.des) is
        // named with its key; the whole name without a line end is read.
        {"mira", "m01", 1, Read, "[Message1] Mission"},
        {"mira", "m01", 3, Read, "[Message1] Station"},
        {"mira", "Station = 2", 0, Run, "[Message1] Station"},
        // A task's code cut after its "=" names no task: named, where the
        // task page stayed as it was and the road stalled.
        {"mira", "TaskCode = 2", 10, Read, "[Message2] TaskCode"},
        {"mira", "TaskCode = 2", 11, Read, "[Message2] TaskCode"},
        {"dockhand", "TaskCode = 1", 10, Read, "[Message1] TaskCode"},
        {"mira", "officer2", 0, Read, "[Message3] Name"},
        {"mira", "officer2", 3, Read, "[Message3] Name"},
        {"mira", "officer2", 8, Never, ""},
        {"captain", "Type = MISSION", 0, Run, "[PreCondition1] Type"},
        // A condition's type cut on the last line is no condition; the
        // whole type without a line end is read (and then lacks its name).
        {"captain", "MISSION", 3, Read, "[PreCondition1] Type"},
        {"captain", "MISSION", 7, Read, "[PreCondition1] Name"},
        {"captain", "m02", 0, Read, "[PreCondition1] Name"},
        // The condition's mission cut to "m" names no mission: named, where
        // the condition was never met and the captain never spoke.
        {"captain", "m02", 1, Read, "[PreCondition1] Name"},
        {"captain", "m02", 3, Never, ""},
        // The news cut inside its film's name ("d0" of d05: no film of
        // that name), or after the key's "=", had lost its condition and
        // was offered before the first mission; its condition's mission
        // cut to "m" was never met. The whole names are read.
        // The action's name cut short ("replaceapp") is no action.
        {"news", "replaceapproachmovie", 10, Read, "[Message1] Type"},
        {"news", "replaceapproachmovie", 0, Read, "[Message1] Type"},
        {"news", "d05", 1, Read, "[Message1] Name"},
        {"news", "d05", 2, Read, "[Message1] Name"},
        {"news", "d05", 0, Read, "[Message1] Name"},
        {"news", "d05", 3, Never, ""},
        {"news", "m01", 1, Read, "[PreCondition1] Name"},
        {"news", "m01", 3, Never, ""},
        {"news", "Station = 3", 11, Read, "[Message1] Name"},
        {"news", "Station = 3", 10, Read, "[Message1] Station"},
        // A count cut after its "=" is named; one cut shorter cannot be
        // told from a whole one.
        {"barkeep", "Amount = 100", 9, Read, "[Message1] Amount"},
        {"barkeep", "Amount = 100", 10, Never, ""},
        {"clerk", "Amount = 1", 9, Read, "[PreCondition1] Amount"},
        // A key cut inside its name, or before its "=", is no key: the
        // section the cut ended in lacks it. The credit's amount was read
        // as the last number read (the message's Id).
        {"clerk", "Amount = -9999", 2, Read, "[Message1] Amount"},
        {"clerk", "Amount = -9999", 6, Read, "[Message1] Amount"},
        {"clerk", "Amount = 1", 3, Read, "[PreCondition1] Amount"},
        {"barkeep", "Amount = 100", 1, Read, "[Message1] Amount"},
        {"mira", "Type = mission2station", 2, Read, "[Message1] Type"},
        {"mira", "Station = 2", 4, Read, "[Message1] Station"},
        {"mira", "TaskCode = 2", 4, Read, "[Message2] TaskCode"},
        {"news", "Name = d05", 2, Read, "[Message1] Name"},
        {"captain", "Name = m02", 1, Read, "[PreCondition1] Name"},
        {"mira", "Id = 1002", 1, Read, "[Message1] Id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " before " + std::string(c.mark).substr(0, c.keep) + "|" +
                     std::string(c.mark).substr(c.keep));
        const std::string dos = std::string("txt\\dia\\001\\") + c.file + ".des";
        const std::filesystem::path path = Scratch().Path() / "txt" / "dia" / "001" / (std::string(c.file) + ".des");
        const std::vector<std::uint8_t> whole = testsupport::ScratchDirectory::ReadBytes(path);
        const std::string text(whole.begin(), whole.end());
        const std::size_t at = text.find(c.mark);
        ASSERT_NE(at, std::string::npos);
        testsupport::ScratchDirectory::WriteText(path, text.substr(0, at + c.keep));
        const testsupport::ExitOutcome read = testsupport::RunCapturingExit([&] { InstallStory("ch1"); });
        testsupport::ExitOutcome run;
        if (!read.exited) {
            run = testsupport::RunCapturingExit([&] {
                // The captain's conditions tested in his room; each one's
                // message run with its flag set.
                PersonSlot captain;
                captain.position = StoryCondition(1, 3, 1, StoryCondition::RoomConversation);
                captain.sex = PersonSlot::Male;
                TheChapter().FindPersonDialogue(captain);
                for (const char* name : {"mira", "captain"}) {
                    StoryFlags::Instance().Set(std::string(name) == "mira" ? 1002 : 1010);
                    PersonSlot slot = SlotWith(name);
                    TheChapter().DialogueWasUsed(slot, 0);
                }
            });
        }
        const std::string console = c.when != Never ? "FILE KEY ERROR: " + dos + " " + c.console + "\n" : "";
        EXPECT_EQ(read.exited, c.when == Read);
        EXPECT_EQ(read.console, c.when == Read ? console : "");
        EXPECT_EQ(run.exited, c.when == Run);
        EXPECT_EQ(run.console, c.when == Run ? console : "");
        testsupport::ScratchDirectory::WriteBytes(path, whole);
        if (read.exited || run.exited)
            StartAgain();
    }
}

// A person a message takes away (subperson) cut short on the file's last
// line to a name that finds no conversation ("bark" of barkeep) is named
// as the description is read: the cut took the sections after it, and the
// person stayed where the story took it away. The whole name without a
// line end is read, and takes the person away.
TEST_F(ChapterTest, APersonTakenAwayCutShortOnTheLastLineIsNamed)
{
    const struct {
        const char* name;
        const char* console; // empty: read
    } cases[] = {
        {"bark", "FILE KEY ERROR: txt\\dia\\001\\act.des [Message1] Name\n"},
        {"barkeep", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstallStory("ch1");
        WriteDialogue("act", Person("STORY", "1/1/1/1",
                                    std::string("[Message1]\nId = 5000\nType = subperson\nName = ") + c.name));
        const testsupport::ExitOutcome read = testsupport::RunCapturingExit([&] { TheChapter().AddDialogue("act"); });
        EXPECT_EQ(read.console, c.console);
        if (read.exited) {
            StartAgain();
            continue;
        }
        StoryFlags::Instance().Set(5000);
        PersonSlot slot = SlotWith("act");
        TheChapter().DialogueWasUsed(slot, 0);
        EXPECT_EQ(TheChapter().FindPending("barkeep"), nullptr);
    }
}

// A message's Id on the file's last line without a line end may be what a
// cut left of a longer one ("Id = 10" of 1002): when it is not a flag the
// chapter can set, the message could never run, and it is named as the
// description is read (the chapter installed), before the conversation is
// offered without what the cut took. A flag the conversation's tree sets
// (the whole 1002) is read as it always was, and the message without its
// Type, which the cut took, is named then.
TEST_F(ChapterTest, AMessageIdCutOnTheLastLineThatNoAnswerSetsIsNamed)
{
    const struct {
        std::size_t keep;    // characters of "Id = 1002" kept
        std::int32_t flag;   // set before the conversation ends, 0 none
        const char* console; // empty: the story goes on
    } cases[] = {
        {6, 0, "FILE KEY ERROR: txt\\dia\\001\\mira.des [Message1] Id\n"},
        {7, 0, "FILE KEY ERROR: txt\\dia\\001\\mira.des [Message1] Id\n"},
        {8, 0, "FILE KEY ERROR: txt\\dia\\001\\mira.des [Message1] Id\n"},
        // The tree's own flag, chosen this time or not: the message then
        // lacks its Type, which the cut took.
        {9, 0, "FILE KEY ERROR: txt\\dia\\001\\mira.des [Message1] Type\n"},
        {7, 10, "FILE KEY ERROR: txt\\dia\\001\\mira.des [Message1] Id\n"}, // another's flag set: named all the same
        {9, 1002, "FILE KEY ERROR: txt\\dia\\001\\mira.des [Message1] Type\n"},
    };
    const std::filesystem::path path = Scratch().Path() / "txt" / "dia" / "001" / "mira.des";
    const std::vector<std::uint8_t> whole = testsupport::ScratchDirectory::ReadBytes(path);
    const std::string text(whole.begin(), whole.end());
    const std::size_t at = text.find("Id = 1002");
    ASSERT_NE(at, std::string::npos);
    for (const auto& c : cases) {
        SCOPED_TRACE(text.substr(at, c.keep));
        testsupport::ScratchDirectory::WriteText(path, text.substr(0, at + c.keep));
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] {
            InstallStory("ch1");
            if (c.flag != 0)
                StoryFlags::Instance().Set(c.flag);
            PersonSlot slot = SlotWith("mira");
            TheChapter().DialogueWasUsed(slot, 0);
        });
        EXPECT_EQ(out.exited, *c.console != '\0');
        EXPECT_EQ(out.console, c.console);
        testsupport::ScratchDirectory::WriteBytes(path, whole);
        if (out.exited)
            StartAgain();
    }
}

// The flags a message's Id on the last line without a line end is read
// with: one an answer of another conversation of the chapter sets (the
// barkeeper's 1001), also of one that is not pending yet but that a
// pending one's message adds (Mira adds the officer whose answer sets
// 1011), and one on the message board (a chapter's, looked at once its
// board is read). Any other number is named.
TEST_F(ChapterTest, AMessageIdOnTheLastLineIsReadWhenTheChapterCanSetItsFlag)
{
    const auto act = [](const char* id) {
        return Person("STORY", "1/1/1/1", std::string("[Message1]\nType = credit\nAmount = 5\nId = ") + id);
    };
    const std::string named = "FILE KEY ERROR: txt\\dia\\001\\act.des [Message1] Id\n";
    const struct {
        const char* id;
        bool onBoard;        // the flag set before the conversation is added
        const char* console; // empty: read
    } added[] = {
        {"1001", false, ""},
        {"1011", false, ""},
        {"4242", true, ""},
        {"4242", false, named.c_str()},
        {"100", false, named.c_str()},
    };
    for (const auto& c : added) {
        SCOPED_TRACE(std::string(c.id) + (c.onBoard ? " on the board" : ""));
        WriteDialogue("act", act(c.id));
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] {
            InstallStory("ch1");
            if (c.onBoard)
                StoryFlags::Instance().Set(4242);
            EXPECT_EQ(TheChapter().AddDialogue("act"), 1);
        });
        EXPECT_EQ(out.exited, *c.console != '\0');
        EXPECT_EQ(out.console, c.console);
        if (out.exited)
            StartAgain();
    }
    // A chapter holding the conversation pending: its board is read after
    // its dialogues.
    WriteDialogue("act", act("4242"));
    for (const bool onBoard : {true, false}) {
        SCOPED_TRACE(onBoard ? "on the chapter's board" : "not on the board");
        WriteDosText("dat\\story\\ch6.des", std::string("[Chapter]\nCode = 1\nArea = area1\nStartStation = st01\n\n"
                                                      "[PendingDialogues]\nDialogue1 = act\n\n"
                                                      "[MessageBoard]\nClearBoard = yes\n") +
                                              (onBoard ? "Message1 = 4242\n" : ""));
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { InstallLater("ch6"); });
        EXPECT_EQ(out.exited, !onBoard);
        EXPECT_EQ(out.console, onBoard ? "" : named);
        if (out.exited)
            StartAgain();
    }
}

// A name the story files give on their last line without a line end may
// be what a cut left of a longer one: a chapter's area, a pending
// dialogue, a station's mission, a chapter a message changes to, each
// named with its key when it finds no file, where the program named the
// file it made of the part left. The same name with its line end keeps the
// open error of its file.
TEST_F(ChapterTest, ANameCutOnAStoryFilesLastLineThatFindsNoFileIsNamedWithItsKey)
{
    const std::string head = "[Chapter]\nCode = 1\nStartStation = st01\n";
    const struct {
        const char* what;
        std::string chapter; // dat\story\ch6.des
        std::string cut;     // the chapter's console ending with the cut
        std::string whole;   // and with a line end after it
    } cases[] = {
        {"the area", head + "Area = are", "FILE KEY ERROR: dat\\story\\ch6.des [Chapter] Area\n",
         "FILE OPEN ERROR: dat\\world\\are.des ERRNO: 2\n"},
        {"a pending dialogue", head + "Area = area1\n[PendingDialogues]\nDialogue1 = mira\nDialogue2 = off",
         "FILE KEY ERROR: dat\\story\\ch6.des [PendingDialogues] Dialogue2\n",
         "FILE OPEN ERROR: txt\\dia\\001\\off.des ERRNO: 2\n"},
        {"a station's mission", head + "Area = area1\n[Station2]\nMission1 = m",
         "FILE KEY ERROR: dat\\story\\ch6.des [Station2] Mission1\n",
         "FILE OPEN ERROR: dat\\MISSION\\m.des ERRNO: 2\n"},
        {"an area's mission", head + "Area = area1\n[Area1]\nMission1 = m01\nMission2 = m",
         "FILE KEY ERROR: dat\\story\\ch6.des [Area1] Mission2\n",
         "FILE OPEN ERROR: dat\\MISSION\\m.des ERRNO: 2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool lineEnd : {false, true}) {
            WriteDosText("dat\\story\\ch6.des", c.chapter + (lineEnd ? "\n" : ""));
            const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { InstallLater("ch6"); });
            EXPECT_TRUE(out.exited) << lineEnd;
            EXPECT_EQ(out.console, lineEnd ? c.whole : c.cut);
            StartAgain();
        }
    }
    // The chapter a message changes to: the captain's code 2 on the
    // file's last line may be the part left of a longer code; it is read
    // while chapter 2 is there, and named with its key when it is not, as
    // the description is read.
    const std::filesystem::path captain = Scratch().Path() / "txt" / "dia" / "001" / "captain.des";
    const std::vector<std::uint8_t> whole = testsupport::ScratchDirectory::ReadBytes(captain);
    const std::string text(whole.begin(), whole.end());
    const std::size_t at = text.find("ChapterCode = 2");
    ASSERT_NE(at, std::string::npos);
    for (const bool chapterThere : {true, false}) {
        testsupport::ScratchDirectory::WriteText(captain, text.substr(0, at + 15));
        const std::filesystem::path ch2 = Scratch().Path() / "dat" / "story" / "ch2.des";
        if (chapterThere)
            WriteDosText("dat\\story\\ch2.des", "[Chapter]\nCode = 2\n");
        else
            std::filesystem::remove(ch2);
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] {
            InstallStory("ch1");
            StoryFlags::Instance().Set(1010);
            PersonSlot slot = SlotWith("captain");
            TheChapter().DialogueWasUsed(slot, 0);
        });
        EXPECT_EQ(out.exited, !chapterThere);
        EXPECT_EQ(out.console, chapterThere ? "" : "FILE KEY ERROR: txt\\dia\\001\\captain.des [Message1] ChapterCode\n");
        testsupport::ScratchDirectory::WriteBytes(captain, whole);
        if (out.exited)
            StartAgain();
    }
}

TEST_F(ChapterTest, CreditHalvesForMinus9999NeverGoesBelowZeroAndStaysIn32Bits)
{
    const struct {
        std::int32_t before, amount, after;
    } cases[] = {
        {7, -9999, 3},       // halved, truncated toward zero
        {5000, -9999, 2500},
        {3000, -5000, 0},    // a negative credit becomes 0
        {100, 250, 350},
        {INT32_MAX - 10, 1000, INT32_MAX}, // no overflow: kept at the top
        {0, INT32_MIN, 0},
    };
    InstallStory("ch1");
    for (const auto& c : cases) {
        WriteDialogue("pay", Person("STORY", "1/1/1/1",
                                    "[Message1]\nId = 5000\nType = credit\nAmount = " + std::to_string(c.amount) +
                                        "\n"));
        TheChapter().RemoveDialogue("pay");
        TheChapter().AddDialogue("pay");
        StoryFlags::Instance().Set(5000);
        TheGame().SetCredit(c.before);
        PersonSlot slot = SlotWith("pay");
        TheChapter().DialogueWasUsed(slot, 0);
        EXPECT_EQ(TheGame().Credit(), c.after) << c.before << " + " << c.amount;
    }
}

TEST_F(ChapterTest, Code99991ConsumesSmallTalkAndStoryAndLocksThePositionUntilTheStationIsLeft)
{
    InstallStory("ch1");
    StoryFlags::Instance().Set(1001);
    StoryFlags::Instance().Set(9999203);

    // The barkeeper's small talk (the gossip at the same place is never
    // offered).
    PersonSlot barkeeper;
    barkeeper.position = StoryCondition(1, 1, 1, 1);
    barkeeper.sex = PersonSlot::Male;
    barkeeper.dialogue = TheChapter().FindPersonDialogue(barkeeper);
    ASSERT_NE(barkeeper.dialogue, nullptr);
    EXPECT_EQ(barkeeper.dialogue->name, "barkeep");
    EXPECT_EQ(barkeeper.dialogue->inUse, 1);
    TheChapter().DialogueWasUsed(barkeeper, Chapter::ConsumedCode);
    EXPECT_EQ(barkeeper.dialogue, nullptr);
    EXPECT_EQ(TheChapter().FindPending("barkeep"), nullptr);
    EXPECT_EQ(TheChapter().SmallTalkCount(), 1);
    EXPECT_EQ(TheGame().Credit(), 5100);
    EXPECT_EQ(StoryFlags::Instance().Test(9999203), 0); // removed after every conversation
    EXPECT_EQ(StoryFlags::Instance().Test(1001), 1);
    ASSERT_EQ(TheChapter().LockCount(), 2);
    EXPECT_EQ(TheChapter().LockAt(1).position, StoryCondition(1, 1, 1, 1));
    EXPECT_EQ(TheChapter().LockAt(1).permanent, 0);
    EXPECT_EQ(TheChapter().FindPersonDialogue(barkeeper), nullptr);

    // Mira's story: consumed, no small talk counted, her place locked.
    StoryFlags::Instance().Set(1002);
    PersonSlot mira;
    mira.position = StoryCondition(1, 1, 1, 2);
    mira.sex = PersonSlot::Female;
    mira.dialogue = TheChapter().FindPersonDialogue(mira);
    ASSERT_NE(mira.dialogue, nullptr);
    TheChapter().DialogueWasUsed(mira, Chapter::ConsumedCode);
    EXPECT_EQ(TheChapter().FindPending("mira"), nullptr);
    EXPECT_NE(TheChapter().FindPending("officer2"), nullptr);
    EXPECT_EQ(Tasks(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(StationOf("st02")->MissionCount(), 1);
    EXPECT_EQ(TheChapter().SmallTalkCount(), 1);
    EXPECT_EQ(TheChapter().LockCount(), 3);

    // Leaving the station removes the temporary locks, not the permanent one.
    for (const StoryCondition& p : {StoryCondition(1, 1, 1, 1), StoryCondition(1, 1, 1, 2)})
        EXPECT_EQ(TheChapter().UnlockPosition(p), 1);
    EXPECT_EQ(TheChapter().UnlockPosition(StoryCondition(1, 3, 2, 2)), 0);
    EXPECT_EQ(TheChapter().LockCount(), 1);
}

TEST_F(ChapterTest, RoomAndNotebookConversationsAreNeverLocked)
{
    InstallStory("ch1");
    StoryFlags::Instance().Set(1004);
    PersonSlot room;
    room.position = StoryCondition(1, 1, 2, 20);
    room.sex = PersonSlot::AnySex;
    room.dialogue = TheChapter().FindPersonDialogue(room);
    ASSERT_NE(room.dialogue, nullptr);
    EXPECT_EQ(room.dialogue->name, "dockhand");
    TheChapter().DialogueWasUsed(room, Chapter::ConsumedCode);
    EXPECT_EQ(Tasks(), std::vector<std::int32_t>{}); // subtask 1
    EXPECT_EQ(TheChapter().LockCount(), 1);
    EXPECT_EQ(TheChapter().SmallTalkCount(), 1);
}

TEST_F(ChapterTest, ALockedPositionBlocksSmallTalkButNotAStory)
{
    InstallStory("ch1");
    WriteDialogue("talk", Person("SMALLTALK", "1/2/2/3", ""));
    WriteDialogue("tale", Person("STORY", "1/2/2/3", ""));
    TheChapter().AddDialogue("talk");
    TheChapter().AddDialogue("tale");
    TheChapter().LockPosition(StoryCondition(1, 2, 2, 3), 0);
    PersonSlot slot;
    slot.position = StoryCondition(1, 2, 2, 3);
    slot.sex = PersonSlot::Female;
    DialogueDescription* found = TheChapter().FindPersonDialogue(slot);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "tale");
    EXPECT_EQ(TheChapter().FindPersonDialogue(slot), nullptr); // the story is in use, the talk locked
    TheChapter().ReleaseDialogue(found);
    EXPECT_EQ(TheChapter().FindPersonDialogue(slot), found);
    TheChapter().RemoveDialogue("tale");
    EXPECT_EQ(TheChapter().FindPersonDialogue(slot), nullptr);
    EXPECT_EQ(TheChapter().UnlockPosition(StoryCondition(1, 2, 2, 3)), 1);
    DialogueDescription* talk = TheChapter().FindPersonDialogue(slot);
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->name, "talk");
}

TEST_F(ChapterTest, SexesPositionsAndPreconditionsDecideWhichDialogueIsFound)
{
    InstallStory("ch1");
    PersonSlot office;
    office.position = StoryCondition(1, 2, 1, 1);
    office.sex = PersonSlot::Male;
    // The officer's story waits for mission m01; the clerk is a woman.
    EXPECT_EQ(TheChapter().FindPersonDialogue(office), nullptr);
    TheChapter().AddSuccessMission("m01");
    EXPECT_EQ(TheChapter().FindDialogue(office, DialogueDescription::Story)->name, "officer");
    office.sex = PersonSlot::Female;
    EXPECT_EQ(TheChapter().FindDialogue(office, DialogueDescription::Story), nullptr);
    // The clerk's small talk needs one small talk held (compared unsigned).
    EXPECT_EQ(TheChapter().FindDialogue(office, DialogueDescription::SmallTalk), nullptr);
    TheChapter().SetSmallTalkCount(1);
    EXPECT_EQ(TheChapter().FindDialogue(office, DialogueDescription::SmallTalk)->name, "clerk");
    WriteDialogue("never", Person("SMALLTALK", "1/2/1/1",
                                  "[PreCondition1]\nType = numofsmalltalk\nAmount = -1\n\n"
                                  "[PreCondition2]\nType = weather\nName = fine\n"));
    TheChapter().AddDialogue("never");
    TheChapter().SetSmallTalkCount(1000);
    EXPECT_EQ(TheChapter().CheckPrecondition(*TheChapter().FindPending("never")), 0);
    EXPECT_EQ(TheChapter().CheckPrecondition(*TheChapter().FindPending("clerk")), 1);
}

TEST_F(ChapterTest, ADialogueThatRemovesItselfOnlyLeavesTheSlotAndItsLaterMessagesStillRun)
{
    InstallStory("ch1");
    WriteDialogue("selfish", Person("SMALLTALK", "1/1/1/1",
                                    "[Message1]\nId = 5000\nType = subperson\nName = selfish\n\n"
                                    "[Message2]\nId = 5000\nType = credit\nAmount = 10\n"));
    TheChapter().AddDialogue("selfish");
    StoryFlags::Instance().Set(5000);
    PersonSlot slot = SlotWith("selfish");
    TheChapter().DialogueWasUsed(slot, Chapter::ConsumedCode);
    EXPECT_EQ(slot.dialogue, nullptr);
    EXPECT_EQ(TheChapter().FindPending("selfish"), nullptr);
    EXPECT_EQ(TheGame().Credit(), 5010);
    EXPECT_EQ(TheChapter().SmallTalkCount(), 0);
    EXPECT_EQ(TheChapter().LockCount(), 1);
}

TEST_F(ChapterTest, TablesDropEntriesBeyondTheirCapacity)
{
    InstallStory("ch1");
    Chapter& chapter = TheChapter();
    for (int i = 0; i < 40; ++i) {
        WriteDialogue("extra" + std::to_string(i), Person("SMALLTALK", "1/1/1/9", ""));
        chapter.AddDialogue(("extra" + std::to_string(i)).c_str());
    }
    EXPECT_EQ(chapter.DialogueCount(), Chapter::MaxDialogues);
    for (int i = 0; i < 70; ++i)
        chapter.LockPosition(StoryCondition(2, i + 1, 1, 1), 0);
    EXPECT_EQ(chapter.LockCount(), Chapter::MaxLocks);
    for (int i = 0; i < 70; ++i)
        chapter.AddSuccessMission(std::string("m").append(std::to_string(i)).c_str());
    EXPECT_EQ(chapter.SuccessMissionCount(), Chapter::MaxSuccessMissions);
    EXPECT_EQ(chapter.SuccessMissionAt(63), "m63");
    for (int i = 0; i < 40; ++i)
        chapter.AddTask(100 + i);
    EXPECT_EQ(chapter.TaskCount(), Chapter::MaxTasks);
    EXPECT_EQ(chapter.AddTask(100), 0);

    // The same from a chapter file: 70 success missions keep the first 64.
    std::string text =
        "[Chapter]\nCode = 1\nArea = area1\nStartStation = st01\n\n[SuccessMissions]\nClearMissions = yes\n";
    for (int i = 1; i <= 70; ++i)
        text += "Mission" + std::to_string(i) + " = x" + std::to_string(i) + "\n";
    WriteDosText("dat\\story\\ch7.des", text);
    InstallLater("ch7");
    EXPECT_EQ(chapter.SuccessMissionCount(), 64);
    EXPECT_EQ(chapter.SuccessMissionAt(63), "x64");
}

TEST_F(ChapterTest, SuccessMissionsOfAChapterAreNumberedAfterThoseCarriedOver)
{
    const struct {
        const char* section;
        std::vector<std::string> missions;
    } cases[] = {
        {"[SuccessMissions]\nMission4 = x\nMission5 = y\n", {"a", "b", "c", "x", "y"}},
        {"[SuccessMissions]\nMission1 = x\n", {"a", "b", "c"}},
        {"[SuccessMissions]\nClearMissions = yes\nMission1 = x\n", {"x"}},
        {"[Statistics]\nNumOfSmallTalksSinceLastStory = 2\n", {}}, // no section: none carried
    };
    for (const auto& c : cases) {
        // Three missions carried over from the chapter before.
        WriteDosText("dat\\story\\ch8.des", "[Chapter]\nCode = 8\nArea = area1\nStartStation = st01\n\n"
                                              "[SuccessMissions]\nClearMissions = yes\nMission1 = a\nMission2 = b\n"
                                              "Mission3 = c\n");
        InstallLater("ch8");
        ASSERT_EQ(TheChapter().SuccessMissionCount(), 3);
        WriteDosText("dat\\story\\ch8.des",
                     std::string("[Chapter]\nCode = 8\nArea = area1\nStartStation = st01\n\n") + c.section);
        InstallLater("ch8");
        EXPECT_EQ(SuccessMissions(), c.missions) << c.section;
    }
}

TEST_F(ChapterTest, SaveInstallSaveGivesTheSameBytesAndTemporaryLocksStayTemporary)
{
    InstallStory("ch1");
    TheGame().SetCurrentStation(StationOf("st01"));
    // Play a little: a small talk consumed, a story flag, a mission flown,
    // a station's mission and approach film, a task, a disabled station.
    StoryFlags::Instance().Set(1001);
    StoryFlags::Instance().Set(4242);
    PersonSlot barkeeper;
    barkeeper.position = StoryCondition(1, 1, 1, 1);
    barkeeper.sex = PersonSlot::Male;
    barkeeper.dialogue = TheChapter().FindPersonDialogue(barkeeper);
    TheChapter().DialogueWasUsed(barkeeper, Chapter::ConsumedCode);
    TheChapter().AddSuccessMission("m01");
    TheChapter().AddTask(9);
    TheGame().AddStationMission("m02", 3);
    StationOf("st02")->SetReplacement("d07.mvi");
    TheGame().Stations().DisableStation(2);

    HandOverText ship;
    TheGame().Ship()->SaveGame(ship, SaveMode);
    const std::string first = StoryBlocks();
    HandOverText films;
    TheGame().WriteMovies(films);
    WriteDosText("dat\\save\\save5.des", first + ship.Text() + films.Text());

    EXPECT_NE(first.find("[TemporaryLockedPositions]\nPosition1 = 1/1/1/1\n\n"), std::string::npos);
    EXPECT_NE(first.find("[LockedPositions]\nPosition1 = 1/3/2/2\n\n"), std::string::npos);
    EXPECT_NE(first.find("[MessageBoard]\nClearBoard = yes\nMessage1 = 1001\nMessage2 = 4242\n\n"),
              std::string::npos);
    EXPECT_NE(first.find("[Station3]\nMission1 = m02\n\n"), std::string::npos);
    EXPECT_NE(first.find("[Station2]\nApproachMovieReplacement = d07.mvi\n\n"), std::string::npos);
    EXPECT_NE(first.find("[DisabledStations]\nStation0 = 3\nStation1 = 2\n\n"), std::string::npos);
    EXPECT_NE(first.find("[Chapter]\nCode = 1\nArea = area1\nStartStation = st01\n\n"), std::string::npos);

    // Another game in between: the load must restore everything.
    TheChapter().Uninstall();
    StoryFlags::Instance().Set(777);
    TheGame().SetCredit(1);
    TheChapter().Install("dat\\save\\save5", 0, 1, 1);
    TheGame().SetCurrentStation(StationOf(TheChapter().StartStation().CStr()));
    EXPECT_EQ(StoryBlocks(), first);
    EXPECT_EQ(StoryFlags::Instance().Test(777), 0);

    // The temporary lock goes when the station is left; the permanent stays.
    EXPECT_EQ(TheChapter().UnlockPosition(StoryCondition(1, 1, 1, 1)), 1);
    EXPECT_EQ(TheChapter().UnlockPosition(StoryCondition(1, 3, 2, 2)), 0);
}

TEST_F(ChapterTest, TheSaveBlocksOfAFreshChapterAreTheEightBlocksInOrder)
{
    // No current station yet: the start station written is empty.
    WriteDosText("dat\\world\\empty.des", "[Area]\nCode = 6\n\n[Map]\nName = deep\n\n[Station1]\nName = st01\n");
    WriteDosText("dat\\story\\ch6.des", "[Chapter]\nCode = 6\nArea = empty\nStartStation = st01\n");
    StoryFlags::Instance().Set(12);
    InstallLater("ch6");
    HandOverText out;
    TheChapter().SaveGame(out);
    EXPECT_EQ(out.Text(), "[Chapter]\nCode = 6\nArea = empty\nStartStation = \n\n"
                          "[Statistics]\nNumOfSmallTalksSinceLastStory = 0\n\n"
                          "[PendingDialogues]\n\n"
                          "[LockedPositions]\n\n"
                          "[TemporaryLockedPositions]\n\n"
                          "[SuccessMissions]\nClearMissions = yes\n\n"
                          "[RunningTasks]\nClearTasks = yes\n\n"
                          "[MessageBoard]\nClearBoard = yes\nMessage1 = 12\n\n");
    EXPECT_EQ(TheChapter().DialogueDirectory(), "txt\\dia\\006\\");
}

TEST_F(ChapterTest, NamesThatWouldLeaveTheirDirectoryAreMissingFiles)
{
    // A real story dialogue one directory up: reached through ".." it would
    // be offered. The story cannot go on without a pending dialogue's
    // description, so the name ends the program as a missing one does.
    WriteDosText("txt\\dia\\evil.des", Person("STORY", "1/1/1/1", ""));
    for (const char* name : {"..\\evil", "\\txt\\dia\\evil", "c:evil", "sub\\..\\..\\evil"}) {
        SCOPED_TRACE(name);
        InstallStory("ch1");
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { TheChapter().AddDialogue(name); });
        EXPECT_TRUE(out.exited);
        EXPECT_EQ(out.code, 0);
        EXPECT_EQ(out.console, std::string("FILE OPEN ERROR: txt\\dia\\001\\") + name + ".des ERRNO: 2\n");
        StartAgain();
    }

    // A mission the same way; desktop hands every mission it reads to
    // fight, so a missing one ends the program naming it.
    WriteDosText("dat\\story\\ch6.des",
                 "[Chapter]\nCode = 6\nArea = area1\nStartStation = st01\n\n[Area1]\nMission1 = ..\\mission\\m01\n");
    const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { InstallLater("ch6"); });
    EXPECT_TRUE(out.exited);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.console, "FILE OPEN ERROR: dat\\MISSION\\..\\mission\\m01.des ERRNO: 2\n");
}

// The chapter's area the same way: the game cannot go on without it, so the
// name ends the program as a missing area does, though a file is there.
TEST_F(ChapterTest, AnAreaNameThatWouldLeaveItsDirectoryEndsTheProgramAsAMissingArea)
{
    WriteDosText("dat\\evil.des", "[Area]\nCode = 5\n\n[Station1]\nName = st01\n");
    WriteDosText("dat\\story\\ch5.des", "[Chapter]\nCode = 5\nArea = ..\\evil\nStartStation = st01\n");
    const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { InstallLater("ch5"); });
    EXPECT_TRUE(out.exited);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.console, "FILE OPEN ERROR: dat\\world\\..\\evil.des ERRNO: 2\n");
}

// The text of a file of the scratch directory (DOS name).
std::string SavedText(testsupport::ScratchDirectory& scratch, std::string dosPath)
{
    for (char& c : dosPath)
        if (c == '\\')
            c = '/';
    const std::vector<std::uint8_t> bytes = testsupport::ScratchDirectory::ReadBytes(scratch.Path() / dosPath);
    return std::string(bytes.begin(), bytes.end());
}

// A save game as the game writes it, cut short before each of its sections
// or inside a key or value: the program ends naming the save and the first
// section or key (in the file's order) it lacks, before a dialogue, a
// mission or the area is read under a name the cut made (a cut inside
// [Chapter] named "dat\world\.des", one after a dialogue's "=" named
// "txt\dia\001\.des", and anywhere else the save loaded without its ship,
// its credit or its story). A save cut at its first bytes is no save. Read
// whole, the save installs, a start station written empty (the writer's
// own, when the station is not the area's) too.
TEST_F(ChapterTest, ASaveCutShortIsNamedWithTheFirstSectionOrKeyItLacks)
{
    InstallStory("ch1");
    TheGame().SetCurrentStation(StationOf("st02"));
    TheGame().AddMovie("d02.mvi");
    TheGame().AddMovie("d05.mvi");
    ASSERT_EQ(TheGame().SaveGame("dat\\save\\save97.des", "Cut short"), 1);
    const std::string save = SavedText(Scratch(), "dat\\save\\save97.des");
    const std::string key = "FILE KEY ERROR: dat\\save\\save97.des ";
    const struct {
        const char* at;     // the cut lies in front of this text...
        std::size_t inside; // ...after so many of its characters
        std::string console; // empty: installed
    } cases[] = {
        {"[Global]", 5, "FILE SIZE ERROR: dat\\save\\save97.des ERRNO: 22\n"},
        {"Credit", 2, key + "[Chapter] Code\n"},
        {"[Chapter]", 0, key + "[Chapter] Code\n"},
        {"Code = 1", 2, key + "[Chapter] Code\n"},
        {"Code = 1", 7, key + "[Chapter] Code\n"},
        {"Area = area1", 3, key + "[Chapter] Area\n"},
        {"Area = area1", 7, key + "[Chapter] Area\n"},
        {"StartStation", 5, key + "[Chapter] StartStation\n"},
        {"StartStation = st02", 15, key + "[Statistics]\n"},
        {"[Statistics]", 0, key + "[Statistics]\n"},
        {"[PendingDialogues]", 0, key + "[PendingDialogues]\n"},
        {"Dialogue3 = officer", 12, key + "[PendingDialogues] Dialogue3\n"},
        {"Dialogue3 = officer", 14, key + "[LockedPositions]\n"},
        {"[LockedPositions]", 3, key + "[LockedPositions]\n"},
        {"[TemporaryLockedPositions]", 0, key + "[TemporaryLockedPositions]\n"},
        {"[SuccessMissions]", 0, key + "[SuccessMissions]\n"},
        {"[RunningTasks]", 0, key + "[RunningTasks]\n"},
        {"[MessageBoard]", 0, key + "[MessageBoard]\n"},
        {"[Area1]", 0, key + "[DisabledStations]\n"},
        {"Mission1 = m01", 9, key + "[DisabledStations]\n"},
        {"[Station3]", 0, key + "[DisabledStations]\n"},
        {"[DisabledStations]", 0, key + "[DisabledStations]\n"},
        {"[Ship]", 0, key + "[Ship] type\n"},
        {"[ShipMounting2]", 0, key + "[ShipMounting2]\n"},
        {"engine = 4098", 4, key + "[ShipMounting1] engine\n"},
        {"[Defect]", 0, key + "[Defect] Gun\n"},
        {"[Movies]", 0, key + "[Movies]\n"},
        {"Movie1 = 5", 9, key + "[Movies] Movie1\n"},
        {"Movie1 = 5", 10, ""},
    };
    for (const auto& c : cases) {
        const std::size_t at = save.find(c.at);
        ASSERT_NE(at, std::string::npos) << c.at;
        SCOPED_TRACE(::testing::Message() << c.at << " +" << c.inside);
        testsupport::ScratchDirectory::WriteText(Scratch().Path() / "dat/save/save97.des", save.substr(0, at + c.inside));
        TheChapter().Uninstall();
        const testsupport::ExitOutcome out =
            testsupport::RunCapturingExit([&] { TheChapter().Install("dat\\save\\save97", 0, 1, 1); });
        EXPECT_EQ(out.exited, !c.console.empty());
        EXPECT_EQ(out.code, out.exited ? 0 : -1);
        EXPECT_EQ(out.console, c.console);
        if (out.exited)
            StartAgain();
    }

    std::string emptyStart = save;
    emptyStart.replace(emptyStart.find("StartStation = st02"), 19, "StartStation = ");
    testsupport::ScratchDirectory::WriteText(Scratch().Path() / "dat/save/save97.des", emptyStart);
    TheChapter().Uninstall();
    TheGame().SetCredit(0);
    TheChapter().Install("dat\\save\\save97", 0, 1, 1);
    EXPECT_EQ(TheChapter().StartStation(), "");
    EXPECT_EQ(TheChapter().AreaName(), "area1");
    EXPECT_EQ(TheChapter().FileName(), "dat\\save\\save97.des");
    EXPECT_EQ(TheGame().Credit(), 5000);
}

// The area's blocks of a save, whose stations only the area knows: a
// station's block that is not there, or a mission a block names left empty,
// is named (the mission was read as dat\MISSION\.des); so is an empty
// mission of a chapter description's block.
TEST_F(ChapterTest, TheAreasBlocksOfASaveAreWholeAndTheirMissionsNamed)
{
    InstallStory("ch1");
    TheGame().SetCurrentStation(StationOf("st01"));
    ASSERT_EQ(TheGame().SaveGame("dat\\save\\save97.des", "Blocks"), 1);
    const std::string save = SavedText(Scratch(), "dat\\save\\save97.des");
    const std::string key = "FILE KEY ERROR: dat\\save\\save97.des ";
    const struct {
        const char* from;
        const char* to;
        std::string console;
    } cases[] = {
        {"[Station2]\r\n\r\n", "", key + "[Station2]\n"},
        {"[Area1]\r\n", "", key + "[Area1]\n"},
        {"[Station3]\r\n", "[Station3]\r\nMission1 = m02\r\nMission2 =\r\n", key + "[Station3] Mission2\n"},
        {"[Area1]\r\nMission1 = m01", "[Area1]\r\nMission1 = ", key + "[Area1] Mission1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.console);
        std::string text = save;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::strlen(c.from), c.to);
        testsupport::ScratchDirectory::WriteText(Scratch().Path() / "dat/save/save97.des", text);
        TheChapter().Uninstall();
        const testsupport::ExitOutcome out =
            testsupport::RunCapturingExit([&] { TheChapter().Install("dat\\save\\save97", 0, 1, 1); });
        EXPECT_TRUE(out.exited);
        EXPECT_EQ(out.console, c.console);
        StartAgain();
    }

    WriteDosText("dat\\story\\ch6.des",
                 "[Chapter]\nCode = 6\nArea = area1\nStartStation = st01\n\n[Station2]\nMission1 =\n");
    const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { InstallLater("ch6"); });
    EXPECT_TRUE(out.exited);
    EXPECT_EQ(out.console, "FILE KEY ERROR: dat\\story\\ch6.des [Station2] Mission1\n");
}

// A chapter description is data: a section that has a value of its own
// when absent may be left out (the credit stays as it was, the ship is
// intact). Cut short, it is named where it lacks what the game cannot go on
// without: the keys naming its area, its start station and its dialogue
// directory, a dialogue's name, and for a new game the ship the sections
// of its type and the keys read without a test. Installed as a later
// chapter (without the ship) it needs no ship.
TEST_F(ChapterTest, AChapterCutShortIsNamedWhereItLacksWhatTheGameNeeds)
{
    const std::string chapter = SavedText(Scratch(), fixturegen::kDemoChapter);
    const std::string key = "FILE KEY ERROR: dat\\story\\ch7.des ";
    const struct {
        const char* at;
        std::size_t inside;
        std::string withShip; // empty: installed
        std::string withoutShip;
    } cases[] = {
        {"Code = 1", 3, key + "[Chapter] Code\n", key + "[Chapter] Code\n"},
        {"StartStation", 5, key + "[Chapter] StartStation\n", key + "[Chapter] StartStation\n"},
        {"Dialogue3 = officer", 12, key + "[PendingDialogues] Dialogue3\n", key + "[PendingDialogues] Dialogue3\n"},
        {"[Global]", 0, key + "[Ship] type\n", ""},
        {"[ShipMounting1]", 0, key + "[ShipMounting1]\n", ""},
        {"sensor = 6146", 3, key + "[ShipMounting0] sensor\n", ""},
        {"torpedo1", 0, "", ""},
        {"FArm = ", 2, key + "[Defect] FArm\n", ""},
    };
    for (const auto& c : cases) {
        const std::size_t at = chapter.find(c.at);
        ASSERT_NE(at, std::string::npos) << c.at;
        SCOPED_TRACE(::testing::Message() << c.at << " +" << c.inside);
        testsupport::ScratchDirectory::WriteText(Scratch().Path() / "dat/story/ch7.des", chapter.substr(0, at + c.inside));
        for (const int withShip : {1, 0}) {
            const std::string& console = withShip ? c.withShip : c.withoutShip;
            TheChapter().Uninstall();
            const testsupport::ExitOutcome out =
                testsupport::RunCapturingExit([&] { TheChapter().Install("ch7", 1, withShip, withShip); });
            EXPECT_EQ(out.exited, !console.empty()) << withShip;
            EXPECT_EQ(out.console, console) << withShip;
            if (out.exited)
                StartAgain();
        }
    }
}

} // namespace

namespace {

TEST_F(ChapterTest, TheDemoConversationsSetTheirMessageFlagAndEndWithTheConsumingCode)
{
    InstallStory("ch1");
    for (const fixturegen::DemoDialogue& demo : fixturegen::DemoDialogues()) {
        SCOPED_TRACE(demo.name);
        DialogueTree tree;
        const std::string stem = "txt\\dia\\001\\" + demo.name;
        ASSERT_EQ(tree.Load((stem + ".dia").c_str()), 1);
        ASSERT_EQ(tree.LoadSentences((stem + ".sen").c_str()), 1);
        tree.Start();
        ASSERT_NE(tree.CurrentText(), nullptr);
        EXPECT_EQ(*tree.CurrentText(), (demo.person + " speaks.").c_str());
        ASSERT_EQ(tree.CollectOptions(), 1);
        StoryFlags::Instance().Clear(demo.flag);
        EXPECT_EQ(tree.ChooseOption(0), demo.flag);
        EXPECT_EQ(StoryFlags::Instance().Test(demo.flag), 1);
        EXPECT_EQ(tree.EndCode(), Chapter::ConsumedCode);
    }
}

// The game's story (tools/fixturegen/GameStory.h) over the demo story's
// stations, in order and in other orders a player can take it, which meet
// each of its branches. Each step is a place the game asks for a
// conversation (a station's pulled one on its map, its notebook's, a
// room's own, a person's, with the person's sex), the talk found there
// held to its end as the player holds it (its tree played sentence by
// sentence, the one answer offered chosen), after a mission flown on the
// way there as the game flies it (taken from its station or the area,
// counted won, the game saved and its chapter installed again from that
// save, as the return from a mission does). After every step the
// task book holds the step's tasks, worked out by hand, and each of them
// is one the player can do then: a mission's while it waits unflown, a
// report's while the person reported to is there, the look for work while
// Mira is.
TEST_F(ChapterTest, TheTaskBookHoldsWhatThePlayerCanDoNextInOrderAndOutOfIt)
{
    fixturegen::DataSet game;
    fixturegen::AddStoryPersons(game);
    game.Add(fixturegen::kDemoTasks, fixturegen::DosText(fixturegen::GameTasksText()));
    const std::vector<std::uint8_t> demo = fixturegen::DosText(fixturegen::DemoChapterText());
    game.Add(fixturegen::kDemoChapter,
             fixturegen::TextBytes(fixturegen::GameChapterText(std::string(demo.begin(), demo.end()))));
    WriteData(game);
    namespace r = fixturegen::storyroad;
    constexpr std::int32_t F = PersonSlot::Female, M = PersonSlot::Male, Any = PersonSlot::AnySex;
    struct Place {
        const char* station;
        StoryCondition position;
        std::int32_t sex;
    };
    // Where the game asks: the pulled conversation on a station's map (room
    // 0, person 20), a room's own (person 20), the notebook's (person 99),
    // the persons of the rooms.
    const Place nereus{"st01", {1, 1, 0, 20}, Any}, barkeeper{"st01", {1, 1, 1, 1}, M},
        mira{"st01", {1, 1, 1, 2}, F}, nereusBook{"st01", {1, 1, 0, 99}, Any}, triton{"st02", {1, 2, 0, 20}, Any},
        office{"st02", {1, 2, 1, 20}, Any}, officer{"st02", {1, 2, 1, 1}, M}, tritonBook{"st02", {1, 2, 0, 99}, Any},
        okeanosDock{"st03", {1, 3, 1, 1}, M}, lab{"st03", {1, 3, 2, 1}, F}, okeanosBook{"st03", {1, 3, 0, 99}, Any};
    struct Step {
        const char* flown; // the mission flown on the way to the place, or none
        Place place;
        const char* talk;  // the conversation found there, "" none
        std::vector<std::int32_t> tasks;
    };
    const std::vector<std::int32_t> work = {r::LookForWorkTask}, field = {r::WreckFieldTask},
                                    report = {r::ReportToOfficerTask}, canyon = {r::CanyonTask},
                                    captain = {r::ReportToCaptainTask};
    const struct {
        const char* name;
        std::vector<Step> steps;
    } orders[] = {
        {"the road in order",
         {{nullptr, nereus, "dockhand", work},
          {nullptr, mira, "mira", field},
          {"m01", triton, "guard", report},
          {nullptr, office, "", report}, // the welcome, never heard, went with the guard's talk
          {nullptr, tritonBook, "news", report},
          {nullptr, officer, "officer2", canyon},
          {"m02", okeanosBook, "harbour", captain},
          {nullptr, lab, "vela", captain},
          {nullptr, okeanosDock, "captain", captain}}},
        {"Triton before the bar, its officer before its news, the canyon's way back to Nereus",
         {{nullptr, nereus, "dockhand", work},
          {nullptr, triton, "welcome", work},
          {nullptr, office, "", work},
          {nullptr, officer, "", work},
          {nullptr, tritonBook, "", work},
          {nullptr, mira, "mira", field},
          {"m01", triton, "guard", report},
          {nullptr, officer, "officer2", canyon},
          {nullptr, tritonBook, "news", canyon},
          {"m02", nereusBook, "harbour", captain},
          {nullptr, barkeeper, "barkeep", captain}}},
        {"the wreck field's way back to Nereus, Okeanos before the canyon, the canyon's way to Triton",
         {{nullptr, nereus, "dockhand", work},
          {nullptr, mira, "mira", field},
          {"m01", nereusBook, "news", report},
          {nullptr, triton, "guard", report},
          {nullptr, tritonBook, "", report},
          {nullptr, officer, "officer2", canyon},
          {nullptr, okeanosBook, "", canyon},
          {nullptr, okeanosDock, "", canyon},
          {nullptr, lab, "vela", canyon},
          {"m02", tritonBook, "harbour", captain}, // the guard's talk held, none pulls the player
          {nullptr, officer, "officer", captain},
          {nullptr, okeanosDock, "captain", captain}}},
    };
    // Whether the player can do the task now: the mission a task names
    // waits unflown at its station or in the area; a report's person is
    // there.
    const auto canDo = [&](std::int32_t code) {
        const std::string mission = TheChapter().GetTaskMission(code).CStr();
        if (!mission.empty()) {
            if (TheChapter().HasSuccessMission(mission.c_str()))
                return false;
            for (int i = 0; i < StationOf("st02")->MissionCount(); ++i)
                if (mission == StationOf("st02")->MissionAt(i).Name().CStr())
                    return true;
            for (std::int32_t i = 0; i < TheGame().CurrentArea()->MissionCount(); ++i)
                if (mission == TheGame().CurrentArea()->MissionAt(i)->Name().CStr())
                    return true;
            return false;
        }
        const char* person = code == r::LookForWorkTask       ? "mira"
                             : code == r::ReportToOfficerTask ? "officer2"
                             : code == r::ReportToCaptainTask ? "captain"
                                                              : "";
        return TheChapter().FindPending(person) != nullptr;
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        InstallStory("ch1");
        std::string station;
        std::vector<StoryCondition> visited;
        for (const Step& step : order.steps) {
            SCOPED_TRACE(::testing::Message() << step.place.station << " " << step.talk);
            if (step.flown != nullptr) {
                const std::string flown = step.flown;
                std::unique_ptr<Mission> mission = flown == "m01" ? StationOf("st02")->TakeMission()
                                                                  : TheGame().CurrentArea()->TakeMission();
                ASSERT_NE(mission, nullptr);
                ASSERT_EQ(mission->Name(), step.flown);
                TheChapter().AddSuccessMission(step.flown);
                ASSERT_EQ(TheGame().SaveGame("dat\\save\\save99.des", "autosave"), 1);
                TheChapter().Uninstall();
                TheChapter().Install("dat\\save\\save99", 0, 1, 1);
                station.clear();
                visited.clear();
            }
            if (station != step.place.station) {
                // The last station is left: its temporary locks go.
                for (const StoryCondition& position : visited)
                    TheChapter().UnlockPosition(position);
                visited.clear();
                station = step.place.station;
            }
            visited.push_back(step.place.position);
            TheGame().SetCurrentStation(StationOf(step.place.station));
            PersonSlot slot;
            slot.position = step.place.position;
            slot.sex = step.place.sex;
            slot.dialogue = TheChapter().FindPersonDialogue(slot);
            ASSERT_EQ(slot.dialogue != nullptr ? std::string(slot.dialogue->name.CStr()) : std::string(), step.talk);
            if (slot.dialogue != nullptr) {
                DialogueTree tree;
                const std::string stem = std::string(TheChapter().DialogueDirectory().CStr()) + step.talk;
                ASSERT_EQ(tree.Load((stem + ".dia").c_str()), 1);
                ASSERT_EQ(tree.LoadSentences((stem + ".sen").c_str()), 1);
                tree.Start();
                while (tree.CurrentNode() != nullptr) {
                    ASSERT_NE(tree.CurrentText(), nullptr);
                    if (tree.CollectOptions() == 0)
                        break;
                    ASSERT_EQ(tree.OfferedCount(), 1);
                    tree.ChooseOption(0);
                }
                TheChapter().DialogueWasUsed(slot, tree.EndCode());
            }
            EXPECT_EQ(Tasks(), step.tasks);
            // (The captain's chapter 2 takes chapter 1's tasks away.)
            if (StationOf(step.place.station)->Result() < 200) {
                for (const std::int32_t code : Tasks())
                    EXPECT_TRUE(canDo(code)) << "task " << code;
            }
        }
        // The captain's answer installs chapter 2.
        if (std::string(order.steps.back().talk) == "captain") {
            EXPECT_EQ(StationOf("st03")->Result(), 202);
        }
    }
}

TEST_F(ChapterTest, StoryMissionsGoToStationsAndTheAreaWhileThereIsRoom)
{
    InstallStory("ch1");
    Game& game = TheGame();
    // A station the area lacks: success without effect.
    EXPECT_EQ(game.AddStationMission("m01", 9), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(game.AddStationMission("m02", 1), 1);
    EXPECT_EQ(game.AddStationMission("m01", 1), 0);
    EXPECT_EQ(StationOf("st01")->MissionCount(), 4);
    EXPECT_EQ(StationOf("st01")->MissionAt(3).Name(), "m02");
    // The area holds m01 already: three more, then refused.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(game.AddAreaMission("m02"), 1);
    EXPECT_EQ(game.AddAreaMission("m01"), 0);
    EXPECT_EQ(game.CurrentArea()->MissionCount(), 4);
    TheChapter().Uninstall();
    EXPECT_EQ(game.AddAreaMission("m01"), 0); // no area
    EXPECT_EQ(game.AddStationMission("m01", 1), 1);
}

} // namespace

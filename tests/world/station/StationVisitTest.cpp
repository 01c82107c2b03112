// A station visit step by step on the demo set: the pulled dialogues that
// open their room (or cannot), the room window's place and the map's labels
// beside it, the dock without a departure film, the persons' buttons after
// their conversations, and the game's barkeeper and dock hand before and
// after Mira.
#include "world/station/Station.h"

#include "desktop/game/Game.h"
#include "desktop/gui/FramedWindow.h"
#include "base/containers/RingBuffer.h"
#include "display/windows/MouseArea.h"
#include "display/windows/WindowSystem.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/world/StoryFixture.h"
#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/DialogueFixtures.h"
#include "tools/fixturegen/GameStory.h"
#include "tools/fixturegen/StoryData.h"
#include "trade/items/ItemCatalogue.h"
#include "world/dialogue/DialogueWindow.h"
#include "world/notebook/Notebook.h"
#include "world/station/Room.h"
#include "world/story/Chapter.h"
#include "world/story/DialogueDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class StationVisitTest : public storytest::StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        WindowSystem::Instance().SetVideoMode(7);
        InstallStory();
    }
    // A pending dialogue of the room's own kind (person 20) at the position.
    void AddPulled(const std::string& name, const std::string& position)
    {
        WriteDosText(std::string(fixturegen::kDemoDialogueDirectory) + name + ".des",
                     "[Person]\nType = SMALLTALK\nName = Pulled\nSex = any\nPosition = " + position + "\n");
        ASSERT_EQ(TheChapter().AddDialogue(name.c_str()), 1);
    }
    // The conversation files of the chapter's dialogue of the name: node 1
    // says sentence 1 and offers sentence 2, which ends the conversation
    // with the end code (a target t below 0 ends it with -t - 10).
    void WriteConversation(const std::string& name, std::int32_t endCode)
    {
        fixturegen::NodeFields node;
        node.id = 1;
        node.options[0].text = 2;
        node.options[0].target = -endCode - 10;
        std::string stem = std::string(TheChapter().DialogueDirectory().CStr()) + name;
        for (char& c : stem)
            if (c == '\\')
                c = '/';
        testsupport::ScratchDirectory::WriteBytes(Scratch().Path() / (stem + ".dia"), fixturegen::DialogueFile({node}));
        testsupport::ScratchDirectory::WriteText(Scratch().Path() / (stem + ".sen"),
                                                 fixturegen::SentenceFile({{1, "Hello."}, {2, "Goodbye."}}));
    }
    Station& Visit(const char* key)
    {
        Station* station = StationOf(key);
        TheGame().SetCurrentStation(station);
        station->Enter(TheGame());
        station->BeginRun();
        return *station;
    }
    void EndVisit(Station& station)
    {
        station.EndRun();
        station.Leave();
    }
    // Nereus's visit with its dock (room 2) open, the dock without its
    // departure film.
    Station& VisitDockWithoutFilms()
    {
        WriteDosText("dat\\world\\r0102.des",
                     "[Room]\nBackGround = r0102\nSound = room1\nVolume = 80\nType = DOCK\n\n"
                     "[Dock]\nArrow = TopLeft\nX = 300\nY = 200\nName = Departure\nSound = dock\nVolume = 100\nRate = 0\n");
        InstallStory();
        EXPECT_EQ(TheChapter().RemoveDialogue("dockhand"), 1);
        Station& station = Visit("st01");
        station.EnterRoom(1);
        return station;
    }
    // A click on the dock label's middle 0.2 s from now, and one at (x, y)
    // of the monitor 2 s from now; the time now.
    double ClickDockThenMonitor(Room& dock, int x, int y)
    {
        const Rect& text = dock.DockLabel().GetTextRect();
        FramedWindow& window = *dock.Window();
        const double now = Seconds();
        Mouse().Click(static_cast<std::uint64_t>((now + 0.2) * 1e6),
                      window.X1() + FramedWindow::FrameLeft + text.X1() + text.Width() / 2,
                      window.Y1() + FramedWindow::FrameTop + text.Y1() + text.Height() / 2);
        Mouse().Click(static_cast<std::uint64_t>((now + 2.0) * 1e6), x, y);
        return now;
    }
};

TEST_F(StationVisitTest, APulledDialogueOpensItsRoomUnlessTheStationLacksIt)
{
    struct Case {
        const char* position;
        int room; // the room opened (0-based), -1 none
        const char* console = ""; // the program's end, naming the room's section
    } const cases[] = {
        {"1/1/2/20", 1}, {"1/1/1/20", 0},
        // Room 0, a room beyond the table and a room of any station name no
        // room of this station's description: the dialogue is released and
        // stays pending, the map stays in front.
        {"1/1/0/20", -1}, {"1/1/9/20", -1}, {"1/0/3/20", -1},
        // A room of this station its description holds no section for (the
        // file was cut before it): named, where the visit stood still (the
        // conversation comes during the visit, as one a conversation adds:
        // the visit's beginning names one there before). The section named
        // is the first of the rooms the description lacks, from which on
        // none is read.
        {"1/1/3/20", -1, "FILE KEY ERROR: dat\\world\\st01.des [Room3]\n"},
        {"0/1/8/20", -1, "FILE KEY ERROR: dat\\world\\st01.des [Room3]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        InstallStory();
        ASSERT_EQ(TheChapter().RemoveDialogue("dockhand"), 1);
        Station* visited = &Visit("st01");
        AddPulled("pulled", c.position);
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { visited->Step(); });
        EXPECT_EQ(out.console, c.console);
        if (out.exited) {
            // The program's end took the game, with its area and the visit.
            EXPECT_EQ(out.code, 0);
            StartAgain();
            WindowSystem::Instance().SetVideoMode(7);
            continue;
        }
        Station& station = *visited;
        Room* expected = c.room >= 0 ? &station.RoomAt(c.room) : nullptr;
        EXPECT_EQ(station.CurrentRoom(), expected);
        DialogueDescription* pending = TheChapter().FindPending("pulled");
        ASSERT_NE(pending, nullptr);
        if (c.room < 0) {
            EXPECT_EQ(pending->inUse, 0);
            EXPECT_EQ(station.ExitFlag(), 0);
        }
        EndVisit(station);
    }
}

// A conversation the story offers now (a story or a small talk whose
// preconditions hold) placed at a station of the area, a room of the
// station or a person of the room that the descriptions hold no section
// for: each one was cut before it, and the conversation could never be
// held. The visit of Nereus (the station) or its bar (the room) ends the
// program naming the description and the first section of the list it
// lacks (the area holds three stations, Nereus two rooms, its bar two
// persons). Conversations not offered now, wildcards, notebook messages,
// other areas and codes beyond the tables name no section.
TEST_F(StationVisitTest, AConversationPlacedWhereNoSectionIsNamesTheSection)
{
    struct Case {
        const char* type;
        const char* position;
        const char* condition; // a precondition section, or empty
        const char* console;   // empty: the bar opens
    } const cases[] = {
        {"STORY", "1/5/1/1", "", "FILE KEY ERROR: dat\\world\\area1.des [Station4]\n"},
        {"SMALLTALK", "0/4/2/1", "", "FILE KEY ERROR: dat\\world\\area1.des [Station4]\n"},
        {"STORY", "1/1/3/1", "", "FILE KEY ERROR: dat\\world\\st01.des [Room3]\n"},
        {"STORY", "1/1/1/3", "", "FILE KEY ERROR: dat\\world\\r0101.des [Person3]\n"},
        {"SMALLTALK", "1/1/1/8", "", "FILE KEY ERROR: dat\\world\\r0101.des [Person3]\n"},
        {"STORY", "1/1/3/1", "[PreCondition1]\nType = MISSION\nName = m09\n", ""},
        {"SUPERSMALLTALK", "1/1/1/3", "", ""},
        {"STORY", "2/5/1/1", "", ""},
        {"STORY", "1/9/1/1", "", ""},
        {"STORY", "1/0/3/1", "", ""},
        {"STORY", "1/5/0/99", "", ""},
        {"STORY", "1/1/1/9", "", ""},
        {"STORY", "1/2/1/3", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.position);
        InstallStory();
        WriteDosText(std::string(fixturegen::kDemoDialogueDirectory) + "placed.des",
                     std::string("[Person]\nType = ") + c.type + "\nName = Placed\nSex = any\nPosition = " +
                         c.position + "\n\n" + c.condition);
        ASSERT_EQ(TheChapter().AddDialogue("placed"), 1);
        Station* visited = nullptr;
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] {
            visited = &Visit("st01");
            visited->EnterRoom(0);
        });
        EXPECT_EQ(out.console, c.console);
        if (out.exited) {
            EXPECT_EQ(out.code, 0);
            StartAgain();
            WindowSystem::Instance().SetVideoMode(7);
            continue;
        }
        EXPECT_EQ(visited->CurrentRoom(), &visited->RoomAt(0));
        visited->LeaveRoom();
        EndVisit(*visited);
    }
}

// A station the area's description holds a section for, whose key names a
// station the table holds already, adds none: a conversation the story
// offers there (Triton's guard) is named with that section's key, not as a
// section the area lacks.
TEST_F(StationVisitTest, AStationSectionWhoseKeyIsGivenTwiceIsNamedWithItsKey)
{
    WriteDosText("dat\\world\\area1.des",
                 "[Area]\nCode = 1\n\n[Map]\nName = map1\n\n[Station1]\nName = st01\n\n[Station2]\nName = st01\n\n"
                 "[Station3]\nName = st03\n");
    const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] {
        InstallStory();
        Visit("st01");
    });
    EXPECT_TRUE(out.exited);
    EXPECT_EQ(out.console, "FILE KEY ERROR: dat\\world\\area1.des [Station2] Name\n");
    StartAgain();
}

TEST_F(StationVisitTest, AClickedRoomOpensFirstAndAPulledDialogueOfAnotherRoomWaitsUntilItIsLeft)
{
    // A click on the bar's label (room 1) and a pending pulled dialogue in
    // the same step: the bar opens. The bar's own dialogue starts there on
    // its next step; the dock's (room 2) waits, free, until the bar is left.
    struct Case {
        const char* position;
        bool bars;
    } const cases[] = {{"1/1/1/20", true}, {"1/1/2/20", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        InstallStory();
        ASSERT_EQ(TheChapter().RemoveDialogue("dockhand"), 1);
        AddPulled("pulled", c.position);
        WriteConversation("pulled", 0);
        Station& station = Visit("st01");
        FramedWindow& map = *station.Window();
        map.Events().Put(map.FindWidget(0));
        station.Step();
        Room& bar = station.RoomAt(0);
        ASSERT_EQ(station.CurrentRoom(), &bar);
        station.Step();
        DialogueDescription* pending = TheChapter().FindPending("pulled");
        ASSERT_NE(pending, nullptr);
        EXPECT_EQ(bar.ScreenState(), c.bars ? Room::RoomTalk : Room::Idle);
        EXPECT_EQ(pending->inUse, c.bars ? 1 : 0);
        if (!c.bars) {
            // Leaving the bar: the step that closes it opens the dock.
            bar.Window()->Events().Put(bar.Window()->FindWidget(Room::ExitId));
            station.Step();
            EXPECT_EQ(station.CurrentRoom(), &station.RoomAt(1));
        }
        EndVisit(station);
    }
}

TEST_F(StationVisitTest, AStationWithoutRoomsShowsItsMapAndTheNotebook)
{
    // Chapter 9's start station, Proteus, has no rooms.
    InstallStory("ch9");
    Station& station = Visit("st04");
    ASSERT_EQ(station.RoomCount(), 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(station.Step());
        RunFor(0.05);
    }
    EXPECT_EQ(station.CurrentRoom(), nullptr);
    ASSERT_NE(station.GetNotebook(), nullptr);
    EXPECT_NE(station.GetNotebook()->IconWindow(), nullptr);
    EXPECT_EQ(station.GetNotebook()->IconEnabled(), 1);
    EXPECT_EQ(station.Window()->Owner(), &WindowSystem::Instance());
    // Proteus has no SFV file: no SFV sample, and the visit goes on.
    EXPECT_EQ(station.SfvSample(), nullptr);
    EndVisit(station);
}

TEST_F(StationVisitTest, ARoomWindowIsPlacedBesideItsLabelWithinTheScreen)
{
    struct Case {
        Rect box;
        int width, height, x, y;
    } const cases[] = {
        {Rect(300, 200, 340, 214), 200, 100, 200, 150},
        {Rect(10, 10, 50, 24), 200, 100, 16, 16},     // at least 16
        {Rect(600, 450, 640, 464), 200, 100, 424, 364}, // at most 624 - width, 464 - height
        {Rect(300, 200, 340, 214), 640, 480, -16, -16}, // too large: the last bound wins
    };
    for (const Case& c : cases) {
        int x = 0, y = 0;
        Room::Place(c.box, c.width, c.height, x, y);
        EXPECT_EQ(x, c.x) << c.box.X1();
        EXPECT_EQ(y, c.y) << c.box.X1();
    }
}

TEST_F(StationVisitTest, AnOpenRoomHidesAStationsLabelWhollyOrLeavesItWhole)
{
    // The room window lies over the station map, whose labels stay drawn
    // beneath it: a label that the window covers only in part shows a piece
    // of its text beside the frame (once the right stroke of Dock's "k",
    // a stray "<" right of Nereus's bar). In every room of every station,
    // each label of the map lies wholly under the room's window or wholly
    // beside it (the station's map is the whole screen, its labels in
    // screen places; the window's rectangle is its frame's).
    for (int n = 1; n <= 3; ++n) {
        for (int r = 0; r < fixturegen::DemoRoomCount(n); ++r) {
            InstallStory();
            ASSERT_EQ(TheChapter().RemoveDialogue("dockhand"), 1);
            Station& station = Visit(fixturegen::DemoStationName(n).c_str());
            ASSERT_EQ(station.Window()->X1(), 0);
            ASSERT_EQ(station.Window()->Y1(), 0);
            station.EnterRoom(r);
            ASSERT_EQ(station.CurrentRoom(), &station.RoomAt(r));
            const Rect& window = *station.RoomAt(r).Window();
            for (int k = 0; k < station.RoomCount(); ++k) {
                const Rect& box = station.RoomAt(k).MapLabel().GetBox();
                const bool under = box.X1() >= window.X1() && box.X2() <= window.X2() && box.Y1() >= window.Y1() &&
                                   box.Y2() <= window.Y2();
                const bool beside = window.Intersects(box) == 0;
                EXPECT_TRUE(under || beside)
                    << fixturegen::DemoStationTitle(n) << ", room " << r + 1 << " open: the label of room " << k + 1
                    << " (" << box.X1() << ", " << box.Y1() << ") - (" << box.X2() << ", " << box.Y2()
                    << ") is cut by the window (" << window.X1() << ", " << window.Y1() << ") - (" << window.X2()
                    << ", " << window.Y2() << ")";
            }
            EndVisit(station);
        }
    }
}

TEST_F(StationVisitTest, ADockWithoutFilmsGoesStraightToTheMonitor)
{
    Station& station = VisitDockWithoutFilms();
    Room& dock = station.RoomAt(1);
    ASSERT_EQ(dock.FilmCount(), 0);
    ASSERT_EQ(dock.ScreenState(), Room::Idle);
    // The dock label, then the monitor's cancel button (below Triton and
    // the mission m01: 113 + 71, half a line down).
    const double now = ClickDockThenMonitor(dock, 320, 113 + 71 + 5);
    bool departed = false;
    while (Seconds() < now + 4.0 && station.CurrentRoom() != nullptr) {
        station.Step();
        departed = departed || dock.ScreenState() == Room::Departure;
        RunFor(0.01);
    }
    EXPECT_TRUE(departed);
    EXPECT_EQ(dock.ScreenState(), Room::Idle) << "the monitor was shown and cancelled";
    EXPECT_EQ(station.ExitFlag(), 0);
    EXPECT_EQ(station.Result(), -1);
    EndVisit(station);
}

TEST_F(StationVisitTest, TheStepThatChoosesADestinationEntersNoOtherRoom)
{
    // In the dock without its departure film, a dialogue that pulls the
    // player into the other room becomes pending (as a conversation there
    // could add it).
    Station& station = VisitDockWithoutFilms();
    Room& dock = station.RoomAt(1);
    AddPulled("pulled", "1/1/1/20");
    // The dock label, then Triton, the monitor's first entry (its window's
    // content starts at y 113, the first entry a sixth of 180 lower).
    const double now = ClickDockThenMonitor(dock, 320, 113 + 30 + 5);
    bool going = true;
    while (Seconds() < now + 4.0 && going) {
        going = station.Step();
        RunFor(0.01);
    }
    ASSERT_FALSE(going);
    EXPECT_EQ(station.ExitFlag(), 1);
    EXPECT_EQ(station.Result(), 0);
    // The visit ended with the dock left; the pulled dialogue was not
    // looked for, and waits, free, for the next idle pass of a visit.
    EXPECT_EQ(station.CurrentRoom(), nullptr);
    DialogueDescription* pending = TheChapter().FindPending("pulled");
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->inUse, 0);
    EndVisit(station);
}

TEST_F(StationVisitTest, TheDockManDropsTheEventsBehindHisClickTheWeaponManDoesNot)
{
    // Both men open the station's depot; only the dock man's click drops the
    // events queued behind it in the room's window (here the exit button's).
    // Closing the depot drops what is left there either way.
    struct Case {
        const char* station;
        int room;
        std::int32_t id;
        std::uint32_t queuedAfter; // events left in the room window's queue
    } const cases[] = {
        {"st01", 1, Room::DockManId, 0},
        {"st02", 1, Room::WeaponManId, 1},
    };
    // The depot shows the player's ship with its turning films.
    InitThingMovies();
    TheGame().CreateShip();
    for (const Case& c : cases) {
        InstallStory();
        ASSERT_EQ(TheChapter().RemoveDialogue("dockhand"), 1);
        ASSERT_EQ(TheChapter().RemoveDialogue("guard"), 1);
        Station& station = Visit(c.station);
        station.EnterRoom(c.room);
        Room& room = station.RoomAt(c.room);
        FramedWindow& window = *room.Window();
        window.Events().Put(window.FindWidget(c.id));
        window.Events().Put(window.FindWidget(Room::ExitId));
        EXPECT_EQ(room.Run(), 0) << c.station;
        EXPECT_EQ(room.ScreenState(), Room::DepotOpen) << c.station;
        EXPECT_EQ(window.Events().Count(), c.queuedAfter) << c.station;
        EndVisit(station);
    }
}

TEST_F(StationVisitTest, AConsumedPersonLosesHisLabelButtonAnotherKeepsHis)
{
    // Nereus's bar with two more persons: the first of them has a small
    // talk that ends with the consuming code 99991, the second one that
    // ends with 0 (each tree: node 1 says sentence 1 and offers sentence 2,
    // whose target -t ends the conversation with the code -t - 10).
    const std::string roomName = fixturegen::DemoRoomName(1, 1);
    std::string roomText = fixturegen::DemoRoomText(1, 1);
    int persons = 0;
    for (std::size_t at = roomText.find("[Person"); at != std::string::npos; at = roomText.find("[Person", at + 1))
        ++persons;
    for (int p = persons + 1; p <= persons + 2; ++p)
        roomText += "\n[Person" + std::to_string(p) + "]\nSex = m\nArrow = TopRight\nX = 40\nY = " +
                    std::to_string(40 + 30 * (p - persons)) + "\n";
    WriteDosText("dat\\world\\" + roomName + ".des", roomText);
    InstallStory();
    Station& nereus = *StationOf(fixturegen::DemoStationName(1).c_str());
    Room& bar = nereus.RoomAt(0);
    ASSERT_EQ(bar.PersonCount(), persons + 2);
    struct Talk {
        const char* name;
        std::int32_t endCode;
        bool consumed;
    } const talks[] = {{"consumed", 99991, true}, {"kept", 0, false}};
    for (int t = 0; t < 2; ++t) {
        const StoryCondition& position = bar.PersonAt(persons + t).slot.position;
        WriteDosText(std::string(TheChapter().DialogueDirectory().CStr()) + talks[t].name + ".des",
                     std::string("[Person]\nType = SMALLTALK\nName = Talker\nSex = M\nPosition = ") +
                         position.Format() + "\n");
        WriteConversation(talks[t].name, talks[t].endCode);
        ASSERT_EQ(TheChapter().AddDialogue(talks[t].name), 1);
    }

    Station& station = Visit(fixturegen::DemoStationName(1).c_str());
    station.EnterRoom(0);
    FramedWindow& window = *bar.Window();
    const auto runUntil = [&](auto done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            ASSERT_EQ(bar.Run(), 0);
            RunFor(0.01);
        }
        ASSERT_TRUE(done());
    };
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(talks[t].name);
        const std::int32_t id = Room::FirstPersonId + persons + t;
        ASSERT_NE(window.FindWidget(id), nullptr);
        // The person's label, then a press on the answer and one on the
        // continue mark.
        window.Events().Put(window.FindWidget(id));
        ASSERT_EQ(bar.Run(), 0);
        ASSERT_EQ(bar.ScreenState(), Room::PersonTalk);
        DialogueWindow& talk = *bar.Conversation();
        auto& answers = *static_cast<MouseArea*>(talk.GetWindow()->FindWidget(DialogueWindow::AnswerAreaId));
        runUntil([&] { return talk.GetState() == DialogueWindow::Answers; });
        RunFor(0.3);
        answers.LeftDown(10, 2);
        runUntil([&] { return talk.GetState() == DialogueWindow::Ended; });
        answers.LeftDown(10, 2);
        runUntil([&] { return bar.ScreenState() == Room::Idle; });
        // Consumed: the dialogue and the person's button are gone; ended
        // otherwise: both stay.
        EXPECT_EQ(TheChapter().FindPending(talks[t].name) == nullptr, talks[t].consumed);
        EXPECT_EQ(window.FindWidget(id) == nullptr, talks[t].consumed);
        EXPECT_EQ(bar.PersonAt(persons + t).slot.dialogue == nullptr, talks[t].consumed);
    }
    EndVisit(station);
}

TEST_F(StationVisitTest, TheBarkeeperAndTheDockHandSendThePilotToMiraOnlyUntilSheHasGivenHerMission)
{
    // The game's persons over the demo story at Nereus: the barkeeper
    // (person 1 of the bar) and the dock hand (the dock's own
    // conversation), each talked to alone, or after Mira (person 2 of the
    // bar) in the same stay: the barkeeper with the bar held open between
    // them as a player keeps it, the dock hand once the bar is left.
    fixturegen::DataSet persons;
    fixturegen::AddStoryPersons(persons);
    WriteData(persons);
    struct Case {
        const char* name;    // the person's dialogue
        int room;            // 0 the bar, 1 the dock
        int person;          // his button in the room, -1 the room's own conversation
        bool miraFirst;
        const char* greeting; // his first line
        const char* said;     // a line he says
        const char* notSaid;  // a piece no line or answer of his holds
    } const cases[] = {
        {"barkeep", 0, 0, false, "The first drink is on the house, pilot.",
         "Mira, at the table over there, is looking for one.", "took her job"},
        {"barkeep", 0, 0, true, "The first drink is on the house, pilot.",
         "Mira says you took her job on the lane to Triton. The next drink is on me too.", "looking for"},
        {"dockhand", 1, -1, false, "Welcome to Nereus. The dock man over there sells guns.",
         "Mira, in the bar, has work for a pilot.", "given me work"},
        {"dockhand", 1, -1, true, "Welcome to Nereus. The dock man over there sells guns.",
         "Then her wreck field waits: take off here and choose Triton on the monitor.", "has work"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.miraFirst ? " after Mira" : " alone"));
        InstallStory();
        // The dock hand's talk pulls the player into the dock only from the
        // station's map, which this visit never steps: it waits unheard
        // while the barkeeper is talked to.
        Station& station = Visit(fixturegen::DemoStationName(1).c_str());
        const auto runUntil = [&](Room& room, auto done) {
            for (int i = 0; i < 400 && !done(); ++i) {
                ASSERT_EQ(room.Run(), 0);
                RunFor(0.01);
            }
            ASSERT_TRUE(done());
        };
        // A talk as the player holds it: the person's label (or, for the
        // room's own conversation, the room's first step), each sentence
        // and the answers it offers as the window shows them, a press on
        // the first answer, and at the end one on the continue mark. Every
        // text shown, sentences and answers, in order.
        const auto talk = [&](Room& room, int person, std::vector<std::string>& shown) {
            FramedWindow& window = *room.Window();
            if (person >= 0) {
                ASSERT_NE(window.FindWidget(Room::FirstPersonId + person), nullptr);
                window.Events().Put(window.FindWidget(Room::FirstPersonId + person));
            }
            ASSERT_EQ(room.Run(), 0);
            ASSERT_EQ(room.ScreenState(), person >= 0 ? Room::PersonTalk : Room::RoomTalk);
            DialogueWindow& dialogue = *room.Conversation();
            auto& answers =
                *static_cast<MouseArea*>(dialogue.GetWindow()->FindWidget(DialogueWindow::AnswerAreaId));
            for (;;) {
                runUntil(room, [&] {
                    return dialogue.GetState() == DialogueWindow::Answers ||
                           dialogue.GetState() == DialogueWindow::Ended;
                });
                if (dialogue.GetState() == DialogueWindow::Ended)
                    break;
                shown.emplace_back(dialogue.CurrentText()->CStr());
                const int offered = dialogue.CollectOptions();
                ASSERT_EQ(offered, 1) << shown.back();
                shown.emplace_back(dialogue.OfferedText(0)->CStr());
                RunFor(0.3);
                answers.LeftDown(10, 2);
                runUntil(room, [&] { return dialogue.GetState() != DialogueWindow::Answers; });
            }
            answers.LeftDown(10, 2);
            runUntil(room, [&] { return room.ScreenState() == Room::Idle; });
        };
        std::vector<std::string> mira, his;
        if (c.miraFirst) {
            station.EnterRoom(0);
            talk(station.RoomAt(0), 1, mira);
            ASSERT_FALSE(mira.empty());
            EXPECT_EQ(mira.front().rfind("A freighter broke apart", 0), 0u) << mira.front();
        }
        if (station.CurrentRoom() != &station.RoomAt(c.room)) {
            station.LeaveRoom();
            station.EnterRoom(c.room);
        }
        talk(station.RoomAt(c.room), c.person, his);
        ASSERT_FALSE(his.empty());
        EXPECT_EQ(his.front(), c.greeting);
        EXPECT_NE(std::find(his.begin(), his.end(), c.said), his.end());
        for (const std::string& text : his)
            EXPECT_EQ(text.find(c.notSaid), std::string::npos) << text;
        // Either way his talk ends as a small talk does: he has nothing
        // more to say in this visit (the barkeeper's drink is on the
        // house).
        EXPECT_EQ(TheChapter().FindPending(c.name), nullptr);
        EndVisit(station);
    }
}

} // namespace

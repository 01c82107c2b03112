// The work of the game loop's states on the demo story: missions started
// from a station and from the area, chapter installs, loads and the return
// from a mission with fight's result files, the station visit itself faked.
#include "desktop/game/DesktopStates.h"

#include "desktop/game/Game.h"
#include "mission/shared/HandOverKeys.h"
#include "mission/shared/Mission.h"
#include "platform/files/FileSystem.h"
#include "tests/desktop/game/GameFixture.h"
#include "tests/support/ExitCapture.h"
#include "trade/items/ItemCodes.h"
#include "trade/ship/Thing_Ship.h"
#include "world/autopilot/StationList.h"
#include "world/station/Area.h"
#include "world/station/Station.h"
#include "world/story/Chapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using desktoptest::GameTest;
using desktoptest::Golden;

namespace {

// The states with the station visit faked: it records the station and the
// arrival, whether save98 existed during the visit, and leads on to 42.
class VisitProbe : public DesktopStates {
public:
    std::vector<std::string> visits;
    bool autosaveDuringVisit = false;

protected:
    std::int32_t VisitStation(Game& game, std::int32_t arrival) override
    {
        const Station* station = game.CurrentStation();
        visits.push_back(std::string(game.CurrentArea()->KeyOf(station).CStr()) + " arrival " +
                         std::to_string(arrival));
        autosaveDuringVisit = platform::FileSystem::Instance().CanOpen("dat\\save\\save98.des");
        return 42;
    }
};

std::vector<std::int32_t> Codes(const ItemList& list)
{
    std::vector<std::int32_t> codes;
    for (std::uint32_t i = 0; i < list.Count(); ++i)
        for (std::int32_t n = 0; n < list.At(i).count; ++n)
            codes.push_back(list.At(i).code);
    return codes;
}

class DesktopStatesTest : public GameTest {
protected:
    void Expect(StateOutcome outcome, bool ends, std::int32_t value)
    {
        EXPECT_EQ(outcome.ends, ends);
        EXPECT_EQ(outcome.value, value);
    }
    VisitProbe states;
};

TEST_F(DesktopStatesTest, TheReturnTakesTheShipsResultsAndVisitsTheDestination)
{
    struct Case {
        const char* result;
        const char* station;
        std::vector<std::int32_t> magazine;
        std::int32_t buzzers;
        float conditions[Thing_Ship::ConditionCount];
    };
    const Case cases[] = {
        // AutoEnd: the chapter's start station (the save's, where the
        // mission started).
        {"fightout-autoend.des", "st01", {itemcode::FirstMagazine + 1, 5, 12}, 1,
         {0.75f, 1.0f, 0.5f, 0.87f, 1.0f, 0.99f, 1.0f, 1.0f}},
        // A station's name: that station.
        {"fightout-station.des", "st02", {itemcode::FirstMagazine + 1}, 2,
         {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.42f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        // The mission starts at st01: save99 holds the game at that moment.
        InstallStory("ch1");
        TheGame().SetCurrentStation(StationOf("st01"));
        TheGame().WriteMissionAutosave();
        TheChapter().Uninstall();
        TheGame().SetCredit(0);
        WriteFile(handover::FightOutFile, Golden(std::string("handover/") + c.result));
        platform::FileSystem::Instance().Remove("dat\\save\\save98.des");
        states.visits.clear();

        Expect(states.ReturnFromMission(TheGame(), 700), false, 42);
        EXPECT_EQ(states.visits, (std::vector<std::string>{std::string(c.station) + " arrival 1"})) << c.result;
        EXPECT_EQ(TheGame().Credit(), 5000) << "the game as save99 holds it";
        Thing_Ship& ship = *TheGame().Ship();
        EXPECT_EQ(Codes(*ship.MagazineMounting()), c.magazine) << c.result;
        EXPECT_EQ(ship.HullMounting()->CountItem(itemcode::Buzzer), c.buzzers) << c.result;
        for (int i = 0; i < Thing_Ship::ConditionCount; ++i)
            EXPECT_FLOAT_EQ(ship.GetCondition(i), c.conditions[i]) << c.result << " condition " << i;
        // save98 comes after the visit and holds the results.
        EXPECT_FALSE(states.autosaveDuringVisit);
        const std::string autosave = FileText("dat\\save\\save98.des");
        EXPECT_EQ(autosave.rfind("[Global]\r\nName = autosave\r\n", 0), 0u);
        char line[64];
        std::snprintf(line, sizeof line, "\r\nBArm = %f\r\n", static_cast<double>(c.conditions[Thing_Ship::BArm]));
        EXPECT_NE(autosave.find(line), std::string::npos) << c.result;
    }
}

TEST_F(DesktopStatesTest, AStationThatHoldsAMissionStartsItWithoutAVisit)
{
    InstallStory("ch1");
    ASSERT_EQ(TheGame().AddStationMission("m01", 1), 1);
    TheGame().Stations().Rebuild(0);
    ASSERT_EQ(TheGame().Stations().ReachableAt(0), StationOf("st01"));

    Expect(states.VisitReachableStation(TheGame(), 0), true, 2);
    EXPECT_TRUE(states.visits.empty());
    EXPECT_EQ(TheGame().CockpitName(), "000\\cockpit");
    EXPECT_EQ(TheGame().CurrentArea(), nullptr) << "the chapter is uninstalled";
    // save99 holds the mission among the success missions, no longer at
    // the station, and the station as the start station.
    const std::string autosave = FileText("dat\\save\\save99.des");
    EXPECT_NE(autosave.find("StartStation = st01\r\n"), std::string::npos);
    EXPECT_NE(autosave.find("[SuccessMissions]\r\nClearMissions = yes\r\nMission1 = m01\r\n\r\n"), std::string::npos);
    EXPECT_NE(autosave.find("[Station1]\r\n\r\n"), std::string::npos);
    const std::string handOver = FileText(handover::FightInFile);
    EXPECT_NE(handOver.find("\r\nMission = m01\r\n"), std::string::npos);
    EXPECT_NE(handOver.find("\r\nDramaturgy = scen01\r\n"), std::string::npos);
    EXPECT_EQ(SaveDirectoryListing(), "fightin.des ftrai0.des save99.des");
}

TEST_F(DesktopStatesTest, AnAreaMissionLeavesTheOthersInTheAreasOrder)
{
    WriteDosText("dat\\mission\\m02.des", "[Mission]\nDramaturgy = scen02\n");
    WriteDosText("dat\\mission\\m03.des", "[Mission]\nDramaturgy = scen03\n");
    InstallStory("ch1");
    ASSERT_EQ(TheGame().AddAreaMission("m02"), 1);
    ASSERT_EQ(TheGame().AddAreaMission("m03"), 1);
    TheGame().SetCurrentStation(StationOf("st02"));

    Expect(states.StartAreaMission(TheGame(), 1), true, 2);
    // save98 before the mission was taken, save99 after: missions 0 and 2,
    // the former mission 2 now second.
    EXPECT_NE(FileText("dat\\save\\save98.des").find("[Area1]\r\nMission1 = m01\r\nMission2 = m02\r\nMission3 = m03\r\n"),
              std::string::npos);
    const std::string autosave = FileText("dat\\save\\save99.des");
    EXPECT_NE(autosave.find("[Area1]\r\nMission1 = m01\r\nMission2 = m03\r\n\r\n"), std::string::npos);
    EXPECT_NE(autosave.find("Mission1 = m02\r\n"), std::string::npos) << "a success mission";
    const std::string handOver = FileText(handover::FightInFile);
    EXPECT_NE(handOver.find("\r\nDramaturgy = scen02\r\n"), std::string::npos);
    EXPECT_NE(handOver.find("[Mission]\r\nMission0 = m01\r\nMission1 = m03\r\n\r\n"), std::string::npos);
    EXPECT_EQ(TheGame().CurrentArea(), nullptr);

    // A mission the area does not hold: back to the title, nothing started.
    InstallStory("ch1");
    platform::FileSystem::Instance().Remove(handover::FightInFile);
    Expect(states.StartAreaMission(TheGame(), 3), false, -1);
    EXPECT_FALSE(FileExists(handover::FightInFile));
}

TEST_F(DesktopStatesTest, LaterChaptersInstallWithoutFilmOrShipAndLeadToTheirStartStation)
{
    WriteDosText("dat\\story\\ch2.des", "[Chapter]\nCode = 2\nArea = area1\nStartStation = st02\n\n"
                                        "[Global]\nCredit = 700\n\n[Movies]\nMovie0 = 30\n\n[Ship]\ntype = 2052\n");
    InstallStory("ch1");
    TheGame().SetFilms(nullptr, 0);
    TheGame().AddMovie("d02.mvi");
    const float hull = 0.5f;
    TheGame().Ship()->SetCondition(Thing_Ship::FArm, hull);

    // st02 among the reachable stations st01, st02, st03 (ch2 disables none).
    Expect(states.InstallChapter(TheGame(), 202), false, 1);
    EXPECT_EQ(TheChapter().Code(), 2);
    EXPECT_EQ(TheGame().Credit(), 700);
    EXPECT_EQ(TheGame().FilmCount(), 1);
    EXPECT_EQ(TheGame().FilmAt(0), 2);
    EXPECT_EQ(TheGame().Ship()->Id(), 2049);
    EXPECT_FLOAT_EQ(TheGame().Ship()->GetCondition(Thing_Ship::FArm), hull);
    EXPECT_EQ(TheGame().Stations().ReachableCount(), 3);

    // A start station the story disabled cannot be reached: the title.
    WriteDosText("dat\\story\\ch3.des",
                 "[Chapter]\nCode = 3\nArea = area1\nStartStation = st02\n\n[DisabledStations]\nStation0 = 2\n");
    Expect(states.InstallChapter(TheGame(), 203), false, -1);
}

TEST_F(DesktopStatesTest, StationVisitsAndLoadsWriteSave98AfterTheVisit)
{
    InstallStory("ch1");
    TheGame().Stations().Rebuild(0);
    Expect(states.VisitReachableStation(TheGame(), 1), false, 42);
    EXPECT_EQ(states.visits, (std::vector<std::string>{"st02 arrival 1"}));
    EXPECT_FALSE(states.autosaveDuringVisit);
    EXPECT_NE(FileText("dat\\save\\save98.des").find("StartStation = st02\r\n"), std::string::npos);

    // An index outside the reachable stations: back to the title.
    Expect(states.VisitReachableStation(TheGame(), 2), false, -1);
    Expect(states.VisitReachableStation(TheGame(), 99), false, -1);

    // Slot 4 saved at st02 loads at st02, without arrival films.
    ASSERT_EQ(TheGame().SaveGame(Game::SaveFileName(4).CStr(), "Four"), 1);
    platform::FileSystem::Instance().Remove("dat\\save\\save98.des");
    states.visits.clear();
    Expect(states.LoadGame(TheGame(), 4), false, 42);
    EXPECT_EQ(states.visits, (std::vector<std::string>{"st02 arrival 0"}));
    EXPECT_FALSE(states.autosaveDuringVisit);
    EXPECT_TRUE(FileExists("dat\\save\\save98.des"));

}

// Where the game is to show a station that names none of its area, the
// program ends naming the file and the key that gave it, and no station is
// visited: the result's destination (a name no station has, or the key or
// its value not there), the start station of the save (empty, as the cut
// "StartStation = " leaves it, or another area's) on the return with
// "AutoEnd" and on a load, and a chapter's. The game went on at the start
// station, or back to the title, without a word.
TEST_F(DesktopStatesTest, AStationToShowThatTheAreaLacksIsNamedWithItsFileAndKey)
{
    const std::string result = Golden("handover/fightout-station.des");
    const std::string cutBeforeTheDestination = result.substr(0, result.find("[Destination]"));
    const std::string cutInsideTheName = result.substr(0, result.find("st02") + 3);
    const std::string destination = "FILE KEY ERROR: dat\\save\\fightout.des [Destination] Destination\n";
    enum class Start { Return, Load, Chapter };
    const struct {
        const char* name;
        Start start;
        std::string fightout;     // the result, on the return
        const char* startStation; // the save's (save99 or save4) or ch6's
        std::string console;
    } cases[] = {
        {"a name no station has", Start::Return, Golden("handover/fightout-unknown.des"), "st01", destination},
        {"the destination cut off", Start::Return, cutBeforeTheDestination, "st01", destination},
        {"cut inside the name", Start::Return, cutInsideTheName, "st01", destination},
        {"AutoEnd, empty", Start::Return, Golden("handover/fightout-autoend.des"), "",
         "FILE KEY ERROR: dat\\save\\save99.des [Chapter] StartStation\n"},
        {"a load, another area's", Start::Load, "", "st09",
         "FILE KEY ERROR: dat\\save\\save4.des [Chapter] StartStation\n"},
        {"a load, empty", Start::Load, "", "", "FILE KEY ERROR: dat\\save\\save4.des [Chapter] StartStation\n"},
        {"a chapter, another area's", Start::Chapter, "", "st09",
         "FILE KEY ERROR: dat\\story\\ch6.des [Chapter] StartStation\n"},
        {"a chapter, empty", Start::Chapter, "", "", "FILE KEY ERROR: dat\\story\\ch6.des [Chapter] StartStation\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstallStory("ch1");
        TheGame().SetCurrentStation(StationOf("st01"));
        ASSERT_EQ(TheGame().SaveGame(Game::SaveFileName(c.start == Start::Load ? 4 : 99).CStr(), "autosave"), 1);
        std::string save = FileText(Game::SaveFileName(c.start == Start::Load ? 4 : 99).CStr());
        save.replace(save.find("StartStation = st01"), 19, std::string("StartStation = ") + c.startStation);
        WriteFile(Game::SaveFileName(c.start == Start::Load ? 4 : 99).CStr(), save);
        WriteFile(handover::FightOutFile, c.fightout);
        WriteDosText("dat\\story\\ch6.des",
                     std::string("[Chapter]\nCode = 6\nArea = area1\nStartStation = ") + c.startStation + "\n");
        TheChapter().Uninstall();
        states.visits.clear();
        const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([&] {
            switch (c.start) {
            case Start::Return: states.ReturnFromMission(TheGame(), 700); break;
            case Start::Load: states.LoadGame(TheGame(), 4); break;
            case Start::Chapter: states.InstallChapter(TheGame(), 206); break;
            }
        });
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.code, 0);
        EXPECT_EQ(outcome.console, c.console);
        EXPECT_TRUE(states.visits.empty());
        RestartGame();
    }
}

// The result of a mission cut short: the ship's results fight always writes
// are named before the game goes on (the magazine was read as empty, the
// damage as none).
TEST_F(DesktopStatesTest, AResultCutShortIsNamedBeforeTheShipTakesIt)
{
    const std::string result = Golden("handover/fightout-autoend.des");
    InstallStory("ch1");
    TheGame().SetCurrentStation(StationOf("st01"));
    TheGame().WriteMissionAutosave();
    WriteFile(handover::FightOutFile, result.substr(0, result.find("[BuzzerMagazine]")));
    const testsupport::ExitOutcome outcome =
        testsupport::RunCapturingExit([&] { states.ReturnFromMission(TheGame(), 700); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.console, "FILE KEY ERROR: dat\\save\\fightout.des [BuzzerMagazine]\n");
    EXPECT_TRUE(states.visits.empty());
    RestartGame();
}

TEST_F(DesktopStatesTest, QuittingAGameUninstallsItsChapter)
{
    InstallStory("ch1");
    states.QuitGame(TheGame());
    EXPECT_EQ(TheGame().CurrentArea(), nullptr);
}

} // namespace

/*
 * Tests how the game loop picks work for each range of state numbers, and the list of films seen.
 * Run makes a fresh Game, hands it the shared FakeStates and starts from one state. FakeStates
 * logs each call and answers from queued outcomes and title results. Each test then checks both
 * the code Run returns and the order of the log.
 */
#include "desktop/game/Game.h"

#include "desktop/game/GameStates.h"
#include "tests/support/MachineTest.h"

#include <string>
#include <vector>

namespace {

// Records the work asked for and answers from a script of outcomes.
class FakeStates : public GameStates {
public:
    // One entry per call, such as "visit 3", in call order; the loops clear it between runs
    // because it outlives each Game.
    std::vector<std::string> log;
    std::vector<StateOutcome> outcomes; // taken in order by the range work
    std::vector<std::int32_t> titles;   // taken in order by the title

    StateOutcome Next() 
    {
        // An empty script answers End(99), so a test that queues too few outcomes ends with 99
        // instead of running on.
        StateOutcome o = outcomes.empty() ? StateOutcome::End(99) : outcomes.front();
        if (!outcomes.empty())
            outcomes.erase(outcomes.begin());
        return o;
    }
    StateOutcome VisitReachableStation(Game&, std::int32_t index) override
    {
        log.push_back("visit " + std::to_string(index));
        return Next();
    }
    StateOutcome StartAreaMission(Game&, std::int32_t mission) override
    {
        log.push_back("area mission " + std::to_string(mission));
        return Next();
    }
    StateOutcome InstallChapter(Game&, std::int32_t state) override
    {
        log.push_back("chapter " + std::to_string(state));
        return Next();
    }
    StateOutcome LoadGame(Game&, std::int32_t slot) override
    {
        log.push_back("load " + std::to_string(slot));
        return Next();
    }
    StateOutcome ReturnFromMission(Game&, std::int32_t state) override
    {
        log.push_back("return " + std::to_string(state));
        return Next();
    }
    std::int32_t RunTitle(Game&) override
    {
        log.push_back("title");
        // With no title results left the title answers -2; the loop ends on that with 0, as the
        // minus-one test shows.
        std::int32_t next = titles.empty() ? -2 : titles.front();
        if (!titles.empty())
            titles.erase(titles.begin());
        return next;
    }
    void QuitGame(Game&) override { log.push_back("quit"); }
};

class GameLoopTest : public testsupport::MachineTest {
protected:
    std::int32_t Run(std::int32_t first)
    {
        Game game;
        game.SetStates(&states);
        return game.Run(first);
    }
    FakeStates states;
};

using Log = std::vector<std::string>;

TEST_F(GameLoopTest, StatesOutsideEveryRangeEndWithZero)
{
    // Numbers between the ranges (below -1, 600 to 699, 800 and above) end at once with 0 and call
    // no work.
    for (std::int32_t state : {-2, -3, 600, 699, 800, 1000}) {
        states.log.clear();
        EXPECT_EQ(Run(state), 0) << state;
        EXPECT_TRUE(states.log.empty()) << state;
    }
}

TEST_F(GameLoopTest, FiveHundredGoesToTheTitle)
{
    EXPECT_EQ(Run(500), 0);
    EXPECT_EQ(states.log, (Log{"title"}));
    states.log.clear();
    EXPECT_EQ(Run(599), 0);
    EXPECT_EQ(states.log, (Log{"title"}));
}

TEST_F(GameLoopTest, MinusOneGivesUpTheGameAndComesBackToTheTitle)
{
    states.titles = {-2};
    EXPECT_EQ(Run(-1), 0);
    EXPECT_EQ(states.log, (Log{"quit", "title"}));
}

TEST_F(GameLoopTest, TheTitlesResultIsTheNextStateAndTwoEndsTheLoop)
{
    // New game, then (after the chapter fell back to the title) a load,
    // then a training hand-over.
    states.titles = {201, 305, 2};
    // Trace: the title gives 201, and the chapter answers Next(-1), which quits and returns to the
    // title. The title then gives 305, a load of slot 5, which answers Next(500), the title again.
    // That title gives 2, which Run returns.
    states.outcomes = {StateOutcome::Next(-1), StateOutcome::Next(500)};
    EXPECT_EQ(Run(401), 2);
    EXPECT_EQ(states.log, (Log{"title", "chapter 201", "quit", "title", "load 5", "title"}));
}

TEST_F(GameLoopTest, EachRangeGetsItsWork)
{
    struct Case {
        std::int32_t state;
        std::string work;
    };
    // Area missions and loads get the state less their range base (103 gives 3, 398 gives 98),
    // while chapters and returns get the whole state.
    const Case cases[] = {
        {0, "visit 0"},         {99, "visit 99"},        {100, "area mission 0"}, {103, "area mission 3"},
        {199, "area mission 99"}, {200, "chapter 200"},  {212, "chapter 212"},    {299, "chapter 299"},
        {300, "load 0"},        {398, "load 98"},        {700, "return 700"},     {799, "return 799"},
    };
    for (const Case& c : cases) {
        states.log.clear();
        states.outcomes = {StateOutcome::End(7)};
        EXPECT_EQ(Run(c.state), 7) << c.state;
        EXPECT_EQ(states.log, (Log{c.work})) << c.state;
    }
}

TEST_F(GameLoopTest, AStationVisitLeadsOnAndAMissionEndsWithTwo)
{
    // Station 3 sends the player to station 1, which holds a mission.
    states.outcomes = {StateOutcome::Next(1), StateOutcome::End(2)};
    EXPECT_EQ(Run(3), 2);
    EXPECT_EQ(states.log, (Log{"visit 3", "visit 1"}));
}

TEST_F(GameLoopTest, FilmsSeenKeepTheirOrderUpToFortyEight)
{
    Game game;
    game.AddMovie("d02.mvi");
    game.AddMovie("d36.mvi");
    game.AddMovie("d02.mvi");
    ASSERT_EQ(game.FilmCount(), 3);
    EXPECT_EQ(game.FilmAt(0), 2);
    EXPECT_EQ(game.FilmAt(1), 36);
    EXPECT_EQ(game.FilmAt(2), 2);
    // Three films plus sixty more stop at 48 kept, and the last kept is 17.
    for (int i = 0; i < 60; ++i)
        game.AddMovie("d17.mvi");
    EXPECT_EQ(game.FilmCount(), 48);
    EXPECT_EQ(game.FilmAt(47), 17);
}

} // namespace

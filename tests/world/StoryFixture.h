// The fixture of the story's tests: the desktop's demo data (with the story
// and its test chapter 9) in the scratch directory, the desktop's start-up
// running, the item catalogue filled and the player's ship made.
#pragma once

#include "tests/trade/TradeFixture.h"

#include <cstdint>
#include <string>

class Area;
class Chapter;
class Game;
class Station;

namespace storytest {

class StoryTest : public tradetest::TradeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    Game& TheGame();
    Chapter& TheChapter();
    // Installs dat\story\<name>.des as a new game does (with the ship and
    // the films).
    void InstallStory(const char* name = "ch1");
    // After a fatal error's program end (which stopped the engine and took
    // the game with it): the engine started again as a new process starts
    // it, with the item catalogue and the ship, so that the game is the
    // engine's again (one made on demand outlived the test and wrote its
    // options where the test had left).
    void StartAgain();
    // The save blocks of the story: the chapter, the area (with its
    // stations) and the disabled stations, and the credit's [Global].
    std::string StoryBlocks();
    // The station of the key in the current area (null when none).
    Station* StationOf(const char* key);
    // A right click at the screen point scripted from now: the pointer
    // there after 0.05 s, the button pressed 0.05 s later and held for
    // 0.1 s. Answers the machine time (seconds) while it is held.
    double ScriptRightClick(int x, int y);
};

} // namespace storytest

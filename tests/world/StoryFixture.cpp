/*
 * Implements the story fixture on top of the trade fixture. SetUp writes the data set that the
 * story variants are added to and then makes the ship. TearDown uninstalls the game's chapter only
 * while a game exists. TheGame and TheChapter both go through Game::Instance. StartAgain restarts
 * the engine and refills the catalogue before it makes the ship again. StoryBlocks collects the
 * save blocks of the chapter, the area and the station list in that order after the credit.
 */
#include "tests/world/StoryFixture.h"

#include "desktop/game/Game.h"
#include "mission/shared/HandOverText.h"
#include "platform/input/HostMouse.h"
#include "tools/fixturegen/StoryData.h"
#include "trade/items/ItemCatalogue.h"
#include "world/autopilot/StationList.h"
#include "world/station/Area.h"
#include "world/story/Chapter.h"

#include <gtest/gtest.h>

namespace storytest {

void StoryTest::SetUp()
{
    TradeTest::SetUp();
    fixturegen::DataSet variants;
    fixturegen::AddStoryVariants(variants);
    // The data is written before CreateShip, so the ship is made with the story variants already
    // in the scratch data.
    WriteData(variants);
    TheGame().CreateShip();
}

void StoryTest::TearDown()
{
    // Checked first because TheGame() goes through Game::Instance(), which may make a game that
    // the test never had.
    if (Game::Exists())
        TheGame().GetChapter().Uninstall();
    TradeTest::TearDown();
}

Game& StoryTest::TheGame()
{
    return Game::Instance();
}

Chapter& StoryTest::TheChapter()
{
    return Game::Instance().GetChapter();
}

void StoryTest::StartAgain()
{
    StopEngine();
    StartEngine();
    ItemCatalogue::Fill();
    TheGame().CreateShip();
}

void StoryTest::InstallStory(const char* name)
{
    // The previous chapter is uninstalled before the new one is installed, so two installs in a
    // row start from an empty chapter.
    TheChapter().Uninstall();
    TheChapter().Install(name, 1, 1, 1);
}

Station* StoryTest::StationOf(const char* key)
{
    Area* area = TheGame().CurrentArea();
    return area != nullptr ? area->StationByKey(key) : nullptr;
}

double StoryTest::ScriptRightClick(int x, int y)
{
    // With Seconds() = 2.0 the pointer moves at 2 050 000 µs, the button is pressed at 2 100 000
    // µs and released at 2 200 000 µs. The method returns 2.15, which falls inside the hold.
    const double at = Seconds() + 0.05;
    auto micros = [](double seconds) { return static_cast<std::uint64_t>(seconds * 1e6); };
    Mouse().MoveTo(micros(at), x, y);
    Mouse().Press(micros(at + 0.05), platform::HostMouse::RightButton);
    Mouse().Release(micros(at + 0.15), platform::HostMouse::RightButton);
    return at + 0.1;
}

std::string StoryTest::StoryBlocks()
{
    HandOverText out;
    out.Section("Global");
    out.Line("Credit", TheGame().Credit());
    out.Blank();
    TheChapter().SaveGame(out);
    // Without a current area, its block is left out and the station list's block follows the
    // chapter's.
    if (TheGame().CurrentArea() != nullptr)
        TheGame().CurrentArea()->SaveGame(out);
    TheGame().Stations().SaveGame(out);
    return out.Text();
}

} // namespace storytest

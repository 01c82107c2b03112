#include "tests/world/StoryFixture.h"

#include "desktop/game/Game.h"
#include "mission/shared/HandOverText.h"
#include "tools/fixturegen/StoryData.h"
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
    WriteData(variants);
    TheGame().CreateShip();
}

void StoryTest::TearDown()
{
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

void StoryTest::InstallStory(const char* name)
{
    TheChapter().Uninstall();
    TheChapter().Install(name, 1, 1, 1);
}

Station* StoryTest::StationOf(const char* key)
{
    Area* area = TheGame().CurrentArea();
    return area != nullptr ? area->StationByKey(key) : nullptr;
}

std::string StoryTest::StoryBlocks()
{
    HandOverText out;
    out.Section("Global");
    out.Line("Credit", TheGame().Credit());
    out.Blank();
    TheChapter().SaveGame(out);
    if (TheGame().CurrentArea() != nullptr)
        TheGame().CurrentArea()->SaveGame(out);
    TheGame().Stations().SaveGame(out);
    return out.Text();
}

} // namespace storytest

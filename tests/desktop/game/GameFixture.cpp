#include "tests/desktop/game/GameFixture.h"

#include "desktop/game/Game.h"
#include "platform/files/FileSystem.h"
#include "platform/input/HostMouse.h"
#include "platform/input/MouseScript.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/TextLines.h"
#include "trade/items/ItemCatalogue.h"
#include "world/station/Area.h"
#include "world/story/Chapter.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace desktoptest {

namespace {

std::string HostPath(const std::string& dosPath)
{
    const auto host = platform::FileSystem::Instance().Resolve(dosPath, platform::PathUse::Create);
    return host ? *host : dosPath;
}

} // namespace

void GameTest::SetUp()
{
    DesktopTest::SetUp();
    BeforeStart();
    StartEngine();
    ItemCatalogue::Fill();
    TheGame().CreateShip();
}

void GameTest::RestartGame()
{
    Restart();
    StartEngine();
    ItemCatalogue::Fill();
    TheGame().CreateShip();
}

void GameTest::TearDown()
{
    if (Game::Exists())
        TheChapter().Uninstall();
    ItemCatalogue::Destroy();
    DesktopTest::TearDown();
}

Game& GameTest::TheGame()
{
    return Game::Instance();
}

Chapter& GameTest::TheChapter()
{
    return Game::Instance().GetChapter();
}

void GameTest::InstallStory(const char* name)
{
    TheChapter().Uninstall();
    TheChapter().Install(name, 1, 1, 1);
}

Station* GameTest::StationOf(const char* key)
{
    Area* area = TheGame().CurrentArea();
    return area != nullptr ? area->StationByKey(key) : nullptr;
}

std::string GameTest::FileText(const std::string& dosPath)
{
    const auto host = platform::FileSystem::Instance().Resolve(dosPath, platform::PathUse::Existing);
    if (!host)
        return "";
    const std::vector<std::uint8_t> bytes = testsupport::ScratchDirectory::ReadBytes(*host);
    return std::string(bytes.begin(), bytes.end());
}

bool GameTest::FileExists(const std::string& dosPath)
{
    return platform::FileSystem::Instance().Resolve(dosPath, platform::PathUse::Existing).has_value();
}

void GameTest::WriteFile(const std::string& dosPath, const std::string& bytes)
{
    std::string host = dosPath;
    std::replace(host.begin(), host.end(), '\\', '/');
    if (FileExists(dosPath))
        host = HostPath(dosPath);
    testsupport::ScratchDirectory::WriteText(host, bytes);
    platform::FileSystem::Instance().Cache().Clear();
}

void GameTest::WriteDosText(const std::string& dosPath, const std::string& text)
{
    WriteFile(dosPath, DosLines(text));
}

std::string GameTest::SaveDirectoryListing()
{
    std::set<std::string> names;
    const auto directory = platform::FileSystem::Instance().Resolve("dat\\save", platform::PathUse::Existing);
    if (directory)
        for (const auto& entry : std::filesystem::directory_iterator(*directory)) {
            std::string name = entry.path().filename().string();
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            names.insert(name);
        }
    std::string listing;
    for (const std::string& name : names)
        listing += (listing.empty() ? "" : " ") + name;
    return listing;
}

std::string Golden(const std::string& relativePath)
{
    const char* source = std::getenv("GAME_SOURCE_DIR");
    const std::vector<std::uint8_t> bytes =
        testsupport::ScratchDirectory::ReadBytes(std::string(source ? source : ".") + "/tests/data/" + relativePath);
    return std::string(bytes.begin(), bytes.end());
}

std::string DosLines(const std::string& text)
{
    return fixturegen::DosLineEnds(text);
}

void ClickRoadToTritonsMission(platform::MouseScript& mouse)
{
    mouse.Click(1000000, 320, 295);              // the title's new game
    mouse.Click(6000000, 270, 398);              // the dock hand's answer
    mouse.Click(7000000, 270, 398);              // the continue mark
    mouse.Click(8000000, 195, 71);               // the dock's exit button
    mouse.Click(9000000, 220, 196);              // "Bar" on the map
    mouse.Click(10000000, 318, 248);             // Mira
    mouse.Click(12000000, 95, 402);              // her answer
    mouse.Click(13000000, 95, 402);              // the continue mark
    mouse.Click(14000000, 200, 200, platform::MouseScript::DefaultHold, platform::HostMouse::RightButton);
    mouse.Click(15000000, 420, 192);             // "Dock" on the map
    mouse.Click(16000000, 437, 273);             // "Departure"
    mouse.Click(18000000, 320, 147);             // Triton on the monitor
}

} // namespace desktoptest

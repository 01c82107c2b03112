/*
 * Test fixture for the desktop game: SetUp and RestartGame start the engine, fill the item
 * catalogue and create the ship, and TearDown undoes this in reverse, uninstalling the chapter
 * first. The file helpers take DOS-style paths and go through the platform FileSystem's Resolve,
 * so tests read and write the same files the game opens. Every write clears the file cache so that
 * the game's next open sees the new bytes. ClickRoadToTritonsMission scripts the mouse from the
 * title to a mission's start.
 */
#include "tests/desktop/game/GameFixture.h"

#include "desktop/game/Game.h"
#include "platform/files/FileSystem.h"
#include "platform/input/HostMouse.h"
#include "platform/input/MouseScript.h"
#include "tests/runner/DesktopRun.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/DemoPlaces.h"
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

// Resolving for creation gives the host path a new file would take; if that fails, the DOS path is
// used unchanged.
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
    // TheChapter reaches the chapter through Game::Instance, so it is called only while a game
    // exists.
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
    // Returns null when no chapter area is installed, for example after Uninstall.
    return area != nullptr ? area->StationByKey(key) : nullptr;
}

std::string GameTest::FileText(const std::string& dosPath)
{
    const auto host = platform::FileSystem::Instance().Resolve(dosPath, platform::PathUse::Existing);
    // A missing file reads as an empty string, the same as an empty file.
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
    // A file that does not exist yet is written at the DOS path with slashes. An existing file is
    // written at the host path Resolve finds, so it is overwritten where the game looks for it.
    std::string host = dosPath;
    std::replace(host.begin(), host.end(), '\\', '/');
    if (FileExists(dosPath))
        host = HostPath(dosPath);
    testsupport::ScratchDirectory::WriteText(host, bytes);
    // Without this, the game could go on reading the file's cached bytes.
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
            // Names are lowercased into a set, so the listing is sorted and case-insensitive. For
            // example, SAVE99.DES and fightin.des give "fightin.des save99.des". A missing
            // directory gives an empty string.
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
    // With GAME_SOURCE_DIR unset, the path is relative to the working directory, for example
    // "./tests/data/handover/fightout-autoend.des".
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
    using namespace fixturegen::place;
    // The first argument of each click is its time. The times rise so the clicks run in this
    // order.
    runner::ClickAt(mouse, 1000000, TitleNewGame);      // the title's new game
    runner::ClickAt(mouse, 6000000, DockHandAnswer);    // the dock hand's answer
    runner::ClickAt(mouse, 7000000, DockHandAnswer);    // the continue mark
    runner::ClickAt(mouse, 8000000, NereusDockExit);    // the dock's exit button
    runner::ClickAt(mouse, 9000000, FirstRoomLabel);    // "Bar" on the map
    runner::ClickAt(mouse, 10000000, Mira);             // Mira
    runner::ClickAt(mouse, 12000000, FirstRoomAnswer);  // her answer
    runner::ClickAt(mouse, 13000000, FirstRoomAnswer);  // the continue mark
    // The only right-button click is the one that takes the player out of the bar.
    runner::ClickAt(mouse, 14000000, NereusBarWindow, platform::MouseScript::DefaultHold,
                    platform::HostMouse::RightButton); // out of the bar
    runner::ClickAt(mouse, 15000000, SecondRoomLabel);  // "Dock" on the map
    runner::ClickAt(mouse, 16000000, NereusDeparture);  // "Departure"
    runner::ClickAt(mouse, 18000000, MonitorTriton);    // Triton on the monitor
}

} // namespace desktoptest

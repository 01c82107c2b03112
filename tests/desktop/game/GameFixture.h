// The fixture of the game object's tests: the desktop's demo data, the
// start-up running, the item catalogue filled and the player's ship made,
// as the entry point leaves them before the game loop runs.
#pragma once

#include "tests/desktop/DesktopFixture.h"

#include <cstdint>
#include <string>

class Chapter;
class Game;
class Station;

namespace platform {
class MouseScript;
}

namespace desktoptest {

class GameTest : public DesktopTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Between the data and the start-up (a test's changes to the data that
    // the game object reads when it is made).
    virtual void BeforeStart() {}
    // The machine powered on anew and the game started again on the same
    // files (after a fatal error stopped it).
    void RestartGame();

    static Game& TheGame();
    static Chapter& TheChapter();
    // Installs dat\story\<name>.des as a new game does (with ship and films).
    void InstallStory(const char* name = "ch1");
    // The station of the key in the current area (null when none).
    static Station* StationOf(const char* key);

    // A file of the scratch directory by its DOS name ("" when missing).
    static std::string FileText(const std::string& dosPath);
    static bool FileExists(const std::string& dosPath);
    // Writes the text as it stands / with every line feed as CR LF.
    static void WriteFile(const std::string& dosPath, const std::string& bytes);
    static void WriteDosText(const std::string& dosPath, const std::string& text);
    // Every file of the scratch directory's dat/save (names in lower case).
    static std::string SaveDirectoryListing();
};

// The bytes of a file below tests/data/.
std::string Golden(const std::string& relativePath);
// Line feeds as CR LF.
std::string DosLines(const std::string& text);

// The demo set's road from the title to Triton's mission, clicked at its
// times: a new game, the dock hand's pulled conversation in Nereus's dock,
// the station map, Mira in the bar (the mission m01 goes to Triton), a right
// click out of the bar, the dock's departure and Triton on the monitor.
// desktop hands the mission over (exit 2) with save98 written.
void ClickRoadToTritonsMission(platform::MouseScript& mouse);

} // namespace desktoptest

// The notebook's save and load page on the desktop's road: Triton from the
// autosave, the notebook, save, slot 3, the name typed as console keys,
// Enter; then load, slot 3, confirm: the visit ends with 303 and the game
// goes on from the save; the notebook's quit ends it.
#include "tests/runner/DesktopRun.h"

#include "tests/desktop/game/GameFixture.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Screen places: the notebook at (210, 121), lines of 10 rows; a button
// sits on the row after the text above it.
constexpr int kBookX = 362;
constexpr int kIcon[2] = {602, 448};
constexpr int kMainSaveLoad = 121 + 110 + 5;
constexpr int kMainQuit = 121 + 210 + 5;
constexpr int kConfirmQuit = 226;
constexpr int kMenuLoad = 121 + 70 + 5, kMenuSave = 121 + 90 + 5;
// The save list's slot 3 (one blank a slot below the four heading lines)
// and the load list's first named slot.
constexpr int kSaveSlot3 = 121 + 80 + 4, kLoadFirst = 121 + 50 + 4;
constexpr int kConfirmLoad = 121 + 120 + 5;

class NotebookRoadTest : public testsupport::MachineTest {};

TEST_F(NotebookRoadTest, ASaveNamedOnTheKeyboardIsLoadedAgainFromTheNotebook)
{
    runner::ProgramRun run = runner::DesktopRun("autosave");
    run.data.Add("dat\\save\\save98.des", fixturegen::TextBytes(desktoptest::Golden("saves/save3.des")));
    // Triton's guard's pulled conversation first (as the autosave road).
    run.mouse = [](platform::MouseScript& mouse) {
        mouse.Click(6000000, 95, 84);
        mouse.Click(7000000, 95, 84);
        mouse.Click(8000000, 21, 53);
        mouse.Click(9000000, kIcon[0], kIcon[1]);
        mouse.Click(10000000, kBookX, kMainSaveLoad);
        mouse.Click(11000000, kBookX, kMenuSave);
        mouse.Click(12000000, kBookX, kSaveSlot3);
        // The keys from 13 s; Enter at 19 s.
        mouse.Click(21000000, kBookX, kMainSaveLoad);
        mouse.Click(22000000, kBookX, kMenuLoad);
        mouse.Click(23000000, kBookX, kLoadFirst);
        mouse.Click(24000000, kBookX, kConfirmLoad);
        // The loaded game's visit: the guard's conversation again (the
        // save was made before it was held), the notebook's quit, then the
        // title's.
        mouse.Click(30000000, 95, 84);
        mouse.Click(31000000, 95, 84);
        mouse.Click(32000000, 21, 53);
        mouse.Click(33000000, kIcon[0], kIcon[1]);
        mouse.Click(34000000, kBookX, kMainQuit);
        mouse.Click(35000000, kBookX, kConfirmQuit);
        mouse.Click(37000000, 320, 415);
    };
    // The slot's caption deleted, then "Erste Reise" and Enter.
    std::string keys;
    double t = 13.0;
    auto tap = [&](const std::string& key) {
        keys += (keys.empty() ? "" : " ") + std::to_string(t) + ":" + key;
        t += 0.15;
    };
    for (int i = 0; i < 24; ++i)
        tap("del");
    tap("shift+e");
    for (const char* key : {"r", "s", "t", "e", "space", "shift+r", "e", "i", "s", "e"})
        tap(key);
    t = 19.0;
    tap("enter");
    // The closing picture waits for a key.
    t = 38.0;
    tap("space");
    run.keys = keys;
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 0);
    const std::string save = result.Text("dat\\save\\save3.des");
    EXPECT_NE(save.find("[Global]\r\nName = Erste Reise\r\n"), std::string::npos) << save;
    // The loaded game's visit wrote its autosave: the same chapter and
    // station as the slot's.
    const std::string autosave = result.Text("dat\\save\\save98.des");
    const std::size_t chapter = save.find("[Chapter]");
    ASSERT_NE(chapter, std::string::npos);
    EXPECT_NE(autosave.find(save.substr(chapter, save.find("\r\n\r\n", chapter) - chapter)), std::string::npos);
    EXPECT_NE(autosave.find("Name = autosave"), std::string::npos);
}

} // namespace

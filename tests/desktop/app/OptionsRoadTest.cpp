// The notebook's options page as a user meets it: Triton from the autosave,
// the notebook, its options, the film archive's entry clicked; on a machine
// that failed the 8 MB memory test the entry cannot be chosen, elsewhere it
// opens the archive's page. A volume click is written to config.des when
// the program ends.
#include "tests/runner/DesktopRun.h"

#include "platform/dpmi/DpmiHost.h"
#include "tests/desktop/game/GameFixture.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/DemoPlaces.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The places of the demo set's screens.
namespace place = fixturegen::place;

class OptionsRoadTest : public testsupport::MachineTest {};

struct Seen {
    bool pageChanged;
    int exitCode;
    std::string config;
};

Seen ClickTheArchiveEntry(bool lowMemory, const std::string& name)
{
    runner::ProgramRun run = runner::DesktopRun("autosave");
    run.data.Add("dat\\save\\save98.des", fixturegen::TextBytes(desktoptest::Golden("saves/save3.des")));
    if (lowMemory)
        run.beforeStart = [] { platform::DpmiHost::Instance().SetLockLimit(4 * 1024 * 1024); };
    run.mouse = [](platform::MouseScript& mouse) {
        // Triton's guard: his answer, the mark, the office's exit.
        runner::ClickAt(mouse, 6000000, place::FirstRoomAnswer);
        runner::ClickAt(mouse, 7000000, place::FirstRoomAnswer);
        runner::ClickAt(mouse, 8000000, place::OfficeExit);
        runner::ClickAt(mouse, 9000000, place::NotebookIcon);
        runner::ClickAt(mouse, 10000000, place::BookOptions);
        runner::ClickAt(mouse, 11000000, place::BookArchive); // the film archive
        // Out to the menu's and the book's main page by the right button,
        // the notebook's quit, the title's.
        constexpr unsigned Right = platform::HostMouse::RightButton;
        runner::ClickAt(mouse, 13000000, place::BookPageLow, platform::MouseScript::DefaultHold, Right);
        runner::ClickAt(mouse, 14000000, place::BookPageLow, platform::MouseScript::DefaultHold, Right);
        runner::ClickAt(mouse, 16000000, place::NotebookIcon);
        runner::ClickAt(mouse, 17000000, place::BookQuit);
        runner::ClickAt(mouse, 18000000, place::BookConfirmQuit);
        runner::ClickAt(mouse, 20000000, place::TitleQuit);
    };
    run.keys = "21:space";
    run.marks = {{name + "-menu", 10.8}, {name + "-entry", 11.8}, {name + "-main", 15.0}};
    if (const char* dumps = std::getenv("GAME_TEST_DUMPS"))
        run.dumpDirectory = dumps;
    const runner::RunResult result = runner::Run(run);
    EXPECT_FALSE(result.stopped) << result.failure;
    Seen seen{false, result.exitCode, result.Text("config.des")};
    const runner::ScreenPicture* menu = result.Mark(name + "-menu");
    const runner::ScreenPicture* entry = result.Mark(name + "-entry");
    EXPECT_NE(menu, nullptr);
    EXPECT_NE(entry, nullptr);
    // The page's headings (the menu's texts 55 and 56, the archive's 144
    // and 145), above the pointer.
    if (menu != nullptr && entry != nullptr)
        for (int y = 140; y < 200; ++y)
            for (int x = 210; x < 514; ++x)
                seen.pageChanged = seen.pageChanged || menu->Pixel(x, y) != entry->Pixel(x, y);
    return seen;
}

TEST_F(OptionsRoadTest, TheArchiveEntryCannotBeChosenOnALowMemoryMachine)
{
    const Seen big = ClickTheArchiveEntry(false, "big-memory");
    EXPECT_TRUE(big.pageChanged) << "the archive's page opens";
    EXPECT_EQ(big.exitCode, 0);
    const Seen low = ClickTheArchiveEntry(true, "low-memory");
    EXPECT_FALSE(low.pageChanged) << "the disabled entry takes no click";
    EXPECT_EQ(low.exitCode, 0);
}

} // namespace

// The window closed while desktop plays a film or while the player walks a
// station: the program ends with 0 through its exit hooks, the engine is
// stopped, and the options file and the save games a finished game left are
// the same bytes afterwards (nothing half written, nothing lost).
//
// The close box ends the program through ProgramExit::Exit(0) at the
// machine's next poll point (the SDL2 backend's input pump); the runs here
// are headless, where the same exit comes from an interrupt source at a
// machine time, inside whatever wait the program is in then.
#include "tests/runner/DesktopRun.h"

#include "desktop/game/Game.h"
#include "display/vesa/VideoDriver.h"
#include "platform/input/HostMouse.h"
#include "platform/machine/Machine.h"
#include "platform/machine/ProgramExit.h"
#include "platform/video/VideoCard.h"
#include "tests/support/MachineTest.h"
#include "tests/support/ScratchDirectory.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/ship/Thing_Ship.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Screen places of the demo set's first station (as the station road test
// clicks them).
constexpr int kNewGameY = 295;
constexpr int kDockAnswerX = 270, kAnswerY = 84;

// Closes the window at a machine time: the exit the close box makes. It
// notes the display mode the program was in then (films play in their own).
class CloseBox : public platform::InterruptSource {
public:
  explicit CloseBox(std::uint64_t due) : due_(due) {}
  std::uint64_t NextDue() override { return done_ ? NoEvent : due_; }
  void Deliver() override {
    done_ = true;
    mode = VideoDriver::Instance().CurrentDisplayMode();
    platform::ProgramExit::Exit(0);
  }
  std::int32_t mode = -1;

private:
  std::uint64_t due_;
  bool done_ = false;
};

// The files a closed window must leave as they were: the options and every
// save game, by their names below the run's directory.
std::map<std::string, std::vector<char>>
KeptFiles(const std::filesystem::path &directory) {
  std::map<std::string, std::vector<char>> files;
  auto add = [&](const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    files[std::filesystem::relative(path, directory).string()] =
        std::vector<char>(std::istreambuf_iterator<char>(in),
                          std::istreambuf_iterator<char>());
  };
  for (const char *name : {"config.des", "configi.des"})
    if (std::filesystem::exists(directory / name))
      add(directory / name);
  for (const auto &entry :
       std::filesystem::recursive_directory_iterator(directory))
    if (entry.is_regular_file() &&
        entry.path().parent_path().filename() == "save")
      add(entry.path());
  return files;
}

class WindowCloseTest : public testsupport::MachineTest {
protected:
  // A game played to Triton's mission and handed over (exit 2): the options
  // and save98 written as a finished run leaves them, in the directory.
  void PlayToTheMission() {
    runner::ProgramRun run = runner::DesktopRun("cold");
    run.directory = Scratch().Path().string();
    run.mouse = [](platform::MouseScript &mouse) {
      mouse.Click(1000000, 320, kNewGameY);
      mouse.Click(6000000, kDockAnswerX, kAnswerY);
      mouse.Click(7000000, kDockAnswerX, kAnswerY);
      mouse.Click(8000000, 195, 81);   // the dock's exit button
      mouse.Click(9000000, 220, 196);  // "Bar" on the map
      mouse.Click(10000000, 318, 228); // Mira
      mouse.Click(12000000, 95, kAnswerY);
      mouse.Click(13000000, 95, kAnswerY);
      mouse.Click(14000000, 200, 200, platform::MouseScript::DefaultHold,
                  platform::HostMouse::RightButton);
      mouse.Click(15000000, 420, 222); // "Dock" on the map
      mouse.Click(16000000, 437, 283); // "Departure"
      mouse.Click(18000000, 320, 147); // Triton on the monitor
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    ASSERT_EQ(result.exitCode, 2);
    ASSERT_TRUE(result.HasFile("dat\\save\\save98.des"));
    ASSERT_TRUE(result.HasFile("config.des"));
  }

  // A new game in the same directory whose window is closed at the time;
  // `inFilm` tells where the program must be then (the screen just before
  // is the mark `where`).
  void CloseDuringNewGame(
      const std::string &where, double closeAt, bool inFilm,
      const std::vector<std::pair<double, std::pair<int, int>>> &clicks) {
    const auto before = KeptFiles(Scratch().Path());
    ASSERT_GE(before.size(), 3u);
    runner::ProgramRun run = runner::DesktopRun("cold");
    run.directory = Scratch().Path().string();
    run.data = fixturegen::DataSet(); // the game's data is there already
    run.mouse = [clicks](platform::MouseScript &mouse) {
      mouse.Click(1000000, 320, kNewGameY);
      for (const auto &[time, place] : clicks)
        mouse.Click(static_cast<std::uint64_t>(time * 1e6), place.first,
                    place.second);
    };
    auto box =
        std::make_unique<CloseBox>(static_cast<std::uint64_t>(closeAt * 1e6));
    CloseBox *added = box.get();
    run.beforeStart = [added] {
      platform::Machine::Instance().AddSource(added, 14);
    };
    run.marks = {{where, closeAt - 0.05}};
    if (const char *dumps = std::getenv("GAME_TEST_DUMPS"))
      run.dumpDirectory = dumps;
    const runner::RunResult result = runner::Run(run);
    platform::Machine::Instance().RemoveSource(added);
    EXPECT_EQ(added->mode,
              inFilm ? Game::FilmDisplayMode : Game::DesktopDisplayMode);

    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.console, "");
    ASSERT_NE(result.Mark(where), nullptr);
    // The engine went through its startup's stop: the game, its ship,
    // the catalogue and the video driver are gone, and the driver put
    // the card back into text mode.
    EXPECT_EQ(PlayerShip, nullptr);
    EXPECT_EQ(ItemCatalogue::Count(), 0);
    EXPECT_FALSE(Game::Exists());
    EXPECT_FALSE(VideoDriver::Exists());
    EXPECT_TRUE(platform::Machine::Instance().Card().Mode().text);

    const auto after = KeptFiles(Scratch().Path());
    ASSERT_EQ(after.size(), before.size());
    for (const auto &[name, bytes] : before) {
      ASSERT_TRUE(after.count(name)) << name;
      EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
    }
  }
};

TEST_F(WindowCloseTest,
       ClosedDuringANewGamesFilmLeavesTheOptionsAndSaveGamesWhole) {
  PlayToTheMission();
  CloseDuringNewGame("closed-in-film", 3.0, true, {});
}

TEST_F(WindowCloseTest,
       ClosedDuringAStationVisitLeavesTheOptionsAndSaveGamesWhole) {
  PlayToTheMission();
  // In Nereus's bar, its conversation open.
  CloseDuringNewGame("closed-in-visit", 10.5, false,
                     {{6.0, {kDockAnswerX, kAnswerY}},
                      {7.0, {kDockAnswerX, kAnswerY}},
                      {8.0, {195, 81}},
                      {9.0, {220, 196}},
                      {10.0, {318, 228}}});
}

} // namespace

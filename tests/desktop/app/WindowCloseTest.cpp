// The window closed while desktop plays a film or while the player walks a
// station: the program ends with 0 through its exit hooks, the engine is
// stopped, and the options file and the save games a finished game left are
// the same bytes afterwards (nothing half written, nothing lost).
//
// On SDL2 the close box is the window's SDL_QUIT, put into SDL's queue; the
// backend ends the program through ProgramExit::Exit(0) at its next input
// pump. Headless the same exit comes at a poll point, inside whatever wait
// the program is in then.
#include "tests/runner/DesktopRun.h"

#include "desktop/game/Game.h"
#include "display/vesa/VideoDriver.h"
#include "platform/input/HostMouse.h"
#include "platform/machine/Machine.h"
#include "platform/machine/ProgramExit.h"
#include "platform/video/HostView.h"
#include "platform/video/VideoCard.h"
#include "tests/desktop/game/GameFixture.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/DemoPlaces.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/ship/Thing_Ship.h"

#ifdef GAME_HAVE_SDL
#include "platform/sdl/SdlBackend.h"
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The places of the demo set's screens.
namespace place = fixturegen::place;

// How often the close box looks whether its moment has come: a poll point
// every 20 ms of machine time.
constexpr std::uint64_t kLook = 20000;

#ifdef GAME_HAVE_SDL
platform::SdlBackend* Sdl()
{
    return dynamic_cast<platform::SdlBackend*>(&platform::Machine::Instance().GetBackend());
}
#endif

// Closes the window once the program is where the test wants it: in a film
// (the films' display mode), or in the station after the films (back in the
// desktop's mode), not before the time. It notes the mode it closed in.
class CloseBox : public platform::InterruptSource {
public:
    CloseBox(std::string where, std::uint64_t from, bool inFilm) : where_(std::move(where)), from_(from), inFilm_(inFilm)
    {
    }
    std::uint64_t NextDue() override { return done_ ? NoEvent : due_; }
    void Deliver() override
    {
        const std::uint64_t time = platform::Machine::Instance().Now();
        const std::int32_t now = VideoDriver::Exists() ? VideoDriver::Instance().CurrentDisplayMode() : -1;
        filmSeen_ = filmSeen_ || now == Game::FilmDisplayMode;
        // Back from the films the station's visit runs once its screen is
        // up: half a second after the desktop's mode came back.
        if (!filmSeen_ || now != Game::DesktopDisplayMode)
            back_ = NoEvent;
        else if (back_ == NoEvent)
            back_ = time;
        const bool there = inFilm_ ? now == Game::FilmDisplayMode : back_ != NoEvent && time >= back_ + 500000;
        if (!there || time < from_) {
            due_ = time + kLook;
            return;
        }
        done_ = true;
        mode = now;
        // GAME_TEST_DUMPS=<dir>: the screen the window closed on.
        if (const char* dumps = std::getenv("GAME_TEST_DUMPS"); dumps != nullptr && dumps[0] != '\0') {
            std::vector<std::uint32_t> pixels;
            int w = 0;
            int h = 0;
            if (runner::CaptureScreen(pixels, w, h))
                runner::WriteTga(std::filesystem::path(dumps) / (where_ + ".tga"), pixels, w, h);
        }
#ifdef GAME_HAVE_SDL
        if (platform::SdlBackend* sdl = Sdl()) {
            sdl->InjectQuit();
            return;
        }
#endif
        platform::ProgramExit::Exit(0);
    }
    std::int32_t mode = -1;

private:
    std::string where_;
    std::uint64_t from_;
    std::uint64_t due_ = 0; // looked at from the start: the films are noted as they pass
    bool inFilm_;
    bool filmSeen_ = false;
    std::uint64_t back_ = NoEvent; // when the desktop's mode came back after a film
    bool done_ = false;
};

#ifdef GAME_HAVE_SDL
// A left click at a picture place, made through the window (its size and
// letterbox as they are then): the press at the time, the release 0.1 s on.
// The runner's mouse script drives the headless backend only. In real time
// the title may still be loading when the click is due: the title's button
// is clicked again every second until a film plays.
class WindowClick : public platform::InterruptSource {
public:
    WindowClick(std::uint64_t due, int x, int y, bool untilFilm) : due_(due), x_(x), y_(y), untilFilm_(untilFilm) {}
    std::uint64_t NextDue() override { return step_ < 2 ? due_ : NoEvent; }
    void Deliver() override
    {
        if (untilFilm_ && VideoDriver::Exists() &&
            VideoDriver::Instance().CurrentDisplayMode() == Game::FilmDisplayMode) {
            step_ = 2;
            return;
        }
        platform::SdlBackend* sdl = Sdl();
        std::vector<std::uint32_t> pixels;
        int w = 0;
        int h = 0;
        if (sdl == nullptr || !sdl->CaptureWindow(pixels, w, h)) {
            due_ = platform::Machine::Instance().Now() + kLook; // no window yet
            return;
        }
        // The picture pixel's middle in the window: picture 640 x 480 scaled
        // into the viewport.
        const platform::HostViewport v = platform::Letterbox(w, h, 640, 480);
        const int wx = v.x + static_cast<int>((2LL * x_ + 1) * v.width / (2LL * 640));
        const int wy = v.y + static_cast<int>((2LL * y_ + 1) * v.height / (2LL * 480));
        sdl->InjectMouseMotion(wx, wy);
        sdl->InjectMouseButton(1, step_ == 0, wx, wy);
        ++step_;
        due_ += 100000;
        if (step_ == 2 && untilFilm_) {
            step_ = 0;
            due_ += 900000;
        }
    }

private:
    std::uint64_t due_;
    int x_;
    int y_;
    bool untilFilm_;
    int step_ = 0;
};
#endif

// The files a closed window must leave as they were: the options and every
// save game, by their names below the run's directory.
std::map<std::string, std::vector<char>> KeptFiles(const std::filesystem::path& directory)
{
    std::map<std::string, std::vector<char>> files;
    auto add = [&](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        files[std::filesystem::relative(path, directory).string()] =
            std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (const char* name : {"config.des", "configi.des"})
        if (std::filesystem::exists(directory / name))
            add(directory / name);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
        if (entry.is_regular_file() && entry.path().parent_path().filename() == "save")
            add(entry.path());
    return files;
}

using Clicks = std::vector<std::pair<double, fixturegen::ScreenPlace>>;

class WindowCloseTest : public testsupport::MachineTest {
protected:
    // A game played to Triton's mission and handed over (exit 2): the options
    // and save98 written as a finished run leaves them, in the directory.
    void PlayToTheMission()
    {
        runner::ProgramRun run = runner::DesktopRun("cold");
        run.directory = Scratch().Path().string();
        run.mouse = desktoptest::ClickRoadToTritonsMission;
        const runner::RunResult result = runner::Run(run);
        ASSERT_FALSE(result.stopped) << result.failure;
        ASSERT_EQ(result.exitCode, 2);
        ASSERT_TRUE(result.HasFile("dat\\save\\save98.des"));
        ASSERT_TRUE(result.HasFile("config.des"));
    }

    // A new game in the same directory (the title's button at 1 s, the
    // clicks after it) whose window is closed from the time on, once the
    // program is in a film (`inFilm`) or back in the station after the films
    // (`where` names the screen it closed on).
    void CloseDuringNewGame(const std::string& where, bool sdl, double from, bool inFilm, const Clicks& clicks)
    {
        SCOPED_TRACE(sdl ? "SDL2" : "headless");
        const auto before = KeptFiles(Scratch().Path());
        ASSERT_GE(before.size(), 3u);
        runner::ProgramRun run = runner::DesktopRun("cold");
        run.directory = Scratch().Path().string();
        run.data = fixturegen::DataSet(); // the game's data is there already
        run.sdl = sdl;
        run.timeLimit = 60.0;
        Clicks all = {{1.0, place::TitleNewGame}};
        all.insert(all.end(), clicks.begin(), clicks.end());
        run.mouse = [all](platform::MouseScript& mouse) {
            for (const auto& [time, at] : all)
                runner::ClickAt(mouse, static_cast<std::uint64_t>(time * 1e6), at);
        };
        CloseBox box(where, static_cast<std::uint64_t>(from * 1e6), inFilm);
        std::vector<std::unique_ptr<platform::InterruptSource>> sources;
#ifdef GAME_HAVE_SDL
        if (sdl)
            for (const auto& [time, at] : all)
                sources.push_back(std::make_unique<WindowClick>(static_cast<std::uint64_t>(time * 1e6), at.x, at.y,
                                                                sources.empty()));
#endif
        run.beforeStart = [&] {
            platform::Machine::Instance().AddSource(&box, 14);
            for (const auto& source : sources)
                platform::Machine::Instance().AddSource(source.get(), 14);
        };
        const runner::RunResult result = runner::Run(run);
        platform::Machine::Instance().RemoveSource(&box);
        for (const auto& source : sources)
            platform::Machine::Instance().RemoveSource(source.get());

        ASSERT_FALSE(result.stopped) << result.failure;
        EXPECT_EQ(box.mode, inFilm ? Game::FilmDisplayMode : Game::DesktopDisplayMode);
        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.console, "");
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
        for (const auto& [name, bytes] : before) {
            ASSERT_TRUE(after.count(name)) << name;
            EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
        }
    }
};

TEST_F(WindowCloseTest, ClosedDuringANewGamesFilmLeavesTheOptionsAndSaveGamesWhole)
{
    PlayToTheMission();
    // The new game's films: the opening film, then Nereus's approach.
    CloseDuringNewGame("closed-in-film", false, 3.0, true, {});
}

TEST_F(WindowCloseTest, ClosedDuringAStationVisitLeavesTheOptionsAndSaveGamesWhole)
{
    PlayToTheMission();
    // In Nereus's bar, its conversation open.
    CloseDuringNewGame("closed-in-visit", false, 10.5, false,
                       {{6.0, place::DockHandAnswer},
                        {7.0, place::DockHandAnswer},
                        {8.0, place::NereusDockExit},
                        {9.0, place::FirstRoomLabel},
                        {10.0, place::Mira}});
}

#ifdef GAME_HAVE_SDL
// The film on SDL2 (its dummy video driver unless the environment names a
// display's): the close box's own event, in real time; the title's button
// clicked through the window. (In-process the exit unwinds by throwing; a
// close read at the station's poll points may come inside a destructor that
// enables the interrupts again, which a throw cannot leave: the visit's
// close is the headless test's above.)
TEST_F(WindowCloseTest, OnSdlClosedDuringAFilmLeavesTheOptionsAndSaveGamesWhole)
{
    PlayToTheMission();
    CloseDuringNewGame("sdl-closed-in-film", true, 1.0, true, {});
}
#endif

} // namespace

// The autopilot monitor run as a user sees it: desktop on the headless
// runner, whose title state installs a chapter and shows the monitor for a
// station; the mouse picks a destination or cancels. The exit code of the
// run is the monitor's choice.
//
// GAME_STORY_SDL=1 (with SDL_VIDEODRIVER=x11 and a display) runs the
// monitors in an SDL2 window instead: click by hand or with xdotool.
#include "desktop/app/DesktopEntry.h"
#include "desktop/game/Game.h"
#include "desktop/game/GameStates.h"
#include "desktop/gui/Cursor.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/vesa/VideoDriver.h"
#include "display/windows/Mouse.h"
#include "display/windows/WindowSystem.h"
#include "platform/input/HostMouse.h"
#include "platform/machine/EngineStartup.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/runner/DesktopRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/StoryData.h"
#include "world/autopilot/AutopilotMonitor.h"
#include "world/autopilot/StationList.h"
#include "world/story/Chapter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

// The monitor's content lies at (186 + 44, 74 + 39); its buttons are one
// line of nfont1b.fnt (10 pixels) high, 4 apart, centred on x = 320.
constexpr int kCentreX = 230 + 90;
constexpr int ButtonY(int top) { return 113 + top + 5; }

// The title state shows the monitor and ends the program; the other states
// are never reached.
class MonitorStates : public desktoptest::TitleProbe {
public:
    MonitorStates(const char* chapter, std::int32_t station, bool marked)
        : chapter_(chapter), station_(station), marked_(marked)
    {
    }

    std::int32_t RunTitle(Game& game) override
    {
        WindowSystem& windows = WindowSystem::Instance();
        windows.SetVideoMode(game.DisplayMode());
        if (Cursor* cursor = DesktopCursor()) {
            cursor->SetNormal();
            cursor->ApplyPalette();
        }
        if (marked_)
            MarkScreen();
        windows.GetMouse().ShowCursor();
        game.GetChapter().Install(chapter_.c_str(), 1, 1, 0);
        game.Stations().Rebuild(station_);
        choice = AutopilotMonitor(game.Stations(), 186, 74);
        game.GetChapter().Uninstall();
        return -2; // the loop ends with 0
    }

    std::int32_t choice = -99;

private:
    // The whole screen in one colour that neither the frame nor the map
    // uses (16 bits, 5-6-5: magenta), as the room screen's pictures and
    // labels lie behind the monitor.
    static void MarkScreen()
    {
        VideoDriver& video = VideoDriver::Instance();
        const int width = video.GetWidth();
        const int height = video.GetHeight();
        PixelBuffer buffer(width * 2, height);
        for (int i = 0; i < width * height; ++i) {
            buffer.Pixels()[2 * i] = 0x1F;
            buffer.Pixels()[2 * i + 1] = 0xF8;
        }
        Canvas canvas(&buffer, 0, 0, width, height);
        video.Present16(canvas, 0, 0, width, height, 0, 0);
    }

    std::string chapter_;
    std::int32_t station_;
    bool marked_;
};

class AutopilotMonitorTest : public testsupport::MachineTest {
protected:
    runner::RunResult RunMonitor(const char* chapter, std::int32_t station,
                                 std::function<void(platform::MouseScript&)> mouse, bool marked = false)
    {
        runner::ProgramRun run = runner::DesktopRun("cold");
        fixturegen::AddStoryVariants(run.data);
        auto states = std::make_shared<MonitorStates>(chapter, station, marked);
        run.entry = [states](int argc, char** argv) {
            platform::EngineStartup startup;
            desktop::RegisterStartup(startup);
            startup.StopOnProgramExit();
            startup.Start();
            Game::Instance().SetStates(states.get());
            desktop::Main(argc, argv);
            startup.Stop();
            return static_cast<int>(states->choice);
        };
        run.mouse = std::move(mouse);
        run.timeLimit = 60.0;
        run.marks = {{"monitor", 2.5}};
        if (std::getenv("GAME_STORY_SDL") != nullptr)
            run.sdl = true;
        if (const char* dumps = std::getenv("GAME_TEST_DUMPS"))
            run.dumpDirectory = dumps;
        return runner::Run(run);
    }
};

TEST_F(AutopilotMonitorTest, OneStationThenTheMissionsThenCancel)
{
    // Station 2 of chapter 1 with station 3 disabled: Nereus (y 30), after
    // 5 more the mission (y 54), after 8 more cancel (y 81).
    const runner::RunResult result =
        RunMonitor("ch1", 2, [](platform::MouseScript& m) { m.Click(3000000, kCentreX, ButtonY(71)); });
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, -1);
    // The monitor's frame was drawn on the screen around the window.
    const runner::ScreenPicture* picture = result.Mark("monitor");
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->Pixel(190, 80), 0u);
    EXPECT_NE(picture->Pixel(kCentreX, 113 + 170), 0u); // the map
    // Text in the station's row and the mission's, none between them.
    const auto textIn = [&](int y0, int y1) {
        std::uint32_t background = picture->Pixel(232, y0);
        for (int y = y0; y <= y1; ++y)
            for (int x = 240; x < 400; ++x)
                if (picture->Pixel(x, y) != picture->Pixel(232, y) && picture->Pixel(x, y) != background)
                    return true;
        return false;
    };
    EXPECT_TRUE(textIn(113 + 30, 113 + 44));
    EXPECT_TRUE(textIn(113 + 54, 113 + 68));
    EXPECT_TRUE(textIn(113 + 81, 113 + 95));

    // The station's button gives its index.
    const runner::RunResult station =
        RunMonitor("ch1", 2, [](platform::MouseScript& m) { m.Click(3000000, kCentreX, ButtonY(30)); });
    EXPECT_EQ(station.exitCode, 0);
    const runner::RunResult mission =
        RunMonitor("ch1", 2, [](platform::MouseScript& m) { m.Click(3000000, kCentreX, ButtonY(49)); });
    EXPECT_EQ(mission.exitCode, 100);
}

// The frame and the window together cover the frame's whole rectangle:
// nothing of the screen behind it (a room's labels) shows at the window's
// edges, on the screen as first drawn nor after the pointer moved over it.
TEST_F(AutopilotMonitorTest, NothingBehindTheMonitorShowsThroughIt)
{
    const runner::RunResult result = RunMonitor(
        "ch1", 2,
        [](platform::MouseScript& m) {
            m.MoveTo(2000000, 240, 120);
            m.MoveTo(2100000, 400, 280);
            m.Click(3000000, kCentreX, ButtonY(71));
        },
        true);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, -1);
    const runner::ScreenPicture* picture = result.Mark("monitor");
    ASSERT_NE(picture, nullptr);
    const std::uint32_t behind = picture->Pixel(20, 20);
    ASSERT_EQ(picture->Pixel(630, 470), behind);
    int shown = 0;
    for (int y = 74; y < 74 + fixturegen::MonitorFrameHeight; ++y)
        for (int x = 186; x < 186 + fixturegen::MonitorFrameWidth; ++x)
            if (picture->Pixel(x, y) == behind) {
                if (shown < 5)
                    ADD_FAILURE() << "the screen behind shows at (" << x << ", " << y << ")";
                ++shown;
            }
    EXPECT_EQ(shown, 0);
}

TEST_F(AutopilotMonitorTest, TheSecondMissionWithThreeStationsGives101)
{
    // Chapter 9, station 4: three stations (y 30, 49, 68), the missions at
    // 92 and 111.
    const runner::RunResult result =
        RunMonitor("ch9", 4, [](platform::MouseScript& m) { m.Click(3000000, kCentreX, ButtonY(91)); });
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 101);
    const runner::RunResult third =
        RunMonitor("ch9", 4, [](platform::MouseScript& m) { m.Click(3000000, kCentreX, ButtonY(58)); });
    EXPECT_EQ(third.exitCode, 2);
}

TEST_F(AutopilotMonitorTest, ARightClickOverTheMonitorCancels)
{
    const runner::RunResult outside = RunMonitor("ch9", 4, [](platform::MouseScript& m) {
        // Outside the window nothing happens; then over it.
        m.Click(3000000, 20, 20, 100000, platform::HostMouse::RightButton);
        m.Click(4000000, 260, 280, 100000, platform::HostMouse::RightButton);
    });
    ASSERT_FALSE(outside.stopped) << outside.failure;
    EXPECT_EQ(outside.exitCode, -1);
    EXPECT_GE(outside.endTime, 4000000u);
}

} // namespace

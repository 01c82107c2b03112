// fight's run loop on the headless runner: pause and resume, the clock
// clamp, the volume, the pixels of a frame, the end-menu frame (headless and
// on SDL2) and the screen fight leaves for desktop.
#include "mission/app/FightApplication.h"

#include "base/sound/SoundSystem.h"
#include "cockpit/Cockpit.h"
#include "engine3d/texture/VECT.h"
#include "ship/player/SOB_Player.h"
#include "ship/sonar/SonarSensor.h"
#include "mission/scenario/Scenario.h"
#include "base/sound/CDTrackPlayer.h"
#include "platform/machine/BackendSelect.h"
#include "platform/machine/Machine.h"
#include "platform/sound/CdDrive.h"
#include "platform/sound/SoundKit.h"
#include "platform/video/VideoCard.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/FightFixtures.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using runner::TraceField;
using testsupport::TheMachine;

namespace {

class FightRunLoopTest : public testsupport::MachineTest {};

namespace c = fixturegen::cockpit;

constexpr double FullLight = 2097152.0;

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The 16-bit pixels the card shows (mode 7: 640 x 480, 2 bytes a pixel).
std::vector<std::uint16_t> CardPixels()
{
    platform::VideoCard& card = TheMachine().Card();
    const std::uint8_t* memory = card.Memory() + card.DisplayStart();
    const std::uint32_t pitch = card.Mode().pitch;
    std::vector<std::uint16_t> pixels(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::uint8_t* p = memory + y * pitch + 2 * x;
            pixels[static_cast<std::size_t>(y) * 640 + x] = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
        }
    return pixels;
}

// Each of the three 5-6-5 channels halved.
std::uint16_t Halved(std::uint16_t colour)
{
    const int r = (colour >> 11) & 31, g = (colour >> 5) & 63, b = colour & 31;
    return static_cast<std::uint16_t>(((r >> 1) << 11) | ((g >> 1) << 5) | (b >> 1));
}

TEST_F(FightRunLoopTest, PauseFadesOutThenStopsTheClockAndResumesWhereItStood)
{
    // The first p falls into the fade-in and is dropped; the second pauses,
    // the third resumes.
    runner::ProgramRun run = runner::FightRun("0.4:p 2:p 4:p 6:esc 6.5:2 7:1");
    std::vector<std::uint64_t> times;
    run.onFrame = [&](std::uint64_t) { times.push_back(TheMachine().Now()); };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 2);
    const std::vector<std::string>& trace = result.trace;

    // The frames of the fade into the pause: one block, after 2 s.
    std::size_t first = 0;
    while (first < trace.size() && TraceField(trace[first], "state") != 3)
        ++first;
    ASSERT_LT(first, trace.size());
    EXPECT_GE(times[first], 2000000u);
    EXPECT_EQ(TraceField(trace[first - 1], "light"), FullLight) << "the fade-in ended long before";
    std::size_t last = first;
    while (last + 1 < trace.size() && TraceField(trace[last + 1], "state") == 3)
        ++last;
    for (std::size_t i = last + 1; i < trace.size(); ++i)
        EXPECT_NE(TraceField(trace[i], "state"), 3) << "one pause only: " << trace[i];
    // 0.5 s of scenario time to black, and one frame more in which the
    // fade finds its target and ends.
    const double start = TraceField(trace[first - 1], "time");
    EXPECT_EQ(TraceField(trace[last], "light"), 0.0);
    EXPECT_EQ(TraceField(trace[last], "fade"), 0.0);
    EXPECT_EQ(TraceField(trace[last - 1], "light"), 0.0);
    EXPECT_EQ(TraceField(trace[last - 1], "fade"), 1.0);
    EXPECT_GT(TraceField(trace[last - 1], "time") - start, 0.5);
    EXPECT_LE(TraceField(trace[last - 2], "time") - start, 0.5);

    // Paused from then to 4 s: no frames. The clock resumes at the paused
    // ticks: the next frame is one frame time (6 ticks) later, and its time
    // step is an ordinary one.
    const std::size_t resumed = last + 1;
    EXPECT_GE(times[resumed], 4000000u);
    EXPECT_LT(times[last], 2700000u);
    EXPECT_GE(times[resumed] - times[last], 1300000u);
    EXPECT_EQ(TraceField(trace[resumed], "state"), 1.0);
    EXPECT_EQ(TraceField(trace[resumed], "ticks") - TraceField(trace[last], "ticks"), 6.0);
    EXPECT_NEAR(TraceField(trace[resumed], "dt"), 0.03, 0.002);
    // ... behind a fade-in of 0.5 s.
    EXPECT_EQ(TraceField(trace[resumed], "fade"), 1.0);
    EXPECT_GT(TraceField(trace[resumed], "light"), 0.0);
    EXPECT_LT(TraceField(trace[resumed], "light"), FullLight);
}

TEST(FightFrameRateTest, TheFigureIsOneOverTheMeanFrameTimeAndNeverNegativeOrInfinite)
{
    const struct {
        float mean;
        float figure;
    } cases[] = {
        {0.05f, 20.0f},
        {0.025f, 40.0f},
        {0.005f, 200.0f},
        {0.0003125f, 3200.0f}, // one tick in sixteen frames: the least mean
        {0.0f, 3200.0f},       // every frame within a tick
        {-1.2e-8f, 3200.0f},   // what a drifting sum left
        {std::numeric_limits<float>::quiet_NaN(), 3200.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(FightApplication::FrameRateFigure(c.mean), c.figure) << c.mean;
}

// Headless every frame takes no machine time: both windows empty out to 0
// after the first 16 frames. With the frame rate shown through a pause and
// the help, every frame's means stay at or above 0 and the figure shown is
// finite.
TEST_F(FightRunLoopTest, TheFrameRateShownStaysFiniteThroughAPauseAndTheHelp)
{
    runner::ProgramRun run = runner::FightRun("1:lalt+f 2:p 3:p 4:h 4.6:esc 6:esc 6.5:2 7:1");
    int shown = 0, paused = 0, help = 0;
    run.onFrame = [&](std::uint64_t) {
        const FightApplication* app = FightApplication::Current();
        if (app == nullptr)
            return;
        const Scenario& scenario = app->GetScenario();
        const float simulation = scenario.SimulationWindow().Mean();
        const float drawing = scenario.DrawingWindow().Mean();
        EXPECT_GE(simulation, 0.0f);
        EXPECT_GE(drawing, 0.0f);
        if (app->GetRunState() == FightApplication::FadingToPause)
            ++paused;
        if (app->GetRunState() >= FightApplication::OpenHelp)
            ++help;
        if (app->FrameRateShown() != 0) {
            ++shown;
            const float figure = FightApplication::FrameRateFigure(simulation + drawing);
            EXPECT_TRUE(std::isfinite(figure));
            EXPECT_GT(figure, 0.0f);
        }
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_GT(shown, 100);
    EXPECT_GT(paused, 0);
    EXPECT_GT(help, 0);
}

TEST_F(FightRunLoopTest, AFrameThatTookTwoSecondsAdvancesTheClockByFiftyTicks)
{
    runner::ProgramRun run = runner::FightRun("3:esc 3.5:2 4:1");
    run.onFrame = [](std::uint64_t frame) {
        if (frame == 30)
            TheMachine().RunFor(2000000); // the frame stalls for 2 s
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    ASSERT_GT(result.trace.size(), 31u);
    auto ticks = [&](std::size_t i) { return TraceField(result.trace[i], "ticks"); };
    EXPECT_EQ(ticks(28) - ticks(27), 6.0);  // frames 29 and 28
    EXPECT_EQ(ticks(30) - ticks(29), 50.0); // frame 31 after the stall: 0.25 s at most
    EXPECT_EQ(ticks(31) - ticks(30), 6.0);
}

// Before the loop the run switches the ship's active sonar over (off at
// the start, so on), gives the monitors their first pages and sets the
// rasteriser's perspective correction to every 32 pixels (shift 5).
TEST_F(FightRunLoopTest, TheRunStartsTheActiveSonarAndCorrectsPerspectiveEvery32Pixels)
{
    int activeOn = -1, subdivision = -1;
    const bool checked = runner::CheckScenarioAtFrame(fixturegen::FightInOptions{}, 1, [&](Scenario& s) {
        activeOn = s.Ship()->Sonar()->activeOn;
        subdivision = RenderContext().rasterView.subdivision;
    });
    ASSERT_TRUE(checked);
    EXPECT_EQ(activeOn, 1);
    EXPECT_EQ(subdivision, 5);
}

TEST_F(FightRunLoopTest, TheVolumeOfTheHandOverBecomesTheMasterVolume)
{
    const struct {
        std::optional<int> volume;
        int master;
        const char* keys;
        int after;
    } cases[] = {
        {std::nullopt, 127, "", 127},
        {5, 63, "", 63},      // 63.5 truncated
        {20, 127, "", 127},   // 254 held at 127
        {10, 127, "1:lalt+f1 1.5:lalt+f1", 101}, // 127 - 2 x 12.7 = 101.6
        {1, 12, "1:lalt+f1 1.5:lalt+f1", 0},     // not below 0
        {9, 114, "1:lalt+f2 1.5:lalt+f2", 127},  // not above 127
    };
    for (const auto& c : cases) {
        fixturegen::FightInOptions options;
        options.volume = c.volume;
        runner::ProgramRun run = runner::FightRun(options, std::string(c.keys) + " 2:esc 2.5:2 3:1");
        int first = -1, later = -1;
        run.onFrame = [&](std::uint64_t frame) {
            const int volume = AIL_digital_master_volume(SoundSystem::Instance().Driver());
            if (frame == 1)
                first = volume;
            if (frame == 60)
                later = volume;
        };
        const runner::RunResult result = runner::Run(run);
        ASSERT_FALSE(result.stopped) << result.failure;
        EXPECT_EQ(first, c.master) << c.keys;
        EXPECT_EQ(later, c.after) << c.keys;
    }
}

TEST_F(FightRunLoopTest, TheViewHoldsTheBackgroundWhereTheMaskIsOpenAndTheCockpitElsewhere)
{
    runner::ProgramRun run = runner::FightRun("3:esc 3.5:2 4:1");
    // The ship 200 height steps above the plain: the floor lies beyond the
    // camera's far plane, and only the ship's own bubbles cross the view.
    run.data.Add("vfx\\scenario\\demo.des",
                 Bytes(fixturegen::ScenarioText(0) +
                       fixturegen::PlayerEntryText(fixturegen::DemoShipX, fixturegen::DemoShipY, 200)));
    std::vector<std::uint16_t> pixels;
    run.onFrame = [&](std::uint64_t frame) {
        if (frame == 40)
            pixels = CardPixels();
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    ASSERT_EQ(pixels.size(), 640u * 480u);
    // The head-up display lies over the view: its markers' rectangle in
    // the middle, its instruments around it.
    namespace h = fixturegen::hud;
    const struct {
        int x, y, w, h;
    } hud[] = {{h::X, h::Y, h::Width, h::Height},
               {h::DigitsX, h::DigitsY, h::DigitsW, h::DigitsH},
               {h::MeterX, h::MeterY, h::MeterW, h::MeterH},
               {h::KMeterX, h::MeterY, h::MeterW, h::MeterH},
               {h::EnergyX, h::EnergyY, h::EnergyW, h::EnergyH},
               {h::HeadingX, h::HeadingY, h::HeadingW, h::HeadingH},
               {h::SymbolX, h::SymbolY, h::SymbolW, h::SymbolH},
               {h::SonarX, h::SonarY, h::SonarW, h::SonarH},
               {h::BetaX, h::BetaY, h::BetaW, h::BetaH},
               {h::ShieldX, h::ShieldY, h::ShieldW, h::ShieldH},
               {h::AlertX, h::LampY, h::BlockW, h::BlockH},
               {h::ThreatX, h::LampY, h::BlockW, h::BlockH},
               {h::EndX, h::EndY, h::EndW, h::EndH}};
    const auto onHud = [&](int x, int y) {
        for (const auto& r : hud)
            if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)
                return true;
        return false;
    };
    int open = 0, background = 0, covered = 0;
    for (int y = 0; y < c::ViewHeight; ++y) {
        for (int x = 0; x < c::ViewWidth; ++x) {
            const std::uint16_t p = pixels[static_cast<std::size_t>(y) * 640 + x];
            if (c::ViewOpen(x, y)) {
                if (onHud(x, y))
                    continue;
                // The hand-over's BackGroundColor0 005 wherever no bubble
                // was drawn.
                ++open;
                if (p == 5)
                    ++background;
            } else {
                ASSERT_EQ(p, c::Strut) << x << "," << y;
                ++covered;
            }
        }
    }
    EXPECT_GT(open, 85000);
    EXPECT_GT(background, open - open / 50) << open - background << " pixels not the background";
    EXPECT_GT(covered, 10000);
    // Below the view, the picture of the cockpit: the panels in their own
    // colours.
    for (const c::Panel* panel : {&c::SlaveMonitor0, &c::SlaveMonitor1, &c::Radio, &c::RoundMonitor0})
        EXPECT_EQ(pixels[static_cast<std::size_t>(panel->y + 5) * 640 + panel->x + 5], panel->colour)
            << panel->section;
    EXPECT_EQ(pixels[static_cast<std::size_t>(470) * 640 + 460], c::Frame);
}

// The frame with the end menu on the master monitor, after looking at it:
// the cockpit at full light, the menu's five lines (fight texts 49-52 and
// 62) in the first cockpit font, the magazine page on the first slave
// monitor, the armour page on the second, the scopes with the ship's mark. Only the cockpit below the view counts:
// the view moves with the ship (and on SDL2 with the wall clock).
constexpr std::uint64_t EndMenuFrameHash = 0x1549d5feb4c6f29eull;

// Runs to the end menu and returns the hash of the frame 20 frames after it
// opened (the picture by then stands still).
std::uint64_t EndMenuHash(bool sdl)
{
    runner::ProgramRun run = runner::FightRun("1:esc");
    run.sdl = sdl;
    // On SDL2 the machine clock is the wall clock: a loaded machine draws
    // fewer frames per second, so leave room; the run ends at the capture.
    run.timeLimit = sdl ? 60.0 : 6.0;
    std::uint64_t hash = 0;
    int menuFrames = 0;
    run.onFrame = [&](std::uint64_t) {
        FightApplication* app = FightApplication::Current();
        if (app == nullptr || hash != 0)
            return;
        const std::string line = runner::FightTraceLine();
        if (TraceField(line, "page") != 4)
            return;
        if (++menuFrames < 20)
            return;
        std::vector<std::uint32_t> pixels;
        int w = 0, h = 0;
        if (sdl) {
            if (runner::CaptureWindowPicture(640, 480, pixels))
                hash = runner::HashBelowView(pixels, 640, 480);
        } else if (runner::CaptureScreen(pixels, w, h) && w == 640 && h == 480) {
            hash = runner::HashBelowView(pixels, w, h);
        }
        throw std::runtime_error("done"); // ends the run
    };
    try {
        runner::Run(run);
    } catch (const std::runtime_error&) {
    }
    return hash;
}

TEST_F(FightRunLoopTest, TheEndMenuFrameIsPinned)
{
    EXPECT_EQ(EndMenuHash(false), EndMenuFrameHash);
}

#ifdef GAME_HAVE_SDL
// On SDL2 (its dummy video driver in the suites) the window shows the same
// picture.
TEST_F(FightRunLoopTest, TheEndMenuFrameIsTheSameInTheSdlWindow)
{
    EXPECT_EQ(EndMenuHash(true), EndMenuFrameHash);
}
#endif

TEST_F(FightRunLoopTest, FightEndsInModeSevenAtHalfBrightness)
{
    const runner::RunResult result = runner::Run(runner::FightRun("2:esc 2.5:2 3:1"));
    ASSERT_FALSE(result.stopped) << result.failure;
    const platform::VideoCard& card = TheMachine().Card();
    EXPECT_FALSE(card.Mode().text);
    EXPECT_EQ(card.Mode().width, 640);
    EXPECT_EQ(card.Mode().height, 480);
    EXPECT_EQ(card.Mode().bitsPerPixel, 16);
    const std::vector<std::uint16_t> pixels = CardPixels();
    EXPECT_EQ(pixels[static_cast<std::size_t>(c::SlaveMonitor0.y + 5) * 640 + c::SlaveMonitor0.x + 5],
              Halved(c::SlaveMonitor0.colour));
    EXPECT_EQ(pixels[static_cast<std::size_t>(470) * 640 + 460], Halved(c::Frame));
    // The view went black with the closing fade? No: the light scale fades
    // the 3D picture only; the background fill keeps its colour, halved.
    EXPECT_EQ(pixels[static_cast<std::size_t>(100) * 640 + 100], Halved(5));
}

// With CD music on the mission plays track [CD] Track + 1; Alt with 1-4
// plays tracks 2-5 and Alt with 0 stops, the game clock kept.
TEST_F(FightRunLoopTest, CdMusicAndItsKeys)
{
    fixturegen::FightInOptions options;
    options.cdMusic = 1;
    runner::ProgramRun run = runner::FightRun(options, "2:lalt+3 3:lalt+0 4:esc 4.5:2 5:1");
    run.beforeStart = [] { ASSERT_TRUE(platform::ConfigureCdTracks("300,300,300,300,300")); };
    runner::Timeline<int> track;
    run.onFrame = [&](std::uint64_t) {
        CDTrackPlayer* player = FightApplication::Current()->TrackPlayer();
        track.Add(TheMachine().Now(), player != nullptr ? player->Track() : -99);
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(track.At(1000000, -98), 2) << "the demo scenario's [CD] Track 1, plus 1";
    EXPECT_EQ(track.At(2500000, -98), 4) << "Alt+3: track 4";
    EXPECT_EQ(TheMachine().Cd().Stops(), 2) << "Alt+3 stopped track 2, Alt+0 track 4";
    // Without CD music the keys do nothing: there is no player.
    runner::ProgramRun off = runner::FightRun("2:lalt+3 3:esc 3.5:2 4:1");
    bool none = true;
    off.onFrame = [&](std::uint64_t) { none = none && FightApplication::Current()->TrackPlayer() == nullptr; };
    runner::Run(off);
    EXPECT_TRUE(none);
}

// Alt+p writes the screen as the next numbered TGA file, the clock kept.
TEST_F(FightRunLoopTest, AltPWritesAScreenshot)
{
    const runner::RunResult result = runner::Run(runner::FightRun("2:lalt+p 3:esc 3.5:2 4:1"));
    ASSERT_FALSE(result.stopped) << result.failure;
    const std::vector<std::uint8_t> shot = result.ReadFile("shoot1.tga");
    ASSERT_EQ(shot.size(), 18u + 640u * 480u * 3u);
    EXPECT_EQ(shot[2], 2);
    EXPECT_EQ(shot[16], 24);
}

} // namespace

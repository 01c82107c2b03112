// The cockpit's camera modes in a running mission (the navigation demo on
// the headless runner): the outside views' picture, radio display, camera
// commands and smoothing, and the keys that choose them.
#include "cockpit/Cockpit.h"

#include "cockpit/hud/CPIT_MasterHUD.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "display/canvas/PixelBuffer.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "mission/app/FightApplication.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "platform/machine/Machine.h"
#include "platform/video/VideoCard.h"
#include "ship/player/SOB_Player.h"
#include "ship/sonar/SonarSensor.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/FightFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using runner::TraceField;
using testsupport::TheMachine;

namespace {

class CockpitViewTest : public testsupport::MachineTest {};

constexpr float Pi = 3.14159265358979f;

runner::ProgramRun NavDemoRun(const std::string& keys = {})
{
    fixturegen::FightInOptions options;
    options.dramaturgy = "navdemo";
    return runner::FightRun(options, keys);
}

// Calls the check at every frame from the given one on, with the cockpit
// and the scenario, for the given number of frames.
void Frames(std::uint64_t from, std::uint64_t count, const std::function<void(std::uint64_t, Cockpit&, Scenario&)>& check)
{
    runner::ProgramRun run = NavDemoRun();
    run.timeLimit = 2.0 + static_cast<double>(from + count) * 0.05;
    std::uint64_t called = 0;
    run.onFrame = [&](std::uint64_t frame) {
        if (frame < from || frame >= from + count)
            return;
        Scenario& s = FightApplication::Current()->GetScenario();
        check(frame, *s.GetCockpit(), s);
        ++called;
    };
    runner::Run(run);
    EXPECT_EQ(called, count);
}

std::uint16_t Pixel(const Cockpit& c, int x, int y)
{
    const PixelBuffer& b = *c.Picture();
    const std::uint8_t* p = b.Pixels() + static_cast<std::ptrdiff_t>(y) * b.Width() + 2 * x;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// In the cockpit view the commands are refused and change nothing; in the
// orbit view command 4 pressed seven times from 3.0 stops at 1.0 and
// command 5 stops at 10.0; the follow view takes only the distance.
TEST_F(CockpitViewTest, AdjustCameraByMode)
{
    Frames(20, 1, [](std::uint64_t, Cockpit& c, Scenario& s) {
        EXPECT_EQ(c.AdjustCamera(4), 0);
        EXPECT_EQ(c.AdjustCamera(0), 0);
        EXPECT_EQ(c.OrbitTargetDistance(), 3.0f);
        c.SetCameraMode(6, s.Ship());
        EXPECT_EQ(c.AdjustCamera(6), 0);
        EXPECT_EQ(c.AdjustCamera(-1), 0);
        std::vector<float> distances;
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(c.AdjustCamera(4), 1);
            distances.push_back(c.OrbitTargetDistance());
        }
        EXPECT_EQ(distances, (std::vector<float>{2.5f, 2.0f, 1.5f, 1.0f, 1.0f, 1.0f, 1.0f}));
        for (int i = 0; i < 20; ++i)
            c.AdjustCamera(5);
        EXPECT_EQ(c.OrbitTargetDistance(), 10.0f);
        const float heading = c.OrbitTargetHeading().value;
        const float pitch = c.OrbitTargetPitch().value;
        c.AdjustCamera(0);
        EXPECT_NEAR(c.OrbitTargetHeading().value, heading - Pi / 8.0f, 1e-5f);
        c.AdjustCamera(2);
        EXPECT_NEAR(c.OrbitTargetPitch().value, pitch + Pi / 8.0f, 1e-5f);
        // The follow view: the distance only.
        c.SetCameraMode(1, s.Ship());
        EXPECT_EQ(c.AdjustCamera(1), 1);
        EXPECT_NEAR(c.OrbitTargetHeading().value, heading - Pi / 8.0f, 1e-5f);
        EXPECT_EQ(c.AdjustCamera(4), 1);
        EXPECT_EQ(c.FollowTargetDistance(), 2.5f);
    });
}

// Each mode's radio display and picture: the outside views black with two
// grey rules and the ship's model shown; the cockpit view its picture back
// and the model hidden. Asking again for the view already shown does
// nothing.
TEST_F(CockpitViewTest, ModesSetThePictureAndTheRadio)
{
    Frames(20, 1, [](std::uint64_t, Cockpit& c, Scenario& s) {
        SOB_Player& ship = *s.Ship();
        CPIT_Radio& radio = *c.Radio();
        const int h = c.PictureHeightPixels();
        struct Case {
            int mode;
            int draw, present, erase;
        } cases[] = {{1, 0, 1, 1}, {6, 0, 1, 1}, {5, 0, 0, 1}, {2, 0, 1, 1}, {0, 0, 1, 0}};
        for (const Case& k : cases) {
            c.SetCameraMode(k.mode, &ship);
            EXPECT_EQ(c.CameraMode(), k.mode);
            EXPECT_EQ(radio.DrawsIntoPicture(), k.draw) << k.mode;
            EXPECT_EQ(radio.PresentsToScreen(), k.present) << k.mode;
            EXPECT_EQ(radio.ErasesWithBlank(), k.erase) << k.mode;
            if (k.mode != 0) {
                EXPECT_EQ(Pixel(c, 5, 60), Cockpit::RuleColour);
                EXPECT_EQ(Pixel(c, 600, h - 61), Cockpit::RuleColour);
                EXPECT_EQ(Pixel(c, 5, 59), 0);
                EXPECT_EQ(Pixel(c, 5, h - 1), 0);
                EXPECT_NE(ship.Node().GetModel(), nullptr) << "the ship is seen from outside";
            } else {
                EXPECT_EQ(Pixel(c, 5, h - 1), fixturegen::cockpit::Frame) << "the cockpit picture is back";
                EXPECT_EQ(ship.Node().GetModel(), nullptr) << "no ship model in the cockpit view";
            }
        }
        // The orbit view of the ship asked for twice: the second time
        // changes nothing (the picture is not painted again).
        c.SetCameraMode(6, &ship);
        PixelBuffer& b = *c.Picture();
        b.Pixels()[2 * 7] = 0x55;
        c.SetCameraMode(6, &ship);
        EXPECT_EQ(b.Pixels()[2 * 7], 0x55);
        c.SetCameraMode(0);
    });
}

// The orbit view shows the ship: the picture's middle, where the camera
// looks at the ship, is the hull's. Two frames with the ship differ there
// only a little (it moves on slowly); with its model taken away for one
// frame nearly every pixel there changes.
TEST_F(CockpitViewTest, OrbitViewShowsTheShip)
{
    runner::ProgramRun run = NavDemoRun("1:kp5");
    run.timeLimit = 3.0;
    std::vector<std::uint32_t> shots[3];
    int centreX = 0, centreY = 0;
    run.onFrame = [&](std::uint64_t frame) {
        if (frame < 39 || frame > 41)
            return;
        Scenario& s = FightApplication::Current()->GetScenario();
        Cockpit& c = *s.GetCockpit();
        ASSERT_EQ(c.CameraMode(), 6);
        int w = 0, h = 0;
        ASSERT_TRUE(runner::CaptureScreen(shots[frame - 39], w, h));
        ASSERT_EQ(w, fixturegen::cockpit::Width);
        // The camera's centre on the view canvas, which starts at the
        // picture's (ViewX, ViewY).
        centreX = fixturegen::cockpit::ViewX + static_cast<int>(c.Camera()->centre.x);
        centreY = fixturegen::cockpit::ViewY + static_cast<int>(c.Camera()->centre.z);
        if (frame == 40)
            s.Ship()->HideModel();
        else if (frame == 41)
            s.Ship()->ShowModel();
    };
    runner::Run(run);
    ASSERT_FALSE(shots[2].empty());
    // The share of the 41 x 41 pixels around the centre that differ.
    const auto changed = [&](const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
        int n = 0, differ = 0;
        for (int y = centreY - 20; y <= centreY + 20; ++y)
            for (int x = centreX - 20; x <= centreX + 20; ++x, ++n) {
                const std::size_t i = static_cast<std::size_t>(y) * fixturegen::cockpit::Width + x;
                differ += a[i] != b[i] ? 1 : 0;
            }
        return static_cast<double>(differ) / n;
    };
    EXPECT_LT(changed(shots[0], shots[1]), 0.1) << "two frames with the ship";
    EXPECT_GT(changed(shots[1], shots[2]), 0.9) << "the ship's model taken away";
}

// A shake started in an outside view does not move the display start.
TEST_F(CockpitViewTest, ShakeLeavesTheOutsideViewsAlone)
{
    Frames(20, 30, [](std::uint64_t frame, Cockpit& c, Scenario& s) {
        if (frame == 20) {
            c.SetCameraMode(6, s.Ship());
            c.Shake(1.0f, 12.0f, 188.49556f);
            return;
        }
        EXPECT_EQ(TheMachine().Card().DisplayStart(), 0u) << frame;
        EXPECT_EQ(c.ShakeActive(), 1);
    });
}

// The wreck view starts with the pitch at pi/4 swinging upward, turns back
// at once and swings between -pi/4 and pi/4 at pi/4 radians a second.
TEST_F(CockpitViewTest, WreckViewSwings)
{
    float low = 10.0f, high = -10.0f;
    float firstSpeed = 0.0f;
    Frames(20, 240, [&](std::uint64_t frame, Cockpit& c, Scenario& s) {
        if (frame == 20) {
            c.SetCameraMode(5, s.Ship());
            EXPECT_EQ(c.WreckPitchSpeed(), Pi / 4.0f);
            EXPECT_EQ(c.WreckDistance(), 3.0f);
            return;
        }
        if (frame == 21)
            firstSpeed = c.WreckPitchSpeed();
        const float pitch = c.OrbitPitch().value;
        low = std::min(low, pitch);
        high = std::max(high, pitch);
    });
    EXPECT_LT(firstSpeed, 0.0f) << "turned back at once";
    EXPECT_NEAR(high, Pi / 4.0f, 1e-5f);
    EXPECT_NEAR(low, -Pi / 4.0f, 1e-5f);
}

// The keys: pad 5 orbits the ship, a held pad 8 turns it once, pad 0
// returns to the cockpit; "p" shows the pause sign; Alt+F the frame rate.
TEST_F(CockpitViewTest, PadKeysPauseAndFrameRate)
{
    runner::ProgramRun run = NavDemoRun("2:kp5 3:kp8/1.5 5:kp0 6:lalt+f 7:p 9:p");
    run.timeLimit = 10.0;
    runner::Timeline<int> camera, pause, frameRate;
    runner::Timeline<float> targetPitch;
    run.onFrame = [&](std::uint64_t) {
        FightApplication& app = *FightApplication::Current();
        const Cockpit& c = *app.GetScenario().GetCockpit();
        const std::uint64_t now = TheMachine().Now();
        camera.Add(now, c.CameraMode());
        pause.Add(now, c.HUD()->PauseState());
        frameRate.Add(now, app.FrameRateShown());
        targetPitch.Add(now, c.OrbitTargetPitch().value);
    };
    runner::Run(run);
    EXPECT_EQ(camera.At(1900000, -1), 0);
    EXPECT_EQ(camera.At(2500000, -1), 6);
    EXPECT_NEAR(targetPitch.At(4800000, -9.0f), targetPitch.At(2500000, -9.0f) + Pi / 8.0f, 1e-5f)
        << "held for 1.5 s, turned once";
    EXPECT_EQ(camera.At(5500000, -1), 0);
    EXPECT_EQ(frameRate.At(5900000, -1), 0);
    EXPECT_EQ(frameRate.At(6500000, -1), 1);
    EXPECT_EQ(pause.At(6900000, -1), 0);
    // The frames of the fade into the pause show the sign (the pause itself
    // draws no frame); after the second "p" it is gone.
    EXPECT_EQ(pause.At(7200000, -1), 1);
    EXPECT_EQ(pause.At(9300000, -1), 0);
}

// "l" targets the contact nearest the gun sight: the beacon straight ahead.
TEST_F(CockpitViewTest, LTargetsTheContactUnderTheSight)
{
    runner::ProgramRun run = NavDemoRun("2:l");
    run.timeLimit = 3.0;
    const ScenarioObject* before = nullptr;
    const ScenarioObject* after = nullptr;
    const ScenarioObject* underSight = nullptr;
    int nearest = -2;
    run.onFrame = [&](std::uint64_t) {
        const Scenario& s = FightApplication::Current()->GetScenario();
        const std::uint64_t now = TheMachine().Now();
        if (now < 1900000) {
            before = s.Ship()->CurrentTarget();
            nearest = s.GetCockpit()->HUD()->ContactNearestAim();
            underSight = nearest >= 0 ? s.Ship()->Sonar()->Contact(nearest).object : nullptr;
        } else if (now > 2500000 && after == nullptr) {
            after = s.Ship()->CurrentTarget();
        }
    };
    runner::Run(run);
    EXPECT_EQ(before, nullptr);
    ASSERT_GE(nearest, 0) << "a beacon is under the sight";
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after, underSight);
}

// The ship's destruction is watched from outside: the wreck view.
TEST_F(CockpitViewTest, DestructionShowsTheWreckView)
{
    runner::ProgramRun run = NavDemoRun();
    run.timeLimit = 6.0;
    runner::Timeline<int> camera;
    run.onFrame = [&](std::uint64_t frame) {
        Scenario& s = FightApplication::Current()->GetScenario();
        if (frame == 20) {
            for (std::int32_t i = 0; i < s.Ship()->HullZoneCount(); ++i)
                s.Ship()->Zone(i).strength = 0;
        }
        camera.Add(frame, s.GetCockpit()->CameraMode());
    };
    runner::Run(run);
    EXPECT_EQ(camera.At(19, -1, 0), 0);
    EXPECT_EQ(camera.At(30, -1, 0), 5);
}

#ifdef GAME_HAVE_SDL
// On SDL2 (its dummy video driver in the suites) the window shows the
// head-up display in the cockpit view, and the grey rules of the outside
// views once pad 5 turned to the orbit view. (COCKPIT_VIEW_SHOTS names a
// directory for the two pictures as TGA.)
TEST_F(CockpitViewTest, HudAndOrbitViewInTheSdlWindow)
{
    runner::ProgramRun run = NavDemoRun("6:kp5");
    run.sdl = true;
    run.timeLimit = 60.0;
    std::vector<std::uint32_t> inside, outside;
    int orbitFrames = 0;
    run.onFrame = [&](std::uint64_t) {
        const Scenario& s = FightApplication::Current()->GetScenario();
        const std::int32_t mode = s.GetCockpit()->CameraMode();
        if (inside.empty() && mode == 0 && s.Time() > 1.5f) {
            if (!runner::CaptureWindowPicture(640, 480, inside))
                throw std::runtime_error("no window");
        } else if (outside.empty() && mode == 6 && ++orbitFrames == 10) {
            if (!runner::CaptureWindowPicture(640, 480, outside))
                throw std::runtime_error("no window");
            throw std::runtime_error("done");
        }
    };
    try {
        runner::Run(run);
    } catch (const std::runtime_error&) {
    }
    ASSERT_EQ(inside.size(), 640u * 480u);
    ASSERT_EQ(outside.size(), 640u * 480u);
    if (const char* dir = std::getenv("COCKPIT_VIEW_SHOTS")) {
        runner::WriteTga(std::string(dir) + "/sdl-inside.tga", inside, 640, 480);
        runner::WriteTga(std::string(dir) + "/sdl-outside.tga", outside, 640, 480);
    }
    // The heading tape's pointer (5-6-5 colour to 0x00RRGGBB, each channel
    // widened by repeating its top bits).
    namespace h = fixturegen::hud;
    const std::uint16_t c = h::PictureColour("hudpoi4");
    const std::uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    const std::uint32_t rgb = ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
    EXPECT_EQ(inside[static_cast<std::size_t>(h::HeadingY + h::TapeH + 1) * 640 + h::HeadingX + h::HeadingW / 2], rgb);
    // The rules of the outside views: 5-6-5 (12, 24, 12).
    const std::uint32_t grey = ((12u << 3 | 12u >> 2) << 16) | ((24u << 2 | 24u >> 4) << 8) | (12u << 3 | 12u >> 2);
    EXPECT_EQ(outside[static_cast<std::size_t>(60) * 640 + 300], grey);
    EXPECT_EQ(outside[static_cast<std::size_t>(480 - 61) * 640 + 300], grey);
}
#endif

} // namespace

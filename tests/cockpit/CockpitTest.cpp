// The cockpit in a running mission (on the headless runner): the steering
// keys, the shake, the view modes and the variants without a picture.
#include "cockpit/Cockpit.h"

#include "cockpit/ParticleField.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"

#include "display/canvas/SpanRecordList.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "mission/app/FightApplication.h"
#include "mission/scenario/Scenario.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/machine/Machine.h"
#include "platform/video/VideoCard.h"
#include "ship/player/SOB_Player.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/FightFixtures.h"

#include <algorithm>
#include <string>
#include <vector>

using testsupport::TheMachine;

namespace {

class CockpitTest : public testsupport::MachineTest {};

Cockpit& TheCockpit()
{
    return *FightApplication::Current()->GetScenario().GetCockpit();
}

constexpr const char* kLeave = " 8:esc 8.5:2 9:1";

// Without a joystick the cursor keys work by their edges: holding Left and
// then pressing Right gives +1; releasing Right gives 0 although Left is
// still held.
TEST_F(CockpitTest, CursorKeysSteerByTheirEdges)
{
    runner::ProgramRun run = runner::FightRun(std::string("2:left/2 2.5:right/0.5 5:up/0.5") + kLeave);
    runner::Timeline<float> x, y;
    run.onFrame = [&](std::uint64_t) {
        const CockpitControls& c = TheCockpit().Controls();
        x.Add(TheMachine().Now(), c.x);
        y.Add(TheMachine().Now(), c.y);
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(x.At(1500000, -9.0f), 0.0f);
    EXPECT_EQ(x.At(2100000, -9.0f), -1.0f);
    EXPECT_EQ(x.At(2600000, -9.0f), 1.0f);
    EXPECT_EQ(x.At(3200000, -9.0f), 0.0f) << "Right released, Left still held";
    EXPECT_EQ(x.At(4200000, -9.0f), 0.0f);
    EXPECT_EQ(y.At(5100000, -9.0f), -1.0f);
    EXPECT_EQ(y.At(5600000, -9.0f), 0.0f);
}

// A shake moves the display start by up to the amplitude right and down,
// decaying to rest, and puts it back at the origin when it ends.
TEST_F(CockpitTest, AShakeMovesTheDisplayStartAndReturnsIt)
{
    runner::ProgramRun run = runner::FightRun(kLeave);
    struct Sample {
        float elapsed;
        int x, y;
        int active;
    };
    std::vector<Sample> samples;
    float start = 0.0f;
    run.onFrame = [&](std::uint64_t frame) {
        Cockpit& cockpit = TheCockpit();
        const float now = FightApplication::Current()->GetScenario().Time();
        if (frame == 40) {
            cockpit.Shake(1.0f, 12.0f, 188.49556f);
            start = now;
            return;
        }
        if (frame > 40 && frame < 90) {
            const platform::VideoCard& card = TheMachine().Card();
            const std::uint32_t offset = card.DisplayStart();
            const std::uint32_t pitch = card.Mode().pitch;
            samples.push_back({now - start, static_cast<int>(offset % pitch / 2), static_cast<int>(offset / pitch),
                               cockpit.ShakeActive()});
        }
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    ASSERT_FALSE(samples.empty());
    int moved = 0;
    for (const Sample& s : samples) {
        if (s.active) {
            // The frame's shake step saw the time before this frame's update.
            const float bound = 12.0f * (1.0f - (s.elapsed - 0.05f));
            EXPECT_LE(s.x, bound + 1) << s.elapsed;
            EXPECT_LE(s.y, bound + 1) << s.elapsed;
            EXPECT_GE(s.x, 0);
            EXPECT_GE(s.y, 0);
            moved += s.x != 0 || s.y != 0;
        } else {
            EXPECT_EQ(s.x, 0) << s.elapsed;
            EXPECT_EQ(s.y, 0) << s.elapsed;
            EXPECT_GT(s.elapsed, 1.0f);
        }
    }
    EXPECT_GT(moved, 10);
    EXPECT_FALSE(samples.back().active);
}

// Alt+F5 cycles the view modes 0, 1, 2, 0; modes 1 and 2 draw at half
// height, mode 2 presents every second row.
TEST_F(CockpitTest, AltF5CyclesTheViewModes)
{
    runner::ProgramRun run = runner::FightRun(std::string("2:lalt+f5 3:lalt+f5 4:lalt+f5") + kLeave);
    runner::Timeline<int> mode, half, row;
    run.onFrame = [&](std::uint64_t) {
        Cockpit& cockpit = TheCockpit();
        const std::uint64_t now = TheMachine().Now();
        mode.Add(now, cockpit.ViewMode());
        half.Add(now, cockpit.Camera()->halfHeight);
        row.Add(now, cockpit.PresentList().Count() > 1 ? cockpit.PresentList().Records()[1].y : -1);
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    const int want[4][2] = {{0, 0}, {1, 1}, {2, 1}, {0, 0}}; // mode, half height at 1.5, 2.5, 3.5, 4.5 s
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t t = 1500000 + 1000000 * static_cast<std::uint64_t>(i);
        EXPECT_EQ(mode.At(t, -1), want[i][0]) << t;
        EXPECT_EQ(half.At(t, -1), want[i][1]) << t;
    }
    // The second run of the every-second-row list lies two rows below the
    // first (each row of the demo mask's view is one run).
    EXPECT_EQ(row.At(3500000, -1), row.At(1500000, -1) + 1);
}

TEST_F(CockpitTest, TheCockpitsWithoutAPictureShowTheViewAlone)
{
    // Variant 2, the small cockpit: the view is a 480 x 360 window at
    // (80, 60) of a black screen.
    fixturegen::FightInOptions options;
    options.cockpit = 2;
    runner::ProgramRun run = runner::FightRun(options, "2:esc");
    run.timeLimit = 3.0;
    run.hashFrames = false;
    const runner::RunResult result = runner::Run(run);
    ASSERT_EQ(result.screenWidth, 640);
    auto pixel = [&](int x, int y) { return result.screen[static_cast<std::size_t>(y) * 640 + x]; };
    EXPECT_EQ(pixel(10, 10), 0u);
    EXPECT_EQ(pixel(600, 400), 0u);
    EXPECT_NE(pixel(300, 100), 0u) << "the background colour";
    EXPECT_EQ(pixel(300, 100), pixel(90, 70));
    // Variant 1, transparent: the view is the whole screen.
    options.cockpit = 1;
    runner::ProgramRun transparent = runner::FightRun(options, "2:esc 2.5:2 3:1");
    const runner::RunResult t = runner::Run(transparent);
    ASSERT_FALSE(t.stopped) << t.failure;
    EXPECT_EQ(t.exitCode, 2);
}

TEST_F(CockpitTest, TheDescriptionGivesTheCameraAndTheNames)
{
    runner::ProgramRun run = runner::FightRun(kLeave);
    bool checked = false;
    run.onFrame = [&](std::uint64_t frame) {
        if (frame != 5)
            return;
        Cockpit& cockpit = TheCockpit();
        const PerspectiveCamera& camera = *cockpit.Camera();
        namespace c = fixturegen::cockpit;
        EXPECT_EQ(cockpit.MaskName(), "vfx\\cockpit\\cpit000.pcx");
        EXPECT_EQ(cockpit.ColourName(), "vfx\\cockpit\\cpit000.r16");
        EXPECT_EQ(cockpit.ViewRect().X1(), c::ViewX);
        EXPECT_EQ(cockpit.ViewRect().Width(), c::ViewWidth);
        EXPECT_EQ(cockpit.ViewRect().Height(), c::ViewHeight);
        // The projection centre is the flight point, not the view's centre.
        EXPECT_EQ(camera.centre.x, static_cast<float>(c::ViewWidth / 2));
        EXPECT_EQ(camera.centre.z, static_cast<float>(c::FlightY));
        EXPECT_EQ(camera.nearPlane, 16.0f);
        EXPECT_EQ(camera.farPlane, 6000.0f);
        // The camera rides on the ship.
        EXPECT_EQ(camera.position.x, FightApplication::Current()->GetScenario().Ship()->Node().position.x);
        EXPECT_EQ(camera.position.z, FightApplication::Current()->GetScenario().Ship()->Node().position.z);
        EXPECT_EQ(RenderContext().ambientBrightness, 0.3f);
        EXPECT_EQ(RenderContext().cueingBackPlane, 6000.0f);
        EXPECT_EQ(cockpit.OrbitDistance(), 3.0f);
        EXPECT_EQ(cockpit.OrbitHeading().value, -1.5707964f);
        EXPECT_EQ(cockpit.CameraMode(), 0);
        checked = true;
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_TRUE(checked);
}

// The mission's cockpit has no particle field; one given to it is drawn
// into the view after the 3D scene, every frame.
TEST_F(CockpitTest, AParticleFieldGivenToTheCockpitIsDrawnIntoTheView)
{
    runner::ProgramRun run = runner::FightRun(kLeave);
    // View pixels in the brightest eight shades: the field's near specks.
    auto bright = [](Cockpit& cockpit, const ParticleField& shades) {
        const Canvas& view = *cockpit.ViewCanvas();
        const PixelBuffer& buffer = *cockpit.Picture();
        int n = 0;
        for (int y = 0; y < view.GetHeight(); ++y) {
            const std::uint8_t* row = cockpit.ViewOrigin() + static_cast<std::ptrdiff_t>(y) * buffer.Width();
            for (int x = 0; x < view.GetWidth(); ++x) {
                const auto pixel = static_cast<std::uint16_t>(row[2 * x] | (row[2 * x + 1] << 8));
                for (int i = 24; i < ParticleField::ShadeCount; ++i)
                    n += pixel == shades.Shade(i) ? 1 : 0;
            }
        }
        return n;
    };
    const ParticleField shades(1.0f, 0);
    int before = -1, after = -1;
    bool emptyAtStart = false;
    run.onFrame = [&](std::uint64_t frame) {
        Cockpit& cockpit = TheCockpit();
        if (frame == 5) {
            emptyAtStart = cockpit.Particles() == nullptr;
            before = bright(cockpit, shades);
            // A cube far larger than the ship's distance from the origin,
            // so that the first draw's jump leaves the specks inside it.
            cockpit.SetParticleField(std::make_unique<ParticleField>(100000.0f, 20000));
        } else if (frame == 7) {
            after = bright(cockpit, shades);
        }
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_TRUE(emptyAtStart);
    EXPECT_GE(before, 0);
    EXPECT_GT(after, before + 10);
}

} // namespace

// The armour hit icon in a running mission (the demo on the headless
// runner): the picture of each type, its blink after a change of the ship's
// zone it watches, and the release of its picture.
#include "cockpit/hud/ArmourHitIcon.h"

#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/ResourceLibrary.h"
#include "mission/objects/Shield.h"
#include "mission/scenario/Scenario.h"
#include "ship/player/SOB_Player.h"
#include "tests/cockpit/support/MonitorTestSupport.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/FightFixtures.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace {

class ArmourHitIconTest : public testsupport::MachineTest {};

// The icons' one colour, 17415 (0x4407).
constexpr std::uint16_t IconColour = 0x4407;
constexpr int Side = 24;

// Runs the demo mission, with the data changed first, and calls the check
// at frame 20 with the scenario; the ship's zone changes are cleared first,
// the scenario's time and the changes put back after.
void AtFrame20(const std::function<void(Scenario&)>& check,
               const std::function<void(fixturegen::DataSet&)>& change = nullptr)
{
    runner::ProgramRun run = runner::FightRun();
    if (change)
        change(run.data);
    run.timeLimit = 2.0;
    bool checked = false;
    const runner::RunResult result = runner::RunCheckingScenario(run, 20, [&](Scenario& scenario) {
        ASSERT_NE(scenario.Ship(), nullptr);
        const float time = scenario.Time();
        for (int k = 0; k < 4; ++k)
            scenario.Ship()->Zone(k).change = 0;
        check(scenario);
        for (int k = 0; k < 4; ++k)
            scenario.Ship()->Zone(k).change = 0;
        scenario.SetTime(time);
    }, checked);
    EXPECT_TRUE(checked) << result.console << result.failure;
}

// A scratch canvas cleared to 0 (the monitor tests' pixel helpers read it).
struct IconCanvas {
    PixelBuffer buffer{2 * Side, Side};
    Canvas canvas{&buffer, 0, 0, Side, Side};
    IconCanvas() { monitortest::Fill(canvas, 0); }
    std::uint16_t At(int x, int y) const { return monitortest::At(canvas, x, y); }
    int Count(std::uint16_t colour) const { return monitortest::Count(canvas, colour); }
    // Cleared, the icon drawn at (5, 5): the pixels in its colour.
    int DrawCount(ArmourHitIcon& icon)
    {
        monitortest::Fill(canvas, 0);
        icon.Draw(canvas, 5, 5);
        return Count(IconColour);
    }
};

// Types 0 and 1 (and any other) show armico1, the demo's solid 6 x 6
// square (36 pixels); 2 and 3 armico2, the outline of an 8 x 8 square (28
// pixels, its inside left as it was). Steady, the icon draws every frame in
// colour 17415 at the point given. While it lives it holds one use of its
// picture, given back when it goes.
TEST_F(ArmourHitIconTest, TheTypeChoosesThePicture)
{
    AtFrame20([](Scenario& s) {
        const struct {
            std::int32_t type;
            const char* picture;
            int pixels;
            bool inside; // the pixel one in from the corner is set
        } cases[] = {
            {0, "cockpit\\armico1.img", 36, true},  {1, "cockpit\\armico1.img", 36, true},
            {2, "cockpit\\armico2.img", 28, false}, {3, "cockpit\\armico2.img", 28, false},
            {4, "cockpit\\armico1.img", 36, true},  {-1, "cockpit\\armico1.img", 36, true},
        };
        IconCanvas scratch;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.type);
            // -1 (no entry) until a first icon asked for the picture.
            const std::int32_t uses = std::max(ImageLibrary().UseCount(c.picture), 0);
            {
                ArmourHitIcon icon(&s, c.type, 1);
                EXPECT_EQ(ImageLibrary().UseCount(c.picture), uses + 1);
                EXPECT_EQ(icon.Type(), c.type);
                EXPECT_EQ(icon.Zone(), 1);
                EXPECT_EQ(icon.State(), ArmourHitIcon::Steady);
                ASSERT_NE(icon.Picture(), nullptr);
                for (int frame = 0; frame < 3; ++frame) {
                    EXPECT_EQ(scratch.DrawCount(icon), c.pixels);
                    EXPECT_EQ(icon.State(), ArmourHitIcon::Steady);
                }
                EXPECT_EQ(scratch.At(5, 5), IconColour);
                EXPECT_EQ(scratch.At(4, 4), 0);
                EXPECT_EQ(scratch.At(6, 6) == IconColour, c.inside);
            }
            EXPECT_EQ(ImageLibrary().UseCount(c.picture), uses);
        }
    });
}

// A change of the watched zone (and only of that one) starts five blinks:
// hidden 0.2 s, shown 0.2 s, each phase ending once the time is past its
// end; changes while it blinks start nothing new; after the fifth shown
// phase it is steady again and a new change starts it again.
TEST_F(ArmourHitIconTest, AChangeOfItsZoneBlinksItFiveTimes)
{
    AtFrame20([](Scenario& s) {
        SOB_Player& ship = *s.Ship();
        ASSERT_GE(ship.HullZoneCount(), 3);
        const float t0 = s.Time();
        ArmourHitIcon icon(&s, 2, 2);
        IconCanvas scratch;
        // Another zone's change: steady.
        ship.Zone(1).change = -40;
        EXPECT_EQ(scratch.DrawCount(icon), 28);
        EXPECT_EQ(icon.State(), ArmourHitIcon::Steady);
        ship.Zone(1).change = 0;
        // The hit: hidden at once, five blinks, the phase ends at t0 + 0.2.
        ship.Zone(2).change = -40;
        EXPECT_EQ(scratch.DrawCount(icon), 0);
        EXPECT_EQ(icon.State(), ArmourHitIcon::Hidden);
        EXPECT_EQ(icon.BlinkCount(), 5);
        EXPECT_FLOAT_EQ(icon.NextTime(), t0 + 0.2f);
        const struct {
            float at; // seconds after the hit
            std::int32_t state;
            std::int32_t blinks;
            bool shown;
        } frames[] = {
            {0.1f, 2, 5, false},  {0.2f, 2, 5, false}, // not past the end yet
            {0.25f, 1, 5, true},  {0.4f, 1, 5, true},   // shown until 0.45
            {0.5f, 2, 4, false},  {0.75f, 1, 4, true},  // 0.7, 0.95
            {1.0f, 2, 3, false},  {1.25f, 1, 3, true},  // 1.2, 1.45
            {1.5f, 2, 2, false},  {1.75f, 1, 2, true},  // 1.7, 1.95
            {2.0f, 2, 1, false},  {2.25f, 1, 1, true},  // 2.2, 2.45
            {2.5f, 0, 0, true},   {3.0f, 0, 0, true},   // the fifth blink done: steady
        };
        for (const auto& f : frames) {
            SCOPED_TRACE(f.at);
            s.SetTime(t0 + f.at);
            // The zone keeps changing while it blinks: nothing new starts.
            ship.Zone(2).change = f.at < 2.4f ? -40 : 0;
            EXPECT_EQ(scratch.DrawCount(icon), f.shown ? 28 : 0);
            EXPECT_EQ(icon.State(), f.state);
            EXPECT_EQ(icon.BlinkCount(), f.blinks);
        }
        // Steady again: the next change starts it again.
        s.SetTime(t0 + 3.1f);
        ship.Zone(2).change = 25;
        EXPECT_EQ(scratch.DrawCount(icon), 0);
        EXPECT_EQ(icon.State(), ArmourHitIcon::Hidden);
        EXPECT_EQ(icon.BlinkCount(), 5);
    });
}

// Mended: a picture the data lacks, or one that is not a one-colour shape,
// is left out; the icon still keeps its states.
TEST_F(ArmourHitIconTest, APictureMissingOrOfAnotherKindIsLeftOut)
{
    const std::optional<std::vector<std::uint8_t>> replacements[] = {
        std::nullopt, fixturegen::hud::PictureFile("hudsym1")};
    for (const auto& replacement : replacements) {
        SCOPED_TRACE(replacement ? "another kind" : "missing");
        AtFrame20(
            [](Scenario& s) {
                ArmourHitIcon icon(&s, 0, 0);
                EXPECT_EQ(icon.Picture(), nullptr);
                IconCanvas scratch;
                EXPECT_EQ(scratch.DrawCount(icon), 0);
                EXPECT_EQ(scratch.Count(0), Side * Side);
                s.Ship()->Zone(0).change = -1;
                scratch.DrawCount(icon);
                EXPECT_EQ(icon.State(), ArmourHitIcon::Hidden);
            },
            [&](fixturegen::DataSet& data) {
                data.Remove("gfx\\img\\cockpit\\armico1.img");
                if (replacement)
                    data.Add("gfx\\img\\cockpit\\armico1.img", *replacement);
            });
    }
}

} // namespace

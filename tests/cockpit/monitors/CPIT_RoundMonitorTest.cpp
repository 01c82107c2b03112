// The round sonar scopes: their commands and range steps, the label, the
// contact marks, the flicker of a damaged display and the follow view's
// overlay.
#include "cockpit/monitors/CPIT_RoundMonitor.h"

#include "cockpit/Cockpit.h"
#include "engine3d/math/Random.h"
#include "ship/player/SOB_Player.h"
#include "ship/sonar/SonarSensor.h"
#include "tests/cockpit/support/MonitorTestSupport.h"
#include "tests/support/MachineTest.h"

#include <cmath>

using monitortest::At;
using monitortest::AtFrame;
using monitortest::Probe;

namespace {

class RoundMonitorTest : public testsupport::MachineTest {};

// Step 1 is where the run leaves the first scope; display 0 and step 1 together must read the
// sonar's full range.
TEST_F(RoundMonitorTest, RangeStepsAndDisplays)
{
    AtFrame(20, [](Scenario& s) {
        Cockpit& cockpit = *s.GetCockpit();
        CPIT_RoundMonitor& scope = *cockpit.RoundMonitor(0);
        // The sonar keeps its range squared, so full is the range in the same units as Range().
        const float full = std::sqrt(s.Ship()->Sonar()->range2);
        EXPECT_EQ(scope.Display(), 0);
        EXPECT_EQ(cockpit.RoundMonitor(1)->Display(), 1) << "the run starts the second scope on half range";
        EXPECT_EQ(scope.RangeStep(), 1);
        EXPECT_FLOAT_EQ(scope.Range(), full);
        // Full, half, quarter, full ...
        const struct {
            int step;
            float share;
        } steps[] = {{2, 1.0f}, {3, 0.5f}, {1, 0.25f}, {2, 1.0f}};
        // Each command 8 moves the step 1, 2, 3 and back to 1, and Range() follows full times the
        // share, e.g. step 3 reads half the sonar range.
        for (const auto& k : steps) {
            EXPECT_EQ(scope.HandleCommand(8), 1);
            EXPECT_EQ(scope.RangeStep(), k.step);
            EXPECT_FLOAT_EQ(scope.Range(), full * k.share);
        }
        const struct {
            int command, display;
        } displays[] = {{5, 2}, {6, 1}, {7, 0}};
        // Commands 5, 6 and 7 each pick one display directly, here 2, 1 and 0 in turn.
        for (const auto& k : displays) {
            EXPECT_EQ(scope.HandleCommand(k.command), 1);
            EXPECT_EQ(scope.Display(), k.display);
        }
        // Commands with no meaning for a scope return 0 and change nothing.
        for (int refused : {1, 4, 9, 23})
            EXPECT_EQ(scope.HandleCommand(refused), 0) << refused;
        // In camera mode 1 even the range command is refused, so the mode is set back to 0
        // afterwards for the later tests' sake.
        cockpit.SetCameraMode(1, s.Ship());
        EXPECT_EQ(scope.HandleCommand(8), 0);
        cockpit.SetCameraMode(0);
    });
}

TEST_F(RoundMonitorTest, LabelAndMarks)
{
    AtFrame(20, [](Scenario& s) {
        CPIT_RoundMonitor& scope = *s.GetCockpit()->RoundMonitor(0);
        Canvas& c = *scope.MonitorCanvas();
        const int w = c.GetWidth(), h = c.GetHeight();
        // Display 1 of 150 m: "75M", placed for two digits.
        monitortest::Fill(c, 0);
        scope.DrawScope(c, 75.0f, scope.Radius(), 150 / 2);
        // The offsets 9 and 12 are half of 18 and 24 pixels, the label's width at three and four
        // glyphs, so the label stays centred under the middle column.
        EXPECT_TRUE(monitortest::TextShown(c, w / 2 - 9, h - 8, "cpit1ahc.fnt", "75M"));
        EXPECT_TRUE(monitortest::TextShown(c, w / 2 - 3, 1, "cpit1ahc.fnt", "T"));
        monitortest::Fill(c, 0);
        scope.DrawScope(c, 150.0f, scope.Radius(), 150);
        EXPECT_TRUE(monitortest::TextShown(c, w / 2 - 12, h - 8, "cpit1ahc.fnt", "150M"));
        // The centre mark is read at (h/2, h/2), the middle of a 48-pixel-wide scope, as the
        // worked numbers below imply.
        EXPECT_EQ(At(c, h / 2, h / 2), CPIT_RoundMonitor::CentreColour);

        // One contact, 100 m of 150 ahead-right: R = 24, px = 24 + 24 x 1600
        // / 4800 = 32, py = 24 - 24 x 2400 / 4800 = 12.
        SonarSensor& sonar = *s.Ship()->Sonar();
        Probe probe(ScenarioObject::KindCraft);
        // A mark is a 2 by 2 block of the contact's colour whose top-left corner is (markX,
        // markY).
        const struct {
            const char* what;
            float x, y, distance2;
            std::uint32_t flags;
            int markX, markY; // -1: none
        } cases[] = {
            {"heard, inside", 1600.0f, 2400.0f, 100.0f * 100.0f * 1024.0f, SonarContact::Heard, 32, 12},
            {"detected, inside", 1600.0f, 2400.0f, 100.0f * 100.0f * 1024.0f, SonarContact::Detected, 32, 12},
            {"listed only", 1600.0f, 2400.0f, 100.0f * 100.0f * 1024.0f, SonarContact::Identified, -1, -1},
            {"exactly at the range", 1600.0f, 2400.0f, 150.0f * 150.0f * 1024.0f, SonarContact::Heard, -1, -1},
            // px = 24 + 24 x 4600 / 4800 = 47: the last column.
            {"touching the last column", 4600.0f, 0.0f, 100.0f * 100.0f * 1024.0f, SonarContact::Heard, -1, -1},
            // px = 46 still fits.
            {"the column before", 4400.0f, 0.0f, 100.0f * 100.0f * 1024.0f, SonarContact::Heard, 46, 24},
        };
        // Contact 0 is rebuilt whole for each case, and its colour 0x1234 appears nowhere else, so
        // Count sees only mark pixels.
        for (const auto& k : cases) {
            probe.view.headingPosition.Set(k.x, k.y, 0.0f);
            probe.view.viewDistance2 = k.distance2;
            sonar.contactCount = 1;
            sonar.contacts[0] = SonarContact{};
            sonar.contacts[0].object = &probe;
            sonar.contacts[0].flags = k.flags;
            sonar.contacts[0].colour = 0x1234;
            monitortest::Fill(c, 0);
            scope.DrawScope(c, 150.0f, scope.Radius(), 150);
            // An identified-only contact, one at exactly the range and one whose block would reach
            // column 48 all draw nothing at all rather than a cut mark.
            if (k.markX < 0) {
                EXPECT_EQ(monitortest::Count(c, 0x1234), 0) << k.what;
            } else {
                EXPECT_EQ(monitortest::Count(c, 0x1234), 4) << k.what;
                EXPECT_EQ(At(c, k.markX, k.markY), 0x1234) << k.what;
                EXPECT_EQ(At(c, k.markX + 1, k.markY + 1), 0x1234) << k.what;
            }
        }
        // The probe lives only inside this lambda, so the sonar must not keep listing it.
        sonar.contactCount = 0;
    });
}

TEST_F(RoundMonitorTest, ADamagedScopeShowsOnlyItsBackgroundAboutHalfTheTime)
{
    AtFrame(20, [](Scenario& s) {
        CPIT_RoundMonitor& scope = *s.GetCockpit()->RoundMonitor(0);
        // With probability 0.5 and a fixed seed, 200 redraws must show content more than 80 and
        // fewer than 120 times.
        scope.SetPictureProbability(0.5f);
        SeedRand(58);
        int shown = 0;
        const int redraws = 200;
        for (int i = 0; i < redraws; ++i) {
            // A whole second forward makes each Draw a fresh redraw and so a fresh draw of the
            // generator.
            s.SetTime(s.Time() + 1.0f); // past the refresh time
            scope.Draw();
            shown += scope.ContentShown();
        }
        EXPECT_GT(shown, redraws * 4 / 10);
        EXPECT_LT(shown, redraws * 6 / 10);
        // Display 2 draws no content and takes no draw of the generator.
        scope.HandleCommand(5);
        // The generator's state is kept to show that drawing display 2 consumes no random number.
        const std::uint32_t state = GetRandState();
        s.SetTime(s.Time() + 1.0f);
        scope.Draw();
        EXPECT_EQ(scope.ContentShown(), 0);
        EXPECT_EQ(GetRandState(), state);
    });
}

TEST_F(RoundMonitorTest, OverlayOnlyInTheFollowViewOfTheOwnShip)
{
    AtFrame(20, [](Scenario& s) {
        Cockpit& cockpit = *s.GetCockpit();
        CPIT_RoundMonitor& scope = *cockpit.RoundMonitor(0);
        // Only the first scope owns an overlay.
        ASSERT_NE(scope.Overlay(), nullptr);
        EXPECT_EQ(cockpit.RoundMonitor(1)->Overlay(), nullptr);
        Canvas& overlay = *scope.Overlay();
        // The overlay sits 72 pixels from the right and 137 from the bottom of a 640 by 480
        // screen.
        EXPECT_EQ(overlay.GetX(), 640 - 72);
        EXPECT_EQ(overlay.GetY(), 480 - 137);
        Probe other(ScenarioObject::KindCraft);
        other.Node().radius = 10.0f;
        const struct {
            int mode;
            ScenarioObject* object;
            bool drawn;
        } cases[] = {{1, s.Ship(), true}, {1, &other, false}, {6, s.Ship(), false}};
        for (const auto& k : cases) {
            cockpit.SetCameraMode(k.mode, k.object);
            // The fill colour differs from CentreColour, so the centre pixel shows whether this
            // Draw put the overlay down.
            monitortest::Fill(overlay, 0x0842);
            scope.Draw();
            EXPECT_EQ(At(overlay, 32, 32) == CPIT_RoundMonitor::CentreColour, k.drawn) << k.mode;
            cockpit.SetCameraMode(0);
        }
    });
}

} // namespace

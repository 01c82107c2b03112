// The head-up display in a running mission (the navigation demo on the
// headless runner): its instrument blocks checked by the colours of the
// demo's HUD pictures, the blinking blocks, the markers and the lock.
#include "cockpit/hud/CPIT_MasterHUD.h"

#include "cockpit/Cockpit.h"
#include "cockpit/hud/HUDSymbolBlock.h"
#include "cockpit/monitors/CPIT_MasterMonitor.h"
#include "cockpit/monitors/CPIT_Monitor.h"
#include "cockpit/monitors/CPIT_RoundMonitor.h"
#include "cockpit/monitors/CPIT_SlaveMonitor.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/CanvasTextRecorder.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/Rect.h"
#include "display/images/Font.h"
#include "display/images/Image.h"
#include "display/images/PcxPicture.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/raster/ProjectedVertex.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "mission/app/FightApplication.h"
#include "mission/effects/SOB_TorpedoServer.h"
#include "mission/objects/Shield.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundDaemon.h"
#include "mission/sound/SoundVoice.h"
#include "mission/squadrons/Squadron.h"
#include "mission/zones/SquadronNavpoint.h"
#include "ship/engine/SOB_Engine.h"
#include "ship/player/SOB_Player.h"
#include "ship/sonar/SonarSensor.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/ZoneFixtures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// One of the ship's own three voices plays the sample.
bool OwnVoicePlays(SoundDaemon& daemon, int sample)
{
    for (int k = 0; k < 3; ++k)
        if (daemon.OwnVoice(k).sampleNumber == sample && daemon.OwnVoice(k).state != SoundVoice::Idle)
            return true;
    return false;
}

namespace hud = fixturegen::hud;
using fixturegen::Picture16;

class MasterHUDTest : public testsupport::MachineTest {};

// Runs the navigation demo in the cockpit (0 the normal one, 1 the
// transparent one, 2 the small one) and calls the check at the given frame
// with the head-up display and its scenario.
void AtFrame(std::uint64_t at, const std::function<void(CPIT_MasterHUD&, Scenario&)>& check, int cockpit = 0)
{
    fixturegen::FightInOptions options;
    options.dramaturgy = "navdemo";
    options.cockpit = cockpit;
    runner::ProgramRun run = runner::FightRun(options);
    run.timeLimit = 4.0;
    bool called = false;
    run.onFrame = [&](std::uint64_t frame) {
        if (frame != at)
            return;
        Scenario& scenario = FightApplication::Current()->GetScenario();
        ASSERT_NE(scenario.GetCockpit()->HUD(), nullptr);
        CPIT_MasterHUD& h = *scenario.GetCockpit()->HUD();
        h.TakeShip();
        check(h, scenario);
        called = true;
    };
    runner::Run(run);
    EXPECT_TRUE(called);
}

// A pixel of the cockpit picture at screen coordinates.
std::uint16_t Pixel(const Scenario& s, int x, int y)
{
    const PixelBuffer& b = *s.GetCockpit()->Picture();
    const std::uint8_t* p = b.Pixels() + static_cast<std::ptrdiff_t>(y) * b.Width() + 2 * x;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// A pixel of a canvas at its own coordinates.
std::uint16_t At(const Scenario& s, const Canvas& c, int x, int y)
{
    return Pixel(s, c.GetX() + x, c.GetY() + y);
}

// The canvas's rectangle of the picture cleared to 0.
void Clear(const Scenario& s, const Canvas& c)
{
    PixelBuffer& b = *s.GetCockpit()->Picture();
    for (int y = 0; y < c.GetHeight(); ++y)
        for (int x = 0; x < 2 * c.GetWidth(); ++x)
            b.Pixels()[static_cast<std::ptrdiff_t>(c.GetY() + y) * b.Width() + 2 * c.GetX() + x] = 0;
}

// How many pixels of the canvas have the colour.
int Count(const Scenario& s, const Canvas& c, std::uint16_t colour)
{
    int n = 0;
    for (int y = 0; y < c.GetHeight(); ++y)
        for (int x = 0; x < c.GetWidth(); ++x)
            n += At(s, c, x, y) == colour;
    return n;
}

std::uint16_t Colour(const char* name)
{
    return hud::PictureColour(name);
}

// --- instrument blocks -----------------------------------------------------

// Whether the canvas's rows from y0 show the picture with its column 0 at
// x (and nothing where it is transparent or does not reach).
::testing::AssertionResult ShowsPicture(const Scenario& s, const Canvas& c, const Picture16& p, int x, int y0,
                                        int rows)
{
    for (int y = y0; y < y0 + rows; ++y)
        for (int cx = 0; cx < c.GetWidth(); ++cx) {
            const int px = cx - x, py = y - y0;
            const std::uint16_t want = px >= 0 && px < p.width && py < p.height ? p.At(px, py) : 0;
            if (At(s, c, cx, y) != want)
                return ::testing::AssertionFailure() << "differs at " << cx << "," << y;
        }
    return ::testing::AssertionSuccess();
}

// The tape moves two pixels a degree: heading 0 puts its first column at
// W/2 - 60, heading 359.9 (359 whole degrees) 718 further left.
TEST_F(MasterHUDTest, HeadingTapeAndPointer)
{
    AtFrame(20, [](CPIT_MasterHUD& h, Scenario& s) {
        const Canvas& c = *h.HeadingCanvas();
        ASSERT_EQ(c.GetWidth(), hud::HeadingW);
        const Picture16 tape = hud::PicturePixels("hudhead");
        ASSERT_EQ(tape.height, hud::TapeH);
        struct Case {
            float heading;
            int tapeX; // where the tape's column 0 lies on the canvas
        } cases[] = {{0.0f, 120 / 2 - 60}, {359.9f, 120 / 2 - 778}, {90.5f, 120 / 2 - 60 - 180}};
        for (const Case& k : cases) {
            Clear(s, c);
            h.heading = k.heading;
            h.DrawHeading();
            // The tape's rows show its columns from the place; a place a
            // tick or a number off would show other columns.
            EXPECT_TRUE(ShowsPicture(s, c, tape, k.tapeX, 0, hud::TapeH)) << k.heading;
            EXPECT_FALSE(ShowsPicture(s, c, tape, k.tapeX + 2, 0, hud::TapeH)) << k.heading;
            EXPECT_FALSE(ShowsPicture(s, c, tape, k.tapeX - 20, 0, hud::TapeH)) << k.heading;
            EXPECT_EQ(At(s, c, 60, hud::TapeH + 1), Colour("hudpoi4"));
        }
        // A slightly positive heading angle of the node: just below 360.
        s.Ship()->Node().heading.Set(0.001f);
        h.UpdateFlightValues();
        EXPECT_GT(h.heading, 359.0f);
        EXPECT_LT(h.heading, 360.0f);
    });
}

// Depth 250.7 m: the metre marker 50 below the bar's top, the hundreds
// marker 2; the floor marker within 50 m of the floor only.
TEST_F(MasterHUDTest, DepthMetersAndFloorMarker)
{
    AtFrame(20, [](CPIT_MasterHUD& h, Scenario& s) {
        const Canvas& m = *h.MeterCanvas();
        const Canvas& k = *h.KMeterCanvas();
        const std::uint16_t poi1 = Colour("hudpoi1"), poi2 = Colour("hudpoi2");
        // Each frame draws the meters on the view drawn anew.
        const auto draw = [&] {
            Clear(s, m);
            Clear(s, k);
            h.DrawMeters();
        };
        h.depth = 250.7f;
        h.altitude = 49.9f;
        draw();
        EXPECT_EQ(At(s, m, hud::BarX, hud::BarY + 50), poi1);
        EXPECT_NE(At(s, m, hud::BarX, hud::BarY + 49), poi1);
        EXPECT_EQ(At(s, k, hud::BarX, hud::BarY + 2), poi1);
        EXPECT_NE(At(s, k, hud::BarX, hud::BarY + 1), poi1);
        // The floor at trunc(250.7 + 49.9) = 300 m: 0 within its hundred.
        EXPECT_EQ(At(s, m, hud::BarX, hud::BarY + 0), poi2);
        h.altitude = 50.0f;
        draw();
        EXPECT_EQ(Count(s, m, poi2), 0);
        // Above the surface both markers move above the bar's top.
        h.depth = -3.5f;
        draw();
        EXPECT_EQ(At(s, m, hud::BarX, hud::BarY - 3), poi1);
        EXPECT_EQ(At(s, k, hud::BarX, hud::BarY), poi1) << "-3 / 100 is 0";
    });
}

// Engine power 0 shows the picture's bottom 4 rows at the block's foot;
// power 1 the whole picture.
TEST_F(MasterHUDTest, EnergyBarShowsItsBottomRows)
{
    AtFrame(20, [](CPIT_MasterHUD& h, Scenario& s) {
        const Canvas& e = *h.EnergyCanvas();
        ASSERT_EQ(e.GetHeight(), hud::EnergyH);
        SOB_Engine& engine = *s.Ship()->Engine();
        const Picture16 bar = hud::PicturePixels("hudenerg");
        ASSERT_EQ(bar.height, hud::EnergyH);
        engine.power = 0.0f;
        Clear(s, e);
        h.DrawEnergyBar();
        EXPECT_EQ(e.GetHeight(), hud::EnergyH) << "the canvas is put back";
        // Nothing above the bottom 4 rows, which show the picture's own.
        Picture16 bottom = bar;
        std::fill(bottom.pixels.begin(), bottom.pixels.end() - 4 * bar.width, 0);
        EXPECT_TRUE(ShowsPicture(s, e, bottom, 0, 0, hud::EnergyH));
        engine.power = 1.0f;
        h.DrawEnergyBar();
        EXPECT_TRUE(ShowsPicture(s, e, bar, 0, 0, hud::EnergyH));
    });
}

// A zone at exactly 0.75 shows its second picture, at 0.25 none; a zone
// above 0.75 the first.
TEST_F(MasterHUDTest, ShieldZonesByTheirRatio)
{
    AtFrame(20, [](CPIT_MasterHUD& h, Scenario& s) {
        const Canvas& c = *h.ShieldCanvas();
        const int w = c.GetWidth();
        struct Case {
            int strength;
            const char* picture; // front zone at (W/2, 1); null: none
        } cases[] = {{76, "hudshie3"}, {75, "hudshie7"}, {51, "hudshie7"}, {50, "hudshie9"}, {26, "hudshie9"},
                     {25, nullptr}, {0, nullptr}};
        SOB_Player& ship = *s.Ship();
        for (const Case& k : cases) {
            Clear(s, c);
            ship.Zone(0).maximum = 100;
            ship.Zone(0).strength = k.strength;
            h.DrawShield();
            const std::uint16_t at = At(s, c, w / 2, 1);
            if (k.picture != nullptr)
                EXPECT_EQ(at, Colour(k.picture)) << k.strength;
            else
                EXPECT_TRUE(at == 0 || at == Colour("hudshie1")) << k.strength;
        }
    });
}

// The digital block's lines, compared with the same texts printed in the
// expected font on a canvas of the block's size.
class DigitsCompare {
public:
    DigitsCompare(const Scenario& s, const Canvas& block) : s_(s), block_(block)
    {
        buffer_ = std::make_unique<PixelBuffer>(2 * block.GetWidth(), block.GetHeight());
        std::fill(buffer_->Pixels(), buffer_->Pixels() + buffer_->Width() * buffer_->Height(), 0);
        canvas_ = std::make_unique<Canvas>(buffer_.get(), 0, 0, block.GetWidth(), block.GetHeight());
        canvas_->SetBackground(Canvas::NoBackground);
        canvas_->SetFont("cpit1ahc.fnt");
        lineHeight_ = canvas_->GetFont()->GetLineHeight();
    }
    // Line n (0-6) of the block equals text in the font.
    ::testing::AssertionResult Line(int n, const char* font, const std::string& text)
    {
        canvas_->SetFont(font);
        canvas_->SetCursor(0, n * lineHeight_);
        canvas_->PrintText(text.c_str());
        for (int y = n * lineHeight_; y < (n + 1) * lineHeight_ && y < block_.GetHeight(); ++y)
            for (int x = 0; x < block_.GetWidth(); ++x) {
                const std::uint8_t* p = buffer_->Pixels() + y * buffer_->Width() + 2 * x;
                const std::uint16_t want = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
                if (At(s_, block_, x, y) != want)
                    return ::testing::AssertionFailure() << "line " << n << " differs at " << x << "," << y;
            }
        return ::testing::AssertionSuccess();
    }

private:
    const Scenario& s_;
    const Canvas& block_;
    std::unique_ptr<PixelBuffer> buffer_;
    std::unique_ptr<Canvas> canvas_;
    int lineHeight_ = 0;
};

// -0.5 m/s shows -1 (trunc of -1.8) in the normal font since trunc(-0.5) is
// 0; -1.0 m/s shows -3 in the warning font. 59.9 s shows 00:59, 60.0 s
// 01:00.
TEST_F(MasterHUDTest, DigitalBlockSpeedAndTime)
{
    AtFrame(20, [](CPIT_MasterHUD& h, Scenario& s) {
        const Canvas& c = *h.DigitalCanvas();
        const std::string kmh = "\x8a\x8c/\x97";
        struct Case {
            float speed;
            float time;
            const char* speedFont;
            std::string speedText;
            std::string timeText;
        } cases[] = {{-0.5f, 59.9f, "cpit1ahc.fnt", "-1" + kmh, "00:59"},
                     {-1.0f, 60.0f, "cpit1bhc.fnt", "-3" + kmh, "01:00"},
                     {10.0f, 7 * 60 + 5.5f, "cpit1ahc.fnt", "36" + kmh, "07:05"}};
        for (const Case& k : cases) {
            Clear(s, c);
            h.speed = k.speed;
            s.SetTime(k.time);
            h.DrawDigits();
            DigitsCompare compare(s, c);
            EXPECT_TRUE(compare.Line(2, k.speedFont, k.speedText)) << k.speed;
            EXPECT_TRUE(compare.Line(4, "cpit1ahc.fnt", k.timeText)) << k.time;
        }
    });
}

// The navigation line: "НАВ НЕТ " while no point is selected, else the
// selected point's name, the label once: "НАВ A", then "НАВ D" (the demo's
// points A and D). A point numbered beyond the ten letters keeps its own
// name, after the label.
TEST_F(MasterHUDTest, TheNavigationLineNamesItsPointOnce)
{
    AtFrame(20, [](CPIT_MasterHUD& h, Scenario& s) {
        const Canvas& c = *h.DigitalCanvas();
        const auto line = [&](const std::string& text) {
            Clear(s, c);
            h.DrawDigits();
            DigitsCompare compare(s, c);
            return compare.Line(5, "cpit1ahc.fnt", text);
        };
        ASSERT_EQ(s.SelectedNavigation(), -1);
        EXPECT_TRUE(line("\x8d\x80\x82 \x8d\x85\x92 ")); // "НАВ НЕТ "
        ASSERT_EQ(s.SelectNextNavigationPoint(), 1);
        EXPECT_TRUE(line("\x8d\x80\x82 A")); // "НАВ A"
        ASSERT_EQ(s.SelectNextNavigationPoint(), 1);
        EXPECT_TRUE(line("\x8d\x80\x82 D"));
        // Point D as a point numbered 12 would be, with its own name.
        auto* point = dynamic_cast<SquadronNavpoint*>(s.NavigationPoint(s.SelectedNavigation()));
        ASSERT_NE(point, nullptr);
        point->pointNumber = 12;
        point->infoText = "WRACK";
        EXPECT_TRUE(line("\x8d\x80\x82 WRACK"));
    });
}

// A pitch of exactly 0 uses the UP set (the demo's UP colour 2016), a
// negative one the DN set (63488).
TEST_F(MasterHUDTest, HorizonSetByThePitch)
{
    AtFrame(20, [](CPIT_MasterHUD& h, Scenario& s) {
        const Canvas& view = *s.GetCockpit()->ViewCanvas();
        ModelNode& node = s.Ship()->Node();
        for (float pitch : {0.0f, -0.1f}) {
            Clear(s, view);
            node.pitch.Set(pitch);
            node.roll.Set(0.0f);
            h.DrawHorizon();
            const int up = Count(s, view, 2016), down = Count(s, view, 63488);
            if (pitch == 0.0f) {
                EXPECT_GT(up, 0);
                EXPECT_EQ(down, 0);
            } else {
                EXPECT_EQ(up, 0);
                EXPECT_GT(down, 0);
            }
        }
    });
}

// A way point 100 m away: a steady marker; at 79 m it is hidden for 0.5 s
// and shown for 0.5 s in turn, starting hidden.
TEST_F(MasterHUDTest, WayPointBlinksWhenNear)
{
    AtFrame(20, [](CPIT_MasterHUD& h, Scenario& s) {
        ASSERT_EQ(s.SelectNextNavigationPoint(), 1);
        const Squadron* point = s.NavigationPoint(s.SelectedNavigation());
        ASSERT_NE(point, nullptr);
        const Vector target = point->Member(0)->Node().position;
        ModelNode& node = s.Ship()->Node();
        const Canvas& c = *h.HeadingCanvas();
        const std::uint16_t way = Colour("hudway1");
        auto drawAt = [&](float metres, float time) {
            node.position = target - Vector(0.0f, metres * 32.0f, 0.0f);
            s.SetTime(time);
            Clear(s, c);
            h.DrawHeading();
            return Count(s, c, way) > 0;
        };
        float t = 100.0f;
        EXPECT_TRUE(drawAt(100.0f, t));
        EXPECT_TRUE(drawAt(100.0f, t += 0.6f));
        EXPECT_TRUE(drawAt(100.0f, t += 0.6f)) << "steady while far";
        EXPECT_FALSE(drawAt(79.0f, t += 0.1f)) << "near: hidden first";
        EXPECT_FALSE(drawAt(79.0f, t += 0.45f));
        EXPECT_TRUE(drawAt(79.0f, t += 0.1f));
        EXPECT_TRUE(drawAt(79.0f, t += 0.45f));
        EXPECT_FALSE(drawAt(79.0f, t += 0.1f));
        EXPECT_TRUE(drawAt(100.0f, t += 0.1f)) << "far again: steady";
    });
}

// Every instrument at once (the blinking blocks in their shown phase, the
// active sonar, a way point, the sea floor near) stands where the view is
// open, and none inside the HUD rectangle, where the markers lie, but the
// frame's corners: the middle of the view, where the player aims, and the
// rectangle's border, where the arrows to targets outside it point, stay
// free. Each block shows in the view. In each cockpit: the normal one, the
// transparent one (the monitors over the view, which the instruments leave
// free) and the small one (a window in the screen, whose monitors cover
// the lower part of it, where its HUD rectangle, with the frame's corners,
// reaches too).
TEST_F(MasterHUDTest, TheInstrumentsLeaveTheViewsMiddleAndItsBorderFree)
{
    for (int variant = 0; variant <= 2; ++variant) {
        SCOPED_TRACE(variant);
        AtFrame(20, [&](CPIT_MasterHUD& h, Scenario& s) {
            Cockpit& cockpit = *s.GetCockpit();
            ASSERT_EQ(s.SelectNextNavigationPoint(), 1);
            s.Ship()->Sonar()->activeOn = 1;
            h.TakeShip();
            h.UpdateFlightValues();
            h.altitude = 20.0f;
            h.HideAlert();
            h.ShowAlert();
            h.HideThreat();
            h.ShowThreat();
            h.StopEndDisplay();
            h.StartEndDisplay();
            for (int i = 0; i < CPIT_MasterHUD::SymbolCount; ++i)
                h.Symbol(i)->Show();
            PixelBuffer& b = *cockpit.Picture();
            std::fill(b.Pixels(), b.Pixels() + static_cast<std::ptrdiff_t>(b.Width()) * b.Height(), 0);
            h.DrawSymbols();
            h.DrawHeading();
            h.DrawEndDisplay();
            h.DrawAlert();
            h.DrawThreat();
            h.DrawSonarPhase();
            h.DrawShield();
            h.DrawBeta();
            h.DrawDigits();
            h.DrawMeters();
            h.DrawFrame();
            h.DrawEnergyBar();
            // Each block shows in the view (the cockpits without a picture
            // have the view's size and coordinates).
            for (const Canvas* block : {h.DigitalCanvas(), h.HeadingCanvas(), h.BetaCanvas(), h.MeterCanvas(),
                                        h.KMeterCanvas(), h.SymbolCanvas(), h.AlertCanvas(), h.ThreatCanvas(),
                                        h.EnergyCanvas(), h.SonarPhaseCanvas(), h.EndCanvas(), h.ShieldCanvas()}) {
                int shown = 0;
                for (int y = 0; y < block->GetHeight(); ++y)
                    for (int x = 0; x < block->GetWidth(); ++x)
                        shown += At(s, *block, x, y) != 0 ? 1 : 0;
                EXPECT_GE(shown, 20) << "the block at " << block->GetX() << "," << block->GetY();
            }
            const Rect& hud = h.HudRect();
            std::vector<const Rect*> monitors;
            monitors.push_back(&cockpit.MasterMonitor()->Area());
            for (int i = 0; i < 2; ++i) {
                monitors.push_back(&cockpit.SlaveMonitor(i)->Area());
                monitors.push_back(&cockpit.RoundMonitor(i)->Area());
            }
            constexpr int Corner = 10;
            int drawn = 0;
            for (int y = 0; y < cockpit.PictureHeightPixels(); ++y)
                for (int x = 0; x < cockpit.PictureWidthPixels(); ++x) {
                    const std::uint8_t* p = b.Pixels() + static_cast<std::ptrdiff_t>(y) * b.Width() + 2 * x;
                    if ((p[0] | p[1]) == 0)
                        continue;
                    ++drawn;
                    ASSERT_TRUE(variant != 0 || fixturegen::cockpit::ViewOpen(x, y))
                        << x << "," << y << " is not in the open view";
                    for (const Rect* m : monitors)
                        ASSERT_FALSE(variant != 2 && m->Contains(x, y)) << x << "," << y << " is on a monitor";
                    if (!hud.Contains(x, y))
                        continue;
                    const bool corner = (x < hud.X1() + Corner || x > hud.X2() - Corner) &&
                                        (y < hud.Y1() + Corner || y > hud.Y2() - Corner);
                    ASSERT_TRUE(corner) << x << "," << y << " is inside the HUD rectangle";
                }
            EXPECT_GE(drawn, 3000) << "every instrument drawn";
        }, variant);
    }
}

// --- blinking blocks ---------------------------------------------------------

// The alert: a second ShowAlert changes nothing (not even the voice time);
// the picture shows 0.4 s, hides 0.4 s, shows again with sample 10; the
// voice (sample 72) sounds in the first frame after it comes on, again
// after a hide and show.
TEST_F(MasterHUDTest, AlertBlinksAndSpeaks)
{
    AtFrame(20, [](CPIT_MasterHUD& h, Scenario& s) {
        SoundDaemon& daemon = *s.GetSoundDaemon();
        auto holds = [&](int sample) { return OwnVoicePlays(daemon, sample); };
        auto stopAll = [&] {
            for (int k = 0; k < 3; ++k)
                daemon.OwnVoice(k).Stop();
            daemon.Update();
        };
        const Canvas& c = *h.AlertCanvas();
        const std::uint16_t alert = Colour("hudalert");
        h.HideAlert();
        s.SetTime(200.0f);
        h.ShowAlert();
        EXPECT_EQ(h.AlertState(), 1);
        EXPECT_EQ(h.AlertVoiceTime(), 200.0f);
        s.SetTime(200.1f);
        h.ShowAlert();
        EXPECT_EQ(h.AlertVoiceTime(), 200.0f) << "a second ShowAlert changes nothing";
        stopAll();
        auto step = [&](float time) {
            s.SetTime(time);
            Clear(s, c);
            h.DrawAlert();
            return Count(s, c, alert) > 0;
        };
        EXPECT_TRUE(step(200.1f));
        EXPECT_TRUE(holds(72)) << "the voice in the first frame";
        EXPECT_EQ(h.AlertVoiceTime(), 200.1f + 15.0f);
        EXPECT_TRUE(step(200.35f));
        EXPECT_FALSE(step(200.45f)) << "hidden after 0.4 s";
        stopAll();
        EXPECT_FALSE(step(200.8f));
        EXPECT_FALSE(holds(10));
        EXPECT_FALSE(step(200.9f)) << "turns over without drawing";
        EXPECT_TRUE(holds(10)) << "sample 10 when it comes back";
        EXPECT_TRUE(step(201.0f));
        // Hidden and shown again: the voice once more in the next frame.
        stopAll();
        h.HideAlert();
        EXPECT_EQ(h.AlertState(), 0);
        EXPECT_FALSE(step(201.1f));
        h.ShowAlert();
        EXPECT_TRUE(step(201.2f));
        EXPECT_TRUE(holds(72));
    });
}

// ShowThreat answers 1 once; the threat's picture follows its kind.
TEST_F(MasterHUDTest, ThreatComesOnOnce)
{
    AtFrame(20, [](CPIT_MasterHUD& h, Scenario& s) {
        h.HideThreat();
        s.SetTime(300.0f);
        EXPECT_EQ(h.ShowThreat(), 1);
        EXPECT_EQ(h.ShowThreat(), 0);
        EXPECT_EQ(h.ShowThreat(), 0);
        const Canvas& c = *h.ThreatCanvas();
        for (int kind : {0, 1}) {
            h.SetThreatKind(kind);
            Clear(s, c);
            h.DrawThreat();
            EXPECT_GT(Count(s, c, Colour(kind == 0 ? "hudthrea" : "hudthrey")), 0) << kind;
        }
        h.HideThreat();
        EXPECT_EQ(h.ShowThreat(), 1) << "a new threat";
    });
}

// A symbol shown again while shown keeps its rhythm; a hidden one draws
// nothing.
TEST_F(MasterHUDTest, SymbolKeepsItsRhythm)
{
    AtFrame(20, [](CPIT_MasterHUD& h, Scenario& s) {
        HUDSymbolBlock& symbol = *h.Symbol(2); // shown by nothing in the mission
        const Canvas& c = *h.SymbolCanvas();
        const std::uint16_t colour = Colour("hudsym1");
        auto step = [&](float time) {
            s.SetTime(time);
            Clear(s, c);
            symbol.Draw(*h.SymbolCanvas());
            return Count(s, c, colour) > 0;
        };
        EXPECT_FALSE(step(400.0f)) << "hidden";
        s.SetTime(400.0f);
        EXPECT_EQ(symbol.Show(), 1);
        EXPECT_TRUE(step(400.1f));
        s.SetTime(400.3f);
        EXPECT_EQ(symbol.Show(), 0) << "shown already";
        EXPECT_EQ(symbol.NextTime(), 400.5f);
        EXPECT_TRUE(step(400.55f)) << "drawn, then over to the hidden phase";
        EXPECT_EQ(symbol.State(), 2);
        EXPECT_FALSE(step(401.0f));
        EXPECT_FALSE(step(401.1f));
        EXPECT_TRUE(step(401.2f));
        EXPECT_EQ(symbol.Hide(), 1);
        EXPECT_EQ(symbol.Hide(), 0);
        EXPECT_FALSE(step(401.3f));
    });
}

// The pause sign stands out in the middle of the view: a large sign whose
// pixels' box is centred on the view's centre.
TEST_F(MasterHUDTest, ThePauseSignStandsLargeInTheMiddleOfTheView)
{
    AtFrame(20, [](CPIT_MasterHUD& h, Scenario& s) {
        const Canvas& p = *h.PauseCanvas();
        Clear(s, p);
        h.ShowPause();
        h.DrawPause();
        int count = 0, left = p.GetWidth(), right = -1, top = p.GetHeight(), bottom = -1;
        for (int y = 0; y < p.GetHeight(); ++y)
            for (int x = 0; x < p.GetWidth(); ++x)
                if (At(s, p, x, y) != 0) {
                    ++count;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_GE(count, 1500);
        EXPECT_GE(right - left + 1, 40);
        EXPECT_GE(bottom - top + 1, 48);
        namespace c = fixturegen::cockpit;
        EXPECT_NEAR(p.GetX() + (left + right + 1) / 2.0, c::ViewX + c::ViewWidth / 2.0, 1.0);
        EXPECT_NEAR(p.GetY() + (top + bottom + 1) / 2.0, c::ViewY + c::ViewHeight / 2.0, 1.0);
        h.HidePause();
    });
}

// The pause sign shows in every frame of the pause; the end display blinks
// 1 s on and 1 s off.
TEST_F(MasterHUDTest, PauseSteadyEndDisplayBlinks)
{
    AtFrame(20, [](CPIT_MasterHUD& h, Scenario& s) {
        const Canvas& p = *h.PauseCanvas();
        h.ShowPause();
        for (float t : {500.0f, 500.5f, 501.0f, 503.0f}) {
            s.SetTime(t);
            Clear(s, p);
            h.DrawPause();
            EXPECT_GT(Count(s, p, Colour("hudpause")), 0) << t;
        }
        h.HidePause();
        Clear(s, p);
        h.DrawPause();
        EXPECT_EQ(Count(s, p, Colour("hudpause")), 0);

        const Canvas& e = *h.EndCanvas();
        // (The demo's goal is reached at the start: the end display runs.)
        h.StopEndDisplay();
        EXPECT_EQ(h.EndState(), 0);
        s.SetTime(600.0f);
        h.StartEndDisplay();
        std::vector<int> shown;
        for (float t : {600.5f, 600.9f, 601.1f, 601.5f, 602.05f, 602.2f, 603.0f}) {
            s.SetTime(t);
            Clear(s, e);
            h.DrawEndDisplay();
            shown.push_back(Count(s, e, Colour("hudautop")) > 0);
        }
        // Each turn-over frame draws nothing.
        EXPECT_EQ(shown, (std::vector<int>{1, 1, 0, 0, 0, 0, 1}));
    });
}

// Outside the cockpit view nothing is drawn and no blink state advances;
// following the own ship the threat goes on alone.
TEST_F(MasterHUDTest, OutsideViewsStandStill)
{
    AtFrame(20, [](CPIT_MasterHUD& h, Scenario& s) {
        Cockpit& cockpit = *s.GetCockpit();
        s.SetTime(700.0f);
        h.HideAlert();
        h.HideThreat();
        h.ShowAlert();
        h.ShowThreat();
        cockpit.SetCameraMode(6, s.Ship());
        s.SetTime(705.0f);
        h.Draw();
        EXPECT_EQ(h.AlertState(), 1);
        EXPECT_EQ(h.ThreatState(), 1);
        cockpit.SetCameraMode(1, s.Ship());
        h.Draw();
        EXPECT_EQ(h.AlertState(), 1) << "the alert stands still";
        EXPECT_EQ(h.ThreatState(), 2) << "the threat goes on";
        cockpit.SetCameraMode(0);
        h.Draw();
        EXPECT_EQ(h.AlertState(), 2) << "turns over in the first frame back";
    });
}

// --- markers ----------------------------------------------------------------------

// A point straight behind the camera and to its right ends on the right
// border (the side of the object, not of its mirrored projection); one
// straight ahead of the gun sight stays there.
TEST_F(MasterHUDTest, MarkerBehindTheCameraGoesToTheBorder)
{
    AtFrame(20, [](CPIT_MasterHUD& h, Scenario& s) {
        const PerspectiveCamera& camera = *s.GetCockpit()->Camera();
        const int w = h.HudCanvas()->GetWidth(), ht = h.HudCanvas()->GetHeight();
        auto place = [&](const Vector& c) {
            ProjectedVertex p{};
            camera.Project(c, p);
            int x = 0, y = 0;
            h.PlacePointMarker(c, p, x, y);
            return std::pair<int, int>(x, y);
        };
        const auto right = place(Vector(200.0f, -1000.0f, 0.0f));
        EXPECT_EQ(right.first, w - 1);
        const auto left = place(Vector(-200.0f, -1000.0f, 0.0f));
        EXPECT_EQ(left.first, 0);
        const auto below = place(Vector(0.0f, -1000.0f, -300.0f));
        EXPECT_EQ(below.second, ht - 1);
        // Far ahead: the gun sight itself.
        const auto ahead = place(Vector(0.0f, 1.0e6f, 0.0f));
        EXPECT_NEAR(ahead.first, h.AimX(), 1);
        EXPECT_NEAR(ahead.second, h.AimY(), 1);
        // In front but far to the left: on the left border, on the line from
        // the gun sight.
        const auto outside = place(Vector(-5000.0f, 1000.0f, 0.0f));
        EXPECT_EQ(outside.first, 0);
        EXPECT_NEAR(outside.second, h.AimY(), 1);
    });
}

// Contacts at exactly 96 pixels from the gun sight are found, at 96.1 not;
// on equal distances the earlier contact wins.
TEST_F(MasterHUDTest, ContactNearestTheAim)
{
    AtFrame(20, [](CPIT_MasterHUD& h, Scenario& s) {
        SonarSensor& sonar = *s.Ship()->Sonar();
        ASSERT_GE(sonar.contactCount, 2) << "the demo's two navigation points are heard";
        ScenarioObject& a = *sonar.contacts[0].object;
        ScenarioObject& b = *sonar.contacts[1].object;
        const Canvas& c = *h.HudCanvas();
        // Screen points at dx pixels right of the gun sight.
        auto put = [&](ScenarioObject& o, float dx, float dy) {
            o.view.viewPosition.Set(0.0f, 100.0f, 0.0f);
            o.view.screenPoint.Set(static_cast<float>(c.GetX() + h.AimX()) + dx, 1.0f,
                                   static_cast<float>(c.GetY() + h.AimY()) - h.ViewTop() + dy);
        };
        sonar.contacts[0].flags |= SonarContact::Heard;
        sonar.contacts[1].flags |= SonarContact::Heard;
        put(a, 96.0f, 0.0f);
        put(b, 200.0f, 0.0f);
        EXPECT_EQ(h.ContactNearestAim(), 0) << "96 pixels";
        put(a, 96.1f, 0.0f);
        EXPECT_EQ(h.ContactNearestAim(), -1) << "96.1 pixels";
        put(a, 0.0f, 30.0f);
        put(b, 30.0f, 0.0f);
        EXPECT_EQ(h.ContactNearestAim(), 0) << "the earlier on a tie";
        put(b, 29.0f, 0.0f);
        EXPECT_EQ(h.ContactNearestAim(), 1);
        // Behind the camera: not a candidate.
        b.view.viewPosition.Set(0.0f, -100.0f, 0.0f);
        EXPECT_EQ(h.ContactNearestAim(), 0);
    });
}

// The text below the lock marker: a target nearer than 32 units shows 0M;
// with 0.5 s of lock time left t = 30 and the text ends in two spaces and
// 0:3s.
TEST(MasterHUDText, LockTextBelow)
{
    struct Case {
        float d2;
        bool locking;
        float left;
        const char* text;
    } cases[] = {
        {1000.0f, false, 0.0f, "0M"},           {0.0f, false, 0.0f, "0M"},
        {1024.0f * 10000.0f, false, 0.0f, "100M"}, {1024.0f * 25.0f, true, 0.5f, "5M  0:3s"},
        {1000.0f, true, 0.5f, "0M  0:3s"},      {1024.0f * 25.0f, true, 1.25f, "5M  1:1s"},
        {1024.0f * 25.0f, true, 0.01f, "5M"},   {1024.0f * 25.0f, false, 0.5f, "5M"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CPIT_MasterHUD::LockTextBelow(k.d2, k.locking, k.left), k.text) << k.d2 << " " << k.left;
}

// Locks the ship on its first sonar contact (the demo's beacon A); the
// index of the locked contact, -1 when none could be locked.
std::int32_t LockFirstContact(Scenario& s)
{
    SOB_Player& ship = *s.Ship();
    SonarSensor& sonar = *ship.Sonar();
    EXPECT_GE(sonar.contactCount, 1);
    if (sonar.contactCount < 1)
        return -1;
    EXPECT_EQ(ship.SetTarget(sonar.contacts[0].object), 1);
    return ship.targetLockSlot != -1 ? sonar.LockSlot(ship.targetLockSlot).contact : -1;
}

// The lock on a navigation point: its marker at the projection, the
// damage gauges 0 for an intact target and 9 for a nearly destroyed one (0
// again above the maximum); at the left edge the left arrow even on the top
// edge; behind the camera the arrow on the object's side.
TEST_F(MasterHUDTest, LockMarkerGaugesAndArrows)
{
    AtFrame(20, [](CPIT_MasterHUD& h, Scenario& s) {
        SonarSensor& sonar = *s.Ship()->Sonar();
        const std::int32_t index = LockFirstContact(s);
        ASSERT_GE(index, 0);
        ScenarioObject& target = *sonar.contacts[0].object;
        SonarContact& contact = sonar.contacts[static_cast<std::size_t>(index)];
        contact.flags = SonarContact::Heard | SonarContact::Detail;
        const Canvas& c = *h.HudCanvas();
        const int w = c.GetWidth();
        auto put = [&](float x, float y) {
            target.view.viewPosition.Set(0.0f, 100.0f, 0.0f);
            target.view.screenPoint.Set(static_cast<float>(c.GetX()) + x, 1.0f,
                                        static_cast<float>(c.GetY()) + y - h.ViewTop());
            target.view.viewDistance2 = 1.0e8f;
        };
        auto draw = [&] {
            h.TakeShip();
            Clear(s, c);
            h.DrawContacts();
        };
        Shield& hull = target.defense.Kinetic(0);
        Shield& shock = target.defense.Shock(0);
        struct Case {
            int hull, shock;
            const char* inte;
            const char* eemp;
        } cases[] = {{1000, 1000, "hudinte0", "hudeemp0"}, {50, 1000, "hudinte9", "hudeemp0"},
                     {0, 1200, "hudinte9", "hudeemp0"}, {1000, 550, "hudinte0", "hudeemp4"}};
        for (const Case& k : cases) {
            hull.maximum = 1000;
            hull.strength = k.hull;
            shock.maximum = 1000;
            shock.strength = k.shock;
            put(100.0f, 80.0f);
            draw();
            const std::uint16_t marker = At(s, c, 100, 80);
            EXPECT_TRUE(marker == Colour("hudlocpg") || marker == Colour("hudlocpa")) << marker;
            // B, half the marker's width; the gauges 3 pixels beyond it.
            const int b = hud::PictureWidth("hudlocpg") / 2;
            EXPECT_EQ(At(s, c, 100 + b + 3, 80), Colour(k.inte)) << k.hull;
            EXPECT_EQ(At(s, c, 100 + b + 3 + hud::PictureWidth("hudinte0") + 2, 80), Colour(k.eemp)) << k.shock;
        }
        // On the line from the gun sight through the canvas's top-left
        // corner, beyond it: x = 0 wins over y = 0.
        put(-0.5f * static_cast<float>(h.AimX()), -0.5f * static_cast<float>(h.AimY()));
        draw();
        int x = -1, y = -1;
        h.PlaceContactMarker(index, x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(At(s, c, x, y), Colour("hudarrl"));
        EXPECT_EQ(Count(s, c, Colour("hudinte0")), 0) << "no gauges beside an arrow";
        // Behind the camera, to its left: the left arrow.
        target.view.viewPosition.Set(-300.0f, -100.0f, 0.0f);
        draw();
        h.PlaceContactMarker(index, x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(At(s, c, x, y), Colour("hudarrl"));
        // To its right: the right arrow.
        target.view.viewPosition.Set(300.0f, -100.0f, 0.0f);
        draw();
        h.PlaceContactMarker(index, x, y);
        EXPECT_EQ(x, w - 1);
        // The arrow's tip lies at x = W - 1, the rest of it inside.
        EXPECT_EQ(At(s, c, w - 1, y), Colour("hudarrr"));
        // The lead marker is drawn with the lock.
        EXPECT_GT(Count(s, c, Colour("hudaimh")), 0);
    });
}

// The texts the canvases print, each with where it was printed.
class PrintedTexts : public CanvasTextRecorder {
public:
    PrintedTexts() { CanvasTextRecorder::Set(this); }
    ~PrintedTexts() override { CanvasTextRecorder::Set(nullptr); }
    void Printed(std::int32_t x, std::int32_t y, const char* text) override { texts.push_back({x, y, text}); }
    struct Text {
        int x, y;
        std::string text;
    };
    std::vector<Text> texts;
};

// A locked target in sight gets its lock marker, in each cockpit: in the
// normal one, the transparent one (whose view fills the screen, the sight
// at its middle) and the small one. Around the gun sight, 64 pixels above
// and below it and 120 to its left and right, the target's marker stands
// where it is seen, not an arrow on the HUD's border, with its name above
// it and its distance below it whole inside the HUD.
TEST_F(MasterHUDTest, ALockedTargetInSightGetsItsMarkerInEachCockpit)
{
    for (int variant = 0; variant <= 2; ++variant) {
        SCOPED_TRACE(variant);
        int checked = 0;
        AtFrame(20, [&](CPIT_MasterHUD& h, Scenario& s) {
            SonarSensor& sonar = *s.Ship()->Sonar();
            const std::int32_t index = LockFirstContact(s);
            ASSERT_GE(index, 0);
            ScenarioObject& target = *sonar.contacts[0].object;
            // Found by the active sonar: the marker carries its texts.
            sonar.contacts[static_cast<std::size_t>(index)].flags = SonarContact::Detected;
            const Canvas& c = *h.HudCanvas();
            const int lineHeight = c.GetFont() != nullptr ? c.GetFont()->GetLineHeight() : 0;
            ASSERT_GT(lineHeight, 0);
            const struct {
                int dx, dy;
            } places[] = {{0, 0}, {0, -64}, {0, 64}, {-120, 0}, {120, 0}};
            for (const auto& place : places) {
                SCOPED_TRACE(::testing::Message() << place.dx << "," << place.dy);
                // Seen at that place of the screen, 100 m ahead.
                const int x = h.AimX() + place.dx, y = h.AimY() + place.dy;
                target.view.viewPosition.Set(0.0f, 3200.0f, 0.0f);
                target.view.screenPoint.Set(static_cast<float>(c.GetX() + x), 1.0f,
                                            static_cast<float>(c.GetY() + y) - h.ViewTop());
                target.view.viewDistance2 = 3200.0f * 3200.0f;
                h.TakeShip();
                Clear(s, c);
                PrintedTexts printed;
                h.DrawContacts();
                const std::uint16_t marker = At(s, c, x, y);
                EXPECT_TRUE(marker == Colour("hudlocag") || marker == Colour("hudlocaa")) << marker;
                for (const char* arrow : {"hudarrl", "hudarru", "hudarrr", "hudarrd"})
                    EXPECT_EQ(Count(s, c, Colour(arrow)), 0) << arrow;
                // The name and the distance, each a line of the HUD's font
                // inside its canvas.
                ASSERT_EQ(printed.texts.size(), 2u);
                for (const PrintedTexts::Text& t : printed.texts) {
                    EXPECT_GE(t.y, c.GetY()) << t.text;
                    EXPECT_LE(t.y + lineHeight, c.GetY() + c.GetHeight()) << t.text;
                    EXPECT_GE(t.x, c.GetX()) << t.text;
                }
                EXPECT_LT(printed.texts[0].y, c.GetY() + y) << "the name above the marker";
                EXPECT_GT(printed.texts[1].y, c.GetY() + y) << "the distance below it";
                ++checked;
            }
        }, variant);
        EXPECT_EQ(checked, 5);
    }
}

// The HUD rectangle, and with it the frame's corners, the gun sight and the
// markers, lies in the view that the cockpit leaves free, in each cockpit:
// every pixel of it inside the view, open in the normal cockpit's mask
// picture, and on none of the monitors, which the transparent and small
// cockpits lay over their view. The gun sight lies whole inside it. A
// locked target seen behind each monitor gets its arrow on the rectangle's
// border, and nothing the markers draw lies on a monitor (the small
// cockpit's rectangle reached down behind its monitors, and such a target's
// marker was drawn over the middle one).
TEST_F(MasterHUDTest, TheHudRectangleSightAndMarkersLieInTheFreeView)
{
    for (int variant = 0; variant <= 2; ++variant) {
        SCOPED_TRACE(variant);
        AtFrame(20, [&](CPIT_MasterHUD& h, Scenario& s) {
            Cockpit& cockpit = *s.GetCockpit();
            std::vector<Rect> monitors;
            for (const CPIT_Monitor* m : cockpit.Monitors())
                monitors.push_back(m->Area());
            // Every cockpit has the master monitor, the first slave monitor
            // and the two sonar scopes (the second slave monitor only when
            // its description has it).
            ASSERT_GE(monitors.size(), 4u);
            // The view in picture coordinates: the cockpits without a
            // picture have the view's.
            const Rect view = variant == 0 ? cockpit.ViewRect()
                                           : Rect(0, 0, cockpit.PictureWidthPixels() - 1,
                                                  cockpit.PictureHeightPixels() - 1);
            PcxPicture mask;
            if (variant == 0) {
                ASSERT_NE(mask.LoadFile(cockpit.MaskName().CStr()), 0);
            }
            const auto free = [&](int x, int y) {
                if (!view.Contains(x, y))
                    return false;
                if (variant == 0 &&
                    mask.GetBuffer()->Pixels()[static_cast<std::ptrdiff_t>(y) * mask.GetBuffer()->Width() + x] != 0)
                    return false;
                for (const Rect& m : monitors)
                    if (m.Contains(x, y))
                        return false;
                return true;
            };
            const Rect& hud = h.HudRect();
            ASSERT_GT(hud.Width(), 0);
            ASSERT_GT(hud.Height(), 0);
            int covered = 0;
            for (int y = hud.Y1(); y <= hud.Y2(); ++y)
                for (int x = hud.X1(); x <= hud.X2(); ++x)
                    covered += free(x, y) ? 0 : 1;
            EXPECT_EQ(covered, 0) << "pixels of the HUD rectangle " << hud.X1() << "," << hud.Y1() << " "
                                  << hud.Width() << " x " << hud.Height() << " outside the free view";
            // The sight's picture, drawn at the aim point with its offset.
            const Image* sight = h.GetPicture(CPIT_MasterHUD::Targ);
            ASSERT_NE(sight, nullptr);
            const int sx = hud.X1() + h.AimX() + sight->OffsetX(), sy = hud.Y1() + h.AimY() + sight->OffsetY();
            EXPECT_TRUE(hud.Contains(sx, sy) && hud.Contains(sx + sight->Width() - 1, sy + sight->Height() - 1))
                << "the gun sight at " << h.AimX() << "," << h.AimY();

            SOB_Player& ship = *s.Ship();
            SonarSensor& sonar = *ship.Sonar();
            ASSERT_GE(sonar.contactCount, 1);
            ScenarioObject& target = *sonar.contacts[0].object;
            ASSERT_EQ(ship.SetTarget(&target), 1);
            const std::int32_t index = sonar.LockSlot(ship.targetLockSlot).contact;
            ASSERT_GE(index, 0);
            sonar.contacts[static_cast<std::size_t>(index)].flags = SonarContact::Detected;
            const Canvas& c = *h.HudCanvas();
            PixelBuffer& b = *cockpit.Picture();
            for (const Rect& behind : monitors) {
                // Seen at the monitor's middle, 100 m ahead.
                const int mx = (behind.X1() + behind.X2()) / 2, my = (behind.Y1() + behind.Y2()) / 2;
                SCOPED_TRACE(::testing::Message() << "behind the monitor at " << mx << "," << my);
                target.view.viewPosition.Set(0.0f, 3200.0f, 0.0f);
                target.view.screenPoint.Set(static_cast<float>(mx), 1.0f, static_cast<float>(my) - h.ViewTop());
                target.view.viewDistance2 = 3200.0f * 3200.0f;
                h.TakeShip();
                std::fill(b.Pixels(), b.Pixels() + static_cast<std::ptrdiff_t>(b.Width()) * b.Height(), 0);
                h.DrawContacts();
                int arrows = 0;
                for (const char* arrow : {"hudarrl", "hudarru", "hudarrr", "hudarrd"})
                    arrows += Count(s, c, Colour(arrow));
                EXPECT_GT(arrows, 0) << "an arrow on the border";
                int onMonitors = 0;
                for (const Rect& m : monitors)
                    for (int y = m.Y1(); y <= m.Y2(); ++y)
                        for (int x = m.X1(); x <= m.X2(); ++x)
                            onMonitors += Pixel(s, x, y) != 0 ? 1 : 0;
                EXPECT_EQ(onMonitors, 0);
            }
        }, variant);
    }
}

// A HUD picture missing from the data set, or one the image library cannot
// read, leaves its block out; the mission runs and ends with its usual code.
TEST_F(MasterHUDTest, MissingOrUnreadablePicturesAreLeftOut)
{
    const std::string leave = " 3:esc 3.5:2 4:1";
    const runner::RunResult normal = runner::Run(runner::FightRun(leave));
    ASSERT_FALSE(normal.stopped) << normal.failure;
    runner::ProgramRun run = runner::FightRun(leave);
    run.data.Remove("gfx\\img\\cockpit\\hudhead.img");
    run.data.Remove("gfx\\img\\cockpit\\hudsym2.img");
    run.data.Add("gfx\\img\\cockpit\\hudtarg.img", std::vector<std::uint8_t>{0x13, 0x04, 0xFF, 0xFF, 0x7F});
    bool checked = false;
    run.onFrame = [&](std::uint64_t frame) {
        if (frame != 30)
            return;
        Scenario& s = FightApplication::Current()->GetScenario();
        CPIT_MasterHUD& h = *s.GetCockpit()->HUD();
        EXPECT_EQ(h.GetPicture(CPIT_MasterHUD::Head), nullptr);
        EXPECT_NE(h.GetPicture(CPIT_MasterHUD::Poi4), nullptr);
        const Image* targ = h.GetPicture(CPIT_MasterHUD::Targ);
        EXPECT_TRUE(targ == nullptr || targ->Width() == 0) << "refused as unreadable";
        EXPECT_EQ(h.Symbol(0)->Picture(), nullptr);
        // The pointer below the missing tape lies at the tape's height 0.
        const Canvas& c = *h.HeadingCanvas();
        Clear(s, c);
        h.heading = 0.0f;
        h.DrawHeading();
        EXPECT_EQ(At(s, c, 60, 1), Colour("hudpoi4"));
        EXPECT_EQ(Count(s, c, Colour("hudhead")), 0);
        // Every block still draws, the symbol without its picture too.
        h.Symbol(0)->Show();
        h.Draw();
        checked = true;
    };
    const runner::RunResult result = runner::Run(run);
    EXPECT_TRUE(checked);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(result.exitCode, normal.exitCode);
}

// The horizon arrays hold five points: an UP count above 5 draws as 5, a
// count of 1 (or 0) draws nothing.
TEST_F(MasterHUDTest, HorizonCountsBeyondTheFivePoints)
{
    auto upPixels = [](int count) {
        runner::ProgramRun run = runner::FightRun();
        std::string text = fixturegen::CockpitDescriptionText(0);
        const std::string key = "UP_NumOfPoints = 3";
        text.replace(text.find(key), key.size(), "UP_NumOfPoints = " + std::to_string(count));
        run.data.Add(fixturegen::kCockpitDescription, std::vector<std::uint8_t>(text.begin(), text.end()));
        run.timeLimit = 2.0;
        int pixels = -1;
        run.onFrame = [&](std::uint64_t frame) {
            if (frame != 20)
                return;
            Scenario& s = FightApplication::Current()->GetScenario();
            CPIT_MasterHUD& h = *s.GetCockpit()->HUD();
            const Canvas& view = *s.GetCockpit()->ViewCanvas();
            h.TakeShip();
            s.Ship()->Node().pitch.Set(0.0f);
            s.Ship()->Node().roll.Set(0.0f);
            Clear(s, view);
            h.DrawHorizon();
            pixels = Count(s, view, 2016);
        };
        runner::Run(run);
        return pixels;
    };
    const int five = upPixels(5);
    EXPECT_GT(five, upPixels(3));
    EXPECT_EQ(upPixels(9), five);
    EXPECT_EQ(upPixels(1), 0);
    EXPECT_EQ(upPixels(0), 0);
}

// A camera with a view angle of 0 sees the gun sight's point at infinity:
// its conversion gives the integer indefinite (0x80000000), and the offsets
// from the display's corner wrap as the processor's did, to 2^31 - x and
// 2^31 - y (a sight far off the display). The mission runs on.
TEST_F(MasterHUDTest, ViewWithoutAngleAimsFarOff)
{
    runner::ProgramRun run = runner::FightRun();
    std::string text = fixturegen::CockpitDescriptionText(0);
    const std::string key = "ViewAngle = 70.0";
    ASSERT_NE(text.find(key), std::string::npos);
    text.replace(text.find(key), key.size(), "ViewAngle = 0");
    run.data.Add(fixturegen::kCockpitDescription, std::vector<std::uint8_t>(text.begin(), text.end()));
    run.timeLimit = 1.0;
    std::int64_t x = 0, y = 0, aimX = 0, aimY = 0;
    run.onFrame = [&](std::uint64_t frame) {
        if (frame != 10)
            return;
        const CPIT_MasterHUD& h = *FightApplication::Current()->GetScenario().GetCockpit()->HUD();
        x = h.HudCanvas()->GetX();
        y = h.HudCanvas()->GetY();
        aimX = h.AimX();
        aimY = h.AimY();
    };
    const runner::RunResult result = runner::Run(run);
    EXPECT_TRUE(result.timeUp) << result.failure << result.console;
    EXPECT_GT(x, 0);
    EXPECT_GT(y, 0);
    EXPECT_EQ(aimX, 2147483648 - x);
    EXPECT_EQ(aimY, 2147483648 - y);
}

// As the mission runs: the ship lifted near the water surface blinks the
// alert and speaks (sample 72); a torpedo launched at it shows the threat,
// whose warning (sample 82) sounds once.
TEST_F(MasterHUDTest, SurfaceAlertAndTorpedoThreatInTheMission)
{
    runner::ProgramRun run = runner::FightRun();
    run.timeLimit = 6.0;
    std::vector<int> alert, threat;
    int voice72 = 0, threat82 = 0;
    bool held82 = false;
    run.onFrame = [&](std::uint64_t frame) {
        Scenario& s = FightApplication::Current()->GetScenario();
        SOB_Player& ship = *s.Ship();
        SoundDaemon& daemon = *s.GetSoundDaemon();
        auto holds = [&](int sample) { return OwnVoicePlays(daemon, sample); };
        if (frame == 20) {
            // 50 m below the surface: nearness 0.5.
            Vector at = ship.Node().position;
            at.z = s.Depth() - 1600.0f;
            ship.Node().SetPosition(ModelNode::kAllAxes, at);
        }
        if (frame == 60) {
            TorpedoLaunch launch;
            launch.target = &ship;
            ship.Node().LocalToWorld(Vector(0.0f, 1200.0f, 0.0f), launch.position);
            launch.direction = ship.Node().position - launch.position;
            launch.direction.SetLength(1.0f);
            launch.type = 66;
            s.GetTorpedoServer()->Launch(launch);
        }
        const CPIT_MasterHUD& h = *s.GetCockpit()->HUD();
        if (frame > 20 && frame < 60) {
            alert.push_back(h.AlertState());
            voice72 += holds(72);
        }
        if (frame > 60) {
            threat.push_back(h.ThreatState());
            const bool now82 = holds(82);
            threat82 += now82 && !held82;
            held82 = now82;
        }
    };
    runner::Run(run);
    ASSERT_FALSE(alert.empty());
    EXPECT_NE(std::count(alert.begin(), alert.end(), 1), 0);
    EXPECT_NE(std::count(alert.begin(), alert.end(), 2), 0) << "it blinks";
    EXPECT_GT(voice72, 0);
    ASSERT_FALSE(threat.empty());
    EXPECT_NE(std::count(threat.begin(), threat.end(), 1), 0) << "the threat comes on";
    EXPECT_EQ(threat82, 1) << "its warning sounds once";
}

// A whole frame of the head-up display, pinned after looking at it: the
// navigation demo a second into the mission with the way point A selected
// ("n") and the beacon ahead locked ("l"): the digital block at the top
// left (its navigation line "НАВ A") with the depth meters and the energy
// bar below it, the active sonar's phase at the top right, the pitch scale
// on the right with the shield below it, the heading tape with its
// way-point marker below the frame corners, the horizon, and the lock's
// marker with the point's name over the beacon; above the view the radio
// panel with the zone's text. The 3D view is part of the frame: headless,
// the virtual clock makes it the same on every run.
constexpr std::uint64_t HudFrameHash = 0xecb073791e44541full;

TEST_F(MasterHUDTest, TheHudFrameIsPinned)
{
    fixturegen::FightInOptions options;
    options.dramaturgy = "navdemo";
    runner::ProgramRun run = runner::FightRun(options, "1:n 1.5:l");
    run.timeLimit = 3.0;
    std::uint64_t hash = 0;
    run.onFrame = [&](std::uint64_t frame) {
        if (frame != 40)
            return;
        Scenario& s = FightApplication::Current()->GetScenario();
        EXPECT_EQ(s.GetCockpit()->CameraMode(), 0);
        EXPECT_NE(s.NavigationTarget(), nullptr) << "a way point is selected";
        EXPECT_NE(s.Ship()->CurrentTarget(), nullptr) << "the beacon is locked";
        std::vector<std::uint32_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(runner::CaptureScreen(pixels, w, h));
        hash = runner::HashPicture(pixels, w, h);
    };
    runner::Run(run);
    EXPECT_EQ(hash, HudFrameHash);
}

} // namespace

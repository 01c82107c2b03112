// The cockpit radio: the log (with a bare radio), and in the running
// mission the panel: one text at a time, the '#' texts, the blink and the
// 5 s display on the screen, the transparent cockpit's picture, the panel's
// place in each cockpit, the display modes, the sound, the squadron notices
// and the scripted messages.
#include "cockpit/radio/CPIT_Radio.h"

#include "base/sound/SoundSample.h"
#include "cockpit/Cockpit.h"
#include "cockpit/hud/CPIT_MasterHUD.h"
#include "cockpit/monitors/CPIT_Monitor.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/Rect.h"
#include "mission/app/FightApplication.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundDaemon.h"
#include "mission/squadrons/Squadron.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundKit.h"
#include "platform/sound/VoiceMixer.h"
#include "ship/player/SOB_Player.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace c = fixturegen::cockpit;

class CPIT_RadioTest : public testsupport::MachineTest {};

TEST_F(CPIT_RadioTest, TheLogKeepsTheLatest24Texts)
{
    CPIT_Radio radio(nullptr);
    for (int i = 1; i <= 30; ++i)
        radio.LogText(("text " + std::to_string(i)).c_str());
    EXPECT_EQ(radio.TotalLogged(), 30);
    EXPECT_EQ(radio.NextLogIndex(), 6);
    // Texts 7 to 30: 25-30 overwrote slots 0-5.
    EXPECT_STREQ(radio.Entry(0).text, "text 25");
    EXPECT_STREQ(radio.Entry(5).text, "text 30");
    EXPECT_STREQ(radio.Entry(6).text, "text 7");
    EXPECT_STREQ(radio.Entry(23).text, "text 24");
}

TEST_F(CPIT_RadioTest, ALongTextKeeps95CharactersAndLeavesTheNextSlot)
{
    CPIT_Radio radio(nullptr);
    radio.LogText("next");
    radio.LogText(""); // slot 1
    for (int i = 2; i < 24; ++i)
        radio.LogText("x");
    // Slot 0 again, with 200 characters: slot 1 keeps its empty text.
    radio.LogText(std::string(200, 'a').c_str());
    EXPECT_EQ(std::string(radio.Entry(0).text), std::string(95, 'a'));
    EXPECT_STREQ(radio.Entry(1).text, "");
}

// The running mission with the hand-over's options; the step runs after
// every frame from scenario time 1 on (frame 0 first) until it returns
// false.
runner::RunResult RunMission(const fixturegen::FightInOptions& options, const std::string& keys,
                             const std::function<bool(int, Scenario&, CPIT_Radio&)>& step, double limit = 3.0)
{
    runner::ProgramRun run = runner::FightRun(options, keys);
    run.timeLimit = limit;
    int frame = -1;
    bool done = false;
    run.onFrame = [&](std::uint64_t) {
        FightApplication* app = FightApplication::Current();
        if (app == nullptr || done || app->GetScenario().Time() < 1.0f)
            return;
        Scenario& s = app->GetScenario();
        done = !step(++frame, s, *s.GetCockpit()->Radio());
    };
    runner::RunResult result = runner::Run(run);
    EXPECT_TRUE(done) << result.console << result.failure;
    return result;
}

// Pixels of a colour in the radio's message picture.
int PanelPixels(const CPIT_Radio& radio, std::uint16_t colour)
{
    const PixelBuffer& p = *radio.MessagePicture();
    int n = 0;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < CPIT_Radio::PanelWidth; ++x) {
            const std::uint8_t* px = p.Pixels() + y * p.Width() + 2 * x;
            n += (px[0] | px[1] << 8) == colour ? 1 : 0;
        }
    return n;
}

// The screen's rows of the normal cockpit's panel, hashed.
std::uint64_t PanelOnScreen()
{
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    if (!runner::CaptureScreen(pixels, w, h) || w < 640 || h < c::RadioY + CPIT_Radio::PanelHeight)
        return 0;
    std::vector<std::uint32_t> rows(pixels.begin() + c::RadioY * w,
                                    pixels.begin() + (c::RadioY + CPIT_Radio::PanelHeight) * w);
    return runner::HashPicture(rows, w, CPIT_Radio::PanelHeight);
}

TEST_F(CPIT_RadioTest, TheSecondTextOfAFrameIsRefusedAndNotLogged)
{
    RunMission({}, "", [](int, Scenario& s, CPIT_Radio& radio) {
        const int logged = radio.TotalLogged();
        EXPECT_EQ(radio.ShowMessage(TextString("first")), 1);
        EXPECT_EQ(radio.ShowMessage(TextString("second")), 0);
        EXPECT_EQ(radio.TotalLogged(), logged + 1);
        EXPECT_STREQ(radio.Entry(logged).text, "first");
        EXPECT_EQ(radio.Entry(logged).time, s.Time());
        EXPECT_EQ(radio.MessageEndTime(), s.Time() + 5.0f);
        EXPECT_GT(PanelPixels(radio, fixturegen::FontColourA), 0);
        return false;
    });
}

// '#' first: the second font, the '#' a blank; the log keeps the '#'.
TEST_F(CPIT_RadioTest, AHashTextShowsInTheSecondFont)
{
    RunMission({}, "", [](int, Scenario&, CPIT_Radio& radio) {
        EXPECT_EQ(radio.ShowMessage(TextString("#ALARM")), 1);
        EXPECT_GT(PanelPixels(radio, fixturegen::FontColourB), 0);
        EXPECT_EQ(PanelPixels(radio, fixturegen::FontColourA), 0);
        EXPECT_STREQ(radio.Entry(radio.NextLogIndex() - 1).text, "#ALARM");
        return false;
    });
}

TEST_F(CPIT_RadioTest, SquadronNotices)
{
    RunMission({}, "", [](int, Scenario& s, CPIT_Radio& radio) {
        Squadron wolf(&s), silent(&s), nameless(&s);
        wolf.infoText = "Wolf";
        wolf.winConditions[7] = 1;
        nameless.winConditions[0] = 2;
        auto last = [&radio] { return std::string(radio.Entry(radio.NextLogIndex() + 23).text); };
        auto word = [](int n) { return fixturegen::FightTextWord(n); };
        const int before = radio.TotalLogged();
        radio.SquadronEvent(&silent, 0); // no win conditions
        radio.SquadronEvent(nullptr, 6);  // no squadron
        radio.SquadronEvent(&nameless, 1);
        EXPECT_EQ(radio.TotalLogged(), before);
        radio.SquadronEvent(&wolf, 3);
        EXPECT_EQ(last(), "~Wolf " + word(8));
        // Events 6-8 carry no name; above 8 the "~" alone.
        radio.SquadronEvent(&wolf, 7);
        EXPECT_EQ(last(), "~" + word(12));
        radio.SquadronEvent(&wolf, 9);
        EXPECT_EQ(last(), "~");
        // The verbose log: every squadron, none, and "???" for no name.
        radio.ToggleVerbose();
        radio.SquadronEvent(&silent, 0);
        EXPECT_EQ(last(), "~??? " + word(5));
        radio.SquadronEvent(nullptr, 4);
        EXPECT_EQ(last(), "~" + word(9));
        radio.SquadronEvent(nullptr, 8);
        EXPECT_EQ(last(), "~" + word(13));
        EXPECT_EQ(radio.TotalLogged(), before + 6);
        radio.ToggleVerbose();
        EXPECT_EQ(radio.Verbose(), 0);
        return false;
    });
}

// The scripted radio demo in English: the first message blinks (shown,
// hidden, shown, hidden, shown at 0.1 s steps) and stays until 5 s after it
// came, on the screen at (64, 0); the panel's rows carry the text only
// then.
TEST_F(CPIT_RadioTest, TheBlinkAndTheFiveSecondsOnTheScreen)
{
    fixturegen::FightInOptions options;
    options.dramaturgy = "radio";
    options.language = 1;
    std::uint64_t background = 0;
    struct Sample {
        float time;
        std::uint64_t hash;
    };
    std::vector<Sample> samples;
    float start = 0.0f;
    RunMission(
        options, "",
        [&](int frame, Scenario& s, CPIT_Radio& radio) {
            if (frame == 0)
                background = PanelOnScreen();
            if (radio.TotalLogged() == 0)
                return true;
            if (radio.TotalLogged() > 1)
                return false; // the second message came in the frame after
            if (start == 0.0f)
                start = radio.MessageEndTime() - 5.0f;
            // The time of the frame's draw (after the frame's step; the text
            // came before the step).
            samples.push_back({s.Time(), PanelOnScreen()});
            if (std::getenv("RADIO_SHOT") != nullptr && samples.size() == 60) {
                std::vector<std::uint32_t> pixels;
                int w = 0, h = 0;
                runner::CaptureScreen(pixels, w, h);
                runner::WriteTga(std::getenv("RADIO_SHOT"), pixels, w, h);
            }
            return true;
        },
        10.0);
    ASSERT_FALSE(samples.empty());
    EXPECT_NEAR(start, 2.2f, 0.1f) << "2 s after the start, one frame to become due, one to show";
    // The runs of equal panels and their lengths in time.
    std::vector<std::uint64_t> runs;
    std::vector<float> runStart;
    for (const Sample& x : samples) {
        if (runs.empty() || runs.back() != x.hash) {
            runs.push_back(x.hash);
            runStart.push_back(x.time);
        }
    }
    ASSERT_EQ(runs.size(), 6u);
    const std::uint64_t text = runs[0];
    EXPECT_NE(text, background);
    EXPECT_EQ(runs, (std::vector<std::uint64_t>{text, background, text, background, text, background}));
    // Phase changes 0.1 s apart (at the first frame past each), the text
    // gone in the first frame past 5 s.
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(runStart[static_cast<std::size_t>(i)] - runStart[static_cast<std::size_t>(i - 1)], 0.1f, 0.035f)
            << i;
    EXPECT_GT(runStart[5] - start, 5.0f);
    EXPECT_LT(runStart[5] - start, 5.05f);
    // The English text on the panel between the head-up display's frame
    // corners, after looking at it.
    EXPECT_EQ(text, 0x494b45e580708642ull) << std::hex << text;
}

// The transparent cockpit draws the panel into its picture (the view),
// centred, at row Y, in the frames it is visible, and never onto the
// screen itself.
TEST_F(CPIT_RadioTest, TheTransparentCockpitDrawsIntoThePictureWhileVisible)
{
    fixturegen::FightInOptions options;
    options.cockpit = 1;
    int visibleFrames = 0, hiddenFrames = 0;
    RunMission(options, "", [&](int frame, Scenario&, CPIT_Radio& radio) {
        EXPECT_EQ(radio.DrawsIntoPicture(), 1);
        EXPECT_EQ(radio.PresentsToScreen(), 0);
        EXPECT_EQ(radio.ShownOnScreen(), 0);
        if (frame == 0) {
            EXPECT_EQ(radio.ShowMessage(TextString("TRANSPARENT")), 1);
            return true;
        }
        const bool visible = radio.BlinksLeft() > 0 ? radio.BlinkPhase() == 1 : radio.MessageEndTime() != 0.0f;
        // The panel's rows of the picture: the text colour only while
        // visible, and centred ((640 - 512) / 2 = 64 is the panel's left).
        const PixelBuffer& picture = *FightApplication::Current()->GetScenario().GetCockpit()->Picture();
        int text = 0, outside = 0;
        for (int y = c::RadioYOf(1); y < c::RadioYOf(1) + CPIT_Radio::PanelHeight; ++y)
            for (int x = 0; x < 640; ++x) {
                const std::uint8_t* px = picture.Pixels() + y * picture.Width() + 2 * x;
                const bool a = (px[0] | px[1] << 8) == fixturegen::FontColourA;
                text += a ? 1 : 0;
                outside += a && (x < 64 || x >= 576) ? 1 : 0;
            }
        EXPECT_EQ(text > 0, visible) << frame;
        EXPECT_EQ(outside, 0);
        (visible ? visibleFrames : hiddenFrames) += 1;
        return frame < 20;
    });
    EXPECT_GT(visibleFrames, 5);
    EXPECT_GT(hiddenFrames, 1);
}

// A rectangle of the screen.
struct Area {
    int x, y, width, height;
    bool Meets(const Area& o) const
    {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

// Pixels of the screen's rectangle in the colour (5-6-5).
int OnScreen(const Area& a, std::uint16_t colour)
{
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    if (!runner::CaptureScreen(pixels, w, h))
        return -1;
    int n = 0;
    for (int y = std::max(a.y, 0); y < std::min(a.y + a.height, h); ++y)
        for (int x = std::max(a.x, 0); x < std::min(a.x + a.width, w); ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * w + x];
            const auto v = static_cast<std::uint16_t>(((p >> 19) & 0x1F) << 11 | ((p >> 10) & 0x3F) << 5 |
                                                      ((p >> 3) & 0x1F));
            n += v == colour ? 1 : 0;
        }
    return n;
}

// The radio line reads in each cockpit: on the screen its panel lies on
// none of the monitors and none of the head-up display's blocks (the
// transparent cockpit's lay over the master monitor's lower rows and both
// sonar scopes), and its text shows there in the cockpit view and in an
// external view, where the view is presented every frame between the
// letterbox's bars and would cover a panel put on the screen among its
// rows.
TEST_F(CPIT_RadioTest, TheRadioLineLiesClearOfTheMonitorsAndTheHud)
{
    for (int variant = 0; variant <= 2; ++variant) {
        SCOPED_TRACE(variant);
        fixturegen::FightInOptions options;
        options.cockpit = variant;
        int inCockpit = -1, outside = -1;
        RunMission(options, "", [&](int frame, Scenario& s, CPIT_Radio& radio) {
            Cockpit& cockpit = *s.GetCockpit();
            if (frame == 0) {
                EXPECT_EQ(radio.ShowMessage(TextString("RADIO LINE RADIO LINE")), 1);
                return true;
            }
            // The cockpits without a picture of their own present it at
            // their view's place.
            const int originX = variant == 0 ? 0 : cockpit.ViewRect().X1();
            const int originY = variant == 0 ? 0 : cockpit.ViewRect().Y1();
            const Area panel =
                radio.DrawsIntoPicture()
                    ? Area{originX + (cockpit.PictureWidthPixels() - CPIT_Radio::PanelWidth) / 2,
                           originY + radio.Y(), CPIT_Radio::PanelWidth, CPIT_Radio::PanelHeight}
                    : Area{radio.X(), radio.Y(), CPIT_Radio::PanelWidth, CPIT_Radio::PanelHeight};
            if (frame == 20) {
                // Steady after its blinks.
                for (const CPIT_Monitor* m : cockpit.Monitors()) {
                    const Rect& r = m->Area();
                    const Area monitor{originX + r.X1(), originY + r.Y1(), r.Width(), r.Height()};
                    EXPECT_FALSE(panel.Meets(monitor))
                        << "the panel at " << panel.x << "," << panel.y << " on the monitor at " << monitor.x << ","
                        << monitor.y;
                }
                const CPIT_MasterHUD& h = *cockpit.HUD();
                for (const Canvas* block : {h.HudCanvas(), h.DigitalCanvas(), h.HeadingCanvas(), h.BetaCanvas(),
                                            h.MeterCanvas(), h.KMeterCanvas(), h.SymbolCanvas(), h.AlertCanvas(),
                                            h.ThreatCanvas(), h.PauseCanvas(), h.EnergyCanvas(),
                                            h.SonarPhaseCanvas(), h.EndCanvas(), h.ShieldCanvas()}) {
                    const Area hud{originX + block->GetX(), originY + block->GetY(), block->GetWidth(),
                                   block->GetHeight()};
                    EXPECT_FALSE(panel.Meets(hud))
                        << "the panel at " << panel.x << "," << panel.y << " on the block at " << hud.x << ","
                        << hud.y;
                }
                inCockpit = OnScreen(panel, fixturegen::FontColourA);
                cockpit.SetCameraMode(1, s.Ship());
            }
            if (frame == 30)
                outside = OnScreen(panel, fixturegen::FontColourA);
            return frame < 30;
        });
        EXPECT_GT(inCockpit, 50);
        EXPECT_EQ(outside, inCockpit) << "the text whole in the external view";
    }
}

// Leaving the screen while shown erases the panel there (background or
// blank by the old erase flag); the cockpit's repaint puts it back.
TEST_F(CPIT_RadioTest, ModesEraseAndTheRepaintRestores)
{
    std::uint64_t background = 0, shown = 0;
    RunMission({}, "", [&](int frame, Scenario&, CPIT_Radio& radio) {
        Cockpit& cockpit = *FightApplication::Current()->GetScenario().GetCockpit();
        if (frame == 0) {
            background = PanelOnScreen();
            radio.ShowMessage(TextString("MODES"));
            return true;
        }
        if (frame == 1) {
            shown = PanelOnScreen();
            EXPECT_NE(shown, background);
            EXPECT_EQ(radio.ShownOnScreen(), 1);
            radio.SetMode(0, 0, 1); // the wreck view's
            EXPECT_EQ(PanelOnScreen(), background) << "the old erase flag was 0";
            radio.SetMode(0, 1, 1);
            cockpit.Redraw();
            EXPECT_EQ(PanelOnScreen(), shown);
            radio.SetMode(0, 0, 0);
            EXPECT_NE(PanelOnScreen(), background) << "erased with black";
            EXPECT_NE(PanelOnScreen(), shown);
            cockpit.SetRadioModeOfVariant();
            cockpit.Redraw();
            EXPECT_EQ(PanelOnScreen(), shown);
            return false;
        }
        return true;
    });
}

// Sample 22 with each text: one of the sound kit's voices plays its data
// at the slot's rate.
TEST_F(CPIT_RadioTest, EachTextSoundsSample22)
{
    RunMission({}, "", [](int frame, Scenario& s, CPIT_Radio& radio) {
        if (frame == 0) {
            EXPECT_EQ(radio.ShowMessage(TextString("SOUND")), 1);
            return true;
        }
        // The daemon's next pass gave the sound a hardware voice.
        const SoundDaemon& daemon = *s.GetSoundDaemon();
        const SoundSample* sample = daemon.SlotAt(22).sample;
        EXPECT_NE(sample, nullptr);
        platform::VoiceMixer& mixer = platform::Machine::Instance().Kit().Mixer();
        int playing = 0;
        for (int v = 0; v < platform::VoiceMixer::VoiceCount; ++v) {
            if (mixer.StatusOf(v) != platform::VoiceMixer::Playing || sample == nullptr ||
                mixer.Data(v) != sample->Data())
                continue;
            ++playing;
            EXPECT_EQ(mixer.Rate(v), daemon.SlotAt(22).rate);
            EXPECT_GT(mixer.Volume(v), 0);
            EXPECT_EQ(mixer.Pan(v), 64) << "in the middle";
        }
        EXPECT_EQ(playing, 1);
        return false;
    });
}

// The texts of the radio log as they came, and the scenario times at which
// the log grew (from the trace), in the radio demo.
struct RadioDemo {
    std::vector<std::string> texts;
    std::vector<double> times;
};

RadioDemo RunRadioDemo(int language, const std::string& keys, double limit)
{
    fixturegen::FightInOptions options;
    options.dramaturgy = "radio";
    options.language = language;
    runner::ProgramRun run = runner::FightRun(options, keys);
    run.timeLimit = limit;
    RadioDemo demo;
    run.onFrame = [&](std::uint64_t) {
        FightApplication* app = FightApplication::Current();
        if (app == nullptr)
            return;
        const CPIT_Radio& radio = *app->GetScenario().GetCockpit()->Radio();
        if (radio.TotalLogged() > static_cast<int>(demo.texts.size()))
            demo.texts.push_back(radio.Entry(radio.TotalLogged() - 1).text);
    };
    const runner::RunResult result = runner::Run(run);
    double last = 0.0;
    for (const std::string& line : result.trace) {
        const double radio = runner::TraceField(line, "radio");
        if (radio > last) {
            // The text came in the frame's step, before its time advanced.
            demo.times.push_back(runner::TraceField(line, "time") - runner::TraceField(line, "dt"));
            last = radio;
        }
    }
    return demo;
}

// The headless radio demo in English: the first message 2 s after the
// start, the second as soon as the panel is free, the third once both Ctrl
// and 0 completed the mission.
TEST_F(CPIT_RadioTest, TheRadioDemo)
{
    const RadioDemo demo = RunRadioDemo(1, "13:lctrl+rctrl+0", 14.0);
    ASSERT_EQ(demo.times.size(), 3u);
    EXPECT_NEAR(demo.times[0], 2.2, 0.1);
    // The second in the frame after the first has gone (5 s).
    EXPECT_GT(demo.times[1], demo.times[0] + 5.0);
    EXPECT_LT(demo.times[1], demo.times[0] + 5.1);
    EXPECT_GT(demo.times[2], 12.5) << "after both Ctrl and 0";
    ASSERT_EQ(demo.texts.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(demo.texts[static_cast<std::size_t>(i)], fixturegen::RadioDemoText(i, 1));
}

// Language 2 reads the French texts, 3 (like any other) the German ones.
TEST_F(CPIT_RadioTest, TheLanguageChoosesTheRadioTexts)
{
    for (int language : {2, 3}) {
        const RadioDemo demo = RunRadioDemo(language, "", 2.6);
        ASSERT_EQ(demo.texts.size(), 1u) << language;
        EXPECT_EQ(demo.texts[0], fixturegen::RadioDemoText(0, language));
    }
    EXPECT_NE(fixturegen::RadioDemoText(0, 2), fixturegen::RadioDemoText(0, 3));
}

} // namespace

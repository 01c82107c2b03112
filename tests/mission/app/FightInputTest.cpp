// The mission's keys and joystick on the headless runner: the throttle held,
// the torpedo and decoy keys and their trace in the result file, the turret
// page, the debug and CD keys, the end keys of a lost ship, and the stick's
// buttons.
#include "mission/app/FightApplication.h"

#include "base/devices/Joystick.h"
#include "base/devices/Keyboard.h"
#include "base/sound/CDTrackPlayer.h"
#include "cockpit/Cockpit.h"
#include "cockpit/monitors/CPIT_MasterMonitor.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/texture/VECT.h"
#include "mission/effects/SOB_ShootServer.h"
#include "mission/scenario/Scenario.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/HostKeys.h"
#include "platform/input/KeyScript.h"
#include "platform/machine/BackendSelect.h"
#include "platform/machine/Machine.h"
#ifdef GAME_HAVE_SDL
#include "platform/sdl/SdlBackend.h"
#endif
#include "ship/player/SOB_Player.h"
#include "ship/sonar/SonarSensor.h"
#include "ship/weapons/Weapon_Gun.h"
#include "ship/weapons/Weapon_TorpedoMagazine.h"
#include "ship/weapons/Weapon_Turret.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/FightFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using runner::TraceField;
using testsupport::TheMachine;

namespace {

class FightInputTest : public testsupport::MachineTest {};

SOB_Player& Ship()
{
    return *FightApplication::Current()->GetScenario().Ship();
}

CPIT_MasterMonitor& Master()
{
    return *FightApplication::Current()->GetScenario().GetCockpit()->MasterMonitor();
}

// The lines of the section (up to the next section or the end).
std::vector<std::string> SectionLines(const std::string& text, const std::string& section)
{
    std::vector<std::string> lines;
    std::size_t at = text.find("[" + section + "]\r\n");
    if (at == std::string::npos)
        return lines;
    at = text.find("\r\n", at) + 2;
    while (at < text.size() && text[at] != '[') {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// A 48-byte joystick.cfg: ranges 100..900, centre 480..520, scales 4.
std::vector<std::uint8_t> Calibration()
{
    std::vector<std::uint8_t> bytes;
    for (const int v : {100, 900, 100, 900, 480, 520, 480, 520, 4, 4, 4, 4})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return bytes;
}

// The last of the frames' samples taken at or before the time (an empty
// sample before the first).
template <class Sample>
Sample LastSampleAt(const std::vector<Sample>& samples, std::uint64_t time)
{
    Sample last{};
    for (const Sample& s : samples)
        if (s.time <= time)
            last = s;
    return last;
}

TEST_F(FightInputTest, HoldingADrivesTheShipToItsMaximumSpeed)
{
    // "a" held for 9 s, then let go: full ahead, then the cruise speed 0.
    const runner::RunResult result = runner::Run(runner::FightRun("1:a/9 12:esc 12.5:2 13:1"));
    ASSERT_FALSE(result.stopped) << result.failure;
    double top = 0.0;
    for (const std::string& line : result.trace)
        top = std::max(top, TraceField(line, "speed"));
    // The speed control holds the speed within 1 % of its target.
    EXPECT_GE(top, 0.99 * fixturegen::demoship::MaxVelocity);
    EXPECT_LE(top, fixturegen::demoship::MaxVelocity);
    // After the key the ship slows down again.
    EXPECT_LT(TraceField(result.trace.back(), "speed"), top - 50.0);
}

TEST_F(FightInputTest, TheDecoyKeysShortenTheBuzzerMagazine)
{
    // Two buzzers in the demo hand-over: "d" and Backspace eject both, the
    // third key finds none.
    const runner::RunResult none = runner::Run(runner::FightRun("2:esc 2.5:2 3:1"));
    const runner::RunResult one = runner::Run(runner::FightRun("1:d 2:esc 2.5:2 3:1"));
    const runner::RunResult three = runner::Run(runner::FightRun("1:d 1.2:backspace 1.4:d 2:esc 2.5:2 3:1"));
    for (const auto* r : {&none, &one, &three})
        ASSERT_FALSE(r->stopped) << r->failure;
    const auto buzzers = [](const runner::RunResult& r) {
        return SectionLines(r.Text("dat\\save\\fightout.des"), "BuzzerMagazine").size();
    };
    EXPECT_EQ(buzzers(none), 2u);
    EXPECT_EQ(buzzers(one), 1u);
    EXPECT_EQ(buzzers(three), 0u);
}

TEST_F(FightInputTest, AltOneWithoutCdMusicDoesNothing)
{
    runner::ProgramRun run = runner::FightRun("1:lalt+1 1.5:lalt+2 3:esc 3.5:2 4:1");
    bool untouched = true;
    run.onFrame = [&](std::uint64_t) {
        // Until the end menu: no CD player, and the digits were not taken
        // as menu entries.
        if (TheMachine().Now() < 2500000)
            untouched = untouched && FightApplication::Current()->TrackPlayer() == nullptr &&
                        Master().Page() == CPIT_MasterMonitor::PageTarget && Master().Pending() == -1;
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_TRUE(untouched);
    EXPECT_EQ(result.exitCode, 2);
}

TEST_F(FightInputTest, TheDebugSwitchesOfBothCtrl)
{
    runner::ProgramRun run = runner::FightRun("1:lctrl+rctrl+1 1.5:lctrl+rctrl+3 2:esc 2.5:2 3:1");
    std::int32_t unlimited = -1, invulnerable = -1, page = -1;
    run.onFrame = [&](std::uint64_t) {
        if (TheMachine().Now() > 1800000 && unlimited < 0) {
            unlimited = Ship().Gun()->unlimited;
            invulnerable = Ship().invulnerable;
            page = Master().Page();
        }
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(unlimited, 1);
    EXPECT_EQ(invulnerable, 1);
    EXPECT_EQ(page, CPIT_MasterMonitor::PageTarget) << "the digits did not reach the monitor";
}

TEST_F(FightInputTest, TheCruiseKeysAndTheEngine)
{
    // "s" twice and "-" once: one step of cruise speed; backquote stops the
    // engine, which zeroes it; "=" while it is off does nothing.
    runner::ProgramRun run = runner::FightRun("1:s 1.2:s 1.4:minus 2:grave 2.5:equals 3:esc 3.5:2 4:1");
    float cruiseAt18 = -1.0f, cruiseAt28 = -1.0f;
    std::int32_t engineAt28 = -1;
    run.onFrame = [&](std::uint64_t) {
        const std::uint64_t now = TheMachine().Now();
        if (now > 1800000 && cruiseAt18 < 0.0f)
            cruiseAt18 = Ship().cruiseSpeed;
        if (now > 2800000 && engineAt28 < 0) {
            cruiseAt28 = Ship().cruiseSpeed;
            engineAt28 = Ship().engineRunning;
        }
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_NEAR(cruiseAt18, SOB_Player::CruiseStep, 1e-3f);
    EXPECT_EQ(engineAt28, 0);
    EXPECT_FLOAT_EQ(cruiseAt28, 0.0f);
}

TEST_F(FightInputTest, ThreeDoesNothingOnTheLostScreenOfEndType2)
{
    // The ship is lost at frame 10 and its wreck shown; "3" (restore the
    // autosave) is not offered in end type 2, "1" aborts the game.
    for (const int endType : {2, 0}) {
        fixturegen::FightInOptions options;
        options.dramaturgy = endType == 0 ? "demo" : "demoend" + std::to_string(endType);
        runner::ProgramRun run = runner::FightRun(options, "2:3 3:1");
        std::int32_t choiceAfter3 = 99;
        run.onFrame = [&](std::uint64_t frame) {
            Scenario& scenario = FightApplication::Current()->GetScenario();
            if (frame == 10) {
                scenario.SetPlayerLost(1);
                Ship().ShipState().Set(scenario.Time(), SOB_Player::StateWreckShown);
            }
            if (TheMachine().Now() > 2500000 && choiceAfter3 == 99)
                choiceAfter3 = Master().EndChoiceValue();
        };
        const runner::RunResult result = runner::Run(run);
        ASSERT_FALSE(result.stopped) << result.failure;
        if (endType == 2) {
            EXPECT_EQ(choiceAfter3, CPIT_MasterMonitor::NoChoice);
            EXPECT_EQ(result.exitCode, 3) << "1 aborts the game";
        } else {
            EXPECT_EQ(choiceAfter3, CPIT_MasterMonitor::RestoreAutoSave);
        }
    }
}

// Taps whose press and release come within one frame (the host hands both
// over at once) act once, as keys held for one frame: Alt + s with Alt let
// go within the frame toggles the sonar's friendly filter instead of
// stepping the cruise speed, s alone steps it once, and a tap of Up is held
// for the one frame that reads it and pitches the ship.
TEST_F(FightInputTest, TapsWithinOneFrameActOnce)
{
    runner::ProgramRun run = runner::FightRun("1:lalt+s/0 1.5:s/0 2:up/0 3:esc 3.5:2 4:1");
    struct Sample {
        std::uint64_t time;
        std::int32_t hideFriends;
        float cruise;
        bool upHeld;
        double pitch;
    };
    std::vector<Sample> samples;
    run.onFrame = [&](std::uint64_t) {
        samples.push_back({TheMachine().Now(), Ship().Sonar()->hideFriends, Ship().cruiseSpeed, KeyHeld(0x5E),
                           TraceField(runner::FightTraceLine(), "pitch")});
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    const auto at = [&](std::uint64_t time) { return LastSampleAt(samples, time); };
    EXPECT_EQ(at(900000).hideFriends, 0);
    EXPECT_EQ(at(1400000).hideFriends, 1) << "Alt was held for the frame that read s";
    EXPECT_FLOAT_EQ(at(1400000).cruise, 0.0f);
    EXPECT_NEAR(at(1900000).cruise, SOB_Player::CruiseStep, 1e-3f) << "one step";
    // The frames read Up once: the one after the frame whose end took it in.
    const auto held = std::count_if(samples.begin(), samples.end(), [](const Sample& s) { return s.upHeld; });
    EXPECT_EQ(held, 1);
    // The same keys without Up: the ship's pitch differs afterwards.
    runner::ProgramRun still = runner::FightRun("1:lalt+s/0 1.5:s/0 3:esc 3.5:2 4:1");
    double stillPitch = 0.0;
    still.onFrame = [&](std::uint64_t) {
        if (TheMachine().Now() <= 2500000)
            stillPitch = TraceField(runner::FightTraceLine(), "pitch");
    };
    const runner::RunResult without = runner::Run(still);
    ASSERT_FALSE(without.stopped) << without.failure;
    EXPECT_GT(std::abs(at(2500000).pitch - stillPitch), 1e-3) << "the tap pitched the ship";
}

// Every chord the mission takes, typed as one instant chord, acts once. Two
// ways of typing it, each a run of all the chords:
// - as a host tool types it (xdotool key alt+r): the modifiers down, the key
//   down, then all up in the order they went down, the modifiers first; its
//   few milliseconds between the events put the modifiers' press into one
//   frame's end and the key's press, with every release, into the next;
// - as the key script's chord of no length (lalt+r/0: all at once, the key
//   released first) while each frame computes for longer than a quarter of
//   a second (a loaded machine: every present costs 60 ms, a frame about a
//   third of a second).
// Each chord must leave its switch changed once, from the value the table
// gives before it to the one after it.
TEST_F(FightInputTest, InstantChordsActOnceAtAnyFramePace)
{
    using namespace platform::hostkey;
    const std::vector<int> Alt = {LeftAlt};
    const std::vector<int> BothCtrl = {LeftCtrl, RightCtrl};
    struct Chord {
        const char* name;
        std::vector<int> modifiers;
        int key;
        double before, after;
        std::function<double()> probe;
    };
    const std::vector<Chord> chords = {
        {"Alt+F shows the frame rate", Alt, A + 5, 0, 1,
         [] { return FightApplication::Current()->FrameRateShown(); }},
        {"Alt+S hides the friends on the sonar", Alt, A + 18, 0, 1,
         [] { return Ship().Sonar()->hideFriends; }},
        {"Alt+T hides the friendly torpedoes", Alt, A + 19, 0, 1,
         [] { return Ship().Sonar()->hideFriendlyTorpedoes; }},
        {"Alt+Y puts the support on top", Alt, A + 24, SOB_Player::SupportBottom,
         SOB_Player::SupportTop, [] { return Ship().supportMode; }},
        {"Alt+R steps both scopes' range", Alt, A + 17, 1, 2,
         [] { return TraceField(runner::FightTraceLine(), "step1"); }},
        {"Alt+F1 lowers the volume", Alt, F1, 127.0, 114.3,
         [] { return FightApplication::Current()->Volume(); }},
        {"Alt+F5 changes the view mode", Alt, F1 + 4, 0, 1,
         [] { return FightApplication::Current()->GetScenario().GetCockpit()->ViewMode(); }},
        {"Alt+F6 switches the perspective off", Alt, F1 + 5, 1, 0,
         [] { return RenderContext().affineMapping; }},
        {"Alt+3 plays CD track 4", Alt, Digit1 + 2, 2, 4,
         [] { return FightApplication::Current()->TrackPlayer()->Track(); }},
        {"both Ctrl+1: unlimited gun ammunition", BothCtrl, Digit1, 0, 1,
         [] { return Ship().Gun()->unlimited; }},
        {"both Ctrl+3: an invulnerable ship", BothCtrl, Digit1 + 2, 0, 1,
         [] { return Ship().invulnerable; }},
        {"Alt+A opens the destinations", Alt, A, CPIT_MasterMonitor::PageTarget,
         CPIT_MasterMonitor::PageDestinations, [] { return Master().Page(); }},
    };
    struct Way {
        const char* name;
        bool hostTool;
        std::uint64_t presentCharge;
        std::uint64_t spacing; // between the chords
    };
    const Way ways[] = {
        {"a host tool's chord across a frame's end", true, 0, 400000},
        {"the script's chord of no length in slow frames", false, 60000, 1500000},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        fixturegen::FightInOptions options;
        options.cdMusic = 1;
        runner::ProgramRun run = runner::FightRun(options);
        std::vector<std::uint64_t> times;
        std::uint64_t at = 1000000;
        for (const Chord& c : chords) {
            times.push_back(at);
            std::vector<platform::KeyEvent>& keys = run.keyEvents;
            for (const int m : c.modifiers)
                keys.push_back({at, m, false});
            // The host tool's key comes one frame (30 ms) after its
            // modifiers, and they go up first; the script's key goes up
            // first, then the modifiers in reverse.
            const std::uint64_t key = way.hostTool ? at + run.frameTime : at;
            keys.push_back({key, c.key, false});
            std::vector<int> up;
            if (way.hostTool) {
                up = c.modifiers;
                up.push_back(c.key);
            } else {
                up.push_back(c.key);
                up.insert(up.end(), c.modifiers.rbegin(), c.modifiers.rend());
            }
            for (const int k : up)
                keys.push_back({key, k, true});
            at += way.spacing;
        }
        // 0 leaves the destinations; the end menu restarts the mission.
        const double end = static_cast<double>(at) / 1e6;
        run.keys = std::to_string(end) + ":0 " + std::to_string(end + 0.5) + ":esc " + std::to_string(end + 1.0) +
                   ":2 " + std::to_string(end + 1.5) + ":1";
        run.beforeStart = [] { ASSERT_TRUE(platform::ConfigureCdTracks("300,300,300,300,300")); };
        std::vector<runner::Timeline<double>> seen(chords.size());
        run.onFrame = [&](std::uint64_t frame) {
            // The mission's frames are slow, not the intro's.
            if (frame == 1)
                testsupport::Headless().SetTimeCharges(0, way.presentCharge);
            for (std::size_t i = 0; i < chords.size(); ++i)
                seen[i].Add(TheMachine().Now(), chords[i].probe());
        };
        const runner::RunResult result = runner::Run(run);
        ASSERT_FALSE(result.stopped) << result.failure;
        EXPECT_EQ(result.exitCode, 2);
        for (std::size_t i = 0; i < chords.size(); ++i) {
            SCOPED_TRACE(chords[i].name);
            // The value of the last frame before the chord, then those of
            // the frames up to the next chord: it changes once.
            std::vector<double> values;
            for (const auto& [time, value] : seen[i].Samples()) {
                if (time < times[i])
                    values.assign(1, value);
                else if (time < times[i] + way.spacing && !values.empty() && std::abs(values.back() - value) > 1e-3)
                    values.push_back(value);
            }
            ASSERT_FALSE(values.empty());
            EXPECT_NEAR(values.front(), chords[i].before, 1e-3);
            EXPECT_EQ(values.size(), 2u);
            EXPECT_NEAR(values.back(), chords[i].after, 1e-3);
        }
    }
}

TEST_F(FightInputTest, TabFiresTheLoadedTorpedo)
{
    // The demo magazine holds torpedoes 0 and 3; Tab launches the loaded one.
    const runner::RunResult kept = runner::Run(runner::FightRun("2:esc 2.5:2 3:1"));
    const runner::RunResult fired = runner::Run(runner::FightRun("1:tab 2:esc 2.5:2 3:1"));
    ASSERT_FALSE(kept.stopped) << kept.failure;
    ASSERT_FALSE(fired.stopped) << fired.failure;
    const auto torpedoes = [](const runner::RunResult& r) {
        return SectionLines(r.Text("dat\\save\\fightout.des"), "TorpedoMagazine").size();
    };
    EXPECT_EQ(torpedoes(kept), 2u);
    EXPECT_EQ(torpedoes(fired), 1u);
}

// The ship with two turrets: turret 1 with software 3, turret 2 without.
fixturegen::FightInOptions TwoTurrets()
{
    fixturegen::FightInOptions options;
    options.mountings = fixturegen::DemoShipMountings();
    const std::vector<fixturegen::MountingKeys> full = fixturegen::FullShipMountings(2);
    // With two turrets the ship makes the second mounting turret 1: the
    // mountings in reverse order give turret 1 the software.
    for (auto m = full.rbegin(); m != full.rend(); ++m)
        for (const auto& key : *m)
            if (key.first == "type" && key.second == "2")
                options.mountings.push_back(*m);
    return options;
}

TEST_F(FightInputTest, PadKeysPutTheOrbitViewOnTheShipAndTurnItOncePerPress)
{
    // Pad 5 puts the orbit view on the ship; pad 8 held for 2 s raises the
    // orbit's pitch by one step of pi/8; pressed again after its release it
    // raises it once more. Pad 5 again goes back inside.
    runner::ProgramRun run = runner::FightRun("1:kp5 1.5:kp8/2 4.5:kp8 5:kp5 5.5:esc 6:2 6.5:1");
    struct Sample {
        std::uint64_t time;
        std::int32_t mode;
        float pitch;
    };
    std::vector<Sample> samples;
    run.onFrame = [&](std::uint64_t) {
        const Cockpit& cockpit = *FightApplication::Current()->GetScenario().GetCockpit();
        samples.push_back({TheMachine().Now(), cockpit.CameraMode(), cockpit.OrbitTargetPitch().value});
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    const auto at = [&](std::uint64_t time) { return LastSampleAt(samples, time); };
    constexpr float Step = 3.14159265f / 8.0f;
    const float before = at(1400000).pitch;
    EXPECT_EQ(at(1400000).mode, 6);
    EXPECT_NEAR(at(3400000).pitch - before, Step, 1e-4f) << "one step while held";
    EXPECT_NEAR(at(4000000).pitch - before, Step, 1e-4f);
    EXPECT_NEAR(at(4900000).pitch - before, 2.0f * Step, 1e-4f) << "a new press turns again";
    EXPECT_EQ(at(5400000).mode, 0);
}

TEST_F(FightInputTest, TheTurretKeysAndTheTurretPage)
{
    // F8 holds turret 1's fire; "o" "1" "3" gives it its own choice of
    // target (automatic); F6 makes it fire with the main gun. F10 and F12
    // put turret 2 on the main gun and on hold; F9 (on the ship's target)
    // needs software, which turret 2 lacks.
    runner::ProgramRun run = runner::FightRun(TwoTurrets(), "1:f8 1.4:o 1.6:1 1.8:3 2.2:f6 2.6:f10 3:f9 3.4:f12 "
                                                       "3.8:o 4:2 4.2:2 4.6:o 4.8:1 5:1 5.4:f8 5.6:o 5.8:3 "
                                                       "6.2:o 6.4:1 6.6:4 7:esc 7.5:2 8:1");
    struct Sample {
        std::uint64_t time;
        std::int32_t first, second, page;
    };
    std::vector<Sample> samples;
    run.onFrame = [&](std::uint64_t) {
        SOB_Player& ship = Ship();
        ASSERT_NE(ship.Turret(0), nullptr);
        ASSERT_NE(ship.Turret(1), nullptr);
        samples.push_back({TheMachine().Now(), ship.Turret(0)->state, ship.Turret(1)->state, Master().Page()});
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    const auto at = [&](std::uint64_t time) { return LastSampleAt(samples, time); };
    EXPECT_EQ(at(1300000).first, Weapon_Turret::Hold);
    EXPECT_EQ(at(1500000).page, CPIT_MasterMonitor::PageTurrets);
    EXPECT_EQ(at(1700000).page, CPIT_MasterMonitor::PageTurrets);
    EXPECT_EQ(at(1700000).first, Weapon_Turret::Hold);
    EXPECT_EQ(at(2000000).page, CPIT_MasterMonitor::PageTarget);
    EXPECT_NE(at(2000000).first, Weapon_Turret::Hold);
    EXPECT_NE(at(2000000).first, Weapon_Turret::MainGun);
    EXPECT_EQ(at(2400000).first, Weapon_Turret::MainGun);
    EXPECT_EQ(at(2800000).second, Weapon_Turret::MainGun);
    EXPECT_EQ(at(3200000).second, Weapon_Turret::MainGun) << "mode 2 refused without software";
    EXPECT_EQ(at(3600000).second, Weapon_Turret::Hold);
    // The page: "2" "2" turret 2 with the main gun; "1" "1" turret 1 on
    // the ship's target (it scans); "3" every turret on the ship's target
    // (turret 2, without software, refuses); "1" "4" turret 1 holds fire.
    EXPECT_EQ(at(4400000).second, Weapon_Turret::MainGun);
    EXPECT_EQ(at(4400000).page, CPIT_MasterMonitor::PageTarget);
    EXPECT_EQ(at(5200000).first, Weapon_Turret::Scan);
    EXPECT_EQ(at(5500000).first, Weapon_Turret::Hold);
    EXPECT_EQ(at(6000000).first, Weapon_Turret::Scan);
    EXPECT_EQ(at(6000000).second, Weapon_Turret::MainGun);
    EXPECT_EQ(at(6000000).page, CPIT_MasterMonitor::PageTarget);
    EXPECT_EQ(at(6800000).first, Weapon_Turret::Hold);
}

TEST_F(FightInputTest, TheStickFiresTheGunsAndSelectsTorpedoesFiveTimesASecond)
{
    // Button 1 held for 0.5 s fires the guns; button 4 held for 1 s
    // selects the next torpedo every 0.2 s: 5 or 6 clicks' worth of
    // selections, where a key would give one.
    runner::ProgramRun run = runner::FightRun("3:esc 3.5:2 4:1");
    run.data.Add("joystick.cfg", Calibration());
    run.beforeStart = [] {
        platform::JoystickState stick;
        stick.connected = true;
        stick.xCount = 500;
        stick.yCount = 500;
        testsupport::Headless().ScriptJoystick(0, stick);
        stick.buttons[0] = true;
        testsupport::Headless().ScriptJoystick(1000000, stick);
        stick.buttons[0] = false;
        stick.buttons[3] = true;
        testsupport::Headless().ScriptJoystick(1500000, stick);
        stick.buttons[3] = false;
        testsupport::Headless().ScriptJoystick(2500000, stick);
    };
    std::int32_t shotsBefore = 0, shotsDuring = 0;
    std::int32_t changes = 0;
    std::int32_t lastSelected = -1;
    run.onFrame = [&](std::uint64_t) {
        const std::uint64_t now = TheMachine().Now();
        SOB_Player& ship = Ship();
        const std::int32_t shots = FightApplication::Current()->GetScenario().GetShootServer()->Pool().LiveCount();
        if (now < 1000000)
            shotsBefore = std::max(shotsBefore, shots);
        else if (now < 1500000)
            shotsDuring = std::max(shotsDuring, shots);
        const std::int32_t selected = ship.Magazine()->selectedSlot;
        if (lastSelected != -1 && selected != lastSelected)
            ++changes;
        lastSelected = selected;
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(shotsBefore, 0);
    EXPECT_GT(shotsDuring, 0);
    EXPECT_GE(changes, 4);
    EXPECT_LE(changes, 6);
}

#ifdef GAME_HAVE_SDL
// The same stick on the SDL2 backend (its dummy video driver in the suites),
// plugged into the host as SDL's virtual joystick before fight starts: fight
// detects it on the game port and, with its calibration, steers by it. Pushed
// full right it turns the ship to the right (the heading, counted
// counter-clockwise, falls; the ship banks into the turn); button 1 fires the
// guns.
TEST_F(FightInputTest, AHostStickOnSdlSteersTheShipAndFiresTheGuns)
{
    runner::ProgramRun run = runner::FightRun("");
    run.sdl = true;
    run.timeLimit = 90.0;
    // The port's counts on SDL2 run from 10 to 410 over the stick's travel,
    // 210 at the centre; a poll measures each count plus 2. The calibration
    // spans them: range 12..412, centre band 202..222, and each side's
    // scale (412 - 222) x 32 / 100 = (202 - 12) x 32 / 100 = 60 (60.8
    // truncated), so that full right gives (412 - 222) x 32 / 60 = 101,
    // clamped to 100.
    std::vector<std::uint8_t> calibration;
    for (const int v : {12, 412, 12, 412, 202, 222, 202, 222, 60, 60, 60, 60})
        for (int i = 0; i < 4; ++i)
            calibration.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    run.data.Add("joystick.cfg", calibration);
    platform::SdlBackend* sdl = nullptr;
    int stick = -1;
    run.beforeStart = [&] {
        sdl = dynamic_cast<platform::SdlBackend*>(&TheMachine().GetBackend());
        stick = sdl != nullptr ? sdl->PlugVirtualJoystick() : -1;
    };
    // The stick: centred until 1.0 s of the mission, full right until
    // 2.0 s, centred again, button 1 held from 2.5 s to 3.0 s; then the
    // mission is left through the end menu (Escape, "2", "1").
    enum Phase { Centred, Right, Back, Firing, Done };
    Phase phase = Centred;
    bool enabled = false;
    std::int32_t stickRight = 0;
    float controlRight = 0.0f;
    float headingBefore = 0.0f, headingAfter = 0.0f, minRoll = 0.0f;
    std::int32_t shotsBefore = 0, shotsFiring = 0;
    int endFrame = 0;
    run.onFrame = [&](std::uint64_t frame) {
        FightApplication* app = FightApplication::Current();
        if (app == nullptr || sdl == nullptr)
            return;
        Scenario& s = app->GetScenario();
        const float t = s.Time();
        const ModelNode& node = s.Ship()->Node();
        const std::int32_t shots = s.GetShootServer()->Pool().LiveCount();
        enabled = Joystick::Instance().Enabled() != 0;
        switch (phase) {
        case Centred:
            headingBefore = node.heading.value;
            shotsBefore = std::max(shotsBefore, shots);
            if (t >= 1.0f) {
                sdl->MoveVirtualJoystick(stick, 0, 32767);
                phase = Right;
            }
            break;
        case Right:
            stickRight = std::max(stickRight, Joystick::Instance().X());
            controlRight = std::max(controlRight, s.GetCockpit()->Controls().x);
            minRoll = std::min(minRoll, node.roll.value);
            shotsBefore = std::max(shotsBefore, shots);
            if (t >= 2.0f) {
                headingAfter = node.heading.value;
                sdl->MoveVirtualJoystick(stick, 0, 0);
                phase = Back;
            }
            break;
        case Back:
            if (t >= 2.5f) {
                sdl->PressVirtualJoystickButton(stick, 0, true);
                phase = Firing;
            }
            break;
        case Firing:
            shotsFiring = std::max(shotsFiring, shots);
            if (t >= 3.0f) {
                sdl->PressVirtualJoystickButton(stick, 0, false);
                phase = Done;
                endFrame = static_cast<int>(frame);
            }
            break;
        case Done: {
            // The end menu's keys, a few frames apart.
            const int after = static_cast<int>(frame) - endFrame;
            const int key = after == 5 ? platform::hostkey::Escape
                            : after == 15 ? platform::hostkey::Digit1 + 1
                            : after == 25 ? platform::hostkey::Digit1
                                          : -1;
            if (key >= 0) {
                sdl->InjectKey(key, true);
                sdl->InjectKey(key, false);
            }
            break;
        }
        }
    };
    // SDL passes a stick's moves away from the centre only to a program
    // whose window has the keyboard focus, and the dummy driver's window
    // never gets it: SDL's hint lets them through all the same (read from
    // the environment as the backend starts SDL).
    ::setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    const runner::RunResult result = runner::Run(run);
    ::unsetenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
    ASSERT_GE(stick, 0) << "SDL offers no virtual joystick";
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(enabled) << "fight did not detect the stick";
    EXPECT_EQ(stickRight, 100);
    EXPECT_EQ(controlRight, 1.0f);
    EXPECT_LT(minRoll, -0.05f) << "right banks to the right";
    EXPECT_LT(headingAfter, headingBefore - 0.01f) << "right turns to the right";
    EXPECT_EQ(shotsBefore, 0);
    EXPECT_GT(shotsFiring, 0);
}
#endif

} // namespace

// The player's ship in the running mission on the headless runner: a
// breached hull loses the ship (the ship-lost page, the wreck, the lost
// screen, the end keys and the result), and the demo ship flies on the
// cursor keys with its engine hum, its bubbles, its camera and its hull,
// stopped in a water current it drifts while its speed reads zero, and a
// short tap of a pitch key moves the nose about as far as one of a yaw key.
#include "ship/player/SOB_Player.h"

#include "cockpit/Cockpit.h"
#include "cockpit/monitors/CPIT_MasterMonitor.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "mission/app/FightApplication.h"
#include "mission/effects/SOB_Bubble.h"
#include "mission/effects/SOB_BubbleServer.h"
#include "mission/effects/SOB_Explosion.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/effects/SOB_ShootServer.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundDaemon.h"
#include "base/sound/SoundSample.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundKit.h"
#include "platform/sound/VoiceMixer.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using runner::TraceField;

class PlayerShipRunTest : public testsupport::MachineTest {};

TEST_F(PlayerShipRunTest, ABreachedHullLosesTheShip)
{
    // The front zone at 0 from the start; "2" once the lost screen is up.
    fixturegen::FightInOptions o;
    o.defects = std::vector<std::string>{"1.000000", "1.000000", "0.000000", "1.000000",
                                         "1.000000", "1.000000", "1.000000", "1.000000"};
    runner::ProgramRun run = runner::FightRun(o, "5:2");
    run.timeLimit = 10.0;
    std::string lostNotice;
    int pageFive = -1, lostAt = -1, wreckAt = -1, lostScreenAt = -1, shown = 0, blank = 0, wreckView = -1;
    int frame = 0;
    run.onFrame = [&](std::uint64_t) {
        FightApplication* app = FightApplication::Current();
        if (app == nullptr)
            return;
        ++frame;
        Scenario& s = app->GetScenario();
        CPIT_Radio& radio = *s.GetCockpit()->Radio();
        // Every squadron event is logged, also those without a squadron.
        if (frame == 1 && radio.Verbose() == 0)
            radio.ToggleVerbose();
        const CPIT_MasterMonitor& master = *s.GetCockpit()->MasterMonitor();
        if (pageFive < 0 && master.Page() == CPIT_MasterMonitor::PageShipLost)
            pageFive = frame;
        if (lostAt < 0 && s.PlayerLost() != 0) {
            lostAt = frame;
            lostNotice = radio.Entry((radio.NextLogIndex() + CPIT_Radio::LogSlots - 1) % CPIT_Radio::LogSlots).text;
        }
        if (wreckView < 0 && s.GetCockpit()->CameraMode() == 5)
            wreckView = frame;
        if (pageFive > 0)
            (master.BlinkPhase() == 1 ? blank : shown)++;
        if (wreckAt < 0 && s.Ship()->ShipState().code == SOB_Player::StateWreckShown)
            wreckAt = frame;
        if (lostScreenAt < 0 && app->LostScreen() != 0)
            lostScreenAt = frame;
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    // The ship's first update breaches the hull: the ship-lost page, the
    // player lost, the radio's notice (event 8, fight text 13).
    EXPECT_EQ(lostAt, 2);
    EXPECT_EQ(pageFive, lostAt);
    EXPECT_EQ(lostNotice, "~" + fixturegen::FightTextWord(13));
    // The destruction is watched in the wreck view from the next frame on,
    // where the monitors stand still: the page does not blink.
    EXPECT_EQ(wreckView, lostAt + 1);
    EXPECT_GT(shown + blank, 20);
    EXPECT_TRUE(shown <= 1 || blank <= 1) << shown << " " << blank;
    // The lost screen follows the wreck's state 264 in the next frame.
    ASSERT_GT(wreckAt, lostAt);
    EXPECT_EQ(lostScreenAt, wreckAt + 1);
    // "2" restarts the scenario; the result holds the lost front zone.
    EXPECT_EQ(result.exitCode, 2);
    const std::string out = result.Text("dat\\save\\fightout.des");
    EXPECT_NE(out.find("Destination = RestartScenario\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("FArm = 0.000000\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("LArm = 1.000000\r\n"), std::string::npos) << out;
}

TEST_F(PlayerShipRunTest, TheLostScreenKeysChooseTheEnd)
{
    // With the lost screen up, "1" aborts the game (exit 3); "3" restores
    // the autosave (exit 4).
    const struct {
        const char* keys;
        int exitCode;
        const char* destination;
    } cases[] = {{"5:1", 3, "AbortGame"}, {"5:3", 4, "RestoreAutoSave"}};
    for (const auto& c : cases) {
        fixturegen::FightInOptions o;
        o.defects = std::vector<std::string>{"1.0", "1.0", "1.0", "1.0", "0.0", "1.0", "1.0", "1.0"};
        runner::ProgramRun run = runner::FightRun(o, c.keys);
        run.timeLimit = 10.0;
        const runner::RunResult result = runner::Run(run);
        ASSERT_FALSE(result.stopped) << result.failure;
        EXPECT_EQ(result.exitCode, c.exitCode) << c.keys;
        EXPECT_NE(result.Text("dat\\save\\fightout.des").find(std::string("Destination = ") + c.destination),
                  std::string::npos)
            << c.keys;
    }
}

TEST_F(PlayerShipRunTest, TheDemoShipFliesOnTheCursorKeys)
{
    // Right held for half a second rolls the ship; down held pitches it.
    runner::ProgramRun run = runner::FightRun("1:right/0.5 2.5:down/0.5");
    run.timeLimit = 4.0;
    float minRoll = 0.0f, maxPitch = 0.0f, headingAtOne = 0.0f, headingChange = 0.0f;
    bool cameraOnShip = true, humChecked = false, bubblesAhead = true;
    int bubbles = 0, hits = 0, explosions19 = 0;
    std::int32_t hullBefore = 0, hullAfter = 0, previousRate = 0;
    int frame = 0;
    run.onFrame = [&](std::uint64_t) {
        FightApplication* app = FightApplication::Current();
        if (app == nullptr)
            return;
        ++frame;
        Scenario& s = app->GetScenario();
        SOB_Player& ship = *s.Ship();
        const ModelNode& node = ship.Node();
        const float t = s.Time();
        minRoll = std::min(minRoll, node.roll.value);
        maxPitch = std::max(maxPitch, std::fabs(node.pitch.value));
        if (t < 1.0f)
            headingAtOne = node.heading.value;
        headingChange = std::max(headingChange, std::fabs(node.heading.value - headingAtOne));
        // The view follows the ship.
        const PerspectiveCamera& camera = *s.GetCockpit()->Camera();
        if (frame > 2 && (camera.position.x != node.position.x || camera.position.z != node.position.z ||
                          camera.heading.value != node.heading.value || camera.roll.value != node.roll.value))
            cameraOnShip = false;
        // The engine's hum on a mixer voice: slot 11's data, looping, at the
        // rate the ship gave it in the frame before (the sound daemon passes
        // it on at the start of the next frame).
        if (frame == 19)
            previousRate = ship.EngineVoice()->rate;
        if (frame == 20) {
            const SoundSample* hum = s.GetSoundDaemon()->SlotAt(SOB_Player::EngineSample).sample;
            platform::VoiceMixer& mixer = platform::Machine::Instance().Kit().Mixer();
            for (int v = 0; v < platform::VoiceMixer::VoiceCount; ++v) {
                if (hum == nullptr || mixer.StatusOf(v) != platform::VoiceMixer::Playing || mixer.Data(v) != hum->Data())
                    continue;
                humChecked = true;
                EXPECT_EQ(mixer.LoopCount(v), 0);
                EXPECT_EQ(mixer.Rate(v), previousRate);
                EXPECT_GT(mixer.Volume(v), 0);
            }
            // Moving: above 11025 Hz.
            EXPECT_GT(ship.EngineVoice()->rate, 11025);
        }
        // The ambient bubbles rise ahead of the ship.
        if (frame == 30) {
            SOB_BubbleServer& server = *s.GetBubbleServer();
            for (std::int32_t i = 0; i < server.Pool().Capacity(); ++i) {
                const ScenarioObject& b = server.Pool().Object(i);
                if (b.state != ScenarioObject::Alive)
                    continue;
                ++bubbles;
                Vector local;
                node.WorldToLocal(b.Node().position, local);
                bubblesAhead = bubblesAhead && local.y > 300.0f;
            }
        }
        // A shot fired at the ship from 600 ahead hits it and explodes as 19.
        if (frame == 70) {
            hullBefore = ship.Zone(SOB_Player::Front).strength;
            Vector ahead;
            node.LocalToWorld(Vector(0.0f, 600.0f, 0.0f), ahead);
            const Vector back = node.position - ahead;
            s.GetShootServer()->Fire(ahead, back, 1, nullptr, 0);
        }
        if (frame > 70) {
            hullAfter = ship.Zone(SOB_Player::Front).strength;
            int now = 0;
            SOB_ExplosionServer& server = *s.GetExplosionServer();
            for (std::int32_t i = 0; i < server.Pool().Capacity(); ++i) {
                const ScenarioObject& e = server.Pool().Object(i);
                if (e.state == ScenarioObject::Alive && e.subKind == 19)
                    ++now;
            }
            explosions19 = std::max(explosions19, now);
            hits += hullAfter < hullBefore ? 1 : 0;
        }
    };
    // The mission runs until the time limit stops it.
    const runner::RunResult result = runner::Run(run);
    ASSERT_GT(frame, 100) << result.failure;
    EXPECT_LT(minRoll, -0.05f) << "right rolls to the right";
    EXPECT_GT(maxPitch, 0.05f);
    EXPECT_GT(headingChange, 0.001f) << "a banked ship turns";
    EXPECT_TRUE(cameraOnShip);
    EXPECT_TRUE(humChecked);
    EXPECT_GT(bubbles, 0);
    EXPECT_TRUE(bubblesAhead);
    EXPECT_GT(hits, 0);
    EXPECT_GT(explosions19, 0);
    // The trace carries the ship's fields.
    const std::string& line = result.trace.back();
    EXPECT_EQ(TraceField(line, "shipstate"), 0) << line;
    EXPECT_GT(TraceField(line, "hull"), 0) << line;
    EXPECT_NE(TraceField(line, "roll"), -1e9) << line;
    EXPECT_NE(TraceField(line, "speed"), -1e9) << line;
}

TEST_F(PlayerShipRunTest, StoppedInACurrentTheShipDriftsAndItsSpeedReadsZero)
{
    // One step of speed north, into the slow current two cells ahead of the
    // start (toward the east, where the story's first mission has its
    // debris), and c inside it: from 5 s after the stop the display reads
    // 0 km/h and the speed along the heading stays below 1 unit a second,
    // while the current carries the ship east.
    runner::ProgramRun run = runner::FightRun("1:s 18:c");
    run.timeLimit = 40.0;
    const runner::RunResult result = runner::Run(run);
    ASSERT_TRUE(result.timeUp) << result.failure;
    double stopX = -1.0, endX = -1.0, stoppedY = -1.0;
    int lines = 0, notZero = 0;
    double along = 0.0;
    for (const std::string& line : result.trace) {
        const double t = TraceField(line, "time");
        if (t < 23.0)
            continue;
        if (stopX < 0.0) {
            stopX = TraceField(line, "shipx");
            stoppedY = TraceField(line, "shipy");
        }
        endX = TraceField(line, "shipx");
        ++lines;
        notZero += TraceField(line, "hudspeed") != 0 ? 1 : 0;
        along = std::max(along, std::fabs(TraceField(line, "speed")));
    }
    ASSERT_GT(lines, 300);
    EXPECT_GT(stoppedY, 83200.0) << "in the current's cells (row 130 on)";
    EXPECT_EQ(notZero, 0);
    EXPECT_LT(along, 1.0);
    EXPECT_GT(endX - stopX, 50.0) << "drifting east";
}

} // namespace

namespace {

// Where the nose points at each trace time: heading and pitch.
struct NoseTrack {
    std::vector<double> time, heading, pitch;
};

NoseTrack TrackNose(const std::string& keys)
{
    runner::ProgramRun run = runner::FightRun(keys);
    run.timeLimit = 7.0;
    const runner::RunResult result = runner::Run(run);
    NoseTrack track;
    for (const std::string& line : result.trace) {
        track.time.push_back(TraceField(line, "time"));
        track.heading.push_back(TraceField(line, "heading"));
        track.pitch.push_back(TraceField(line, "pitch"));
    }
    return track;
}

TEST_F(PlayerShipRunTest, APitchTapMovesTheNoseAsFarAsAYawTap)
{
    // Taps of 30 and 50 ms of Up and of Left, 3 s into the run, against a run
    // without them (the current's sway moves the nose in both alike): where
    // the nose stops, 3 s after the tap, the pitch tap has moved it by
    // 1/1.5 to 1.5 times the yaw tap's turn and by less than a degree
    // either way, and a second before that it was already there within 5%.
    const NoseTrack still = TrackNose("");
    ASSERT_GT(still.time.size(), 100u);
    for (const char* tap : {"0.03", "0.05"}) {
        SCOPED_TRACE(tap);
        double moved[2] = {0.0, 0.0}, before[2] = {0.0, 0.0};
        for (int axis = 0; axis < 2; ++axis) {
            const NoseTrack track = TrackNose(std::string(axis == 0 ? "3:left/" : "3:up/") + tap);
            ASSERT_EQ(track.time, still.time);
            const std::vector<double>& mine = axis == 0 ? track.heading : track.pitch;
            const std::vector<double>& base = axis == 0 ? still.heading : still.pitch;
            const std::size_t end = mine.size() - 1;
            const auto second = static_cast<std::size_t>(
                std::find_if(track.time.begin(), track.time.end(),
                             [&](double t) { return t >= track.time[end] - 1.0; }) -
                track.time.begin());
            moved[axis] = std::fabs(mine[end] - base[end]);
            before[axis] = std::fabs(mine[second] - base[second]);
            // The other axis is left alone.
            const std::vector<double>& other = axis == 0 ? track.pitch : track.heading;
            const std::vector<double>& otherBase = axis == 0 ? still.pitch : still.heading;
            EXPECT_LT(std::fabs(other[end] - otherBase[end]), 0.1 * moved[axis]) << axis;
        }
        ASSERT_GT(moved[0], 0.001) << "the yaw tap turned the ship";
        EXPECT_LT(moved[1], 1.5 * moved[0]) << "pitch " << moved[1] << ", yaw " << moved[0];
        EXPECT_GT(moved[1], moved[0] / 1.5) << "pitch " << moved[1] << ", yaw " << moved[0];
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_LT(moved[axis], 0.0175) << axis;
            EXPECT_NEAR(before[axis], moved[axis], 0.05 * moved[axis]) << axis;
        }
    }
}

} // namespace

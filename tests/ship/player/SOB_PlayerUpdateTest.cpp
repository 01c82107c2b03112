// The player's ship in every frame: the steering and its supports, the
// attitude of an idle ship, the pitch and roll after a released key, a
// pitch tap beside a yaw tap, the speed after a stop in a water current,
// the sway of the current, the surface nearness, the engine sound, the
// clearance above the sea floor, the invulnerability switch and the
// destruction sequence.
#include "ship/player/SOB_Player.h"

#include "engine3d/math/SOB_TerrainReference.h"
#include "mission/effects/SOB_DebrisServer.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundDaemon.h"
#include "mission/sound/SoundVoice.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "tests/ship/player/PlayerTestSupport.h"

#include <algorithm>
#include <cmath>

namespace {

using playertest::PlayerTest;
using playertest::ShipAt;

constexpr float Pi = Angle::kPi;

class PlayerUpdateTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        MakeShip();
        scenario->SetTime(10.0f);
        // No sway and no drift unless a test asks for them.
        for (float& a : ship->currentAmplitude)
            a = 0.0f;
        ship->currentFactor = 0.0f;
    }
    void SetAngles(float heading, float pitch, float roll)
    {
        const Vector angles(heading, pitch, roll);
        ship->SetOrientation(&angles, nullptr, 0.0f);
    }
    void PutAt(const Vector& at)
    {
        ship->SetMotion(&at, nullptr, 0.0f);
        ship->Node().UpdateTransform(0);
    }
};

TEST_F(PlayerUpdateTest, WithoutInputTheRatesDecayByTheirFrictions)
{
    // The demo ship: VB 0.2, VC 1.6, FB 0.5, FC 0.6; free support.
    ship->supportMode = SOB_Player::SupportFree;
    ship->rollRate = 0.5f;
    ship->pitchRate = 0.4f;
    ship->Steer(0.0f, 0.0f);
    EXPECT_NEAR(ship->rollRate, 0.2f, 1e-6f);
    EXPECT_NEAR(ship->pitchRate, 0.2f, 1e-6f);
    // A nose-up ship that is being pitched pitches a little further: at
    // full deflection + 0.01 x 0.2 x sin 0.3 = 0.00059104 on top of the
    // 0.1 the axis asks for, at half deflection half of both; with the axis
    // released the nose gets no push at all.
    const struct {
        float y, rate;
    } deflections[] = {{1.0f, 0.10059104f}, {0.5f, 0.05029552f}, {-1.0f, -0.09940896f}, {0.0f, 0.0f}};
    for (const auto& d : deflections) {
        SetAngles(0.0f, 0.3f, 0.0f);
        ship->rollRate = 0.0f;
        ship->pitchRate = 0.0f;
        ship->Steer(0.0f, d.y);
        EXPECT_NEAR(ship->pitchRate, d.rate, 1e-6f) << d.y;
        EXPECT_NEAR(ship->rollRate, 0.0f, 1e-7f) << d.y;
    }
    // The axes: full right rolls at -VC toward the target rate by FC
    // (-0.96), full down pitches toward VB by FB (0.1).
    SetAngles(0.0f, 0.0f, 0.0f);
    ship->rollRate = 0.0f;
    ship->pitchRate = 0.0f;
    ship->Steer(1.0f, 1.0f);
    EXPECT_NEAR(ship->rollRate, -0.96f, 1e-6f);
    EXPECT_NEAR(ship->pitchRate, 0.1f, 1e-6f);
    // A frame of 0.05 s turns the ship by rate x dt about its own axes.
    EXPECT_NEAR(ship->Node().roll.value, -0.048f, 1e-5f);
    EXPECT_NEAR(ship->Node().pitch.value, 0.005f, 1e-5f);
}

TEST_F(PlayerUpdateTest, AnIdleShipHoldsItsAttitude)
{
    // A minute without a key, in the sway of the description: the nose stays
    // where the pilot left it, level or pitched, within twice the pitch's
    // sway (0.015), and the ship stays keel down within twice the roll's
    // (0.03).
    for (float pitch : {0.0f, 0.3f, -0.3f}) {
        MakeShip();
        ship->currentFactor = 0.0f;
        SetAngles(0.0f, pitch, 0.0f);
        float pitchOff = 0.0f, rollOff = 0.0f;
        for (int frame = 0; frame < 1200; ++frame) {
            ShipFrame();
            pitchOff = std::max(pitchOff, std::fabs(ship->Node().pitch.value - pitch));
            rollOff = std::max(rollOff, std::fabs(ship->Node().roll.value));
        }
        EXPECT_LT(pitchOff, 0.03f) << pitch;
        EXPECT_LT(rollOff, 0.06f) << pitch;
    }
}

// The ship steered at the frame rates of a window (60 a second), of the
// headless runner (33) and of the tests (20).
const float FrameSteps[] = {1.0f / 60.0f, 0.03f, 0.05f};

TEST_F(PlayerUpdateTest, AReleasedPitchKeyStopsThePitchSoon)
{
    // A second of nose down (the nose turning at 0.2 radians a second),
    // then the key released: the nose goes on by less than three degrees
    // (0.05), never swings back, and half a second after the release it
    // turns by less than a tenth of a degree a second (0.002).
    for (float dt : FrameSteps) {
        MakeShip({}, dt);
        const int held = static_cast<int>(std::lround(1.0f / dt));
        for (int frame = 0; frame < held; ++frame)
            ship->Steer(0.0f, -1.0f);
        const float released = ship->Node().pitch.value;
        ASSERT_LT(released, -0.15f) << dt;
        float previous = released, backward = 0.0f, lastRate = 0.0f;
        const int after = static_cast<int>(std::lround(2.0f / dt));
        for (int frame = 0; frame < after; ++frame) {
            ship->Steer(0.0f, 0.0f);
            const float step = ship->Node().pitch.value - previous;
            backward = std::max(backward, step);
            if (frame * dt >= 0.5f)
                lastRate = std::max(lastRate, std::fabs(step) / dt);
            previous = ship->Node().pitch.value;
        }
        EXPECT_GT(ship->Node().pitch.value - released, -0.05f) << dt;
        EXPECT_LE(backward, 1e-6f) << dt;
        EXPECT_LT(lastRate, 0.002f) << dt;
    }
}

TEST_F(PlayerUpdateTest, APitchTapMovesTheNoseAsFarAsAYawTap)
{
    // A tap of 20, 30 or 50 ms holds a key for the frames it spans (one at
    // least). The yaw key turns the ship through its bank, the pitch key
    // pitches it directly; both stop by themselves. Where the nose stops,
    // the pitch tap has moved it by 1/1.5 to 1.5 times the yaw tap's turn
    // (with the demo ship's data both are the 0.2 radians a second of a
    // held key times the time held; the old pitch data swung it four times
    // as far), and by less than a degree (0.0175) either way. Half a second
    // after the release each is within 5% of where it stops, and in the
    // third second it moves by less than 0.1% of the tap (no run-on).
    const float taps[] = {0.02f, 0.03f, 0.05f};
    for (float dt : FrameSteps) {
        for (float tap : taps) {
            const int held = std::max(1, static_cast<int>(std::lround(tap / dt)));
            const int halfSecond = static_cast<int>(std::lround(0.5f / dt));
            const int twoSeconds = static_cast<int>(std::lround(2.0f / dt));
            const int after = static_cast<int>(std::lround(3.0f / dt));
            float moved[2] = {0.0f, 0.0f}, settling[2] = {0.0f, 0.0f}, creeping[2] = {0.0f, 0.0f};
            for (int axis = 0; axis < 2; ++axis) {
                MakeShip({}, dt);
                const auto nose = [&] { return axis == 0 ? ship->Node().heading.value : ship->Node().pitch.value; };
                for (int frame = 0; frame < held; ++frame)
                    ship->Steer(axis == 0 ? 1.0f : 0.0f, axis == 1 ? -1.0f : 0.0f);
                float atHalf = 0.0f, atTwo = 0.0f;
                for (int frame = 1; frame <= after; ++frame) {
                    ship->Steer(0.0f, 0.0f);
                    atHalf = frame == halfSecond ? nose() : atHalf;
                    atTwo = frame == twoSeconds ? nose() : atTwo;
                }
                moved[axis] = std::fabs(nose());
                settling[axis] = std::fabs(nose() - atHalf);
                creeping[axis] = std::fabs(nose() - atTwo);
            }
            SCOPED_TRACE(testing::Message() << "dt " << dt << ", tap " << tap << " s, yaw " << moved[0]
                                            << ", pitch " << moved[1]);
            ASSERT_GT(moved[0], 0.001f);
            EXPECT_LT(moved[1], 1.5f * moved[0]);
            EXPECT_GT(moved[1], moved[0] / 1.5f);
            for (int axis = 0; axis < 2; ++axis) {
                EXPECT_LT(moved[axis], 0.0175f) << axis;
                EXPECT_LT(settling[axis], 0.05f * moved[axis]) << axis;
                EXPECT_LT(creeping[axis], 0.001f * moved[axis]) << axis;
            }
        }
    }
}

TEST_F(PlayerUpdateTest, AReleasedRollKeyLevelsTheShipWithoutSwingingPast)
{
    // Right held for two seconds banks the keel-down ship where the roll's
    // friction toward -VC and the support balance, FC x VC = VC x RCV x
    // sin(roll): asin(0.6 / 3.6) = 0.16744. Released, it comes back level
    // and swings past by less than a tenth of the bank.
    for (float dt : FrameSteps) {
        MakeShip({}, dt);
        const int held = static_cast<int>(std::lround(2.0f / dt));
        for (int frame = 0; frame < held; ++frame)
            ship->Steer(1.0f, 0.0f);
        const float bank = ship->Node().roll.value;
        EXPECT_NEAR(bank, -0.16744f, 0.002f) << dt;
        float past = 0.0f;
        const int after = static_cast<int>(std::lround(3.0f / dt));
        for (int frame = 0; frame < after; ++frame) {
            ship->Steer(0.0f, 0.0f);
            past = std::max(past, ship->Node().roll.value);
        }
        EXPECT_LT(past, 0.1f * -bank) << dt;
        EXPECT_NEAR(ship->Node().roll.value, 0.0f, 0.002f) << dt;
    }
}

TEST_F(PlayerUpdateTest, AfterStopTheSpeedSettlesInACurrent)
{
    // A slow current toward the east (200 units/s^2) everywhere; the ship at
    // three steps of cruise (266.7) for five seconds, then stopped (the key
    // c): fifteen seconds later its speed along the heading is below one
    // unit a second and its whole speed, the drift too, below the 8.9 units
    // a second of 1 km/h, so that the display shows 0, whichever way the
    // ship points: across the current, with it, against it, or half way.
    for (float heading : {0.0f, -Pi / 2.0f, Pi / 2.0f, -Pi / 4.0f}) {
        MakeShip();
        SurfaceQuery& floor = scenario->GetSurface()->Query();
        for (std::int32_t y = 0; y < 256; y += 2)
            for (std::int32_t x = 0; x < 256; x += 2)
                floor.SetCurrent(SOB_TerrainReference(x, y), 2, 0);
        SetAngles(heading, 0.0f, 0.0f);
        for (int step = 0; step < 3; ++step)
            ship->ChangeCruiseSpeed(88.8889f);
        ShipFrames(100);
        ASSERT_GT(ship->forwardSpeed, 150.0f) << heading;
        ship->StopCruise();
        ShipFrames(300);
        float along = 0.0f, whole = 0.0f;
        for (int frame = 0; frame < 100; ++frame) {
            ShipFrame();
            along = std::max(along, std::fabs(ship->forwardSpeed));
            whole = std::max(whole, ship->Node().speed);
        }
        EXPECT_LT(along, 1.0f) << heading;
        EXPECT_LT(whole, 8.9f) << heading;
    }
}

TEST_F(PlayerUpdateTest, TheSupportsRightTheShipOrTurnItOver)
{
    // Banked by 0.5 rad, no input: the bottom support brings it back keel
    // down, the top support over to keel up; the heading turns meanwhile.
    for (std::int32_t mode : {SOB_Player::SupportBottom, SOB_Player::SupportTop}) {
        MakeShip();
        for (float& a : ship->currentAmplitude)
            a = 0.0f;
        ship->currentFactor = 0.0f;
        ship->supportMode = mode;
        SetAngles(0.0f, 0.0f, 0.5f);
        const float heading = ship->Node().heading.value;
        ShipFrame();
        ShipFrame();
        if (mode == SOB_Player::SupportBottom)
            EXPECT_LT(ship->Node().roll.value, 0.5f);
        else
            EXPECT_GT(ship->Node().roll.value, 0.5f);
        EXPECT_NE(ship->Node().heading.value, heading);
        ShipFrames(600);
        const float roll = std::fabs(ship->Node().roll.value);
        if (mode == SOB_Player::SupportBottom)
            EXPECT_LT(roll, 0.02f) << "keel down";
        else
            EXPECT_GT(roll, Pi - 0.02f) << "keel up";
    }
}

TEST_F(PlayerUpdateTest, NoSwayAbove222UnitsASecond)
{
    ship->currentAmplitude[0] = 0.02f;
    ship->currentAmplitude[1] = 0.015f;
    ship->currentAmplitude[2] = 0.03f;
    // At rest the sway moves the ship within its amplitudes.
    ship->forwardSpeed = 0.0f;
    ship->ApplyCurrentSway();
    ship->ApplyCurrentSway();
    EXPECT_NE(ship->swayOffset[0], 0.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(std::fabs(ship->swayOffset[i]), ship->currentAmplitude[i]) << i;
    EXPECT_NEAR(ship->Node().roll.value, ship->swayOffset[2], 1e-6f);
    // 1 - 0.0045 x 230 is below 0: no sway forward or backward, and the
    // previous offsets are taken off again.
    for (float speed : {230.0f, -230.0f}) {
        ship->forwardSpeed = speed;
        ship->ApplyCurrentSway();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ship->swayOffset[i], 0.0f) << speed;
        EXPECT_NEAR(ship->Node().roll.value, 0.0f, 1e-6f);
        EXPECT_NEAR(ship->Node().heading.value, 0.0f, 1e-6f);
    }
    // At 100 the factor is 0.55.
    ship->forwardSpeed = 100.0f;
    ship->ApplyCurrentSway();
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(std::fabs(ship->swayOffset[i]), 0.55f * ship->currentAmplitude[i] + 1e-7f) << i;
}

TEST_F(PlayerUpdateTest, SurfaceNearness)
{
    const float water = scenario->Depth();
    const struct {
        float below;
        float nearness;
    } cases[] = {{4000.0f, 0.0f}, {3200.0f, 0.0f}, {1600.0f, 0.5f}, {320.0f, 0.9f}, {0.0f, 1.0f}, {-320.0f, 1.1f}};
    for (const auto& c : cases) {
        PutAt(Vector(ShipAt.x, ShipAt.y, water - c.below));
        ship->UpdateSurfaceNearness();
        EXPECT_NEAR(ship->surfaceNearness, c.nearness, 1e-4f) << c.below;
    }
}

TEST_F(PlayerUpdateTest, TheEngineSoundFollowsTheSpeedAndTheGround)
{
    // 100 units a second: 3.125 m/s, 11.25 km/h, 1127.557 Hz over 11025.
    // 1000 above the floor the hum is at its quietest, 32.
    ship->Node().velocity.Set(0.0f, 100.0f, 0.0f);
    ship->Node().speed = 100.0f;
    ship->GetKinematics().thrust = 0.0f;
    ShipFrame();
    ShipFrame();
    const float speed = ship->Node().speed;
    EXPECT_NEAR(static_cast<float>(ship->EngineVoice()->rate), 11025.0f + speed * 11.275568f, 1.0f);
    EXPECT_EQ(ship->EngineVoice()->volume, 32);
    // 160 above the floor (5 units of 32): 64 - 4 x 32 / 9 = 49.8 -> 49.
    PutAt(Vector(ShipAt.x, ShipAt.y, effecttest::FloorHeight + 160.0f));
    ship->Node().velocity.Set(0.0f, 0.0f, 0.0f);
    ShipFrame();
    EXPECT_EQ(ship->EngineVoice()->volume, 49);
    EXPECT_EQ(ship->EngineVoice()->rate, 11025);
    // Engine off: 10.
    ship->engineRunning = 0;
    ShipFrame();
    EXPECT_EQ(ship->EngineVoice()->volume, 10);
}

TEST_F(PlayerUpdateTest, TheShipKeepsOffTheFloor)
{
    // 20 above the flat floor at 720: the probe 48 below is 28 deep in it,
    // more than the ship's height, so the ship rises the whole 48.
    PutAt(Vector(ShipAt.x, ShipAt.y, 740.0f));
    ship->KeepAboveGround();
    EXPECT_NEAR(ship->Node().position.z, 788.0f, 1e-3f);
    // From there the probe is clear: nothing more.
    ship->KeepAboveGround();
    EXPECT_NEAR(ship->Node().position.z, 788.0f, 1e-3f);
    // 40 above: the probe 8 deep; k = 8 / 40: up by 9.6.
    PutAt(Vector(ShipAt.x, ShipAt.y, 760.0f));
    ship->KeepAboveGround();
    EXPECT_NEAR(ship->Node().position.z, 769.6f, 1e-3f);
}

TEST_F(PlayerUpdateTest, InvulnerabilityKeepsEveryZoneFull)
{
    ship->invulnerable = 1;
    ship->Zone(SOB_Player::Front).strength = 0;
    ship->Zone(SOB_Player::Back).strength = -500;
    ShipFrames(3);
    EXPECT_EQ(ship->ShipState().code, SOB_Player::StateAlive);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ship->Zone(i).strength, ship->Zone(i).maximum) << i;
}

TEST_F(PlayerUpdateTest, TheDestructionSequence)
{
    ship->ShowModel();
    ShipFrames(2);
    // A zone reaching 0 starts the sequence at the end of that frame.
    ship->Zone(SOB_Player::Left).strength = 0;
    ShipFrame();
    ASSERT_EQ(ship->ShipState().code, SOB_Player::StateExploding);
    ASSERT_EQ(ship->ShipState().mode, 1);
    const float start = ship->ShipState().time;
    // The next frame: the first explosions and wreckage, and the ship
    // tumbles.
    ShipFrame();
    EXPECT_EQ(ship->ShipState().code, 257);
    EXPECT_GE(Explosions().Pool().LiveCount(), 3);
    EXPECT_EQ(Debris().Pool().LiveCount(), 6);
    // Every state in its order; the model vanishes 2.0 s of explosions
    // later (0.4 + 0.5 + 0.4 + 0.3 + 0.4) and the ship is destroyed 8.0 s
    // after that.
    std::vector<std::int32_t> codes = {256, 257};
    float vanished = 0.0f, destroyed = 0.0f;
    for (int frame = 0; frame < 260 && destroyed == 0.0f; ++frame) {
        ShipFrame();
        const std::int32_t code = ship->ShipState().code;
        if (code != codes.back())
            codes.push_back(code);
        if (vanished == 0.0f && ship->Node().GetModel() == nullptr) {
            vanished = ship->ShipState().time;
            EXPECT_EQ(code, SOB_Player::StateWreckShown);
        }
        if (code == SOB_Player::StateDestroyed)
            destroyed = ship->ShipState().time;
    }
    EXPECT_EQ(codes, (std::vector<std::int32_t>{256, 257, 258, 259, 260, 261, 266, 264, 512}));
    const float dt = scenario->TimeStep();
    EXPECT_GE(vanished - start, 2.0f);
    EXPECT_LE(vanished - start, 2.0f + 7.0f * dt);
    EXPECT_GE(destroyed - vanished, 8.0f);
    EXPECT_LE(destroyed - vanished, 8.0f + 2.0f * dt);
    EXPECT_EQ(ship->ShipState().mode, 2);
    // The ship stays there; the alive steps no longer run.
    ShipFrames(5);
    EXPECT_EQ(ship->ShipState().code, SOB_Player::StateDestroyed);
}


// The cues of the mission's end, with the scenario's whole frame: a
// completed primary goal requests the end at once with sample 78 (end type
// 0) and sample 79 two seconds later; a failed one plays sample 83 every
// 20 s three times, then every 10 s.
TEST_F(PlayerUpdateTest, TheMissionEndCues)
{
    SoundDaemon& daemon = *scenario->GetSoundDaemon();
    // The first frame moves the newborn ship onto the grid's active stack.
    scenario->Update();
    scenario->ForceCompletion();
    scenario->Update();
    const float completedAt = ship->completedCueTime - 2.0f;
    EXPECT_EQ(scenario->IsPrimaryCompleted(), 1);
    EXPECT_EQ(ship->completedCue, 1);
    EXPECT_EQ(scenario->EndRequested(), 1);
    EXPECT_TRUE(shiptest::OwnVoiceStarted(daemon, 78));
    EXPECT_EQ(ship->secondCue, 0);
    shiptest::QuietDaemon(daemon);
    scenario->SetTime(completedAt + 1.9f);
    scenario->Update();
    EXPECT_EQ(ship->secondCue, 0) << "not before two seconds";
    scenario->SetTime(completedAt + 2.05f);
    scenario->Update();
    EXPECT_EQ(ship->secondCue, 1);
    EXPECT_TRUE(shiptest::OwnVoiceStarted(daemon, 79));

    MakeShip();
    scenario->SetTime(10.0f);
    scenario->Update();
    // The third friendly kill fails the primary goal in every frame.
    scenario->FriendlyFire().killCount = 3;
    float expected[5] = {0.0f, 20.0f, 20.0f, 20.0f, 10.0f};
    for (std::int32_t cue = 1; cue <= 4; ++cue) {
        shiptest::QuietDaemon(*scenario->GetSoundDaemon());
        const float now = scenario->Time();
        scenario->Update();
        EXPECT_EQ(scenario->IsPrimaryFailed(), 1);
        EXPECT_EQ(ship->failedCueCount, cue);
        EXPECT_TRUE(shiptest::OwnVoiceStarted(*scenario->GetSoundDaemon(), 83)) << cue;
        EXPECT_NEAR(ship->nextFailedCueTime - now, expected[cue], 1e-3f) << cue;
        // Just before the next cue nothing plays.
        scenario->SetTime(ship->nextFailedCueTime - 0.5f);
        scenario->Update();
        EXPECT_EQ(ship->failedCueCount, cue);
        scenario->SetTime(ship->nextFailedCueTime + 0.01f);
    }
}

} // namespace

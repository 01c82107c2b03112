// The explosion: its delay, sound, light spot, the drifting variants, its
// end with its animation, and the shake of the cockpit near the viewer.
#include "cockpit/Cockpit.h"
#include "engine3d/model/ModelNode.h"
#include "mission/sound/SoundVoice.h"
#include "tests/mission/effects/EffectTestSupport.h"

#include <cmath>

namespace {

using effecttest::EffectTest;

class SOB_ExplosionTest : public EffectTest {
protected:
    SOB_Explosion& SpawnOne(float delay, std::int32_t id, const Vector& at = Vector(1000.0f, 1000.0f, 900.0f))
    {
        SOB_Explosion* e = NextOut(Explosions().Pool());
        EXPECT_EQ(Explosions().Spawn(at, delay, id, 3), 1);
        return *e;
    }
};

TEST_F(SOB_ExplosionTest, ADelayedExplosionIsHiddenAndSilentForTheDelay)
{
    // Frames of 1/16 s from 1.0, so that the times are exact.
    MakeEffects(0.0625f);
    SOB_Explosion& e = SpawnOne(0.7f, 10);
    EXPECT_EQ(e.StateRecord().code, SOB_Explosion::Waiting);
    EXPECT_TRUE(e.Hidden());
    EXPECT_EQ(e.Node().GetModel(), nullptr);
    EXPECT_EQ(e.voice->state, SoundVoice::Idle);
    // The updates at 1.0625 .. 1.6875: not more than 0.7 s since 1.0.
    while (scenario->Time() < 1.7f) {
        Frame();
        EXPECT_TRUE(e.Hidden()) << scenario->Time();
        EXPECT_EQ(e.voice->state, SoundVoice::Idle);
    }
    // The update at 1.75 shows it, plays its sound and starts at stage 0.
    Frame();
    EXPECT_FALSE(e.Hidden());
    EXPECT_NE(e.Node().GetModel(), nullptr);
    EXPECT_EQ(e.StateRecord().code, SOB_Explosion::Burning);
    EXPECT_EQ(e.StateRecord().time, 1.75f);
    EXPECT_EQ(e.voice->state, SoundVoice::StartRequested);
    EXPECT_EQ(e.voice->sampleNumber, 1);
    EXPECT_EQ(e.animation.stage, 0);
}

TEST_F(SOB_ExplosionTest, SoundsByGroup)
{
    MakeEffects();
    const std::pair<int, int> cases[] = {{10, 1}, {12, 1}, {13, 16}, {18, 16}, {19, 2}, {21, 2},
                                         {22, 15}, {24, 15}, {25, 17}, {27, 17}, {28, -1}, {31, -1}, {36, -1}};
    for (const auto& [id, sample] : cases) {
        SOB_Explosion& e = SpawnOne(0.0f, id);
        if (sample < 0) {
            EXPECT_EQ(e.voice->state, SoundVoice::Idle) << id;
        } else {
            EXPECT_EQ(e.voice->state, SoundVoice::StartRequested) << id;
            EXPECT_EQ(e.voice->sampleNumber, sample) << id;
            EXPECT_EQ(e.voice->priority, 3);
            EXPECT_EQ(e.voice->once, 1);
        }
    }
}

TEST_F(SOB_ExplosionTest, ItEndsAfterItsLastStageAndOnlyTheDriftersMove)
{
    const float dt = 0.01f;
    MakeEffects(dt);
    SOB_Explosion& still = SpawnOne(0.0f, 22);
    SOB_Explosion& drifter = SpawnOne(0.0f, 32);
    // Upright groups have no roll; the others a random one.
    EXPECT_EQ(still.Node().roll.value, 0.0f);
    // Stage time 0.08 x (0.75 .. 1.25) for 22; 0.08 unchanged for 32.
    EXPECT_GE(still.animation.stageTime, 0.06f - 1e-6f);
    EXPECT_LT(still.animation.stageTime, 0.1f);
    EXPECT_FLOAT_EQ(drifter.animation.stageTime, 0.08f);
    const float stageTime = still.animation.stageTime;
    const Vector stillAt = still.Node().position;
    const float drifterZ = drifter.Node().position.z;
    float lastRoll = drifter.Node().roll.value;
    std::vector<float> rates;
    int frames = 0;
    while (still.state == ScenarioObject::Alive && frames < 200) {
        Frame();
        ++frames;
        if (drifter.state == ScenarioObject::Alive && frames > 1) {
            float turned = drifter.Node().roll.value - lastRoll;
            if (turned < -Angle::kPi)
                turned += 2.0f * Angle::kPi;
            rates.push_back(turned / dt);
        }
        lastRoll = drifter.Node().roll.value;
    }
    // Each stage is shown while its time runs down and left at the next
    // update, which adds up to a frame per stage; the first frame it waits
    // on the grid, and the countdown rounds up to whole frames: its 8 stages
    // last 8 stage times and at most 10 frames more.
    const float lasted = static_cast<float>(frames) * dt;
    EXPECT_GE(lasted, 8.0f * stageTime);
    EXPECT_LE(lasted, 8.0f * stageTime + 10.0f * dt + 1e-4f);
    EXPECT_EQ(still.Node().position.x, stillAt.x);
    EXPECT_EQ(still.Node().position.z, stillAt.z);
    // The drifter rose at its spawn's 60 units a second and spun ever
    // slower, from about 3.6 pi radians a second toward 0.6 pi.
    EXPECT_GT(drifter.Node().position.z, drifterZ + 60.0f * 0.5f);
    ASSERT_GT(rates.size(), 10u);
    EXPECT_NEAR(rates.front(), 3.6f * Angle::kPi, 0.2f);
    EXPECT_LT(rates.back(), 1.2f * Angle::kPi);
    for (size_t i = 1; i < rates.size(); ++i)
        EXPECT_LE(rates[i], rates[i - 1] + 1e-3f);
}

TEST_F(SOB_ExplosionTest, TheLightSpotSwellsAndFadesWithTheStages)
{
    MakeEffects(0.01f);
    SOB_Explosion& e = SpawnOne(0.0f, 15);
    EXPECT_FLOAT_EQ(e.InitialShadowBrightness(), 2.0f);
    EXPECT_EQ(e.shadow, &e.LightSpot());
    Frame(); // waiting on the grid
    EXPECT_FLOAT_EQ(e.LightSpot().Brightness(), 2.0f);
    while (e.state == ScenarioObject::Alive) {
        Frame();
        if (e.state != ScenarioObject::Alive)
            break;
        const float expected = std::sin(static_cast<float>(e.animation.stage) * Angle::kPi / 8.0f) * 2.0f;
        EXPECT_FLOAT_EQ(e.LightSpot().Brightness(), expected);
        EXPECT_FLOAT_EQ(e.LightSpot().Range(), 600.0f);
    }
}

TEST_F(SOB_ExplosionTest, Explosion12ShakesTheCockpitInEveryFrameWhenNearerThan1600)
{
    MakeEffects(0.02f);
    scenario->UseCockpit(std::make_unique<Cockpit>(0, 0));
    Cockpit& cockpit = *scenario->GetCockpit();
    struct Case {
        std::int32_t id;
        float distance;
        bool shakes;
    } cases[] = {{12, 1599.0f, true}, {12, 1601.0f, false}, {11, 100.0f, false}};
    for (const Case& c : cases) {
        SOB_Explosion& e = SpawnOne(0.0f, c.id);
        Frame(); // waiting on the grid
        int frames = 0;
        while (e.state == ScenarioObject::Alive) {
            // The view pass of the scenario's frame gives the squared
            // distance from the viewer.
            e.view.viewDistance2 = c.distance * c.distance;
            const float now = scenario->Time();
            const float before = cockpit.ShakeStart();
            Frame();
            if (e.state != ScenarioObject::Alive)
                break;
            ++frames;
            if (c.shakes) {
                EXPECT_EQ(cockpit.ShakeActive(), 1);
                EXPECT_EQ(cockpit.ShakeStart(), now) << "shaken anew in frame " << frames;
            } else {
                EXPECT_EQ(cockpit.ShakeStart(), before) << c.id << " " << c.distance;
            }
        }
        EXPECT_GT(frames, 5);
    }
}

} // namespace

// Debris pieces, buzzer decoys, the plume and the bubbles.
#include "engine3d/model/ModelNode.h"
#include "mission/sound/SoundVoice.h"
#include "tests/mission/effects/EffectTestSupport.h"

#include <cmath>
#include <limits>

namespace {

using effecttest::EffectTest;
using effecttest::FloorHeight;

// North is the unit y axis, the direction the pieces are spawned with and the torpedo moves along;
// Up is the unit z axis, used to launch the plume straight up.
const Vector North(0.0f, 1.0f, 0.0f);
const Vector Up(0.0f, 0.0f, 1.0f);

class SOB_DebrisTest : public EffectTest {
protected:
    // Returns the pool's next-out object, read before Spawn, because Spawn only returns a count (1
    // here); read afterwards, the top of the stack would be a different object.
    SOB_Debris& SpawnPiece(const Vector& at, const Vector& direction, float speed, std::int32_t id)
    {
        SOB_Debris* piece = NextOut(Debris().Pool());
        EXPECT_EQ(Debris().Spawn(at, direction, speed, id, 3), 1);
        return *piece;
    }
    // Kinematics of debris variant index i.
    static void SetKinematics(fixturegen::EffectFile& file, int i, const char* lifetime, const char* friction,
                              const char* lift)
    {
        // For example, i = 22 edits the section "Kinematics22", whose three keys replace the demo
        // values.
        const std::string section = "Kinematics" + std::to_string(i);
        fixturegen::SetKey(file, section, "LifeTime", lifetime);
        fixturegen::SetKey(file, section, "Friction", friction);
        fixturegen::SetKey(file, section, "Lift", lift);
    }
};

TEST_F(SOB_DebrisTest, ABuzzerIsNeitherSensedNorHitInItsFirstSecond)
{
    MakeEffects(0.05f);
    const Vector at(2000.0f, 2000.0f, 3000.0f);
    // Id 56 is the buzzer decoy; its speed of 0 keeps it where it appeared, so the torpedo can be
    // aimed at its position each frame.
    SOB_Debris& buzzer = SpawnPiece(at, North, 0.0f, 56);
    EXPECT_EQ(buzzer.voice->sampleNumber, 28);
    EXPECT_EQ(buzzer.voice->state, SoundVoice::StartRequested);
    // A torpedo (its mask holds the debris bit) rushing through the buzzer.
    objecttest::TestObject& torpedo = Make(at, ScenarioObject::KindTorpedo, 1, 10.0f);
    // Puts the torpedo on the buzzer heading north at 500 and adds it to the grid only for one
    // sweep. The contact distances are reset to the float maximum and the partner to null so that
    // a contact from an earlier call cannot count. The result is whether the sweep paired the two.
    auto hits = [&] {
        const Vector p = buzzer.Node().position;
        torpedo.SetMotion(&p, &North, 500.0f);
        torpedo.Node().UpdateTransform(0);
        scenario->Grid()->Insert(torpedo);
        torpedo.grid = scenario->Grid();
        buzzer.contactDistance = torpedo.contactDistance = std::numeric_limits<float>::max();
        buzzer.contactPartner = nullptr;
        torpedo.CollisionSweep();
        scenario->Grid()->Remove(torpedo);
        return buzzer.contactPartner == &torpedo;
    };
    // The first frame the new piece only waits on the grid; the second is its first update, which
    // enters FlyingYoung.
    Frames(2); // waiting, then its first update
    EXPECT_EQ(buzzer.StateRecord().code, SOB_Debris::FlyingYoung);
    float young = 0.0f;
    while (buzzer.StateRecord().code == SOB_Debris::FlyingYoung) {
        // While young its kind is 0, so nothing senses it and the sweep does not match it.
        EXPECT_EQ(buzzer.kind, 0u);
        EXPECT_FALSE(hits()) << "not hit at " << scenario->Time();
        Frame();
        young += scenario->TimeStep();
    }
    // About the first second plus one frame of 0.05, with a frame of slack either way.
    EXPECT_NEAR(young, 1.05f, 0.051f);
    EXPECT_EQ(buzzer.StateRecord().code, SOB_Debris::Flying);
    EXPECT_EQ(buzzer.kind, ScenarioObject::KindDebris);
    EXPECT_TRUE(hits());
}

TEST_F(SOB_DebrisTest, AFallingPieceExplodesAs22OnTheFloor)
{
    fixturegen::EffectFile file = fixturegen::DebrisFile();
    // For variant 0 (id 38): a lifetime of 20 so that the floor ends it first, no friction, and a
    // lift of -1, which the piece keeps as sinkFactor.
    SetKinematics(file, 0, "20", "0", "-1");
    WriteFile(fixturegen::kDebrisFile, file);
    const float dt = 0.02f;
    MakeEffects(dt);
    const Vector at(2000.0f, 2000.0f, FloorHeight + 400.0f);
    SOB_Debris& piece = SpawnPiece(at, North, 100.0f, 38);
    EXPECT_FLOAT_EQ(piece.sinkFactor, -1.0f);
    EXPECT_FLOAT_EQ(piece.friction, 0.0f);
    int frames = 0;
    std::vector<float> heights;
    // The 200-frame cap (4 s) stops the loop if the piece never lands.
    while (piece.state == ScenarioObject::Alive && frames < 200) {
        Frame();
        ++frames;
        // Frame 1 is the wait on the grid, so motion is timed from frame 2; for example, frames =
        // 11 gives t = 0.2 and y = at.y + 20.
        if (piece.state == ScenarioObject::Alive && frames > 1) {
            // A parabola: constant speed north, falling at 313.92 (each
            // frame's drop grows by 313.92 x dt^2).
            const float t = static_cast<float>(frames - 1) * dt;
            EXPECT_NEAR(piece.Node().position.y, at.y + 100.0f * t, 0.05f);
            heights.push_back(piece.Node().position.z);
            const size_t n = heights.size();
            if (n >= 3) {
                // The second difference of three heights is the fall per dt squared: -313.92 x
                // 0.0004 = -0.1256.
                EXPECT_NEAR(heights[n - 1] - 2.0f * heights[n - 2] + heights[n - 3], -313.92f * dt * dt, 1e-3f);
            }
        }
    }
    ASSERT_EQ(piece.state, ScenarioObject::Destroyed);
    // Exactly one explosion 22, the floor impact, and no other explosion of that id.
    const std::vector<SOB_Explosion*> e = LiveExplosions(22);
    ASSERT_EQ(e.size(), 1u);
    // At the piece's position when its bottom (half a radius lower) reached
    // the floor.
    EXPECT_LT(e[0]->Node().position.z, FloorHeight + 0.5f * piece.Node().radius + 20.0f);
    EXPECT_GT(e[0]->Node().position.z, FloorHeight - 20.0f);
    // Fallen 400 - R/2 at 313.92: about 1.6 s.
    EXPECT_NEAR(static_cast<float>(frames) * dt, std::sqrt(2.0f * 400.0f / 313.92f), 0.1f);
}

TEST_F(SOB_DebrisTest, AFlyingPieceLivesItsFirstSecondAndItsLifetimeThenExplodesAs15)
{
    fixturegen::EffectFile file = fixturegen::DebrisFile();
    // Variant 1 (id 39) with a lifetime of 2.0 and neither friction nor lift, so the piece hangs
    // where it appeared.
    SetKinematics(file, 1, "2.0", "0", "0");
    WriteFile(fixturegen::kDebrisFile, file);
    const float dt = 0.02f;
    MakeEffects(dt);
    SOB_Debris& piece = SpawnPiece(Vector(2000.0f, 2000.0f, 3000.0f), North, 0.0f, 39);
    const float born = scenario->Time();
    // The drawn lifetime falls between 2.0 and 3.2 s, not exactly the written 2.0.
    EXPECT_GE(piece.lifetime, 2.0f);
    EXPECT_LT(piece.lifetime, 3.2f);
    // The 6 s cap stops the loop if the piece never ends.
    while (piece.state == ScenarioObject::Alive && scenario->Time() < born + 6.0f)
        Frame();
    const float lasted = scenario->Time() - born;
    // 1 s, then the lifetime, then a frame for the explosion (and the wait
    // on the grid and the strict comparisons).
    EXPECT_GE(lasted, 1.0f + piece.lifetime);
    EXPECT_LE(lasted, 1.0f + piece.lifetime + 5.0f * dt);
    // Taken together with the drawn lifetime's range, this gives 3.0 .. 4.2 s plus five frames.
    EXPECT_GE(lasted, 3.0f);
    EXPECT_LE(lasted, 4.2f + 5.0f * dt);
    EXPECT_EQ(LiveExplosions(15).size(), 1u);
}

TEST_F(SOB_DebrisTest, SwayingPiecesStayNearWhereTheyAppeared)
{
    MakeEffects(0.05f);
    const Vector at(2000.0f, 2000.0f, 3000.0f);
    SOB_Debris& swayer = SpawnPiece(at, North, 50.0f, 42);
    // The shrinker starts 500 units east so that the two pieces never touch.
    SOB_Debris& shrinker = SpawnPiece(at + Vector(500.0f, 0.0f, 0.0f), North, 50.0f, 52);
    EXPECT_EQ(swayer.StateRecord().code, SOB_Debris::Swaying);
    EXPECT_EQ(shrinker.StateRecord().code, SOB_Debris::ShrinkerSwaying);
    // The shrinker's animation starts at its size scale, and fading only shrinks it from there.
    EXPECT_FLOAT_EQ(shrinker.animation.scale, shrinker.sizeScale);
    float shrinkerScale = shrinker.animation.scale;
    bool faded = false, swayerEnded = false, shrinkerEnded = false;
    while (!swayerEnded || !shrinkerEnded) {
        Frame();
        if (swayer.state == ScenarioObject::Alive) {
            const float r = swayer.Node().radius;
            const Vector d = swayer.Node().position - swayer.StartPoint();
            // The swayer stays inside a box around its start point of 0.1, 0.3 and 0.5 radii on x,
            // y and z.
            EXPECT_LE(std::fabs(d.x), 0.1f * r + 1e-3f);
            EXPECT_LE(std::fabs(d.y), 0.3f * r + 1e-3f);
            EXPECT_LE(std::fabs(d.z), 0.5f * r + 1e-3f);
        } else if (!swayerEnded) {
            // The swayer ends as explosion 15 where it was.
            swayerEnded = true;
            const std::vector<SOB_Explosion*> e = LiveExplosions(15);
            ASSERT_EQ(e.size(), 1u);
            EXPECT_NEAR(e[0]->Node().position.x, swayer.Node().position.x, 1e-3f);
        }
        if (shrinker.state == ScenarioObject::Alive) {
            // Its y stays the start point's.
            EXPECT_EQ(shrinker.Node().position.y, shrinker.StartPoint().y);
            EXPECT_LE(std::fabs(shrinker.Node().position.x - shrinker.StartPoint().x),
                      0.1f * shrinker.Node().radius + 1e-3f);
            if (shrinker.StateRecord().code == SOB_Debris::ShrinkerFading) {
                faded = true;
                // The scale never grows while it fades.
                EXPECT_LE(shrinker.animation.scale, shrinkerScale);
                shrinkerScale = shrinker.animation.scale;
            }
        } else if (!shrinkerEnded) {
            // The shrinker ends without an explosion.
            shrinkerEnded = true;
            // Every live explosion, the swayer's 15 included, is older than the last frame and a
            // half, so the shrinker itself left none.
            for (SOB_Explosion* e : Live(Explosions().Pool()))
                EXPECT_LT(e->birthTime, scenario->Time() - 1.5f * scenario->TimeStep());
        }
        // Stops the test if either piece never ends.
        ASSERT_LT(scenario->Time(), 10.0f);
    }
    EXPECT_TRUE(faded);
}

TEST_F(SOB_DebrisTest, ThePlumeRisesFallsBackHoversAndFadesWithAFlickeringLight)
{
    fixturegen::EffectFile file = fixturegen::DebrisFile();
    // Lifetime 5, no friction and a lift of -2, which doubles the fall to 2 x 313.92.
    SetKinematics(file, 22, "5.0", "0", "-2");
    WriteFile(fixturegen::kDebrisFile, file);
    const float dt = 0.05f;
    MakeEffects(dt);
    // Id 60 launched at 700 straight up from 100 above the floor.
    SOB_Debris& plume = SpawnPiece(Vector(2000.0f, 2000.0f, FloorHeight + 100.0f), Up, 700.0f, 60);
    EXPECT_EQ(plume.StateRecord().code, SOB_Debris::PlumeRising);
    EXPECT_EQ(plume.shadow, &plume.PlumeShadow());
    // The plume loops sample 33, since once is 0, and lights the floor through its own plume
    // shadow.
    EXPECT_EQ(plume.voice->sampleNumber, 33);
    EXPECT_EQ(plume.voice->once, 0);
    const float born = scenario->Time();
    float top = 0.0f;
    bool faded = false;
    float hoverSum = 0.0f, hoverRadius = 0.0f;
    int hovering = 0;
    while (plume.state == ScenarioObject::Alive) {
        Frame();
        ASSERT_LT(scenario->Time(), born + 20.0f);
        // Once the plume is destroyed its position and state no longer describe it, so they are
        // not sampled.
        if (plume.state != ScenarioObject::Alive)
            break;
        const float height = plume.Node().position.z - FloorHeight;
        top = std::max(top, height);
        const std::int32_t code = plume.StateRecord().code;
        if (code == SOB_Debris::PlumeHovering) {
            hoverSum += height;
            hoverRadius += plume.Node().radius;
            ++hovering;
        }
        if (code == SOB_Debris::PlumeFading)
            faded = true;
        // The first two frames are skipped, before the flicker has set the brightness.
        if (scenario->Time() > born + 2.0f * dt) {
            // The light spot flickers: (0.5 .. 1.5) x 2.11.
            EXPECT_GE(plume.PlumeShadow().Brightness(), 0.5f * 2.11f - 1e-4f);
            EXPECT_LT(plume.PlumeShadow().Brightness(), 1.5f * 2.11f);
        }
        // The light spot's range stays 700 all its life.
        EXPECT_FLOAT_EQ(plume.PlumeShadow().Range(), 700.0f);
    }
    // 700 up against 2 x 313.92 down from 100: about 100 + 390 (somewhat
    // less with the node's integration in frames of 0.05 s).
    EXPECT_NEAR(top, 100.0f + 700.0f * 700.0f / (2.0f * 2.0f * 313.92f), 50.0f);
    // Hovering about three radii above the floor.
    ASSERT_GT(hovering, 20);
    // The mean hover height matches three times the mean radius within 60.
    EXPECT_NEAR(hoverSum / static_cast<float>(hovering), 3.0f * hoverRadius / static_cast<float>(hovering), 60.0f);
    EXPECT_TRUE(faded);
    // Its lifetime (5 .. 8 s) and a second of fading; no explosion; the
    // light spot taken back.
    const float lasted = scenario->Time() - born;
    EXPECT_GE(lasted, plume.lifetime + 0.99f);
    // At most four frames of slack beyond the lifetime and the one second of fading.
    EXPECT_LE(lasted, plume.lifetime + 1.0f + 4.0f * dt);
    EXPECT_EQ(Live(Explosions().Pool()).size(), 0u);
    // The light spot is released once the plume ends.
    EXPECT_EQ(plume.shadow, nullptr);
}

TEST_F(SOB_DebrisTest, AnEmptiedShieldEndsAPieceAs14)
{
    MakeEffects(0.05f);
    SOB_Debris& piece = SpawnPiece(Vector(2000.0f, 2000.0f, 3000.0f), North, 10.0f, 40);
    // Frames(3) gets the piece past its wait on the grid so that it is updating when its shield is
    // emptied.
    Frames(3);
    // Emptying the first kinetic shield is enough: the very next update destroys the piece as
    // explosion 14.
    piece.defense.Kinetic(0).strength = 0;
    Frame();
    EXPECT_EQ(piece.state, ScenarioObject::Destroyed);
    EXPECT_EQ(LiveExplosions(14).size(), 1u);
}

TEST_F(SOB_DebrisTest, ABubbleOfRange600AtVelocity200RisesFor3Seconds)
{
    // Frames of 1/16 s keep the 3 s of rising an exact 48 updates.
    MakeEffects(0.0625f);
    SOB_Bubble* bubble = NextOut(Bubbles().Pool());
    const Vector at(2000.0f, 2000.0f, 1000.0f);
    ASSERT_EQ(Bubbles().Spawn(at, 37, 3), 1);
    // Id 37 rises for 3 s, its range of 600 at a velocity of 200.
    EXPECT_FLOAT_EQ(bubble->lifetimeLeft, 3.0f);
    EXPECT_EQ(bubble->kind, ScenarioObject::KindBubble);
    EXPECT_EQ(bubble->subKind, 37);
    int updates = 0;
    while (bubble->state == ScenarioObject::Alive) {
        Frame();
        ++updates;
        // Stops a bubble that never ends.
        ASSERT_LT(updates, 100);
        // The first stage all its life.
        EXPECT_EQ(bubble->animation.stage, 0);
    }
    // A waiting frame, then 48 updates of 1/16 s, rising 600.
    EXPECT_EQ(updates, 49);
    // Straight up: 600 = 200 x 3, with x unchanged.
    EXPECT_NEAR(bubble->Node().position.z, at.z + 600.0f, 0.05f);
    EXPECT_EQ(bubble->Node().position.x, at.x);
    // The bubble is back in its pool, which has 32 free again.
    EXPECT_EQ(Bubbles().Pool().FreeCount(), 32);
}

} // namespace

// The shots: the muzzle look, the flight time, the ground-hugging shots and
// their trail, hits, the sea floor and the firing sounds.
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/model/PatchPatt_3D.h"
#include "engine3d/texture/TextureMapping.h"
#include "mission/sound/SoundVoice.h"
#include "tests/mission/effects/EffectTestSupport.h"

#include <cmath>

namespace {

using effecttest::EffectTest;
using effecttest::FloorHeight;

class SOB_ShootTest : public EffectTest {
protected:
    SOB_Shoot& FireOne(const Vector& at, const Vector& direction, std::int32_t id, ScenarioObject* shooter,
                       std::int32_t sound = 0)
    {
        SOB_Shoot* shot = NextOut(Shots().Pool());
        EXPECT_EQ(Shots().Fire(at, direction, id, shooter, sound), 1);
        return *shot;
    }
    static const TextureBlock& Block(const Object_3D& quad)
    {
        return *dynamic_cast<PatchPatt_3D*>(quad.GetPatch(0))->Mapping()->Block();
    }
};

const Vector High(1000.0f, 1000.0f, 5000.0f);
const Vector North(0.0f, 1.0f, 0.0f);

TEST_F(SOB_ShootTest, EnemyShotsShowTheMuzzleLookForTheirFirst008Seconds)
{
    // Frames of 1/32 s: the updates see ages 1/32, 2/32, 3/32.
    MakeEffects(0.03125f);
    objecttest::TestObject& enemy = Make(Vector(900.0f, 900.0f, 5000.0f), ScenarioObject::KindCraft, 1);
    SOB_Shoot& shot = FireOne(High, North, 3, &enemy);
    EXPECT_EQ(shot.party, 1);
    EXPECT_EQ(shot.Originator(), &enemy);
    EXPECT_TRUE(shot.ShowsMuzzle());
    // The muzzle quad shows the first stage of id 7's animation at this
    // shot's size.
    const AnimationComplex& muzzle = *Shots().MuzzleTemplate();
    EXPECT_EQ(shot.Node().GetModel(), shot.MuzzleQuad());
    EXPECT_EQ(Block(*shot.MuzzleQuad()).texture, muzzle.Stage(0)->texture);
    EXPECT_EQ(Block(*shot.MuzzleQuad()).pairs[2].u, muzzle.Stage(0)->u[2]);
    EXPECT_EQ(muzzle.scale, shot.sizeScale);
    Frames(3); // waiting, then ages 1/32 and 2/32
    EXPECT_TRUE(shot.ShowsMuzzle());
    Frame(); // age 3/32 > 0.08
    EXPECT_FALSE(shot.ShowsMuzzle());
    EXPECT_EQ(shot.Node().GetModel(), shot.OwnQuad());

    // The player's shots show their own look from the start.
    objecttest::TestObject& player = Make(Vector(900.0f, 900.0f, 5000.0f), ScenarioObject::KindCraft, 8);
    player.SetKind(ScenarioObject::KindCraft, ScenarioObject::SubKindPlayer, ScenarioObject::PlayerParty);
    SOB_Shoot& own = FireOne(High, North, 3, &player);
    EXPECT_FALSE(own.ShowsMuzzle());
    EXPECT_EQ(own.party, ScenarioObject::PlayerParty);
    // So do the ground huggers, whoever fires them.
    EXPECT_FALSE(FireOne(High, North, 8, &enemy).ShowsMuzzle());
}

TEST_F(SOB_ShootTest, AShotVanishesAfterRangeOverVelocity)
{
    fixturegen::EffectFile file = fixturegen::ShootFile();
    fixturegen::SetKey(file, "Kinematics0", "Range", "1000");
    fixturegen::SetKey(file, "Kinematics0", "Velocity", "2000");
    WriteFile(fixturegen::kShootFile, file);
    MakeEffects(0.0625f);
    SOB_Shoot& shot = FireOne(High, North, 1, nullptr);
    EXPECT_FLOAT_EQ(shot.flightTimeLeft, 0.5f);
    EXPECT_EQ(shot.party, ScenarioObject::NoParty);
    // Updates at 1.0625 .. 1.4375 (seven) keep it; the one at 1.5 ends it.
    while (scenario->Time() < 1.45f) {
        Frame();
        EXPECT_EQ(shot.state, ScenarioObject::Alive) << scenario->Time();
    }
    EXPECT_NEAR(shot.Node().position.y, 1000.0f + 7.0f * 0.0625f * 2000.0f, 0.01f);
    Frame();
    EXPECT_EQ(shot.state, ScenarioObject::Destroyed);
    EXPECT_EQ(Shots().Pool().FreeCount(), 64);
    EXPECT_TRUE(LiveExplosions(24).empty());
}

TEST_F(SOB_ShootTest, Shot7DoesNotMove)
{
    MakeEffects();
    SOB_Shoot& shot = FireOne(High, North, 7, nullptr);
    Frames(10);
    EXPECT_EQ(shot.state, ScenarioObject::Alive);
    EXPECT_EQ(shot.Node().position.y, High.y);
    EXPECT_EQ(shot.Node().position.z, High.z);
}

TEST_F(SOB_ShootTest, Shot8HugsTheFloorAndLeavesAGrowingTrail)
{
    const float dt = 0.02f;
    MakeEffects(dt);
    const Vector start(2000.0f, 2000.0f, FloorHeight + 300.0f);
    SOB_Shoot& shot = FireOne(start, North, 8, nullptr);
    EXPECT_FLOAT_EQ(shot.flightTimeLeft, 5.0f);
    std::vector<float> heights;
    std::vector<std::pair<float, float>> trail; // time and size of each trail explosion
    // Each explosion seen, by object and birth (the pool hands objects out
    // again).
    std::vector<std::pair<SOB_Explosion*, float>> seen;
    const float radius = std::sqrt(2.0f) * 32.0f;
    for (int frame = 0; frame < 240; ++frame) {
        Frame();
        ASSERT_EQ(shot.state, ScenarioObject::Alive);
        heights.push_back(shot.Node().position.z - FloorHeight);
        for (SOB_Explosion* e : LiveExplosions(15)) {
            if (std::find(seen.begin(), seen.end(), std::make_pair(e, e->birthTime)) != seen.end())
                continue;
            seen.emplace_back(e, e->birthTime);
            trail.emplace_back(e->birthTime, e->sizeScale * radius);
            // Where the shot was when the trail was due: behind it, on its
            // path.
            EXPECT_LE(e->Node().position.y, shot.Node().position.y);
            EXPECT_GE(e->Node().position.y, shot.Node().position.y - 600.0f * dt - 0.01f);
        }
    }
    // Never below the floor. Its fall from 300 carries it onto the floor,
    // where it is held (its downward speed kept, worn off by the upward
    // acceleration) for about a second; from 3 s on it swings between the
    // floor and about 128 above it, about 64.
    float sum = 0.0f, low = 1e9f, high = -1e9f;
    int n = 0;
    for (size_t i = 0; i < heights.size(); ++i) {
        EXPECT_GE(heights[i], -1e-3f);
        if (i >= 100) {
            sum += heights[i];
            low = std::min(low, heights[i]);
            high = std::max(high, heights[i]);
            ++n;
        }
    }
    EXPECT_NEAR(sum / static_cast<float>(n), 64.0f, 10.0f);
    EXPECT_LT(low, 20.0f);
    EXPECT_GT(high, 100.0f);
    EXPECT_LT(high, 150.0f);
    // A trail explosion every 0.35 s (and the frame it falls in), sized 96
    // (k = 0.6) at first, growing to 160 (k = 1) by 2.5 s.
    ASSERT_GE(trail.size(), 7u);
    EXPECT_NEAR(trail.front().second, 96.0f, 0.01f);
    EXPECT_NEAR(trail.back().second, 160.0f, 0.01f);
    for (size_t i = 1; i < trail.size(); ++i) {
        EXPECT_GE(trail[i].first - trail[i - 1].first, 0.35f - 1e-4f);
        EXPECT_LE(trail[i].first - trail[i - 1].first, 0.35f + dt + 1e-4f);
        EXPECT_GE(trail[i].second, trail[i - 1].second - 1e-3f);
    }
}

TEST_F(SOB_ShootTest, AHitExplodesAs19OnThePlayersPartyAnd20OnAnythingElse)
{
    MakeEffects();
    objecttest::TestObject& ship = Make(Vector(0.0f, 0.0f, 5000.0f), ScenarioObject::KindCraft, 8);
    objecttest::TestObject& other = Make(Vector(0.0f, 0.0f, 5000.0f), ScenarioObject::KindCraft, 2);
    const std::pair<objecttest::TestObject*, int> cases[] = {{&ship, 19}, {&other, 20}, {nullptr, 20}};
    for (const auto& [partner, id] : cases) {
        SOB_Shoot& shot = FireOne(High, North, 1, nullptr);
        Frames(2);
        // The collision pass recorded a contact that emptied its shield.
        const Vector contact(1234.0f, 1500.0f, 4900.0f);
        shot.defense.Kinetic(0).strength = 0;
        shot.contactPartner = partner;
        shot.contactPoint = contact;
        Frame();
        EXPECT_EQ(shot.state, ScenarioObject::Destroyed);
        const std::vector<SOB_Explosion*> hits = LiveExplosions(id);
        ASSERT_EQ(hits.size(), 1u) << id;
        EXPECT_EQ(hits[0]->Node().position.x, contact.x);
        EXPECT_EQ(hits[0]->Node().position.z, contact.z);
        EXPECT_EQ(hits[0]->party, ScenarioObject::NoParty);
        Frames(60); // the explosion ends
    }
}

TEST_F(SOB_ShootTest, TheSeaFloorEndsAShotWithExplosion24ButNotAGroundHugger)
{
    MakeEffects(0.02f);
    const Vector down(0.0f, 0.0f, -1.0f);
    SOB_Shoot& shot = FireOne(Vector(3000.0f, 3000.0f, FloorHeight + 30.0f), down, 2, nullptr);
    Frames(2);
    EXPECT_EQ(shot.state, ScenarioObject::Destroyed);
    const std::vector<SOB_Explosion*> floor = LiveExplosions(24);
    ASSERT_EQ(floor.size(), 1u);
    // Where its path met the floor (as the segment march finds it).
    EXPECT_NEAR(floor[0]->Node().position.z, FloorHeight, 8.0f);
    EXPECT_NEAR(floor[0]->Node().position.x, 3000.0f, 0.1f);
    // A shot of id 9 fired into the floor is lifted back onto it in every
    // update before the test: it never explodes there.
    SOB_Shoot& hugger = FireOne(Vector(4000.0f, 4000.0f, FloorHeight + 10.0f), down, 9, nullptr);
    for (int i = 0; i < 150; ++i) {
        Frame();
        ASSERT_EQ(hugger.state, ScenarioObject::Alive) << i;
        EXPECT_GE(hugger.Node().position.z, FloorHeight);
    }
    EXPECT_EQ(LiveExplosions(24).size(), 0u) << "the first one has ended, no second";
}

TEST_F(SOB_ShootTest, FiringSounds)
{
    MakeEffects();
    struct Case {
        int id, sample, once;
    } cases[] = {{1, 13, 1}, {2, 26, 0}, {3, 25, 1}, {4, 12, 1}, {5, 12, 1}, {6, 3, 1}, {7, -1, 1}, {8, -1, 1}, {9, -1, 1}};
    for (const Case& c : cases) {
        SOB_Shoot& shot = FireOne(High, North, c.id, nullptr, 1);
        if (c.sample < 0) {
            EXPECT_EQ(shot.Voice().state, SoundVoice::Idle) << c.id;
            continue;
        }
        EXPECT_EQ(shot.Voice().state, SoundVoice::StartRequested) << c.id;
        EXPECT_EQ(shot.Voice().sampleNumber, c.sample);
        EXPECT_EQ(shot.Voice().once, c.once);
        EXPECT_EQ(shot.Voice().priority, 4);
    }
    // Without the sound flag, silence.
    EXPECT_EQ(FireOne(High, North, 1, nullptr, 0).Voice().state, SoundVoice::Idle);
}

} // namespace

// The torpedo: its three guidance classes over the demo sea floor, the
// decoy, sinking, the detonation table with the plume and the rings of
// type 79, and the trail of bubbles. Launched by a test owner (party 1) at
// a test target (party 2).
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/sound/SoundVoice.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "tests/mission/torpedoes/TorpedoTestSupport.h"

#include <cmath>
#include <vector>

namespace {

namespace d = fixturegen::demosurface;
using torpedotest::Cell;
using torpedotest::TestObject;
using torpedotest::TorpedoTest;
using Seq = std::vector<std::int32_t>;

const Vector East(1.0f, 0.0f, 0.0f);
const Vector North(0.0f, 1.0f, 0.0f);
const Vector Down(0.0f, 0.0f, -1.0f);
constexpr float Floor = effecttest::FloorHeight;

float Distance(const Vector& a, const Vector& b)
{
    return std::sqrt((a - b).SquaredLength());
}

// A ridge a torpedo can climb: on cells of 1280 the floor rises by one
// height step (36) a cell, from 720 at x = 100 to 1152 at x = 112, and falls
// back to 720 at x = 124. A torpedo follows the floor by FlyToPoint within
// half its radius over the floor under feelers 320 ahead, aiming 1000 ahead,
// which keeps it above a slope of up to about 1 in 20; the flanks of the
// demo sea floor's ridge (61 in 100) are beyond any torpedo.
std::vector<std::uint8_t> GentleRidge()
{
    return terraintest::Heights([](int x, int) {
        const int a = std::abs(x - 112);
        return a < 12 ? 20 + (12 - a) : 20;
    });
}
constexpr float RidgeCell = 1280.0f;

// 300 over the plain west of the ridge, where the torpedo starts.
const Vector RidgeStart(96.5f * RidgeCell, 100.5f * RidgeCell, 720.0f + 300.0f);

class SOB_TorpedoTest : public TorpedoTest {
protected:
    // The demo torpedo file with one key of a type changed.
    static void SetTypeKey(fixturegen::EffectFile& file, const char* stem, std::int32_t type, const char* key,
                           const char* value)
    {
        fixturegen::SetKey(file, stem + std::to_string(type - 61), key, value);
    }
    float Ground(const Vector& p) { return scenario->GetSurface()->Query().GroundHeight(p.x, p.y); }
    // The gentle ridge with the torpedoes, the type's lifetime 60 s, and the
    // target as high as RidgeStart beyond the ridge: the crest (1152)
    // stands between them.
    TestObject& RidgeScene(std::int32_t type)
    {
        fixturegen::EffectFile file = fixturegen::TorpedoFile();
        SetTypeKey(file, "Kinematics", type, "LifeTime", "60");
        WriteFile(fixturegen::kTorpedoFile, file);
        MakeTorpedoesOver(GentleRidge(), 0.04f, RidgeCell);
        return MakeTarget({128.5f * RidgeCell, RidgeStart.y, RidgeStart.z});
    }
};

// --- the guidance classes ---------------------------------------------------

TEST_F(SOB_TorpedoTest, AStraightRunnerKeepsItsCourseUntilItsLifetimeEndsThenSinksAndExplodesOnTheFloor)
{
    MakeTorpedoes(false);
    TestObject& target = MakeTarget({9000.0f, 3000.0f, Floor + 600.0f});
    const Vector from(3000.0f, 3000.0f, Floor + 600.0f);
    SOB_Torpedo& t = Launch(61, from, North, &target);
    // Full speed along its launch course, the target ignored.
    Step(t);
    while (t.StateRecord().mode == 0) {
        Step(t);
        ASSERT_FLOAT_EQ(t.Node().heading.value, 0.0f);
        ASSERT_NEAR(t.Node().position.x, 3000.0f, 1e-3f);
    }
    EXPECT_NEAR(Age(t), 10.0f, 0.05f) << "its lifetime";
    EXPECT_GT(t.Node().speed, 1150.0f);
    EXPECT_TRUE(RunOut(t, 2000));
    EXPECT_EQ(StateCodes(), (Seq{0, 512, 513, 257, 261}));
    ASSERT_EQ(LiveExplosions(11).size(), 1u);
    EXPECT_NEAR(LiveExplosions(11)[0]->Node().position.z, Floor, 1.0f);
}

TEST_F(SOB_TorpedoTest, ASteeredHomerBehindARidgeClimbsOverItAndHomesAgainOnAClearLine)
{
    TestObject& target = RidgeScene(63);
    SOB_Torpedo& t = Launch(63, RidgeStart, East, &target);
    // The first update: step 2 with its clock half a second back, so that
    // the second update makes the first segment test, which finds the ridge.
    Step(t);
    Step(t);
    EXPECT_EQ(t.StateRecord().code, SOB_Torpedo::Steering);
    Step(t);
    EXPECT_EQ(t.StateRecord().code, SOB_Torpedo::Detour);
    // Over the crest by the steering point, never touching the floor, back
    // to step 2 when the line to the steering point is clear, and on to the
    // target.
    float highest = 0.0f;
    int frames = 0;
    while (Distance(t.Node().position, target.Node().position) > 200.0f && frames < 3000) {
        Step(t);
        ASSERT_EQ(t.state, ScenarioObject::Alive) << frames;
        ASSERT_GT(t.Node().position.z, Ground(t.Node().position));
        highest = std::max(highest, t.Node().position.z);
        ++frames;
    }
    EXPECT_LT(Distance(t.Node().position, target.Node().position), 200.0f);
    EXPECT_GT(highest, 1152.0f) << "it climbed over the crest";
    // Pinned for the steered homer: the detour and the clear line take
    // turns as it hugs the flank (half a second each at least), and the line
    // stays clear once it is over the crest.
    EXPECT_EQ(StateCodes(), (Seq{0, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2}));
}

TEST_F(SOB_TorpedoTest, ASteeredHomerSlowsDownNearItsTarget)
{
    MakeTorpedoes(false);
    TestObject& target = MakeTarget({3000.0f, 12000.0f, Floor + 600.0f});
    SOB_Torpedo& t = Launch(63, {3000.0f, 3000.0f, Floor + 600.0f}, North, &target);
    // Far off at full speed (1200), near the target 0.3 of it (the target
    // stands still).
    float fastest = 0.0f;
    while (Distance(t.Node().position, target.Node().position) > 500.0f && t.state == ScenarioObject::Alive) {
        Step(t);
        fastest = std::max(fastest, t.Node().speed);
    }
    EXPECT_GT(fastest, 1100.0f);
    EXPECT_LT(t.Node().speed, 700.0f);
    EXPECT_FLOAT_EQ(t.initialDistance, 9000.0f);
}

TEST_F(SOB_TorpedoTest, APursuitHomerRunsStraightForAFractionOfASecondThenTurnsHalfItsSpeedPerFrame)
{
    MakeTorpedoes(false, 0.02f);
    // The target to the east; the torpedo leaves northward.
    TestObject& target = MakeTarget({8000.0f, 3000.0f, Floor + 600.0f});
    SOB_Torpedo& t = Launch(68, {3000.0f, 3000.0f, Floor + 600.0f}, North, &target, 300.0f);
    EXPECT_FLOAT_EQ(t.agility, 0.5f) << "file value 1.0";
    Step(t); // not updated yet
    Step(t); // step 0, then the run begins
    ASSERT_EQ(t.StateRecord().code, SOB_Torpedo::LaunchRun);
    const float runStart = t.StateRecord().time;
    while (t.StateRecord().code == SOB_Torpedo::LaunchRun) {
        EXPECT_NEAR(t.Node().velocity.x, 0.0f, 1e-3f) << "straight on";
        EXPECT_FLOAT_EQ(t.Node().heading.value, 0.0f);
        Step(t);
    }
    EXPECT_EQ(t.StateRecord().code, SOB_Torpedo::Pursuing);
    EXPECT_GT(t.StateRecord().time - runStart, 0.7f);
    EXPECT_LT(t.StateRecord().time - runStart, 0.7f + 0.021f);
    // One pursuit frame: half the speed keeps the old course, half points
    // at the target.
    const Vector before = t.Node().velocity;
    const Vector p0 = t.Node().position;
    Step(t);
    const float speed = t.Node().speed;
    Vector oldCourse = before;
    oldCourse.Normalize();
    Vector toTarget = target.Node().position - p0;
    toTarget.Normalize();
    const Vector expected = oldCourse * (0.5f * speed) + toTarget * (0.5f * speed);
    EXPECT_NEAR(t.Node().velocity.x, expected.x, 0.01f);
    EXPECT_NEAR(t.Node().velocity.y, expected.y, 0.01f);
    EXPECT_NEAR(t.Node().velocity.z, expected.z, 0.01f);
    // Moved at that velocity, facing along it.
    EXPECT_NEAR(t.Node().position.x, p0.x + expected.x * 0.02f, 0.01f);
    EXPECT_NEAR(t.Node().position.y, p0.y + expected.y * 0.02f, 0.01f);
    EXPECT_NEAR(t.Node().heading.value, std::atan2(-expected.x, expected.y), 1e-5f);
    // It reaches its target.
    for (int i = 0; i < 500 && Distance(t.Node().position, target.Node().position) > 100.0f; ++i)
        Step(t);
    EXPECT_LT(Distance(t.Node().position, target.Node().position), 100.0f);
    EXPECT_EQ(StateCodes(), (Seq{0, 1, 3})) << "pinned for the pursuit homer";
}

TEST_F(SOB_TorpedoTest, APursuitHomerBehindARidgeGoesOverIt)
{
    TestObject& target = RidgeScene(70);
    SOB_Torpedo& t = Launch(70, RidgeStart, East, &target);
    int frames = 0;
    while (Distance(t.Node().position, target.Node().position) > 200.0f && frames < 3000) {
        Step(t);
        ASSERT_EQ(t.state, ScenarioObject::Alive) << frames;
        ++frames;
    }
    EXPECT_LT(Distance(t.Node().position, target.Node().position), 200.0f);
    EXPECT_EQ(StateCodes(), (Seq{0, 1, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3})) << "pinned for the pursuit homer";
}

TEST_F(SOB_TorpedoTest, AHomerLaunchedOnItsTargetsPositionKeepsAFiniteSpeed)
{
    // The distance at launch is 0: the speed's blend is taken as far from
    // the target (full speed), not as 0 / 0.
    MakeTorpedoes(false);
    const Vector at(3000.0f, 3000.0f, Floor + 600.0f);
    TestObject& target = MakeTarget(at);
    for (std::int32_t type : {63, 68}) {
        SCOPED_TRACE(type);
        SOB_Torpedo& t = Launch(type, at, North, &target);
        for (int i = 0; i < 50; ++i) {
            Step(t);
            ASSERT_TRUE(std::isfinite(t.Node().speed)) << i;
            ASSERT_TRUE(std::isfinite(t.Node().position.x)) << i;
            ASSERT_TRUE(std::isfinite(t.Node().position.y)) << i;
        }
        EXPECT_FLOAT_EQ(t.initialDistance, 0.0f);
        EXPECT_GT(t.Node().speed, 0.0f);
    }
}

TEST_F(SOB_TorpedoTest, ATorpedoThatRunsIntoItsTargetIsDestroyedByTheContactAndExplodes)
{
    MakeTorpedoes(false);
    collisions = true;
    // A mine: a single sphere, as the torpedo (a test object's box model
    // has no parts to test a sphere against).
    TestObject& target = MakeTarget({3000.0f, 6000.0f, Floor + 600.0f}, ScenarioObject::KindMine);
    target.defense.Allocate(1, 1);
    target.defense.Kinetic(0).SetStrength(5000);
    target.defense.Shock(0).SetStrength(5000);
    target.offense.kineticStrength = 50;
    SOB_Torpedo& t = Launch(63, {3000.0f, 3000.0f, Floor + 600.0f}, North, &target);
    EXPECT_TRUE(RunOut(t, 500));
    EXPECT_EQ(StateCodes(), (Seq{0, 2, 262, 261}));
    // The hull lost the torpedo's Offense; explosion 11 where the torpedo
    // broke up, short of the target's centre.
    EXPECT_EQ(target.defense.Kinetic(0).strength, 5000 - 300);
    ASSERT_EQ(LiveExplosions(11).size(), 1u);
    EXPECT_LT(Distance(LiveExplosions(11)[0]->Node().position, target.Node().position), 300.0f);
    EXPECT_FALSE(target.torpedoLockers.Contains(&t));
}

// --- lost targets, decoys ------------------------------------------------------

TEST_F(SOB_TorpedoTest, AHomerWhoseTargetDiesSinksAndLetsGo)
{
    MakeTorpedoes(false);
    TestObject& target = MakeTarget({3000.0f, 12000.0f, Floor + 600.0f});
    SOB_Torpedo& t = Launch(65, {3000.0f, 3000.0f, Floor + 600.0f}, North, &target);
    for (int i = 0; i < 20; ++i)
        Step(t);
    EXPECT_EQ(t.StateRecord().code, SOB_Torpedo::Steering);
    target.Die();
    Step(t);
    EXPECT_EQ(t.StateRecord().code, SOB_Torpedo::Lost);
    Step(t);
    EXPECT_EQ(t.StateRecord().code, SOB_Torpedo::Sinking);
    EXPECT_EQ(t.lock.target, nullptr);
    EXPECT_FALSE(target.torpedoLockers.Contains(&t));
    EXPECT_FLOAT_EQ(t.sinkFactor, -0.5f);
}

TEST_F(SOB_TorpedoTest, AHomerWhoseLockWasRefusedSinks)
{
    MakeTorpedoes(false);
    TestObject& target = MakeTarget({3000.0f, 12000.0f, Floor + 600.0f});
    target.torpedoLockers.SetCapacity(0);
    SOB_Torpedo& t = Launch(68, {3000.0f, 3000.0f, Floor + 600.0f}, North, &target);
    EXPECT_EQ(t.lock.target, nullptr);
    EXPECT_TRUE(RunOut(t, 2000));
    EXPECT_EQ(StateCodes(), (Seq{0, 512, 513, 257, 261}));
}

TEST_F(SOB_TorpedoTest, AnInfluenceableTorpedoIsDivertedByTheFirstDecoyAndNeverAgain)
{
    fixturegen::EffectFile file = fixturegen::TorpedoFile();
    SetTypeKey(file, "Sensor", 64, "InfluenceProbability", "1.0");
    WriteFile(fixturegen::kTorpedoFile, file);
    MakeTorpedoes(false);
    TestObject& target = MakeTarget({3000.0f, 20000.0f, Floor + 600.0f});
    SOB_Torpedo& t = Launch(64, {3000.0f, 3000.0f, Floor + 600.0f}, North, &target);
    EXPECT_EQ(t.influenceable, 1);
    Step(t);
    Step(t);
    EXPECT_EQ(t.lock.target, &target) << "no decoy yet";
    // A buzzer 800 ahead (within the sensor's 1280), of any party.
    const Vector first = t.Node().position + North * 800.0f;
    ASSERT_EQ(Debris().Spawn(first, North, 0.0f, 56, 8), 1);
    SOB_Debris* buzzer = LiveDebris(56).at(0);
    for (int i = 0; i < 40 && t.lock.target == &target; ++i)
        Step(t);
    EXPECT_EQ(t.lock.target, buzzer);
    EXPECT_EQ(t.influenceable, 0);
    EXPECT_TRUE(buzzer->torpedoLockers.Contains(&t));
    EXPECT_FALSE(target.torpedoLockers.Contains(&t));
    // A second buzzer, nearer still, changes nothing.
    ASSERT_EQ(Debris().Spawn(t.Node().position + East * 200.0f, North, 0.0f, 57, 8), 1);
    for (int i = 0; i < 60; ++i)
        Step(t);
    EXPECT_EQ(t.lock.target, buzzer);
}

TEST_F(SOB_TorpedoTest, ATorpedoThatIsNotInfluenceableIsNeverDiverted)
{
    fixturegen::EffectFile file = fixturegen::TorpedoFile();
    SetTypeKey(file, "Sensor", 64, "InfluenceProbability", "0.0");
    WriteFile(fixturegen::kTorpedoFile, file);
    MakeTorpedoes(false);
    TestObject& target = MakeTarget({3000.0f, 20000.0f, Floor + 600.0f});
    SOB_Torpedo& t = Launch(64, {3000.0f, 3000.0f, Floor + 600.0f}, North, &target);
    EXPECT_EQ(t.influenceable, 0);
    ASSERT_EQ(Debris().Spawn(t.Node().position + North * 800.0f, North, 0.0f, 56, 8), 1);
    for (int i = 0; i < 60; ++i)
        Step(t);
    EXPECT_EQ(t.lock.target, &target);
}

TEST_F(SOB_TorpedoTest, LifetimeOverWhileHomingSinksNoseDownAndExplodesOnTheFloor)
{
    fixturegen::EffectFile file = fixturegen::TorpedoFile();
    SetTypeKey(file, "Kinematics", 66, "LifeTime", "1.0");
    WriteFile(fixturegen::kTorpedoFile, file);
    MakeTorpedoes(false);
    TestObject& target = MakeTarget({3000.0f, 40000.0f, Floor + 1500.0f});
    SOB_Torpedo& t = Launch(66, {3000.0f, 3000.0f, Floor + 1500.0f}, North, &target);
    while (t.StateRecord().mode == 0)
        Step(t);
    EXPECT_NEAR(Age(t), 1.0f, 0.05f);
    EXPECT_EQ(t.StateRecord().code, SOB_Torpedo::Lost);
    // Sinking: no thrust, falling, the nose turning down along its path.
    float lowestPitch = 0.0f;
    std::vector<float> heights;
    while (t.state == ScenarioObject::Alive && t.StateRecord().mode == 2) {
        Step(t);
        lowestPitch = std::min(lowestPitch, t.Node().pitch.value);
        EXPECT_FLOAT_EQ(t.kinematics.thrust, 0.0f);
    }
    EXPECT_LT(lowestPitch, -0.3f) << "nose down";
    EXPECT_EQ(t.state, ScenarioObject::Destroyed);
    EXPECT_EQ(StateCodes(), (Seq{0, 2, 512, 513, 257, 261}));
    // Explosion 11 at the contact point on the floor.
    ASSERT_EQ(LiveExplosions(11).size(), 1u);
    EXPECT_NEAR(LiveExplosions(11)[0]->Node().position.z, Floor, 1.0f);
    EXPECT_NEAR(t.ContactPoint().z, Floor, 1.0f);
}

// --- detonations -----------------------------------------------------------------

TEST_F(SOB_TorpedoTest, TheDetonationTableGivesEachTypeItsExplosion)
{
    struct Case {
        std::int32_t type;
        bool ground;
        std::int32_t explosion;
        float sizeFactor; // 0: an unscaled explosion
    };
    const Case cases[] = {
        {61, true, 11, 0.0f},  {71, false, 11, 0.0f}, {75, true, 11, 0.0f},  {78, false, 11, 0.0f},
        {72, true, 12, 1.6f},  {80, false, 27, 1.6f}, {73, true, 12, 2.0f},  {81, false, 27, 2.0f},
        {74, true, 12, 2.4f},  {74, false, 27, 2.4f}, {79, true, 15, 0.9f},  {82, false, 12, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        MakeTorpedoes(false);
        const Vector from(3000.0f, 3000.0f, c.ground ? Floor + 30.0f : Floor + 1500.0f);
        SOB_Torpedo& t = Launch(c.type, from, c.ground ? Down : North, nullptr, 300.0f);
        if (!c.ground)
            t.defense.Kinetic(0).strength = 0;
        for (int i = 0; i < 100 && t.StateRecord().mode != 1; ++i)
            Step(t);
        ASSERT_EQ(t.StateRecord().previousCode, c.ground ? SOB_Torpedo::GroundHit : SOB_Torpedo::Shattered);
        const std::vector<SOB_Explosion*> found = LiveExplosions(c.explosion);
        ASSERT_EQ(found.size(), 1u);
        const Vector at = c.ground ? t.ContactPoint() : t.Node().position;
        EXPECT_NEAR(Distance(found[0]->Node().position, at), 0.0f, 0.01f);
        if (c.sizeFactor > 0.0f) {
            const float expected =
                c.sizeFactor * t.Node().radius /
                Explosions().VariantAt(c.explosion - SOB_ExplosionServer::FirstId)->animation.radius;
            EXPECT_FLOAT_EQ(found[0]->sizeScale, expected);
        }
        objects.clear();
        scenario.reset();
    }
}

TEST_F(SOB_TorpedoTest, Type82OnTheFloorGivesOneExplosionAndARisingPlume)
{
    MakeTorpedoes(false);
    Owner().party = 3;
    SOB_Torpedo& t = Launch(82, {3000.0f, 3000.0f, Floor + 40.0f}, Down, nullptr, 300.0f);
    EXPECT_TRUE(RunOut(t, 100));
    EXPECT_EQ(StateCodes(), (Seq{0, 257, 261}));
    std::int32_t explosions = 0;
    for (SOB_Explosion* e : Live(Explosions().Pool()))
        explosions += e->subKind != SOB_Torpedo::BubbleExplosion ? 1 : 0;
    EXPECT_EQ(explosions, 1);
    EXPECT_EQ(LiveExplosions(12).size(), 1u);
    const std::vector<SOB_Debris*> plume = LiveDebris(60);
    ASSERT_EQ(plume.size(), 1u);
    EXPECT_EQ(plume[0]->party, 3) << "the torpedo's party";
    EXPECT_FLOAT_EQ(plume[0]->Node().velocity.z, 700.0f);
    EXPECT_FLOAT_EQ(plume[0]->Node().velocity.x, 0.0f);
    EXPECT_NEAR(plume[0]->Node().position.z, t.Node().position.z, 0.01f) << "from the torpedo's position";
}

TEST_F(SOB_TorpedoTest, Type79DestroyedInFlightFiresTwoRingsOfShots)
{
    MakeTorpedoes(false, 0.02f);
    const Vector from(3000.0f, 3000.0f, Floor + 1500.0f);
    // Heading 0.3: the first ring starts there.
    const Vector course(-std::sin(0.3f), std::cos(0.3f), 0.0f);
    SOB_Torpedo& t = Launch(79, from, course, nullptr, 300.0f);
    Step(t);
    Step(t);
    t.defense.Kinetic(0).strength = 0;
    Step(t);
    EXPECT_EQ(t.StateRecord().code, SOB_Torpedo::FirstRing);
    ASSERT_EQ(LiveExplosions(15).size(), 1u);
    EXPECT_NEAR(Distance(LiveExplosions(15)[0]->Node().position, t.Node().position), 0.0f, 0.01f);
    EXPECT_TRUE(LiveShots(8).empty());
    const Vector p = t.Node().position;
    const float heading = t.Node().heading.value;
    EXPECT_NEAR(heading, 0.3f, 1e-5f);
    // The next frame: 6 of id 8 and 12 of id 9 at radius 32.
    Step(t);
    EXPECT_EQ(t.StateRecord().code, SOB_Torpedo::SecondRingWait);
    auto ring = [&](float radius, float start, std::size_t n8, std::size_t n9) {
        const std::vector<SOB_Shoot*> eights = LiveShots(8);
        const std::vector<SOB_Shoot*> nines = LiveShots(9);
        ASSERT_EQ(eights.size(), n8);
        ASSERT_EQ(nines.size(), n9);
        // Every shot of the newest ring: at the radius, on the angles.
        std::vector<float> angles;
        for (SOB_Shoot* s : eights) {
            if (s->Node().position.x == s->Node().previousPosition.x &&
                std::fabs(std::hypot(s->Node().position.x - p.x, s->Node().position.y - p.y) - radius) < 0.05f)
                angles.push_back(std::atan2(-(s->Node().position.x - p.x), s->Node().position.y - p.y));
        }
        ASSERT_EQ(angles.size(), 6u);
        for (float a : angles) {
            float k = (a - start) / (objecttest::Pi / 3.0f);
            k -= std::round(k);
            EXPECT_NEAR(k, 0.0f, 1e-3f);
        }
        EXPECT_EQ(eights[0]->shooter, &Owner());
    };
    ring(32.0f, heading, 6, 12);
    EXPECT_NEAR(t.Node().position.x, p.x, 1e-4f) << "not moving while it waits";
    // About one second later the second ring at radius 200, then removal.
    float waited = 0.0f;
    while (t.StateRecord().code == SOB_Torpedo::SecondRingWait) {
        EXPECT_EQ(LiveShots(9).size(), 12u);
        Step(t);
        waited += 0.02f;
        EXPECT_NEAR(t.Node().position.y, p.y, 1e-4f);
    }
    EXPECT_NEAR(waited, 1.02f, 0.011f);
    EXPECT_EQ(t.state, ScenarioObject::Destroyed);
    ring(200.0f, heading + objecttest::Pi / 6.0f, 12, 24);
    EXPECT_EQ(StateCodes(), (Seq{0, 262, 259, 260, 261}));
}

TEST_F(SOB_TorpedoTest, ARefusedExplosionIsLeftOutAndTheDetonationGoesOn)
{
    MakeTorpedoes(false);
    // Every explosion of the pool waiting far away.
    for (int i = 0; i < SOB_ExplosionServer::PoolSize; ++i)
        ASSERT_EQ(Explosions().Spawn({100.0f, 100.0f, 5000.0f}, 100.0f, 10, 3), 1);
    SOB_Torpedo& t = Launch(82, {3000.0f, 3000.0f, Floor + 40.0f}, Down, nullptr, 300.0f);
    EXPECT_TRUE(RunOut(t, 100));
    EXPECT_EQ(StateCodes(), (Seq{0, 257, 261}));
    EXPECT_EQ(LiveDebris(60).size(), 1u) << "the plume all the same";
}

TEST_F(SOB_TorpedoTest, RingsWithoutFreeShotsAreLeftOutAndType79IsRemovedAllTheSame)
{
    MakeTorpedoes(false);
    // Every shot of the pool in flight (60 of them would do, as the first
    // ring takes 18 of the last 4).
    for (int i = 0; i < SOB_ShootServer::PoolSize - 4; ++i)
        ASSERT_EQ(Shots().Fire({100.0f, 100.0f, 20000.0f}, North, 1, &Owner(), 0), 1);
    SOB_Torpedo& t = Launch(79, {3000.0f, 3000.0f, Floor + 40.0f}, Down, nullptr, 300.0f);
    EXPECT_TRUE(RunOut(t, 200));
    EXPECT_EQ(StateCodes(), (Seq{0, 257, 259, 260, 261}));
    EXPECT_EQ(LiveShots(8).size() + LiveShots(9).size(), 4u);
}

// --- bubbles -------------------------------------------------------------------

TEST_F(SOB_TorpedoTest, TrailBubblesBeginAfterHalfASecondAtTheTailAndStopWhileSinking)
{
    fixturegen::EffectFile file = fixturegen::TorpedoFile();
    SetTypeKey(file, "Kinematics", 62, "LifeTime", "3.0");
    WriteFile(fixturegen::kTorpedoFile, file);
    MakeTorpedoes(false, 0.02f);
    SOB_Torpedo& t = Launch(62, {3000.0f, 3000.0f, Floor + 3000.0f}, North, nullptr, 300.0f);
    float firstBubble = -1.0f;
    std::size_t bubbles = 0;
    while (t.StateRecord().mode == 0) {
        Step(t);
        const std::vector<SOB_Explosion*> now = LiveExplosions(SOB_Torpedo::BubbleExplosion);
        if (now.size() > bubbles && firstBubble < 0.0f) {
            // The age the update saw (the frame's step came after it).
            firstBubble = Age(t) - 0.02f;
            // Behind the tail: the model's smallest y along the course.
            const Vector tail = t.Node().position + North * t.Node().GetModel()->Box().min.y;
            EXPECT_NEAR(Distance(now.back()->Node().position, tail), 0.0f, 0.01f);
        }
        bubbles = now.size();
    }
    EXPECT_GT(firstBubble, 0.5f);
    EXPECT_LT(firstBubble, 0.5f + 0.021f);
    // While sinking no new bubble (each burns for a while).
    std::int32_t spawned = 0;
    Step(t);
    const std::int32_t freeBefore = Explosions().Pool().FreeCount();
    for (int i = 0; i < 30 && t.StateRecord().mode == 2; ++i) {
        Step(t);
        spawned += Explosions().Pool().FreeCount() < freeBefore ? 1 : 0;
    }
    EXPECT_EQ(spawned, 0);
}

} // namespace

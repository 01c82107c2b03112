// The gun: muzzle points, models, barrel patterns, energy and ammunition,
// rearming, defects and the panel drawings.
#include "ship/weapons/Weapon_Gun.h"

#include "base/description/DescriptionReader.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "engine3d/math/Random.h"
#include "ship/engine/SOB_Engine.h"
#include "tests/ship/ShipTestSupport.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

using G = Weapon_Gun;
using T = WeaponPrototypeTables;
namespace fg = fixturegen;

// Each axis is compared within 1e-3 because offsets and unit directions come out of float
// arithmetic: a lead of 96 + 200 × 0.1 or a velocity divided by its length need not match to the
// last bit.
void ExpectAt(const Vector& got, const Vector& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
}

// A shot as the pool holds it right after it left.
struct ThrownShot {
    Vector start;
    Vector direction;
    // The pool's subKind of the shot, which the tests compare with ShotKind of the gun's model:
    // model 9 gives 6.
    std::int32_t id;
    ScenarioObject* shooter;
};

// Each test gets a scenario at time 10 with effect servers, an owner at Where and the prototype
// tables read, so a test may change a prototype field such as defectdamping and every gun of that
// model sees it.
class GunTest : public shiptest::GunTestBase {
protected:
    void SetUp() override
    {
        GunTestBase::SetUp();
        // The 0.1 here is the dt behind the player's lead: AGivenDirectionAndThePlayersLead
        // expects 96 + 200 × 0.1 units ahead.
        MakeEffects(0.1f);
        // stateEndTime is checked against scenario->Time(), so the tests start from a known time.
        scenario->SetTime(10.0f);
        owner = &Make(Where);
        // The tables are filled before a test changes a prototype.
        G::ReadPrototypes();
    }

    // A gun of the owner with muzzle points 0 and 1 and the model.
    std::unique_ptr<G> GunOf(std::int32_t model, bool twoMuzzles = true)
    {
        // The muzzle points are set by hand rather than parsed, so every expected start is Where
        // plus Muzzle0 or Muzzle1 plus a barrel offset.
        auto gun = std::make_unique<G>(owner);
        gun->muzzle[0] = Muzzle0;
        gun->muzzle[1] = Muzzle1;
        // With one muzzle only Muzzle0 is used; the model 4 and model 9 tests rely on this so each
        // shot starts from Muzzle0.
        gun->muzzleCount = twoMuzzles ? 2 : 1;
        // SetModel comes after the muzzles; it gives the model's default ammunition, Ready or
        // Empty by that ammunition, and barrel phase 0.
        gun->SetModel(model);
        return gun;
    }
    // The gun fires from the owner's node; a shot that left the pool is
    // recorded.
    std::int32_t FireGun(G& gun, const Vector* direction = nullptr)
    {
        // The shot the pool hands out next is taken before firing, so its position and velocity
        // can be read just after it left.
        SOB_Shoot* next = NextOut(Shots().Pool());
        const std::int32_t free = Shots().Pool().FreeCount();
        const std::int32_t result = gun.Fire(owner->Node(), &engine, direction);
        // A shot is recorded only when exactly one left the pool; a refused fire leaves FreeCount
        // as it was and shots untouched, which is how tests check shots.empty().
        if (Shots().Pool().FreeCount() == free - 1) {
            const Vector& v = next->Node().velocity;
            // The velocity is divided by its length so the direction compares with unit vectors
            // such as (0, 1, 0) whatever the kind's speed.
            const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            shots.push_back({next->Node().position, v * (1.0f / length), next->subKind, next->Originator()});
        }
        return result;
    }
    // Time passes by dt and the gun takes its update step.
    void Pass(G& gun, float dt)
    {
        // Time moves first so that Update compares the new time with stateEndTime.
        scenario->SetTime(scenario->Time() + dt);
        gun.Update(owner->Node(), &engine);
    }
    // A reference into the shared table: a change lasts for every later gun of that model in the
    // same test.
    GunPrototype& Prototype(std::int32_t i) { return T::Instance().gun[static_cast<std::size_t>(i)]; }

    const Vector Where{64000.0f, 64000.0f, 2000.0f};
    const Vector Muzzle0{-40.0f, 30.0f, 5.0f};
    const Vector Muzzle1{40.0f, 30.0f, 5.0f};
    objecttest::TestObject* owner = nullptr;
    // Tests set and read its power; the ammunition guns here leave it at 1.0.
    SOB_Engine engine{nullptr};
    std::vector<ThrownShot> shots;
};

TEST_F(GunTest, ANewGunIsNotSetAndRefusesToFire)
{
    G gun(owner);
    EXPECT_EQ(gun.model, T::GunNotSet);
    EXPECT_EQ(gun.condition, 1.0f);
    EXPECT_EQ(gun.muzzleCount, 0);
    EXPECT_EQ(gun.muzzleIndex, 0);
    EXPECT_EQ(gun.unlimited, 0);
    // Model 15 refuses every shot and draws no random number.
    gun.muzzleCount = 1;
    // The random state is taken to show the refusal comes before any random draw, such as the
    // defect roll.
    const std::uint32_t rand = GetRandState();
    EXPECT_EQ(FireGun(gun), 0);
    EXPECT_EQ(GetRandState(), rand);
    EXPECT_TRUE(shots.empty());
}

TEST_F(GunTest, PrototypeOneAlternatesItsMuzzlesAndTakesHalfTheEnergyPerBarrel)
{
    auto gun = GunOf(1);
    GunPrototype& p = Prototype(1);
    // With damping 0 no shot becomes a defect, so each fire must return 1.
    p.defectdamping = 0.0f;
    const Vector right(24.0f, 0.0f, 0.0f);
    // Model 1 has two barrels 24 apart at each muzzle and alternates muzzles: Muzzle1 right,
    // Muzzle1 left, Muzzle0 right, Muzzle0 left.
    const Vector want[4] = {Muzzle1 + right, Muzzle1 - right, Muzzle0 + right, Muzzle0 - right};
    for (int shot = 0; shot < 4; ++shot) {
        SCOPED_TRACE(shot);
        const float before = engine.power;
        ASSERT_EQ(FireGun(*gun), 1);
        ASSERT_EQ(shots.size(), static_cast<std::size_t>(shot + 1));
        const ThrownShot& s = shots.back();
        ExpectAt(s.start, Where + want[shot]);
        ExpectAt(s.direction, {0.0f, 1.0f, 0.0f});
        EXPECT_EQ(s.id, 1);
        EXPECT_EQ(s.shooter, owner);
        // Each shot costs energydemand divided by the model's two barrels; model 4 with four
        // barrels costs a quarter.
        EXPECT_NEAR(engine.power, before - 0.5f * p.energydemand, 1e-6f);
        // Every barrel of an energy gun recharges for the rearming time.
        EXPECT_EQ(gun->state, G::Recharging);
        EXPECT_FLOAT_EQ(gun->stateEndTime, scenario->Time() + p.rearmingtime);
        // A fire while recharging is refused.
        EXPECT_EQ(FireGun(*gun), 0);
        // Half the rearming time leaves it recharging; after a further full rearming time, 1.5
        // times in all, it is ready.
        Pass(*gun, p.rearmingtime * 0.5f);
        EXPECT_EQ(gun->state, G::Recharging);
        Pass(*gun, p.rearmingtime);
        EXPECT_EQ(gun->state, G::Ready);
    }
}

TEST_F(GunTest, RechargingWaitsForTheEngineAsWellAsTheTime)
{
    auto gun = GunOf(0);
    GunPrototype& p = Prototype(0);
    p.defectdamping = 0.0f;
    // Half the demand: the one-barrel model 0 takes the full demand and the power is clamped at 0.
    engine.power = p.energydemand * 0.5f;
    ASSERT_EQ(FireGun(*gun), 1);
    // Never below 0.
    EXPECT_EQ(engine.power, 0.0f);
    // Time alone does not end recharging while the engine lacks the demand.
    Pass(*gun, p.rearmingtime + 1.0f);
    EXPECT_EQ(gun->state, G::Recharging);
    engine.power = p.energydemand;
    // Power equal to the demand is not enough; it must exceed it, as 0.01 more shows.
    gun->Update(owner->Node(), &engine);
    EXPECT_EQ(gun->state, G::Recharging);
    engine.power = p.energydemand + 0.01f;
    gun->Update(owner->Node(), &engine);
    EXPECT_EQ(gun->state, G::Ready);
}

// Model 9 fires right, left, top from one muzzle; a cycle of three shots uses one round, so 3
// rounds give 9 shots and then Empty.
TEST_F(GunTest, PrototypeNineFiresRightLeftTopAndEmptiesAfterThreeCycles)
{
    auto gun = GunOf(9, false);
    GunPrototype& p = Prototype(9);
    p.defectdamping = 0.0f;
    gun->ammunition = 3;
    const Vector offsets[3] = {{24.0f, 0.0f, 0.0f}, {-24.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 24.0f}};
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        for (int barrel = 0; barrel < 3; ++barrel) {
            ASSERT_EQ(FireGun(*gun), 1);
            ExpectAt(shots.back().start, Where + Muzzle0 + offsets[barrel]);
            EXPECT_EQ(shots.back().id, 6);
            // The earlier barrels of a cycle leave the gun ready.
            if (barrel < 2) {
                EXPECT_EQ(gun->state, G::Ready);
            }
        }
        EXPECT_EQ(gun->ammunition, 2 - cycle);
        // An ammunition gun takes no energy.
        EXPECT_EQ(engine.power, 1.0f);
        if (cycle < 2) {
            // Only the third barrel of a cycle starts rearming, and only while rounds remain.
            EXPECT_EQ(gun->state, G::Rearming);
            EXPECT_FLOAT_EQ(gun->stateEndTime, scenario->Time() + p.rearmingtime);
            Pass(*gun, p.rearmingtime + 0.01f);
            EXPECT_EQ(gun->state, G::Ready);
        }
    }
    EXPECT_EQ(gun->state, G::Empty);
    Pass(*gun, 100.0f);
    EXPECT_EQ(gun->state, G::Empty);
    EXPECT_EQ(FireGun(*gun), 0);
    EXPECT_EQ(shots.size(), 9u);
}

// With the unlimited flag the round count stays 1 over five shots, yet each shot still rearms for
// the rearming time.
TEST_F(GunTest, TheUnlimitedFlagKeepsTheAmmunitionAndStillRearms)
{
    auto gun = GunOf(11);
    Prototype(11).defectdamping = 0.0f;
    gun->ammunition = 1;
    gun->unlimited = 1;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(FireGun(*gun), 1);
        EXPECT_EQ(gun->ammunition, 1);
        EXPECT_EQ(gun->state, G::Rearming);
        Pass(*gun, Prototype(11).rearmingtime + 0.01f);
    }
}

TEST_F(GunTest, SetModelGivesTheDefaultAmmunitionAndTheState)
{
    // Models with and without default ammunition: 0 gives Empty, more gives Ready.
    for (std::int32_t m : {0, 5, 6, 13, 14}) {
        SCOPED_TRACE(m);
        auto gun = GunOf(m);
        EXPECT_EQ(gun->ammunition, fg::GunFixture(m).defaultammo);
        EXPECT_EQ(gun->state, fg::GunFixture(m).defaultammo > 0 ? G::Ready : G::Empty);
        EXPECT_EQ(gun->barrelPhase, 0);
    }
}

TEST_F(GunTest, ShotKindsAndBarrelCounts)
{
    // Model 14 has kind 3 and no barrel; ShotKind(15) is also 3.
    const std::int32_t kinds[15] = {1, 1, 2, 2, 2, 3, 4, 5, 6, 6, 6, 4, 5, 6, 3};
    const std::int32_t barrels[15] = {1, 2, 1, 2, 4, 1, 2, 2, 2, 3, 4, 1, 1, 1, 0};
    for (std::int32_t m = 0; m < 15; ++m) {
        EXPECT_EQ(G::ShotKind(m), kinds[m]) << m;
        EXPECT_EQ(G::BarrelCount(m), barrels[m]) << m;
    }
    EXPECT_EQ(G::ShotKind(15), 3);
    // The shot server's values of the kind: each id its own here.
    fixturegen::EffectFile file = fixturegen::ShootFile();
    // Kind k reads section Kinematics(k - 1): model 8, kind 6, gets velocity 1000 + 500 = 1500 and
    // range 3000 + 50 = 3050.
    for (int i = 0; i < 9; ++i) {
        fixturegen::SetKey(file, "Kinematics" + std::to_string(i), "Velocity", std::to_string(1000 + 100 * i));
        fixturegen::SetKey(file, "Kinematics" + std::to_string(i), "Range", std::to_string(3000 + 10 * i));
    }
    WriteFile(fixturegen::kShootFile, file);
    // The effects and the owner are made again so the server reads the rewritten file.
    MakeEffects(0.1f);
    owner = &Make(Where);
    // Model 14 is left out of this loop.
    for (std::int32_t m = 0; m < 14; ++m) {
        auto gun = GunOf(m);
        EXPECT_EQ(gun->GetShotVelocity(), static_cast<float>(1000 + 100 * (kinds[m] - 1))) << m;
        EXPECT_EQ(gun->GetShotRange(), static_cast<float>(3000 + 10 * (kinds[m] - 1))) << m;
    }
    // No owner, no server: 0.
    G alone(nullptr);
    alone.SetModel(1);
    EXPECT_EQ(alone.GetShotVelocity(), 0.0f);
    EXPECT_EQ(alone.GetShotRange(), 0.0f);
}

TEST_F(GunTest, PrototypeFourWalksItsFourBarrelsWithAQuarterOfTheEnergy)
{
    auto gun = GunOf(4, false);
    GunPrototype& p = Prototype(4);
    p.defectdamping = 0.0f;
    // The four barrels walk right, left low, right low, left; after four shots the phase is back
    // at 0.
    const Vector offsets[4] = {{24.0f, 0.0f, 0.0f}, {-24.0f, 0.0f, -25.6f}, {24.0f, 0.0f, -25.6f}, {-24.0f, 0.0f, 0.0f}};
    for (int barrel = 0; barrel < 4; ++barrel) {
        const float before = engine.power;
        ASSERT_EQ(FireGun(*gun), 1);
        ExpectAt(shots.back().start, Where + Muzzle0 + offsets[barrel]);
        EXPECT_NEAR(engine.power, before - 0.25f * p.energydemand, 1e-6f);
        // Power is restored each shot so recharging ends on time.
        engine.power = 1.0f;
        Pass(*gun, p.rearmingtime + 0.01f);
    }
    EXPECT_EQ(gun->barrelPhase, 0);
}

TEST_F(GunTest, AGivenDirectionAndThePlayersLead)
{
    auto gun = GunOf(0, false);
    Prototype(0).defectdamping = 0.0f;
    const Vector up(0.0f, 0.0f, 1.0f);
    // A given direction is used as it is, with no lead.
    ASSERT_EQ(FireGun(*gun, &up), 1);
    ExpectAt(shots.back().direction, up);
    ExpectAt(shots.back().start, Where + Muzzle0);
    // The player's shots start 96 + speed x dt ahead along the forward axis.
    scenario->SetPlayer(owner);
    owner->Node().speed = 200.0f;
    Pass(*gun, 5.0f);
    ASSERT_EQ(FireGun(*gun), 1);
    ExpectAt(shots.back().start, Where + Muzzle0 + Vector(0.0f, 96.0f + 200.0f * 0.1f, 0.0f));
}

TEST_F(GunTest, TheShotsFlyOverTheDemoSurface)
{
    // The demo floor's plain; the owner 1000 units above it, heading north.
    Scenario& s = MakeScenario(true, 0.05f);
    s.CreateEffectServers();
    namespace d = fixturegen::demosurface;
    const Vector above((d::PlainX0 + 40) * d::CellSize, (d::PlainY0 + 40) * d::CellSize,
                       d::Plain * d::HeightStep + 1000.0f);
    owner = &Make(above);
    s.SetTime(10.0f);
    auto gun = GunOf(8);
    Prototype(8).defectdamping = 0.0f;
    ASSERT_EQ(FireGun(*gun), 1);
    ASSERT_EQ(FireGun(*gun), 1);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(Shots().Pool().LiveCount(), 2);
    const std::vector<SOB_Shoot*> live = Live(Shots().Pool());
    ASSERT_EQ(live.size(), 2u);
    for (SOB_Shoot* shot : live) {
        EXPECT_EQ(shot->subKind, 6);
        EXPECT_EQ(shot->party, owner->party);
    }
    // Ten frames: the updates at 10.0 (the firing time) to 10.45 carry
    // them 2000 x 0.45 = 900 units north, still above the floor.
    const float y0 = live[0]->Node().position.y;
    Frames(10);
    EXPECT_EQ(Shots().Pool().LiveCount(), 2);
    EXPECT_NEAR(live[0]->Node().position.y, y0 + 900.0f, 1.0f);
    EXPECT_GT(live[0]->Node().position.z, d::Plain * d::HeightStep);
    // Range 4000 at 2000: gone after 2 s, back in the pool.
    Frames(28);
    EXPECT_EQ(Shots().Pool().LiveCount(), 2);
    Frames(5);
    EXPECT_EQ(Shots().Pool().LiveCount(), 0);
}

TEST_F(GunTest, DefectsFollowTheConditionAndTheDamping)
{
    GunPrototype& p = Prototype(0);
    p.defectdamping = 1.0f;
    p.defectdelay = 4.0f;
    struct Case {
        float condition;
        float damping;
        int lowest, highest; // defects in 1000 shots
    };
    // The cases give the count of defects in 1000 shots for a condition and a damping: none at
    // condition 1, about half at 0.5, about 80 % at 0.1, and none at condition 0 with damping 0.2.
    const Case cases[] = {
        {1.0f, 1.0f, 0, 0},      // r < 1: never
        {0.5f, 1.0f, 450, 550},  // about half
        {0.0f, 0.2f, 0, 0},      // a condition below 0.2 counts as 0.2
        {0.1f, 1.0f, 760, 840},  // about 80 %
    };
    // A fixed seed makes the counts repeatable.
    SeedRand(12345);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        p.defectdamping = c.damping;
        auto gun = GunOf(0);
        gun->condition = c.condition;
        int defects = 0;
        for (int i = 0; i < 1000; ++i) {
            engine.power = 1.0f;
            // Power and Ready are reset so each of the 1000 fires is a new roll, not a wait for
            // recharging.
            gun->state = G::Ready;
            const float now = scenario->Time();
            if (FireGun(*gun) == 0) {
                ++defects;
                EXPECT_EQ(gun->state, G::Defect);
                // The defect lasts 0.5 to 1.5 times the delay.
                EXPECT_GE(gun->stateEndTime, now + 2.0f - 1e-3f);
                EXPECT_LT(gun->stateEndTime, now + 6.0f);
            }
        }
        EXPECT_GE(defects, c.lowest);
        EXPECT_LE(defects, c.highest);
    }
}

TEST_F(GunTest, ADefectBlocksUntilItsEndTime)
{
    GunPrototype& p = Prototype(0);
    p.defectdamping = 1.0f;
    p.defectdelay = 2.0f;
    auto gun = GunOf(0);
    gun->condition = 0.0f; // counts as 0.2: 80 % of the shots
    SeedRand(7);
    // Fires until a roll gives a defect, resetting Ready after each hit.
    while (FireGun(*gun) != 0)
        gun->state = G::Ready;
    ASSERT_EQ(gun->state, G::Defect);
    const float end = gun->stateEndTime;
    // Just before the end time it stays in Defect; 0.02 later it is Ready.
    Pass(*gun, end - scenario->Time() - 0.01f);
    EXPECT_EQ(gun->state, G::Defect);
    Pass(*gun, 0.02f);
    EXPECT_EQ(gun->state, G::Ready);
}

TEST_F(GunTest, AGunWithoutMuzzlePointsNeverFires)
{
    testsupport::ScratchDirectory::WriteText("mount.des", "[None]\r\nx = 1\r\n");
    DescriptionReader reader;
    ASSERT_EQ(reader.Load("mount.des"), 1);
    reader.SelectSection("None");
    G gun(owner);
    gun.ParseDescription(reader);
    // A section without Relative keys gives no muzzle points and a zero mean.
    EXPECT_EQ(gun.muzzleCount, 0);
    ExpectAt(gun.meanMuzzle, {0.0f, 0.0f, 0.0f});
    gun.SetModel(1);
    ASSERT_EQ(gun.state, G::Ready);
    const std::uint32_t rand = GetRandState();
    // The refusal draws no random number and leaves muzzleIndex at 0.
    EXPECT_EQ(FireGun(gun), 0);
    EXPECT_EQ(gun.muzzleIndex, 0);
    EXPECT_EQ(GetRandState(), rand);
    EXPECT_TRUE(shots.empty());
}

TEST_F(GunTest, TheMuzzlePointsOfADescription)
{
    testsupport::ScratchDirectory::WriteText(
        "mount.des", "[Two]\r\nRelative0X = -30\r\nRelative0Y = 50\r\nRelative0Z = 4\r\nRelative1X = 30\r\n"
                     "Relative1Y = 60\r\nRelative1Z = -4\r\n[Second]\r\nRelative1X = 8\r\nRelative1Y = 2\r\n"
                     "Relative1Z = 1\r\n");
    DescriptionReader reader;
    ASSERT_EQ(reader.Load("mount.des"), 1);
    reader.SelectSection("Two");
    G gun(owner);
    // A phase of 1 shows that ParseDescription resets it to 0.
    gun.barrelPhase = 1;
    gun.ParseDescription(reader);
    EXPECT_EQ(gun.muzzleCount, 2);
    ExpectAt(gun.muzzle[0], {-30.0f, 50.0f, 4.0f});
    ExpectAt(gun.muzzle[1], {30.0f, 60.0f, -4.0f});
    // The mean of the two points: (-30 + 30) / 2, (50 + 60) / 2, (4 - 4) / 2.
    ExpectAt(gun.meanMuzzle, {0.0f, 55.0f, 0.0f});
    EXPECT_EQ(gun.barrelPhase, 0);
    // Scaling by 2 doubles both points and the mean.
    gun.ScaleMounting(2.0f);
    ExpectAt(gun.muzzle[1], {60.0f, 120.0f, -8.0f});
    ExpectAt(gun.meanMuzzle, {0.0f, 110.0f, 0.0f});
    // Only the second point: one point, stored in its own place.
    reader.SelectSection("Second");
    gun.ParseDescription(reader);
    EXPECT_EQ(gun.muzzleCount, 1);
    ExpectAt(gun.muzzle[1], {8.0f, 2.0f, 1.0f});
    ExpectAt(gun.meanMuzzle, {8.0f, 2.0f, 1.0f});
}

TEST_F(GunTest, ParseModelAndModelsOutsideTheTable)
{
    testsupport::ScratchDirectory::WriteText("mount.des", "[Gun]\r\nmodel = 6\r\n[NoModel]\r\nx = 1\r\n[Far]\r\nmodel = 40\r\n");
    DescriptionReader reader;
    ASSERT_EQ(reader.Load("mount.des"), 1);
    G gun(owner);
    gun.muzzleCount = 1;
    reader.SelectSection("Gun");
    gun.ParseModel(reader);
    EXPECT_EQ(gun.model, 6);
    EXPECT_EQ(gun.ammunition, fg::GunFixture(6).defaultammo);
    reader.SelectSection("NoModel");
    gun.ParseModel(reader);
    // A section without a model key gives NoGun, Empty and no shot.
    EXPECT_EQ(gun.model, T::NoGun);
    EXPECT_EQ(gun.state, G::Empty);
    EXPECT_EQ(FireGun(gun), 0);
    // A number the table does not hold: no gun to fire, nothing read past
    // the table.
    reader.SelectSection("Far");
    gun.ParseModel(reader);
    // Model 40 is kept but gets no ammunition and stays Empty; even forced to Ready it fires
    // nothing, and Update throws nothing.
    EXPECT_EQ(gun.model, 40);
    EXPECT_EQ(gun.ammunition, 0);
    EXPECT_EQ(gun.state, G::Empty);
    gun.state = G::Ready;
    EXPECT_EQ(FireGun(gun), 0);
    gun.Update(owner->Node(), &engine);
    EXPECT_TRUE(shots.empty());
}

TEST_F(GunTest, APrototypePictureIsTakenAndGivenBack)
{
    const std::string name = fg::GunFixture(2).imagename;
    {
        auto gun = GunOf(2);
        EXPECT_NE(Prototype(2).picture, nullptr);
        // Each gun of model 2 takes one use of its picture; both gone, the count is 0.
        EXPECT_EQ(ImageLibrary().UseCount(name.c_str()), 1);
        auto second = GunOf(2);
        EXPECT_EQ(ImageLibrary().UseCount(name.c_str()), 2);
    }
    EXPECT_EQ(ImageLibrary().UseCount(name.c_str()), 0);
    // Model 14 takes none; its picture is none.
    auto none = GunOf(14);
    EXPECT_EQ(Prototype(14).picture, nullptr);
    // Model 14 never takes its picture: the count is -1, not the 0 of a released one.
    EXPECT_EQ(ImageLibrary().UseCount(fg::GunFixture(14).imagename.c_str()), -1);
}

// --- the panel -------------------------------------------------------------

class GunPanelTest : public GunTest, public shiptest::PanelDrawing {
protected:
    void SetUp() override
    {
        GunTest::SetUp();
        // The panel is opened after the gun setup and closed before its teardown.
        StartPanel();
    }
    void TearDown() override
    {
        StopPanel();
        GunTest::TearDown();
    }
};

TEST_F(GunPanelTest, TheAmmunitionInItsFont)
{
    const struct {
        std::int32_t model;
        std::int32_t ammunition;
        const char* text;
        bool highlight;
    } cases[] = {
        {6, 51, "51", false},  // above 50: the normal font
        {6, 50, "50", true},   // 50 and below: the highlight font
        {9, 1, "1", true},
        {9, 0, "----", true},  // empty
        {9, -3, "----", true},
        {14, 0, "----", true}, // no gun
        {15, 0, "----", true}, // never set
        {3, 1, "\x9d\x8d\x85\x90", false}, // an energy gun, whatever its rounds
        {0, 0, "\x9d\x8d\x85\x90", false},
    };
    // Above 50 rounds the count is in the normal font, 50 and below in the highlight font; empty,
    // negative, no gun and not set show "----"; energy guns show one fixed text in the normal
    // font.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.ammunition);
        auto gun = std::make_unique<G>(owner);
        // A new gun is already GunNotSet, so SetModel is skipped for it.
        if (c.model != T::GunNotSet)
            gun->SetModel(c.model);
        gun->ammunition = c.ammunition;
        const Ink ink = Draw([&](Canvas& canvas) { gun->DrawAmmo(canvas); });
        // The advance equal to the text's width in the expected font checks text and font
        // together.
        EXPECT_EQ(ink.advance, Width(c.text, c.highlight ? G::HighlightFont : G::NormalFont));
        EXPECT_EQ(ink.normal > 0, !c.highlight);
        EXPECT_EQ(ink.highlight > 0, c.highlight);
        // The normal font is back afterwards.
        EXPECT_EQ(Draw([](Canvas& canvas) { canvas.PrintText("8"); }).highlight, 0);
    }
}

TEST_F(GunPanelTest, StateTextsInTheHighlightFontForStatesOneToFour)
{
    auto gun = GunOf(6);
    for (std::int32_t state = 0; state <= 6; ++state) {
        SCOPED_TRACE(state);
        gun->state = state;
        const Ink ink = Draw([&](Canvas& c) { gun->DrawStateShort(c); });
        const bool high = state >= 1 && state <= 4;
        const std::string text = state <= 5 ? fg::GunStateShort(state) : "???";
        EXPECT_EQ(ink.advance, Width(text.c_str(), high ? G::HighlightFont : G::NormalFont));
        EXPECT_EQ(ink.normal > 0, !high);
        EXPECT_EQ(ink.highlight > 0, high);
    }
    gun->state = 0;
    EXPECT_EQ(Draw([&](Canvas& c) { gun->DrawShortName(c); }).advance,
              Width(fg::GunFixture(6).shortname.c_str(), G::NormalFont));
    EXPECT_EQ(Draw([&](Canvas& c) { gun->DrawLongName(c); }).advance,
              Width(fg::GunFixture(6).longname.c_str(), G::NormalFont));
}

TEST_F(GunPanelTest, TheInfoPanelShowsPictureNameAndState)
{
    auto gun = GunOf(2);
    gun->state = G::Defect;
    Draw([&](Canvas& c) { gun->DrawInfo(c); });
    // The picture at ((160 - 48) / 2, 80 / 4) = (56, 20), seen below the
    // text lines (to row 37), and on the picture its gun's look.
    const fg::Picture16 picture = fg::WeaponPictureOf(fg::WeaponKind::Gun, 2);
    // Picture rows from 38 on, below the text lines, are compared; the picture of model 5 must not
    // be found there.
    EXPECT_TRUE(ShowsPicture(picture, 56, 20, 38));
    EXPECT_FALSE(ShowsPicture(fg::WeaponPictureOf(fg::WeaponKind::Gun, 5), 56, 20, 38));
    // The long name centred on line 10 in the normal font, the state on
    // line 20 in the highlight font (a defect), drawn over the picture.
    int normalRows = 0, highRows = 0;
    for (int y = 10; y < 18; ++y)
        for (int x = 0; x < W; ++x)
            normalRows += Pixel(x, y) == fg::FontColourA ? 1 : 0;
    for (int y = 20; y < 28; ++y)
        for (int x = 0; x < W; ++x)
            highRows += Pixel(x, y) == fg::FontColourB ? 1 : 0;
    EXPECT_GT(normalRows, 0);
    EXPECT_GT(highRows, 0);
    // Every highlight pixel lies in rows 20 to 27, so only the state text uses that font.
    EXPECT_EQ(Count(fg::FontColourB), highRows);
    // Ready: the state text in the normal font.
    gun->state = G::Ready;
    Draw([&](Canvas& c) { gun->DrawInfo(c); });
    EXPECT_EQ(Count(fg::FontColourB), 0);
    // Model 14: its texts, no picture.
    auto none = GunOf(14);
    Draw([&](Canvas& c) { none->DrawInfo(c); });
    // With model 14 every pixel from row 38 down stays blank: no picture is drawn.
    EXPECT_EQ(Count(0, 38, H), W * (H - 38));
    EXPECT_GT(Count(fg::FontColourB), 0); // state 4, empty
}

} // namespace

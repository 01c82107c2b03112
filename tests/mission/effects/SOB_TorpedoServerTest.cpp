// The torpedo server: its variant table as torpedo.des gives it, its pool of
// 8 and the launch.
#include "engine3d/model/Object_3D.h"
#include "mission/effects/FreeStack.h"
#include "mission/sound/SoundVoice.h"
#include "mission/world/ObjectGrid.h"
#include "tests/mission/torpedoes/TorpedoTestSupport.h"
#include "tests/mission/world/GridProbe.h"
#include "tests/support/ExitCapture.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

using torpedotest::TestObject;
using torpedotest::TorpedoTest;

const Vector North(0.0f, 1.0f, 0.0f);

// The fixture adds nothing: MakeTorpedoes, Launch, LaunchRecord, MakeTarget, Owner and Step all
// come from TorpedoTest.
class SOB_TorpedoServerTest : public TorpedoTest {};

TEST_F(SOB_TorpedoServerTest, TheDemoFileGivesTwentyTwoTypesWithTheirModels)
{
    MakeTorpedoes(false);
    ASSERT_EQ(Torpedoes().VariantCount(), 22);
    EXPECT_EQ(Torpedoes().Pool().Capacity(), 8);
    EXPECT_EQ(Torpedoes().Pool().FreeCount(), 8);
    for (std::int32_t i = 0; i < 8; ++i) {
        const SOB_Torpedo& t = Torpedoes().Pool().Object(i);
        EXPECT_EQ(t.parkable, 0);
        EXPECT_EQ(t.kind, ScenarioObject::KindTorpedo);
        EXPECT_EQ(t.party, ScenarioObject::NoParty);
        EXPECT_EQ(t.server, &Torpedoes().Pool().Stack());
        EXPECT_EQ(t.defense.KineticCount(), 1);
        EXPECT_EQ(t.defense.ShockCount(), 1);
        EXPECT_EQ(t.Node().GetModel(), nullptr) << "no model of its own";
    }
    for (std::int32_t i = 0; i < 22; ++i) {
        const SOB_TorpedoServer::Variant& v = *Torpedoes().VariantAt(i);
        ASSERT_NE(v.model, nullptr) << "type " << i + 61;
        // A body of half length 80-96 (heavy types 120) along +y.
        EXPECT_GE(v.model->Box().max.y, 80.0f);
        // min.y equal to -max.y means each body is centred on its origin along y.
        EXPECT_FLOAT_EQ(v.model->Box().min.y, -v.model->Box().max.y);
        // A closed body facing outward: every corner's normal points away
        // from the centre.
        for (std::int32_t k = 0; k < v.model->Positions().Count(); ++k) {
            Vector p;
            v.model->Positions().Get(k, p);
            EXPECT_GT(Dot(v.model->VertexNormal(k), p), 0.0f) << "type " << i + 61 << " corner " << k;
        }
    }
    // Different pointers for types 61 and 62 show that each type loads its own model rather than
    // sharing one.
    EXPECT_NE(Torpedoes().VariantAt(0)->model, Torpedoes().VariantAt(1)->model) << "a model each";
    // Type 68 as written: Agility 1.0 stored halved, Level 4 x 500, the
    // climbing angles of -30 and 30 degrees in radians, the sensor's range
    // 40 x 32.
    const SOB_TorpedoServer::Variant& v = *Torpedoes().VariantAt(68 - 61);
    EXPECT_FLOAT_EQ(v.agility, 0.5f);
    EXPECT_FLOAT_EQ(v.noise, 2000.0f);
    EXPECT_NEAR(v.minClimbingAngle, -0.5235988f, 1e-6f);
    EXPECT_NEAR(v.maxClimbingAngle, 0.5235988f, 1e-6f);
    EXPECT_FLOAT_EQ(v.lifeTime, 8.0f);
    EXPECT_FLOAT_EQ(v.range, 12000.0f);
    EXPECT_FLOAT_EQ(v.kinematics.maxVelocity, 1600.0f);
    EXPECT_FLOAT_EQ(v.kinematics.maxAccel, 900.0f);
    EXPECT_FLOAT_EQ(v.kinematics.friction[1], 0.1f);
    EXPECT_EQ(v.sensor.kind, OrderSensor::Decoy);
    EXPECT_FLOAT_EQ(v.sensor.range, 1280.0f);
    EXPECT_FLOAT_EQ(v.influenceProbability, 0.6f);
    EXPECT_EQ(v.defense.Kinetic(0).maximum, 20);
    EXPECT_EQ(v.offense.kineticStrength, 300);
    EXPECT_EQ(Torpedoes().VariantAt(61 - 61)->sensor.kind, OrderSensor::Off);
}

TEST_F(SOB_TorpedoServerTest, TheModelIsScaledInTheCollectionAndMissingKeysRepeatThePreviousValue)
{
    fixturegen::EffectFile file = fixturegen::TorpedoFile();
    // Type 64 at twice the size; its Agility left out (the previous float
    // read, VelocityDecrease 0.2, is read again and halved).
    fixturegen::SetKey(file, "Size3", "Scale", "2.0");
    fixturegen::RemoveKey(file, "Kinematics3", "Agility");
    // Type 65 without its Noise section.
    fixturegen::RemoveSection(file, "Noise4");
    WriteFile(fixturegen::kTorpedoFile, file);
    MakeTorpedoes(false);
    const SOB_TorpedoServer::Variant& v = *Torpedoes().VariantAt(3);
    EXPECT_FLOAT_EQ(v.sizeScale, 2.0f);
    // The comparison uses type 61's box as the unscaled length of type 64, so the doubled Scale
    // must show as exactly twice that max.y.
    EXPECT_FLOAT_EQ(v.model->Box().max.y, 2.0f * Torpedoes().VariantAt(0)->model->Box().max.y);
    // The repeated VelocityDecrease of 0.2 goes through the same halving as a written Agility: 0.2
    // / 2 = 0.1.
    EXPECT_FLOAT_EQ(v.agility, 0.1f);
    // Without Noise4 the selection fails and Collision4 stays current: its
    // Level is missing there too, so the last float read (RadiusScale 1.0)
    // is read again.
    EXPECT_FLOAT_EQ(Torpedoes().VariantAt(4)->noise, 500.0f);
}

TEST_F(SOB_TorpedoServerTest, ADescriptionCutShortIsNamedWithTheMotionItLacks)
{
    const std::string whole = fixturegen::EffectText(fixturegen::TorpedoFile());
    struct Case {
        const char* before; // the file is cut where this text begins
        size_t keep;        // ... and keeps so many bytes of it
        const char* console;
    } const cases[] = {
        {"[Cluster0]", 0, "FILE SIZE ERROR: vfx\\sobjects\\torpedo.des ERRNO: 22\n"},
        {"[Cluster21]", 18, "FILE KEY ERROR: vfx\\sobjects\\torpedo.des [Kinematics0]\n"},
        {"[Kinematics6]", 0, "FILE KEY ERROR: vfx\\sobjects\\torpedo.des [Kinematics6]\n"},
        {"[Kinematics21]", 22, "FILE KEY ERROR: vfx\\sobjects\\torpedo.des [Kinematics21] LifeTime\n"},
    };
    for (const Case& c : cases) {
        // With keep 0 the file ends just before the named header, so that section is missing; a
        // positive keep leaves the header and part of what follows it.
        const size_t at = whole.find(c.before);
        ASSERT_NE(at, std::string::npos) << c.before;
        testsupport::ScratchDirectory::WriteText("vfx/sobjects/torpedo.des", whole.substr(0, at + c.keep));
        // The load is run so that an exit is caught; the captured console line names the file and,
        // where one applies, the section and key that could not be read.
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([this] { MakeTorpedoes(false); });
        EXPECT_TRUE(out.exited) << c.console;
        EXPECT_EQ(out.console, c.console);
        // The objects and scenario left by the interrupted load are dropped, so that each case
        // starts its load afresh.
        objects.clear();
        scenario.reset();
    }
}

TEST_F(SOB_TorpedoServerTest, AModelTheCollectionDoesNotHaveLeavesTheTypeWithoutOne)
{
    fixturegen::EffectFile file = fixturegen::TorpedoFile();
    fixturegen::SetKey(file, "Cluster0", "Name", "nothere.mod");
    WriteFile(fixturegen::kTorpedoFile, file);
    MakeTorpedoes(false);
    // A model name the collection lacks leaves only that variant without a model; the next type
    // still has its own.
    EXPECT_EQ(Torpedoes().VariantAt(0)->model, nullptr);
    EXPECT_NE(Torpedoes().VariantAt(1)->model, nullptr);
    // It runs all the same, its nose and tail at its position.
    SOB_Torpedo& t = Launch(61, {5000.0f, 5000.0f, 1500.0f}, North, nullptr);
    EXPECT_EQ(t.Node().GetModel(), nullptr);
    for (int i = 0; i < 60; ++i)
        Step(t);
    EXPECT_EQ(t.state, ScenarioObject::Alive);
    EXPECT_GT(t.Node().position.y, 5500.0f);
}

TEST_F(SOB_TorpedoServerTest, ALaunchPlacesTheTorpedoAndCopiesItsType)
{
    MakeTorpedoes(false);
    TestObject& target = MakeTarget({5000.0f, 9000.0f, 1500.0f});
    Owner().party = 4;
    const Vector from(5000.0f, 5000.0f, 1500.0f);
    // Facing north-west and a little up, moving north at 300.
    const Vector direction(-1.0f, 1.0f, 0.5f);
    TorpedoLaunch l = LaunchRecord(66, from, direction, 0.0f, &target, &Owner());
    l.velocity = Vector(0.0f, 300.0f, 0.0f);
    ASSERT_EQ(Torpedoes().Launch(l), 1);
    SOB_Torpedo& t = *Torpedoes().LastLaunchedTorpedo();
    EXPECT_EQ(Torpedoes().LastLaunched(), &t);
    EXPECT_EQ(t.state, ScenarioObject::Alive);
    EXPECT_EQ(t.subKind, 66);
    EXPECT_EQ(t.kind, ScenarioObject::KindTorpedo);
    EXPECT_EQ(t.party, 4) << "the launcher's party";
    EXPECT_EQ(t.launcher, &Owner());
    EXPECT_EQ(t.Originator(), &Owner());
    EXPECT_FLOAT_EQ(t.Node().position.y, 5000.0f);
    EXPECT_FLOAT_EQ(t.Node().velocity.y, 300.0f);
    EXPECT_FLOAT_EQ(t.Node().speed, 300.0f);
    EXPECT_NEAR(t.Node().heading.value, 0.25f * objecttest::Pi, 1e-6f);
    EXPECT_NEAR(t.Node().pitch.value, std::atan2(0.5f, std::sqrt(2.0f)), 1e-6f);
    EXPECT_FLOAT_EQ(t.Node().roll.value, 0.0f);
    // Variant 5 is type 66; the node points at that variant's model, not at a copy.
    EXPECT_EQ(t.Node().GetModel(), Torpedoes().VariantAt(5)->model) << "the shared model";
    EXPECT_EQ(t.Node().shadingMode, 1);
    EXPECT_FLOAT_EQ(t.currentFactor, 1.0f);
    EXPECT_FLOAT_EQ(t.sinkFactor, 0.0f);
    // Lifetime 12, maximum velocity 1200, noise 2000 and kinetic shield 20 are type 66's values
    // from the demo file.
    EXPECT_FLOAT_EQ(t.lifetime, 12.0f);
    EXPECT_FLOAT_EQ(t.kinematics.maxVelocity, 1200.0f);
    EXPECT_FLOAT_EQ(t.noise, 2000.0f);
    EXPECT_EQ(t.defense.Kinetic(0).strength, 20);
    EXPECT_EQ(t.sensor.owner, &t);
    EXPECT_EQ(t.lock.owner, &t);
    EXPECT_EQ(t.lock.target, &target);
    EXPECT_TRUE(target.torpedoLockers.Contains(&t));
    EXPECT_EQ(t.StateRecord().code, SOB_Torpedo::Starting);
    // The running sound: sample 4, looping, priority 3.
    EXPECT_EQ(t.voice->sampleNumber, SOB_Torpedo::RunningSample);
    EXPECT_EQ(t.voice->state, SoundVoice::StartRequested);
    EXPECT_EQ(t.inGrid, 1);
}

TEST_F(SOB_TorpedoServerTest, TypesThatRunWithoutATargetLockNone)
{
    MakeTorpedoes(false);
    TestObject& target = MakeTarget({5000.0f, 9000.0f, 1500.0f});
    const Vector from(5000.0f, 5000.0f, 1500.0f);
    struct Case {
        std::int32_t type;
        bool locks;
    };
    // Only types 63, 79 and 68 lock here; the others launch with a null lock target and do not
    // enter the target's list.
    for (const Case c : {Case{61, false}, Case{62, false}, Case{63, true}, Case{77, false}, Case{78, false},
                         Case{79, true}, Case{82, false}, Case{68, true}}) {
        SOB_Torpedo& t = Launch(c.type, from, North, &target);
        EXPECT_EQ(t.lock.target, c.locks ? &target : nullptr) << c.type;
        EXPECT_EQ(target.torpedoLockers.Contains(&t), c.locks) << c.type;
    }
}

TEST_F(SOB_TorpedoServerTest, ANinthLaunchIsRefusedAndTheLastLaunchedIsNone)
{
    MakeTorpedoes(false);
    const Vector from(5000.0f, 5000.0f, 1500.0f);
    EXPECT_EQ(Torpedoes().LastLaunched(), nullptr) << "none at start";
    // Eight launches use up the pool of 8.
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(Torpedoes().Launch(LaunchRecord(61, from, North, 300.0f, nullptr, &Owner())), 1) << i;
    EXPECT_NE(Torpedoes().LastLaunched(), nullptr);
    EXPECT_EQ(Torpedoes().Pool().FreeCount(), 0);
    // The refused ninth launch returns 0 and clears LastLaunched rather than leaving the eighth
    // torpedo there.
    EXPECT_EQ(Torpedoes().Launch(LaunchRecord(61, from, North, 300.0f, nullptr, &Owner())), 0);
    EXPECT_EQ(Torpedoes().LastLaunched(), nullptr);
}

// A world that holds all the objects it can refuses the torpedo: it goes
// back to the pool at once, and the launch is refused like one from an
// empty pool.
TEST_F(SOB_TorpedoServerTest, ALaunchIntoAFullWorldIsRefused)
{
    MakeTorpedoes(false);
    const Vector from(5000.0f, 5000.0f, 1500.0f);
    // One torpedo is launched before the grid fills, which is why seven stay free after the
    // refusal.
    ASSERT_EQ(Torpedoes().Launch(LaunchRecord(61, from, North, 300.0f, nullptr, &Owner())), 1);
    ObjectGrid& grid = *scenario->Grid();
    std::vector<std::unique_ptr<gridtest::Probe>> fill;
    // Probes of 320 by 320 enter until EnterWorld returns 0; the 4096 bound ends the test if the
    // grid never fills.
    for (;;) {
        fill.push_back(std::make_unique<gridtest::Probe>(320.0f, 320.0f));
        if (fill.back()->EnterWorld(grid) == 0)
            break;
        ASSERT_LT(fill.size(), 4096u);
    }
    // The count is taken once the grid is full; the refused launch must leave it unchanged, so the
    // torpedo never stays in the grid.
    const std::int32_t population = grid.ObjectCount();

    EXPECT_EQ(Torpedoes().Launch(LaunchRecord(61, from, North, 300.0f, nullptr, &Owner())), 0);
    EXPECT_EQ(Torpedoes().LastLaunched(), nullptr);
    EXPECT_EQ(Torpedoes().Pool().FreeCount(), 7) << "the refused torpedo is back";
    EXPECT_EQ(grid.ObjectCount(), population);
}

TEST_F(SOB_TorpedoServerTest, TypesOutside61To82AreRefusedWithoutTakingFromThePool)
{
    MakeTorpedoes(false);
    const Vector from(5000.0f, 5000.0f, 1500.0f);
    // Type 82, the top of the range, is accepted; the types 0, 60, 83 and -1 below are refused
    // while the free count stays at 7.
    ASSERT_EQ(Torpedoes().Launch(LaunchRecord(82, from, North, 300.0f, nullptr, &Owner())), 1);
    for (std::int32_t type : {0, 60, 83, -1}) {
        EXPECT_EQ(Torpedoes().Launch(LaunchRecord(type, from, North, 300.0f, nullptr, &Owner())), 0) << type;
        EXPECT_EQ(Torpedoes().LastLaunched(), nullptr);
        EXPECT_EQ(Torpedoes().Pool().FreeCount(), 7);
    }
}

TEST_F(SOB_TorpedoServerTest, ATypeWithoutAClusterIsRefused)
{
    // A file of 10 types: 71 and later have no variant to read.
    fixturegen::EffectFile file = fixturegen::TorpedoFile();
    // Without Cluster10 the count of variants stops at 10 (types 61 to 70).
    fixturegen::RemoveSection(file, "Cluster10");
    WriteFile(fixturegen::kTorpedoFile, file);
    MakeTorpedoes(false);
    EXPECT_EQ(Torpedoes().VariantCount(), 10);
    const Vector from(5000.0f, 5000.0f, 1500.0f);
    // Type 70 is variant 9, the last one read; type 71 has no variant.
    EXPECT_EQ(Torpedoes().Launch(LaunchRecord(70, from, North, 300.0f, nullptr, &Owner())), 1);
    EXPECT_EQ(Torpedoes().Launch(LaunchRecord(71, from, North, 300.0f, nullptr, &Owner())), 0);
    EXPECT_EQ(Torpedoes().LastLaunched(), nullptr);
    EXPECT_EQ(Torpedoes().Pool().FreeCount(), 7);
}

TEST_F(SOB_TorpedoServerTest, ADeadTorpedoComesBackWithoutItsModelAndIsLaunchedAgainFirst)
{
    MakeTorpedoes(false);
    TestObject& target = MakeTarget({5000.0f, 9000.0f, 1500.0f});
    const Vector from(5000.0f, 5000.0f, 1500.0f);
    SOB_Torpedo& a = Launch(63, from, North, &target);
    // A second torpedo stays out of the pool, so the one handed out after a's death can only be a
    // if the pool reuses the latest freed object.
    Launch(61, from, North, nullptr);
    Object_3D* shared = a.Node().GetModel();
    // Dying gives back the shared model, drops the lock, stops the running sound and returns the
    // torpedo to the pool.
    a.Die();
    EXPECT_EQ(a.state, ScenarioObject::Destroyed);
    EXPECT_EQ(a.Node().GetModel(), nullptr) << "the shared model given back";
    EXPECT_EQ(shared, Torpedoes().VariantAt(2)->model) << "and not destroyed";
    EXPECT_EQ(a.lock.target, nullptr);
    EXPECT_FALSE(target.torpedoLockers.Contains(&a));
    EXPECT_NE(a.voice->state, SoundVoice::Playing);
    EXPECT_EQ(Torpedoes().Pool().FreeCount(), 7);
    SOB_Torpedo& b = Launch(72, from, North, &target);
    // The pool hands the freed torpedo out again first, and the relaunch gives it type 72's model.
    EXPECT_EQ(&b, &a);
    EXPECT_EQ(b.Node().GetModel(), Torpedoes().VariantAt(72 - 61)->model);
}

TEST_F(SOB_TorpedoServerTest, AFullListOfTorpedoLockersRefusesTheLock)
{
    MakeTorpedoes(false);
    TestObject& target = MakeTarget({5000.0f, 9000.0f, 1500.0f});
    // With room for one locker, the second launch at the same target finds the list full.
    target.torpedoLockers.SetCapacity(1);
    const Vector from(5000.0f, 5000.0f, 1500.0f);
    SOB_Torpedo& first = Launch(63, from, North, &target);
    SOB_Torpedo& second = Launch(63, from, North, &target);
    EXPECT_EQ(first.lock.target, &target);
    EXPECT_EQ(second.lock.target, nullptr) << "launched all the same";
    EXPECT_EQ(second.state, ScenarioObject::Alive);
}

} // namespace

// The effect servers: their pools, their variant tables as the description
// files give them, and the spawn entry points.
#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "mission/effects/FreeStack.h"
#include "mission/world/CollisionTypeTable.h"
#include "tests/mission/effects/EffectTestSupport.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/ScratchDirectory.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace {

using effecttest::EffectTest;

class EffectServerTest : public EffectTest {};

TEST_F(EffectServerTest, TheDemoFilesGiveEveryVariantAndFullPools)
{
    MakeEffects();
    EXPECT_EQ(Explosions().VariantCount(), 27);
    EXPECT_EQ(Shots().VariantCount(), 9);
    EXPECT_EQ(Debris().VariantCount(), 23);
    EXPECT_EQ(Bubbles().VariantCount(), 1);
    EXPECT_EQ(Explosions().Pool().FreeCount(), 64);
    EXPECT_EQ(Shots().Pool().FreeCount(), 64);
    EXPECT_EQ(Debris().Pool().FreeCount(), 32);
    EXPECT_EQ(Bubbles().Pool().FreeCount(), 32);
    for (std::int32_t i = 0; i < 64; ++i) {
        const SOB_Explosion& e = Explosions().Pool().Object(i);
        EXPECT_EQ(e.parkable, 0);
        EXPECT_EQ(e.kind, ScenarioObject::KindExplosion);
        EXPECT_EQ(e.party, ScenarioObject::NoParty);
        EXPECT_EQ(e.server, &Explosions().Pool().Stack());
        EXPECT_EQ(e.defense.KineticCount(), 1);
        EXPECT_NE(e.Node().GetModel(), nullptr);
    }
    // The tables as written: variant 12 (id 22) of the explosions.
    const SOB_ExplosionServer::Variant& v = *Explosions().VariantAt(12);
    EXPECT_EQ(v.defense.Kinetic(0).maximum, 1000);
    EXPECT_EQ(v.offense.kineticStrength, 20);
    EXPECT_EQ(v.offense.shockStrength, 10);
    EXPECT_FLOAT_EQ(v.velocity, 40.0f);
    EXPECT_FLOAT_EQ(v.noise, 1000.0f) << "Level 2 x 500";
    EXPECT_FLOAT_EQ(v.sizeScale, 1.5f) << "a shot's hit on the floor";
    EXPECT_FLOAT_EQ(v.shadowBrightness, 2.0f);
    EXPECT_FLOAT_EQ(v.shadowRange, 600.0f);
    EXPECT_EQ(v.animation.stageCount, 8);
    EXPECT_FLOAT_EQ(Shots().Velocity(1), 2000.0f);
    EXPECT_FLOAT_EQ(Shots().Range(1), 4000.0f);
    EXPECT_FLOAT_EQ(Shots().Velocity(8), 600.0f);
    EXPECT_FLOAT_EQ(Shots().Range(9), 3000.0f);
    EXPECT_FLOAT_EQ(Debris().VariantAt(22)->lift, -0.5f);
    EXPECT_FLOAT_EQ(Bubbles().VariantAt(0)->range, 600.0f);
}

TEST_F(EffectServerTest, A65thExplosionIsRefusedAndTheLastToDieComesBackFirst)
{
    MakeEffects();
    const Vector at(1000.0f, 1000.0f, 900.0f);
    // 62 that wait long, one that burns at once (A) and one after 0.5 s (B).
    for (int i = 0; i < 62; ++i)
        ASSERT_EQ(Explosions().Spawn(at, 100.0f, 10, 3), 1) << i;
    ASSERT_EQ(Explosions().Spawn(at, 0.0f, 11, 3), 1);
    ASSERT_EQ(Explosions().Spawn(at, 0.5f, 12, 3), 1);
    SOB_Explosion* a = LiveExplosions(11).at(0);
    SOB_Explosion* b = LiveExplosions(12).at(0);
    EXPECT_EQ(Explosions().Pool().FreeCount(), 0);
    EXPECT_EQ(Explosions().Spawn(at, 13, 3), 0);
    // A ends within 0.8 s, B within 1.3 s: B died last and comes back first.
    Frames(100);
    EXPECT_EQ(a->state, ScenarioObject::Destroyed);
    EXPECT_EQ(b->state, ScenarioObject::Destroyed);
    EXPECT_EQ(Explosions().Pool().FreeCount(), 2);
    ASSERT_EQ(Explosions().Spawn(at, 14, 3), 1);
    EXPECT_EQ(b->subKind, 14);
    EXPECT_EQ(b->state, ScenarioObject::Alive);
    ASSERT_EQ(Explosions().Spawn(at, 15, 3), 1);
    EXPECT_EQ(a->subKind, 15);
    EXPECT_EQ(Explosions().Spawn(at, 16, 3), 0);
}

TEST_F(EffectServerTest, IdsOutsideAServersRangeAreRefusedWithoutTakingFromThePool)
{
    MakeEffects();
    const Vector at(1000.0f, 1000.0f, 900.0f);
    const Vector ahead(0.0f, 1.0f, 0.0f);
    EXPECT_EQ(Explosions().Spawn(at, 9, 3), 0);
    EXPECT_EQ(Explosions().Spawn(at, 37, 3), 0);
    EXPECT_EQ(Explosions().Pool().FreeCount(), 64);
    EXPECT_EQ(Bubbles().Spawn(at, 36, 3), 0);
    EXPECT_EQ(Bubbles().Spawn(at, 38, 3), 0);
    EXPECT_EQ(Bubbles().Pool().FreeCount(), 32);
    EXPECT_EQ(Bubbles().Spawn(at, 37, 3), 1);
    EXPECT_EQ(Shots().Fire(at, ahead, 0, nullptr, 0), 0);
    EXPECT_EQ(Shots().Fire(at, ahead, 10, nullptr, 0), 0);
    EXPECT_EQ(Debris().Spawn(at, ahead, 10.0f, 37, 3), 0);
    EXPECT_EQ(Debris().Spawn(at, ahead, 10.0f, 61, 3), 0);
    EXPECT_EQ(Shots().Pool().FreeCount(), 64);
    EXPECT_EQ(Debris().Pool().FreeCount(), 32);
}

TEST_F(EffectServerTest, SpawnsTakeTheVariantsValuesAndTheCollisionMask)
{
    MakeEffects();
    const Vector at(1000.0f, 2000.0f, 900.0f);
    ASSERT_EQ(Explosions().Spawn(at, 0.0f, 22, 4), 1);
    SOB_Explosion& e = *LiveExplosions(22).at(0);
    EXPECT_EQ(e.kind, ScenarioObject::KindExplosion);
    EXPECT_EQ(e.party, 4);
    EXPECT_EQ(e.collidesWith, ScenarioObject::CollisionTypes().Get(ScenarioObject::KindExplosion));
    EXPECT_EQ(e.defense.Kinetic(0).strength, 1000);
    EXPECT_EQ(e.offense.kineticStrength, 20);
    EXPECT_FLOAT_EQ(e.noise, 1000.0f);
    EXPECT_FLOAT_EQ(e.sizeScale, 1.5f);
    EXPECT_FLOAT_EQ(e.LightSpot().Brightness(), 2.0f);
    EXPECT_FLOAT_EQ(e.LightSpot().Range(), 600.0f);
    EXPECT_FLOAT_EQ(e.Node().position.y, 2000.0f);
    // Moving straight up at the variant's velocity.
    EXPECT_FLOAT_EQ(e.Node().velocity.z, 40.0f);
    EXPECT_EQ(e.grid, scenario->Grid());
}

TEST_F(EffectServerTest, ClusterSectionsAreCountedUpToTheFirstGap)
{
    fixturegen::EffectFile file = fixturegen::ExplosionFile();
    fixturegen::RemoveSection(file, "Cluster5");
    WriteFile(fixturegen::kExplosionFile, file);
    MakeEffects();
    EXPECT_EQ(Explosions().VariantCount(), 5);
    // Ids 10-14 exist; 15 and 16 (the section Cluster6 is ignored) do not,
    // and their spawns leave the pool alone.
    const Vector at(1000.0f, 1000.0f, 900.0f);
    EXPECT_EQ(Explosions().Spawn(at, 14, 3), 1);
    EXPECT_EQ(Explosions().Spawn(at, 15, 3), 0);
    EXPECT_EQ(Explosions().Spawn(at, 16, 3), 0);
    EXPECT_EQ(Explosions().SpawnScaled(at, 0.0f, 100.0f, 16, 3), 0);
    EXPECT_EQ(Explosions().Pool().FreeCount(), 63);
}

TEST_F(EffectServerTest, AMissingSectionLeavesThePreviousOneCurrent)
{
    fixturegen::EffectFile file = fixturegen::ExplosionFile();
    // Shadow3 missing: Brightness and Range are looked up in Size3, which
    // has neither: both repeat the float read last, Size3's Scale.
    fixturegen::RemoveSection(file, "Shadow3");
    // Shadow4 missing, Size4 with its own Brightness and Range.
    fixturegen::RemoveSection(file, "Shadow4");
    fixturegen::SetKey(file, "Size4", "Brightness", "-1.5");
    fixturegen::SetKey(file, "Size4", "Range", "777");
    // A missing key of a present section: Velocity of Kinematics5 repeats
    // LifeTime, the float read just before.
    fixturegen::RemoveKey(file, "Kinematics5", "Velocity");
    fixturegen::SetKey(file, "Kinematics5", "LifeTime", "2.5");
    fixturegen::SetKey(file, "Noise6", "Level", "3");
    WriteFile(fixturegen::kExplosionFile, file);
    MakeEffects();
    const SOB_ExplosionServer::Variant& v3 = *Explosions().VariantAt(3);
    EXPECT_FLOAT_EQ(v3.shadowBrightness, 2.0f) << "Size3's Scale";
    EXPECT_FLOAT_EQ(v3.shadowRange, 2.0f);
    const SOB_ExplosionServer::Variant& v4 = *Explosions().VariantAt(4);
    EXPECT_FLOAT_EQ(v4.shadowBrightness, -1.5f);
    EXPECT_FLOAT_EQ(v4.shadowRange, 777.0f);
    EXPECT_FLOAT_EQ(Explosions().VariantAt(5)->velocity, 2.5f);
    EXPECT_FLOAT_EQ(Explosions().VariantAt(6)->noise, 1500.0f);
}

TEST_F(EffectServerTest, AFileThatDoesNotLoadEndsTheMissionNamingIt)
{
    // Read as empty, the shot server had no variant and the guns fired
    // nothing that could hit; every server reads its file the same way.
    enum Damage { Missing, Directory, LongLine };
    struct Case {
        Damage damage;
        const char* console;
    } const cases[] = {
        {Missing, "FILE OPEN ERROR: vfx\\sobjects\\shoot.des ERRNO: 2\n"},
        {Directory, "FILE OPEN ERROR: vfx\\sobjects\\shoot.des ERRNO: 13\n"},
        // No description: a line longer than its 250 bytes.
        {LongLine, "FILE SIZE ERROR: vfx\\sobjects\\shoot.des ERRNO: 22\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("vfx/sobjects/shoot.des");
        if (c.damage == Directory)
            std::filesystem::create_directory("vfx/sobjects/shoot.des");
        if (c.damage == LongLine)
            testsupport::ScratchDirectory::WriteText("vfx/sobjects/shoot.des",
                                                     "[Cluster0]\r\nName=" + std::string(300, 'q') + "\r\n");
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([this] { MakeEffects(); });
        EXPECT_TRUE(out.exited) << c.console;
        EXPECT_EQ(out.code, 0);
        EXPECT_EQ(out.console, c.console);
    }
}

TEST_F(EffectServerTest, AFileCutShortIsNamedWithTheSectionOrKeyItLacks)
{
    // Read as whole, a file cut short gave the variants from the cut on the
    // keys of whatever section stayed current: the shots had no animation
    // and the guns fired nothing, and the mission could not be won.
    const std::string whole = fixturegen::EffectText(fixturegen::ShootFile());
    struct Case {
        const char* before; // the file is cut where this text begins
        size_t keep;        // ... and keeps so many bytes of it
        const char* console;
    } const cases[] = {
        {"[Cluster0]", 0, "FILE SIZE ERROR: vfx\\sobjects\\shoot.des ERRNO: 22\n"},
        {"[Cluster5]", 0, "FILE KEY ERROR: vfx\\sobjects\\shoot.des [Anim0]\n"},
        // Cut inside a variant's name ("Nam"): its section stays current
        // where the first variant's sections are gone, and the first key
        // read there names the cut, its section and what it left.
        {"[Cluster5]", 15, "FILE KEY ERROR: vfx\\sobjects\\shoot.des [Cluster5] Nam\n"},
        {"[Defense0]", 0, "FILE KEY ERROR: vfx\\sobjects\\shoot.des [Anim0]\n"},
        {"[Anim3]", 0, "FILE KEY ERROR: vfx\\sobjects\\shoot.des [Anim3]\n"},
        {"[Anim3]", 21, "FILE KEY ERROR: vfx\\sobjects\\shoot.des [Anim3] NumOfStages\n"},
        {"[Anim3]", 24, "FILE KEY ERROR: vfx\\sobjects\\shoot.des [Anim3] Scale\n"},
        // Without its grid the animation's stages are sections of their own.
        {"[Anim8Raster]", 0, "FILE KEY ERROR: vfx\\sobjects\\shoot.des [Anim8Stage0]\n"},
        {"[Anim8Raster]", 18, "FILE KEY ERROR: vfx\\sobjects\\shoot.des [Anim8Raster] X1\n"},
        {"[Anim8Raster]", 27, "FILE KEY ERROR: vfx\\sobjects\\shoot.des [Anim8Raster] Width\n"},
        {"ImgBlockName=fxshot\r\n", 13, "FILE KEY ERROR: vfx\\sobjects\\shoot.des [Anim8Raster] ImgBlockName\n"},
    };
    for (const Case& c : cases) {
        const size_t at = c.before[0] == 'I' ? whole.rfind(c.before) : whole.find(c.before);
        ASSERT_NE(at, std::string::npos) << c.before;
        testsupport::ScratchDirectory::WriteText("vfx/sobjects/shoot.des", whole.substr(0, at + c.keep));
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([this] { MakeEffects(); });
        EXPECT_TRUE(out.exited) << c.console;
        EXPECT_EQ(out.code, 0);
        EXPECT_EQ(out.console, c.console);
        objects.clear();
        scenario.reset();
    }
}

TEST_F(EffectServerTest, AnAnimationInStagesNeedsEachStageTheCountNames)
{
    fixturegen::EffectAnimation animation = fixturegen::ExplosionAnimation();
    animation.raster = false;
    animation.stages = 2;
    animation.points = {{{0, 31, 31, 0}, {0, 0, 31, 31}, 16, 16, "fxexpl"},
                        {{32, 63, 63, 32}, {0, 0, 31, 31}, 48, 16, "fxexpl"}};
    struct Case {
        const char* change;
        const char* console; // empty: the file is read
    } const cases[] = {
        {"", ""},
        {"no stage 1", "FILE KEY ERROR: vfx\\sobjects\\bubble.des [Anim0Stage1]\n"},
        {"no Y3", "FILE KEY ERROR: vfx\\sobjects\\bubble.des [Anim0Stage1] Y3\n"},
        {"no block", "FILE KEY ERROR: vfx\\sobjects\\bubble.des [Anim0Stage1] ImgBlockName\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        fixturegen::EffectFile file = fixturegen::BubbleFile();
        fixturegen::RemoveSection(file, "Anim0");
        fixturegen::RemoveSection(file, "Anim0Raster");
        for (const fixturegen::EffectSection& section : fixturegen::AnimationSections(0, animation))
            file.push_back(section);
        const std::string change = c.change;
        if (change == "no stage 1")
            fixturegen::RemoveSection(file, "Anim0Stage1");
        if (change == "no Y3")
            fixturegen::RemoveKey(file, "Anim0Stage1", "Y3");
        if (change == "no block")
            fixturegen::SetKey(file, "Anim0Stage1", "ImgBlockName", "");
        WriteFile(fixturegen::kBubbleFile, file);
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([this] { MakeEffects(); });
        EXPECT_EQ(out.exited, c.console[0] != 0);
        EXPECT_EQ(out.console, c.console);
        if (!out.exited) {
            EXPECT_EQ(Bubbles().VariantAt(0)->animation.stageCount, 2);
            EXPECT_EQ(Bubbles().VariantAt(0)->animation.Stage(1)->px[4], 48);
        }
        objects.clear();
        scenario.reset();
    }
}

// A stage count that no file of the game comes near (below 0, beyond the
// 4096 stages an animation may have, or a number past the integers that the
// reader takes as the largest one) is corrupt: each effect's file names it
// with its section and key. Read as none, the variant was never spawned and
// the mission went on without its explosions, shots or debris.
TEST_F(EffectServerTest, AStageCountPastAnyFilesRangeIsNamed)
{
    struct Case {
        const char* file;
        fixturegen::EffectFile (*make)();
        const char* stages;
        const char* console; // empty: the file is read
    } const cases[] = {
        {fixturegen::kExplosionFile, fixturegen::ExplosionFile, "99999999999999999999",
         "FILE KEY ERROR: vfx\\sobjects\\explosio.des [Anim2] NumOfStages\n"},
        {fixturegen::kExplosionFile, fixturegen::ExplosionFile, "4097",
         "FILE KEY ERROR: vfx\\sobjects\\explosio.des [Anim2] NumOfStages\n"},
        {fixturegen::kExplosionFile, fixturegen::ExplosionFile, "-1",
         "FILE KEY ERROR: vfx\\sobjects\\explosio.des [Anim2] NumOfStages\n"},
        {fixturegen::kExplosionFile, fixturegen::ExplosionFile, "-2147483648",
         "FILE KEY ERROR: vfx\\sobjects\\explosio.des [Anim2] NumOfStages\n"},
        {fixturegen::kExplosionFile, fixturegen::ExplosionFile, "4096", ""},
        {fixturegen::kExplosionFile, fixturegen::ExplosionFile, "0", ""},
        {fixturegen::kDebrisFile, fixturegen::DebrisFile, "2147483647",
         "FILE KEY ERROR: vfx\\sobjects\\debris.des [Anim2] NumOfStages\n"},
        {fixturegen::kShootFile, fixturegen::ShootFile, "0x10000",
         "FILE KEY ERROR: vfx\\sobjects\\shoot.des [Anim2] NumOfStages\n"},
        {fixturegen::kBubbleFile, fixturegen::BubbleFile, "-7",
         "FILE KEY ERROR: vfx\\sobjects\\bubble.des [Anim0] NumOfStages\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.stages);
        fixturegen::EffectFile file = c.make();
        const char* section = c.make == fixturegen::BubbleFile ? "Anim0" : "Anim2";
        fixturegen::SetKey(file, section, "NumOfStages", c.stages);
        WriteFile(c.file, file);
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([this] { MakeEffects(); });
        EXPECT_EQ(out.exited, c.console[0] != 0);
        if (out.exited) {
            EXPECT_EQ(out.code, 0);
        }
        EXPECT_EQ(out.console, c.console);
        objects.clear();
        scenario.reset();
        WriteFile(c.file, c.make());
    }
}

TEST_F(EffectServerTest, VariantsWhoseAnimationCannotRunAreRefused)
{
    fixturegen::EffectFile file = fixturegen::ExplosionFile();
    fixturegen::SetKey(file, "Anim0", "NumOfStages", "0");
    fixturegen::SetKey(file, "Anim1", "DisplayTime", "0");
    WriteFile(fixturegen::kExplosionFile, file);
    fixturegen::EffectFile bubble = fixturegen::BubbleFile();
    fixturegen::SetKey(bubble, "Anim0", "DisplayTime", "-1");
    WriteFile(fixturegen::kBubbleFile, bubble);
    MakeEffects();
    const Vector at(1000.0f, 1000.0f, 900.0f);
    EXPECT_EQ(Explosions().Spawn(at, 10, 3), 0);
    EXPECT_EQ(Explosions().Spawn(at, 11, 3), 0);
    EXPECT_EQ(Explosions().Spawn(at, 12, 3), 1);
    EXPECT_EQ(Bubbles().Spawn(at, 37, 3), 0);
    EXPECT_EQ(Explosions().Pool().FreeCount(), 63);
    EXPECT_EQ(Bubbles().Pool().FreeCount(), 32);
}

TEST_F(EffectServerTest, SpawnScaledSizesTheSpriteAndDoesNotMove)
{
    MakeEffects();
    const Vector at(1000.0f, 1000.0f, 900.0f);
    // The explosion cells are 64 x 64 with the centre at (32, 32): the
    // farthest corner, (0, 0), sqrt(32^2 + 32^2) pixels away.
    const float radius = std::sqrt(2.0f) * 32.0f;
    ASSERT_EQ(Explosions().SpawnScaled(at, 0.0f, 200.0f, 20, 3), 1);
    SOB_Explosion& e = *LiveExplosions(20).at(0);
    EXPECT_NEAR(e.sizeScale, 200.0f / radius, 1e-4f);
    EXPECT_FLOAT_EQ(e.Node().speed, 0.0f);
    // The animation's scale at birth: (0.7 .. 1.3) x the size scale.
    EXPECT_GE(e.animation.scale, 0.7f * e.sizeScale);
    EXPECT_LT(e.animation.scale, 1.3f * e.sizeScale);
    // Explosion 31 is drawn at scale 1.0 whatever size was asked for.
    ASSERT_EQ(Explosions().SpawnScaled(at, 0.0f, 2000.0f, 31, 3), 1);
    EXPECT_EQ(LiveExplosions(31).at(0)->animation.scale, 1.0f);
}

TEST_F(EffectServerTest, SpawnImpactMakesItsCountUntilThePoolRunsEmpty)
{
    MakeEffects();
    ModelNode target, hitter;
    target.SetModel(objecttest::BoxModel({-1000.0f, -1000.0f, -1000.0f}, {1000.0f, 1000.0f, 1000.0f}));
    target.position.Set(5000.0f, 5000.0f, 2000.0f);
    hitter.position.Set(5000.0f, 0.0f, 2000.0f); // south of the target
    hitter.UpdateTransform(0);
    ASSERT_GT(target.radius, 1000.0f);
    Explosions().SpawnImpact(target, hitter, 3, 3);
    std::vector<SOB_Explosion*> live = Live(Explosions().Pool());
    ASSERT_EQ(live.size(), 3u);
    // The spread uses s = 640 (the target's radius is above it): the point P
    // lies 0.6 x the radius south of the centre, raised by 0.15 .. 0.5 of the
    // box top; each explosion within 0.4 s across the hitter's right (x) and
    // up (z) axes, sized 0.05 s .. 0.1 s.
    const float py = 5000.0f - 0.6f * target.radius;
    const float radius = std::sqrt(2.0f) * 32.0f;
    for (SOB_Explosion* e : live) {
        EXPECT_TRUE(e->subKind == 18 || e->subKind == 15 || e->subKind == 10) << e->subKind;
        EXPECT_FLOAT_EQ(e->Node().position.y, py);
        EXPECT_LE(std::fabs(e->Node().position.x - 5000.0f), 0.4f * 640.0f);
        EXPECT_GE(e->Node().position.z, 2000.0f + 0.15f * 1000.0f - 0.4f * 640.0f);
        EXPECT_LE(e->Node().position.z, 2000.0f + 0.5f * 1000.0f + 0.4f * 640.0f);
        EXPECT_GE(e->sizeScale * radius, 0.05f * 640.0f - 0.01f);
        EXPECT_LT(e->sizeScale * radius, 0.1f * 640.0f + 0.01f);
        EXPECT_LT(e->delay, 1.5f);
        EXPECT_EQ(e->party, ScenarioObject::NoParty);
    }
    // Min above max makes none; a pool with 2 left makes 2.
    Explosions().SpawnImpact(target, hitter, 4, 2);
    EXPECT_EQ(Explosions().Pool().FreeCount(), 61);
    while (Explosions().Pool().FreeCount() > 2)
        Explosions().Spawn(target.position, 10, 3);
    Explosions().SpawnImpact(target, hitter, 3, 3);
    EXPECT_EQ(Explosions().Pool().FreeCount(), 0);
}

TEST_F(EffectServerTest, SpawnScatteredLiesWithinTheNodesExtent)
{
    MakeEffects();
    ModelNode node;
    node.SetModel(objecttest::BoxModel({-100.0f, -100.0f, -100.0f}, {100.0f, 100.0f, 100.0f}));
    node.position.Set(3000.0f, 3000.0f, 1000.0f);
    const float b = node.radius, m = node.modelRadius;
    for (int i = 0; i < 20; ++i) {
        SOB_Explosion& e = *NextOut(Explosions().Pool());
        ASSERT_EQ(Explosions().SpawnScattered(node, 13, 2.0f), 1);
        EXPECT_LE(std::fabs(e.Node().position.x - 3000.0f), b / 2.0f);
        EXPECT_LE(std::fabs(e.Node().position.y - 3000.0f), m);
        EXPECT_GE(e.Node().position.z, 1000.0f);
        EXPECT_LT(e.Node().position.z, 1000.0f + 2.0f * m);
        EXPECT_EQ(e.party, ScenarioObject::NoParty);
    }
}

TEST_F(EffectServerTest, SpawnWreckageThrowsAPieceOutward)
{
    MakeEffects();
    const Vector at(2000.0f, 2000.0f, 1500.0f);
    DebrisSpread spread;
    spread.distanceMin = spread.distanceMax = 100.0f;
    spread.headingMin = spread.headingMax = Angle::kPi / 2.0f; // west
    spread.pitchMin = spread.pitchMax = 0.0f;
    // Speeds 0 and 0: the variant's 200 .. 400.
    for (int i = 0; i < 10; ++i) {
        SOB_Debris& piece = *NextOut(Debris().Pool());
        ASSERT_EQ(Debris().SpawnWreckage(at, spread, 38, 3), 1);
        EXPECT_GE(piece.Node().speed, 200.0f);
        EXPECT_LT(piece.Node().speed, 400.0f);
        EXPECT_NEAR(piece.Node().position.x, 1900.0f, 1e-3f);
        EXPECT_NEAR(piece.Node().position.y, 2000.0f, 1e-3f);
        EXPECT_LT(piece.Node().velocity.x, 0.0f);
    }
    // Speeds 100 and 100: exactly 100.
    spread.speedMin = spread.speedMax = 100.0f;
    SOB_Debris& piece = *NextOut(Debris().Pool());
    ASSERT_EQ(Debris().SpawnWreckage(at, spread, 40, 3), 1);
    EXPECT_FLOAT_EQ(piece.Node().speed, 100.0f);
    // An id without a variant draws nothing and spawns nothing.
    const std::uint32_t before = GetRandState();
    EXPECT_EQ(Debris().SpawnWreckage(at, spread, 61, 3), 0);
    EXPECT_EQ(GetRandState(), before);
}

TEST_F(EffectServerTest, ShotVelocityAndRangeOfAnIdWithoutAClusterAreZero)
{
    fixturegen::EffectFile file = fixturegen::ShootFile();
    fixturegen::RemoveSection(file, "Cluster6");
    WriteFile(fixturegen::kShootFile, file);
    MakeEffects();
    EXPECT_EQ(Shots().VariantCount(), 6);
    EXPECT_FLOAT_EQ(Shots().Velocity(6), 2000.0f);
    EXPECT_EQ(Shots().Velocity(7), 0.0f);
    EXPECT_EQ(Shots().Range(9), 0.0f);
    EXPECT_EQ(Shots().Range(0), 0.0f);
    EXPECT_EQ(Shots().Fire(Vector(1000.0f, 1000.0f, 900.0f), Vector(0.0f, 1.0f, 0.0f), 7, nullptr, 0), 0);
    // Without the muzzle look's variant enemy shots show their own look.
    ASSERT_EQ(Shots().Fire(Vector(1000.0f, 1000.0f, 900.0f), Vector(0.0f, 1.0f, 0.0f), 3, nullptr, 0), 1);
    EXPECT_FALSE(Live(Shots().Pool()).at(0)->ShowsMuzzle());
}

TEST_F(EffectServerTest, AFullGridSendsTheEffectBackToItsPool)
{
    MakeEffects();
    // Fill the grid to its limit with test objects.
    ObjectGrid& grid = *scenario->Grid();
    std::vector<std::unique_ptr<objecttest::TestObject>> filler;
    for (;;) {
        filler.push_back(std::make_unique<objecttest::TestObject>());
        filler.back()->Node().position.Set(1000.0f, 1000.0f, 900.0f);
        if (filler.back()->EnterWorld(grid) == 0)
            break;
    }
    EXPECT_EQ(Explosions().Spawn(Vector(1000.0f, 1000.0f, 900.0f), 10, 3), 1);
    EXPECT_EQ(Explosions().Pool().FreeCount(), 64);
    EXPECT_EQ(Explosions().Pool().Object(63).state, ScenarioObject::Destroyed);
    scenario.reset();
}

} // namespace

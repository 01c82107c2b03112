// Trash: the nine pieces of a squadron and their variants, the corner
// pattern, the drift above the floor, the hits and the destruction, and
// the common frame's birth and completion on the kind.
#include "objects/trash/SOB_Trash.h"
#include "objects/trash/SquadronTrash.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/math/Random.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "mission/world/ObjectGrid.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "tests/mission/effects/EffectTestSupport.h"
#include "tests/objects/frame/KindTestSupport.h"
#include "tests/support/ExitCapture.h"
#include "tools/fixturegen/TrashFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fg = fixturegen;

class TrashTest : public effecttest::EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        fg::DataSet trash;
        fg::AddTrash(trash);
        ASSERT_TRUE(trash.WriteTo("."));
        SquadronRegistry::Clear();
        SquadronRegistry::Register(SquadronTrash::Type, &SquadronTrash::Create);
    }
    void TearDown() override
    {
        SquadronRegistry::Clear();
        EffectTest::TearDown();
    }
    // The entries read into a new scenario (over the demo floor when asked)
    // with its effect servers.
    Scenario& Read(const std::string& entries, bool demoFloor = false)
    {
        objects.clear();
        MakeScenario(demoFloor, 0.02f);
        AddEffectServers();
        kindtest::ReadEntries(*scenario, entries);
        return *scenario;
    }
    // Birth conditions checked over frames of 0.1 s.
    void Births(int frames = 3)
    {
        kindtest::CheckBirths(*scenario, frames, 0.1f);
    }
    SOB_Trash& Piece(std::int32_t section, std::int32_t i)
    {
        return *static_cast<SOB_Trash*>(scenario->SquadronOfSection(section)->Member(i));
    }
    std::vector<Vector> Positions(std::int32_t section)
    {
        std::vector<Vector> at;
        for (std::int32_t i = 0; i < SquadronTrash::Pieces; ++i)
            at.push_back(Piece(section, i).Node().position);
        return at;
    }
    float Ground(float x, float y) { return scenario->GetSurface()->Query().GroundHeight(x, y); }
};

// Nine pieces of sub-kinds 98..102, 98..101 whatever the entry says of a
// count; each reads its variant's sections: the shield, the noise as it
// stands (not x 500), the entry's inte and eint not applied.
TEST_F(TrashTest, NinePiecesOfTheFiveVariants)
{
    Read(fg::TrashEntryText(2048, 10, 10, "5", {{"card", "3"}, {"inte", "50"}, {"eint", "200"}}));
    Squadron& squadron = *scenario->SquadronOfSection(2048);
    ASSERT_EQ(squadron.MemberCount(), 9);
    const int subKinds[9] = {98, 99, 100, 101, 102, 98, 99, 100, 101};
    for (std::int32_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        SOB_Trash& piece = Piece(2048, i);
        EXPECT_EQ(piece.kind, ScenarioObject::KindTrash);
        EXPECT_EQ(piece.subKind, subKinds[i]);
        EXPECT_EQ(piece.defense.Kinetic(0).strength, fg::TrashShield(subKinds[i] - 98));
        EXPECT_FLOAT_EQ(piece.noise, fg::trash::NoiseLevel);
        EXPECT_FLOAT_EQ(piece.radiusScale, fg::trash::RadiusScale);
        EXPECT_FLOAT_EQ(piece.sizeScale, fg::trash::SizeScale);
        EXPECT_NE(piece.Node().GetModel(), nullptr);
        EXPECT_EQ(piece.state, ScenarioObject::Unborn);
    }
}

// The pattern: the corners at 336 (15 x 0.7 x 32) about the cell's centre
// with jitter within 7.5, the height from the floor under the squadron's
// point plus hei x 32; the same squadron gives the same pattern each run,
// two squadrons at one point differ.
TEST_F(TrashTest, ThePatternIsTheSquadronsOwn)
{
    const std::string two = fg::TrashEntryText(2048, 10, 10, "5") + fg::TrashEntryText(2049, 10, 10, "5");
    Read(two);
    Births();
    const std::vector<Vector> first = Positions(2048);
    const std::vector<Vector> second = Positions(2049);
    const float cx = 10.5f * 640.0f, cy = 10.5f * 640.0f;
    const float cz = Ground(cx, cy) + 5.0f * 32.0f;
    for (const Vector& p : first) {
        for (const float offset : {p.x - cx, p.y - cy, p.z - cz}) {
            const float rest = std::fabs(offset) > 100.0f ? std::fabs(offset) - 336.0f : offset;
            EXPECT_LE(std::fabs(rest), 7.5f) << offset;
        }
    }
    bool differ = false;
    for (std::size_t i = 0; i < first.size(); ++i)
        differ = differ || first[i].x != second[i].x || first[i].y != second[i].y || first[i].z != second[i].z;
    EXPECT_TRUE(differ);
    // Another run, with the generator elsewhere: the same places.
    SeedRand(4711);
    Read(two);
    Births();
    const std::vector<Vector> again = Positions(2048);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_FLOAT_EQ(again[i].x, first[i].x);
        EXPECT_FLOAT_EQ(again[i].y, first[i].y);
        EXPECT_FLOAT_EQ(again[i].z, first[i].z);
    }
}

// A piece whose drift would take it into the slope stays at the floor plus
// its bounding radius; while free it drifts within 128 of home.
TEST_F(TrashTest, TheDriftKeepsAboveTheFloor)
{
    Read(fg::TrashEntryText(2048, 60, 60, "0"), true);
    Births();
    SOB_Trash& piece = Piece(2048, 0);
    for (int frame = 0; frame < 200; ++frame) {
        // Home deep in the floor: every frame is clamped.
        piece.home.z = Ground(piece.home.x, piece.home.y) - 2000.0f;
        ASSERT_EQ(piece.Update(scenario->Time()), 0);
        const Vector& p = piece.Node().position;
        EXPECT_FLOAT_EQ(p.z, Ground(p.x, p.y) + piece.Node().radius);
        EXPECT_LE(std::hypot(p.x - piece.home.x, p.y - piece.home.y), 128.0f + 0.01f);
        scenario->SetTime(scenario->Time() + 0.02f);
    }
}

// Every frame in which the kinetic shield falls is a hit for the squadron;
// the frame it reaches 0, one explosion (variant 15, 1.3 x the radius) and
// the end. A shock hit alone changes nothing.
TEST_F(TrashTest, HitsAndTheExplosion)
{
    Read(fg::TrashEntryText(2048, 10, 10, "5"));
    Births();
    Squadron& squadron = *scenario->SquadronOfSection(2048);
    SOB_Trash& piece = Piece(2048, 4); // variant 4: 600
    Offense shock;
    shock.shockStrength = 5000;
    piece.defense.TakeHit(0, shock);
    piece.defense.Update();
    EXPECT_EQ(piece.Update(scenario->Time()), 0);
    EXPECT_EQ(squadron.hitCount, 0);

    const int hits[3] = {250, 0, 250};
    for (int k = 0; k < 3; ++k) {
        piece.defense.Kinetic(0).Lose(hits[k]);
        piece.defense.Update();
        EXPECT_EQ(piece.Update(scenario->Time()), 0);
    }
    EXPECT_EQ(squadron.hitCount, 2);
    EXPECT_EQ(scenario->PartyStatistic(0, Scenario::PartyHits), 2);
    piece.defense.Kinetic(0).Lose(100);
    piece.defense.Update();
    EXPECT_EQ(piece.Update(scenario->Time()), 1);
    const Vector at = piece.Node().position;
    const float radius = piece.Node().radius;
    EXPECT_EQ(piece.state, ScenarioObject::Destroyed);
    const std::vector<SOB_Explosion*> blasts = LiveExplosions(SOB_Trash::ExplosionVariant);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(Live(Explosions().Pool()).size(), 1u);
    EXPECT_NEAR(blasts[0]->Node().position.x, at.x, 0.01f);
    EXPECT_NEAR(blasts[0]->Node().position.y, at.y, 0.01f);
    // Its sprite's corner 1.3 radii from its centre: size scale = 1.3 x
    // radius / the variant's animation radius.
    ASSERT_GT(radius, 0.0f);
    const float variantRadius = Explosions().VariantAt(SOB_Trash::ExplosionVariant - 10)->animation.radius;
    EXPECT_NEAR(blasts[0]->sizeScale * variantRadius, 1.3f * radius, 0.01f);
    EXPECT_EQ(squadron.destroyedCount, 1);
}

// A condition that never fires keeps all nine unborn and out of the
// world; once born they are in the grid, parked by sle, and the ninth
// destroyed completes the squadron once.
TEST_F(TrashTest, BirthAndCompletion)
{
    Read(fg::TrashEntryText(2048, 10, 10, "5", {{"bccond1", "47"}, {"bccond2", "47"}}) +
         fg::TrashEntryText(2049, 20, 10, "5", {{"sle", "0"}}));
    Births(5);
    for (std::int32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(Piece(2048, i).state, ScenarioObject::Unborn);
        EXPECT_EQ(Piece(2048, i).inGrid, 0);
        EXPECT_EQ(Piece(2048, i).parkable, 1);
        EXPECT_EQ(Piece(2049, i).state, ScenarioObject::Alive);
        EXPECT_EQ(Piece(2049, i).inGrid, 1);
        EXPECT_EQ(Piece(2049, i).parkable, 0);
        EXPECT_EQ(Piece(2049, i).otherLockers.Capacity(), scenario->AttackerLockCapacity());
    }
    Squadron& squadron = *scenario->SquadronOfSection(2049);
    for (std::int32_t i = 0; i < 9; ++i) {
        Piece(2049, i).defense.Kinetic(0).Lose(100000);
        Piece(2049, i).defense.Update();
        EXPECT_EQ(Piece(2049, i).Update(scenario->Time()), 1);
        EXPECT_EQ(scenario->PartyStatistic(0, Scenario::PartyDestroyed), i == 8 ? 1 : 0);
    }
    EXPECT_TRUE(squadron.AllDestroyed());
}

// A model the collection cannot supply ends with the file layer's open
// error naming it; nothing is born empty.
TEST_F(TrashTest, AMissingModelEndsWithTheOpenError)
{
    fg::EffectFile file = fg::TrashFile();
    fg::SetKey(file, "CLUSTER3", "Name", "nothing.mod");
    WriteFile(fg::kTrashFile, file);
    const testsupport::ExitOutcome out =
        testsupport::RunCapturingExit([&] { Read(fg::TrashEntryText(2048, 10, 10, "5")); });
    EXPECT_TRUE(out.exited);
    EXPECT_NE(out.console.find("FILE OPEN ERROR: vfx\\module\\nothing.mod"), std::string::npos) << out.console;
}

// A member file cut short is named with the first section a piece lacks,
// its animation, before its model is looked for: a model name cut in the
// middle ("tra") named a model file the description never gave.
TEST_F(TrashTest, AMemberFileCutShortIsNamedWithTheAnimationItLacks)
{
    const std::string whole = fg::EffectText(fg::TrashFile());
    struct Case {
        const char* before;
        size_t keep;
        const char* console;
    } const cases[] = {
        {"[CLUSTER3]", 20, "FILE KEY ERROR: vfx\\sobjects\\trash.des [Anim3]\n"},
        {"[Anim4]", 0, "FILE KEY ERROR: vfx\\sobjects\\trash.des [Anim4]\n"},
    };
    for (const Case& c : cases) {
        const size_t at = whole.find(c.before);
        ASSERT_NE(at, std::string::npos) << c.before;
        testsupport::ScratchDirectory::WriteText("vfx/sobjects/trash.des", whole.substr(0, at + c.keep));
        const testsupport::ExitOutcome out =
            testsupport::RunCapturingExit([&] { Read(fg::TrashEntryText(2048, 10, 10, "5")); });
        EXPECT_TRUE(out.exited) << c.console;
        EXPECT_EQ(out.console, c.console);
        objects.clear();
        scenario.reset();
    }
}

} // namespace

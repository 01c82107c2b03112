// The sprite animation: the description's raster and stage modes, the
// scale, the stage timer and what a stage writes into the quad.
#include "mission/effects/AnimationComplex.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/model/PatchPatt_3D.h"
#include "engine3d/texture/TextureMapping.h"
#include "engine3d/texture/Texture_3D.h"
#include "mission/effects/EffectSprite.h"
#include "tests/mission/effects/EffectTestSupport.h"

#include <cmath>

namespace {

using effecttest::EffectTest;
using fixturegen::EffectAnimation;

class AnimationComplexTest : public EffectTest {
protected:
    // Anim0 of the animation, read from a file of its own.
    void Read(const EffectAnimation& a, AnimationComplex& animation)
    {
        fixturegen::EffectFile file;
        for (const auto& s : fixturegen::AnimationSections(0, a))
            file.push_back(s);
        testsupport::ScratchDirectory::WriteText("anim.des", fixturegen::EffectText(file));
        DescriptionReader reader;
        EXPECT_TRUE(reader.Load("anim.des"));
        EXPECT_EQ(animation.ParseDescription(reader, "Anim0"), 1);
    }
    static EffectAnimation Raster(int numInX, int stages = 6)
    {
        EffectAnimation a;
        a.stages = stages;
        a.x1 = 0;
        a.y1 = 0;
        a.width = 64;
        a.height = 32;
        a.numInX = numInX;
        a.block = "fxexpl";
        return a;
    }
};

TEST_F(AnimationComplexTest, RasterRowsEndAtTheColumnCountOrTheBlocksEdge)
{
    struct Case {
        int numInX;
        std::vector<std::pair<int, int>> corners; // first corner of each stage
    } cases[] = {
        // Without a column count the fourth cell of a row is not used: 192 +
        // 64 passes 255.
        {0, {{0, 0}, {64, 0}, {128, 0}, {0, 32}, {64, 32}, {128, 32}}},
        {4, {{0, 0}, {64, 0}, {128, 0}, {192, 0}, {0, 32}, {64, 32}}},
    };
    for (const Case& c : cases) {
        AnimationComplex a;
        Read(Raster(c.numInX), a);
        ASSERT_EQ(a.stageCount, 6);
        for (int i = 0; i < 6; ++i) {
            const AnimationStage& s = *a.Stage(i);
            const auto [x, y] = c.corners[static_cast<size_t>(i)];
            EXPECT_EQ(s.px[0], x) << c.numInX << " stage " << i;
            EXPECT_EQ(s.py[0], y) << c.numInX << " stage " << i;
            // Corners clockwise from the top left, inclusive; the centre
            // half a cell in.
            EXPECT_EQ(s.px[1], x + 63);
            EXPECT_EQ(s.py[2], y + 31);
            EXPECT_EQ(s.px[3], x);
            EXPECT_EQ(s.py[3], y + 31);
            EXPECT_EQ(s.px[4], x + 32);
            EXPECT_EQ(s.py[4], y + 16);
            EXPECT_EQ(s.blockName, "fxexpl");
        }
    }
}

TEST_F(AnimationComplexTest, AnOddWidthCentresAtHalfTheWidthTruncated)
{
    EffectAnimation r = Raster(0, 1);
    r.x1 = 10;
    r.y1 = 20;
    r.width = 5;
    r.height = 7;
    AnimationComplex a;
    Read(r, a);
    EXPECT_EQ(a.Stage(0)->px[4], 12);
    EXPECT_EQ(a.Stage(0)->py[4], 23);
    // The corners: x 10 and 14, y 20 and 26; from the centre (12, 23) each
    // lies 2 pixels away in x and 3 in y: the radius is sqrt(4 + 9).
    EXPECT_EQ(a.Stage(0)->px[1], 14);
    EXPECT_EQ(a.Stage(0)->py[2], 26);
    EXPECT_FLOAT_EQ(a.radius, std::sqrt(13.0f));
}

TEST_F(AnimationComplexTest, StageModeReadsEachStagesPointsAndBlock)
{
    EffectAnimation s;
    s.raster = false;
    s.stages = 2;
    s.scale = "2.0";
    s.points = {{{0, 10, 10, 0}, {0, 0, 20, 20}, 5, 10, "fxshot"}, {{100, 140, 140, 100}, {0, 0, 40, 40}, 120, 20, "fxdebr"}};
    AnimationComplex a;
    Read(s, a);
    ASSERT_EQ(a.stageCount, 2);
    EXPECT_EQ(a.Stage(0)->blockName, "fxshot");
    EXPECT_EQ(a.Stage(1)->blockName, "fxdebr");
    EXPECT_EQ(a.Stage(1)->px[2], 140);
    EXPECT_EQ(a.Stage(1)->py[2], 40);
    EXPECT_NE(a.Stage(0)->texture, nullptr);
    EXPECT_NE(a.Stage(1)->shadeTable, nullptr);
    EXPECT_NE(a.Stage(0)->texture, a.Stage(1)->texture);
    // The radius over both stages: sqrt(20^2 + 20^2) from (120, 20).
    EXPECT_NEAR(a.radius, 28.2843f, 1e-3f);
    // Scale 2: corner 3 of stage 1 at ((140 - 120) x 2, 0, (20 - 40) x 2);
    // its texture coordinate half a texel into pixel (140, 40).
    EXPECT_EQ(a.scale, 2.0f);
    EXPECT_FLOAT_EQ(a.Stage(1)->positions[2].x, 40.0f);
    EXPECT_FLOAT_EQ(a.Stage(1)->positions[2].z, -40.0f);
    EXPECT_EQ(a.Stage(1)->u[2], 140 * 65536 + 32768);
    EXPECT_EQ(a.Stage(1)->v[2], 40 * 65536 + 32768);
}

TEST_F(AnimationComplexTest, TheStageTimerCarriesOverdrawnTime)
{
    EffectAnimation r = Raster(4, 6);
    r.displayTime = "0.25";
    AnimationComplex a;
    Read(r, a);
    a.Reset();
    EXPECT_FLOAT_EQ(a.timeLeft, 0.25f);
    a.Advance(0.125f);
    EXPECT_EQ(a.stage, 0);
    EXPECT_FLOAT_EQ(a.timeLeft, 0.125f);
    a.Advance(0.125f);
    EXPECT_EQ(a.stage, 0);
    EXPECT_FLOAT_EQ(a.timeLeft, 0.0f);
    a.Advance(0.125f);
    EXPECT_EQ(a.stage, 1);
    EXPECT_FLOAT_EQ(a.timeLeft, 0.25f);
    // A long frame: 0.25 - 0.8 = -0.55, then two stages skipped.
    a.Advance(0.8f);
    a.Advance(0.0f);
    EXPECT_EQ(a.stage, 4);
    EXPECT_NEAR(a.timeLeft, 0.2f, 1e-6f);
    EXPECT_EQ(a.finished, 0);
}

TEST_F(AnimationComplexTest, LeavingTheLastStageFinishesAndStartsAgain)
{
    EffectAnimation r = Raster(0, 2);
    r.displayTime = "0.1";
    AnimationComplex a;
    Read(r, a);
    a.Reset();
    a.Advance(0.1f); // 0.1 -> 0
    a.Advance(0.1f); // stage 1
    EXPECT_EQ(a.stage, 1);
    EXPECT_EQ(a.finished, 0);
    a.Advance(0.1f); // 0.1 -> 0
    a.Advance(0.1f); // back to 0
    EXPECT_EQ(a.stage, 0);
    EXPECT_EQ(a.finished, 1);
}

TEST_F(AnimationComplexTest, DescriptionsThatCannotAnimateAreUnusableAndNeverLoop)
{
    struct Case {
        const char* stages;
        const char* time;
    } cases[] = {{"0", "0.1"}, {"4", "0"}, {"4", "-0.5"}, {"4", "nan"}};
    for (const Case& c : cases) {
        EffectAnimation r = Raster(0, 1);
        r.displayTime = c.time;
        fixturegen::EffectFile file;
        for (const auto& s : fixturegen::AnimationSections(0, r))
            file.push_back(s);
        fixturegen::SetKey(file, "Anim0", "NumOfStages", c.stages);
        testsupport::ScratchDirectory::WriteText("anim.des", fixturegen::EffectText(file));
        DescriptionReader reader;
        ASSERT_TRUE(reader.Load("anim.des"));
        AnimationComplex a;
        a.ParseDescription(reader, "Anim0");
        EXPECT_FALSE(a.Usable()) << c.stages << " " << c.time;
        a.Reset();
        a.Advance(1.0f);
        a.Advance(1.0f); // would never return from the stage loop
    }
    // A stage time far below the time's rounding step cannot carry a stage
    // on: the stage starts afresh instead of looping for ever.
    EffectAnimation r = Raster(0, 3);
    r.displayTime = "1e-30";
    AnimationComplex a;
    Read(r, a);
    ASSERT_TRUE(a.Usable());
    a.Reset();
    a.Advance(0.5f);
    a.Advance(0.5f);
    EXPECT_GT(a.timeLeft, 0.0f);
}

TEST_F(AnimationComplexTest, AStageIsWrittenIntoTheBoundQuad)
{
    MakeEffects();
    ModelNode node;
    node.SetModel(effects::CloneSquare());
    ASSERT_NE(node.GetModel(), nullptr);
    // The explosion block's own grid: cells of 64 x 64, four to a row.
    EffectAnimation r = Raster(4, 6);
    r.height = 64;
    r.scale = "0.5";
    AnimationComplex a;
    Read(r, a);
    a.Bind(node);
    a.ApplyStage(5); // cell (64, 64), centre (96, 96)
    Object_3D& quad = *node.GetModel();
    Vector v;
    quad.Positions().Get(0, v);
    EXPECT_FLOAT_EQ(v.x, -16.0f); // (64 - 96) x 0.5
    EXPECT_FLOAT_EQ(v.z, 16.0f);  // (96 - 64) x 0.5
    quad.Positions().Get(2, v);
    EXPECT_FLOAT_EQ(v.x, 15.5f);  // (127 - 96) x 0.5
    EXPECT_FLOAT_EQ(v.z, -15.5f); // (96 - 127) x 0.5
    auto* patch = dynamic_cast<PatchPatt_3D*>(quad.GetPatch(0));
    ASSERT_NE(patch, nullptr);
    const TextureBlock& block = *patch->Mapping()->Block();
    EXPECT_EQ(block.texture, a.Stage(5)->texture);
    EXPECT_EQ(block.shadeTable, a.Stage(5)->shadeTable);
    EXPECT_EQ(block.pairs[1].u, 127 * 65536 + 32768);
    EXPECT_EQ(block.pairs[1].v, 64 * 65536 + 32768);
    // The block's cell of stage 5 carries the number 6.
    ASSERT_NE(block.texture, nullptr);
    EXPECT_EQ(block.texture->Texel(65, 65), 6);
    // Both radii of the node follow the quad: from the centre to its
    // farthest corner, (-16, 16).
    EXPECT_FLOAT_EQ(node.radius, quad.Radius());
    EXPECT_FLOAT_EQ(node.modelRadius, quad.Radius());
    EXPECT_NEAR(node.radius, std::sqrt(2.0f) * 16.0f, 0.01f);
}

TEST_F(AnimationComplexTest, ACopyKeepsItsOwnStages)
{
    AnimationComplex a;
    Read(Raster(4, 6), a);
    AnimationComplex b;
    b = a;
    b.SetScale(10.0f);
    EXPECT_EQ(a.scale, 1.0f);
    EXPECT_FLOAT_EQ(a.Stage(0)->positions[0].x, -32.0f);
    EXPECT_FLOAT_EQ(b.Stage(0)->positions[0].x, -320.0f);
    // A copy of the same count keeps its array.
    const AnimationStage* stages = b.Stage(0);
    b = a;
    EXPECT_EQ(b.Stage(0), stages);
}

} // namespace

// Model drawing and lighting: the light level of every cue mode with its
// clamps, which point and normal the flat and gouraud lights take, the walk
// through the stored order of the view's octant, visibility and clipping,
// and a model drawn into a 16-bit canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/SpanMask.h"
#include "engine3d/math/Matrix.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "tests/engine3d/support/ModelFixture.h"

using namespace fixturegen;
using modeltest::DrawLog;

namespace {

constexpr float kLightScale = 2097152.0f;  // 2^21

class ModelDrawTest : public modeltest::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        VECT& vect = RenderContext();
        vect.lightScale = kLightScale;
        vect.ambientBrightness = 0.0f;
        vect.cueingBackPlane = 0.0f;
        vect.cueingBackPlaneReciprocal = 0.0f;
        camera.SetViewport(nullptr, 320, 200);
        camera.SetCentre(320, 200);
        camera.SetViewAngle(1.2f);
        camera.nearPlane = 1.0f;
        camera.farPlane = 10000.0f;
        // w = 1 - d / 1024: exactly 0.5 at distance 512.
        camera.depthCue.SetRange(0.0f, 1024.0f, 1.0f);
        camera.depthCue.SetBrightness(1.0f);
        DrawLog().clear();
    }

    void Look(float heading, float pitch, const Vector& at)
    {
        camera.heading.Set(heading);
        camera.pitch.Set(pitch);
        camera.roll.Set(0.0f);
        camera.position = at;
        camera.UpdateView();
    }

    PerspectiveCamera camera;
};

const Vector kTowardEye(0.0f, -1.0f, 0.0f);

} // namespace

TEST_F(ModelDrawTest, LightLevelOfEveryCueMode)
{
    struct Case {
        float power;
        int32_t mode;
        int32_t level;
    };
    // A point 512 ahead, facing the eye: the cue w is 0.5, the cosine 1.
    const Case cases[] = {
        {1.0f, 1, 1048576},  // 0.5 * 2^21
        {2.0f, 2, 524288},   // 0.25
        {3.0f, 3, 262144},   // 0.125
        {0.5f, 0, 1482910},  // sqrt(0.5), through the power function
        {2.5f, 0, 370727},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        DepthCue_3D cue;
        cue.SetRange(0.0f, 1024.0f, c.power);
        cue.SetBrightness(1.0f);
        EXPECT_EQ(cue.cueMode, c.mode);
        EXPECT_EQ(Object_3D::LightLevel(Vector(0.0f, 512.0f, 0.0f), kTowardEye, cue), c.level);
        EXPECT_EQ(cue.cueValue, 0.5f);
    }
    // Brightness scales the cue; the cosine follows the normal.
    DepthCue_3D cue;
    cue.SetRange(0.0f, 1024.0f, 1.0f);
    cue.SetBrightness(0.5f);
    EXPECT_EQ(Object_3D::LightLevel(Vector(0.0f, 512.0f, 0.0f), kTowardEye, cue), 524288);
    cue.SetBrightness(1.0f);
    const float s = std::sqrt(0.5f);
    EXPECT_EQ(Object_3D::LightLevel(Vector(0.0f, 512.0f, 0.0f), Vector(s, -s, 0.0f), cue),
              static_cast<int32_t>(0.5f * (s * kLightScale)));
}

TEST_F(ModelDrawTest, LightLevelClampsAndSpecialPoints)
{
    VECT& vect = RenderContext();
    DepthCue_3D cue;
    cue.SetRange(0.0f, 1024.0f, 1.0f);
    cue.SetBrightness(4.0f);
    const Vector ahead(0.0f, 512.0f, 0.0f);
    EXPECT_EQ(Object_3D::LightLevel(ahead, kTowardEye, cue), Object_3D::kMaxLight) << "2 * 2^21 is above the top";
    // At the eye the direction is undefined: the bottom level, whatever the
    // cue says.
    EXPECT_EQ(Object_3D::LightLevel(Vector(0.0f, 0.0f, 0.0f), kTowardEye, cue), Object_3D::kMinLight);
    EXPECT_EQ(cue.cueValue, 1.0f);
    // Beyond the back distance the cue is 0; facing away the cosine is
    // negative; a normal that is not a number.
    EXPECT_EQ(Object_3D::LightLevel(Vector(0.0f, 2048.0f, 0.0f), kTowardEye, cue), Object_3D::kMinLight);
    EXPECT_EQ(cue.cueValue, -1.0f);
    EXPECT_EQ(Object_3D::LightLevel(ahead, Vector(0.0f, 1.0f, 0.0f), cue), Object_3D::kMinLight);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Object_3D::LightLevel(ahead, Vector(nan, nan, nan), cue), Object_3D::kMinLight);
    // Just below and at the bottom level.
    cue.SetBrightness(2047.0f / (0.5f * kLightScale));
    EXPECT_EQ(Object_3D::LightLevel(ahead, kTowardEye, cue), Object_3D::kMinLight);
    cue.SetBrightness(4096.0f / kLightScale);
    EXPECT_EQ(Object_3D::LightLevel(ahead, kTowardEye, cue), 2048);
    // The ambient part fades toward the cueing back plane.
    vect.cueingBackPlane = 2048.0f;
    vect.cueingBackPlaneReciprocal = 1.0f / 2048.0f;
    vect.ambientBrightness = 0.5f;
    cue.SetBrightness(0.0f);
    EXPECT_EQ(Object_3D::LightLevel(ahead, kTowardEye, cue), 786432);  // (1 - 1/4) * 0.5 * 2^21
    EXPECT_EQ(Object_3D::LightLevel(Vector(0.0f, 4096.0f, 0.0f), kTowardEye, cue), Object_3D::kMinLight);
    // With no light scale every level is the bottom one.
    vect.lightScale = 0.0f;
    cue.SetBrightness(4.0f);
    EXPECT_EQ(Object_3D::LightLevel(ahead, kTowardEye, cue), Object_3D::kMinLight);
}

TEST_F(ModelDrawTest, FlatAndGouraudLightsTakeTheirPointsAndNormals)
{
    Object_3D* mixed = Model("mixed.mod");
    ASSERT_NE(mixed, nullptr);
    VECT& vect = RenderContext();
    VertexBuffer& vb = *vect.currentVertexBuffer;
    Look(0.0f, 0.0f, Vector(0.0f, -600.0f, 0.0f));
    Matrix turned;
    turned.SetRotationZ(Angle(0.4f));
    const Vector at(10.0f, 0.0f, 5.0f);

    vect.shadingMode = 1;
    for (int32_t i = 0; i < vb.VertexCapacity(); ++i)
        vb.lights[i] = -7;
    mixed->Draw(at, turned, camera);
    const Matrix& m = camera.combinedRotation;
    for (int32_t j = 0; j < mixed->PatchCount(); ++j) {
        SCOPED_TRACE(j);
        ASSERT_EQ(vb.patchVisible[j], 1);
        const Patch_3D& patch = *mixed->GetPatch(j);
        DepthCue_3D cue = camera.depthCue;
        if (mixed->FaceNormalKey(j) == Object_3D::kNoNormal) {
            // The point and the line: corner 0, the normal toward the eye.
            EXPECT_EQ(vb.lights[j], Object_3D::LightLevel(vb.viewPositions[patch.Corner(0)->vertex], kTowardEye, cue));
        } else {
            // Corner 1 with the face normal turned into view space.
            const Vector n = mixed->FaceNormal(j);
            const Vector view(m.m00 * n.x + m.m01 * n.y + m.m02 * n.z, m.m10 * n.x + m.m11 * n.y + m.m12 * n.z,
                              m.m20 * n.x + m.m21 * n.y + m.m22 * n.z);
            EXPECT_EQ(vb.lights[j], Object_3D::LightLevel(vb.viewPositions[patch.Corner(1)->vertex], view, cue));
            EXPECT_GT(vb.lights[j], Object_3D::kMinLight);
        }
    }
    EXPECT_EQ(vb.lights[mixed->PatchCount()], -7) << "one light per patch";

    vect.shadingMode = 2;
    mixed->Draw(at, turned, camera);
    for (int32_t i = 0; i < mixed->Positions().Count(); ++i) {
        SCOPED_TRACE(i);
        DepthCue_3D cue = camera.depthCue;
        const Vector& v = vb.viewPositions[i];
        if (mixed->VertexNormalKey(i) == Object_3D::kNoNormal) {
            EXPECT_EQ(vb.lights[i], Object_3D::LightLevel(v, kTowardEye, cue));
        } else {
            // A point a little behind and above the vertex.
            const Vector n = mixed->VertexNormal(i);
            const Vector view(m.m00 * n.x + m.m01 * n.y + m.m02 * n.z, m.m10 * n.x + m.m11 * n.y + m.m12 * n.z,
                              m.m20 * n.x + m.m21 * n.y + m.m22 * n.z);
            EXPECT_EQ(vb.lights[i], Object_3D::LightLevel(Vector(v.x, v.y + 256.0f, v.z - 128.0f), view, cue));
        }
    }

    // A face turned away from the eye gets less light than one facing it.
    vect.shadingMode = 1;
    mixed->Draw(at, Matrix(), camera);
    const int32_t facing = vb.lights[2];
    mixed->Draw(at, turned, camera);
    EXPECT_LT(vb.lights[2], facing);

    // No lights without lighting or in shading modes other than 1 and 2.
    for (int32_t mode : {0, 3}) {
        vect.shadingMode = mode;
        vb.lights[0] = -7;
        mixed->Draw(at, turned, camera);
        EXPECT_EQ(vb.lights[0], -7);
    }
    vect.shadingMode = 1;
    vect.lightingOn = 0;
    mixed->Draw(at, turned, camera);
    EXPECT_EQ(vb.lights[0], -7);
}

TEST_F(ModelDrawTest, TheWalkFollowsTheListOfTheViewsOctant)
{
    // Five points along x; patch j lies at x[j]. Seen from the viewpoint
    // (+, +, +) the smallest x is farthest: list 0 is 1, 3, 0, 4, 2.
    Object_3D model;
    const float xs[5] = {20.0f, 0.0f, 40.0f, 10.0f, 30.0f};
    for (int j = 0; j < 5; ++j) {
        model.Positions().Add(10 + j, xs[j], 0.0f, 0.0f);
        modeltest::AddRecordingPatch(model, j, 50 + j, {10 + j});
    }
    model.Prepare();
    ASSERT_EQ(model.DrawOrder().Count(), 5);
    const std::vector<int32_t> list0 = {1, 3, 0, 4, 2};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(model.DrawOrder().Entry(0, i), list0[static_cast<size_t>(i)]);

    struct Case {
        float heading, pitch;
        int octant;
        int32_t frontToBack;
        std::vector<int> drawn;
    };
    const std::vector<int> forward = {1, 3, 0, 4, 2}, backward = {2, 4, 0, 3, 1};
    const Case cases[] = {
        // Looking toward +x, +y, +z (octant 7): front to back reads list 0
        // from its first entry, back to front from its last.
        {-0.3f, 0.2f, 7, 1, forward},
        {-0.3f, 0.2f, 7, 0, backward},
        // Looking the other way (octant 0): the same list, read the other way.
        {Angle::kPi - 0.3f, -0.2f, 0, 1, backward},
        {Angle::kPi - 0.3f, -0.2f, 0, 0, forward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.octant * 10 + c.frontToBack);
        Vector dir;
        dir.SetDirection(Angle(c.heading), Angle(c.pitch));
        Look(c.heading, c.pitch, Vector(20.0f, 0.0f, 0.0f) - dir * 300.0f);
        RenderContext().frontToBack = c.frontToBack;
        DrawLog().clear();
        model.Draw(Vector(0.0f, 0.0f, 0.0f), Matrix(), camera);
        EXPECT_EQ(camera.combinedRotation.Octant(), c.octant);
        EXPECT_EQ(DrawLog(), c.drawn);
    }

    // A model without patches draws nothing.
    Object_3D empty;
    DrawLog().clear();
    empty.Draw(Vector(0.0f, 0.0f, 0.0f), Matrix(), camera);
    EXPECT_TRUE(DrawLog().empty());
}

TEST_F(ModelDrawTest, VisibilityAndClipping)
{
    // Seen from the origin looking along +y: a triangle facing the eye, the
    // same triangle facing away, a back-facing triangle that crosses the
    // near plane, and one wholly left of the view.
    Object_3D model;
    int32_t key = 1;
    auto triangle = [&](int id, std::vector<Vector> corners) {
        std::vector<int32_t> keys;
        for (const Vector& c : corners) {
            model.Positions().Add(key, c);
            keys.push_back(key++);
        }
        modeltest::AddRecordingPatch(model, id, 100 + id, keys);
    };
    triangle(1, {{-10, 100, 10}, {10, 100, 10}, {10, 100, -10}});
    triangle(2, {{11, 100, -11}, {11, 100, 11}, {-11, 100, 11}});
    triangle(3, {{12, 100, -12}, {12, -50, 12}, {-12, 100, 12}});
    triangle(4, {{-1000, 100, 10}, {-990, 100, 10}, {-990, 100, -10}});
    model.Prepare();
    Look(0.0f, 0.0f, Vector(0.0f, 0.0f, 0.0f));
    RenderContext().frontToBack = 1;
    model.Draw(Vector(0.0f, 0.0f, 0.0f), Matrix(), camera);
    std::vector<int> drawn = DrawLog();
    std::sort(drawn.begin(), drawn.end());
    // The clipped one goes to its clipper (negated id) without a facing test.
    EXPECT_EQ(drawn, (std::vector<int>{-3, 1}));
    const VertexBuffer& vb = *RenderContext().currentVertexBuffer;
    EXPECT_EQ(vb.patchClipOr[model.IndexOfKey(103)] & Camera::kClipNear, Camera::kClipNear);
    EXPECT_EQ(vb.patchClipAnd[model.IndexOfKey(104)] & Camera::kClipLeft, Camera::kClipLeft);
    EXPECT_EQ(vb.patchVisible[model.IndexOfKey(102)], 0);
}

TEST_F(ModelDrawTest, AModelLargerThanTheVertexBufferIsNotDrawn)
{
    VertexBuffer small;
    small.Allocate(4, 4, 4);
    RenderContext().currentVertexBuffer = &small;
    Object_3D model;
    for (int j = 0; j < 5; ++j) {
        model.Positions().Add(j, static_cast<float>(j), 0.0f, 0.0f);
        modeltest::AddRecordingPatch(model, j, j, {j});
    }
    model.Prepare();
    Look(0.0f, 0.0f, Vector(0.0f, -100.0f, 0.0f));
    model.Draw(Vector(0.0f, 0.0f, 0.0f), Matrix(), camera);
    EXPECT_TRUE(DrawLog().empty());
    RenderContext().currentVertexBuffer = &RenderContext().vertexBuffer;
}

TEST_F(ModelDrawTest, TheCubeDrawsIntoASixteenBitCanvas)
{
    PixelBuffer pixels(2 * 320, 200);
    std::memset(pixels.Pixels(), 0, 2 * 320 * 200);
    Canvas canvas(&pixels, 0, 0, 320, 200);
    auto* mask = new SpanMask(320, 200);
    canvas.SetAttachment(mask);
    camera.SetViewport(&canvas, 320, 200);
    VECT& vect = RenderContext();
    vect.rasterView.SetCamera(&camera);
    vect.shadingMode = 1;
    SetRasterShadingMode(1);
    vect.frontToBack = 1;
    Object_3D* cube = Model("cube.mod");
    ASSERT_NE(cube, nullptr);
    Look(0.0f, 0.0f, Vector(0.0f, -300.0f, 0.0f));
    cube->Draw(Vector(0.0f, 0.0f, 0.0f), Matrix(), camera);
    auto at = [&](int x, int y) {
        const uint8_t* p = pixels.Pixels() + y * 640 + 2 * x;
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    };
    // The -y face (checkerboard) covers the middle; the corners of the
    // canvas stay untouched until the background fill.
    EXPECT_NE(at(160, 100), 0);
    EXPECT_EQ(at(2, 2), 0);
    int covered = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            covered += at(x, y) != 0 ? 1 : 0;
    // Half side 40 at distance 260 (the near face): about 2 * 40 * s / 260
    // pixels square, s the projection's scale.
    const float side = 80.0f * camera.scale.x / 260.0f;
    EXPECT_NEAR(covered, side * side, side * 4);
    mask->Fill(canvas, 1, 0x1234);
    EXPECT_EQ(at(2, 2), 0x1234);
    vect.rasterView.SetCamera(nullptr);
}

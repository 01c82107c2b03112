/*
 * Exercises the perspective and parallel cameras from construction through projection, clipping
 * and vertex transformation. In camera space y is depth and z is vertical. A projected vertex
 * keeps x, depth and y, where screen x comes from scale.x and centre.x and screen y from scale.z
 * and centre.z, divided by depth only in the perspective camera. Clip codes compare the projection
 * with the clip bounds and the near and far planes. TransformVertices writes its results into the
 * render context's current vertex buffer, which the tests read back. Most tests start from a
 * fixture camera of 320 x 200 with near 1, far 1000 and a quarter-turn view angle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine3d/texture/VECT.h"
#include "engine3d/view/ParallelCamera.h"
#include "engine3d/view/PerspectiveCamera.h"

namespace {

// A stand-in for the canvas the camera projects onto: the camera only keeps
// its address and takes its size.
Canvas* FakeCanvas()
{
    // Static, so every call returns the same address, and tests can compare camera.screen with it.
    static int storage;
    return reinterpret_cast<Canvas*>(&storage);
}

// The cockpit's set-up of a 320 x 200 perspective camera with a quarter-turn view.
struct PerspectiveFixture : ::testing::Test {
    PerspectiveFixture() : camera(FakeCanvas(), 320, 200)
    {
        camera.nearPlane = 1.0f;
        camera.farPlane = 1000.0f;
        camera.SetViewAngle(Angle::kPi / 2);
    }
    PerspectiveCamera camera;
};

// Compares each component within tol; the default 1e-4 leaves room for the rounding of a
// project-and-unproject round trip.
void ExpectNear(const Vector& a, const Vector& b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

bool SameMatrix(const Matrix& a, const Matrix& b)
{
    // Compares raw bytes, so -0 and 0 differ; used where a matrix must come from exactly the same
    // arithmetic as the expected one.
    return std::memcmp(&a, &b, sizeof(Matrix)) == 0;
}

// Equal element by element (-0 equals 0).
bool EqualMatrix(const Matrix& a, const Matrix& b)
{
    // Walks nine floats from m00, which assumes the matrix holds its elements contiguously; a NaN
    // element never compares equal.
    const float* pa = &a.m00;
    const float* pb = &b.m00;
    for (int i = 0; i < 9; ++i)
        if (!(pa[i] == pb[i]))
            return false;
    return true;
}

} // namespace

TEST(Camera, ConstructionState)
{
    PerspectiveCamera camera;  // without a canvas
    EXPECT_EQ(camera.screen, nullptr);
    EXPECT_EQ(camera.scale.x, 1.0f);
    EXPECT_EQ(camera.scale.y, 0.0f);
    EXPECT_EQ(camera.scale.z, -1.0f);
    EXPECT_TRUE(EqualMatrix(camera.rotation, Matrix()));
    EXPECT_TRUE(EqualMatrix(camera.inverseRotation, Matrix()));
    EXPECT_EQ(camera.viewHeading.value, 0.0f);  // rebuilt from heading 0
    float front, back, power;
    camera.depthCue.GetRange(front, back, power);
    EXPECT_EQ(front, 1.0f);
    EXPECT_EQ(back, 2000.0f);
    EXPECT_EQ(power, 1.0f);
    EXPECT_EQ(camera.depthCue.brightness, 1.0f);
    EXPECT_EQ(camera.halfHeight, 0);
    EXPECT_EQ(camera.viewAngle.value, 0.0f);
}

TEST_F(PerspectiveFixture, ViewportCentreAndViewAngle)
{
    EXPECT_EQ(camera.screen, FakeCanvas());
    // The clip bounds sit half a pixel in from the left, top and right edges of 320 x 200, but the
    // bottom is 199.01.
    EXPECT_EQ(camera.clipLeft, 0.5f);
    EXPECT_EQ(camera.clipTop, 0.5f);
    EXPECT_EQ(camera.clipRight, 319.5f);
    EXPECT_EQ(camera.clipBottom, 199.01f);
    EXPECT_EQ(camera.centre.x, 160.0f);
    // centre.y and scale.y are 1 because y is the depth axis; p.depth below is the input's y as
    // given.
    EXPECT_EQ(camera.centre.y, 1.0f);
    EXPECT_EQ(camera.centre.z, 100.0f);
    // scale.x follows from the width and the view angle, so it is only compared within float
    // tolerance; scale.z is its exact negation, so positive z moves up the screen.
    EXPECT_FLOAT_EQ(camera.scale.x, 319.0f);
    EXPECT_EQ(camera.scale.y, 1.0f);
    EXPECT_EQ(camera.scale.z, -camera.scale.x);
    EXPECT_EQ(camera.viewAngle.value, Angle::kPi / 2);
}

TEST_F(PerspectiveFixture, ProjectUnprojectAndScreenPoints)
{
    ProjectedVertex p;
    // A point straight ahead at depth 10 lands on the centre (160, 100).
    camera.Project(Vector(0, 10, 0), p);
    EXPECT_EQ(p.x, 160.0f);
    EXPECT_EQ(p.depth, 10.0f);
    EXPECT_EQ(p.y, 100.0f);
    camera.scale.Set(319.0f, 1.0f, -319.0f);
    // x = 319 * 10 / 10 + 160 = 479 and y = -319 * 5 / 10 + 100 = -59.5; results outside the
    // screen are not clamped.
    camera.Project(Vector(10, 10, 5), p);
    EXPECT_EQ(p.x, 479.0f);
    EXPECT_EQ(p.y, -59.5f);
    // At or behind the eye the factor is 1000 instead of 1 / depth.
    for (float depth : {0.001f, 0.0f, -5.0f}) {
        camera.Project(Vector(1, depth, 0), p);
        EXPECT_EQ(p.x, 319.0f * 1.0f * 1000.0f + 160.0f) << depth;
        // The depth is stored as given, even when it is zero or negative.
        EXPECT_EQ(p.depth, depth);
    }
    Vector back;
    camera.Project(Vector(3, 7, -2), p);
    camera.Unproject(p, back);
    ExpectNear(back, Vector(3, 7, -2));

    // Truncation toward zero, not floor; the first word is left alone.
    camera.centre.Set(-0.7f, 1.0f, 3.9f);
    ProjectedVertex q;
    ScreenPoint sp;
    sp.reserved = 1234;
    // x = 0 + -0.7 becomes 0 and y = 3.9 becomes 3.
    camera.ProjectToScreen(Vector(0, 5, 0), q, sp);
    EXPECT_EQ(sp.x, 0);
    EXPECT_EQ(sp.y, 3);
    EXPECT_EQ(sp.reserved, 1234);
    // A projection far outside the 32-bit range gives the integer indefinite value.
    camera.ProjectToScreen(Vector(1e30f, 5, 0), q, sp);
    EXPECT_EQ(sp.x, INT32_MIN);
}

TEST_F(PerspectiveFixture, ClipCodes)
{
    struct Case {
        ProjectedVertex p;
        int code;
    };
    // Bounds: x against clipLeft 0.5 and clipRight 319.5, depth against near 1 and far 1000, y
    // against clipTop 0.5 (0x08) and clipBottom 199.01 (0x04). NaN sets the left, near and top
    // bits, unlike the box, where NaN's vertical bit is 0x04.
    const Case cases[] = {
        {{0.5f, 1.0f, 0.5f}, 0},  // on the bounds: inside
        {{0.49f, 0.99f, 200.0f}, 0x01 | 0x10 | 0x04},
        {{320.0f, 1001.0f, 0.4f}, 0x02 | 0x20 | 0x08},
        {{319.5f, 1000.0f, 199.01f}, 0},
        {{std::nanf(""), std::nanf(""), std::nanf("")}, 0x01 | 0x08 | 0x10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(camera.ClipCode(c.p), c.code) << c.p.x << "," << c.p.depth << "," << c.p.y;
}

TEST_F(PerspectiveFixture, HalfHeightHalvesOnceAndRestoresExactly)
{
    // Saved before halving so that the restore can be checked for exact equality.
    const float bottom = camera.clipBottom, sz = camera.scale.z, cz = camera.centre.z;
    camera.SetHalfHeight(1);
    // Repeating a nonzero setting, here 1 and below 2, leaves the halved values alone, so halving
    // happens only once.
    camera.SetHalfHeight(1);
    EXPECT_EQ(camera.halfHeight, 1);
    EXPECT_EQ(camera.clipBottom, bottom * 0.5f);
    EXPECT_EQ(camera.scale.z, sz * 0.5f);
    EXPECT_EQ(camera.centre.z, cz * 0.5f);
    camera.SetHalfHeight(2);
    EXPECT_EQ(camera.clipBottom, bottom * 0.5f);
    // Returning to 0 restores all three values exactly, and a second 0 changes nothing.
    camera.SetHalfHeight(0);
    EXPECT_EQ(camera.halfHeight, 0);
    EXPECT_EQ(camera.clipBottom, bottom);
    EXPECT_EQ(camera.scale.z, sz);
    EXPECT_EQ(camera.centre.z, cz);
    camera.SetHalfHeight(0);
    EXPECT_EQ(camera.clipBottom, bottom);
}

TEST_F(PerspectiveFixture, UpdateViewBuildsRotationAndItsTranspose)
{
    camera.heading.Set(0.4f);
    camera.pitch.Set(-0.2f);
    camera.roll.Set(0.9f);
    camera.UpdateView();
    Matrix expected;
    expected.SetRotation(Angle(0.4f), Angle(-0.2f), Angle(0.9f));
    EXPECT_TRUE(SameMatrix(camera.rotation, expected));
    Matrix product;
    // inverseRotation times rotation is the identity within 1e-6, so inverseRotation acts as the
    // inverse of the rotation.
    product.SetProduct(camera.inverseRotation, camera.rotation);
    const Matrix identity;
    const float* p = &product.m00;
    const float* id = &identity.m00;
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(p[i], id[i], 1e-6) << i;
    // The angles come back exactly after the negation round trip.
    EXPECT_EQ(camera.heading.value, 0.4f);
    EXPECT_EQ(camera.heading.sine, Angle(0.4f).sine);
    EXPECT_EQ(camera.viewRoll.value, camera.roll.value);

    // Unchanged angles leave everything untouched, even with offsets.
    camera.headingOffset.Set(1.0f);
    Matrix before = camera.rotation;
    camera.UpdateView();
    EXPECT_TRUE(SameMatrix(camera.rotation, before));
    EXPECT_EQ(camera.heading.value, 0.4f);
    // A fresh heading gets the offset added once.
    camera.heading.Set(0.1f);
    // heading 0.1 plus headingOffset 1.0 gives 1.1, stored back into heading itself, and
    // viewHeading takes the same value, which is the state in which a further call changes
    // nothing.
    camera.UpdateView();
    EXPECT_NEAR(camera.heading.value, 1.1f, 1e-6);
    EXPECT_EQ(camera.viewHeading.value, camera.heading.value);
}

TEST_F(PerspectiveFixture, SetViewDirectionTurnsByTheOffsets)
{
    struct Case {
        int bits;
        float h, p;
    };
    // Each bit sets both the heading and the pitch offset: left and right are quarter turns of
    // heading, down and up quarter turns of pitch, and back a half turn, which Angle::Wrap puts in
    // range. The roll offset stays 0 in every case.
    const Case cases[] = {
        {0x10, 0, 0},
        {0x20, -Angle::kPi, 0},
        {0x01, -Angle::kPi / 2, 0},
        {0x02, Angle::kPi / 2, 0},
        {0x08, 0, Angle::kPi / 2},
        {0x04, 0, -Angle::kPi / 2},
        {0x01 | 0x04, 0, -Angle::kPi / 2},  // the last set bit in the order wins
        {0x20 | 0x02, Angle::kPi / 2, 0},
    };
    for (const Case& c : cases) {
        // A fresh camera for each case keeps each case's offsets and matrices apart from the one
        // before.
        PerspectiveCamera cam(FakeCanvas(), 320, 200);
        cam.SetViewDirection(c.bits);
        EXPECT_EQ(cam.headingOffset.value, Angle::Wrap(c.h)) << c.bits;
        EXPECT_EQ(cam.pitchOffset.value, c.p) << c.bits;
        EXPECT_EQ(cam.rollOffset.value, 0.0f);
        // The matrices were rebuilt with the offsets (heading and pitch were 0).
        Matrix expected;
        expected.SetRotation(Angle(c.h), Angle(c.p), Angle(0));
        const float* a = &cam.rotation.m00;
        const float* b = &expected.m00;
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(a[i], b[i], 1e-6) << c.bits << " " << i;
    }
}

TEST_F(PerspectiveFixture, ClipSegmentAtEveryPlane)
{
    Vector out;
    float t;
    // Near plane y = 1: t = (1 - 0.5) / (2.5 - 0.5) = 0.25, which gives (0.5, 1, 1).
    camera.ClipSegment(0x10, Vector(0, 0.5f, 0), Vector(2, 2.5f, 4), out, t);
    EXPECT_EQ(t, 0.25f);
    EXPECT_EQ(out.x, 0.5f);
    EXPECT_EQ(out.y, 1.0f);
    EXPECT_EQ(out.z, 1.0f);
    // Far plane y = 1000: t = (1000 - 500) / (1500 - 500) = 0.5.
    camera.ClipSegment(0x20, Vector(0, 500, 0), Vector(0, 1500, 10), out, t);
    EXPECT_EQ(t, 0.5f);
    EXPECT_EQ(out.y, 1000.0f);
    // The side planes: the cut point projects onto the clip bound.
    const struct {
        int bit;
        Vector a, b;
    } sides[] = {
        {0x01, Vector(0, 10, 0), Vector(-40, 10, 0)},
        {0x02, Vector(0, 10, 0), Vector(40, 20, 3)},
        {0x04, Vector(0, 10, 0), Vector(1, 10, -40)},
        {0x08, Vector(0, 10, 0), Vector(-2, 30, 90)},
    };
    // 0x04 is matched with clipBottom because a negative z projects below the screen; for example,
    // (1, 10, -40) gives y = 319 * 40 / 10 + 100 = 1376.
    for (const auto& s : sides) {
        camera.ClipSegment(s.bit, s.a, s.b, out, t);
        EXPECT_GT(t, 0.0f);
        EXPECT_LT(t, 1.0f);
        ProjectedVertex p;
        camera.Project(out, p);
        float got = s.bit <= 0x02 ? p.x : p.y;
        float bound = s.bit == 0x01   ? camera.clipLeft
                      : s.bit == 0x02 ? camera.clipRight
                      : s.bit == 0x04 ? camera.clipBottom
                                      : camera.clipTop;
        EXPECT_NEAR(got, bound, 1e-3) << s.bit;
    }
    // Another bit writes nothing.
    out.Set(7, 7, 7);
    t = 42;
    camera.ClipSegment(0x40, Vector(0, 1, 0), Vector(1, 2, 3), out, t);
    EXPECT_EQ(t, 42.0f);
    EXPECT_EQ(out.x, 7.0f);
}

TEST_F(PerspectiveFixture, TransformVerticesClipsWithEveryOutcode)
{
    const Vector vertices[] = {
        Vector(0, 10, 0),     // inside
        Vector(-100, 10, 0),  // left
        Vector(100, 10, 0),   // right
        Vector(0, 10, -100),  // below
        Vector(0, 10, 100),   // above
        Vector(0, 0.5f, 0),   // nearer than the near plane
        Vector(0, 2000, 0),   // beyond the far plane
    };
    // At depth 10 a horizontal offset of 100 projects to 160 ± 3190, far past either side, and
    // depth 0.5 is nearer than the near plane 1.
    const int codes[] = {0, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20};
    // The camera is unrotated with an identity model at the origin, so each view position's depth
    // is expected to equal the vertex's y.
    camera.TransformVertices(Vector(0, 0, 0), Matrix(), vertices, 7);
    VertexBuffer& vb = *RenderContext().currentVertexBuffer;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(vb.clipCodes[i], codes[i]) << i;
        EXPECT_EQ(vb.viewPositions[i].y, vertices[i].y) << i;
        ProjectedVertex p;
        camera.Project(vertices[i], p);
        EXPECT_EQ(vb.projected[i].x, p.x) << i;
        EXPECT_EQ(vb.projected[i].y, p.y) << i;
        // Screen points are the projected coordinates truncated to int, even for vertices outside
        // the clip bounds.
        EXPECT_EQ(vb.screenPoints[i].x, static_cast<int>(p.x)) << i;
        EXPECT_EQ(vb.screenPoints[i].y, static_cast<int>(p.y)) << i;
    }
    EXPECT_EQ(vb.screenPoints[0].x, 160);
    EXPECT_EQ(vb.screenPoints[0].y, 100);
}

TEST_F(PerspectiveFixture, TransformVerticesOfAPlacedModel)
{
    camera.position.Set(1, 2, 3);
    camera.heading.Set(0.2f);
    camera.pitch.Set(0.1f);
    camera.UpdateView();
    Matrix modelRotation;
    modelRotation.SetRotation(Angle(0.3f), Angle(0), Angle(-0.4f));
    const Vector modelPosition(5, 100, 3);
    const Vector vertices[] = {Vector(0, 0, 0), Vector(10, 0, 0), Vector(0, 20, -5),
                               Vector(-3, 4, 7)};
    camera.TransformVertices(modelPosition, modelRotation, vertices, 4);
    Matrix combined;
    combined.SetProduct(camera.inverseRotation, modelRotation);
    EXPECT_TRUE(SameMatrix(camera.combinedRotation, combined));
    VertexBuffer& vb = *RenderContext().currentVertexBuffer;
    for (int i = 0; i < 4; ++i) {
        // World position, then into the camera's frame by the transpose.
        Vector world = modelRotation.Apply(vertices[i]) + modelPosition - camera.position;
        Vector expected(Dot(world, Vector(camera.rotation.m00, camera.rotation.m10, camera.rotation.m20)),
                        Dot(world, Vector(camera.rotation.m01, camera.rotation.m11, camera.rotation.m21)),
                        Dot(world, Vector(camera.rotation.m02, camera.rotation.m12, camera.rotation.m22)));
        ExpectNear(vb.viewPositions[i], expected, 1e-3f);
    }
    // An unrotated model (diagonal 1) takes the inverse rotation as it is.
    Matrix skewed;
    skewed.m01 = 0.5f;  // not examined
    // A count of 0 writes no vertices but still sets combinedRotation and relativePosition; the
    // camera record test depends on this.
    camera.TransformVertices(modelPosition, skewed, vertices, 0);
    EXPECT_TRUE(SameMatrix(camera.combinedRotation, camera.inverseRotation));
    ExpectNear(camera.relativePosition, camera.inverseRotation.Apply(modelPosition - camera.position));
}

TEST(CameraDeathTest, ModelsLargerThanTheVertexBufferAreRefused)
{
    PerspectiveCamera camera(FakeCanvas(), 320, 200);
    camera.nearPlane = 1.0f;
    camera.farPlane = 1000.0f;
    std::vector<Vector> many(900, Vector(0, 10, 0));
    // Debug builds stop at the assertion; other builds transform only the
    // vertices that fit and never write past the buffer.
    EXPECT_DEBUG_DEATH(camera.TransformVertices(Vector(0, 0, 0), Matrix(), many.data(), 900),
                       "count");
}

TEST(ParallelCamera, ProjectsWithoutDepth)
{
    ParallelCamera camera(FakeCanvas(), 320, 200);
    camera.nearPlane = -100.0f;
    camera.farPlane = 100.0f;
    camera.scale.Set(2.0f, 1.0f, -2.0f);
    ProjectedVertex p;
    // Parallel projection: x = 2 * 10 + 160 = 180 and y = -2 * 5 + 100 = 90, with no division by
    // the depth 50.
    camera.Project(Vector(10, 50, 5), p);
    EXPECT_EQ(p.x, 180.0f);
    EXPECT_EQ(p.depth, 50.0f);
    EXPECT_EQ(p.y, 90.0f);
    Vector back;
    camera.Unproject(p, back);
    EXPECT_EQ(back.x, 10.0f);
    EXPECT_EQ(back.z, 5.0f);

    Vector out;
    float t;
    // The left plane at x = (0.5 - 160) / 2, exactly.
    camera.ClipSegment(0x01, Vector(0, 1, 0), Vector(-200, 3, 4), out, t);
    EXPECT_EQ(out.x, (0.5f - 160.0f) / 2.0f);
    // t = (0 - -79.75) / (0 - -200) = 79.75 / 200, and z moves from 0 to 4 in proportion.
    EXPECT_NEAR(t, 79.75f / 200.0f, 1e-6);
    EXPECT_NEAR(out.z, 4.0f * t, 1e-6);
    // Top plane: z = (clipTop 0.5 - centre.z 100) / scale.z -2 = 49.75.
    camera.ClipSegment(0x08, Vector(0, 1, 0), Vector(0, 1, 100), out, t);
    EXPECT_EQ(out.z, (0.5f - 100.0f) / -2.0f);
    // Near plane y = nearPlane = -100: t = (-100 - -200) / (0 - -200) = 0.5.
    camera.ClipSegment(0x10, Vector(0, -200, 0), Vector(0, 0, 10), out, t);
    EXPECT_EQ(t, 0.5f);
    EXPECT_EQ(out.y, -100.0f);

    const Vector vertices[] = {Vector(0, 0, 0), Vector(-100, 0, 0), Vector(0, 0, -60),
                               Vector(0, 150, 0)};
    // Depth 0 is inside because the near plane is -100. (-100, 0, 0) lands at x = -40, (0, 0, -60)
    // lands at y = 220, past clipBottom, and depth 150 is beyond the far plane 100.
    camera.TransformVertices(Vector(0, 0, 0), Matrix(), vertices, 4);
    VertexBuffer& vb = *RenderContext().currentVertexBuffer;
    EXPECT_EQ(vb.clipCodes[0], 0);
    EXPECT_EQ(vb.clipCodes[1], 0x01);
    EXPECT_EQ(vb.clipCodes[2], 0x04);
    EXPECT_EQ(vb.clipCodes[3], 0x20);
    EXPECT_EQ(vb.screenPoints[0].x, 160);
}

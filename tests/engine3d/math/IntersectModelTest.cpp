// Segments and moving spheres against models: the box stage, the nearest
// patch, endpoints on a patch's plane, face and edge contacts of a sphere,
// and the earlier patch winning a tie.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine3d/math/Intersect.h"
#include "tests/engine3d/support/ModelFixture.h"

using namespace fixturegen;

namespace {

class IntersectModelTest : public modeltest::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        cube = ReadModel(ModelFile(CubeModel(40.0f, {"brick"})));
        ASSERT_NE(cube, nullptr);
    }

    std::unique_ptr<Object_3D> cube;  // faces +x, -x, +y, -y, +z, -z
};

void ExpectNear(const Vector& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-4);
    EXPECT_NEAR(v.y, y, 1e-4);
    EXPECT_NEAR(v.z, z, 1e-4);
}

// A square in the plane y = 0 facing -y, x and z from 0 to 10, with the key;
// quads with equal corners share the positions.
void AddSquare(Object_3D& model, int32_t key, float x0 = 0.0f, float x1 = 10.0f)
{
    const Vector corners[4] = {{x0, 0, 10}, {x1, 0, 10}, {x1, 0, 0}, {x0, 0, 0}};
    std::vector<int32_t> keys;
    for (const Vector& c : corners) {
        int32_t k = model.Positions().KeyOfVector(c);
        if (k < 0) {
            k = 1000 + model.Positions().Count();
            model.Positions().Add(k, c);
        }
        keys.push_back(k);
    }
    modeltest::AddRecordingPatch(model, key, key, keys);
}

} // namespace

TEST_F(IntersectModelTest, ASegmentHitsTheNearestFace)
{
    struct Case {
        Vector start, end;
        int hit;
        float t;
        int patch;
        Vector point;
    };
    const Case cases[] = {
        // Through the cube along +y: the -y face first.
        {{0, -100, 0}, {0, 100, 0}, 1, 0.3f, 3, {0, -40, 0}},
        // Along -x from the right, off centre.
        {{140, 10, -20}, {-60, 10, -20}, 1, 0.5f, 0, {40, 10, -20}},
        // Beyond the +x face all along (a common outcode): no patch is tried.
        {{50, -100, 0}, {50, 100, 0}, 0, 0, 0, {}},
        // Short of the cube.
        {{0, -100, 0}, {0, -50, 0}, 0, 0, 0, {}},
        // Wholly inside: no plane is crossed.
        {{0, 0, 0}, {0, 10, 0}, 0, 0, 0, {}},
        // From inside, ending exactly on the -y face: a hit at t = 1.
        {{0, 0, 0}, {0, -40, 0}, 1, 1.0f, 3, {0, -40, 0}},
        // Starting on the face and running outward: no hit.
        {{0, -40, 0}, {0, -100, 0}, 0, 0, 0, {}},
        // From outside, ending on the face: the outside is the face's
        // non-negative side, so neither end is negative: no hit.
        {{0, -100, 0}, {0, -40, 0}, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.x * 1000 + c.start.y + c.end.y * 0.001f);
        Vector point;
        float t = -1.0f;
        int patch = -1;
        ASSERT_EQ(IntersectSegmentModel(Segment_3D(c.start, c.end), *cube, point, t, patch), c.hit);
        if (c.hit) {
            EXPECT_FLOAT_EQ(t, c.t);
            EXPECT_EQ(patch, c.patch);
            ExpectNear(point, c.point.x, c.point.y, c.point.z);
        }
    }
}

TEST_F(IntersectModelTest, TheEarlierPatchWinsATie)
{
    // Two squares in the same plane, both holding the crossing point; then a
    // third that is crossed earlier.
    Object_3D model;
    AddSquare(model, 1, 0.0f, 10.0f);
    AddSquare(model, 2, 2.0f, 8.0f);
    model.Prepare();
    Vector point;
    float t = 0.0f;
    int patch = -1;
    const Segment_3D seg(Vector(5, -10, 5), Vector(5, 10, 5));
    ASSERT_EQ(IntersectSegmentModel(seg, model, point, t, patch), 1);
    EXPECT_EQ(patch, 0);
    EXPECT_FLOAT_EQ(t, 0.5f);
    Plane_3D plane;
    Vector centre;
    ASSERT_EQ(IntersectMovingSphereModel(Vector(5, -10, 5), Vector(5, 10, 5), 1.0f, model, centre, t, patch, plane), 1);
    EXPECT_EQ(patch, 0);

    // Side by side: only the second square holds the crossing.
    Object_3D shifted;
    AddSquare(shifted, 1, 6.0f, 10.0f);
    AddSquare(shifted, 2, 0.0f, 5.0f);
    shifted.Prepare();
    ASSERT_EQ(IntersectSegmentModel(Segment_3D(Vector(2, -10, 5), Vector(2, 10, 5)), shifted, point, t, patch), 1);
    EXPECT_EQ(patch, 1);
    EXPECT_EQ(IntersectSegmentModel(Segment_3D(Vector(5.5f, -10, 5), Vector(5.5f, 10, 5)), shifted, point, t, patch), 0);
}

TEST_F(IntersectModelTest, AMovingSphereTouchesAFace)
{
    Vector centre;
    float t = 0.0f;
    int patch = -1;
    Plane_3D plane;
    ASSERT_EQ(IntersectMovingSphereModel(Vector(0, -100, 0), Vector(0, 100, 0), 5.0f, *cube, centre, t, patch, plane), 1);
    EXPECT_FLOAT_EQ(t, 0.275f);
    EXPECT_EQ(patch, 3);
    ExpectNear(centre, 0.0f, -45.0f, 0.0f);
    ExpectNear(plane.Normal(), 0.0f, -1.0f, 0.0f);
    EXPECT_FLOAT_EQ(plane.d, -40.0f);

    // The touching point on the patch itself.
    const Vector* positions = cube->Positions().Vectors();
    const int count = cube->Positions().Count();
    Vector point;
    ASSERT_EQ(IntersectMovingSpherePatch(Vector(0, -100, 0), Vector(0, 100, 0), 5.0f, *cube->GetPatch(3), positions,
                                         count, point, t, plane),
              1);
    ExpectNear(point, 0.0f, -40.0f, 0.0f);
    // Behind a patch, moving away from it, or not reaching it: no contact.
    EXPECT_EQ(IntersectMovingSpherePatch(Vector(0, 0, 0), Vector(0, -100, 0), 5.0f, *cube->GetPatch(2), positions,
                                         count, point, t, plane),
              0);
    EXPECT_EQ(IntersectMovingSpherePatch(Vector(0, -50, 0), Vector(0, -100, 0), 5.0f, *cube->GetPatch(3), positions,
                                         count, point, t, plane),
              0);
    EXPECT_EQ(IntersectMovingSphereModel(Vector(0, -100, 0), Vector(0, -60, 0), 5.0f, *cube, centre, t, patch, plane), 0);
    // Passing beside the grown box.
    EXPECT_EQ(IntersectMovingSphereModel(Vector(50, -100, 0), Vector(50, 100, 0), 5.0f, *cube, centre, t, patch, plane),
              0);
}

TEST_F(IntersectModelTest, ASphereOverlappingThePlaneFallsBackToTheEdge)
{
    // The sphere starts within reach of the square's plane and beyond its
    // right edge (x = 10), moving left and slightly toward the plane: the
    // face test fails (t would not be positive), the right edge is met.
    Object_3D model;
    AddSquare(model, 1);
    model.Prepare();
    Vector centre, point;
    float t = 0.0f;
    int patch = -1;
    Plane_3D plane;
    const Vector from(14.0f, -1.5f, 5.0f), to(6.0f, -0.5f, 5.0f);
    ASSERT_EQ(IntersectMovingSpherePatch(from, to, 2.0f, *model.GetPatch(0), model.Positions().Vectors(),
                                         model.Positions().Count(), point, t, plane),
              1);
    EXPECT_FLOAT_EQ(t, 0.25f);
    ExpectNear(point, 10.0f, -1.25f, 5.0f);
    ExpectNear(plane.Normal(), 1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(plane.d, -10.0f);
    ASSERT_EQ(IntersectMovingSphereModel(from, to, 2.0f, model, centre, t, patch, plane), 1);
    ExpectNear(centre, 12.0f, -1.25f, 5.0f);
    EXPECT_EQ(patch, 0);

    // Past the edge's ends (above the square) the edge is not met.
    EXPECT_EQ(IntersectMovingSpherePatch(Vector(14.0f, -1.5f, 14.0f), Vector(6.0f, -0.5f, 14.0f), 2.0f,
                                         *model.GetPatch(0), model.Positions().Vectors(), model.Positions().Count(),
                                         point, t, plane),
              0);
    // Moving parallel to the plane: no contact at all.
    EXPECT_EQ(IntersectMovingSpherePatch(Vector(14.0f, -1.0f, 5.0f), Vector(6.0f, -1.0f, 5.0f), 2.0f,
                                         *model.GetPatch(0), model.Positions().Vectors(), model.Positions().Count(),
                                         point, t, plane),
              0);
}

TEST_F(IntersectModelTest, PointsAndLinesAreNeverHit)
{
    Object_3D mixed;
    mixed.Positions().Add(1, Vector(0, 0, 0));
    mixed.Positions().Add(2, Vector(10, 0, 0));
    modeltest::AddRecordingPatch(mixed, 1, 1, {1});
    modeltest::AddRecordingPatch(mixed, 2, 2, {1, 2});
    mixed.Prepare();
    Vector point;
    float t = 0.0f;
    int patch = -1;
    Plane_3D plane;
    EXPECT_EQ(IntersectSegmentModel(Segment_3D(Vector(5, -10, 0), Vector(5, 10, 0)), mixed, point, t, patch), 0);
    EXPECT_EQ(IntersectMovingSphereModel(Vector(5, -10, 0), Vector(5, 10, 0), 3.0f, mixed, point, t, patch, plane), 0);
}

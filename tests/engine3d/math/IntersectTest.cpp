#include "engine3d/math/Intersect.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

void ExpectNear(const Vector& a, const Vector& b, float tol = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST(Plane_3D, ThreePointsGiveAClockwiseNormal)
{
    Plane_3D p(Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0));
    EXPECT_EQ(p.nx, 0.0f);
    EXPECT_EQ(p.ny, 0.0f);
    EXPECT_EQ(p.nz, -1.0f);
    EXPECT_EQ(p.d, 0.0f);
    Plane_3D q(Vector(0, 0, 5), Vector(0, 1, 5), Vector(1, 0, 5));
    EXPECT_EQ(q.nz, 1.0f);
    EXPECT_EQ(q.d, -5.0f);
    EXPECT_EQ(q.Distance(Vector(3, 3, 7)), 2.0f);

    Plane_3D r;
    EXPECT_EQ(r.SetPointNormal(Vector(0, 2, 0), Vector(0, 4, 0)), 1);
    EXPECT_EQ(r.ny, 1.0f);
    EXPECT_EQ(r.d, -2.0f);
}

TEST(Plane_3D, CollinearPointsGiveNoPlane)
{
    // Three points on a line (and a repeated point) span no plane: the plane
    // is all zeros and no segment crosses it.
    const Vector lines[][3] = {
        {Vector(0, 0, 0), Vector(1, 1, 1), Vector(2, 2, 2)},
        {Vector(1, 2, 3), Vector(1, 2, 3), Vector(4, 5, 6)},
        {Vector(5, 5, 5), Vector(5, 5, 5), Vector(5, 5, 5)},
    };
    for (const auto& l : lines) {
        Plane_3D p;
        EXPECT_EQ(p.SetThroughPoints(l[0], l[1], l[2]), 0);
        EXPECT_EQ(p.nx, 0.0f);
        EXPECT_EQ(p.ny, 0.0f);
        EXPECT_EQ(p.nz, 0.0f);
        EXPECT_EQ(p.d, 0.0f);
        Segment_3D seg(Vector(-10, -3, -7), Vector(10, 3, 7));
        Vector point;
        float t;
        EXPECT_EQ(IntersectSegmentPlane(seg, p, point, t), 0);
        EXPECT_EQ(IntersectRayPlane(seg.ray, p, point, t), 0);
    }
    Plane_3D z;
    EXPECT_EQ(z.SetPointNormal(Vector(1, 1, 1), Vector(0, 0, 0)), 0);
    EXPECT_EQ(z.d, 0.0f);
}

TEST(Intersect, RayAndSegmentAgainstPlane)
{
    Plane_3D ground(0, 0, 1, 0);  // z = 0, normal up
    struct Case {
        Vector from, to;
        int ray, segment;
        float t;
    };
    const Case cases[] = {
        {Vector(0, 0, 2), Vector(0, 0, -2), 1, 1, 0.5f},
        {Vector(0, 0, 2), Vector(0, 0, 1), 1, 0, 2.0f},   // the line crosses beyond the end
        {Vector(0, 0, -1), Vector(0, 0, 0), 1, 1, 1.0f},  // ends on the plane: hit at 1
        {Vector(0, 0, 0), Vector(0, 0, 3), 1, 0, 0.0f},   // starts on the plane: no hit
        {Vector(0, 0, 1), Vector(5, 0, 1), 0, 0, 0.0f},   // parallel
    };
    for (const Case& c : cases) {
        Segment_3D seg(c.from, c.to);
        Vector point;
        float t = -99;
        EXPECT_EQ(IntersectRayPlane(seg.ray, ground, point, t), c.ray);
        if (c.ray) {
            EXPECT_EQ(t, c.t);
            EXPECT_EQ(point.z, 0.0f);
        }
        EXPECT_EQ(IntersectSegmentPlane(seg, ground, point, t), c.segment);
    }
}

TEST(Intersect, LinesXY)
{
    Vector p(0, 0, 42);
    float t;
    ASSERT_EQ(IntersectLinesXY(Vector(0, 0, 0), Vector(4, 0, 0), Vector(1, -1, 0), Vector(1, 1, 0),
                               p, t),
              1);
    EXPECT_EQ(t, 0.25f);
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 42.0f);  // only x and y are written
    EXPECT_EQ(IntersectLinesXY(Vector(0, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0), Vector(2, 3, 0),
                               p, t),
              0);
}

TEST(Intersect, CirclesXY)
{
    Vector p1(0, 0, 7), p2(0, 0, 7);
    // Equal radii swap the circles.
    ASSERT_EQ(IntersectCirclesXY(Sphere_3D(Vector(0, 0, 0), 1), Sphere_3D(Vector(1, 0, 0), 1), p1, p2), 1);
    EXPECT_NEAR(p1.x, 0.5f, 1e-6);
    EXPECT_NEAR(p1.y, 0.8660254f, 1e-6);
    EXPECT_NEAR(p2.x, 0.5f, 1e-6);
    EXPECT_NEAR(p2.y, -0.8660254f, 1e-6);
    EXPECT_EQ(p1.z, 7.0f);
    // Concentric, apart, touching, contained.
    EXPECT_EQ(IntersectCirclesXY(Sphere_3D(Vector(0, 0, 0), 1), Sphere_3D(Vector(0, 0, 0), 2), p1, p2), 0);
    EXPECT_EQ(IntersectCirclesXY(Sphere_3D(Vector(0, 0, 0), 1), Sphere_3D(Vector(3, 0, 0), 1), p1, p2), 0);
    EXPECT_EQ(IntersectCirclesXY(Sphere_3D(Vector(0, 0, 0), 1), Sphere_3D(Vector(2, 0, 0), 1), p1, p2), 0);
    EXPECT_EQ(IntersectCirclesXY(Sphere_3D(Vector(0, 0, 0), 5), Sphere_3D(Vector(1, 0, 0), 1), p1, p2), 0);
    // A larger second circle: the points are the same whichever comes first.
    Vector q1, q2;
    ASSERT_EQ(IntersectCirclesXY(Sphere_3D(Vector(0, 0, 0), 3), Sphere_3D(Vector(4, 0, 0), 2), q1, q2), 1);
    ASSERT_EQ(IntersectCirclesXY(Sphere_3D(Vector(4, 0, 0), 2), Sphere_3D(Vector(0, 0, 0), 3), p1, p2), 1);
    EXPECT_EQ(q1.x, p1.x);
    EXPECT_EQ(q1.y, p1.y);
    EXPECT_NEAR(q1.x, 21.0f / 8.0f, 1e-5);
}

TEST(Intersect, SweepSpherePlane)
{
    Plane_3D ground(0, 0, 1, 0);
    float tIn, tOut;
    ASSERT_EQ(SweepSpherePlane(Vector(0, 0, 10), Vector(0, 0, -10), 2, ground, tIn, tOut), 1);
    EXPECT_EQ(tIn, 0.4f);
    EXPECT_EQ(tOut, 0.6f);
    EXPECT_EQ(SweepSpherePlane(Vector(0, 0, 10), Vector(0, 0, 3), 2, ground, tIn, tOut), 0);
    EXPECT_EQ(SweepSpherePlane(Vector(0, 0, -10), Vector(0, 0, -3), 2, ground, tIn, tOut), 0);
    // Moving along the plane within reach: no crossing parameter.
    EXPECT_EQ(SweepSpherePlane(Vector(0, 0, 1), Vector(9, 0, 1), 2, ground, tIn, tOut), 0);
}

TEST(Intersect, SegmentSphere)
{
    Sphere_3D unit(Vector(0, 0, 0), 1);
    struct Case {
        Vector from, to;
        int hit;
        float first, second;
        Vector point;
    };
    const Case cases[] = {
        {Vector(-2, 0, 0), Vector(2, 0, 0), 1, 0.25f, 0.75f, Vector(-1, 0, 0)},
        // Equal magnitudes: the exit comes first.
        {Vector(0, 0, 0), Vector(2, 0, 0), 1, 0.5f, -0.5f, Vector(1, 0, 0)},
        // Starting inside near the back: the nearer crossing lies behind.
        {Vector(-0.5f, 0, 0), Vector(3.5f, 0, 0), 1, -0.125f, 0.375f, Vector(-1, 0, 0)},
        {Vector(-2, 1, 0), Vector(2, 1, 0), 0, 0, 0, Vector()},      // tangent
        {Vector(-2, 2, 0), Vector(2, 2, 0), 0, 0, 0, Vector()},      // misses
        {Vector(2, 0, 0), Vector(4, 0, 0), 0, 0, 0, Vector()},       // sphere behind
        {Vector(-6, 0, 0), Vector(-4, 0, 0), 0, 0, 0, Vector()},     // sphere beyond
    };
    for (const Case& c : cases) {
        Vector point;
        float first = -9, second = -9;
        ASSERT_EQ(IntersectSegmentSphere(Segment_3D(c.from, c.to), unit, point, first, second), c.hit);
        if (c.hit) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(second, c.second);
            ExpectNear(point, c.point);
        }
    }
}

TEST(Intersect, MovingSpheres)
{
    Vector point;
    float first, second;
    // Head-on: a from x=0 to 10 (radius 1), b from 20 to 10 (radius 3): the
    // gap of 16 closes at 20 units per interval, contact at t = 0.8.
    ASSERT_EQ(IntersectMovingSpheres(Vector(0, 0, 0), Vector(10, 0, 0), 1, Vector(20, 0, 0),
                                     Vector(10, 0, 0), 3, point, first, second),
              1);
    EXPECT_NEAR(first, 0.8f, 1e-6);
    EXPECT_NEAR(second, 1.2f, 1e-6);
    // PA = 8, PB = 12; the contact lies a quarter of the way: at sphere a's boundary.
    ExpectNear(point, Vector(9, 0, 0));
    // The same velocity: no relative motion, whatever the distance.
    EXPECT_EQ(IntersectMovingSpheres(Vector(0, 0, 0), Vector(5, 5, 0), 1, Vector(1, 0, 0),
                                     Vector(6, 5, 0), 1, point, first, second),
              0);
    // Passing far apart.
    EXPECT_EQ(IntersectMovingSpheres(Vector(0, 0, 0), Vector(10, 0, 0), 1, Vector(0, 10, 0),
                                     Vector(10, 10, 0), 1, point, first, second),
              0);
}

TEST(Intersect, SegmentBoxEntry)
{
    Box_3D box(Vector(1, 1, 1), Vector(-1, -1, -1));
    EXPECT_EQ(box.min.x, -1.0f);
    EXPECT_EQ(box.max.z, 1.0f);
    struct Case {
        Vector from, to;
        int hit;
        float t;
        int face;
        Vector point;
    };
    const Case cases[] = {
        // Both outside, through the box along x: enters the min x face.
        {Vector(-3, 0, 0), Vector(3, 0, 0), 1, 1.0f / 3.0f, 0x01, Vector(-1, 0, 0)},
        // From above, straight down: the max z face.
        {Vector(0.5f, 0.5f, 5), Vector(0.5f, 0.5f, -5), 1, 0.4f, 0x20, Vector(0.5f, 0.5f, 1)},
        // Both outside beyond the same face (a common outcode bit): no hit.
        {Vector(2, -5, 0), Vector(3, 5, 0), 0, 0, 0, Vector()},
        // Both outside, passing beside the box: no face rectangle is met.
        {Vector(-3, 2, 0), Vector(3, 1.5f, 0), 0, 0, 0, Vector()},
        // Both outside, the face lies beyond the end.
        {Vector(-9, 0, 0), Vector(-1.5f, 0, 3), 0, 0, 0, Vector()},
        // Start outside, end inside: the last face crossed before the end.
        {Vector(0, -3, 0), Vector(0, 0, 0), 1, 2.0f / 3.0f, 0x04, Vector(0, -1, 0)},
        // Start inside: where the segment run backwards leaves the box.
        {Vector(0, 0, 0), Vector(0, 0, 4), 1, -0.25f, 0x10, Vector(0, 0, -1)},
    };
    for (const Case& c : cases) {
        Vector point;
        float t = -99;
        int face = -1;
        Segment_3D seg(c.from, c.to);
        ASSERT_EQ(IntersectSegmentBoxFace(seg, box, point, t, face), c.hit)
            << c.from.x << "," << c.from.y << "," << c.from.z;
        if (c.hit) {
            EXPECT_NEAR(t, c.t, 1e-6);
            EXPECT_EQ(face, c.face);
            ExpectNear(point, c.point);
            Vector p2;
            float t2;
            EXPECT_EQ(IntersectSegmentBox(seg, box, p2, t2), 1);
            EXPECT_EQ(t2, t);
        }
    }
    // A moving sphere meets the box grown by 1.02 r.
    Vector point;
    float t;
    ASSERT_EQ(IntersectMovingSphereBox(Vector(-10, 0, 0), Vector(10, 0, 0), 1, box, point, t), 1);
    EXPECT_NEAR(point.x, -2.02f, 1e-5);
    EXPECT_EQ(IntersectMovingSphereBox(Vector(-10, 3, 0), Vector(10, 3, 0), 1, box, point, t), 0);
    EXPECT_EQ(IntersectMovingSphereBox(Vector(-10, 1.9f, 0), Vector(10, 1.9f, 0), 1, box, point, t), 1);
}

TEST(Box_3D, OutCodeScaleClear)
{
    Box_3D box(Vector(-1, -2, -3), Vector(1, 2, 3));
    EXPECT_EQ(box.OutCode(Vector(0, 0, 0)), 0);
    EXPECT_EQ(box.OutCode(Vector(1, 2, -3)), 0);  // on the faces
    EXPECT_EQ(box.OutCode(Vector(-2, 0, 0)), 0x01);
    EXPECT_EQ(box.OutCode(Vector(2, 3, 4)), 0x02 | 0x08 | 0x20);
    EXPECT_EQ(box.OutCode(Vector(0, -3, -4)), 0x04 | 0x10);
    box.Scale(2, -1, 1);
    EXPECT_EQ(box.min.x, -2.0f);
    EXPECT_EQ(box.min.y, 2.0f);  // a negative factor leaves min > max
    EXPECT_EQ(box.max.y, -2.0f);
    box.Clear();
    EXPECT_EQ(box.max.z, 0.0f);
}

TEST(Segment_3D, ReflectionsAndDistance)
{
    Segment_3D seg(Vector(0, 0, 4), Vector(2, 0, 0));
    Segment_3D out;
    seg.Reflect(Vector(0, 0, 1), out);
    ExpectNear(out.start, Vector(2, 0, 0));
    ExpectNear(out.end, Vector(4, 0, 4));
    ExpectNear(out.ray.delta, Vector(2, 0, 4));

    Vector r;
    ReflectDirection(Vector(0, 0, 1), Vector(1, 2, 3), r);
    ExpectNear(r, Vector(1, 2, -3));
    ReflectOffPlane(Vector(0, 0, 1), Vector(1, 2, -3), r);
    ExpectNear(r, Vector(1, 2, 3));
    ReflectOffPlane(Vector(0, 0, 1), Vector(1, 2, 3), r);
    ExpectNear(r, Vector(1, 2, 9));  // the component along n grows further

    Ray_3D ray(Vector(0, 0, 0), Vector(10, 0, 0));
    EXPECT_NEAR(ray.DistanceToPoint(Vector(5, 3, 4)), 5.0f, 1e-5);
    EXPECT_NEAR(ray.DistanceToPoint(Vector(-7, 0, 2)), 2.0f, 1e-5);

    Sphere_3D s;
    s.SetThroughPoint(Vector(1, 1, 1), Vector(4, 5, 1));
    EXPECT_EQ(s.radius, 5.0f);
    EXPECT_EQ(s.radiusSq, 25.0f);
}

TEST(Intersect, RaySphere)
{
    Sphere_3D s(Vector(10, 0, 0), 2);
    Vector point;
    float t;
    ASSERT_EQ(IntersectRaySphere(Ray_3D(Vector(0, 0, 0), Vector(1, 0, 0)), s, point, t), 1);
    EXPECT_NEAR(t, 8.0f, 1e-5);
    ExpectNear(point, Vector(8, 0, 0));
    EXPECT_EQ(IntersectRaySphere(Ray_3D(Vector(0, 3, 0), Vector(1, 3, 0)), s, point, t), 0);
    // The origin inside the sphere hits at once.
    EXPECT_EQ(IntersectRaySphere(Ray_3D(Vector(11, 0, 0), Vector(11, 5, 0)), s, point, t), 1);
}

#include <gtest/gtest.h>

#include <cmath>

#include "engine3d/math/CubicCurve.h"
#include "engine3d/math/PolylineCursor.h"
#include "engine3d/math/Random.h"
#include "engine3d/math/SpinSet.h"
#include "engine3d/math/VertexArray_3D.h"

namespace {

void ExpectNear(const Vector& a, const Vector& b, float tol = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST(CubicCurve, NewCurveRunsFromOriginToOnes)
{
    CubicCurve c;
    Vector p, v, a;
    c.EvaluateParameter(0.0f, &p, &v, &a);
    ExpectNear(p, Vector(0, 0, 0), 0);
    ExpectNear(v, Vector(1, 1, 1), 0);  // the start tangent
    c.EvaluateParameter(1.0f, &p, &v, nullptr);
    ExpectNear(p, Vector(1, 1, 1), 0);
    ExpectNear(v, Vector(1, 1, 1), 0);  // the end tangent
    // Acceleration 6a t + 2b with a = (0,0,0) + ... : P0 0, P1 1, T0 1, T1 1
    // gives a = 0 and b = 0.
    c.EvaluateParameter(0.5f, nullptr, nullptr, &a);
    ExpectNear(a, Vector(0, 0, 0), 0);
}

TEST(CubicCurve, EvaluateWritesOnlyTheGivenOutputs)
{
    CubicCurve c;
    Vector p(9, 9, 9), v(7, 7, 7), a(5, 5, 5);
    c.EvaluateParameter(0.5f, &p, nullptr, nullptr);
    ExpectNear(p, Vector(0.5f, 0.5f, 0.5f));
    c.startTangent.Set(0, 0, 0);
    c.ComputeCoefficients();
    c.EvaluateParameter(0.0f, nullptr, nullptr, &a);
    // b = 3 P1 - T1 = 2 per component; a(0) = 2b = 4.
    ExpectNear(a, Vector(4, 4, 4));
    ExpectNear(v, Vector(7, 7, 7), 0);
}

TEST(CubicCurve, BuildKindsTimesTheCurve)
{
    // Four points on one line along x: the tangents lie along the line with
    // the end speeds' lengths.
    CubicCurve c;
    float start = c.Build(10.0f, 0, Vector(-2, 0, 0), Vector(0, 0, 0), Vector(4, 0, 0),
                          Vector(6, 0, 0), 2.0f, 6.0f);
    EXPECT_EQ(start, 10.0f);
    ExpectNear(c.startTangent, Vector(2, 0, 0));
    ExpectNear(c.endTangent, Vector(6, 0, 0));
    // chord 4, mean speed 4: one time unit from P0 to P1.
    EXPECT_EQ(c.duration, 1.0f);
    EXPECT_EQ(c.rate, 1.0f);
    Vector p;
    c.EvaluateAt(11.0f, &p, nullptr, nullptr);
    ExpectNear(p, Vector(4, 0, 0));
    c.EvaluateElapsed(0.0f, &p, nullptr, nullptr);
    ExpectNear(p, Vector(0, 0, 0));

    // Kind 3: both neighbours are directions; chord |P0 - P1| = 5.
    c.Build(0.0f, 3, Vector(0, 10, 0), Vector(0, 0, 0), Vector(3, 4, 0), Vector(0, 0, -1), 2.0f,
            3.0f);
    ExpectNear(c.startTangent, Vector(0, 2, 0));
    ExpectNear(c.endTangent, Vector(0, 0, -3));
    EXPECT_EQ(c.duration, 2.0f);
    EXPECT_EQ(c.rate, 0.5f);

    // Kind 1 and kind 2, timed by a travel speed.
    c.BuildWithSpeed(0.0f, 1, Vector(1, 0, 0), Vector(0, 0, 0), Vector(8, 0, 0), Vector(9, 0, 0),
                     1.0f, 1.0f, -4.0f);
    ExpectNear(c.startTangent, Vector(1, 0, 0));
    EXPECT_EQ(c.duration, 2.0f);
    c.Build(0.0f, 2, Vector(-1, 0, 0), Vector(0, 0, 0), Vector(8, 0, 0), Vector(0, 1, 0), 1.0f,
            3.0f);
    ExpectNear(c.endTangent, Vector(0, 3, 0));
    EXPECT_EQ(c.duration, 4.0f);
}

TEST(CubicCurve, SmoothTangentBisectsTheChords)
{
    CubicCurve c;
    Vector t;
    c.SmoothTangent(Vector(0, 0, 0), Vector(3, 0, 0), Vector(3, 4, 0), std::sqrt(2.0f), t);
    EXPECT_EQ(c.chordBefore, 3.0f);
    EXPECT_EQ(c.chordAfter, 4.0f);
    ExpectNear(t, Vector(1, 1, 0));
}

TEST(CubicCurve, UnknownKindDoesNotDivideByZero)
{
    CubicCurve c;
    Vector before = c.startTangent;
    float start = c.Build(5.0f, 7, Vector(1, 2, 3), Vector(2, 2, 2), Vector(4, 4, 4),
                          Vector(9, 9, 9), 3.0f, 3.0f);
    EXPECT_EQ(start, 5.0f);
    ExpectNear(c.startTangent, before, 0);  // tangents unchanged
    EXPECT_EQ(c.duration, 0.0f);
    EXPECT_EQ(c.rate, 0.0f);
    EXPECT_TRUE(std::isfinite(c.rate));
    // The curve stays at its start point.
    Vector p;
    c.EvaluateAt(100.0f, &p, nullptr, nullptr);
    ExpectNear(p, Vector(2, 2, 2));
}

TEST(SpinSet, TrigProductAndAdvance)
{
    SpinSet s;
    EXPECT_EQ(s.TrigProduct(0), 1.0f);  // empty
    s.Create(2, 1.0f);
    EXPECT_EQ(s.TrigProduct(0), 0.0f);  // sin 0 * sin 0
    EXPECT_EQ(s.TrigProduct(3), 1.0f);  // cos 0 * cos 0
    SeedRand(1);
    s.Create(3, 2.0f);
    // Speeds are maxSpeed * Rand() / 32768 from the system's generator.
    EXPECT_EQ(s.Speed(0), 2.0f * 16838.0f / 32768.0f);
    EXPECT_EQ(s.Speed(1), 2.0f * 5758.0f / 32768.0f);
    EXPECT_EQ(s.Speed(2), 2.0f * 10113.0f / 32768.0f);
    s.Advance(3.0f);
    EXPECT_EQ(s.GetAngle(0).value, Angle::Wrap(3.0f * s.Speed(0)));
    EXPECT_NEAR(s.TrigProduct(0b101),
                std::cos(s.GetAngle(0).value) * std::sin(s.GetAngle(1).value) *
                    std::cos(s.GetAngle(2).value),
                1e-6);
    // Create on a filled set starts it anew, in the arrays it has: a
    // restarted shake allocates nothing.
    const Angle* first = &s.GetAngle(0);
    s.Create(1, 0.0f);
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.Speed(0), 0.0f);
    EXPECT_EQ(s.GetAngle(0).value, 0.0f);
    EXPECT_EQ(&s.GetAngle(0), first);
    // The same draws as a new set: 4 speeds from the generator in order.
    SeedRand(1);
    s.Create(4, 1.0f);
    EXPECT_EQ(s.Speed(0), 16838.0f / 32768.0f);
    EXPECT_EQ(s.Speed(2), 10113.0f / 32768.0f);
    EXPECT_EQ(s.GetAngle(2).value, 0.0f);
}

TEST(PolylineCursor, NearestAndIndexWrapping)
{
    VertexArray_3D path;
    path.Add(0, 0, 0, 0);
    path.Add(1, 10, 0, 0);
    path.Add(2, 20, 0, 0);
    PolylineCursor cursor(&path);
    EXPECT_EQ(cursor.NearestIndex(Vector(12, 3, 0)), 1);
    EXPECT_EQ(cursor.NearestIndex(Vector(5, 0, 0)), 0);  // equal distances: the lower index
    EXPECT_EQ(cursor.MoveToNearest(Vector(30, 0, 0)), 2);
    EXPECT_EQ(cursor.index, 2);
    cursor.Reset();
    EXPECT_EQ(cursor.index, 0);
    EXPECT_EQ(cursor.SetIndex(1), 1);
    EXPECT_EQ(cursor.SetIndex(3 + 2), 2);
    EXPECT_EQ(cursor.SetIndex(7), 1);
    EXPECT_EQ(cursor.SetIndex(-1), 2);
    EXPECT_EQ(cursor.SetIndex(-3), 0);
}

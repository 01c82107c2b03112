/*
 * Checks Vector against the angle and matrix code. Normalize and SetLength must leave a zero
 * vector at zero. Rotate and RotateReverse must agree with SetRotation and SetRotationInverse
 * applied to the same inputs. SetDirection and GetDirection must round trip, including the wrap at
 * straight back, and Dump must print its fixed console text.
 */
#include "engine3d/math/Vector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine3d/math/Angle.h"
#include "engine3d/math/Matrix.h"
#include "platform/files/Console.h"

namespace {

// The tolerance is absolute, which suits these unit-scale components; the rotation test widens it
// to 2e-6.
void ExpectNear(const Vector& a, const Vector& b, float tol = 1e-6f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST(Vector, NormalizeAndSetLengthLeaveZeroUnchanged)
{
    Vector z(0, 0, 0);
    z.Normalize();
    EXPECT_EQ(z.x, 0.0f);
    EXPECT_EQ(z.y, 0.0f);
    EXPECT_EQ(z.z, 0.0f);
    z.SetLength(2.0f);
    EXPECT_EQ(z.SquaredLength(), 0.0f);

    Vector v(3, 0, 4);
    v.SetLength(2.0f);
    // (3, 0, 4) has length 5, and scaling by 2/5 gives (1.2, 0, 1.6).
    ExpectNear(v, Vector(1.2f, 0.0f, 1.6f));
    Vector u(0, -5, 0);
    u.Normalize();
    EXPECT_EQ(u.y, -1.0f);
}

TEST(Vector, RotateEqualsTheRotationMatrices)
{
    const Vector inputs[] = {Vector(1, 2, 3), Vector(0, 1, 0), Vector(-4, 0, 0.5f),
                             Vector(0, 0, -2)};
    // The all-zero row and the single-angle rows cover the identity and single-axis cases
    // alongside the mixed ones.
    const float angles[][3] = {{0.3f, -0.5f, 1.0f}, {0, 0, 0}, {3.0f, 0, -1.2f}, {0, 1.1f, 0}};
    for (const auto& a : angles) {
        Angle h(a[0]), p(a[1]), r(a[2]);
        Matrix m, inv;
        m.SetRotation(h, p, r);
        inv.SetRotationInverse(h, p, r);
        for (const Vector& in : inputs) {
            Vector v = in;
            v.Rotate(h, p, r);
            ExpectNear(v, m.Apply(in), 2e-6f);
            Vector w = in;
            w.RotateReverse(h, p, r);
            ExpectNear(w, inv.Apply(in), 2e-6f);
        }
    }
    Vector v(1, 0, 7);
    // A quarter turn about z takes +x to +y and leaves z = 7 as it was.
    v.RotateZ(Angle(Angle::kPi / 2));
    ExpectNear(v, Vector(0, 1, 7));
}

TEST(Vector, DirectionsAndTheirAngles)
{
    Angle h(0.7f), p(-0.4f), r(1.9f);
    Vector d;
    d.SetDirection(h, p);
    // x = -sin h cos p, y = cos h cos p, z = sin p: a zero heading and pitch point along +y.
    ExpectNear(d, Vector(-std::sin(0.7f) * std::cos(-0.4f), std::cos(0.7f) * std::cos(-0.4f),
                         std::sin(-0.4f)));
    Angle h2, p2;
    d.GetDirection(h2, p2);
    EXPECT_NEAR(h2.value, 0.7f, 1e-6);
    EXPECT_NEAR(p2.value, -0.4f, 1e-6);
    float hr, pr;
    // Straight back: atan2(+0, -1) = +pi, which the radians keep and the
    // angle wraps to -pi.
    Vector back(-0.0f, -1, 0);
    back.GetDirectionRadians(hr, pr);
    EXPECT_EQ(hr, Angle::kPi);
    EXPECT_EQ(pr, 0.0f);
    back.GetDirection(h2, p2);
    EXPECT_EQ(h2.value, -Angle::kPi);

    // The reverse direction is column 1 of Ry(r) Rx(p) Rz(h).
    Matrix inv;
    inv.SetRotationInverse(h, p, r);
    Vector col, rev;
    inv.GetColumnY(col);
    rev.SetDirectionReverse(h, p, r);
    ExpectNear(rev, col);
}

TEST(Vector, DumpWritesLabelAndComponents)
{
    platform::Console::BeginCapture();
    Vector(1.5f, -2, 0).Dump("pos");
    // Each label is padded to the same width, the numbers are printed in shortest form, and the
    // output ends with a blank line.
    EXPECT_EQ(platform::Console::EndCapture(), "Vector : pos\nX      : 1.5\nY      : -2\nZ      : 0\n\n");
}

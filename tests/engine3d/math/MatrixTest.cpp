#include "engine3d/math/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine3d/math/Angle.h"

namespace {

void ExpectEqualMatrix(const Matrix& a, const Matrix& b, float tol, const char* what)
{
    const float* pa = &a.m00;
    const float* pb = &b.m00;
    for (int i = 0; i < 9; ++i) {
        if (tol == 0.0f)
            EXPECT_EQ(pa[i], pb[i]) << what << " element " << i;
        else
            EXPECT_NEAR(pa[i], pb[i], tol) << what << " element " << i;
    }
}

void ExpectMaps(const Matrix& m, Vector in, Vector out)
{
    Vector v = m.Apply(in);
    EXPECT_NEAR(v.x, out.x, 1e-6);
    EXPECT_NEAR(v.y, out.y, 1e-6);
    EXPECT_NEAR(v.z, out.z, 1e-6);
}

} // namespace

// The single rotations by quarter turns, as the world conventions say:
// heading about z turns forward (+y) toward -x, pitch about x raises forward
// to up, roll about y turns right (+x) to up (the sign of Ry).
TEST(Matrix, SingleRotationsTurnTheAxesByQuarterTurns)
{
    const float q = Angle::kPi / 2;
    Matrix rz, rx, ry;
    rz.SetRotationZ(Angle(q));
    rx.SetRotationX(Angle(q));
    ry.SetRotationY(Angle(q));
    struct Case {
        const Matrix& m;
        Vector in, out;
    };
    const Case cases[] = {
        {rz, Vector(0, 1, 0), Vector(-1, 0, 0)}, {rz, Vector(1, 0, 0), Vector(0, 1, 0)},
        {rz, Vector(0, 0, 1), Vector(0, 0, 1)},  {rx, Vector(0, 1, 0), Vector(0, 0, 1)},
        {rx, Vector(0, 0, 1), Vector(0, -1, 0)}, {rx, Vector(1, 0, 0), Vector(1, 0, 0)},
        {ry, Vector(1, 0, 0), Vector(0, 0, 1)},  {ry, Vector(0, 0, 1), Vector(-1, 0, 0)},
        {ry, Vector(0, 1, 0), Vector(0, 1, 0)},
    };
    for (const Case& c : cases)
        ExpectMaps(c.m, c.in, c.out);
}

// Two turns about one axis are one turn by the sum (the host's double
// precision sine and cosine as the reference).
TEST(Matrix, TurnsAboutOneAxisAdd)
{
    const float a = 0.7f, b = -1.9f;
    const double sum = static_cast<double>(a) + static_cast<double>(b);
    const double c = std::cos(sum), s = std::sin(sum);
    Matrix first, second, product;
    first.SetRotationZ(Angle(a));
    second.SetRotationZ(Angle(b));
    product.SetProduct(first, second);
    ExpectMaps(product, Vector(1, 0, 0), Vector(static_cast<float>(c), static_cast<float>(s), 0));
    first.SetRotationX(Angle(a));
    second.SetRotationX(Angle(b));
    product.SetProduct(first, second);
    ExpectMaps(product, Vector(0, 1, 0), Vector(0, static_cast<float>(c), static_cast<float>(s)));
    first.SetRotationY(Angle(a));
    second.SetRotationY(Angle(b));
    product.SetProduct(first, second);
    ExpectMaps(product, Vector(1, 0, 0), Vector(static_cast<float>(c), 0, static_cast<float>(s)));
}

// SetRotation is Rz(h) Rx(p) Ry(r). Every combination of zero and non-zero
// angles (the eight shortcut cases) gives exactly the product of the single
// rotations: with identity factors and single-term sums the plain product
// forms every element with the same float operations as the full table.
TEST(Matrix, SetRotationIsTheProductOfTheSingleRotationsInEveryShortcutCase)
{
    const float values[][3] = {
        {0, 0, 0},       {0, 0, 1.1f},      {0, -0.4f, 0},      {0, -0.4f, 1.1f},
        {0.3f, 0, 0},    {0.3f, 0, 1.1f},   {0.3f, -0.4f, 0},   {0.3f, -0.4f, 1.1f},
        {-2.9f, 1.5f, 0}, {3.0f, 0, -3.0f}, {0, 1.2f, -0.01f},  {-1.0f, -1.0f, -1.0f},
    };
    for (const auto& v : values) {
        Angle h(v[0]), p(v[1]), r(v[2]);
        Matrix m;
        m.SetRotation(h, p, r);
        Matrix rz, rx, ry, product;
        rz.SetRotationZ(h);
        rx.SetRotationX(p);
        ry.SetRotationY(r);
        product.SetProduct(rz, rx);
        product.Multiply(ry);
        ExpectEqualMatrix(m, product, 0.0f, "product");
    }
}

// Known compositions, applied right to left (roll, then pitch, then
// heading): heading and pitch a quarter turn each take forward to up, right
// to forward and up to right. With a quarter roll too, right goes to up, then
// back (-y), then right again; up to -x, -x, then -y; forward stays, then
// goes up and stays up.
TEST(Matrix, QuarterTurnsCompose)
{
    const float q = Angle::kPi / 2;
    Matrix m;
    m.SetRotation(Angle(q), Angle(q), Angle(0));
    ExpectMaps(m, Vector(0, 1, 0), Vector(0, 0, 1));
    ExpectMaps(m, Vector(1, 0, 0), Vector(0, 1, 0));
    ExpectMaps(m, Vector(0, 0, 1), Vector(1, 0, 0));
    m.SetRotation(Angle(q), Angle(q), Angle(q));
    ExpectMaps(m, Vector(1, 0, 0), Vector(1, 0, 0));
    ExpectMaps(m, Vector(0, 0, 1), Vector(0, -1, 0));
    ExpectMaps(m, Vector(0, 1, 0), Vector(0, 0, 1));
}

TEST(Matrix, PairRotationsArePairProducts)
{
    Angle h(0.7f), p(-1.3f), r(2.2f);
    Matrix rz, rx, ry, expected, m;
    rz.SetRotationZ(h);
    rx.SetRotationX(p);
    ry.SetRotationY(r);
    expected.SetProduct(rz, rx);
    m.SetRotationZX(h, p);
    ExpectEqualMatrix(m, expected, 1e-6f, "ZX");
    expected.SetProduct(rz, ry);
    m.SetRotationZY(h, r);
    ExpectEqualMatrix(m, expected, 1e-6f, "ZY");
    expected.SetProduct(rx, ry);
    m.SetRotationXY(p, r);
    ExpectEqualMatrix(m, expected, 1e-6f, "XY");
}

TEST(Matrix, SetRotationFollowsTheWorldConventions)
{
    const float halfPi = Angle::kPi / 2;
    Matrix m;
    m.SetRotation(Angle(0), Angle(0), Angle(0));
    ExpectEqualMatrix(m, Matrix(), 0.0f, "identity");
    // A quarter heading turns forward (+y) toward -x.
    m.SetRotation(Angle(halfPi), Angle(0), Angle(0));
    ExpectMaps(m, Vector(0, 1, 0), Vector(-1, 0, 0));
    // A quarter pitch raises forward to up.
    m.SetRotation(Angle(0), Angle(halfPi), Angle(0));
    ExpectMaps(m, Vector(0, 1, 0), Vector(0, 0, 1));
    // A quarter roll turns right (+x) to up (note the sign of Ry).
    m.SetRotation(Angle(0), Angle(0), Angle(halfPi));
    ExpectMaps(m, Vector(1, 0, 0), Vector(0, 0, 1));
    // Column 1 is the forward direction of heading and pitch.
    Angle h(0.8f), p(0.3f), r(-0.6f);
    m.SetRotation(h, p, r);
    Vector forward, dir;
    m.GetColumnY(forward);
    dir.SetDirection(h, p);
    EXPECT_EQ(forward.x, dir.x);
    EXPECT_EQ(forward.y, dir.y);
    EXPECT_EQ(forward.z, dir.z);
}

TEST(Matrix, GetAnglesRoundTrips)
{
    const float cases[][3] = {
        {0.3f, -0.5f, 1.0f}, {-2.5f, 1.2f, -3.0f}, {3.1f, 0.0f, 0.0f},
        {0.0f, -1.5f, 0.2f}, {1.0f, 0.25f, -1.0f}, {-0.01f, 0.01f, 2.9f},
    };
    for (const auto& c : cases) {
        Matrix m;
        m.SetRotation(Angle(c[0]), Angle(c[1]), Angle(c[2]));
        Angle h, p, r;
        m.GetAngles(h, p, r);
        EXPECT_NEAR(h.value, c[0], 2e-6f * (1 + std::fabs(c[0]))) << c[0];
        EXPECT_NEAR(p.value, c[1], 2e-6f * (1 + std::fabs(c[1]))) << c[1];
        EXPECT_NEAR(r.value, c[2], 2e-6f * (1 + std::fabs(c[2]))) << c[2];
        EXPECT_EQ(p.sine, m.m21);
        EXPECT_EQ(p.negSine, -m.m21);
        EXPECT_NEAR(h.sine, std::sin(c[0]), 2e-6);
        EXPECT_NEAR(r.cosine, std::cos(c[2]), 2e-6);
    }
}

TEST(Matrix, GetAnglesAtTheStraightUpPitch)
{
    // m21 = 1: the cosine of the arcsine is tiny but not zero, so heading
    // and roll still come from atan2.
    Matrix m;
    m.m00 = 1; m.m01 = 0; m.m02 = 0;
    m.m10 = 0; m.m11 = 0; m.m12 = -1;
    m.m20 = 0; m.m21 = 1; m.m22 = 0;
    Angle h(0.5f), p, r(0.7f);
    m.GetAngles(h, p, r);
    EXPECT_EQ(p.value, Angle::kPi / 2);
    EXPECT_GT(p.cosine, 0.0f);
    EXPECT_EQ(h.value, 0.0f);  // atan2(-0, 0)
    EXPECT_EQ(r.value, 0.0f);  // atan2(0, 0)

    // m21 outside [-1, 1] gives a NaN cosine: the roll becomes 0 and the
    // heading keeps its sine and cosine.
    m.m21 = 1.5f;
    Angle h2(0.5f), p2, r2(0.7f);
    m.GetAngles(h2, p2, r2);
    EXPECT_EQ(r2.value, 0.0f);
    EXPECT_EQ(r2.cosine, 1.0f);
    EXPECT_NEAR(h2.value, 0.5f, 1e-6);
    EXPECT_EQ(h2.sine, Angle(0.5f).sine);
}

TEST(Matrix, InvertAndDeterminant)
{
    Matrix m;
    m.SetRotation(Angle(0.4f), Angle(-0.2f), Angle(1.3f));
    m.ScaleColumns(2.0f, 0.5f, 3.0f);
    EXPECT_NEAR(m.Determinant(), 3.0f, 1e-5);
    Matrix inv = m;
    ASSERT_EQ(inv.Invert(), 1);
    Matrix product;
    product.SetProduct(m, inv);
    ExpectEqualMatrix(product, Matrix(), 1e-6f, "m * inverse");

    // A singular matrix (a zero row) is left as it was.
    Matrix singular;
    singular.m00 = 1; singular.m01 = 2; singular.m02 = 3;
    singular.m10 = 0; singular.m11 = 0; singular.m12 = 0;
    singular.m20 = 4; singular.m21 = 5; singular.m22 = 6;
    Matrix before = singular;
    EXPECT_EQ(singular.Invert(), 0);
    ExpectEqualMatrix(singular, before, 0.0f, "singular");
    EXPECT_EQ(singular.Determinant(), 0.0f);
}

TEST(Matrix, IsIdentityLooksOnlyAtTheDiagonal)
{
    Matrix m;
    EXPECT_EQ(m.IsIdentity(), 1);
    m.m01 = 5.0f;
    m.m20 = -1.0f;
    EXPECT_EQ(m.IsIdentity(), 1);
    m.m11 = 0.999f;
    EXPECT_EQ(m.IsIdentity(), 0);
}

TEST(Matrix, InverseRotationWithNegatedAnglesIsTheTranspose)
{
    float hv = 0.9f, pv = -0.35f, rv = 2.0f;
    Matrix m, inv;
    m.SetRotation(Angle(hv), Angle(pv), Angle(rv));
    inv.SetRotationInverse(Angle(-hv), Angle(-pv), Angle(-rv));
    const float* a = &m.m00;
    const float* t = &inv.m00;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(t[3 * row + column], a[3 * column + row], 1e-6) << row << "," << column;
    // The transpose undoes the rotation.
    Matrix product;
    product.SetProduct(inv, m);
    ExpectEqualMatrix(product, Matrix(), 1e-6f, "transpose x rotation");
}

TEST(Matrix, OctantNormalizeAndColumns)
{
    Matrix m;
    m.m10 = 0.5f; m.m11 = -1.0f; m.m12 = 2.0f;
    EXPECT_EQ(m.Octant(), 1 | 4);
    m.m10 = -0.5f; m.m11 = 0.1f; m.m12 = 0.0f;
    EXPECT_EQ(m.Octant(), 2);

    Matrix n;
    n.m00 = 3; n.m10 = 0; n.m20 = 4;   // column 0 length 5
    n.m01 = 0; n.m11 = 0; n.m21 = 0;   // zero column stays
    n.m02 = 0; n.m12 = 2; n.m22 = 0;
    n.NormalizeColumns();
    Vector x, y, z;
    n.GetColumnX(x);
    n.GetColumnY(y);
    n.GetColumnZ(z);
    EXPECT_NEAR(x.x, 0.6f, 1e-7);
    EXPECT_NEAR(x.z, 0.8f, 1e-7);
    EXPECT_EQ(y.x, 0.0f);
    EXPECT_EQ(y.y, 0.0f);
    EXPECT_EQ(y.z, 0.0f);
    EXPECT_EQ(z.y, 1.0f);
}

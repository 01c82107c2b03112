/*
 * Builds and combines 3x3 matrices stored as nine floats named m<row><col>. The rotation setters
 * do not compute sines or cosines; they read them ready-made from Angle. SetRotation picks a
 * cheaper setter when an angle's value is exactly zero, and GetAngles reads the angles back from
 * the entries that the general SetRotation table lays out. Products, the determinant and the
 * inverse are formed in double and rounded back to float. SetProduct builds its result in a
 * temporary, so a matrix may be combined with itself.
 */
#include "engine3d/math/Matrix.h"

#include <cmath>

#include "engine3d/math/Angle.h"

Matrix::Matrix()
    : m00(1.0f), m01(0.0f), m02(0.0f), m10(0.0f), m11(1.0f), m12(0.0f), m20(0.0f), m21(0.0f),
      m22(1.0f)
{
}

int Matrix::IsIdentity() const
{
    return (m00 == 1.0f && m11 == 1.0f && m22 == 1.0f) ? 1 : 0;
}

void Matrix::SetRotationZ(const Angle& h)
{
    m00 = h.cosine;  m01 = h.negSine; m02 = 0.0f;
    m10 = h.sine;    m11 = h.cosine2; m12 = 0.0f;
    m20 = 0.0f;      m21 = 0.0f;      m22 = 1.0f;
}

void Matrix::SetRotationX(const Angle& p)
{
    m00 = 1.0f; m01 = 0.0f;    m02 = 0.0f;
    m10 = 0.0f; m11 = p.cosine; m12 = p.negSine;
    m20 = 0.0f; m21 = p.sine;   m22 = p.cosine2;
}

void Matrix::SetRotationY(const Angle& r)
{
    m00 = r.cosine; m01 = 0.0f; m02 = r.negSine;
    m10 = 0.0f;     m11 = 1.0f; m12 = 0.0f;
    m20 = r.sine;   m21 = 0.0f; m22 = r.cosine2;
}

// Each two-angle setter holds the entries of the product of two single-axis setters, with the
// first angle's matrix on the left. Here that is SetRotationZ(h) times SetRotationX(p), taking
// negSine as minus the sine and cosine2 as the cosine.
void Matrix::SetRotationZX(const Angle& h, const Angle& p)
{
    m00 = h.cosine; m01 = h.negSine * p.cosine; m02 = h.sine * p.sine;
    m10 = h.sine;   m11 = h.cosine * p.cosine;  m12 = h.cosine * p.negSine;
    m20 = 0.0f;     m21 = p.sine;               m22 = p.cosine;
}

void Matrix::SetRotationZY(const Angle& h, const Angle& r)
{
    m00 = h.cosine * r.cosine; m01 = h.negSine; m02 = h.cosine * r.negSine;
    m10 = h.sine * r.cosine;   m11 = h.cosine;  m12 = h.negSine * r.sine;
    m20 = r.sine;              m21 = 0.0f;      m22 = r.cosine;
}

void Matrix::SetRotationXY(const Angle& p, const Angle& r)
{
    m00 = r.cosine;            m01 = 0.0f;     m02 = r.negSine;
    m10 = p.negSine * r.sine;  m11 = p.cosine; m12 = p.negSine * r.cosine;
    m20 = p.cosine * r.sine;   m21 = p.sine;   m22 = p.cosine * r.cosine;
}

void Matrix::SetRotation(const Angle& h, const Angle& p, const Angle& r)
{
    // An angle whose value is exactly 0 is an identity factor; only the
    // products of the remaining factors are formed. Every case gives the same
    // numbers as the general table.
    int which = (h.value != 0.0f ? 4 : 0) | (p.value != 0.0f ? 2 : 0) | (r.value != 0.0f ? 1 : 0);
    switch (which) {
    case 0:
        *this = Matrix();
        break;
    case 1:
        SetRotationY(r);
        break;
    case 2:
        SetRotationX(p);
        break;
    case 3:
        SetRotationXY(p, r);
        break;
    case 4:
        SetRotationZ(h);
        break;
    case 5:
        SetRotationZY(h, r);
        break;
    case 6:
        SetRotationZX(h, p);
        break;
    // All three angles nonzero: the entries of Z(h) X(p) Y(r). m21 is sin p, while m01, m11, m20
    // and m22 carry cos p times heading or roll terms; GetAngles reads these back.
    default: {
        float sh = h.sine, ch = h.cosine;
        float sp = p.sine, cp = p.cosine;
        float sr = r.sine, cr = r.cosine;
        m00 = sh * sp * sr + ch * cr;
        m01 = h.negSine * cp;
        m02 = sh * sp * cr - ch * sr;
        m10 = sh * cr - ch * sp * sr;
        m11 = ch * cp;
        m12 = h.negSine * sr - ch * sp * cr;
        m20 = cp * sr;
        m21 = sp;
        m22 = cp * cr;
        break;
    }
    }
}

void Matrix::GetAngles(Angle& h, Angle& p, Angle& r) const
{
    // The cosine of the pitch comes from the unrounded arcsine in extended
    // precision, so that for m21 = +-1 it is tiny but not zero.
    double pitch = std::asin(static_cast<double>(m21));
    double cosPitch = std::cos(pitch);
    p.sine = m21;
    p.negSine = -m21;
    p.value = static_cast<float>(pitch);
    p.cosine = static_cast<float>(cosPitch);
    p.cosine2 = p.cosine;

    // A cosine that is zero or not a number (m21 outside [-1, 1]) compares
    // equal to zero here, as the processor's unordered compare did.
    if (cosPitch < 0.0 || cosPitch > 0.0) {
        // asin returns a pitch in [-pi/2, pi/2], so cosPitch is positive here. atan2 of -m01 = sin
        // h cos p and m11 = cos h cos p therefore recovers h, and m20 and m22 give r the same way.
        float hv = static_cast<float>(std::atan2(-static_cast<double>(m01), static_cast<double>(m11)));
        float rv = static_cast<float>(std::atan2(static_cast<double>(m20), static_cast<double>(m22)));
        // The values are taken as atan2 gives them, without wrapping.
        h.value = hv;
        h.sine = static_cast<float>(std::sin(static_cast<double>(hv)));
        h.negSine = -h.sine;
        h.cosine = h.cosine2 = static_cast<float>(std::cos(static_cast<double>(hv)));
        r.value = rv;
        r.sine = static_cast<float>(std::sin(static_cast<double>(rv)));
        r.negSine = -r.sine;
        r.cosine = r.cosine2 = static_cast<float>(std::cos(static_cast<double>(rv)));
    } else {
        // At cos p = 0, heading and roll cannot be separated. Roll is cleared, and h keeps its
        // incoming sine and cosine, with only its value recomputed from them.
        r.Clear();
        h.value = static_cast<float>(
            std::atan2(static_cast<double>(h.sine), static_cast<double>(h.cosine)));
    }
}

void Matrix::SetRotationInverse(const Angle& h, const Angle& p, const Angle& r)
{
    float sh = h.sine, ch = h.cosine;
    float sp = p.sine, cp = p.cosine;
    float sr = r.sine, cr = r.cosine;
    // Built from the sines and cosines alone, never the values, so no zero-angle shortcut applies.
    m00 = cr * ch - sr * sp * sh;
    m01 = -cr * sh - sr * sp * ch;
    m02 = -sr * cp;
    m10 = cp * sh;
    m11 = cp * ch;
    m12 = -sp;
    m20 = cr * sp * sh + sr * ch;
    m21 = cr * sp * ch - sr * sh;
    m22 = cr * cp;
}

void Matrix::ScaleColumns(float sx, float sy, float sz)
{
    // Scaling column j by the j-th factor is the same as multiplying on the right by diag(sx, sy,
    // sz).
    m00 *= sx; m10 *= sx; m20 *= sx;
    m01 *= sy; m11 *= sy; m21 *= sy;
    m02 *= sz; m12 *= sz; m22 *= sz;
}

void Matrix::SetProduct(const Matrix& a, const Matrix& b)
{
    // Formed in a temporary: this may be a or b.
    Matrix t;
    t.m00 = a.m00 * b.m00 + a.m01 * b.m10 + a.m02 * b.m20;
    t.m01 = a.m00 * b.m01 + a.m01 * b.m11 + a.m02 * b.m21;
    t.m02 = a.m00 * b.m02 + a.m01 * b.m12 + a.m02 * b.m22;
    t.m10 = a.m10 * b.m00 + a.m11 * b.m10 + a.m12 * b.m20;
    t.m11 = a.m10 * b.m01 + a.m11 * b.m11 + a.m12 * b.m21;
    t.m12 = a.m10 * b.m02 + a.m11 * b.m12 + a.m12 * b.m22;
    t.m20 = a.m20 * b.m00 + a.m21 * b.m10 + a.m22 * b.m20;
    t.m21 = a.m20 * b.m01 + a.m21 * b.m11 + a.m22 * b.m21;
    t.m22 = a.m20 * b.m02 + a.m21 * b.m12 + a.m22 * b.m22;
    *this = t;
}

void Matrix::Multiply(const Matrix& b)
{
    // this = this * b, with b applied on the right.
    SetProduct(*this, b);
}

int Matrix::Octant() const
{
    // The bits come from the signs of the middle row, and zero counts as not positive. For
    // example, m10 = 0.5, m11 = -0.2 and m12 = 0.3 give 1 | 4 = 5.
    return (m10 > 0.0f ? 1 : 0) | (m11 > 0.0f ? 2 : 0) | (m12 > 0.0f ? 4 : 0);
}

namespace {

// The determinant in extended precision (double here).
double DeterminantOf(const Matrix& m)
{
    double a00 = m.m00, a01 = m.m01, a02 = m.m02;
    double a10 = m.m10, a11 = m.m11, a12 = m.m12;
    double a20 = m.m20, a21 = m.m21, a22 = m.m22;
    // The rule of Sarrus: three products along the diagonals minus three along the anti-diagonals.
    return a01 * a12 * a20 + a00 * a11 * a22 + a02 * a10 * a21 - a20 * a11 * a02 -
           a21 * a12 * a00 - a22 * a01 * a10;
}

} // namespace

float Matrix::Determinant() const
{
    return static_cast<float>(DeterminantOf(*this));
}

int Matrix::Invert()
{
    double det = DeterminantOf(*this);
    // Only an exactly zero determinant is refused, and the matrix is then left unchanged; a nearly
    // singular matrix is still inverted.
    if (det == 0.0)
        return 0;
    // The reciprocal is rounded to a float; the cofactors are formed in
    // extended precision and multiplied by it.
    double t = static_cast<float>(1.0 / det);
    // All entries are copied first because they are overwritten below while later cofactors still
    // need the old values. Each new entry is the cofactor of the transposed position.
    double a00 = m00, a01 = m01, a02 = m02;
    double a10 = m10, a11 = m11, a12 = m12;
    double a20 = m20, a21 = m21, a22 = m22;
    m00 = static_cast<float>((a11 * a22 - a12 * a21) * t);
    m01 = static_cast<float>(-(a01 * a22 - a02 * a21) * t);
    m02 = static_cast<float>((a01 * a12 - a11 * a02) * t);
    m10 = static_cast<float>(-(a22 * a10 - a12 * a20) * t);
    m11 = static_cast<float>((a00 * a22 - a20 * a02) * t);
    m12 = static_cast<float>(-(a12 * a00 - a02 * a10) * t);
    m20 = static_cast<float>((a10 * a21 - a20 * a11) * t);
    m21 = static_cast<float>(-(a00 * a21 - a01 * a20) * t);
    m22 = static_cast<float>((a00 * a11 - a01 * a10) * t);
    return 1;
}

void Matrix::NormalizeColumns()
{
    float* cols[3][3] = {{&m00, &m10, &m20}, {&m01, &m11, &m21}, {&m02, &m12, &m22}};
    for (auto& c : cols) {
        // For example, column (3, 0, 4) has sq = 25 and becomes (0.6, 0, 0.8); a zero column is
        // left as it is.
        float sq = *c[0] * *c[0] + *c[1] * *c[1] + *c[2] * *c[2];
        if (sq == 0.0f)
            continue;
        float inv = 1.0f / std::sqrt(sq);
        *c[0] *= inv;
        *c[1] *= inv;
        *c[2] *= inv;
    }
}

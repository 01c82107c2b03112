// A 3x3 rotation matrix, row-major.
//
// Vectors are columns: M maps v to M v. For a matrix built by SetRotation the
// columns are the object's right, forward and up axes in world coordinates;
// the transpose maps world directions into the object's frame. Positions are
// kept beside the matrix by its users.
#pragma once

#include "engine3d/math/Vector.h"

class Angle;

class Matrix {
public:
    // The identity.
    Matrix();

    // 1 when m00, m11 and m22 all equal 1.0 exactly; the other elements are
    // not examined.
    int IsIdentity() const;

    void SetRotationZ(const Angle& h);
    void SetRotationX(const Angle& p);
    void SetRotationY(const Angle& r);
    void SetRotationZX(const Angle& h, const Angle& p);
    void SetRotationZY(const Angle& h, const Angle& r);
    void SetRotationXY(const Angle& p, const Angle& r);
    // this = Rz(h) Rx(p) Ry(r): the orientation of every object, node and camera.
    void SetRotation(const Angle& h, const Angle& p, const Angle& r);
    // The inverse of SetRotation: heading, pitch and roll of this matrix.
    void GetAngles(Angle& h, Angle& p, Angle& r) const;
    // this = Ry(r) Rx(p) Rz(h)
    void SetRotationInverse(const Angle& h, const Angle& p, const Angle& r);

    void ScaleColumns(float sx, float sy, float sz);
    // this = a b
    void SetProduct(const Matrix& a, const Matrix& b);
    // this = this b
    void Multiply(const Matrix& b);
    // Bit 0: m10 > 0, bit 1: m11 > 0, bit 2: m12 > 0.
    int Octant() const;
    float Determinant() const;
    // 0 and the matrix unchanged when the determinant is exactly zero; else
    // the matrix becomes its inverse and 1 is returned.
    int Invert();
    // Scales each column to unit length; a zero column stays unchanged.
    void NormalizeColumns();

    void GetColumnX(Vector& v) const { v.Set(m00, m10, m20); }
    void GetColumnY(Vector& v) const { v.Set(m01, m11, m21); }
    void GetColumnZ(Vector& v) const { v.Set(m02, m12, m22); }

    // M v
    Vector Apply(const Vector& v) const
    {
        return Vector(m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
                      m20 * v.x + m21 * v.y + m22 * v.z);
    }

    float m00, m01, m02;
    float m10, m11, m12;
    float m20, m21, m22;
};

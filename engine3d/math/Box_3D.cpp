/*
 * Builds, scales and clears an axis-aligned box, and classifies a point against it with six
 * outcode bits.
 */
#include "engine3d/math/Box_3D.h"

Box_3D::Box_3D(const Vector& a, const Vector& b)
    : min(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z),
      max(a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y, a.z < b.z ? b.z : a.z)
{
}

void Box_3D::Scale(float sx, float sy, float sz)
{
    min.x *= sx; max.x *= sx;
    min.y *= sy; max.y *= sy;
    min.z *= sz; max.z *= sz;
}

void Box_3D::Clear()
{
    min.Set(0.0f, 0.0f, 0.0f);
    max.Set(0.0f, 0.0f, 0.0f);
}

int Box_3D::OutCode(const Vector& p) const
{
    // Each axis sets at most one bit. Example: for the box (0,0,0) to (10,10,10), the point (-1,
    // 5, 12) gives 0x01 | 0x20 = 0x21.
    int code = 0;
    if (p.x < min.x)
        code |= 0x01;
    else if (p.x > max.x)
        code |= 0x02;
    if (p.y < min.y)
        code |= 0x04;
    else if (p.y > max.y)
        code |= 0x08;
    if (p.z < min.z)
        code |= 0x10;
    else if (p.z > max.z)
        code |= 0x20;
    return code;
}

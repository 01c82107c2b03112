#include "engine3d/math/Plane_3D.h"

#include <cmath>

namespace {

// Sets the plane from an unnormalised normal; 0 (and the zero plane) when the
// normal has no length.
int SetFromNormal(Plane_3D& plane, const Vector& n, const Vector& p)
{
    float len = std::sqrt(n.SquaredLength());
    // Also catches NaN: a plane through non-numbers is no plane either.
    if (!(len > 0.0f)) {
        plane = Plane_3D();
        return 0;
    }
    plane.nx = n.x / len;
    plane.ny = n.y / len;
    plane.nz = n.z / len;
    plane.d = -(plane.nx * p.x + plane.ny * p.y + plane.nz * p.z);
    return 1;
}

} // namespace

Plane_3D::Plane_3D(const Vector& p0, const Vector& p1, const Vector& p2)
{
    SetThroughPoints(p0, p1, p2);
}

int Plane_3D::SetThroughPoints(const Vector& p0, const Vector& p1, const Vector& p2)
{
    return SetFromNormal(*this, Cross(p2 - p0, p1 - p0), p0);
}

int Plane_3D::SetPointNormal(const Vector& p, const Vector& normal)
{
    return SetFromNormal(*this, normal, p);
}

/*
 * Mirrors directions at a plane of unit normal. ReflectDirection flips the component along n,
 * ReflectOffPlane puts it on n's side, and Reflect builds the bounced segment.
 */
#include "engine3d/math/Segment_3D.h"

#include <cmath>

void Segment_3D::Reflect(const Vector& n, Segment_3D& out) const
{
    Vector mirrored;
    ReflectDirection(n, ray.delta, mirrored);
    out.Set(end, end + mirrored);
}

void ReflectDirection(const Vector& n, const Vector& d, Vector& out)
{
    // Example: n = (0, 0, 1) and d = (1, 0, -2) give k = -4 and out = (1, 0, 2).
    float k = 2.0f * Dot(d, n);
    out = d - n * k;
}

void ReflectOffPlane(const Vector& n, const Vector& d, Vector& out)
{
    float k = 2.0f * std::fabs(Dot(n, d));
    out = d + n * k;
}

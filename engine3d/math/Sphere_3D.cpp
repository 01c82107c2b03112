/*
 * Derives the radius from a point on the surface, then sets the sphere through Set.
 */
#include "engine3d/math/Sphere_3D.h"

#include <cmath>

void Sphere_3D::SetThroughPoint(const Vector& c, const Vector& p)
{
    Set(c, std::sqrt((p - c).SquaredLength()));
}

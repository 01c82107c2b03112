/*
 * Expanding |w + delta|^2 gives b = -2 (w . delta), so b^2 / (4e) is w's squared projection onto
 * delta; subtracting it leaves the squared perpendicular distance.
 */
#include "engine3d/math/Ray_3D.h"

#include <cmath>

float Ray_3D::DistanceToPoint(const Vector& p) const
{
    Vector w = origin - p;
    float e = deltaLengthSq;
    Vector wd = w + delta;
    float ww = Dot(w, w);
    float b = ww + e - Dot(wd, wd);
    return std::sqrt(ww - b * b / (4.0f * e));
}

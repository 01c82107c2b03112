// A sphere: centre, radius and the radius squared.
#pragma once

#include "engine3d/math/Vector.h"

class Sphere_3D {
public:
    Sphere_3D() : centre(0.0f, 0.0f, 0.0f), radius(0.0f), radiusSq(0.0f) {}
    Sphere_3D(const Vector& c, float r) { Set(c, r); }

    void Set(const Vector& c, float r)
    {
        centre = c;
        radius = r;
        radiusSq = r * r;
    }
    // radius = |p - centre|
    void SetThroughPoint(const Vector& c, const Vector& p);

    Vector centre;
    float radius;
    float radiusSq;
};

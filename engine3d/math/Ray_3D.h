// A ray or line: an origin and a delta, with the delta's squared length.
#pragma once

#include "engine3d/math/Vector.h"

class Ray_3D {
public:
    Ray_3D() : origin(0.0f, 0.0f, 0.0f), delta(0.0f, 0.0f, 0.0f), deltaLengthSq(0.0f) {}
    // origin = from, delta = to - from.
    Ray_3D(const Vector& from, const Vector& to) { Set(from, to); }

    void Set(const Vector& from, const Vector& to)
    {
        origin = from;
        delta = to - from;
        deltaLengthSq = Dot(delta, delta);
    }

    // Distance of p from the ray's infinite line: with w = origin - p and
    // e = the delta's squared length, b = w.w + e - (w + delta).(w + delta),
    // the result is sqrt(w.w - b^2 / (4e)).
    float DistanceToPoint(const Vector& p) const;

    Vector origin;
    Vector delta;
    float deltaLengthSq;
};

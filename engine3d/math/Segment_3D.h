// A segment from start to end, with the ray from start to end.
#pragma once

#include "engine3d/math/Ray_3D.h"
#include "engine3d/math/Vector.h"

class Segment_3D {
public:
    Segment_3D() : start(0.0f, 0.0f, 0.0f), end(0.0f, 0.0f, 0.0f) {}
    Segment_3D(const Vector& s, const Vector& e) { Set(s, e); }

    void Set(const Vector& s, const Vector& e)
    {
        start = s;
        end = e;
        ray.Set(s, e);
    }

    // The segment that starts at this one's end and continues along the
    // direction mirrored at the plane of unit normal n, with the same length.
    void Reflect(const Vector& n, Segment_3D& out) const;

    Vector start;
    Vector end;
    Ray_3D ray;
};

// out = d - 2 (d . n) n
void ReflectDirection(const Vector& n, const Vector& d, Vector& out);
// out = d + 2 |n . d| n: the component along n always ends on n's side.
void ReflectOffPlane(const Vector& n, const Vector& d, Vector& out);

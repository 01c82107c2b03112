// A plane n . p + d = 0 with a unit normal; n . p + d is the signed distance.
#pragma once

#include "engine3d/math/Vector.h"

class Plane_3D {
public:
    Plane_3D() : nx(0.0f), ny(0.0f), nz(0.0f), d(0.0f) {}
    Plane_3D(float nx_, float ny_, float nz_, float d_) : nx(nx_), ny(ny_), nz(nz_), d(d_) {}
    // The plane through three points; see SetThroughPoints.
    Plane_3D(const Vector& p0, const Vector& p1, const Vector& p2);

    // n = (p2 - p0) x (p1 - p0) divided by its length, d = -(n . p0): seen
    // from the side n points to, p0, p1, p2 run clockwise. Three collinear
    // points span no plane: the plane becomes all zeros (no point lies on
    // either side of it, so no test hits it) and 0 is returned; callers skip
    // such a patch. 1 otherwise.
    int SetThroughPoints(const Vector& p0, const Vector& p1, const Vector& p2);
    // n = normal divided by its length, d = -(n . p). A zero normal gives the
    // all-zero plane and 0, as above.
    int SetPointNormal(const Vector& p, const Vector& normal);

    Vector Normal() const { return Vector(nx, ny, nz); }
    float Distance(const Vector& p) const { return nx * p.x + ny * p.y + nz * p.z + d; }

    float nx, ny, nz, d;
};

// A cursor on a list of path points: finds the point nearest to a position.
#pragma once

#include "engine3d/math/Vector.h"

class VertexArray_3D;

class PolylineCursor {
public:
    explicit PolylineCursor(const VertexArray_3D* points_ = nullptr) : points(points_), index(0) {}

    void Reset() { index = 0; }
    // The index of the path point with the smallest squared distance to the
    // point; on equal distances the lower index. The list must hold a point.
    int NearestIndex(const Vector& point) const;
    // index := NearestIndex(point); returns it.
    int MoveToNearest(const Vector& point);
    // Stores an index in [0, count) unchanged and reduces any other modulo the
    // count (a negative one to its place from the end); returns it.
    int SetIndex(int i);

    const VertexArray_3D* points;
    int index;
};

/*
 * Finds the path point nearest to a position by scanning squared distances, and wraps any index
 * into the point list's range. Both methods read the VertexArray_3D held by pointer, which must
 * hold at least one point.
 */
#include "engine3d/math/PolylineCursor.h"

#include <cassert>

#include "engine3d/math/VertexArray_3D.h"

int PolylineCursor::NearestIndex(const Vector& point) const
{
    assert(points != nullptr && points->Count() > 0);
    const Vector* v = points->Vectors();
    int best = 0;
    float bestDist = 0.0f;
    for (int i = 0; i < points->Count(); ++i) {
        float d = (v[i] - point).SquaredLength();
        // The i == 0 test makes the first point the starting best; the strict < keeps the lower
        // index on equal distances.
        if (i == 0 || d < bestDist) {
            best = i;
            bestDist = d;
        }
    }
    return best;
}

int PolylineCursor::MoveToNearest(const Vector& point)
{
    index = NearestIndex(point);
    return index;
}

int PolylineCursor::SetIndex(int i)
{
    int count = points ? points->Count() : 0;
    // An empty list has no index but 0 (and no modulo by zero).
    assert(count > 0);
    if (count <= 0) {
        index = 0;
        return index;
    }
    // Example with count 5: 7 becomes 2, -1 becomes 4 and -6 becomes 4 (5 - 1 - 5 % 5). Writing
    // -(i + 1) keeps the negation in range even for the lowest int.
    if (i >= count)
        i %= count;
    else if (i < 0)
        i = count - 1 - (-(i + 1)) % count;
    index = i;
    return index;
}

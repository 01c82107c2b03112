// An axis-aligned box from min to max.
#pragma once

#include "engine3d/math/Vector.h"

class Box_3D {
public:
    Box_3D() : min(0.0f, 0.0f, 0.0f), max(0.0f, 0.0f, 0.0f) {}
    // Per axis the smaller of a and b becomes min, the larger max.
    Box_3D(const Vector& a, const Vector& b);

    // min and max multiplied per axis (a negative factor leaves min > max).
    void Scale(float sx, float sy, float sz);
    // All six values 0.
    void Clear();
    // 0x01 x < min x, else 0x02 x > max x; 0x04 y < min y, else 0x08 y > max y;
    // 0x10 z < min z, else 0x20 z > max z; 0 inside or on the box.
    int OutCode(const Vector& p) const;

    Vector min;
    Vector max;
};

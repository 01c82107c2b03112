// A few angles turning at random constant rates.
//
// Periodic motions (bobbing, shaking) read the set as products of the cached
// sines and cosines of its angles.
#pragma once

#include <memory>

#include "engine3d/math/Angle.h"

class SpinSet {
public:
    SpinSet();
    SpinSet(int count, float maxSpeed);

    // count angles at 0 with speeds maxSpeed * Rand() / 32768, in
    // [0, maxSpeed), drawn in angle order; the arrays are reused when they
    // hold count already.
    void Create(int count, float maxSpeed);
    // Angle i += dt * speed i (wrapped).
    void Advance(float dt);
    // The product over the angles of the cosine where bit i of the mask is
    // set, else the sine; 1.0 for an empty set.
    float TrigProduct(unsigned mask) const;

    int Count() const { return count; }
    const Angle& GetAngle(int i) const;
    float Speed(int i) const;

private:
    std::unique_ptr<float[]> speeds;
    std::unique_ptr<Angle[]> angles;
    int count;
    int capacity;
};

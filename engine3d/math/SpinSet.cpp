/*
 * Keeps parallel arrays of angles and speeds. Create sizes the arrays and draws the speeds from
 * the shared Rand generator, Advance steps each angle by its speed, and TrigProduct multiplies the
 * cached sines or cosines chosen by a bitmask.
 */
#include "engine3d/math/SpinSet.h"

#include <cassert>

#include "engine3d/math/Random.h"

SpinSet::SpinSet() : count(0), capacity(0) {}

SpinSet::SpinSet(int n, float maxSpeed) : count(0), capacity(0)
{
    Create(n, maxSpeed);
}

void SpinSet::Create(int n, float maxSpeed)
{
    assert(n >= 0);
    // In release builds a negative count gives an empty set.
    if (n < 0)
        n = 0;
    // The arrays are kept when they are large enough: a shake restarted
    // every frame (an explosion next to the ship) allocates nothing.
    if (n > capacity) {
        angles.reset(new Angle[n]);
        speeds.reset(new float[n]);
        capacity = n;
    }
    count = n;
    for (int i = 0; i < n; ++i) {
        angles[i].Clear();
        // Each Create uses n draws from the shared generator, so n changes every later random
        // value the program draws.
        speeds[i] = maxSpeed * static_cast<float>(Rand()) * (1.0f / 32768.0f);
    }
}

void SpinSet::Advance(float dt)
{
    for (int i = 0; i < count; ++i)
        angles[i].Add(dt * speeds[i]);
}

float SpinSet::TrigProduct(unsigned mask) const
{
    // Example: with two angles, mask 1 gives cos a0 * sin a1.
    float product = 1.0f;
    for (int i = 0; i < count; ++i) {
        // Angles from index 32 on have no mask bit and always use the sine; the i < 32 test also
        // keeps the shift below the width of unsigned.
        bool useCosine = i < 32 && (mask >> i) & 1u;
        product *= useCosine ? angles[i].cosine : angles[i].sine;
    }
    return product;
}

const Angle& SpinSet::GetAngle(int i) const
{
    assert(i >= 0 && i < count);
    return angles[i];
}

float SpinSet::Speed(int i) const
{
    assert(i >= 0 && i < count);
    return speeds[i];
}

/*
 * Draws one uniform value for the defect decision and a second, only once a defect starts, for its
 * length.
 */
#include "ship/weapons/WeaponDefect.h"

#include "engine3d/math/AsinAcosTables.h"

#include <algorithm>

bool WeaponDefect::Test(float condition, float damping, float delay, float now, float& endTime)
{
    const float c = std::max(condition, 0.2f);
    if (AsinAcosTables::RandomUnit() * damping < c)
        return false;
    endTime = now + delay * (0.5f + AsinAcosTables::RandomUnit());
    return true;
}

#include "ship/weapons/WeaponDefect.h"

#include "engine3d/math/Random.h"

#include <algorithm>

namespace {

float Random01()
{
    return static_cast<float>(Rand()) / 32768.0f;
}

} // namespace

bool WeaponDefect::Test(float condition, float damping, float delay, float now, float& endTime)
{
    const float c = std::max(condition, 0.2f);
    if (Random01() * damping < c)
        return false;
    endTime = now + delay * (0.5f + Random01());
    return true;
}

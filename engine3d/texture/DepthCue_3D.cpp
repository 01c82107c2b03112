/*
 * Keeps a camera's depth-cue range with the factor and offset that turn a distance into a cue.
 * SetRange derives them, and GetRange hands back the stored inputs.
 */
#include "engine3d/texture/DepthCue_3D.h"

// These defaults are what SetRange(1, 2, 1) would store: mode 1, factor -1, offset 2.
DepthCue_3D::DepthCue_3D()
    : reserved0(0.0f, 0.0f, 0.0f), reserved1(0.0f, 0.0f, 0.0f), cueMode(1), cueValue(0.0f),
      power(1.0f), factor(-1.0f), offset(2.0f), back(2.0f), front(1.0f), brightness(1.0f),
      reserved2(0)
{
}

void DepthCue_3D::SetRange(float frontDistance, float backDistance, float exponent)
{
    // Factor and offset are formed in extended precision and stored as floats.
    double span = static_cast<double>(frontDistance) - static_cast<double>(backDistance);
    // With front 1 and back 2, span is -1, so factor is -1 and offset is 1 - 1 / -1 = 2.
    factor = static_cast<float>(1.0 / span);
    offset = static_cast<float>(1.0 - static_cast<double>(frontDistance) / span);
    front = frontDistance;
    back = backDistance;
    power = exponent;
    // The comparison is exact, so a power such as 2.0001 gets mode 0.
    if (exponent == 1.0f)
        cueMode = 1;
    else if (exponent == 2.0f)
        cueMode = 2;
    else if (exponent == 3.0f)
        cueMode = 3;
    else
        cueMode = 0;
}

void DepthCue_3D::GetRange(float& frontDistance, float& backDistance, float& exponent) const
{
    frontDistance = front;
    backDistance = back;
    exponent = power;
}

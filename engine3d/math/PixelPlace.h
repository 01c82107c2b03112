// Places and sizes in pixels computed in floating point (a projection, a
// reading drawn at 2 pixels a degree), taken to integers that stay
// within +-PixelLimit (base/math/Saturating.h).
//
// The convert of TruncateToInt gives the integer indefinite, the lowest
// 32-bit value, for NaN and for values beyond 32 bits, as the processor
// did; the original went on adding pixel offsets to it and wrapped. Held
// within the limit, where every screen and picture lies far inside, a place
// far outside stays far outside and the sums of a few places and pixel
// sizes stay inside 32 bits.
#pragma once

#include "base/math/Saturating.h"
#include "engine3d/math/FloatToInt.h"

#include <cstdint>

// Truncates toward zero as TruncateToInt, held within +-PixelLimit; NaN,
// which the convert gives as the lowest value, is the lowest place. Every
// place the convert gave inside the limit is unchanged.
inline int32_t TruncateToPixels(double v)
{
    if (!(v == v))
        return -PixelLimit;
    return TruncateToInt(v < -PixelLimit ? -PixelLimit : v > PixelLimit ? PixelLimit : v);
}

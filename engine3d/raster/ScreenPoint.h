// The integer screen position of a projected vertex, read by the fixed-point
// polygon drawers.
#pragma once

#include <cstdint>

struct ScreenPoint {
    int32_t reserved = 0;  // left alone by the projection
    int32_t x = 0;         // screen x, truncated toward zero
    int32_t y = 0;         // screen y, truncated toward zero
};

// The terrain's 16.16 fixed point: map coordinates and heights as 32-bit
// integers whose integer part is the cell index or height byte and whose 16
// fraction bits are the position inside the cell.
//
// Sums and differences wrap in 32 bits, as the original's registers did
// (the map repeats every 2^24 units, a divisor of 2^32, so a wrapped
// position still names the same map cell); products and quotients are formed
// in 64 bits.
#pragma once

#include "engine3d/math/FloatToInt.h"

#include <cstdint>

namespace terrainfixed {

inline constexpr int32_t kOne = 65536;

// A world value already multiplied by its fixed-point factor (65536 / s),
// truncated toward zero with the x86 result: a value beyond +-32768 cells
// (or height steps), NaN and the infinities give 0x80000000, as they always
// did. Positions are not wrapped to the map before the conversion, which
// would change the rounding of every position in range.
inline int32_t ToFixed(float scaled)
{
    return TruncateToInt(scaled);
}

inline int32_t Add(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t Sub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
// The low 32 bits of a 64-bit value (a register's share of a wide result).
inline int32_t Low32(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}
// A 64-bit result held to the 32-bit range: a quotient where the original's
// 32-bit divide stood (one that does not fit faulted the processor), or a
// point that must not wrap.
inline int32_t Clamp32(int64_t q)
{
    return q > INT32_MAX ? INT32_MAX : (q < INT32_MIN ? INT32_MIN : static_cast<int32_t>(q));
}

// The integer part wrapped to a 256-cell map, and the fraction.
inline uint32_t Cell(int32_t v)
{
    return (static_cast<uint32_t>(v) >> 16) & 255u;
}
inline int32_t Fraction(int32_t v)
{
    return v & 0xFFFF;
}

} // namespace terrainfixed

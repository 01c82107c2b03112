// Arithmetic on 32-bit integers taken from data files, held at the 32-bit
// extremes instead of overflowing.
//
// The description reader gives a number too large for 32 bits as the largest
// or smallest 32-bit value (as the run-time's conversion did), and binary
// files hold whatever their bytes say. The original added, subtracted and
// multiplied such values in 32 bits, and the sum wrapped to a value of the
// other sign. Here the sum is taken in 64 bits and held at the extreme it
// passed: a strength far below 0 stays far below 0, a place far to the
// right stays far to the right. Values that fit behave exactly as before.
#pragma once

#include <cstdint>
#include <limits>

// The 64-bit value held at the 32-bit extremes.
constexpr std::int32_t ClampToInt32(std::int64_t value)
{
    constexpr std::int64_t Low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t High = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < Low ? Low : value > High ? High : value);
}

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b)
{
    return ClampToInt32(std::int64_t{a} + b);
}

constexpr std::int32_t SaturatingSubtract(std::int32_t a, std::int32_t b)
{
    return ClampToInt32(std::int64_t{a} - b);
}

// The product of two 32-bit values always fits in 64 bits.
constexpr std::int32_t SaturatingMultiply(std::int32_t a, std::int32_t b)
{
    return ClampToInt32(std::int64_t{a} * b);
}

// A place or size in pixels taken from a data file (a label's place, a
// monitor's rectangle), held within +-PixelLimit. Every screen and picture
// of the system lies far inside, so what lay outside them still does and
// nothing drawn changes; and sums of a few such values with the sizes of
// screens and pictures stay far inside 32 bits, where a place near the
// 32-bit extremes made the original's sums wrap onto the screen.
inline constexpr std::int32_t PixelLimit = 1 << 20;

constexpr std::int32_t ClampToPixels(std::int32_t value)
{
    return value < -PixelLimit ? -PixelLimit : value > PixelLimit ? PixelLimit : value;
}

// The part of [start, start + length) that lies in [0, limit), with start
// and length as a data file gave them (a negative length is empty); the end
// is taken in 64 bits.
inline void CutToRange(std::int32_t& start, std::int32_t& length, std::int32_t limit)
{
    const std::int64_t end = std::int64_t{start} + (length > 0 ? length : 0);
    start = start < 0 ? 0 : start > limit ? limit : start;
    const std::int64_t cut = end < start ? start : end > limit ? limit : end;
    length = static_cast<std::int32_t>(cut - start);
}

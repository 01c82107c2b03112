// Float-to-integer conversion with the result of the x86 truncating convert.
//
// The engine converts floating-point values to 32-bit integers in many places
// (screen coordinates, light levels, interpolated texture coordinates). The
// conversion truncates toward zero. A value that is not a number or lies
// outside the 32-bit range yields the "integer indefinite" value 0x80000000
// (INT32_MIN), exactly as the processor's convert instruction does, instead of
// the undefined behaviour of a plain cast. Every such conversion goes through
// TruncateToInt.
#pragma once

#include <cstdint>

// Truncates toward zero; NaN and values outside [-2^31, 2^31) give INT32_MIN.
// A float argument widens to double without change, so one overload serves both.
inline int32_t TruncateToInt(double v)
{
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
    // cvttsd2si gives the integer indefinite value for NaN and out-of-range
    // inputs. It is written out rather than taken from the intrinsic because
    // a compiler folding the intrinsic on a constant argument saturates
    // instead; the instruction itself is never folded.
    int32_t r;
    __asm__("cvttsd2si %1, %0" : "=r"(r) : "x"(v));
    return r;
#else
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(v);
#endif
}

// Rounds to the nearest integer, halves to even (the processor's default
// rounding, as its rounding store does); NaN and values outside the 32-bit
// range give INT32_MIN like TruncateToInt.
inline int32_t RoundToInt(double v)
{
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
    // cvtsd2si, written out for the same reason as in TruncateToInt.
    int32_t r;
    __asm__("cvtsd2si %1, %0" : "=r"(r) : "x"(v));
    return r;
#else
    if (!(v > -2147483648.5 && v < 2147483647.5))
        return INT32_MIN;
    return static_cast<int32_t>(__builtin_nearbyint(v));
#endif
}

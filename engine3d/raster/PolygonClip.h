// Clipping of a polygon to the drawing surface, shared by the fixed-point
// drawers. Corners hold x and y in 24.8 in 64 bits (a crossing far off the
// surface keeps its value) and other values that are interpolated in 32-bit
// wrapping arithmetic.
#pragma once

#include <cstdint>

#include "engine3d/raster/PolygonStep.h"

// a x num / den, truncating toward zero. A product that fits 64 bits (the
// common case: a factor within 32 bits, as on-screen values are) is divided
// in 64 bits, which truncates the same way; any other in 128 bits.
[[gnu::always_inline]] inline __int128 ClipMulDiv(int64_t a, int64_t num, int64_t den)
{
    constexpr int64_t kLimit = int64_t{1} << 31;
    if (a >= -kLimit && a <= kLimit && num >= -kLimit && num <= kLimit)
        return a * num / den;
    return static_cast<__int128>(a) * num / den;
}

// p + (q - p) x num / den, truncating toward zero; 32-bit wrapping values.
inline int32_t ClipInterpolate32(int32_t p, int32_t q, int64_t num, int64_t den)
{
    const __int128 d = ClipMulDiv(SubWrap(q, p), num, den);
    return AddWrap(p, static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(d))));
}

inline int64_t ClipInterpolate64(int64_t p, int64_t q, int64_t num, int64_t den)
{
    return p + static_cast<int64_t>(ClipMulDiv(q - p, num, den));
}

// One Sutherland-Hodgman pass against axis (0 x, 1 y) >= bound (lower) or
// <= bound; the crossing of the edge from each corner to the next in
// polygon order is interpolated from that corner: x and y here, the other
// values by between(crossing, from, to, num, den). -1 when the output would
// not fit in capacity corners.
template <class Corner, class Between>
int ClipPass(const Corner* in, int n, Corner* out, int capacity, int axis, int64_t bound, bool lower,
             const Between& between)
{
    auto coordinate = [axis](const Corner& c) { return axis == 0 ? c.x : c.y; };
    auto inside = [&](const Corner& c) { return lower ? coordinate(c) >= bound : coordinate(c) <= bound; };
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const Corner& p = in[i];
        const Corner& q = in[(i + 1) % n];
        const bool pin = inside(p), qin = inside(q);
        if (pin) {
            if (k >= capacity)
                return -1;
            out[k++] = p;
        }
        if (pin != qin) {
            if (k >= capacity)
                return -1;
            const int64_t num = bound - coordinate(p);
            const int64_t den = coordinate(q) - coordinate(p);
            Corner c;
            if (axis == 0) {
                c.x = bound;
                c.y = ClipInterpolate64(p.y, q.y, num, den);
            } else {
                c.y = bound;
                c.x = ClipInterpolate64(p.x, q.x, num, den);
            }
            between(c, p, q, num, den);
            out[k++] = c;
        }
    }
    return k;
}

// The polygon of n corners in a clipped to the surface's columns 0..width-1
// and lines 0..height-1, in the order left, top, right, bottom; b is the
// second buffer the passes alternate with. The result is in a; its corner
// count is returned, 0 or less when nothing is left or it would not fit.
template <class Corner, class Between>
int ClipToSurface(Corner* a, Corner* b, int n, int capacity, int32_t width, int32_t height, const Between& between)
{
    int k = ClipPass(a, n, b, capacity, 0, 0, true, between);
    if (k > 0)
        k = ClipPass(b, k, a, capacity, 1, 0, true, between);
    if (k > 0)
        k = ClipPass(a, k, b, capacity, 0, int64_t{width - 1} * 256, false, between);
    if (k > 0)
        k = ClipPass(b, k, a, capacity, 1, int64_t{height - 1} * 256, false, between);
    return k;
}

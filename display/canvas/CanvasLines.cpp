// Lines and dimming on a canvas: the 16-bit line between 16.16 points, the
// darkening of a 16-bit rectangle, the outcodes and the clipped 8-bit line.
#include "display/canvas/Canvas.h"

#include <algorithm>
#include <cstdlib>

namespace {

void Store16(std::uint8_t* p, std::uint32_t value)
{
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint32_t Load16(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
}

} // namespace

// The line steps one pixel along its major axis per pixel and carries the
// minor position in a 32-bit fraction accumulator: the step is
// ((delta x 65536 + 32768) / (4 x |count|)) x 4, and a carry (rising) or a
// borrow (falling) out of 32 bits moves the minor position one pixel. A step
// that does not fit in 32 bits becomes the largest one. The accumulator
// starts at the fraction of the minor start coordinate.
//
// Placement: pixel (x, y) lies at the canvas's first-pixel address + y x pitch
// + 2x, as the 3D engine's polygon drawers place their pixels (the head-up
// display draws its lines on the camera canvas). The original wrote every
// pixel of the line unclipped; here a pixel outside the canvas's width and
// height is not written, so that a line running off the canvas cannot write
// outside it. The pixels inside are exactly those of the unclipped line.
void Canvas::DrawLine16(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t colour)
{
    if (origin_ == nullptr)
        return;
    const std::int64_t dx = static_cast<std::int64_t>(x1) - x0;
    const std::int64_t dy = static_cast<std::int64_t>(y1) - y0;
    const bool steep = std::llabs(dx) < std::llabs(dy);

    std::int32_t major = steep ? (y0 >> 16) : (x0 >> 16);
    std::int32_t minor = steep ? (x0 >> 16) : (y0 >> 16);
    const auto count = static_cast<std::int16_t>(steep ? (y1 >> 16) - (y0 >> 16) : (x1 >> 16) - (x0 >> 16));
    const std::int64_t minorDelta = steep ? dx : dy;
    const std::int32_t majorStep = count < 0 ? -1 : 1;
    const std::int32_t pixels = count < 0 ? -count : count;

    std::uint32_t step = 0;
    bool rising = true;
    if (pixels != 0) {
        const std::int64_t numerator = minorDelta * 65536 + 32768;
        const std::int64_t quotient = numerator / (4 * static_cast<std::int64_t>(pixels));
        rising = quotient >= 0;
        const std::uint64_t magnitude = static_cast<std::uint64_t>(quotient < 0 ? -quotient : quotient) * 4;
        step = magnitude > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(magnitude);
    }
    std::uint32_t fraction = static_cast<std::uint32_t>(steep ? x0 : y0) << 16;

    const auto value = static_cast<std::uint32_t>(colour) & 0xFFFF;
    for (std::int32_t i = 0; i <= pixels; ++i) {
        const std::int32_t px = steep ? minor : major;
        const std::int32_t py = steep ? major : minor;
        if (px >= 0 && px < width_ && py >= 0 && py < height_)
            Store16(origin_ + static_cast<std::ptrdiff_t>(py) * pitch_ + 2 * static_cast<std::ptrdiff_t>(px), value);
        major += majorStep;
        if (rising) {
            const std::uint32_t next = fraction + step;
            if (next < fraction)
                ++minor;
            fraction = next;
        } else {
            if (fraction < step)
                --minor;
            fraction -= step;
        }
    }
}

// Every pixel p becomes (p AND mask) >> shift, where the mask clears, for each
// of the shift steps, the lowest bit of each 5-6-5 channel that the step would
// push into its neighbour (bits 0, 5 and 11 of the pixel, shifted along):
// each of red, green and blue is divided by 2 to the power shift. The
// rectangle is taken in pixels of the canvas (pixel (x, y) at buffer pixels +
// (canvas y + y) x pitch + 2 x (canvas x + x)). The original did not clip;
// here the rectangle is cut to the canvas so that no byte outside it changes.
void Canvas::DimRect16(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t shift)
{
    if (buffer_ == nullptr || origin_ == nullptr || shift <= 0)
        return;
    std::int64_t left = std::max<std::int64_t>(x, 0);
    std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(static_cast<std::int64_t>(x) + width, width_);
    const std::int64_t bottom = std::min<std::int64_t>(static_cast<std::int64_t>(y) + height, height_);
    if (left >= right || top >= bottom)
        return;
    std::uint32_t mask = 0xFFFFFFFFu;
    for (std::int32_t k = 0; k < shift && k < 32; ++k)
        mask &= 0xF7DEF7DEu << k;
    const std::uint32_t mask16 = mask & 0xFFFF;
    const int bits = shift < 16 ? shift : 16;

    std::uint8_t* const pixels = origin_ - (static_cast<std::ptrdiff_t>(y_) * pitch_ + x_);
    for (std::int64_t line = top; line < bottom; ++line) {
        std::uint8_t* p = pixels + (y_ + line) * pitch_ + 2 * (x_ + left);
        for (std::int64_t column = left; column < right; ++column, p += 2)
            Store16(p, bits >= 16 ? 0 : (Load16(p) & mask16) >> bits);
    }
}

std::int32_t Canvas::ClipOutcode(std::int32_t x, std::int32_t y) const
{
    std::int32_t code = 0;
    if (x < 0)
        code |= 4;
    if (x >= width_)
        code |= 8;
    if (y < 0)
        code |= 16;
    if (y >= height_)
        code |= 32;
    return code;
}

namespace {

// The product divided, truncating toward zero; a zero divisor leaves the
// product undivided.
std::int64_t Scaled(std::int64_t a, std::int64_t b, std::int64_t divisor)
{
    const std::int64_t product = a * b;
    return divisor == 0 ? product : product / divisor;
}

} // namespace

int Canvas::DrawLine8(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t colour)
{
    if (origin_ == nullptr)
        return 0;
    const std::int32_t code0 = ClipOutcode(x0, y0);
    const std::int32_t code1 = ClipOutcode(x1, y1);
    if ((code0 & code1) != 0)
        return 0;

    std::int64_t ax = x0, ay = y0, bx = x1, by = y1;
    if ((code0 | code1) != 0) {
        const std::int64_t dx = static_cast<std::int64_t>(x1) - x0;
        const std::int64_t dy = static_cast<std::int64_t>(y1) - y0;
        const std::int64_t lastX = static_cast<std::int64_t>(width_) - 1;
        const std::int64_t lastY = static_cast<std::int64_t>(height_) - 1;
        // Moves an end onto the edge its outcode names: first the top or
        // bottom edge, then the left or right one; the intersections are
        // taken on the line through the first end with the slope dy / dx.
        auto moveToEdge = [&](std::int32_t code, std::int64_t& px, std::int64_t& py) {
            if ((code & (16 | 32)) != 0) {
                const std::int64_t edge = (code & 16) != 0 ? 0 : lastY;
                const std::int64_t x = x0 + Scaled(edge - y0, dx, dy);
                if (x >= 0 && x <= lastX) {
                    px = x;
                    py = edge;
                    return true;
                }
            }
            if ((code & (4 | 8)) != 0) {
                const std::int64_t edge = (code & 4) != 0 ? 0 : lastX;
                const std::int64_t y = y0 + Scaled(edge - x0, dy, dx);
                if (y >= 0 && y <= lastY) {
                    px = edge;
                    py = y;
                    return true;
                }
            }
            return false;
        };
        if (code0 != 0 && !moveToEdge(code0, ax, ay))
            return 0;
        if (code1 != 0 && !moveToEdge(code1, bx, by))
            return 0;
    }

    const auto value = static_cast<std::uint8_t>(colour);
    auto plot = [&](std::int64_t x, std::int64_t y) { origin_[y * pitch_ + x] = value; };
    if (ax == bx) {
        for (std::int64_t y = std::min(ay, by); y <= std::max(ay, by); ++y)
            plot(ax, y);
        return 1;
    }
    if (ay == by) {
        const std::int64_t from = std::min(ax, bx);
        std::fill_n(origin_ + ay * pitch_ + from, std::max(ax, bx) - from + 1, value);
        return 1;
    }
    // Bresenham from the first end: the major axis steps every pixel, the
    // error starts at half the major length and the minor axis steps when it
    // becomes negative.
    const std::int64_t ddx = bx - ax;
    const std::int64_t ddy = by - ay;
    const std::int64_t sx = ddx < 0 ? -1 : 1;
    const std::int64_t sy = ddy < 0 ? -1 : 1;
    const std::int64_t adx = ddx < 0 ? -ddx : ddx;
    const std::int64_t ady = ddy < 0 ? -ddy : ddy;
    std::int64_t x = ax, y = ay;
    if (adx >= ady) {
        std::int64_t error = adx / 2;
        for (std::int64_t i = 0; i <= adx; ++i, x += sx) {
            plot(x, y);
            error -= ady;
            if (error < 0) {
                y += sy;
                error += adx;
            }
        }
    } else {
        std::int64_t error = ady / 2;
        for (std::int64_t i = 0; i <= ady; ++i, y += sy) {
            plot(x, y);
            error -= adx;
            if (error < 0) {
                x += sx;
                error += ady;
            }
        }
    }
    return 1;
}

// The line-by-line walk of a fixed-point drawer's step list: the two edges'
// x, u, v and light on every line, as every fixed-point family samples them.
#pragma once

#include <cstdint>

#include "engine3d/raster/EdgeValues.h"
#include "engine3d/raster/PolygonStep.h"

// Runs the steps, calling span(y, left, right) for each line from topY on
// with the edges' values (x, u, v and light side by side; a family reads
// the ones it draws with).
//
// On the first line of a step an edge new in the step that leans outward is
// taken half a line below the line's top (half a step from its start), one
// that leans inward at its start; on the second line both are half a step
// on from their start, and every later line (and every line of a continuing
// edge) is a whole step on. The closing line takes each edge to its end
// corner: the left edge a whole step on when it leans right, else half; the
// right edge a whole step on when it leans left, else half.
template <class Span>
[[gnu::always_inline]] inline void WalkSteps(const PolygonStep* steps, int32_t topY, uint16_t leftBias,
                                             uint16_t rightBias, Span&& span)
{
    using namespace edgevalues;
    EdgeValues lv{}, ls{}, rv{}, rs{};
    // What the second line of a step adds to the step: for a new edge that
    // leans inward half a step less a step (its second line is half a step
    // from its start, its first line at the start), else nothing. Added on
    // every line and cleared, so that no branch asks which line it is.
    EdgeValues la{}, ra{};
    // A new edge: its step, its first line's value and its adjustment.
    auto begin = [](const PolygonEdge& e, uint16_t bias, bool outward, EdgeValues& value, EdgeValues& step,
                    EdgeValues& adjust) __attribute__((always_inline)) {
        step = EdgeValues{static_cast<uint32_t>(e.xStep), static_cast<uint32_t>(e.uStep),
                          static_cast<uint32_t>(e.vStep), static_cast<uint32_t>(e.lightStep)};
        value = EdgeValues{static_cast<uint32_t>(e.x) | bias, static_cast<uint32_t>(e.u), static_cast<uint32_t>(e.v),
                           static_cast<uint32_t>(e.light)};
        if (outward) {
            value += Half(step);
            adjust = EdgeValues{};
        } else {
            adjust = Half(step) - step;
        }
    };
    bool closing = false;
    int32_t remaining = 0;
    int32_t y = topY;
    // One call of span for every line (so that it is expanded once).
    for (const PolygonStep* s = steps;;) {
        if (remaining == 0) {
            if (closing)
                return;
            const uint8_t flags = s->flags;
            if (flags & kStepEnd)
                return;
            if (flags == kStepClosing) {
                lv += X(ls) >= 0 ? ls : Half(ls);
                rv += X(rs) < 0 ? rs : Half(rs);
                remaining = 1;
                closing = true;
            } else {
                if (flags & kStepNewLeft) {
                    begin(s->left, leftBias, s->left.xStep < 0, lv, ls, la);
                } else {
                    lv += ls;
                    la = EdgeValues{};
                }
                if (flags & kStepNewRight) {
                    begin(s->right, rightBias, s->right.xStep >= 0, rv, rs, ra);
                } else {
                    rv += rs;
                    ra = EdgeValues{};
                }
                remaining = s->lineCount;
                ++s;
                if (remaining <= 0) {
                    remaining = 0;
                    continue;
                }
            }
        } else {
            lv += ls + la;
            rv += rs + ra;
            la = EdgeValues{};
            ra = EdgeValues{};
        }
        span(y++, lv, rv);
        --remaining;
    }
}

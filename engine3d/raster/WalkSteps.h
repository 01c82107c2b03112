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
// Each line takes, for each edge, the value the edge reaches within the band
// of half a line above and below the line, toward the outside of the
// polygon, limited to the edge's own corners. The sign of an edge's x step
// decides for all four values:
// - an edge leaning outward (left edge stepping left, right edge stepping
//   right) is taken at the bottom of the band: start + (k + 1/2) steps on
//   its line k;
// - an edge leaning inward is taken at the top of the band: at its start
//   corner on its first line (the band reaches above the edge there), and at
//   start + k steps - (step >> 1) on its line k >= 1. Its accumulator starts
//   half a step back, at start - (step >> 1), and moves a whole step per
//   line, so an odd step loses nothing to the halving.
// An edge that continues from the previous step moves a whole step before
// each line. The closing line takes each edge to its end corner: the left
// edge a whole step on when it leans right, else half; the right edge a
// whole step on when it leans left, else half. Half a step is the step
// shifted right by one.
template <class Span>
[[gnu::always_inline]] inline void WalkSteps(const PolygonStep* steps, int32_t topY, uint16_t leftBias,
                                             uint16_t rightBias, Span&& span)
{
    using namespace edgevalues;
    EdgeValues lv{}, ls{}, rv{}, rs{};
    // What an edge's next move adds to its step: for a new edge that leans
    // inward minus half a step (its first line shows its start corner, its
    // accumulator is half a step behind), else nothing. Added on every move
    // and cleared, so that no branch asks which line it is.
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
            adjust = -Half(step);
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
                lv += (X(ls) >= 0 ? ls : Half(ls)) + la;
                rv += (X(rs) < 0 ? rs : Half(rs)) + ra;
                remaining = 1;
                closing = true;
            } else {
                if (flags & kStepNewLeft) {
                    begin(s->left, leftBias, s->left.xStep < 0, lv, ls, la);
                } else {
                    lv += ls + la;
                    la = EdgeValues{};
                }
                if (flags & kStepNewRight) {
                    begin(s->right, rightBias, s->right.xStep >= 0, rv, rs, ra);
                } else {
                    rv += rs + ra;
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

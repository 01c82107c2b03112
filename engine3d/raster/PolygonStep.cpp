/*
 * Turns a polygon's screen corners into step records for the fixed-point fillers.
 * BuildPolygonSteps finds the top corner and walks two chains down from it: the right chain
 * forward through the corners, the left chain backward. Each record covers the lines until the
 * nearer of the two current edge ends, and only an edge that ends there is replaced. MakeEdge
 * gives each new edge its start values and per-line steps from the signed reciprocal table.
 * LimitPolygonSteps can later cut a finished list to a number of lines.
 */
#include "engine3d/raster/PolygonStep.h"

#include <algorithm>

#include "engine3d/raster/RasterState.h"

namespace {

// The edge from corner a to corner b over dy > 0 lines; x without its bias.
// Without light the light and its step are 0.
[[gnu::always_inline]] inline void MakeEdge(const StepCorner& a, const StepCorner& b, bool right, bool light,
                                            const int32_t* reciprocal, PolygonEdge& e)
{
    // r is about 2^30 / dy. Shifting dx x r right by 14 gives dx / dy in 16.16, for example dx 3,
    // dy 2: 3 x 2^29 >> 14 = 98304, which is 1.5. The u, v and light values are already 16.16, so
    // they shift by 30.
    const int32_t r = reciprocal[b.y - a.y];
    const int32_t xStep = ScaleStep(b.x - a.x, r, 14);
    const int32_t uStep = ScaleStep(SubWrap(b.u, a.u), r, 30);
    const int32_t vStep = ScaleStep(SubWrap(b.v, a.v), r, 30);
    // A negative step is moved one unit toward zero, and a negative light step two units.
    e.xStep = xStep < 0 ? xStep + 1 : xStep;
    e.uStep = uStep < 0 ? uStep + 1 : uStep;
    e.vStep = vStep < 0 ? vStep + 1 : vStep;
    if (light) {
        const int32_t lightStep = ScaleStep(SubWrap(b.light, a.light), r, 30);
        e.lightStep = lightStep < 0 ? lightStep + 2 : lightStep;
        e.light = a.light;
    } else {
        e.lightStep = 0;
        e.light = 0;
    }
    // The right edge starts one column further right, because the fillers stop before the right x.
    // This way column a.x is still drawn.
    e.x = static_cast<int32_t>(static_cast<uint32_t>(a.x + (right ? 1 : 0)) << 16);
    e.u = a.u;
    e.v = a.v;
}

} // namespace

int BuildPolygonSteps(const StepCorner* c, int n, PolygonStep* steps, int maxSteps, int32_t& topY, bool light)
{
    const int32_t* reciprocal = GetSignedReciprocalTable();
    // tl is the topmost corner, the leftmost among equals; tr is the topmost, the rightmost among
    // equals. Both chains start from there.
    int tl = 0, tr = 0;
    for (int i = 1; i < n; ++i) {
        if (c[i].y < c[tl].y || (c[i].y == c[tl].y && c[i].x < c[tl].x))
            tl = i;
        if (c[i].y < c[tr].y || (c[i].y == c[tr].y && c[i].x > c[tr].x))
            tr = i;
    }
    topY = c[tl].y;
    auto next = [n](int i) { return i + 1 == n ? 0 : i + 1; };
    auto prev = [n](int i) { return i == 0 ? n - 1 : i - 1; };

    int lEnd = tl, rEnd = tr;
    int32_t y = topY;
    bool needLeft = true, needRight = true;
    PolygonEdge left, right;  // both made by the first step, before they are stored
    int count = 0;
    for (;;) {
        uint8_t flags = 0;
        bool stop = false;
        if (needRight) {
            int a = rEnd, b = next(a);
            // Flat edges are skipped. The walk stops when a flat run reaches the other chain's
            // end, or when it has gone round all n corners.
            for (int guard = 0; c[b].y == c[a].y && !stop; ++guard) {
                if (b == lEnd || guard >= n)
                    stop = true;
                a = b;
                b = next(b);
            }
            // Either a stop or an edge that rises ends the walk, with the steps made so far.
            if (stop || c[b].y < c[a].y)
                break;
            MakeEdge(c[a], c[b], true, light, reciprocal, right);
            rEnd = b;
            flags |= kStepNewRight | (right.xStep >= 0 ? kStepRightOutward : 0);
        }
        if (needLeft) {
            int a = lEnd, b = prev(a);
            for (int guard = 0; c[b].y == c[a].y && !stop; ++guard) {
                if (b == rEnd || guard >= n)
                    stop = true;
                a = b;
                b = prev(b);
            }
            if (stop || c[b].y < c[a].y)
                break;
            MakeEdge(c[a], c[b], false, light, reciprocal, left);
            lEnd = b;
            flags |= kStepNewLeft | (left.xStep < 0 ? kStepLeftOutward : 0);
        }
        if (count == maxSteps)
            return -1;
        PolygonStep& s = steps[count++];
        // The step lasts until the nearer edge end. Only the edges that end on the new y are
        // rebuilt next time round.
        s.lineCount = std::min(c[lEnd].y, c[rEnd].y) - y;
        s.left = left;
        s.right = right;
        s.flags = flags;
        y += s.lineCount;
        // Both chains have reached the same corner: this is the bottom.
        if (lEnd == rEnd)
            break;
        needLeft = c[lEnd].y == y;
        needRight = c[rEnd].y == y;
    }
    if (count == 0) {
        // An empty list is a single record with no lines. kStepEmpty includes the end bit.
        steps[0].lineCount = 0;
        steps[0].flags = kStepEmpty;
        return 0;
    }
    // A closing record of one line, then the end record. This is why the list needs maxSteps + 2
    // records.
    steps[count].lineCount = 1;
    steps[count].flags = kStepClosing;
    steps[count + 1].lineCount = 0;
    steps[count + 1].flags = kStepEnd;
    return count;
}

void LimitPolygonSteps(PolygonStep* steps, int32_t lines)
{
    // For example, with steps of 3 and 4 lines and lines = 5: the first step keeps all 3, leaving
    // 2. The second step is cut to 2, and the record after it becomes the end.
    for (PolygonStep* s = steps; !(s->flags & kStepEnd); ++s) {
        if (lines <= 0) {
            s->lineCount = 0;
            s->flags = kStepEnd;
            return;
        }
        if (s->lineCount > lines) {
            // A step always has a record after it (a step, the closing line).
            s->lineCount = lines;
            s[1].lineCount = 0;
            s[1].flags = kStepEnd;
            return;
        }
        lines -= s->lineCount;
    }
}

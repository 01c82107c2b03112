#include "engine3d/raster/PainterSpans.h"

#include <algorithm>
#include <cstring>

#include "engine3d/raster/PolygonStep.h"
#include "engine3d/raster/RasterState.h"

namespace {

// x, u and v of one edge as the painter's loops step them.
struct PainterEdge {
    int32_t value[3];
    int32_t start[3];
    int32_t step[3];
    bool outward;
    bool fresh;

    void Load(const PolygonEdge& e, uint16_t bias, bool right)
    {
        start[0] = static_cast<int32_t>(static_cast<uint32_t>(e.x) | bias);
        start[1] = e.u;
        start[2] = e.v;
        step[0] = e.xStep;
        step[1] = e.uStep;
        step[2] = e.vStep;
        outward = right ? e.xStep >= 0 : e.xStep < 0;
        fresh = true;
    }

    // The first line of a step and the lines after it: a new edge leaning
    // outward starts half a step on, one leaning inward at its start and half
    // a step on for its second line; a continuing edge moves a whole step.
    void Advance(int32_t k)
    {
        for (int i = 0; i < 3; ++i) {
            const int32_t half = step[i] >> 1;
            if (fresh && k == 0)
                value[i] = outward ? AddWrap(start[i], half) : start[i];
            else if (fresh && k == 1 && !outward)
                value[i] = AddWrap(start[i], half);
            else
                value[i] = AddWrap(value[i], step[i]);
        }
    }

    void AdvanceBy(bool whole)
    {
        for (int i = 0; i < 3; ++i)
            value[i] = AddWrap(value[i], whole ? step[i] : step[i] >> 1);
    }
};

void Span(uint8_t* line, int32_t width, const PainterEdge& left, const PainterEdge& right, const uint8_t* texels,
          const uint8_t* shade, bool transparent, const int32_t* reciprocal)
{
    int32_t xl = left.value[0] >> 16;
    int32_t xr = right.value[0] >> 16;
    int32_t w = xr - xl;
    if (w <= 0)
        return;
    // No correction for negative steps here; a one-pixel span multiplies by
    // the table's 0x7FFFFFFF but draws its left values only.
    const int32_t r = reciprocal[w - 1];
    const uint32_t du = static_cast<uint32_t>(ScaleStep(SubWrap(right.value[1], left.value[1]), r, 30));
    const uint32_t dv = static_cast<uint32_t>(ScaleStep(SubWrap(right.value[2], left.value[2]), r, 30));
    uint32_t u = static_cast<uint32_t>(left.value[1]);
    uint32_t v = static_cast<uint32_t>(left.value[2]);
    // The drawer hands over clipped polygons; the span is kept on the line all the same.
    if (xl < 0) {
        u += du * static_cast<uint32_t>(-xl);
        v += dv * static_cast<uint32_t>(-xl);
        xl = 0;
    }
    xr = std::min(xr, width);
    uint8_t* out = line + 2 * xl;
    for (int32_t x = xl; x < xr; ++x, out += 2) {
        const uint8_t texel = texels[((v >> 8) & 0xFF00) | ((u >> 16) & 0xFF)];
        if (!transparent || texel != 0)
            std::memcpy(out, shade + 2 * texel, 2);
        u += du;
        v += dv;
    }
}

} // namespace

int DrawPainterSpans(const PolygonStep* steps, uint8_t* firstLine, int32_t pitch, int32_t width,
                     const uint8_t* texels, const uint8_t* shadeRow0, bool transparent, uint16_t leftBias,
                     uint16_t rightBias)
{
    const int32_t* reciprocal = GetSignedReciprocalTable();
    PainterEdge left{}, right{};
    uint8_t* line = firstLine;
    for (const PolygonStep* s = steps;; ++s) {
        if (s->flags & kStepEnd)
            return 1;
        if (s->flags == kStepClosing) {
            left.AdvanceBy(left.step[0] >= 0);
            right.AdvanceBy(right.step[0] < 0);
            Span(line, width, left, right, texels, shadeRow0, transparent, reciprocal);
            return 1;
        }
        if (s->flags & kStepNewLeft)
            left.Load(s->left, leftBias, false);
        else
            left.fresh = false;
        if (s->flags & kStepNewRight)
            right.Load(s->right, rightBias, true);
        else
            right.fresh = false;
        for (int32_t k = 0; k < s->lineCount; ++k) {
            left.Advance(k);
            right.Advance(k);
            Span(line, width, left, right, texels, shadeRow0, transparent, reciprocal);
            line += pitch;
        }
    }
}

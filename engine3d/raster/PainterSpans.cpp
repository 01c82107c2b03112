#include "engine3d/raster/PainterSpans.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine3d/raster/PolygonStep.h"
#include "engine3d/raster/RasterState.h"
#include "engine3d/raster/WalkSteps.h"

namespace {

using namespace edgevalues;

void Span(uint8_t* line, int32_t width, const EdgeValues& left, const EdgeValues& right, const uint8_t* texels,
          const uint8_t* shade, bool transparent, const int32_t* reciprocal)
{
    int32_t xl = X(left) >> 16;
    int32_t xr = X(right) >> 16;
    int32_t w = xr - xl;
    if (w <= 0)
        return;
    // No correction for negative steps here; a one-pixel span multiplies by
    // the table's 0x7FFFFFFF but draws its left values only.
    const int32_t r = reciprocal[w - 1];
    const uint32_t du = static_cast<uint32_t>(ScaleStep(SubWrap(U(right), U(left)), r, 30));
    const uint32_t dv = static_cast<uint32_t>(ScaleStep(SubWrap(V(right), V(left)), r, 30));
    uint32_t u = static_cast<uint32_t>(U(left));
    uint32_t v = static_cast<uint32_t>(V(left));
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
    // The edges' light is not read: the polygon is not lit. Line y of the
    // walk (from 0) is pitch x y bytes below the first line.
    WalkSteps(steps, 0, leftBias, rightBias, [&](int32_t y, const EdgeValues& left, const EdgeValues& right) {
        Span(firstLine + static_cast<ptrdiff_t>(y) * pitch, width, left, right, texels, shadeRow0, transparent,
             reciprocal);
    });
    return 1;
}

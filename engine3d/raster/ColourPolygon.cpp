/*
 * Draws untextured polygons. First, corners are checked against the points. Outlines go through
 * the line drawer. Any other polygon is rejected if it lies wholly past one surface edge, and
 * skipped if its signed area is negative. The rest is clipped to the surface in 24.8 fixed point,
 * turned into edge steps and trimmed to the lines that have rows. On each line, the open pieces of
 * the coverage mask are then covered and filled, either with one flat value or with a
 * shading-table lookup per pixel.
 */
#include "engine3d/raster/ColourPolygon.h"

#include <algorithm>
#include <cstring>

#include "display/canvas/SpanMask.h"
#include "engine3d/raster/PolygonClip.h"
#include "engine3d/raster/PolygonStep.h"
#include "engine3d/raster/RasterLine.h"
#include "engine3d/raster/WalkSteps.h"
#include "engine3d/texture/ShadeTable_3D.h"

namespace {

using namespace edgevalues;

// Room in each clip buffer handed to ClipToSurface; the corner count it returns is what the steps
// are built from.
constexpr int kClipCorners = 48;

// A corner during clipping, with 8 fraction bits in x and y (a screen x of 10 enters as 2560), so
// intersections keep sub-pixel precision until shifted back by 8.
struct ClipCorner {
    int64_t x, y;  // 24.8
    int32_t light;
};

// The row of the table for a light, or null (the colour index itself).
const uint8_t* GouraudTable(const RasterState& state)
{
    const ShadeTable_3D* table = state.currentShadeTable;
    if (table == nullptr)
        return nullptr;
    // Mode 0 draws from an 8-bit table and any other mode from a 16-bit one; a table not drawable
    // in the needed width gives null, so the fill writes the plain colour index.
    if (state.colourMode == 0)
        return table->IsDrawable8() ? table->LevelData() : nullptr;
    return table->IsDrawable16() ? table->LevelData() : nullptr;
}

// Fills the polygon's lines: the open pieces of each line's span get the
// flat fill value, or (gouraud) the shading table's entry for the light
// running across the span.
template <bool kGouraud>
void FillSteps(const RasterSurface& surface, const PolygonStep* steps, int32_t topY, int32_t rowStep,
               const ColourCornerBlock& block, const RasterState& state)
{
    // Only the low byte of RasterColour's result is stored in each flat pixel.
    const uint8_t flatValue = static_cast<uint8_t>(RasterColour(block.colour, block.flatLight));
    const uint8_t* table = GouraudTable(state);
    const bool wordTable = state.colourMode != 0;
    const uint8_t colour = static_cast<uint8_t>(block.colour);
    const int32_t* reciprocal = GetSignedReciprocalTable();
    const SpanMask::Lines lines = surface.mask->GetLines();

    WalkSteps(steps, topY, state.leftEdgeBias, state.rightEdgeBias,
              [&](int32_t y, const EdgeValues& left, const EdgeValues& right) __attribute__((always_inline)) {
        // Edge x values are 16.16; the span is clamped to [0, width), and an empty or inverted
        // span draws nothing.
        int32_t x = std::max(X(left) >> 16, 0);
        const int32_t xr = std::min(X(right) >> 16, surface.width);
        if (xr <= x)
            return;
        // The span's pieces as the coverage walk finds them, covered as it
        // goes: open ones (positive lengths) are filled, covered ones
        // skipped.
        const int32_t row = y * rowStep;
        // The row advances by rowStep per line, so in half-height mode line y writes buffer row 2y
        // and uses mask row 2y.
        uint8_t* const line = surface.origin + static_cast<ptrdiff_t>(row) * surface.pitch;
        if constexpr (!kGouraud) {
            lines.Walk<true>(row, x, xr - x, [&](int32_t entry) __attribute__((always_inline)) {
                // Entries count 4 per pixel: an entry of 12 is 3 pixels, filled when positive and
                // stepped over when negative.
                const int32_t pixels = (entry < 0 ? -entry : entry) >> 2;
                if (entry > 0)
                    std::memset(line + x, flatValue, static_cast<size_t>(pixels));
                x += pixels;
            });
        } else {
            // The light step per pixel is the light difference across the span times the
            // reciprocal of the width minus one, so the last pixel reaches the right edge's light;
            // a negative step is raised by one.
            int32_t step = ScaleStep(SubWrap(Light(right), Light(left)), reciprocal[xr - x - 1], 30);
            if (step < 0)
                step += 1;
            uint32_t light = static_cast<uint32_t>(Light(left));
            lines.Walk<true>(row, x, xr - x, [&](int32_t entry) __attribute__((always_inline)) {
                const int32_t pixels = (entry < 0 ? -entry : entry) >> 2;
                if (entry < 0) {
                    // A covered piece still advances the light by its pixel count, so the next
                    // open piece starts at the light of its own position.
                    light += static_cast<uint32_t>(step) * static_cast<uint32_t>(pixels);
                    x += pixels;
                    return;
                }
                for (int32_t i = 0; i < pixels; ++i, ++x) {
                    // Levels outside the table's 32 rows are held at its ends.
                    const int32_t level = LightRow(static_cast<int32_t>(light));
                    uint8_t value = colour;
                    if (table != nullptr)
                        value = wordTable ? table[level * 512 + 2 * colour] : table[level * 256 + colour];
                    line[x] = value;
                    light += static_cast<uint32_t>(step);
                }
            });
        }
    });
}

int DrawColourPolygon(const RasterSurface& surface, const ColourCornerBlock& block, const ScreenPoint* points,
                      int32_t pointCount, bool gouraud)
{
    const RasterState& state = GetRasterState();
    const int n = static_cast<int>(block.corners.size());
    if (n < 1 || n > kColourPolygonMaxCorners || points == nullptr)
        return 0;
    for (const RasterCorner& corner : block.corners) {
        if (corner.vertex < 0 || corner.vertex >= pointCount)
            return 0;
    }
    // Only the low byte of outline matters; edge i runs to corner (i + 1) mod n, so the last edge
    // closes the loop, and the surface, winding and fill steps are skipped.
    if (block.outline & 0xFF) {
        for (int i = 0; i < n; ++i) {
            LineRecord line;
            line.highlight = 1;
            line.colour = block.colour;
            line.light = block.flatLight;
            line.x0 = points[block.corners[i].vertex].x;
            line.y0 = points[block.corners[i].vertex].y;
            line.x1 = points[block.corners[(i + 1) % n].vertex].x;
            line.y1 = points[block.corners[(i + 1) % n].vertex].y;
            RasterLine(surface, line);
        }
        return 1;
    }

    // Lines go to the rows that exist in both the buffer and the coverage
    // mask; a line whose row lies beyond them (in half-height mode, line y
    // on row 2y, the lower half of the clip area) is skipped.
    if (surface.origin == nullptr || surface.width < 1 || surface.height < 1 || surface.width > kRasterMaxSize ||
        surface.height > kRasterMaxSize || surface.rows < 1 || surface.mask == nullptr ||
        surface.mask->Width() < surface.width || surface.mask->Height() < 1)
        return 0;
    const int32_t rowStep = state.drawerHalfHeight != 0 ? 2 : 1;
    const int32_t rowLimit = std::min(surface.rows, surface.mask->Height());

    StepCorner work[kClipCorners];
    int count = n;
    int all = 0xFF, any = 0;
    for (int i = 0; i < n; ++i) {
        const ScreenPoint& p = points[block.corners[i].vertex];
        work[i] = {p.x, p.y, 0, 0, block.corners[i].light};
        // Outcode bits: 1 left, 2 right, 4 above, 8 below. A bit shared by every corner means all
        // lie past one edge, so nothing shows; any bit at all means clipping is needed.
        const int code = (p.x < 0 ? 1 : 0) | (p.x >= surface.width ? 2 : 0) | (p.y < 0 ? 4 : 0) |
                         (p.y >= surface.height ? 8 : 0);
        all &= code;
        any |= code;
    }
    if (all != 0)
        return 0;

    // The other winding draws nothing at all.
    __int128 area = 0;
    // Twice the signed area, summed in 128 bits so products of wide coordinates cannot overflow; a
    // zero area goes on to the steps.
    for (int i = 0; i < n; ++i)
        area += static_cast<__int128>(work[i].x) * work[(i + 1) % n].y -
                static_cast<__int128>(work[(i + 1) % n].x) * work[i].y;
    if (area < 0)
        return 1;

    if (any != 0) {
        // Clipped corners get interpolated light only in shading mode 2; otherwise each new corner
        // takes the light of the clip edge's first corner.
        const bool lights = state.shadingMode == 2;
        ClipCorner a[kClipCorners], b[kClipCorners];
        for (int i = 0; i < n; ++i)
            a[i] = {int64_t{work[i].x} * 256, int64_t{work[i].y} * 256, work[i].light};
        const int k = ClipToSurface(a, b, n, kClipCorners, surface.width, surface.height,
                                    [lights](ClipCorner& c, const ClipCorner& p, const ClipCorner& q, int64_t num,
                                             int64_t den) {
                                        c.light = lights ? ClipInterpolate32(p.light, q.light, num, den) : p.light;
                                    });
        if (k <= 0)
            return 0;
        for (int i = 0; i < k; ++i)
            work[i] = {static_cast<int32_t>(a[i].x >> 8), static_cast<int32_t>(a[i].y >> 8), 0, 0, a[i].light};
        count = k;
    }

    PolygonStep steps[kColourPolygonMaxSteps + 2];  // written before they are read
    int32_t topY = 0;
    // A negative count rejects the polygon; zero means no line to fill, which still counts as
    // drawn.
    const int stepCount = BuildPolygonSteps(work, count, steps, kColourPolygonMaxSteps, topY, true);
    if (stepCount < 0)
        return 0;
    if (stepCount == 0)
        return 1;
    if (rowLimit < (surface.height - 1) * rowStep + 1)
        LimitPolygonSteps(steps, LinesWithRows(topY, rowStep, rowLimit));

    if (gouraud)
        FillSteps<true>(surface, steps, topY, rowStep, block, state);
    else
        FillSteps<false>(surface, steps, topY, rowStep, block, state);
    return 1;
}

} // namespace

int DrawFlatPolygon(const RasterSurface& surface, const ColourCornerBlock& block, const ScreenPoint* points,
                    int32_t pointCount)
{
    // Flat fill: every pixel gets one value from the block's colour and flat light.
    return DrawColourPolygon(surface, block, points, pointCount, false);
}

int DrawGouraudPolygon(const RasterSurface& surface, const ColourCornerBlock& block, const ScreenPoint* points,
                       int32_t pointCount)
{
    // Gouraud fill: per pixel, the light interpolated across each line picks the shading-table
    // row.
    return DrawColourPolygon(surface, block, points, pointCount, true);
}

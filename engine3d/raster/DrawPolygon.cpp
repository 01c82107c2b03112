#include "engine3d/raster/DrawPolygon.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "display/canvas/SpanMask.h"
#include "engine3d/raster/EdgeValues.h"
#include "engine3d/raster/PainterSpans.h"
#include "engine3d/raster/PolygonClip.h"
#include "engine3d/raster/PolygonStep.h"
#include "engine3d/raster/RasterLine.h"
#include "engine3d/raster/TexelRuns.h"
#include "engine3d/raster/WalkSteps.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/Texture_3D.h"

static_assert(std::endian::native == std::endian::little, "16-bit pixels are stored in host order");

namespace {

using namespace edgevalues;

constexpr int kClipCapacity = 2 * (kDrawPolygonMaxCorners + 4);

struct ClipVertex {
    int64_t x, y;  // 24.8
    int32_t u, v, light;
};

// What the front-to-back families draw with.
struct CoverTarget {
    uint8_t* origin;
    int32_t pitch;    // bytes per surface line
    int32_t rowStep;  // 2 in half-height mode
    int32_t width;
    SpanMask* mask;
    const uint8_t* texels;
    const uint8_t* levels;     // row 0 of the shading table
    const uint8_t* flatShade;  // the row of the flat light
    const int32_t* reciprocal;
    uint16_t leftBias, rightBias;
};

enum class Family { kFlat, kGouraud, kTransparent };

// The front-to-back families: each line's span [xl, xr) is cut against its
// coverage row first (a hidden span costs nothing more); the flat and
// gouraud families cover its open pieces at once and fill them, the
// transparent family only looks and covers the pixels it writes.
template <Family kFamily>
[[gnu::noinline]] void DrawCovered(const PolygonStep* steps, int32_t topY, const CoverTarget& t)
{
    constexpr bool kGouraud = kFamily == Family::kGouraud;
    constexpr bool kTransparent = kFamily == Family::kTransparent;
    int32_t list[kRasterMaxSize + 2];
    const SpanMask::Lines lines = t.mask->GetLines();
    const int32_t width = t.width;
    const uint8_t* const texels = t.texels;
    const uint8_t* const levels = t.levels;
    const uint8_t* const flatShade = t.flatShade;
    const int32_t* const reciprocal = t.reciprocal;
    // Where the current line's coverage row, its index and its pixels start,
    // a row (two in half-height mode) further for each line. Kept as offsets:
    // after the last line they lie past the ends of the arrays.
    const int32_t firstRow = topY * t.rowStep;
    ptrdiff_t cellAt = static_cast<ptrdiff_t>(firstRow) * lines.cells;
    ptrdiff_t indexAt = static_cast<ptrdiff_t>(firstRow) * lines.words;
    ptrdiff_t pixelAt = static_cast<ptrdiff_t>(firstRow) * t.pitch;
    const ptrdiff_t cellStep = static_cast<ptrdiff_t>(t.rowStep) * lines.cells;
    const ptrdiff_t indexStep = static_cast<ptrdiff_t>(t.rowStep) * lines.words;
    const ptrdiff_t pixelStep = static_cast<ptrdiff_t>(t.rowStep) * t.pitch;
    WalkSteps(steps, topY, t.leftBias, t.rightBias,
              [&](int32_t y, const EdgeValues& left, const EdgeValues& right) __attribute__((always_inline)) {
        const ptrdiff_t cellsAt = cellAt, rowIndexAt = indexAt, linePixelsAt = pixelAt;
        cellAt += cellStep;
        indexAt += indexStep;
        pixelAt += pixelStep;
        int32_t xl = X(left) >> 16;
        const int32_t xr = std::min(X(right) >> 16, width);
        if (xl < 0)
            xl = 0;
        if (xr <= xl)
            return;
        const int32_t w = xr - xl;
        int32_t* const cells = lines.table + cellsAt;
        uint64_t* const index = lines.index + rowIndexAt;
        uint8_t* const line = t.origin + linePixelsAt;
        if constexpr (kTransparent) {
            const int32_t row = y * t.rowStep;
            if (lines.Cover<false>(row, list, xl, w) == 0)
                return;
            const int32_t r = reciprocal[w - 1];
            const uint32_t du = static_cast<uint32_t>(ScaleStep(SubWrap(U(right), U(left)), r, 30));
            const uint32_t dv = static_cast<uint32_t>(ScaleStep(SubWrap(V(right), V(left)), r, 30));
            uint32_t u = static_cast<uint32_t>(U(left));
            uint32_t v = static_cast<uint32_t>(V(left));
            int32_t x = xl;
            // Only written pixels become covered: the runs of opaque texels
            // are covered one by one, so the transparent ones stay open for
            // the polygons behind.
            for (const int32_t* e = list; *e != 0; ++e) {
                const int32_t pieces = (*e < 0 ? -*e : *e) >> 2;
                if (*e < 0) {
                    u += du * static_cast<uint32_t>(pieces);
                    v += dv * static_cast<uint32_t>(pieces);
                    x += pieces;
                    continue;
                }
                int32_t runStart = -1;
                for (const int32_t end = x + pieces; x < end; ++x) {
                    const uint8_t texel = texels[texelruns::TexelIndex(u, v)];
                    if (texel != 0) {
                        texelruns::Put(line + 2 * x, flatShade, texel);
                        if (runStart < 0)
                            runStart = x;
                    } else if (runStart >= 0) {
                        lines.Walk<true>(row, runStart, x - runStart, [](int32_t) {});
                        runStart = -1;
                    }
                    u += du;
                    v += dv;
                }
                if (runStart >= 0)
                    lines.Walk<true>(row, runStart, x - runStart, [](int32_t) {});
            }
        } else {
            // The open pieces are filled as the walk finds them; the steps
            // are worked out before the first one (a hidden span costs
            // nothing more than its walk).
            bool ready = false;
            uint32_t u = 0, v = 0, l = 0, du = 0, dv = 0, dl = 0;
            int32_t p = 0;  // the piece's offset from xl
            lines.WalkAt<true>(cells, index, xl, w, [&](int32_t entry) __attribute__((always_inline)) {
                if (entry < 0) {
                    p += -entry >> 2;
                    return;
                }
                const int32_t n = entry >> 2;
                if (!ready) {
                    const int32_t r = reciprocal[w - 1];
                    du = static_cast<uint32_t>(ScaleStep(SubWrap(U(right), U(left)), r, 30));
                    dv = static_cast<uint32_t>(ScaleStep(SubWrap(V(right), V(left)), r, 30));
                    u = static_cast<uint32_t>(U(left));
                    v = static_cast<uint32_t>(V(left));
                    if constexpr (kGouraud) {
                        // The light runs across the span like u and v.
                        dl = static_cast<uint32_t>(ScaleStep(SubWrap(Light(right), Light(left)), r, 30));
                        l = static_cast<uint32_t>(Light(left));
                    }
                    ready = true;
                }
                const uint32_t k = static_cast<uint32_t>(p);
                if constexpr (kGouraud)
                    texelruns::Gouraud(line + 2 * (xl + p), n, texels, levels, u + du * k, v + dv * k, l + dl * k,
                                       du, dv, dl);
                else
                    texelruns::Flat(line + 2 * (xl + p), n, texels, flatShade, u + du * k, v + dv * k, du, dv);
                p += n;
            });
        }
    });
}

} // namespace

int DrawPolygon(const RasterSurface& surface, const CornerBlock& block, const ScreenPoint* points,
                int32_t pointCount)
{
    const RasterState& state = GetRasterState();
    const int n = static_cast<int>(block.corners.size());
    if (n < 1 || n > kDrawPolygonMaxCorners || points == nullptr)
        return 0;
    for (const RasterCorner& corner : block.corners) {
        if (corner.vertex < 0 || corner.vertex >= pointCount)
            return 0;
    }

    // Outline: the edges through the line drawer, highlighted.
    if (block.outline & 0xFF) {
        for (int i = 0; i < n; ++i) {
            const ScreenPoint& a = points[block.corners[i].vertex];
            const ScreenPoint& b = points[block.corners[(i + 1) % n].vertex];
            LineRecord line;
            line.highlight = 1;
            line.x0 = a.x;
            line.y0 = a.y;
            line.x1 = b.x;
            line.y1 = b.y;
            RasterLine(surface, line);
        }
        return 1;
    }

    // What the families read must be there and of the size they address: a
    // 256 x 256 texture, a 16-bit table of 32 rows of 256 words (the block's
    // own, or the current one), a (u, v) pair per corner.
    const TextureBlock* tb = block.textureBlock;
    if (tb == nullptr || tb->texture == nullptr || !tb->texture->IsDrawable() ||
        static_cast<int>(tb->pairs.size()) < n)
        return 0;
    const ShadeTable_3D* table = tb->shadeTable != nullptr ? tb->shadeTable : state.currentShadeTable;
    if (table == nullptr || !table->IsDrawable16())
        return 0;

    // The surface: the clip size indexes the reciprocal tables, front-to-back
    // drawing needs a coverage row as wide as the surface for every line it
    // draws. Lines go to the rows that exist in the buffer (and in the
    // coverage mask): a line whose row lies beyond them, as half-height
    // drawing (line y on row 2y) makes of the lower half of the clip area, is
    // skipped.
    const bool half = state.drawerHalfHeight != 0;
    const bool coverage = state.textureMode == 1;
    if (surface.origin == nullptr || surface.width < 1 || surface.height < 1 || surface.width > kRasterMaxSize ||
        surface.height > kRasterMaxSize || surface.rows < 1)
        return 0;
    if (coverage && (surface.mask == nullptr || surface.mask->Width() < surface.width || surface.mask->Height() < 1))
        return 0;
    const int32_t rowStep = half ? 2 : 1;
    const int32_t rowLimit = coverage ? std::min(surface.rows, surface.mask->Height()) : surface.rows;

    const bool gouraud = coverage && tb->kind != 4 && state.shadingMode == 2;
    StepCorner work[kClipCapacity];
    int count = n;
    int outAll = 0xFF, outAny = 0;
    // Every coordinate within +-2^28: the area fits 64 bits.
    uint32_t far = 0;
    const TexturePair* pairs = tb->pairs.data();
    for (int i = 0; i < n; ++i) {
        const RasterCorner& corner = block.corners[i];
        const ScreenPoint& p = points[corner.vertex];
        work[i] = {p.x, p.y, pairs[i].u, pairs[i].v, gouraud ? corner.light : 0};
        const int code = (p.x < 0 ? 4 : 0) | (p.x >= surface.width ? 8 : 0) | (p.y < 0 ? 0x10 : 0) |
                         (p.y >= surface.height ? 0x20 : 0);
        outAll &= code;
        outAny |= code;
        far |= (static_cast<uint32_t>(p.x) + (1u << 28)) | (static_cast<uint32_t>(p.y) + (1u << 28));
    }
    if (outAll != 0)
        return 0;

    // Listed the other way round on the screen, a polygon draws nothing at
    // all (the step rules alone would still set a pointed top's pixel).
    bool clockwise;
    if (far < (1u << 29)) {
        int64_t area = 0;
        for (int i = 0, j = n - 1; i < n; j = i++)
            area += int64_t{work[j].x} * work[i].y - int64_t{work[i].x} * work[j].y;
        clockwise = area >= 0;
    } else {
        __int128 area = 0;
        for (int i = 0; i < n; ++i) {
            const StepCorner& a = work[i];
            const StepCorner& b = work[(i + 1) % n];
            area += static_cast<__int128>(a.x) * b.y - static_cast<__int128>(b.x) * a.y;
        }
        clockwise = area >= 0;
    }
    if (!clockwise)
        return 1;

    if (outAny != 0) {
        ClipVertex bufferA[kClipCapacity], bufferB[kClipCapacity];
        for (int i = 0; i < n; ++i)
            bufferA[i] = {int64_t{work[i].x} * 256, int64_t{work[i].y} * 256, work[i].u, work[i].v, work[i].light};
        const int k = ClipToSurface(bufferA, bufferB, n, kClipCapacity, surface.width, surface.height,
                                    [gouraud](ClipVertex& c, const ClipVertex& p, const ClipVertex& q, int64_t num,
                                              int64_t den) {
                                        c.u = ClipInterpolate32(p.u, q.u, num, den);
                                        c.v = ClipInterpolate32(p.v, q.v, num, den);
                                        c.light = gouraud ? ClipInterpolate32(p.light, q.light, num, den) : p.light;
                                    });
        if (k <= 0)
            return 0;
        for (int i = 0; i < k; ++i)
            work[i] = {static_cast<int32_t>(bufferA[i].x >> 8), static_cast<int32_t>(bufferA[i].y >> 8),
                       bufferA[i].u, bufferA[i].v, bufferA[i].light};
        count = k;
    }

    PolygonStep steps[kDrawPolygonMaxSteps + 2];  // written before they are read
    int32_t topY = 0;
    const int stepCount = BuildPolygonSteps(work, count, steps, kDrawPolygonMaxSteps, topY, gouraud);
    if (stepCount < 0)
        return 0;
    if (stepCount == 0)
        return 1;
    // Every line of the clipped polygon lies within the clip height: only a
    // buffer that ends above that height's last row cuts the list short.
    if (rowLimit < (surface.height - 1) * rowStep + 1) {
        const int32_t lines = LinesWithRows(topY, rowStep, rowLimit);
        if (lines == 0)
            return 1;
        LimitPolygonSteps(steps, lines);
    }

    const uint8_t* texels = tb->texture->Texels();
    const uint8_t* levels = table->LevelData();
    const int32_t pitch = rowStep * surface.pitch;
    uint8_t* firstLine = surface.origin + static_cast<ptrdiff_t>(topY) * rowStep * surface.pitch;

    if (!coverage) {
        DrawPainterSpans(steps, firstLine, pitch, surface.width, texels, levels, tb->kind == 4,
                         state.leftEdgeBias, state.rightEdgeBias);
        return 1;
    }

    CoverTarget target;
    target.origin = surface.origin;
    target.pitch = surface.pitch;
    target.rowStep = rowStep;
    target.width = surface.width;
    target.mask = surface.mask;
    target.texels = texels;
    target.levels = levels;
    target.flatShade = levels + LightRow(block.flatLight) * 512;
    target.reciprocal = GetSignedReciprocalTable();
    target.leftBias = state.leftEdgeBias;
    target.rightBias = state.rightEdgeBias;
    if (tb->kind == 4)
        DrawCovered<Family::kTransparent>(steps, topY, target);
    else if (gouraud)
        DrawCovered<Family::kGouraud>(steps, topY, target);
    else
        DrawCovered<Family::kFlat>(steps, topY, target);
    return 1;
}

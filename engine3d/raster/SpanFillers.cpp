#include "engine3d/raster/SpanFillers.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "display/canvas/SpanMask.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/raster/EdgeValues.h"
#include "engine3d/raster/PolygonStep.h"
#include "engine3d/raster/RasterView.h"
#include "engine3d/raster/TexelRuns.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/Texture_3D.h"

static_assert(std::endian::native == std::endian::little, "16-bit pixels are stored in host order");

namespace {

using namespace edgevalues;

// Where the lines of a polygon go: the first pixel of row 0, the bytes from
// one drawn row to the next, the rows and columns that exist on both the
// surface and its coverage mask.
struct Target {
    uint8_t* origin = nullptr;
    int32_t pitch = 0;  // bytes per surface row
    int32_t rowStep = 1;
    int32_t rowLimit = 0;
    int32_t width = 0;
    SpanMask* mask = nullptr;
};

bool PrepareTarget(const RasterView& view, Target& t)
{
    const RasterSurface s = view.Surface();
    if (s.origin == nullptr || s.mask == nullptr)
        return false;
    t.origin = s.origin;
    t.pitch = s.pitch;
    t.rowStep = GetSpanHalfHeight() != 0 ? 2 : 1;
    t.rowLimit = std::min({s.height, s.rows, s.mask->Height()});
    t.width = std::min({s.width, s.mask->Width(), kRasterMaxSize});
    t.mask = s.mask;
    return t.rowLimit > 0 && t.width > 0;
}

// An edge's values at its first line and its steps. Edges made without u
// and v (or light) carry whatever their record holds there; the fillers
// that use such edges do not read those values.
[[gnu::always_inline]] inline void LoadEdge(const SpanEdge& e, EdgeValues& value, EdgeValues& step)
{
    value = EdgeValues{static_cast<uint32_t>(e.x), static_cast<uint32_t>(e.u), static_cast<uint32_t>(e.v),
                       static_cast<uint32_t>(e.light)};
    step = EdgeValues{static_cast<uint32_t>(e.xStep), static_cast<uint32_t>(e.uStep), static_cast<uint32_t>(e.vStep),
                      static_cast<uint32_t>(e.lightStep)};
}

// The current line's coverage row, its index and its pixels.
struct LineAt {
    int32_t* cells;
    uint64_t* index;
    uint8_t* pixels;
};

// Runs the two chains of the view line by line: line F on row F - 1 (half
// height: 2(F - 1)); each line whose span starts at column 0 or right of it
// and is not empty goes to line(at, xl, xr, left, right); after every line
// line.Next(). The chains run together; when an edge runs out the next of
// its chain takes over; a chain's end mark ends the polygon, and so does the
// last row of the surface.
template <class Line>
[[gnu::always_inline]] inline void WalkChains(const RasterView& view, const Target& t, const SpanMask::Lines& lines,
                                              Line& line)
{
    const SpanEdge* le = view.left;
    const SpanEdge* re = view.right;
    if (le->lineCount <= 0 || re->lineCount <= 0)
        return;
    const int32_t first = le->firstLine;
    if (first - 1 < 0)
        return;
    int64_t row = int64_t{first - 1} * t.rowStep;
    if (row >= t.rowLimit)
        return;
    // Where the line's coverage row, its index and its pixels start, a row
    // (two in half-height mode) further for each line. Kept as offsets:
    // after the last line they lie past the ends of the arrays.
    ptrdiff_t cellAt = row * lines.cells;
    ptrdiff_t indexAt = row * lines.words;
    ptrdiff_t pixelAt = row * t.pitch;
    const ptrdiff_t cellStep = static_cast<ptrdiff_t>(t.rowStep) * lines.cells;
    const ptrdiff_t indexStep = static_cast<ptrdiff_t>(t.rowStep) * lines.words;
    const ptrdiff_t pixelStep = static_cast<ptrdiff_t>(t.rowStep) * t.pitch;
    // Lines until the last row that exists.
    int64_t rowsLeft = (t.rowLimit - row + t.rowStep - 1) / t.rowStep;
    EdgeValues l, ls, r, rs;
    LoadEdge(*le, l, ls);
    LoadEdge(*re, r, rs);
    int32_t lc = le->lineCount, rc = re->lineCount;
    const int32_t width = t.width;
    for (;;) {
        const int32_t k = std::min(lc, rc);
        for (int32_t i = 0; i < k; ++i) {
            if (rowsLeft-- == 0)
                return;
            const int32_t xl = X(l) >> 16;
            const int32_t xr = std::min(X(r) >> 16, width);
            if (xl >= 0 && xr > xl)
                line(LineAt{lines.table + cellAt, lines.index + indexAt, t.origin + pixelAt}, xl, xr, l, r);
            l += ls;
            r += rs;
            line.Next();
            cellAt += cellStep;
            indexAt += indexStep;
            pixelAt += pixelStep;
        }
        lc -= k;
        rc -= k;
        if (lc == 0) {
            ++le;
            if (le->lineCount <= 0)
                return;
            LoadEdge(*le, l, ls);
            lc = le->lineCount;
        }
        if (rc == 0) {
            ++re;
            if (re->lineCount <= 0)
                return;
            LoadEdge(*re, r, rs);
            rc = re->lineCount;
        }
    }
}

struct Binding {
    const uint8_t* texels;
    const uint8_t* levels;  // row 0 of the shading table
};

bool Bind(const CornerBlock& block, Binding& b)
{
    const TextureBlock* tb = block.textureBlock;
    if (tb == nullptr || tb->texture == nullptr || !tb->texture->IsDrawable() || tb->shadeTable == nullptr ||
        !tb->shadeTable->IsDrawable16())
        return false;
    b.texels = tb->texture->Texels();
    b.levels = tb->shadeTable->LevelData();
    return true;
}

// ---------------------------------------------------------------------------
// Perspective

template <bool kGouraud>
struct PerspectiveLine {
    const SpanMask::Lines* lines;
    Binding bind;
    const uint8_t* flatShade;
    const int32_t* reciprocal;
    int exponent;
    double cx, uPerX, vPerX, dPerX;
    double a, b, c;
    double uPerLine, vPerLine, dPerLine;
    int32_t u0, v0;

    // (u, v) in 16.16 at screen x on this line, the products to the nearest.
    [[gnu::always_inline]] void At(int32_t x, int32_t& u, int32_t& v) const
    {
        const double dx = static_cast<double>(x) - cx;
        const double w = 65536.0 / (dx * dPerX + c);
        u = AddWrap(RoundToInt(w * (dx * uPerX + a)), u0);
        v = SubWrap(v0, RoundToInt(w * (dx * vPerX + b)));
    }

    [[gnu::always_inline]] void Next()
    {
        a += uPerLine;
        b += vPerLine;
        c += dPerLine;
    }

    [[gnu::always_inline]] void operator()(const LineAt& at, int32_t xl, int32_t xr, const EdgeValues& left,
                                           const EdgeValues& right)
    {
        const int32_t w = xr - xl;
        uint8_t* const out = at.pixels + 2 * static_cast<ptrdiff_t>(xl);
        const int32_t size = 1 << exponent;
        // The segment whose exact end values are known: its index, its start
        // values and per-pixel steps.
        int32_t segment = -1;
        int32_t us = 0, vs = 0, ue = 0, ve = 0;
        uint32_t du = 0, dv = 0;
        uint32_t l = 0, dl = 0;
        bool lightReady = false;
        int32_t p = 0;  // the piece's offset from xl
        if (w <= size) {
            // The whole span is one segment (the most common case): its ends
            // are xl + 1 and xr, worked out at the first open piece.
            lines->WalkAt<true>(at.cells, at.index, xl, w, [&](int32_t entry) __attribute__((always_inline)) {
                if (entry < 0) {
                    p += -entry >> 2;
                    return;
                }
                if (segment < 0) {
                    At(xl + 1, us, vs);
                    At(xr, ue, ve);
                    const int32_t r = reciprocal[w - 1];
                    du = static_cast<uint32_t>(ScaleStep(SubWrap(ue, us), r, 30));
                    dv = static_cast<uint32_t>(ScaleStep(SubWrap(ve, vs), r, 30));
                    if constexpr (kGouraud) {
                        l = static_cast<uint32_t>(Light(left));
                        dl = static_cast<uint32_t>(ScaleStep(SubWrap(Light(right), Light(left)), r, 30));
                    }
                    segment = 0;
                }
                const int32_t n = entry >> 2;
                const uint32_t j = static_cast<uint32_t>(p);
                if constexpr (kGouraud)
                    texelruns::Gouraud(out + 2 * p, n, bind.texels, bind.levels, static_cast<uint32_t>(us) + j * du,
                                       static_cast<uint32_t>(vs) + j * dv, l + j * dl, du, dv, dl);
                else
                    texelruns::Flat(out + 2 * p, n, bind.texels, flatShade, static_cast<uint32_t>(us) + j * du,
                                    static_cast<uint32_t>(vs) + j * dv, du, dv);
                p += n;
            });
            return;
        }
        lines->WalkAt<true>(at.cells, at.index, xl, w, [&](int32_t entry) __attribute__((always_inline)) {
            if (entry < 0) {
                p += -entry >> 2;
                return;
            }
            if constexpr (kGouraud) {
                if (!lightReady) {
                    l = static_cast<uint32_t>(Light(left));
                    dl = static_cast<uint32_t>(ScaleStep(SubWrap(Light(right), Light(left)), reciprocal[w - 1], 30));
                    lightReady = true;
                }
            }
            const int32_t end = p + (entry >> 2);
            while (p < end) {
                const int32_t k = p >> exponent;
                if (k != segment) {
                    const int32_t s = xl + 1 + (k << exponent);
                    const int32_t e = std::min(s + size, xr);
                    if (k == segment + 1 && segment >= 0) {
                        us = ue;
                        vs = ve;
                    } else {
                        At(s, us, vs);
                    }
                    At(e, ue, ve);
                    const int32_t r = reciprocal[e - s];
                    du = static_cast<uint32_t>(ScaleStep(SubWrap(ue, us), r, 30));
                    dv = static_cast<uint32_t>(ScaleStep(SubWrap(ve, vs), r, 30));
                    segment = k;
                }
                const int32_t segEnd = std::min(end, (k + 1) << exponent);
                const uint32_t j = static_cast<uint32_t>(p - (k << exponent));
                const uint32_t u = static_cast<uint32_t>(us) + j * du;
                const uint32_t v = static_cast<uint32_t>(vs) + j * dv;
                if constexpr (kGouraud)
                    texelruns::Gouraud(out + 2 * p, segEnd - p, bind.texels, bind.levels, u, v,
                                       l + static_cast<uint32_t>(p) * dl, du, dv, dl);
                else
                    texelruns::Flat(out + 2 * p, segEnd - p, bind.texels, flatShade, u, v, du, dv);
                p = segEnd;
            }
        });
    }
};

template <bool kGouraud>
void FillPerspective(const CornerBlock& block, RasterView& view, int n)
{
    Target t;
    PerspectiveLine<kGouraud> line;
    if (!PrepareTarget(view, t) || !Bind(block, line.bind))
        return;
    const SpanMask::Lines lines = t.mask->GetLines();
    line.lines = &lines;
    line.flatShade = line.bind.levels + LightRow(block.flatLight) * 512;
    line.reciprocal = GetReciprocalTable();
    line.exponent = n < 0 ? 0 : (n > 10 ? 10 : n);
    line.cx = view.centreX;
    line.uPerX = view.uPerX;
    line.vPerX = view.vPerX;
    line.dPerX = view.dPerX;
    line.a = view.lineU;
    line.b = view.lineV;
    line.c = view.lineD;
    line.uPerLine = view.uPerLine;
    line.vPerLine = view.vPerLine;
    line.dPerLine = view.dPerLine;
    line.u0 = view.u0;
    line.v0 = view.v0;
    WalkChains(view, t, lines, line);
}

// ---------------------------------------------------------------------------
// Affine

// kTriangle: the triangle's constant steps from the left edge on; else the
// steps from the left edge's values to the right edge's, per span.
template <bool kTriangle, bool kGouraud>
struct AffineLine {
    const SpanMask::Lines* lines;
    Binding bind;
    const uint8_t* flatShade;
    const int32_t* reciprocal;
    uint32_t dudx, dvdx, dldx;

    [[gnu::always_inline]] void Next() {}

    [[gnu::always_inline]] void operator()(const LineAt& at, int32_t xl, int32_t xr, const EdgeValues& left,
                                           const EdgeValues& right)
    {
        const int32_t w = xr - xl;
        uint8_t* const out = at.pixels + 2 * static_cast<ptrdiff_t>(xl);
        bool ready = false;
        uint32_t u = 0, v = 0, l = 0, du = 0, dv = 0, dl = 0;
        int32_t p = 0;  // the piece's offset from xl
        lines->WalkAt<true>(at.cells, at.index, xl, w, [&](int32_t entry) __attribute__((always_inline)) {
            if (entry < 0) {
                p += -entry >> 2;
                return;
            }
            if (!ready) {
                du = dudx;
                dv = dvdx;
                dl = dldx;
                if constexpr (!kTriangle) {
                    const int32_t r = reciprocal[w - 1];
                    du = static_cast<uint32_t>(ScaleStep(SubWrap(U(right), U(left)), r, 30));
                    dv = static_cast<uint32_t>(ScaleStep(SubWrap(V(right), V(left)), r, 30));
                    if constexpr (kGouraud)
                        dl = static_cast<uint32_t>(ScaleStep(SubWrap(Light(right), Light(left)), r, 30));
                }
                u = static_cast<uint32_t>(U(left));
                v = static_cast<uint32_t>(V(left));
                l = static_cast<uint32_t>(Light(left));
                ready = true;
            }
            const int32_t n = entry >> 2;
            const uint32_t k = static_cast<uint32_t>(p);
            if constexpr (kGouraud)
                texelruns::Gouraud(out + 2 * p, n, bind.texels, bind.levels, u + k * du, v + k * dv, l + k * dl, du,
                                   dv, dl);
            else
                texelruns::Flat(out + 2 * p, n, bind.texels, flatShade, u + k * du, v + k * dv, du, dv);
            p += n;
        });
    }
};

template <bool kTriangle, bool kGouraud>
void FillAffine(const CornerBlock& block, RasterView& view)
{
    Target t;
    AffineLine<kTriangle, kGouraud> line;
    if (!PrepareTarget(view, t) || !Bind(block, line.bind))
        return;
    const SpanMask::Lines lines = t.mask->GetLines();
    line.lines = &lines;
    line.flatShade = line.bind.levels + LightRow(block.flatLight) * 512;
    line.reciprocal = GetReciprocalTable();
    line.dudx = static_cast<uint32_t>(view.dudxInt);
    line.dvdx = static_cast<uint32_t>(view.dvdxInt);
    line.dldx = static_cast<uint32_t>(view.dldxInt);
    WalkChains(view, t, lines, line);
}

} // namespace

void FillPerspectiveFlat(const CornerBlock& block, RasterView& view, int n)
{
    FillPerspective<false>(block, view, n);
}

void FillPerspectiveGouraud(const CornerBlock& block, RasterView& view, int n)
{
    FillPerspective<true>(block, view, n);
}

void FillAffineFlatTriangle(const CornerBlock& block, RasterView& view)
{
    FillAffine<true, false>(block, view);
}

void FillAffineGouraudTriangle(const CornerBlock& block, RasterView& view)
{
    FillAffine<true, true>(block, view);
}

void FillAffineFlat(const CornerBlock& block, RasterView& view)
{
    FillAffine<false, false>(block, view);
}

void FillAffineGouraud(const CornerBlock& block, RasterView& view)
{
    FillAffine<false, true>(block, view);
}

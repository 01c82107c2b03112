#include "engine3d/raster/SpanFillers.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "display/canvas/SpanMask.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/raster/PolygonStep.h"
#include "engine3d/raster/RasterView.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/Texture_3D.h"

static_assert(std::endian::native == std::endian::little, "16-bit pixels are stored in host order");

namespace {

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

struct LiveEdge {
    int32_t x, u, v, light;
    int32_t xStep, uStep, vStep, lightStep;

    void Load(const SpanEdge& e)
    {
        x = e.x;
        u = e.u;
        v = e.v;
        light = e.light;
        xStep = e.xStep;
        uStep = e.uStep;
        vStep = e.vStep;
        lightStep = e.lightStep;
    }
    template <bool kUV, bool kLight>
    void Advance()
    {
        x = AddWrap(x, xStep);
        if constexpr (kUV) {
            u = AddWrap(u, uStep);
            v = AddWrap(v, vStep);
        }
        if constexpr (kLight)
            light = AddWrap(light, lightStep);
    }
};

// Runs the two chains of the view line by line: line F on row F - 1 (half
// height: 2(F - 1)); each line whose span starts at column 0 or right of it
// and is not empty goes to line(row, xl, xr, left, right); after every line
// line.Next(). The chains run together; when an edge runs out the next of
// its chain takes over; a chain's end mark ends the polygon.
template <bool kUV, bool kLight, class Line>
void WalkChains(const RasterView& view, const Target& t, Line& line)
{
    const SpanEdge* le = view.left;
    const SpanEdge* re = view.right;
    if (le->lineCount <= 0 || re->lineCount <= 0)
        return;
    const int32_t first = le->firstLine;
    if (first - 1 < 0)
        return;
    int64_t row = int64_t{first - 1} * t.rowStep;
    LiveEdge l, r;
    l.Load(*le);
    r.Load(*re);
    int32_t lc = le->lineCount, rc = re->lineCount;
    for (;;) {
        const int32_t k = std::min(lc, rc);
        for (int32_t i = 0; i < k; ++i) {
            if (row >= t.rowLimit)
                return;
            const int32_t xl = l.x >> 16;
            const int32_t xr = std::min(r.x >> 16, t.width);
            // The next line's coverage row is fetched while this one draws.
            t.mask->Prefetch(static_cast<int32_t>(row + t.rowStep), xl);
            if (xl >= 0 && xr > xl)
                line(static_cast<int32_t>(row), xl, xr, l, r);
            l.Advance<kUV, kLight>();
            r.Advance<kUV, kLight>();
            line.Next();
            row += t.rowStep;
        }
        lc -= k;
        rc -= k;
        if (lc == 0) {
            ++le;
            if (le->lineCount <= 0)
                return;
            l.Load(*le);
            lc = le->lineCount;
        }
        if (rc == 0) {
            ++re;
            if (re->lineCount <= 0)
                return;
            r.Load(*re);
            rc = re->lineCount;
        }
    }
}

inline uint8_t FetchTexel(const uint8_t* texels, uint32_t u, uint32_t v)
{
    return texels[((v >> 8) & 0xFF00) | ((u >> 16) & 0xFF)];
}

// n pixels through one shading-table row (byte-addressed words); u and v
// are the caller's and advance. The operands are locals so that the pixel
// stores (through byte pointers) do not force them to be reloaded.
inline void FlatPixels(uint8_t* out, int32_t n, const uint8_t* texels, const uint8_t* shade, uint32_t& uRef,
                       uint32_t& vRef, uint32_t du, uint32_t dv)
{
    uint32_t u = uRef, v = vRef;
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint16_t p0, p1, p2, p3;
        std::memcpy(&p0, shade + 2 * FetchTexel(texels, u, v), 2);
        std::memcpy(&p1, shade + 2 * FetchTexel(texels, u + du, v + dv), 2);
        std::memcpy(&p2, shade + 2 * FetchTexel(texels, u + 2 * du, v + 2 * dv), 2);
        std::memcpy(&p3, shade + 2 * FetchTexel(texels, u + 3 * du, v + 3 * dv), 2);
        const uint64_t four = uint64_t{p0} | uint64_t{p1} << 16 | uint64_t{p2} << 32 | uint64_t{p3} << 48;
        std::memcpy(out + 2 * i, &four, 8);
        u += 4 * du;
        v += 4 * dv;
    }
    for (; i < n; ++i) {
        std::memcpy(out + 2 * i, shade + 2 * FetchTexel(texels, u, v), 2);
        u += du;
        v += dv;
    }
    uRef = u;
    vRef = v;
}

inline int32_t Level(uint32_t light)
{
    return LightRow(static_cast<int32_t>(light));
}

// The same with a light per pixel; its integer part (0..31) picks the row.
inline void GouraudPixels(uint8_t* out, int32_t n, const uint8_t* texels, const uint8_t* levels, uint32_t& uRef,
                          uint32_t& vRef, uint32_t& lRef, uint32_t du, uint32_t dv, uint32_t dl)
{
    uint32_t u = uRef, v = vRef, l = lRef;
    for (int32_t i = 0; i < n; ++i) {
        std::memcpy(out + 2 * i, levels + Level(l) * 512 + 2 * FetchTexel(texels, u, v), 2);
        u += du;
        v += dv;
        l += dl;
    }
    uRef = u;
    vRef = v;
    lRef = l;
}

// A span's walk over its coverage list: draw(offset, count) for each open
// piece, skip(count) for each covered one.
template <class Draw, class Skip>
inline void WalkList(const int32_t* list, Draw&& draw, Skip&& skip)
{
    int32_t p = 0;
    for (const int32_t* e = list; *e != 0; ++e) {
        const int32_t entry = *e;
        if (entry < 0) {
            const int32_t n = -entry >> 2;
            skip(p, n);
            p += n;
        } else {
            const int32_t n = entry >> 2;
            draw(p, n);
            p += n;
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
    const Target* t;
    Binding bind;
    const uint8_t* flatShade;
    const int32_t* reciprocal;
    int32_t* list;
    int exponent;
    double cx, uPerX, vPerX, dPerX;
    double a, b, c;
    double uPerLine, vPerLine, dPerLine;
    int32_t u0, v0;

    // (u, v) in 16.16 at screen x on this line, the products to the nearest.
    void At(int32_t x, int32_t& u, int32_t& v) const
    {
        const double dx = static_cast<double>(x) - cx;
        const double w = 65536.0 / (dx * dPerX + c);
        u = AddWrap(RoundToInt(w * (dx * uPerX + a)), u0);
        v = SubWrap(v0, RoundToInt(w * (dx * vPerX + b)));
    }

    void Next()
    {
        a += uPerLine;
        b += vPerLine;
        c += dPerLine;
    }

    void operator()(int32_t row, int32_t xl, int32_t xr, const LiveEdge& left, const LiveEdge& right)
    {
        const int32_t w = xr - xl;
        if (!t->mask->CoverLine(row, list, xl, w, true))
            return;
        uint8_t* out = t->origin + static_cast<ptrdiff_t>(row) * t->pitch + 2 * static_cast<ptrdiff_t>(xl);
        uint32_t l = 0, dl = 0;
        if constexpr (kGouraud) {
            l = static_cast<uint32_t>(left.light);
            dl = static_cast<uint32_t>(ScaleStep(SubWrap(right.light, left.light), reciprocal[w - 1], 30));
        }
        const int32_t size = 1 << exponent;
        // The segment whose exact end values are known: its index, its start
        // values and per-pixel steps.
        int32_t segment = -1;
        int32_t us = 0, vs = 0, ue = 0, ve = 0;
        uint32_t du = 0, dv = 0;
        WalkList(
            list,
            [&](int32_t p, int32_t n) {
                const int32_t end = p + n;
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
                    uint32_t u = static_cast<uint32_t>(us) + j * du;
                    uint32_t v = static_cast<uint32_t>(vs) + j * dv;
                    if constexpr (kGouraud) {
                        uint32_t lp = l + static_cast<uint32_t>(p) * dl;
                        GouraudPixels(out + 2 * p, segEnd - p, bind.texels, bind.levels, u, v, lp, du, dv, dl);
                    } else {
                        FlatPixels(out + 2 * p, segEnd - p, bind.texels, flatShade, u, v, du, dv);
                    }
                    p = segEnd;
                }
            },
            [](int32_t, int32_t) {});
    }
};

template <bool kGouraud>
void FillPerspective(const CornerBlock& block, RasterView& view, int n)
{
    Target t;
    PerspectiveLine<kGouraud> line;
    if (!PrepareTarget(view, t) || !Bind(block, line.bind))
        return;
    int32_t list[kRasterMaxSize + 2];
    line.t = &t;
    line.flatShade = line.bind.levels + LightRow(block.flatLight) * 512;
    line.reciprocal = GetReciprocalTable();
    line.list = list;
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
    WalkChains<false, kGouraud>(view, t, line);
}

// ---------------------------------------------------------------------------
// Affine

// kTriangle: the triangle's constant steps from the left edge on; else the
// steps from the left edge's values to the right edge's, per span.
template <bool kTriangle, bool kGouraud>
struct AffineLine {
    const Target* t;
    Binding bind;
    const uint8_t* flatShade;
    const int32_t* reciprocal;
    int32_t* list;
    uint32_t dudx, dvdx, dldx;

    void Next() {}

    void operator()(int32_t row, int32_t xl, int32_t xr, const LiveEdge& left, const LiveEdge& right)
    {
        const int32_t w = xr - xl;
        if (!t->mask->CoverLine(row, list, xl, w, true))
            return;
        uint8_t* out = t->origin + static_cast<ptrdiff_t>(row) * t->pitch + 2 * static_cast<ptrdiff_t>(xl);
        uint32_t du = dudx, dv = dvdx, dl = dldx;
        if constexpr (!kTriangle) {
            const int32_t r = reciprocal[w - 1];
            du = static_cast<uint32_t>(ScaleStep(SubWrap(right.u, left.u), r, 30));
            dv = static_cast<uint32_t>(ScaleStep(SubWrap(right.v, left.v), r, 30));
            if constexpr (kGouraud)
                dl = static_cast<uint32_t>(ScaleStep(SubWrap(right.light, left.light), r, 30));
        }
        uint32_t u = static_cast<uint32_t>(left.u), v = static_cast<uint32_t>(left.v);
        uint32_t l = static_cast<uint32_t>(left.light);
        WalkList(
            list,
            [&](int32_t p, int32_t n) {
                if constexpr (kGouraud)
                    GouraudPixels(out + 2 * p, n, bind.texels, bind.levels, u, v, l, du, dv, dl);
                else
                    FlatPixels(out + 2 * p, n, bind.texels, flatShade, u, v, du, dv);
            },
            [&](int32_t, int32_t n) {
                u += du * static_cast<uint32_t>(n);
                v += dv * static_cast<uint32_t>(n);
                if constexpr (kGouraud)
                    l += dl * static_cast<uint32_t>(n);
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
    int32_t list[kRasterMaxSize + 2];
    line.t = &t;
    line.flatShade = line.bind.levels + LightRow(block.flatLight) * 512;
    line.reciprocal = GetReciprocalTable();
    line.list = list;
    line.dudx = static_cast<uint32_t>(view.dudxInt);
    line.dvdx = static_cast<uint32_t>(view.dvdxInt);
    line.dldx = static_cast<uint32_t>(view.dldxInt);
    WalkChains<true, kGouraud>(view, t, line);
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

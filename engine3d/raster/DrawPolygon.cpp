#include "engine3d/raster/DrawPolygon.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "display/canvas/SpanMask.h"
#include "engine3d/raster/PainterSpans.h"
#include "engine3d/raster/PolygonStep.h"
#include "engine3d/raster/RasterLine.h"
#include "engine3d/raster/TexelRuns.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/Texture_3D.h"

static_assert(std::endian::native == std::endian::little, "16-bit pixels are stored in host order");

namespace {

constexpr int kClipCapacity = 2 * (kDrawPolygonMaxCorners + 4);

struct WorkCorner {
    int32_t x, y, u, v, light;
};

struct ClipVertex {
    int64_t x, y;  // 24.8
    int32_t u, v, light;
};

// p + (q - p) x num / den, truncating toward zero; 32-bit wrapping values.
int32_t Interpolate32(int32_t p, int32_t q, int64_t num, int64_t den)
{
    const __int128 d = static_cast<__int128>(SubWrap(q, p)) * num / den;
    return AddWrap(p, static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(d))));
}

int64_t Interpolate64(int64_t p, int64_t q, int64_t num, int64_t den)
{
    return p + static_cast<int64_t>(static_cast<__int128>(q - p) * num / den);
}

// One Sutherland-Hodgman pass against axis (0 x, 1 y) >= bound (lower) or
// <= bound; the crossing of the edge from each corner to the next in
// polygon order is interpolated from that corner. -1 when the output would
// not fit.
int ClipPass(const ClipVertex* in, int n, ClipVertex* out, int axis, int64_t bound, bool lower, bool gouraud)
{
    auto coordinate = [axis](const ClipVertex& c) { return axis == 0 ? c.x : c.y; };
    auto inside = [&](const ClipVertex& c) { return lower ? coordinate(c) >= bound : coordinate(c) <= bound; };
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& p = in[i];
        const ClipVertex& q = in[(i + 1) % n];
        const bool pin = inside(p), qin = inside(q);
        if (pin) {
            if (k >= kClipCapacity)
                return -1;
            out[k++] = p;
        }
        if (pin != qin) {
            if (k >= kClipCapacity)
                return -1;
            const int64_t num = bound - coordinate(p);
            const int64_t den = coordinate(q) - coordinate(p);
            ClipVertex c;
            if (axis == 0) {
                c.x = bound;
                c.y = Interpolate64(p.y, q.y, num, den);
            } else {
                c.y = bound;
                c.x = Interpolate64(p.x, q.x, num, den);
            }
            c.u = Interpolate32(p.u, q.u, num, den);
            c.v = Interpolate32(p.v, q.v, num, den);
            c.light = gouraud ? Interpolate32(p.light, q.light, num, den) : p.light;
            out[k++] = c;
        }
    }
    return k;
}

// The edge from corner a to corner b over dy > 0 lines; x without its bias.
PolygonEdge MakeEdge(const WorkCorner& a, const WorkCorner& b, bool right)
{
    const int32_t r = SignedReciprocal(b.y - a.y);
    PolygonEdge e{};
    e.xStep = ScaleStep(b.x - a.x, r, 14);
    if (e.xStep < 0)
        e.xStep += 1;
    e.uStep = ScaleStep(SubWrap(b.u, a.u), r, 30);
    if (e.uStep < 0)
        e.uStep += 1;
    e.vStep = ScaleStep(SubWrap(b.v, a.v), r, 30);
    if (e.vStep < 0)
        e.vStep += 1;
    e.lightStep = ScaleStep(SubWrap(b.light, a.light), r, 30);
    if (e.lightStep < 0)
        e.lightStep += 2;
    e.x = static_cast<int32_t>(static_cast<uint32_t>(a.x + (right ? 1 : 0)) << 16);
    e.u = a.u;
    e.v = a.v;
    e.light = a.light;
    return e;
}

// Walks the left chain (decreasing corner indices) and the right chain
// (increasing) down from the top and writes the step records with their
// closing and end records. Answers the number of steps, or -1 when the
// polygon needs more steps than the list holds.
int BuildSteps(const WorkCorner* c, int n, PolygonStep* steps, int32_t& topY)
{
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
    PolygonEdge left{}, right{};
    int count = 0;
    for (;;) {
        uint8_t flags = 0;
        bool stop = false;
        if (needRight) {
            int a = rEnd, b = next(a);
            for (int guard = 0; c[b].y == c[a].y && !stop; ++guard) {
                if (b == lEnd || guard >= n)
                    stop = true;
                a = b;
                b = next(b);
            }
            if (stop || c[b].y < c[a].y)
                break;
            right = MakeEdge(c[a], c[b], true);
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
            left = MakeEdge(c[a], c[b], false);
            lEnd = b;
            flags |= kStepNewLeft | (left.xStep < 0 ? kStepLeftOutward : 0);
        }
        if (count == kDrawPolygonMaxSteps)
            return -1;
        PolygonStep& s = steps[count++];
        s.lineCount = std::min(c[lEnd].y, c[rEnd].y) - y;
        s.left = left;
        s.right = right;
        s.flags = flags;
        y += s.lineCount;
        if (lEnd == rEnd)
            break;
        needLeft = c[lEnd].y == y;
        needRight = c[rEnd].y == y;
    }
    if (count == 0) {
        steps[0] = PolygonStep();
        steps[0].flags = kStepEmpty;
        return 0;
    }
    steps[count] = PolygonStep();
    steps[count].lineCount = 1;
    steps[count].flags = kStepClosing;
    steps[count + 1] = PolygonStep();
    steps[count + 1].flags = kStepEnd;
    return count;
}

// Runs the steps with kValues values per edge (x, u, v, light), calling
// span(y, left, right) for each line from topY on with the edges' values.
//
// On the first line of a step an edge new in the step that leans outward is
// taken half a line below the line's top (half a step from its start), one
// that leans inward at its start; on the second line both are half a step
// on from their start, and every later line (and every line of a continuing
// edge) is a whole step on. The closing line takes each edge to its end
// corner: the left edge a whole step on when it leans right, else half; the
// right edge a whole step on when it leans left, else half.
template <int kValues, class Span>
[[gnu::always_inline]] inline void WalkSteps(const PolygonStep* steps, int32_t topY, uint16_t leftBias,
                                             uint16_t rightBias, Span&& span)
{
    int32_t lv[4] = {}, ls[4] = {}, rv[4] = {}, rs[4] = {};
    // A new edge: its first line's value, the step, and (leaning inward) the
    // value from which its second line is one whole step on.
    auto begin = [](const PolygonEdge& e, uint16_t bias, bool outward, int32_t* value, int32_t* step,
                    int32_t* second) {
        const int32_t start[4] = {static_cast<int32_t>(static_cast<uint32_t>(e.x) | bias), e.u, e.v, e.light};
        const int32_t st[4] = {e.xStep, e.uStep, e.vStep, e.lightStep};
        for (int i = 0; i < kValues; ++i) {
            const int32_t half = st[i] >> 1;
            step[i] = st[i];
            value[i] = outward ? AddWrap(start[i], half) : start[i];
            second[i] = SubWrap(AddWrap(start[i], half), st[i]);
        }
    };
    // One call of span for every line (so that it is expanded once).
    int32_t lSecond[4] = {}, rSecond[4] = {};
    bool lInward = false, rInward = false;
    bool closing = false;
    int32_t remaining = 0;
    int32_t y = topY;
    for (const PolygonStep* s = steps;;) {
        if (remaining == 0) {
            if (closing)
                return;
            const uint8_t flags = s->flags;
            if (flags & kStepEnd)
                return;
            lInward = rInward = false;
            if (flags == kStepClosing) {
                const bool leftWhole = ls[0] >= 0, rightWhole = rs[0] < 0;
                for (int i = 0; i < kValues; ++i) {
                    lv[i] = AddWrap(lv[i], leftWhole ? ls[i] : ls[i] >> 1);
                    rv[i] = AddWrap(rv[i], rightWhole ? rs[i] : rs[i] >> 1);
                }
                remaining = 1;
                closing = true;
            } else {
                if (flags & kStepNewLeft) {
                    lInward = s->left.xStep >= 0;
                    begin(s->left, leftBias, !lInward, lv, ls, lSecond);
                } else {
                    for (int i = 0; i < kValues; ++i)
                        lv[i] = AddWrap(lv[i], ls[i]);
                }
                if (flags & kStepNewRight) {
                    rInward = s->right.xStep < 0;
                    begin(s->right, rightBias, !rInward, rv, rs, rSecond);
                } else {
                    for (int i = 0; i < kValues; ++i)
                        rv[i] = AddWrap(rv[i], rs[i]);
                }
                remaining = s->lineCount;
                ++s;
                if (remaining <= 0) {
                    remaining = 0;
                    continue;
                }
            }
        } else {
            if (lInward || rInward) [[unlikely]] {
                // The second line of a step whose new edge leans inward.
                for (int i = 0; i < kValues; ++i) {
                    if (lInward)
                        lv[i] = lSecond[i];
                    if (rInward)
                        rv[i] = rSecond[i];
                }
                lInward = rInward = false;
            }
            for (int i = 0; i < kValues; ++i) {
                lv[i] = AddWrap(lv[i], ls[i]);
                rv[i] = AddWrap(rv[i], rs[i]);
            }
        }
        span(y++, lv, rv);
        --remaining;
    }
}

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
void DrawCovered(const PolygonStep* steps, int32_t topY, const CoverTarget& t)
{
    constexpr bool kGouraud = kFamily == Family::kGouraud;
    constexpr bool kTransparent = kFamily == Family::kTransparent;
    int32_t list[kRasterMaxSize + 2];
    const SpanMask::Lines lines = t.mask->GetLines();
    const int32_t width = t.width;
    WalkSteps<kGouraud ? 4 : 3>(steps, topY, t.leftBias, t.rightBias,
                                [&](int32_t y, const int32_t* left, const int32_t* right)
                                    __attribute__((always_inline)) {
        int32_t xl = left[0] >> 16;
        const int32_t xr = std::min(right[0] >> 16, width);
        if (xl < 0)
            xl = 0;
        if (xr <= xl)
            return;
        const int32_t w = xr - xl;
        const int32_t row = y * t.rowStep;
        const int visible = lines.Cover<!kTransparent>(row, list, xl, w);
        if (visible == 0)
            return;
        const int32_t r = t.reciprocal[w - 1];
        const uint32_t du = static_cast<uint32_t>(ScaleStep(SubWrap(right[1], left[1]), r, 30));
        const uint32_t dv = static_cast<uint32_t>(ScaleStep(SubWrap(right[2], left[2]), r, 30));
        uint32_t u = static_cast<uint32_t>(left[1]);
        uint32_t v = static_cast<uint32_t>(left[2]);
        uint8_t* line = t.origin + static_cast<ptrdiff_t>(row) * t.pitch;
        int32_t x = xl;

        if constexpr (kTransparent) {
            // Only written pixels become covered: the runs of opaque texels
            // are covered one by one, so the transparent ones stay open for
            // the polygons behind.
            int32_t scratch[kRasterMaxSize + 2];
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
                    const uint8_t texel = t.texels[texelruns::TexelIndex(u, v)];
                    if (texel != 0) {
                        texelruns::Put(line + 2 * x, t.flatShade, texel);
                        if (runStart < 0)
                            runStart = x;
                    } else if (runStart >= 0) {
                        lines.Cover<true>(row, scratch, runStart, x - runStart);
                        runStart = -1;
                    }
                    u += du;
                    v += dv;
                }
                if (runStart >= 0)
                    lines.Cover<true>(row, scratch, runStart, x - runStart);
            }
            return;
        } else {
            uint32_t l = 0, dl = 0;
            if constexpr (kGouraud) {
                // The light runs across the span like u and v.
                dl = static_cast<uint32_t>(ScaleStep(SubWrap(right[3], left[3]), r, 30));
                l = static_cast<uint32_t>(left[3]);
            }
            if (visible == 2) {
                // The whole span was open.
                if constexpr (kGouraud)
                    texelruns::Gouraud(line + 2 * x, w, t.texels, t.levels, u, v, l, du, dv, dl);
                else
                    texelruns::Flat(line + 2 * x, w, t.texels, t.flatShade, u, v, du, dv);
                return;
            }
            for (const int32_t* e = list;; ++e) {
                const int32_t entry = *e;
                if (entry > 0) {
                    const int32_t n = entry >> 2;
                    if constexpr (kGouraud)
                        texelruns::Gouraud(line + 2 * x, n, t.texels, t.levels, u, v, l, du, dv, dl);
                    else
                        texelruns::Flat(line + 2 * x, n, t.texels, t.flatShade, u, v, du, dv);
                    if (e[1] == 0)
                        return;
                    u += du * static_cast<uint32_t>(n);
                    v += dv * static_cast<uint32_t>(n);
                    if constexpr (kGouraud)
                        l += dl * static_cast<uint32_t>(n);
                    x += n;
                } else if (entry < 0) {
                    const int32_t n = -entry >> 2;
                    u += du * static_cast<uint32_t>(n);
                    v += dv * static_cast<uint32_t>(n);
                    if constexpr (kGouraud)
                        l += dl * static_cast<uint32_t>(n);
                    x += n;
                } else {
                    return;
                }
            }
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

    // The surface: the clip size indexes the reciprocal tables, half-height
    // lines must exist in the buffer, front-to-back drawing needs coverage
    // rows for every line it draws.
    const bool half = state.drawerHalfHeight != 0;
    const bool coverage = state.textureMode == 1;
    if (surface.origin == nullptr || surface.width < 1 || surface.height < 1 || surface.width > kRasterMaxSize ||
        surface.height > kRasterMaxSize)
        return 0;
    const int32_t linesUsed = half ? 2 * surface.height - 1 : surface.height;
    if (surface.rows < linesUsed)
        return 0;
    if (coverage && (surface.mask == nullptr || surface.mask->Width() < surface.width ||
                     surface.mask->Height() < linesUsed))
        return 0;

    const bool gouraud = coverage && tb->kind != 4 && state.shadingMode == 2;
    WorkCorner work[kClipCapacity];
    int count = n;
    int outAll = 0xFF, outAny = 0;
    for (int i = 0; i < n; ++i) {
        const RasterCorner& corner = block.corners[i];
        const ScreenPoint& p = points[corner.vertex];
        work[i] = {p.x, p.y, tb->pairs[i].u, tb->pairs[i].v, gouraud ? corner.light : 0};
        const int code = (p.x < 0 ? 4 : 0) | (p.x >= surface.width ? 8 : 0) | (p.y < 0 ? 0x10 : 0) |
                         (p.y >= surface.height ? 0x20 : 0);
        outAll &= code;
        outAny |= code;
    }
    if (outAll != 0)
        return 0;

    // Listed the other way round on the screen, a polygon draws nothing at
    // all (the step rules alone would still set a pointed top's pixel).
    __int128 area = 0;
    for (int i = 0; i < n; ++i) {
        const WorkCorner& a = work[i];
        const WorkCorner& b = work[(i + 1) % n];
        area += static_cast<__int128>(a.x) * b.y - static_cast<__int128>(b.x) * a.y;
    }
    if (area < 0)
        return 1;

    if (outAny != 0) {
        ClipVertex bufferA[kClipCapacity], bufferB[kClipCapacity];
        for (int i = 0; i < n; ++i)
            bufferA[i] = {int64_t{work[i].x} * 256, int64_t{work[i].y} * 256, work[i].u, work[i].v, work[i].light};
        int k = ClipPass(bufferA, n, bufferB, 0, 0, true, gouraud);
        if (k > 0)
            k = ClipPass(bufferB, k, bufferA, 1, 0, true, gouraud);
        if (k > 0)
            k = ClipPass(bufferA, k, bufferB, 0, int64_t{surface.width - 1} * 256, false, gouraud);
        if (k > 0)
            k = ClipPass(bufferB, k, bufferA, 1, int64_t{surface.height - 1} * 256, false, gouraud);
        if (k <= 0)
            return 0;
        for (int i = 0; i < k; ++i)
            work[i] = {static_cast<int32_t>(bufferA[i].x >> 8), static_cast<int32_t>(bufferA[i].y >> 8),
                       bufferA[i].u, bufferA[i].v, bufferA[i].light};
        count = k;
    }

    PolygonStep steps[kDrawPolygonMaxSteps + 2];  // written before they are read
    int32_t topY = 0;
    const int stepCount = BuildSteps(work, count, steps, topY);
    if (stepCount < 0)
        return 0;
    if (stepCount == 0)
        return 1;

    const uint8_t* texels = tb->texture->Texels();
    const uint8_t* levels = table->LevelData();
    const int32_t pitch = half ? 2 * surface.pitch : surface.pitch;
    uint8_t* firstLine = surface.origin + static_cast<ptrdiff_t>(half ? 2 * topY : topY) * surface.pitch;

    if (!coverage) {
        DrawPainterSpans(steps, firstLine, pitch, surface.width, texels, levels, tb->kind == 4,
                         state.leftEdgeBias, state.rightEdgeBias);
        return 1;
    }

    CoverTarget target;
    target.origin = surface.origin;
    target.pitch = surface.pitch;
    target.rowStep = half ? 2 : 1;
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

#include "engine3d/raster/DrawPolygon.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "display/canvas/SpanMask.h"
#include "engine3d/raster/PainterSpans.h"
#include "engine3d/raster/PolygonStep.h"
#include "engine3d/raster/RasterLine.h"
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

// The values of one edge as the line walk samples them.
struct LiveEdge {
    int32_t value[4];  // x, u, v, light
    int32_t start[4];
    int32_t step[4];
    int32_t half[4];
    bool outward;
    bool fresh;  // new in the current step

    void Load(const PolygonEdge& e, uint16_t bias, bool right)
    {
        start[0] = static_cast<int32_t>(static_cast<uint32_t>(e.x) | bias);
        start[1] = e.u;
        start[2] = e.v;
        start[3] = e.light;
        step[0] = e.xStep;
        step[1] = e.uStep;
        step[2] = e.vStep;
        step[3] = e.lightStep;
        for (int i = 0; i < 4; ++i)
            half[i] = step[i] >> 1;
        outward = right ? e.xStep >= 0 : e.xStep < 0;
        fresh = true;
    }

    // Line k of the step: an edge new in this step that leans outward is
    // taken half a line below the line's top (k + 1/2 steps from its start),
    // one that leans inward at its start on the first line and half a line
    // above each later line; a continuing edge advances a whole line.
    void Advance(int k)
    {
        for (int i = 0; i < 4; ++i) {
            if (fresh && k == 0)
                value[i] = outward ? AddWrap(start[i], half[i]) : start[i];
            else if (fresh && k == 1 && !outward)
                value[i] = AddWrap(start[i], half[i]);
            else
                value[i] = AddWrap(value[i], step[i]);
        }
    }

    void AdvanceBy(bool whole)
    {
        for (int i = 0; i < 4; ++i)
            value[i] = AddWrap(value[i], whole ? step[i] : half[i]);
    }
};

// Runs the steps, calling span(y, left, right) for each line from topY on.
template <class Span>
void WalkLines(const PolygonStep* steps, int32_t topY, uint16_t leftBias, uint16_t rightBias, Span&& span)
{
    LiveEdge left{}, right{};
    int32_t y = topY;
    for (const PolygonStep* s = steps;; ++s) {
        if (s->flags & kStepEnd)
            return;
        if (s->flags == kStepClosing) {
            // The bottom corners' line: each edge limited at its end corner.
            left.AdvanceBy(left.step[0] >= 0);
            right.AdvanceBy(right.step[0] < 0);
            span(y, left, right);
            return;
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
            span(y++, left, right);
        }
    }
}

inline void PutPixel(uint8_t* line, int32_t x, const uint8_t* shadeRow, uint8_t texel)
{
    std::memcpy(line + 2 * x, shadeRow + 2 * texel, 2);
}

inline uint8_t FetchTexel(const uint8_t* texels, uint32_t u, uint32_t v)
{
    return texels[((v >> 8) & 0xFF00) | ((u >> 16) & 0xFF)];
}

// n pixels from out through one shading-table row; u and v advance. The
// operands are the function's own (the pixel stores go through byte
// pointers, which could otherwise alias them and force a reload per pixel).
void FlatRun(uint8_t* out, int32_t n, const uint8_t* texels, const uint8_t* shade, uint32_t& uRef, uint32_t& vRef,
             uint32_t du, uint32_t dv)
{
    uint32_t u = uRef, v = vRef;
    for (int32_t i = 0; i < n; ++i) {
        std::memcpy(out + 2 * i, shade + 2 * FetchTexel(texels, u, v), 2);
        u += du;
        v += dv;
    }
    uRef = u;
    vRef = v;
}

// The same with the light stepping per pixel; its integer part picks the row.
void GouraudRun(uint8_t* out, int32_t n, const uint8_t* texels, const uint8_t* levels, uint32_t& uRef,
                uint32_t& vRef, uint32_t& lRef, uint32_t du, uint32_t dv, uint32_t dl)
{
    uint32_t u = uRef, v = vRef, l = lRef;
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t* shade = levels + LightRow(static_cast<int32_t>(l)) * 512;
        std::memcpy(out + 2 * i, shade + 2 * FetchTexel(texels, u, v), 2);
        u += du;
        v += dv;
        l += dl;
    }
    uRef = u;
    vRef = v;
    lRef = l;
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

    SpanMask& mask = *surface.mask;
    const int32_t* reciprocal = GetSignedReciprocalTable();
    std::array<int32_t, kRasterMaxSize + 2> list;
    const int32_t width = surface.width;
    const int32_t flatRow = LightRow(block.flatLight);
    const uint8_t* flatShade = levels + flatRow * 512;
    const int kind = tb->kind;

    WalkLines(steps, topY, state.leftEdgeBias, state.rightEdgeBias,
              [&](int32_t y, const LiveEdge& left, const LiveEdge& right) {
                  int32_t xl = left.value[0] >> 16;
                  const int32_t xr = std::min(right.value[0] >> 16, width);
                  if (xl < 0)
                      xl = 0;
                  if (xr <= xl)
                      return;
                  const int32_t w = xr - xl;
                  const int32_t row = half ? 2 * y : y;
                  mask.Prefetch(half ? row + 2 : row + 1, xl);
                  // The coverage walk first: a hidden span costs nothing more.
                  // The transparent family only looks (its written pixels are
                  // covered below); the others cover the open pieces at once.
                  if (!mask.CoverLine(row, list.data(), xl, w, kind != 4))
                      return;
                  const int32_t r = reciprocal[w - 1];
                  const uint32_t du = static_cast<uint32_t>(ScaleStep(SubWrap(right.value[1], left.value[1]), r, 30));
                  const uint32_t dv = static_cast<uint32_t>(ScaleStep(SubWrap(right.value[2], left.value[2]), r, 30));
                  uint32_t u = static_cast<uint32_t>(left.value[1]);
                  uint32_t v = static_cast<uint32_t>(left.value[2]);
                  uint8_t* line = surface.origin + static_cast<ptrdiff_t>(row) * surface.pitch;
                  int32_t x = xl;

                  if (kind == 4) {
                      // Only written pixels become covered: the runs of opaque
                      // texels are covered one by one, so the transparent ones
                      // stay open for the polygons behind.
                      std::array<int32_t, kRasterMaxSize + 2> scratch;
                      for (const int32_t* e = list.data(); *e != 0; ++e) {
                          const int32_t pieces = (*e < 0 ? -*e : *e) >> 2;
                          if (*e < 0) {
                              u += du * static_cast<uint32_t>(pieces);
                              v += dv * static_cast<uint32_t>(pieces);
                              x += pieces;
                              continue;
                          }
                          int32_t runStart = -1;
                          for (int32_t i = 0; i < pieces; ++i, ++x) {
                              const uint8_t texel = FetchTexel(texels, u, v);
                              if (texel != 0) {
                                  PutPixel(line, x, flatShade, texel);
                                  if (runStart < 0)
                                      runStart = x;
                              } else if (runStart >= 0) {
                                  mask.CoverLine(row, scratch.data(), runStart, x - runStart, true);
                                  runStart = -1;
                              }
                              u += du;
                              v += dv;
                          }
                          if (runStart >= 0)
                              mask.CoverLine(row, scratch.data(), runStart, x - runStart, true);
                      }
                      return;
                  }

                  if (!gouraud) {
                      for (const int32_t* e = list.data(); *e != 0; ++e) {
                          const int32_t pieces = (*e < 0 ? -*e : *e) >> 2;
                          if (*e < 0) {
                              u += du * static_cast<uint32_t>(pieces);
                              v += dv * static_cast<uint32_t>(pieces);
                              x += pieces;
                              continue;
                          }
                          FlatRun(line + 2 * x, pieces, texels, flatShade, u, v, du, dv);
                          x += pieces;
                      }
                      return;
                  }
                  // Gouraud: the light runs across the span like u and v.
                  const uint32_t dl = static_cast<uint32_t>(ScaleStep(SubWrap(right.value[3], left.value[3]), r, 30));
                  uint32_t l = static_cast<uint32_t>(left.value[3]);
                  for (const int32_t* e = list.data(); *e != 0; ++e) {
                      const int32_t pieces = (*e < 0 ? -*e : *e) >> 2;
                      if (*e < 0) {
                          u += du * static_cast<uint32_t>(pieces);
                          v += dv * static_cast<uint32_t>(pieces);
                          l += dl * static_cast<uint32_t>(pieces);
                          x += pieces;
                          continue;
                      }
                      GouraudRun(line + 2 * x, pieces, texels, levels, u, v, l, du, dv, dl);
                      x += pieces;
                  }
              });
    return 1;
}

/*
 * Draws textured polygons through a bound camera or a given surface. It first works out the
 * texture gradients, then builds the left and right edge chains from the projected corners, and
 * then hands the polygon to a span filler. SetCamera sets the centre and the xFactor and yFactor
 * that the perspective gradients use, so it has to run before SetTextureGradients.
 * SetTextureGradients has to run before any perspective draw, and DrawPerspectiveFlatPrepared
 * reuses the corners that an earlier draw loaded. The corner arrays, the chains, the gradients and
 * the line numerators lineU, lineV and lineD are shared state that the fillers read after each
 * draw call sets them up.
 */
#include "engine3d/raster/RasterView.h"

#include <cmath>

#include "display/canvas/Canvas.h"
#include "display/canvas/SpanMask.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/math/PixelPlace.h"
#include "engine3d/model/PatchPatt_3D.h"
#include "engine3d/raster/SpanFillers.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/Texture_3D.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/Camera.h"

RasterView::RasterView() : axisU(0.0f, 0.0f, 0.0f), axisV(0.0f, 0.0f, 0.0f)
{
    // The table is filled once per view, before any draw can reach a filler.
    BuildReciprocalTable();
    for (Vector& v : cornerTexture)
        v.Set(0.0f, 0.0f, 0.0f);
    for (ProjectedVertex& p : cornerProjected)
        p = ProjectedVertex{0.0f, 0.0f, 0.0f};
    for (Vector& v : cornerPosition)
        v.Set(0.0f, 0.0f, 0.0f);
}

RasterView::~RasterView() = default;

void RasterView::SetCamera(Camera* cam)
{
    camera = cam;
    canvas = cam != nullptr ? cam->screen : nullptr;
    surfaceSet_ = false;
    // The current flag is re-applied even without a camera, so the span and raster half-height
    // flags stay equal.
    const int32_t half = GetSpanHalfHeight();
    SetSpanHalfHeight(half);
    SetRasterHalfHeight(half);
    if (cam == nullptr)
        return;
    cam->SetHalfHeight(half);
    centreX = cam->centre.x;
    // The camera keeps its vertical screen centre in z, and the same goes for the vertical scale
    // in scale.z.
    centreY = cam->centre.z;
    centreXInt = TruncateToInt(centreX);
    centreYInt = TruncateToInt(centreY);
    // Dividing 65536 by the scale puts the per-x and per-line gradients in 16.16 units; a scale.x
    // of 256, for example, gives an xFactor of 256.
    xFactor = 65536.0f / cam->scale.x;
    yFactor = 65536.0f / cam->scale.z;
}

void RasterView::SetSurface(const RasterSurface& surface)
{
    surface_ = surface;
    surfaceSet_ = true;
    // Clearing canvas makes Surface return this surface; a later SetCamera clears surfaceSet_ and
    // goes back to the camera's canvas.
    canvas = nullptr;
}

void RasterView::SetHalfHeight(int32_t flag)
{
    SetSpanHalfHeight(flag);
    SetRasterHalfHeight(flag);
    if (camera != nullptr)
        camera->SetHalfHeight(flag);
}

int32_t RasterView::GetHalfHeight() const
{
    return GetSpanHalfHeight();
}

RasterSurface RasterView::Surface() const
{
    // A bound canvas wins over a surface set with SetSurface.
    if (canvas != nullptr)
        return RasterSurfaceOf(*canvas);
    if (surfaceSet_)
        return surface_;
    return RasterSurface();
}

// ---------------------------------------------------------------------------
// Perspective gradients

int RasterView::SetGradientsFrom(const Vector* tex, const Vector* pos)
{
    // These are the texture-space edges from corner 0 to corners 1 and 2.
    du1 = tex[1].x - tex[0].x;
    dv1 = tex[1].y - tex[0].y;
    du2 = tex[2].x - tex[0].x;
    dv2 = tex[2].y - tex[0].y;
    // k is the inverse of the determinant of the 2x2 texture-edge matrix, and the determinant is
    // zero when the three (u, v) pairs are collinear.
    const float k = 1.0f / (dv2 * du1 - dv1 * du2);
    const Vector e1 = pos[1] - pos[0];
    const Vector e2 = pos[2] - pos[0];
    // This solves e1 = du1*axisU + dv1*axisV and e2 = du2*axisU + dv2*axisV, so axisU and axisV
    // are the view-space moves per texel of u and of v, as PlanePointAt uses them.
    axisU = Vector(k * (dv2 * e1.x - dv1 * e2.x), k * (dv2 * e1.y - dv1 * e2.y), k * (dv2 * e1.z - dv1 * e2.z));
    axisV = Vector(-k * (du2 * e1.x - du1 * e2.x), -k * (du2 * e1.y - du1 * e2.y), -k * (du2 * e1.z - du1 * e2.z));

    const float ax = axisU.x, ay = axisU.y, az = axisU.z;
    const float bx = axisV.x, by = axisV.y, bz = axisV.z;
    const float X = pos[0].x, Y = pos[0].y, Z = pos[0].z;
    const float fx = xFactor, fy = yFactor;
    // Each triple is a cross product among pos[0], axisU and axisV. It gives the u numerator, the
    // v numerator and their shared denominator as linear functions of the screen offset from the
    // centre, so only one division per pixel is needed.
    uPerX = (Z * by - Y * bz) * fx;
    uPerLine = (Y * bx - X * by) * fy;
    uConst = (X * bz - Z * bx) * 65536.0f;
    vPerX = fx * (Z * ay - Y * az);
    vPerLine = fy * (Y * ax - X * ay);
    vConst = 65536.0f * (X * az - Z * ax);
    dPerX = (bz * ay - by * az) * fx;
    dPerLine = (by * ax - bx * ay) * fy;
    dConst = 65536.0f * (bx * az - bz * ax);

    // Three corners whose texture coordinates lie on one line span no
    // texture plane: k is infinite and every gradient meaningless. Such a
    // polygon is skipped instead of drawn with garbage coordinates.
    const float all[] = {uPerX, uPerLine, uConst, vPerX, vPerLine, vConst, dPerX, dPerLine, dConst};
    // A finite k is not enough on its own, because the products can still overflow to infinity.
    gradientsUsable_ = std::isfinite(k);
    for (float g : all)
        gradientsUsable_ = gradientsUsable_ && std::isfinite(g);
    return gradientsUsable_ ? 1 : 0;
}

int RasterView::SetTextureGradients(const CornerBlock& block)
{
    // The flag is cleared first, so every early return below leaves the perspective draws
    // disabled.
    gradientsUsable_ = false;
    const VertexBuffer& vb = *RenderContext().currentVertexBuffer;
    const TextureBlock* tb = block.textureBlock;
    if (block.corners.size() < 3 || tb == nullptr || tb->pairs.size() < 3)
        return 0;
    for (int i = 0; i < 3; ++i) {
        const int32_t vertex = block.corners[i].vertex;
        if (vertex < 0 || vertex >= vb.VertexCapacity())
            return 0;
        cornerPosition[i] = vb.viewPositions[vertex];
        // The pairs are 16.16, so this converts them to texels; a u of 131072 becomes 2.0.
        cornerTexture[i] = Vector(static_cast<float>(tb->pairs[i].u) * (1.0f / 65536.0f),
                                  static_cast<float>(tb->pairs[i].v) * (1.0f / 65536.0f), 0.0f);
    }
    // Corner 0's 16.16 (u, v) is kept as an integer offset that is added back after the division,
    // because the numerators are measured from corner 0.
    u0 = tb->pairs[0].u;
    v0 = tb->pairs[0].v;
    return SetGradientsFrom(cornerTexture, cornerPosition);
}

int RasterView::SetTextureGradients(const PatchPatt_3D& patch)
{
    // A patch without a block disables the perspective draws, just as a failed set-up would.
    const CornerBlock* block = patch.Block();
    if (block == nullptr) {
        gradientsUsable_ = false;
        return 0;
    }
    return SetTextureGradients(*block);
}

void RasterView::TextureAt(const ProjectedVertex& p, float& u, float& v) const
{
    const float dx = p.x - centreX;
    const float dy = p.y - centreY;
    // w is the inverse of the shared denominator. v is subtracted, matching the sign of the v
    // numerator built in SetGradientsFrom.
    const float w = 1.0f / (dy * dPerLine + dx * dPerX + dConst);
    u = w * (dy * uPerLine + dx * uPerX + uConst) + cornerTexture[0].x;
    v = cornerTexture[0].y - w * (dy * vPerLine + dx * vPerX + vConst);
}

void RasterView::PlanePointAt(float u, float v, Vector& out) const
{
    // This inverts the mapping: the plane point is linear in (u, v) relative to corner 0.
    const float a = u - cornerTexture[0].x;
    const float b = v - cornerTexture[0].y;
    out = Vector(cornerPosition[0].x + a * axisU.x + b * axisV.x, cornerPosition[0].y + a * axisU.y + b * axisV.y,
                 cornerPosition[0].z + a * axisU.z + b * axisV.z);
}

void RasterView::StepLine()
{
    // Adding the per-line gradients keeps the numerators at x = centre for the next line down.
    lineU += uPerLine;
    lineV += vPerLine;
    lineD += dPerLine;
}

void RasterView::TextureAtX(int32_t x, int32_t& u, int32_t& v) const
{
    const float dx = static_cast<float>(x) - centreX;
    // The factor 65536 yields 16.16 results, and the products are truncated toward zero before
    // corner 0's offset is applied.
    const float w = 65536.0f / (dx * dPerX + lineD);
    u = TruncateToInt(w * (dx * uPerX + lineU)) + u0;
    v = v0 - TruncateToInt(w * (dx * vPerX + lineV));
}

// ---------------------------------------------------------------------------
// Affine triangle gradients

namespace {

// dt/dx of a triangle: k ((y2 - y0)(t1 - t0) - (y1 - y0)(t2 - t0)).
float TriangleGradient(float k, const ProjectedVertex* p, float t0, float t1, float t2)
{
    // k is the inverse of twice the signed screen area, from TriangleFactor, so the result is the
    // change of t per pixel of x along any line.
    return k * ((p[2].y - p[0].y) * (t1 - t0) - (p[1].y - p[0].y) * (t2 - t0));
}

float TriangleFactor(const ProjectedVertex* p)
{
    // This is the cross product of the two screen edges from corner 0.
    return 1.0f / ((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y));
}

} // namespace

void RasterView::SetAffineGradients(const Vector* tex, const ProjectedVertex* p)
{
    // Example: corners (0,0), (10,0) and (0,10) with u = 0, 655360, 0 give k = 0.01 and dudx =
    // 0.01 * (10 * 655360) = 65536, which is one texel per pixel.
    const float k = TriangleFactor(p);
    dudx = TriangleGradient(k, p, tex[0].x, tex[1].x, tex[2].x);
    dvdx = TriangleGradient(k, p, tex[0].y, tex[1].y, tex[2].y);
    dudxInt = TruncateToInt(dudx);
    dvdxInt = TruncateToInt(dvdx);
}

void RasterView::SetAffineGouraudGradients(const Vector* tex, const ProjectedVertex* p, const float* lights)
{
    SetAffineGradients(tex, p);
    // k is recomputed from the same corners, so it equals the one SetAffineGradients used.
    const float k = TriangleFactor(p);
    dldx = TriangleGradient(k, p, lights[0], lights[1], lights[2]);
    dldxInt = TruncateToInt(dldx);
}

// ---------------------------------------------------------------------------
// Edges

namespace {

// This is computed once per edge and shared by the x set-up and by every value carried along the
// edge.
struct EdgeFrame {
    int32_t first;
    int32_t count;
    float s;      // 1 / (B.y - T.y)
    float below;  // first - T.y
};

// The lines are places in pixels held within +-PixelLimit: a corner
// projected beyond 32 bits (or not a number) gave the integer indefinite,
// and the line count from it overflowed (a bottom at the lowest value made a
// huge count). Held, such an edge covers no line or runs off the surface, as
// it lies; every edge on a screen is unchanged.
inline bool FrameEdge(const ProjectedVertex& t, const ProjectedVertex& b, EdgeFrame& f)
{
    const int32_t top = TruncateToPixels(t.y);
    f.first = top + 1;
    f.count = TruncateToPixels(b.y) - top;
    // An edge that starts and ends within one line span, a horizontal one included, covers no line
    // and produces no record.
    if (f.count <= 0)
        return false;
    f.s = 1.0f / (b.y - t.y);
    f.below = static_cast<float>(f.first) - t.y;
    return true;
}

inline void EdgeX(SpanEdge& e, const ProjectedVertex& t, const ProjectedVertex& b, const EdgeFrame& f)
{
    // With t.x 10 and b.x 13.5 over that 2.4 to 5.9 edge, the slope is 1.0, so xStep is 65536 and
    // x is 10.6 in 16.16.
    const float slope = (b.x - t.x) * f.s;
    e.firstLine = f.first;
    e.lineCount = f.count;
    e.xStep = TruncateToInt(slope * 65536.0f);
    e.x = TruncateToInt(65536.0f * (slope * f.below + t.x));
}

// A 16.16 value held as a float along the edge: the step truncated, the
// value at the first line from the untruncated step.
inline void EdgeValue(int32_t& value, int32_t& step, float top, float bottom, const EdgeFrame& f)
{
    // The carried values are already 16.16 held as floats, so unlike x they are not scaled by
    // 65536.
    const float exact = (bottom - top) * f.s;
    step = TruncateToInt(exact);
    value = TruncateToInt(f.below * exact + top);
}

} // namespace

SpanEdge* RasterView::AddEdge(SpanEdge* at, int a, int b)
{
    EdgeFrame f;
    // A skipped edge leaves at unchanged, so a chain never holds a zero-line record before its end
    // mark.
    if (!FrameEdge(cornerProjected[a], cornerProjected[b], f))
        return at;
    EdgeX(*at, cornerProjected[a], cornerProjected[b], f);
    return at + 1;
}

SpanEdge* RasterView::AddEdgeLight(SpanEdge* at, int a, int b)
{
    EdgeFrame f;
    if (!FrameEdge(cornerProjected[a], cornerProjected[b], f))
        return at;
    EdgeX(*at, cornerProjected[a], cornerProjected[b], f);
    EdgeValue(at->light, at->lightStep, cornerLight[a], cornerLight[b], f);
    return at + 1;
}

SpanEdge* RasterView::AddEdgeUV(SpanEdge* at, int a, int b)
{
    EdgeFrame f;
    if (!FrameEdge(cornerProjected[a], cornerProjected[b], f))
        return at;
    EdgeX(*at, cornerProjected[a], cornerProjected[b], f);
    EdgeValue(at->u, at->uStep, cornerTexture[a].x, cornerTexture[b].x, f);
    EdgeValue(at->v, at->vStep, cornerTexture[a].y, cornerTexture[b].y, f);
    return at + 1;
}

SpanEdge* RasterView::AddEdgeUVLight(SpanEdge* at, int a, int b)
{
    EdgeFrame f;
    if (!FrameEdge(cornerProjected[a], cornerProjected[b], f))
        return at;
    EdgeX(*at, cornerProjected[a], cornerProjected[b], f);
    EdgeValue(at->u, at->uStep, cornerTexture[a].x, cornerTexture[b].x, f);
    EdgeValue(at->v, at->vStep, cornerTexture[a].y, cornerTexture[b].y, f);
    EdgeValue(at->light, at->lightStep, cornerLight[a], cornerLight[b], f);
    return at + 1;
}

// ---------------------------------------------------------------------------
// Polygons

bool RasterView::LoadCorners(const CornerBlock& block, const VertexBuffer& vb, bool vertexLights)
{
    const int n = static_cast<int>(block.corners.size());
    // The upper bound keeps the per-corner arrays and each chain, with its end mark, within their
    // sizes.
    if (n < 3 || n > kMaxPolygonCorners)
        return false;
    const int capacity = vb.VertexCapacity();
    for (int i = 0; i < n; ++i) {
        const RasterCorner& corner = block.corners[i];
        if (corner.vertex < 0 || corner.vertex >= capacity)
            return false;
        cornerProjected[i] = vb.projected[corner.vertex];
        // Per-vertex mode takes the light from the vertex buffer; otherwise it uses the corner's
        // own light.
        cornerLight[i] = static_cast<float>(vertexLights ? vb.lights[corner.vertex] : corner.light);
    }
    // The count is set only on success, and DrawPerspectiveFlatPrepared checks it against the next
    // polygon.
    cornerCount_ = n;
    return true;
}

// Example: y = 1.5, 4.2, 8.7 at corners 0, 1, 2 gives top 0. The left chain is 0→2 and then stops,
// because 4.2 < 8.7; the right chain is 0→1→2. The bool tells the maker which chain it is
// building.
template <class MakeEdge>
bool RasterView::BuildChains(int n, MakeEdge&& make)
{
    // The top corner: the smallest screen y, the lowest index on a tie.
    int top = 0;
    for (int i = 1; i < n; ++i) {
        if (cornerProjected[i].y < cornerProjected[top].y)
            top = i;
    }
    // Left: toward decreasing indices; right: toward increasing ones. A
    // chain stops before a corner that lies higher than the one before it.
    SpanEdge* l = left;
    for (int k = 0, cur = top; k < n - 1; ++k) {
        const int next = cur == 0 ? n - 1 : cur - 1;
        if (cornerProjected[next].y < cornerProjected[cur].y)
            break;
        l = make(l, cur, next, true);
        cur = next;
    }
    // Each chain makes at most n - 1 records, so the end mark fits in the kMaxPolygonCorners + 1
    // array.
    l->lineCount = -1;
    SpanEdge* r = right;
    for (int k = 0, cur = top; k < n - 1; ++k) {
        const int next = cur == n - 1 ? 0 : cur + 1;
        if (cornerProjected[next].y < cornerProjected[cur].y)
            break;
        r = make(r, cur, next, false);
        cur = next;
    }
    r->lineCount = -1;
    // A chain comes out empty when all its edges cover no line, for example when every corner lies
    // within one line span.
    return l != left && r != right;
}

bool RasterView::CanDraw(const CornerBlock& block) const
{
    const TextureBlock* tb = block.textureBlock;
    if (tb == nullptr || tb->texture == nullptr || !tb->texture->IsDrawable() || tb->shadeTable == nullptr ||
        !tb->shadeTable->IsDrawable16())
        return false;
    const RasterSurface s = Surface();
    // This repeats the checks the fillers make, Bind and PrepareTarget, and adds the
    // kRasterMaxSize bound on the width.
    return s.origin != nullptr && s.mask != nullptr && s.width > 0 && s.height > 0 && s.width <= kRasterMaxSize;
}

int RasterView::DrawPerspective(CornerBlock& block, int n, bool refreshCorners, bool gouraudLights)
{
    if (!gradientsUsable_ || !CanDraw(block))
        return 0;
    const VertexBuffer& vb = *RenderContext().currentVertexBuffer;
    if (refreshCorners) {
        if (!LoadCorners(block, vb, false))
            return 0;
    } else if (cornerCount_ != static_cast<int>(block.corners.size())) {
        return 0;
    }
    const int count = cornerCount_;
    // For example, 12 becomes 10 and -1 becomes 0.
    const int exponent = n < 0 ? 0 : (n > 10 ? 10 : n);

    // Gouraud with one light on every corner is drawn flat at that light.
    bool gouraud = gouraudLights;
    if (gouraud) {
        bool equal = true;
        for (int i = 1; i < count; ++i)
            equal = equal && block.corners[i].light == block.corners[0].light;
        if (equal) {
            // The flat filler reads its shading row from block.flatLight, so the common light is
            // written back into the block.
            block.flatLight = block.corners[0].light;
            gouraud = false;
        }
    }
    const bool ok = gouraud ? BuildChains(count, [this](SpanEdge* at, int a, int b, bool) {
        return AddEdgeLight(at, a, b);
    })
                            : BuildChains(count, [this](SpanEdge* at, int a, int b, bool) { return AddEdge(at, a, b); });
    if (!ok)
        return 0;
    // The numerators start at the left chain's first line, the same line from which the filler
    // starts its walk, measured from the centre.
    const float dy = static_cast<float>(left[0].firstLine) - centreY;
    lineU = dy * uPerLine + uConst;
    lineV = dy * vPerLine + vConst;
    lineD = dy * dPerLine + dConst;
    if (gouraud)
        FillPerspectiveGouraud(block, *this, exponent);
    else
        FillPerspectiveFlat(block, *this, exponent);
    return 1;
}

int RasterView::DrawPerspectiveFlat(CornerBlock& block, int n)
{
    return DrawPerspective(block, n, true, false);
}

int RasterView::DrawPerspectiveFlatPrepared(CornerBlock& block, int n)
{
    return DrawPerspective(block, n, false, false);
}

int RasterView::DrawPerspectiveGouraud(CornerBlock& block, int n)
{
    return DrawPerspective(block, n, true, true);
}

int RasterView::DrawAffineFlat(CornerBlock& block)
{
    if (!CanDraw(block))
        return 0;
    const VertexBuffer& vb = *RenderContext().currentVertexBuffer;
    if (!LoadCorners(block, vb, false))
        return 0;
    const int n = cornerCount_;
    const TextureBlock& tb = *block.textureBlock;
    if (static_cast<int>(tb.pairs.size()) < n)
        return 0;
    for (int i = 0; i < n; ++i)
        cornerTexture[i] = Vector(static_cast<float>(tb.pairs[i].u), static_cast<float>(tb.pairs[i].v), 0.0f);
    if (n == 3) {
        // A triangle steps across each span with constant gradients, so only the left chain needs
        // u and v and the right chain needs x alone.
        if (!BuildChains(n, [this](SpanEdge* at, int a, int b, bool isLeft) {
                return isLeft ? AddEdgeUV(at, a, b) : AddEdge(at, a, b);
            }))
            return 0;
        SetAffineGradients(cornerTexture, cornerProjected);
        FillAffineFlatTriangle(block, *this);
        return 1;
    }
    // Larger polygons interpolate u and v along both chains, and the filler steps from the left
    // values to the right values on each span.
    if (!BuildChains(n, [this](SpanEdge* at, int a, int b, bool) { return AddEdgeUV(at, a, b); }))
        return 0;
    FillAffineFlat(block, *this);
    return 1;
}

int RasterView::DrawAffineGouraud(CornerBlock& block)
{
    if (!CanDraw(block))
        return 0;
    const VertexBuffer& vb = *RenderContext().currentVertexBuffer;
    // The light of each corner is its vertex's light in the vertex buffer.
    if (!LoadCorners(block, vb, true))
        return 0;
    const int n = cornerCount_;
    const TextureBlock& tb = *block.textureBlock;
    if (static_cast<int>(tb.pairs.size()) < n)
        return 0;
    for (int i = 0; i < n; ++i)
        cornerTexture[i] = Vector(static_cast<float>(tb.pairs[i].u), static_cast<float>(tb.pairs[i].v), 0.0f);
    if (n == 3) {
        // As in the flat triangle, light joins u and v on the left chain only, because dldx is
        // constant.
        if (!BuildChains(n, [this](SpanEdge* at, int a, int b, bool isLeft) {
                return isLeft ? AddEdgeUVLight(at, a, b) : AddEdge(at, a, b);
            }))
            return 0;
        SetAffineGouraudGradients(cornerTexture, cornerProjected, cornerLight);
        FillAffineGouraudTriangle(block, *this);
        return 1;
    }
    // Here both chains carry light, so each span interpolates it between its two ends.
    if (!BuildChains(n, [this](SpanEdge* at, int a, int b, bool) { return AddEdgeUVLight(at, a, b); }))
        return 0;
    FillAffineGouraud(block, *this);
    return 1;
}

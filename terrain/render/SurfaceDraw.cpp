// The terrain renderer: Surface::Draw, its cell emission and flat light.
//
// A frame goes through these stages:
// 1. the footprint: the rectangle of map cells the camera can see;
// 2. the vertex pass: camera-space position, projection and clip code of
//    every footprint vertex, from the first vertex's transform and three
//    camera-space steps (one cell east, one cell north, one height step);
// 3. the object buckets: the living objects sorted into the footprint's
//    cells;
// 4. their shadows and light spots added to the vertex normals;
// 5. the vertex lights (gouraud);
// 6. the drawing, strip by strip in one of eight orders chosen by the
//    camera heading, each strip's objects before its cells;
// 7. the shadows taken off the normals again.
//
// The floor repeats: the four map copies are read with wrap-around, so the
// 256 x 256 maps tile the plane and world positions are unbounded.
#include "terrain/surface/Surface.h"

#include "engine3d/math/FloatToInt.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/model/PatchPatt_3D.h"
#include "engine3d/raster/RasterState.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/Camera.h"
#include "terrain/render/SurfaceDrawTrace.h"
#include "terrain/render/SurfaceObjects.h"
#include "terrain/render/SurfaceRenderState.h"
#include "terrain/render/SurfaceShadow.h"
#include "terrain/surface/ObjectCellBuckets.h"
#include "terrain/surface/SurfaceMaps.h"
#include "terrain/tiles/SurfaceTileSet.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831853f;
// 16 sectors per turn: 16 / 2 pi.
constexpr float kSectorsPerRadian = 2.546479f;
// The objects are drawn with the far plane, the depth cue's back plane and
// the cueing back plane moved out by this factor, so that an object
// standing on the last visible cells is not cut off.
constexpr float kObjectRange = 1.3f;

// The cell of a world coordinate, floored toward minus infinity. A value
// beyond the 32-bit range (or not a number) comes back as INT32_MIN, as the
// conversion gives it; the footprint is then far too large to draw.
int64_t FloorCell(float world, float scale)
{
    return TruncateToInt(std::floor(static_cast<double>(world / scale)));
}

int32_t Clamp32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

void Surface::SetDrawTrace(SurfaceDrawTrace* trace)
{
    render_->trace = trace;
}

SurfaceFootprint Surface::ComputeFootprint(const Camera& camera) const
{
    SurfaceFootprint fp;
    // The radius of the near plane's corner around the eye (at least two
    // cells) and 90 % of the frustum's half-diagonal at 80 % of the far
    // plane.
    Vector a(0.0f, 0.0f, 0.0f), b(0.0f, 0.0f, 0.0f);
    camera.Unproject(ProjectedVertex{0.0f, camera.nearPlane, 0.0f}, a);
    float rNear = std::sqrt(a.x * a.x + a.z * a.z);
    if (rNear < 2.0f * scale_.x)
        rNear = 2.0f * scale_.x;
    const float far = 0.8f * camera.farPlane;
    camera.Unproject(ProjectedVertex{0.0f, far, 0.0f}, b);
    const float rFar = 0.9f * std::sqrt(b.x * b.x + b.z * b.z);

    Matrix rotation;
    rotation.SetRotation(camera.heading, camera.pitch, camera.roll);
    const Vector p0 = camera.position;
    const Vector p1 = p0 + rotation.Apply(Vector(0.0f, far, 0.0f));
    fp.minimum.Set(std::min(p0.x - rNear, p1.x - rFar), std::min(p0.y - rNear, p1.y - rFar),
                   std::min(p0.z - rNear, p1.z - rFar));
    fp.maximum.Set(std::max(p0.x + rNear, p1.x + rFar), std::max(p0.y + rNear, p1.y + rFar),
                   std::max(p0.z + rNear, p1.z + rFar));
    const int64_t cells[4] = {FloorCell(fp.minimum.x, scale_.x), FloorCell(fp.minimum.y, scale_.y),
                              FloorCell(fp.maximum.x, scale_.x), FloorCell(fp.maximum.y, scale_.y)};
    const int64_t firstX = cells[0] - 1, firstY = cells[1] - 1, lastX = cells[2] + 1, lastY = cells[3] + 1;
    fp.firstX = Clamp32(firstX);
    fp.firstY = Clamp32(firstY);
    fp.lastX = Clamp32(lastX);
    fp.lastY = Clamp32(lastY);
    fp.w = lastX - firstX + 1;
    fp.h = lastY - firstY + 1;
    // A box whose corners did not convert (not a number, or beyond the
    // 32-bit range) draws nothing.
    if (std::find(cells, cells + 4, int64_t{INT32_MIN}) != cells + 4)
        fp.w = fp.h = INT32_MAX;
    return fp;
}

void Surface::Draw(const SurfaceObjects& objects, Camera& camera)
{
    SurfaceRenderState& rs = *render_;
    VECT& vect = RenderContext();
    rs.camera = &camera;
    rs.objects = &objects;

    // 1. The footprint. One of more than 2048 vertices draws nothing at all
    //    this frame: no floor, no objects, no shadows.
    const SurfaceFootprint fp = ComputeFootprint(camera);
    rs.footprint = fp;
    if (maps_ == nullptr || fp.w < 2 || fp.h < 2 || fp.Vertices() > kRenderVertices) {
        rs.vertexCount = 0;
        if (rs.trace != nullptr)
            rs.trace->Frame(fp.firstX, fp.firstY, static_cast<int32_t>(std::min<int64_t>(fp.w, INT32_MAX)),
                            static_cast<int32_t>(std::min<int64_t>(fp.h, INT32_MAX)), -1, 0);
        return;
    }
    const int32_t w = static_cast<int32_t>(fp.w);
    const int32_t h = static_cast<int32_t>(fp.h);
    rs.w = w;
    rs.h = h;
    rs.vertexCount = w * h;

    // 2. The vertex pass, in the Surface's own vertex buffer.
    VertexBuffer& vb = vertices_;
    vect.currentVertexBuffer = &vb;
    maps_->Height().CopyBlock(rs.height.data(), fp.firstX, fp.firstY, fp.lastX, fp.lastY);
    maps_->Fold().CopyBlock(rs.fold.data(), fp.firstX, fp.firstY, fp.lastX, fp.lastY);
    // Only the first vertex goes through the camera's transform; every
    // other is the origin plus whole cell steps and its height steps.
    const Vector first(static_cast<float>(fp.firstX) * scale_.x, static_cast<float>(fp.firstY) * scale_.y, 0.0f);
    const Matrix placement;
    camera.TransformVertices(Vector(0.0f, 0.0f, 0.0f), placement, &first, 1);
    rs.origin = vb.viewPositions[0];
    rs.cameraRotation = camera.inverseRotation;
    rs.east = camera.inverseRotation.Apply(Vector(scale_.x, 0.0f, 0.0f));
    rs.north = camera.inverseRotation.Apply(Vector(0.0f, scale_.y, 0.0f));
    rs.up = camera.inverseRotation.Apply(Vector(0.0f, 0.0f, scale_.z));
    Vector row = rs.origin;
    for (int32_t r = 0, pos = 0; r < h; ++r) {
        Vector cursor = row;
        for (int32_t c = 0; c < w; ++c, ++pos) {
            Vector& view = vb.viewPositions[pos];
            view = cursor + rs.up * static_cast<float>(rs.height[static_cast<size_t>(pos)]);
            camera.ProjectToScreen(view, vb.projected[pos], vb.screenPoints[pos]);
            vb.clipCodes[pos] = camera.ClipCode(vb.projected[pos]);
            cursor = cursor + rs.east;
        }
        row = row + rs.north;
    }
    if (tileSet_ != nullptr) {
        tileSet_->DirectionMap().CopyBlock(rs.orientation.data(), fp.firstX, fp.firstY, fp.lastX, fp.lastY);
        tileSet_->MappingMap().CopyBlock(rs.slot.data(), fp.firstX, fp.firstY, fp.lastX, fp.lastY);
    }

    // 3. The objects into the footprint's cells.
    ObjectCellBuckets& buckets = *buckets_;
    buckets.Fill(objects, SOB_TerrainReference(fp.firstX, fp.firstY), SOB_TerrainReference(fp.lastX, fp.lastY),
                 camera.position);

    // 4. Their shadows and light spots onto the vertex normals.
    rs.shadowCount = 0;
    for (int32_t e = 0; e < buckets.Count(); ++e) {
        SurfaceShadow* shadow = buckets.ShadowOf(e);
        if (shadow == nullptr)
            continue;
        rs.shadows[static_cast<size_t>(rs.shadowCount++)] = shadow;
        if (shadow->Brightness() != 0.0f)
            shadow->Apply(*this, buckets.NodeOf(e)->position);
    }

    // 5. The vertex lights: each vertex normal turned into camera space and
    //    lit from a point 256 units behind and 128 above the eye. A surface
    //    without normals is lit as if every normal pointed straight up.
    if (vect.shadingMode == 2 && vect.lightingOn != 0) {
        const Vector lightPoint(0.0f, 256.0f, -128.0f);
        const Vector straightUp = camera.inverseRotation.Apply(Vector(0.0f, 0.0f, 1.0f));
        for (int32_t r = 0, pos = 0; r < h; ++r) {
            for (int32_t c = 0; c < w; ++c, ++pos) {
                const Vector n = normals_ != nullptr
                                     ? camera.inverseRotation.Apply(VertexNormal(fp.firstX + c, fp.firstY + r))
                                     : straightUp;
                vb.lights[pos] = Object_3D::LightLevel(vb.viewPositions[pos] + lightPoint, n, camera.depthCue);
            }
        }
    }

    // 6. The order: the sector of the heading (16 per turn), turned by half
    //    a turn in texture mode 1 so that every order runs front to back.
    //    A heading just below 2 pi can give 16 through the rounding of the
    //    product: it is sector 0 (no strip at all was drawn in that frame).
    float heading = camera.heading.value;
    if (heading < 0.0f)
        heading += kTwoPi;
    int32_t sector = TruncateToInt(heading * kSectorsPerRadian);
    if (sector == 16)
        sector = 0;
    if (vect.frontToBack == 1 && sector >= 0 && sector < 16)
        sector = (sector + 8) % 16;
    if (rs.trace != nullptr)
        rs.trace->Frame(fp.firstX, fp.firstY, w, h, sector, 1);

    // 7. The strips. Cells are (c, r), c = 0..W-2, r = 0..H-2.
    struct Order {
        bool rows;            // strips are rows (else columns)
        bool stripsAscending; // strip order
        bool cellsAscending;  // cell order inside a strip
        bool quads;           // fold 0 one quad, 1 triangles B then A
    };
    static constexpr Order kOrders[8] = {
        {true, false, true, true},    // 0, 1
        {false, true, false, true},   // 2, 3
        {false, true, true, false},   // 4, 5
        {true, true, true, false},    // 6, 7
        {true, true, false, false},   // 8, 9
        {false, false, true, false},  // 10, 11
        {false, false, false, true},  // 12, 13
        {true, false, false, true},   // 14, 15
    };
    if (sector >= 0 && sector < 16) {
        const Order& order = kOrders[sector / 2];
        const int32_t strips = order.rows ? h - 1 : w - 1;
        for (int32_t i = 0; i < strips; ++i) {
            const int32_t strip = order.stripsAscending ? i : strips - 1 - i;
            DrawStrip(order.rows, strip, order.cellsAscending, order.quads);
        }
    }

    // 8. The shadows off the normals, the last applied first, so that each
    //    puts back the normals as it found them; then the engine's buffer.
    for (int32_t i = rs.shadowCount - 1; i >= 0; --i)
        rs.shadows[static_cast<size_t>(i)]->Remove();
    rs.shadowCount = 0;
    vect.currentVertexBuffer = &vect.vertexBuffer;
}

void Surface::DrawStrip(bool rows, int32_t strip, bool ascending, bool quads)
{
    SurfaceRenderState& rs = *render_;
    VECT& vect = RenderContext();
    Camera& camera = *rs.camera;
    const int32_t w = rs.w;
    const int32_t cells = rows ? w - 1 : rs.h - 1;
    auto cellPos = [&](int32_t i) {
        const int32_t k = ascending ? i : cells - 1 - i;
        return rows ? strip * w + k : k * w + strip;
    };
    auto bucketOf = [&](int32_t i) {
        const int32_t k = ascending ? i : cells - 1 - i;
        return rows ? buckets_->BucketAt(k, strip) : buckets_->BucketAt(strip, k);
    };

    // 1. The strip's objects, with the ranges moved out for them.
    if (buckets_->Count() > 0) {
        const float far = camera.farPlane;
        float front = 0.0f, back = 0.0f, power = 0.0f;
        camera.depthCue.GetRange(front, back, power);
        const float cueing = vect.cueingBackPlane;
        const float cueingReciprocal = vect.cueingBackPlaneReciprocal;
        camera.farPlane = kObjectRange * far;
        camera.depthCue.SetRange(front, kObjectRange * back, power);
        vect.cueingBackPlane = kObjectRange * cueing;
        vect.cueingBackPlaneReciprocal = 1.0f / vect.cueingBackPlane;
        for (int32_t i = 0; i < cells; ++i) {
            const uint16_t bucket = bucketOf(i);
            if (bucket != 0)
                DrawCellObjects(cellPos(i), bucket);
        }
        camera.farPlane = far;
        camera.depthCue.SetRange(front, back, power);
        vect.cueingBackPlane = cueing;
        vect.cueingBackPlaneReciprocal = cueingReciprocal;
    }

    // 2. The strip's cells. Fold bytes other than 0 and 1 do not occur in
    //    the fold map; the orders treat them as they always did: the quad
    //    orders draw nothing for them, the triangle orders both triangles
    //    unless the byte is 3.
    for (int32_t i = 0; i < cells; ++i) {
        const int32_t pos = cellPos(i);
        const uint8_t fold = rs.fold[static_cast<size_t>(pos)];
        if (quads) {
            if (fold == 1) {
                EmitCell(pos, SurfaceTileSet::TriangleB);
                EmitCell(pos, SurfaceTileSet::TriangleA);
            } else if (fold == 0) {
                EmitCell(pos, SurfaceTileSet::Quad);
            }
        } else if (fold != 3) {
            EmitCell(pos, SurfaceTileSet::TriangleA);
            EmitCell(pos, SurfaceTileSet::TriangleB);
        }
    }
}

void Surface::DrawCellObjects(int32_t pos, int32_t bucket)
{
    SurfaceRenderState& rs = *render_;
    VECT& vect = RenderContext();
    Camera& camera = *rs.camera;
    const ObjectCellBuckets& buckets = *buckets_;
    vect.currentVertexBuffer = &vect.vertexBuffer;
    const int32_t first = buckets.First(bucket);
    if (buckets.Next(first) == ObjectCellBuckets::kNoEntry) {
        ModelNode* node = buckets.NodeOf(first);
        if (rs.trace != nullptr)
            rs.trace->Object(pos, node, (node->position - camera.position).SquaredLength());
        node->Draw(camera);
    } else {
        // Nearest first while drawing front to back, farthest first
        // otherwise; equal distances keep the bucket's order (the sort of
        // the original was a bubble sort, which keeps it too).
        size_t n = 0;
        for (int32_t e = first; e != ObjectCellBuckets::kNoEntry && n < rs.sort.size(); e = buckets.Next(e)) {
            ModelNode* node = buckets.NodeOf(e);
            rs.sort[n++] = {(node->position - camera.position).SquaredLength(), node};
        }
        if (vect.frontToBack == 1)
            std::stable_sort(rs.sort.begin(), rs.sort.begin() + static_cast<std::ptrdiff_t>(n),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        else
            std::stable_sort(rs.sort.begin(), rs.sort.begin() + static_cast<std::ptrdiff_t>(n),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < n; ++i) {
            if (rs.trace != nullptr)
                rs.trace->Object(pos, rs.sort[i].second, rs.sort[i].first);
            rs.sort[i].second->Draw(camera);
        }
    }
    vect.currentVertexBuffer = &vertices_;
}

void Surface::EmitCell(int32_t pos, int32_t kind)
{
    SurfaceRenderState& rs = *render_;
    VECT& vect = RenderContext();
    const VertexBuffer& vb = vertices_;
    const int32_t w = rs.w;
    int32_t corners[4];
    int32_t n = 3;
    switch (kind) {
    case SurfaceTileSet::TriangleA:
        corners[0] = pos + w + 1;
        corners[1] = pos + 1;
        corners[2] = pos + w;
        break;
    case SurfaceTileSet::TriangleB:
        corners[0] = pos;
        corners[1] = pos + w;
        corners[2] = pos + 1;
        break;
    default:
        corners[0] = pos + w + 1;
        corners[1] = pos + 1;
        corners[2] = pos;
        corners[3] = pos + w;
        n = 4;
        break;
    }
    int32_t clipAnd = vb.clipCodes[corners[0]], clipOr = vb.clipCodes[corners[0]];
    for (int32_t i = 1; i < n; ++i) {
        clipAnd &= vb.clipCodes[corners[i]];
        clipOr |= vb.clipCodes[corners[i]];
    }
    rs.clipAnd = clipAnd;
    rs.clipOr = clipOr;
    // Every corner beyond one plane: the polygon is not even prepared.
    if (clipAnd != 0) {
        if (rs.trace != nullptr)
            rs.trace->Cell(pos, kind, SurfaceDrawTrace::Emit::Rejected, clipAnd, clipOr, 0);
        return;
    }
    using Emit = SurfaceDrawTrace::Emit;
    Emit how = clipOr == 0 ? Emit::Unclipped : Emit::Clipped;
    int result = 0;
    if (tileSet_ != nullptr) {
        Camera& camera = *rs.camera;
        PatchPatt_3D* patch = tileSet_->PreparePatch(rs.slot[static_cast<size_t>(pos)],
                                                    rs.orientation[static_cast<size_t>(pos)], kind);
        rs.patch = patch;
        for (int32_t i = 0; i < n; ++i)
            patch->Corner(i)->vertex = corners[i];
        // The vertices clipping makes go after the footprint's.
        const int32_t firstFree = rs.vertexCount;
        if (clipOr == 0) {
            if (patch->IsFacing()) {
                if (vect.shadingMode == 1)
                    ComputeFlatLight(pos, kind);
                result = patch->Draw(camera);
            } else {
                how = Emit::BackFacing;
            }
        } else {
            if (vect.shadingMode == 1)
                ComputeFlatLight(pos, kind);
            result = patch->DrawClipped(camera, firstFree);
        }
    }
    if (rs.trace != nullptr)
        rs.trace->Cell(pos, kind, how, clipAnd, clipOr, result);
}

void Surface::ComputeFlatLight(int32_t pos, int32_t kind)
{
    SurfaceRenderState& rs = *render_;
    VertexBuffer& vb = vertices_;
    const Vector* p = vb.viewPositions.get();
    const int32_t w = rs.w;
    Vector e1, e2;
    switch (kind) {
    case SurfaceTileSet::TriangleA:
        e1 = p[pos + w + 1] - p[pos + 1];
        e2 = p[pos + w] - p[pos + 1];
        break;
    case SurfaceTileSet::TriangleB:
        e1 = p[pos + w] - p[pos + 1];
        e2 = p[pos] - p[pos + 1];
        break;
    default:
        e1 = p[pos + w + 1] - p[pos + 1];
        e2 = p[pos] - p[pos + 1];
        break;
    }
    Vector n = Cross(e1, e2);
    n.Normalize();
    // Lit at the middle of the diagonal, from the eye itself.
    const Vector centre = (p[pos + 1] + p[pos + w]) * 0.5f;
    vb.lights[0] = Object_3D::LightLevel(centre, n, rs.camera->depthCue);
}

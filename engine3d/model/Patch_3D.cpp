/*
 * Base of the two patch kinds. It provides a factory that reads the type tag to choose
 * PatchNorm_3D or PatchPatt_3D, and geometry helpers built only on the virtual Corner and
 * CornerCount. Helpers that take a VertexArray_3D find corners by their key in second; those that
 * take a position array or the vertex buffer use the vertex index. ResolveCorners turns keys into
 * indices. DrawClipped and SplitByPlane default to drawing or producing nothing.
 */
#include "engine3d/model/Patch_3D.h"

#include <cmath>

#include "base/files/File.h"
#include "engine3d/math/Plane_3D.h"
#include "engine3d/math/VertexArray_3D.h"
#include "engine3d/model/PatchNorm_3D.h"
#include "engine3d/model/PatchPatt_3D.h"
#include "engine3d/texture/VECT.h"

Patch_3D::~Patch_3D() = default;

std::unique_ptr<Patch_3D> Patch_3D::CreateFromStream(File& file)
{
    // The tag is read ahead and the stream is rewound, because each subclass's Read consumes its
    // own tag.
    const int32_t start = file.Tell();
    int16_t tag = 0;
    if (!file.ReadShort(tag))
        return nullptr;
    file.SeekSet(start);
    std::unique_ptr<Patch_3D> patch;
    if (tag == kUntexturedTag)
        patch = std::make_unique<PatchNorm_3D>();
    else if (tag == kTexturedTag)
        patch = std::make_unique<PatchPatt_3D>();
    else
        return nullptr;
    if (!patch->Read(file)) {
        // No half-read patch: the stream goes back to the tag.
        file.SeekSet(start);
        return nullptr;
    }
    return patch;
}

int Patch_3D::IsFacing() const
{
    // Points and lines have no winding, so they always count as facing.
    if (CornerCount() <= 2)
        return 1;
    const VertexBuffer& vb = *RenderContext().currentVertexBuffer;
    const ProjectedVertex* p[3];
    for (int i = 0; i < 3; ++i) {
        const int32_t vertex = Corner(i)->vertex;
        if (vertex < 0 || vertex >= vb.VertexCapacity())
            return 0;
        p[i] = &vb.projected[vertex];
    }
    const ProjectedVertex& a = *p[0];
    const ProjectedVertex& b = *p[1];
    const ProjectedVertex& c = *p[2];
    // This is the 2D cross product of a - b and c - b in projected coordinates, and a value of 0
    // or below counts as facing. For example, a = (0,0), b = (1,0), c = (1,1) gives -1, so the
    // patch faces.
    return (a.x - b.x) * (c.y - b.y) - (c.x - b.x) * (a.y - b.y) <= 0.0f ? 1 : 0;
}

int Patch_3D::DrawClipped(Camera&, int32_t)
{
    return 0;
}

int32_t Patch_3D::ClipFlags(const int32_t* clipCodes, int32_t count) const
{
    const int32_t n = CornerCount();
    // all starts as all ones so the AND keeps only the bits shared by every corner; with no
    // corners it is 0.
    uint32_t any = 0, all = n > 0 ? 0xFFFFFFFFu : 0u;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t vertex = Corner(i)->vertex;
        // A vertex outside the code array is treated as outside all six planes.
        const uint32_t code = vertex >= 0 && vertex < count ? static_cast<uint32_t>(clipCodes[vertex]) : 0x3Fu;
        any |= code;
        all &= code;
    }
    // The low half holds the bits of any corner, and the high half holds the bits common to all
    // corners. For example, codes 1 and 3 give 0x10003.
    return static_cast<int32_t>(any | (all & 0xFFFFu) << 16);
}

std::unique_ptr<Patch_3D> Patch_3D::SplitByPlane(const Plane_3D&, const Vector*, int32_t, VertexArray_3D&) const
{
    return nullptr;
}

int Patch_3D::ResolveCorners(const VertexArray_3D& positions)
{
    const int32_t n = CornerCount();
    for (int32_t i = 0; i < n; ++i) {
        RasterCorner* c = Corner(i);
        // The first missing key ends the loop, and corners before it keep their updated indices.
        const int index = positions.FindKey(c->second);
        if (index < 0)
            return 0;
        c->vertex = index;
    }
    return 1;
}

int32_t Patch_3D::Centroid(const VertexArray_3D& positions, Vector& out) const
{
    const int32_t n = CornerCount();
    Vector sum(0.0f, 0.0f, 0.0f);
    for (int32_t i = 0; i < n; ++i) {
        Vector p(0.0f, 0.0f, 0.0f);
        positions.GetByKey(Corner(i)->second, p);
        sum = sum + p;
    }
    // The mean divides by n; for example, corners (0,0,0), (2,0,0) and (1,3,0) give (1,1,0). With
    // no corners, out is left as it was.
    if (n > 0)
        out = sum * (1.0f / static_cast<float>(n));
    return n;
}

int Patch_3D::ComputeNormal(const VertexArray_3D& positions, Vector& out) const
{
    if (CornerCount() < 3)
        return 0;
    Vector p[3];
    for (int i = 0; i < 3; ++i) {
        if (positions.GetByKey(Corner(i)->second, p[i]) < 0)
            return 0;
    }
    // The normal comes from the first three corners as Cross(p0 - p1, p2 - p1).
    Vector n = Cross(p[0] - p[1], p[2] - p[1]);
    const float length = std::sqrt(n.SquaredLength());
    out = n * (1.0f / length);
    return 1;
}

float Patch_3D::MaxCornerDistance(const VertexArray_3D& positions) const
{
    float best = 0.0f;
    for (int32_t i = 0; i < CornerCount(); ++i) {
        Vector p(0.0f, 0.0f, 0.0f);
        positions.GetByKey(Corner(i)->second, p);
        const float d = std::sqrt(p.SquaredLength());
        // Distances are measured from the origin, and the first corner seeds best; with no corners
        // the result is 0.
        if (i == 0 || d > best)
            best = d;
    }
    return best;
}

float Patch_3D::MinCornerDistance(const VertexArray_3D& positions) const
{
    float best = 0.0f;
    for (int32_t i = 0; i < CornerCount(); ++i) {
        Vector p(0.0f, 0.0f, 0.0f);
        positions.GetByKey(Corner(i)->second, p);
        const float d = std::sqrt(p.SquaredLength());
        if (i == 0 || d < best)
            best = d;
    }
    return best;
}

int32_t Patch_3D::ComputePlane(const Vector* positions, int32_t positionCount, Plane_3D& out) const
{
    const int32_t n = CornerCount();
    // The corner count is returned whether or not out was set. out is written only when the first
    // three corners index valid positions.
    if (n < 3)
        return n;
    for (int i = 0; i < 3; ++i) {
        const int32_t v = Corner(i)->vertex;
        if (v < 0 || v >= positionCount)
            return n;
    }
    out = Plane_3D(positions[Corner(0)->vertex], positions[Corner(1)->vertex], positions[Corner(2)->vertex]);
    return n;
}

int Patch_3D::ContainsPoint(const Vector* positions, int32_t positionCount, const Plane_3D& plane,
                            const Vector& point) const
{
    const int32_t n = CornerCount();
    if (n < 3)
        return 0;
    const Vector normal = plane.Normal();
    int32_t prev = Corner(n - 1)->vertex;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t cur = Corner(i)->vertex;
        if (cur < 0 || cur >= positionCount || prev < 0 || prev >= positionCount)
            return 0;
        const Vector e = positions[cur] - positions[prev];
        const Vector w = point - positions[prev];
        // Each edge prev→cur must leave the point on the side that the plane normal marks as
        // inner. A point on an edge gives 0 and counts as inside.
        if (Dot(Cross(w, e), normal) < 0.0f)
            return 0;
        prev = cur;
    }
    return 1;
}

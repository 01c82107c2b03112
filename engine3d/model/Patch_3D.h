// A patch: one planar polygon of a 3D model, a corner count and per corner
// a reference to one of the model's vertex positions.
//
// Two kinds: PatchNorm_3D, an untextured polygon of one palette colour (a
// point for one corner, a line for two), and PatchPatt_3D, a textured polygon
// with a TextureMapping of one (u, v) pair per corner. Patches are stored
// only inside model records, each as a 16-bit type tag (0 untextured,
// 1 textured) followed by its header, the textured patch's mapping and the
// corners; CreateFromStream makes the right kind from the tag.
//
// A corner holds its vertex index (into the model's positions and the
// render context's vertex buffer), the key of its position in the model's
// VertexArray_3D and its light (16.16).
#pragma once

#include <cstdint>
#include <memory>

#include "base/persistence/PersistentObject.h"
#include "engine3d/math/Vector.h"
#include "engine3d/raster/RasterState.h"

class Camera;
class Plane_3D;
class VertexArray_3D;

class Patch_3D : public PersistentObject {
public:
    static constexpr int16_t kUntexturedTag = 0;
    static constexpr int16_t kTexturedTag = 1;

    ~Patch_3D() override;

    // Reads the 16-bit type tag, steps back over it and lets a new patch of
    // that kind read its record. Null, with the stream left at the tag, for
    // another tag or a record that cannot be read.
    static std::unique_ptr<Patch_3D> CreateFromStream(File& file);

    // Corner i; null without a corner block or for i outside the corners.
    virtual RasterCorner* Corner(int32_t i) = 0;
    const RasterCorner* Corner(int32_t i) const { return const_cast<Patch_3D*>(this)->Corner(i); }
    // The outline flag (nonzero: the drawers draw the edges only).
    virtual void SetFlags(int32_t value) = 0;
    virtual int32_t GetFlags() const = 0;
    // The light slot whose value flat shading uses.
    virtual void SetLightIndex(int32_t value) = 0;
    virtual int32_t GetLightIndex() const = 0;
    virtual int32_t CornerCount() const = 0;
    // 0 untextured, 1 textured.
    virtual int32_t TypeTag() const = 0;
    // 1 when corners 0, 1, 2 run clockwise on the screen (or are collinear),
    // and for patches of one or two corners.
    virtual int IsFacing() const;
    // Clips the patch against the camera's view planes and draws what is
    // left; new vertices take the vertex-buffer slots from firstFree on.
    // The untextured patch draws nothing (0).
    virtual int DrawClipped(Camera& camera, int32_t firstFree);
    virtual int Draw(Camera& camera) = 0;
    // The bitwise OR of the corners' clip codes, with the low 16 bits of
    // their bitwise AND in the high half. count: the entries of the array;
    // a corner outside it counts as outside every plane.
    virtual int32_t ClipFlags(const int32_t* clipCodes, int32_t count) const;
    // The part of the patch on the positive side of the plane (positions by
    // vertex index); null here.
    virtual std::unique_ptr<Patch_3D> SplitByPlane(const Plane_3D& plane, const Vector* positions,
                                                   int32_t positionCount, VertexArray_3D& target) const;
    virtual std::unique_ptr<Patch_3D> Clone() const = 0;
    virtual int Probe1() const { return 1; }
    virtual int Probe2() const { return 1; }

    // Vertex index := the index of the corner's position key in the array,
    // corner by corner; stops at the first key not found (0). 1 when all
    // corners were resolved.
    int ResolveCorners(const VertexArray_3D& positions);
    // Mean of the corner positions (by key); answers the corner count.
    int32_t Centroid(const VertexArray_3D& positions, Vector& out) const;
    // (p0 - p1) x (p2 - p1), unit length; 0 with fewer than 3 corners or a
    // missing key among corners 0..2.
    int ComputeNormal(const VertexArray_3D& positions, Vector& out) const;
    // The largest and smallest distance of a corner position (by key) from
    // the origin.
    float MaxCornerDistance(const VertexArray_3D& positions) const;
    float MinCornerDistance(const VertexArray_3D& positions) const;
    // The plane through corners 0, 1, 2 (positions by vertex index); answers
    // the corner count; no plane with fewer than 3 corners or a vertex index
    // outside the positions.
    int32_t ComputePlane(const Vector* positions, int32_t positionCount, Plane_3D& out) const;
    // 1 when the point lies inside every edge (on an edge counts as inside);
    // 0 with fewer than 3 corners.
    int ContainsPoint(const Vector* positions, int32_t positionCount, const Plane_3D& plane,
                      const Vector& point) const;

protected:
    Patch_3D() = default;
};

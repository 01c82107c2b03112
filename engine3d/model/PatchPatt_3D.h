// A textured patch: a polygon covered by a texture through its own
// TextureMapping, one (u, v) pair per corner.
//
// Record: int16 type tag 1; header of six int32 (outline flag, corner count
// n, two references without meaning on file, light index, flat light); the
// mapping's record; n corners of three int32. Read keeps the count, the
// mapping and the corners.
//
// Drawing: kind-4 textures (texel 0 transparent) go to the fixed-point
// drawer, the others to the span-buffer view, affine or perspective by the
// render context's choice, flat or gouraud by its shading mode. A patch that
// crosses a view plane is clipped in 3D first (DrawClipped).
#pragma once

#include "engine3d/model/Patch_3D.h"

class TextureMapping;

class PatchPatt_3D : public Patch_3D {
public:
    // A pass of the clipper holds this many corners.
    static constexpr int kClipCapacity = 16;

    // No corner block.
    PatchPatt_3D();
    ~PatchPatt_3D() override;

    PatchPatt_3D(const PatchPatt_3D&) = delete;
    PatchPatt_3D& operator=(const PatchPatt_3D&) = delete;

    // A new block of n zeroed corners, no mapping, outline flag 0.
    void AllocateCorners(int32_t n);
    // The same, then the mapping (which the patch takes over) and its block.
    void AllocateCornersMapped(TextureMapping* mapping, int32_t n);
    // AllocateCorners without resetting the outline flag.
    void AllocateCornersKeep(int32_t n);
    // With a corner block: the mapping replaces the old one (deleted), its
    // block becomes the patch's texture block. Without a block: nothing (the
    // mapping is deleted, as nothing takes it over).
    void SetMapping(TextureMapping* mapping);
    // Gives the mapping away (null without a block or mapping); the texture
    // block word stays, so the caller keeps the mapping alive while the
    // patch draws with it.
    TextureMapping* DetachMapping();
    TextureMapping* Mapping() const;

    CornerBlock* Block() { return block_.get(); }
    const CornerBlock* Block() const { return block_.get(); }

    using Patch_3D::Corner;
    RasterCorner* Corner(int32_t i) override;
    void SetFlags(int32_t value) override;
    int32_t GetFlags() const override;
    void SetLightIndex(int32_t value) override;
    int32_t GetLightIndex() const override;
    int32_t CornerCount() const override;
    int32_t TypeTag() const override { return kTexturedTag; }
    int Draw(Camera& camera) override;
    int DrawClipped(Camera& camera, int32_t firstFree) override;
    // The perspective path of Draw with the gradients already set.
    int DrawPrepared(Camera& camera);
    std::unique_ptr<Patch_3D> SplitByPlane(const Plane_3D& plane, const Vector* positions, int32_t positionCount,
                                           VertexArray_3D& target) const override;
    std::unique_ptr<Patch_3D> Clone() const override;

    // One pass of the clipper against the plane of bit B: the part of the
    // input on the inner side, in the render context's scratch patch of its
    // corner count; new vertices from slot f on (f advances). Null when no
    // corner is left, the pass would hold more than kClipCapacity corners
    // or the vertex buffer is full. The linear pass interpolates (u, v)
    // along the cut edges; the perspective one takes them from the raster
    // view's texture gradients.
    static PatchPatt_3D* ClipToPlane(const PatchPatt_3D& input, Camera& camera, int32_t planeBit, int32_t& f);
    static PatchPatt_3D* ClipToPlanePerspective(const PatchPatt_3D& input, Camera& camera, int32_t planeBit,
                                                int32_t& f);

    // Refuses (0, patch unchanged) another tag, a negative count, a mapping
    // that cannot be read or has fewer pairs than the patch has corners,
    // and corners the file does not hold.
    int Read(File& file) override;
    int Write(File& file) override;

private:
    static PatchPatt_3D* ClipPass(const PatchPatt_3D& input, Camera& camera, int32_t planeBit, int32_t& f,
                                  bool perspective);
    // The texture and table exist and are drawable; the mapping has a pair
    // per corner.
    bool Drawable() const;
    int DrawPerspectivePath(Camera& camera, bool setGradients);

    std::unique_ptr<CornerBlock> block_;
    std::unique_ptr<TextureMapping> mapping_;
};

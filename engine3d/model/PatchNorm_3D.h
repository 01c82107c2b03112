// An untextured patch: a polygon of one palette colour (a point for one
// corner, a line for two), drawn only on 8-bit surfaces.
//
// Record: int16 type tag 0; header of five int32 (outline flag, corner count
// n, light index, flat light, colour); n corners of three int32 (vertex
// index, position key, light). Read keeps the count, the colour and the
// corners; the outline flag becomes 0 and the light index and flat light 0
// (the model sets them again).
#pragma once

#include "engine3d/model/Patch_3D.h"

class PatchNorm_3D : public Patch_3D {
public:
    // No corner block.
    PatchNorm_3D();
    ~PatchNorm_3D() override;

    PatchNorm_3D(const PatchNorm_3D&) = delete;
    PatchNorm_3D& operator=(const PatchNorm_3D&) = delete;

    // A new block of n zeroed corners with the colour, outline flag 0.
    void AllocateCorners(int32_t colour, int32_t n);
    // A new block of n zeroed corners; the header words 0.
    void AllocateCornersBare(int32_t n);

    int32_t GetColour() const { return block_ ? block_->colour : 0; }
    void SetColour(int32_t colour)
    {
        if (block_)
            block_->colour = colour;
    }
    ColourCornerBlock* Block() { return block_.get(); }
    const ColourCornerBlock* Block() const { return block_.get(); }

    using Patch_3D::Corner;
    RasterCorner* Corner(int32_t i) override;
    void SetFlags(int32_t value) override;
    int32_t GetFlags() const override;
    void SetLightIndex(int32_t value) override;
    int32_t GetLightIndex() const override;
    int32_t CornerCount() const override;
    int32_t TypeTag() const override { return kUntexturedTag; }
    // By the shading mode: points, lines and polygons of the colour, in
    // colour mode 0 (8-bit) only; 0 when nothing was drawn.
    int Draw(Camera& camera) override;
    std::unique_ptr<Patch_3D> Clone() const override;

    // Refuses (0, patch unchanged) another tag, a negative count and
    // corners the file does not hold.
    int Read(File& file) override;
    int Write(File& file) override;

private:
    std::unique_ptr<ColourCornerBlock> block_;
};

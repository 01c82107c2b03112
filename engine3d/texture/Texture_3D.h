// A square texture of 8-bit colour indices whose side is a power of two, so
// that texel coordinates wrap with a bit mask.
//
// Texel (x, y) lives at data + (y & mask) * side + (x & mask); every
// operation wraps its coordinates this way. The rasterisers draw textures of
// side 256 only (IsDrawable).
#pragma once

#include <cstdint>
#include <memory>

#include "base/persistence/PersistentObject.h"

class PixelBuffer;
#include "base/persistence/ByteArray.h"

class Texture_3D : public TaggedObject {
public:
    static constexpr uint16_t kClassTag = 1039;
    // The largest side exponent: side * side must stay a 32-bit size.
    static constexpr uint32_t kMaxSideExponent = 15;

    // No texel array (the class-tag factory uses it before TaggedRead).
    Texture_3D();
    // Side 1 << n, zero texels. An exponent above the largest gives a 1 x 1 texture.
    explicit Texture_3D(int n);
    // As CreateFromBitmap on a new texture.
    Texture_3D(const PixelBuffer& bitmap, int32_t x, int32_t y, int n);
    ~Texture_3D() override;

    Texture_3D(const Texture_3D&) = delete;
    Texture_3D& operator=(const Texture_3D&) = delete;

    // Replaces the texels by a zeroed array of side 1 << n.
    void SetSize(int n);
    // Replaces the texels by side rows of side bytes taken from a bitmap of
    // width x height bytes whose lines are pitch bytes apart, the first byte
    // at column x of line y. Texels whose source lies outside the bitmap are
    // 0; answers 1 when the whole square lay inside the bitmap, else 0.
    int CreateFromPixels(const uint8_t* pixels, int32_t pitch, int32_t width, int32_t height, int32_t x,
                         int32_t y, int n);
    // The same from an 8-bit pixel buffer: rows one buffer line apart.
    int CreateFromBitmap(const PixelBuffer& bitmap, int32_t x, int32_t y, int n);

    // count texels of row y from column x (both wrapped), continuing at
    // column 0 at the row's end; answers count (0 for a count below 1).
    int32_t CopyRowSpan(uint8_t* out, int32_t x, int32_t y, int32_t count) const;
    // The inclusive rectangle, row after row with no gaps.
    void CopyBlock(uint8_t* out, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;
    std::unique_ptr<Texture_3D> Clone() const;
    // Upside down.
    void FlipRows();
    // Rotates every row towards higher columns by d (d < 0: towards column 0).
    void RollColumns(int32_t d);
    // Moves the rows towards higher rows by d (d < 0: towards row 0).
    void RollRows(int32_t d);

    // The record: the texel block, then n, mask and side. Read checks them
    // against each other and the data (side = 1 << n, mask = side - 1,
    // side * side texels) and leaves the texture unchanged when they disagree.
    int Read(File& file) override;
    int Write(File& file) override;
    int TaggedRead(File& file) override;
    int TaggedWrite(File& file) override;

    bool HasTexels() const { return texels_ != nullptr; }
    // Side 256 with its 65,536 texels: what the rasterisers can draw.
    bool IsDrawable() const;
    const uint8_t* Texels() const { return texels_ ? texels_->Data() : nullptr; }
    uint8_t* Texels() { return texels_ ? texels_->Data() : nullptr; }
    uint8_t Texel(int32_t x, int32_t y) const
    {
        return Texels()[(static_cast<uint32_t>(y) & sideMask_) * side_ + (static_cast<uint32_t>(x) & sideMask_)];
    }
    const ByteArray* TexelArray() const { return texels_.get(); }

    uint32_t SideExponent() const { return sideExponent_; }
    uint32_t SideMask() const { return sideMask_; }
    uint32_t Side() const { return side_; }

private:
    void SetGeometry(uint32_t n);

    std::unique_ptr<ByteArray> texels_;  // side x side texels, allocation step 16
    uint32_t sideExponent_ = 0;
    uint32_t sideMask_ = 0;
    uint32_t side_ = 0;
};

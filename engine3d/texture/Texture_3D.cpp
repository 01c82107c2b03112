#include "engine3d/texture/Texture_3D.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/files/File.h"
#include "display/canvas/PixelBuffer.h"

namespace {

constexpr uint32_t kTexelStep = 16;

} // namespace

Texture_3D::Texture_3D() = default;

Texture_3D::Texture_3D(int n)
{
    SetSize(n);
}

Texture_3D::Texture_3D(const PixelBuffer& bitmap, int32_t x, int32_t y, int n)
{
    CreateFromBitmap(bitmap, x, y, n);
}

Texture_3D::~Texture_3D() = default;

int Texture_3D::CreateFromBitmap(const PixelBuffer& bitmap, int32_t x, int32_t y, int n)
{
    return CreateFromPixels(bitmap.Pixels(), bitmap.Width(), bitmap.Width(), bitmap.Height(), x, y, n);
}

void Texture_3D::SetGeometry(uint32_t n)
{
    sideExponent_ = n;
    side_ = 1u << n;
    sideMask_ = side_ - 1;
}

void Texture_3D::SetSize(int n)
{
    SetGeometry(n < 0 || static_cast<uint32_t>(n) > kMaxSideExponent ? 0 : static_cast<uint32_t>(n));
    texels_ = std::make_unique<ByteArray>(side_ * side_, kTexelStep);
}

int Texture_3D::CreateFromPixels(const uint8_t* pixels, int32_t pitch, int32_t width, int32_t height,
                                 int32_t x, int32_t y, int n)
{
    SetSize(n);
    // Each texture row is one bitmap line further down: the source steps by
    // the bitmap's pitch, never by the texture's side. The first row is line
    // y too: the original started at byte x + y * side, which is line y only
    // when the bitmap is as wide as the texture (the sea floor's pictures
    // start at y = 0, where both agree). Only the part of the square inside
    // the bitmap is copied; the rest stays 0 (the original read past the
    // bitmap).
    const int64_t side = side_;
    const int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(int64_t{x} + side, width);
    const int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(int64_t{y} + side, height);
    if (pixels != nullptr && pitch >= width && x0 < x1 && y0 < y1) {
        for (int64_t row = y0; row < y1; ++row)
            std::memcpy(Texels() + (row - y) * side + (x0 - x), pixels + row * pitch + x0,
                        static_cast<size_t>(x1 - x0));
    }
    const bool inside = pixels != nullptr && pitch >= width && x >= 0 && y >= 0 &&
                        int64_t{x} + side <= width && int64_t{y} + side <= height;
    return inside ? 1 : 0;
}

int32_t Texture_3D::CopyRowSpan(uint8_t* out, int32_t x, int32_t y, int32_t count) const
{
    if (count <= 0 || !texels_)
        return count < 0 ? 0 : count;
    const uint8_t* row = Texels() + (static_cast<uint32_t>(y) & sideMask_) * side_;
    uint32_t column = static_cast<uint32_t>(x) & sideMask_;
    // The span wraps to column 0 as often as it reaches the row's end.
    int32_t left = count;
    while (left > 0) {
        const int32_t piece = static_cast<int32_t>(std::min<uint32_t>(side_ - column, static_cast<uint32_t>(left)));
        std::memcpy(out, row + column, static_cast<size_t>(piece));
        out += piece;
        left -= piece;
        column = 0;
    }
    return count;
}

void Texture_3D::CopyBlock(uint8_t* out, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const
{
    const int32_t count = x1 - x0 + 1;
    if (count <= 0 || y1 < y0)
        return;
    for (int32_t r = 0; r <= y1 - y0; ++r) {
        CopyRowSpan(out, x0, y0 + r, count);
        out += count;
    }
}

std::unique_ptr<Texture_3D> Texture_3D::Clone() const
{
    auto copy = std::make_unique<Texture_3D>();
    copy->sideExponent_ = sideExponent_;
    copy->sideMask_ = sideMask_;
    copy->side_ = side_;
    if (texels_)
        copy->texels_ = texels_->Clone();
    return copy;
}

void Texture_3D::FlipRows()
{
    if (!texels_)
        return;
    for (uint32_t y = 0; y < side_ / 2; ++y)
        std::swap_ranges(Texels() + y * side_, Texels() + (y + 1) * side_, Texels() + (side_ - 1 - y) * side_);
}

void Texture_3D::RollColumns(int32_t d)
{
    if (!texels_ || d == 0)
        return;
    // Texel x moves to x + d: a right rotation by d modulo the side.
    const uint32_t shift = static_cast<uint32_t>(d) & sideMask_;
    if (shift == 0)
        return;
    for (uint32_t y = 0; y < side_; ++y) {
        uint8_t* row = Texels() + y * side_;
        std::rotate(row, row + (side_ - shift), row + side_);
    }
}

void Texture_3D::RollRows(int32_t d)
{
    if (!texels_ || d == 0)
        return;
    // Row y becomes row y + d (modulo the side).
    const uint32_t shift = static_cast<uint32_t>(d) & sideMask_;
    if (shift == 0)
        return;
    uint8_t* data = Texels();
    std::rotate(data, data + (side_ - shift) * side_, data + side_ * side_);
}

bool Texture_3D::IsDrawable() const
{
    return texels_ && side_ == 256 && sideMask_ == 255 && sideExponent_ == 8 && texels_->Size() >= 65536;
}

int Texture_3D::Read(File& file)
{
    // Read into a new array, so that a record that fails leaves the texture
    // as it was (the default texture gets its array only with a good record).
    auto texels = std::make_unique<ByteArray>();
    uint32_t n = 0, mask = 0, side = 0;
    if (!texels->Read(file))
        return 0;
    if (!file.ReadInt(n) || !file.ReadInt(mask) || !file.ReadInt(side))
        return 0;
    // The fields must describe the texels they come with: the drawers and
    // every copy address the block through the mask and the side.
    const bool empty = n == 0 && mask == 0 && side == 0 && texels->Size() == 0;
    if (!empty) {
        if (n > kMaxSideExponent || side != (1u << n) || mask != side - 1 || texels->Size() != side * side)
            return 0;
    }
    texels_ = std::move(texels);
    sideExponent_ = n;
    sideMask_ = mask;
    side_ = side;
    return 1;
}

int Texture_3D::Write(File& file)
{
    int ok = texels_ ? texels_->Write(file) : ByteArray().Write(file);
    ok &= file.WriteInt(static_cast<int32_t>(sideExponent_));
    ok &= file.WriteInt(static_cast<int32_t>(sideMask_));
    ok &= file.WriteInt(static_cast<int32_t>(side_));
    return ok;
}

int Texture_3D::TaggedRead(File& file)
{
    if (!file.SeekCurrent(2))
        return 0;
    return Read(file);
}

int Texture_3D::TaggedWrite(File& file)
{
    if (!file.WriteShort(kClassTag))
        return 0;
    return Write(file);
}

/*
 * Holds an 8-bit image as width x height bytes, one per pixel, stored row after row. Capture sizes
 * the block and fills it from a buffer rectangle through blit::Capture. Plain and scaled drawing
 * pass the block and the stored offsets to the blitters. RotateClockwise writes a quarter-turned
 * copy into another Image_Raw that already has the swapped size.
 */
#include "display/images/Image_Raw.h"

#include "base/memory/MemoryManager.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/ImageBlitters.h"

#include <algorithm>

Image_Raw::Image_Raw() = default;

Image_Raw::Image_Raw(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, std::int32_t offsetX, std::int32_t offsetY)
{
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    Capture(buffer, x, y, width, height);
}

Image_Raw* Image_Raw::CreateFromBuffer(const PixelBuffer& buffer, std::int32_t x, std::int32_t y,
                                       std::int32_t width, std::int32_t height, std::int32_t offsetX,
                                       std::int32_t offsetY)
{
    return new Image_Raw(buffer, x, y, width, height, offsetX, offsetY);
}

void Image_Raw::Capture(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    const std::int64_t size = static_cast<std::int64_t>(width) * height;
    // A product above the int32 maximum cannot be held as a data size, so the image becomes empty
    // instead.
    if (size > 0x7FFFFFFF) {
        SetData(nullptr, 0);
        width_ = height_ = 0;
        return;
    }
    // The block is kept when the size is unchanged, so recapturing at the same width x height
    // overwrites the old pixels without reallocating.
    if (size != dataSize_ || data_ == nullptr) {
        auto* block = size > 0 ? static_cast<std::uint8_t*>(MemoryManager::Instance().Alloc(static_cast<std::size_t>(size)))
                               : nullptr;
        SetData(block, static_cast<std::int32_t>(size));
    }
    // Size 0, or a failed allocation, leaves no block, and the image becomes 0 by 0.
    if (data_ == nullptr) {
        width_ = height_ = 0;
        return;
    }
    width_ = width;
    height_ = height;
    blit::Capture(buffer, data_, x, y, width, height);
}

void Image_Raw::Draw(Canvas& canvas, std::int32_t x, std::int32_t y)
{
    blit::DrawRaw(data_, width_, height_, offsetX_, offsetY_, canvas, x, y);
}

Image* Image_Raw::Clone() const
{
    auto* copy = new Image_Raw();
    CopyFieldsTo(*copy);
    return copy;
}

void Image_Raw::DrawScaled(Canvas& canvas, std::int32_t x, std::int32_t y, float scaleX, float scaleY)
{
    blit::DrawScaled(data_, width_, height_, offsetX_, offsetY_, canvas, x, y, scaleX, scaleY);
}

void Image_Raw::DrawScaledUniform(Canvas& canvas, std::int32_t x, std::int32_t y, float scale)
{
    blit::DrawScaled(data_, width_, height_, offsetX_, offsetY_, canvas, x, y, scale, scale);
}

void Image_Raw::RotateClockwise(Image_Raw& target) const
{
    // Does nothing unless both images hold pixels, they are different objects, and the target is
    // already height x width. For example, with a source 2 wide and 3 high, source pixel (1, 0)
    // lands at target index 1 x 3 + 2, which is column 2 of row 1.
    if (data_ == nullptr || target.data_ == nullptr || &target == this || target.width_ != height_
        || target.height_ != width_)
        return;
    // Target pixel (height - 1 - r, c) := source pixel (c, r).
    for (std::int32_t r = 0; r < height_; ++r)
        for (std::int32_t c = 0; c < width_; ++c)
            target.data_[static_cast<std::int64_t>(c) * target.width_ + (height_ - 1 - r)]
                = data_[static_cast<std::int64_t>(r) * width_ + c];
}

bool Image_Raw::Validate(const std::uint8_t* /*data*/, std::int32_t size) const
{
    // The pixel bytes are not inspected; only a size equal to width x height is required.
    return static_cast<std::int64_t>(width_) * height_ == size;
}

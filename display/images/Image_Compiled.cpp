#include "display/images/Image_Compiled.h"

#include "display/images/ImageBlitters.h"
#include "display/images/ImageCodecs.h"

#include <algorithm>

Image_Compiled::Image_Compiled() = default;

Image_Compiled::Image_Compiled(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height, std::int32_t offsetX, std::int32_t offsetY)
{
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    Encode(buffer, x, y, width, height);
}

Image_Compiled* Image_Compiled::CreateFromBuffer(const PixelBuffer& buffer, std::int32_t x, std::int32_t y,
                                                 std::int32_t width, std::int32_t height, std::int32_t offsetX,
                                                 std::int32_t offsetY)
{
    return new Image_Compiled(buffer, x, y, width, height, offsetX, offsetY);
}

void Image_Compiled::Encode(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height)
{
    // Negative sizes become 0, so a height below 1 yields no data.
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::int32_t size = 0;
    std::uint8_t* data = imagecodec::EncodeCompiled(buffer, x, y, width, height, size);
    SetData(data, size);
    width_ = width;
    height_ = height;
    // A null block means height 0 or a failed allocation; either way the image is left 0 by 0,
    // matching its missing data.
    if (data == nullptr)
        width_ = height_ = 0; // height 0, or no memory: the empty image
}

void Image_Compiled::Draw(Canvas& canvas, std::int32_t x, std::int32_t y)
{
    blit::DrawCompiled(data_, dataSize_, width_, height_, canvas, x, y);
}

Image* Image_Compiled::Clone() const
{
    auto* copy = new Image_Compiled();
    CopyFieldsTo(*copy);
    return copy;
}

// The check uses width_ and height_, so these must already hold the image's size before data is
// validated.
bool Image_Compiled::Validate(const std::uint8_t* data, std::int32_t size) const
{
    return imagecodec::WalkCompiled(data, size, width_, height_, nullptr, 0);
}

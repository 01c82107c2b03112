// Raw 8-bit image (tag 1025): width x height bytes, every byte drawn.
#pragma once

#include "display/images/Image.h"

class Image_Raw : public Image {
public:
    static constexpr std::uint16_t Tag = 1025;

    Image_Raw();
    // CreateFromBuffer: a copy of the rectangle of the buffer (bytes outside
    // the buffer are taken as 0).
    Image_Raw(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
              std::int32_t offsetX, std::int32_t offsetY);
    static Image_Raw* CreateFromBuffer(const PixelBuffer& buffer, std::int32_t x, std::int32_t y,
                                       std::int32_t width, std::int32_t height, std::int32_t offsetX,
                                       std::int32_t offsetY);

    // Re-captures the rectangle, keeping the data block when width x height
    // is unchanged and the offsets always.
    void Capture(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

    void Draw(Canvas& canvas, std::int32_t x, std::int32_t y) override;
    Image* Clone() const override;
    std::uint16_t ClassTag() const override { return Tag; }

    // Nearest-neighbour scaling; a scale of zero draws nothing.
    void DrawScaled(Canvas& canvas, std::int32_t x, std::int32_t y, float scaleX, float scaleY);
    void DrawScaledUniform(Canvas& canvas, std::int32_t x, std::int32_t y, float scale);
    // Writes this image turned 90 degrees clockwise into target, which must
    // have width = this height and height = this width (else nothing).
    void RotateClockwise(Image_Raw& target) const;

protected:
    bool StoresDataSize() const override { return false; }
    bool Validate(const std::uint8_t* data, std::int32_t size) const override;
};

// 8-bit image compiled into a list of immediate stores (tag 1040), value 0
// transparent. The stored bytes are the x86 instructions the original ran;
// here they are data, and drawing walks them and performs each store (see
// ImageCodecs.h). A compiled image is drawn at (x, y) without its offsets,
// and only when it lies wholly inside the canvas.
#pragma once

#include "display/images/Image.h"

class Image_Compiled : public Image {
public:
    static constexpr std::uint16_t Tag = 1040;

    Image_Compiled();
    // CreateFromBuffer.
    Image_Compiled(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height, std::int32_t offsetX = 0, std::int32_t offsetY = 0);
    static Image_Compiled* CreateFromBuffer(const PixelBuffer& buffer, std::int32_t x, std::int32_t y,
                                            std::int32_t width, std::int32_t height, std::int32_t offsetX,
                                            std::int32_t offsetY);

    void Encode(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

    void Draw(Canvas& canvas, std::int32_t x, std::int32_t y) override;
    Image* Clone() const override;
    std::uint16_t ClassTag() const override { return Tag; }

protected:
    bool Validate(const std::uint8_t* data, std::int32_t size) const override;
};

// 16-bit run-length image (tag 1043), value 0 transparent. The pixels are
// 5-6-5 as stored (pixelFormat 16) until ConvertTo15 turns them into 5-5-5
// for the 15-bit colour setting; the format itself is never stored.
#pragma once

#include "display/images/RunLengthImage.h"

class Image_Rle16 : public RunLengthImage {
public:
    static constexpr std::uint16_t Tag = 1043;

    Image_Rle16();
    // CreateFromBuffer: from 16-bit pixels at x in pixels.
    Image_Rle16(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                std::int32_t offsetX = 0, std::int32_t offsetY = 0);
    static Image_Rle16* CreateFromBuffer(const PixelBuffer& buffer, std::int32_t x, std::int32_t y,
                                         std::int32_t width, std::int32_t height, std::int32_t offsetX,
                                         std::int32_t offsetY);

    // Re-encodes; the pixel format becomes 16.
    void Encode(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    // Once: red from bits 11-15 to 10-14, the upper five green bits from 6-10
    // to 5-9 (the lowest green bit dropped), blue stays.
    void ConvertTo15();
    std::int32_t PixelFormat() const { return pixelFormat_; }

    void Draw(Canvas& canvas, std::int32_t x, std::int32_t y) override;
    Image* Clone() const override;
    std::uint16_t ClassTag() const override { return Tag; }

protected:
    void AfterRead() override { pixelFormat_ = 16; }

private:
    std::int32_t pixelFormat_ = 16;
};

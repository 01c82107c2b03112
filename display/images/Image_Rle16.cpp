/*
 * Image_Rle16 is a 16-bit run-length image built on RunLengthImage that tracks its own pixel
 * format in pixelFormat_. Encoding and reading set that format to 16, and ConvertTo15 rewrites the
 * stored pixels in place once. Clone copies the format by hand because it belongs to this class
 * alone.
 */
#include "display/images/Image_Rle16.h"

using imagecodec::Le16;
using imagecodec::RunKind;

Image_Rle16::Image_Rle16() : RunLengthImage(RunKind::Pixels16, true) {}

Image_Rle16::Image_Rle16(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height, std::int32_t offsetX, std::int32_t offsetY)
    : RunLengthImage(RunKind::Pixels16, true)
{
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    Encode(buffer, x, y, width, height);
}

Image_Rle16* Image_Rle16::CreateFromBuffer(const PixelBuffer& buffer, std::int32_t x, std::int32_t y,
                                           std::int32_t width, std::int32_t height, std::int32_t offsetX,
                                           std::int32_t offsetY)
{
    return new Image_Rle16(buffer, x, y, width, height, offsetX, offsetY);
}

void Image_Rle16::Encode(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height)
{
    RunLengthImage::Encode(buffer, x, y, width, height);
    // Freshly encoded pixels are 5-6-5 again, so an earlier conversion no longer applies.
    pixelFormat_ = 16;
}

void Image_Rle16::ConvertTo15()
{
    if (pixelFormat_ == 15)
        return;
    // The format is marked 15 before the empty check, so an image with no data also counts as
    // converted.
    pixelFormat_ = 15;
    if (data_ == nullptr || width_ == 0)
        return;
    std::uint8_t* p = data_;
    for (std::int32_t line = 0; line < height_; ++line) {
        for (;;) {
            // Each line is a run of 4-byte headers, with the count at offset 2, each followed by
            // that many pixels; a count of 0 ends the line.
            const std::uint32_t count = Le16(p + 2);
            p += 4;
            if (count == 0)
                break;
            for (std::uint32_t i = 0; i < count; ++i, p += 2) {
                const std::uint32_t v = Le16(p);
                // For example, 0xFFFF becomes 0x7FE0 | 0x1F = 0x7FFF.
                imagecodec::Store16(p, ((v >> 1) & 0x7FE0) | (v & 0x001F));
            }
        }
    }
}

void Image_Rle16::Draw(Canvas& canvas, std::int32_t x, std::int32_t y)
{
    DrawWith(canvas, x, y, 0);
}

Image* Image_Rle16::Clone() const
{
    auto* copy = new Image_Rle16();
    CopyFieldsTo(*copy);
    copy->pixelFormat_ = pixelFormat_;
    return copy;
}

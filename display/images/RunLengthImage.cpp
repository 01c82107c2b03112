/*
 * Turns a rectangle of a pixel buffer into run-length data through imagecodec::EncodeRunLength and
 * draws that data through blit::DrawRunLength. The three concrete classes share all the work of
 * RunLengthImage. They differ only in the run kind and sixteen flag handed to the base
 * constructor, and in the colour each passes to DrawWith. Each buffer constructor sets the offsets
 * first and then calls Encode. Clone builds an empty object of the same class, so the kind and
 * flag come from its constructor and the rest from CopyFieldsTo.
 */
#include "display/images/RunLengthImage.h"

#include "display/images/ImageBlitters.h"

#include <algorithm>

using imagecodec::RunKind;

void RunLengthImage::Encode(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height)
{
    // Negative sizes become 0 before they reach the encoder or the stored dimensions, so width -3
    // and height 4 give an image of 0 by 4.
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::int32_t size = 0;
    std::uint8_t* data = imagecodec::EncodeRunLength(buffer, x, y, width, height, kind_, size);
    SetData(data, size);
    width_ = width;
    height_ = height;
    // Only a null result for a non-empty rectangle counts as a failure; a zero width or height
    // keeps its dimensions, as the 0 by 4 case shows.
    if (data == nullptr && width > 0 && height > 0)
        width_ = height_ = 0; // could not be encoded: the empty image
}

bool RunLengthImage::Validate(const std::uint8_t* data, std::int32_t size) const
{
    // The check uses the current width_, height_ and kind_, so the same bytes can pass for one
    // size or kind and fail for another.
    return imagecodec::ValidateRunLength(data, size, width_, height_, kind_);
}

void RunLengthImage::DrawWith(Canvas& canvas, std::int32_t x, std::int32_t y, std::uint32_t colour)
{
    // The offsets and the sixteen flag travel with the data. The colour is 0 from Image_Rle, 1
    // from the shapes' Draw and the caller's value from DrawInColour.
    blit::DrawRunLength(data_, width_, height_, offsetX_, offsetY_, canvas, x, y, kind_, sixteen_, colour);
}

Image_Rle::Image_Rle() : RunLengthImage(RunKind::Bytes8, false) {}

Image_Rle::Image_Rle(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, std::int32_t offsetX, std::int32_t offsetY)
    : RunLengthImage(RunKind::Bytes8, false)
{
    // Set before Encode because Encode keeps whatever offsets the object already has.
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    Encode(buffer, x, y, width, height);
}

Image_Rle* Image_Rle::CreateFromBuffer(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                                       std::int32_t height, std::int32_t offsetX, std::int32_t offsetY)
{
    // The result is allocated with new and owned by the caller.
    return new Image_Rle(buffer, x, y, width, height, offsetX, offsetY);
}

void Image_Rle::Draw(Canvas& canvas, std::int32_t x, std::int32_t y)
{
    DrawWith(canvas, x, y, 0);
}

Image* Image_Rle::Clone() const
{
    auto* copy = new Image_Rle();
    CopyFieldsTo(*copy);
    return copy;
}

Image_Shape::Image_Shape() : RunLengthImage(RunKind::Shape, false) {}

Image_Shape::Image_Shape(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height, std::int32_t offsetX, std::int32_t offsetY)
    : RunLengthImage(RunKind::Shape, false)
{
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    Encode(buffer, x, y, width, height);
}

Image_Shape* Image_Shape::CreateFromBuffer(const PixelBuffer& buffer, std::int32_t x, std::int32_t y,
                                           std::int32_t width, std::int32_t height, std::int32_t offsetX,
                                           std::int32_t offsetY)
{
    return new Image_Shape(buffer, x, y, width, height, offsetX, offsetY);
}

void Image_Shape::Draw(Canvas& canvas, std::int32_t x, std::int32_t y)
{
    DrawWith(canvas, x, y, 1);
}

void Image_Shape::DrawInColour(Canvas& canvas, std::int32_t x, std::int32_t y, std::int32_t colour)
{
    // The cast keeps the bits: colour -1 arrives as 0xFFFFFFFF.
    DrawWith(canvas, x, y, static_cast<std::uint32_t>(colour));
}

Image* Image_Shape::Clone() const
{
    auto* copy = new Image_Shape();
    CopyFieldsTo(*copy);
    return copy;
}

// Uses the same Shape run kind as Image_Shape, so the encoded data is alike; only the sixteen flag
// given to the drawing differs.
Image_Shape16::Image_Shape16() : RunLengthImage(RunKind::Shape, true) {}

Image_Shape16::Image_Shape16(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, std::int32_t offsetX, std::int32_t offsetY)
    : RunLengthImage(RunKind::Shape, true)
{
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    Encode(buffer, x, y, width, height);
}

Image_Shape16* Image_Shape16::CreateFromBuffer(const PixelBuffer& buffer, std::int32_t x, std::int32_t y,
                                               std::int32_t width, std::int32_t height, std::int32_t offsetX,
                                               std::int32_t offsetY)
{
    return new Image_Shape16(buffer, x, y, width, height, offsetX, offsetY);
}

void Image_Shape16::Draw(Canvas& canvas, std::int32_t x, std::int32_t y)
{
    DrawWith(canvas, x, y, 1);
}

void Image_Shape16::DrawInColour(Canvas& canvas, std::int32_t x, std::int32_t y, std::int32_t colour)
{
    DrawWith(canvas, x, y, static_cast<std::uint32_t>(colour));
}

Image* Image_Shape16::Clone() const
{
    auto* copy = new Image_Shape16();
    CopyFieldsTo(*copy);
    return copy;
}

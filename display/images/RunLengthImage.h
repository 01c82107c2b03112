// The common part of the four run-length image kinds (Image_Rle,
// Image_Shape, Image_Shape16, Image_Rle16): their data is run-length lines
// (see ImageCodecs.h).
#pragma once

#include "display/images/Image.h"
#include "display/images/ImageCodecs.h"

class RunLengthImage : public Image {
public:
    // Re-encodes the image from the rectangle of the buffer; the old data is
    // freed and the offsets stay. A width beyond 65535 (more than a 16-bit
    // run holds) gives the empty image.
    void Encode(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

protected:
    RunLengthImage(imagecodec::RunKind kind, bool sixteen) : kind_(kind), sixteen_(sixteen) {}

    bool Validate(const std::uint8_t* data, std::int32_t size) const override;
    void DrawWith(Canvas& canvas, std::int32_t x, std::int32_t y, std::uint32_t colour);

    imagecodec::RunKind kind_;
    bool sixteen_;
};

// 8-bit run-length image (tag 1024), value 0 transparent.
class Image_Rle : public RunLengthImage {
public:
    static constexpr std::uint16_t Tag = 1024;

    Image_Rle();
    // CreateFromBuffer.
    Image_Rle(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
              std::int32_t offsetX = 0, std::int32_t offsetY = 0);
    static Image_Rle* CreateFromBuffer(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                                       std::int32_t height, std::int32_t offsetX, std::int32_t offsetY);

    void Draw(Canvas& canvas, std::int32_t x, std::int32_t y) override;
    Image* Clone() const override;
    std::uint16_t ClassTag() const override { return Tag; }
};

// One-colour shape on an 8-bit canvas (tag 1029), encoded from an 8-bit mask.
class Image_Shape : public RunLengthImage {
public:
    static constexpr std::uint16_t Tag = 1029;

    Image_Shape();
    Image_Shape(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                std::int32_t offsetX = 0, std::int32_t offsetY = 0);
    static Image_Shape* CreateFromBuffer(const PixelBuffer& buffer, std::int32_t x, std::int32_t y,
                                         std::int32_t width, std::int32_t height, std::int32_t offsetX,
                                         std::int32_t offsetY);

    // Draws in colour 1.
    void Draw(Canvas& canvas, std::int32_t x, std::int32_t y) override;
    // Draws in the low byte of the colour.
    void DrawInColour(Canvas& canvas, std::int32_t x, std::int32_t y, std::int32_t colour);
    Image* Clone() const override;
    std::uint16_t ClassTag() const override { return Tag; }
};

// One-colour shape on a 16-bit canvas (tag 1041), encoded from an 8-bit mask.
class Image_Shape16 : public RunLengthImage {
public:
    static constexpr std::uint16_t Tag = 1041;

    Image_Shape16();
    Image_Shape16(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                  std::int32_t height, std::int32_t offsetX = 0, std::int32_t offsetY = 0);
    static Image_Shape16* CreateFromBuffer(const PixelBuffer& buffer, std::int32_t x, std::int32_t y,
                                           std::int32_t width, std::int32_t height, std::int32_t offsetX,
                                           std::int32_t offsetY);

    // Draws in colour 1.
    void Draw(Canvas& canvas, std::int32_t x, std::int32_t y) override;
    // Draws in the low 16 bits of the colour.
    void DrawInColour(Canvas& canvas, std::int32_t x, std::int32_t y, std::int32_t colour);
    Image* Clone() const override;
    std::uint16_t ClassTag() const override { return Tag; }
};

// One character of a font: an image with a foreground and a background
// colour. The record of a glyph is its image's record without a tag; the
// colours are not stored.
//
//   glyph           image           canvas   colours
//   Glyph_Rle       Image_Rle       8-bit    the image's own pixels
//   Glyph_Shape     Image_Shape     8-bit    foreground
//   Glyph_Shape16   Image_Shape16   16-bit   foreground
//   Glyph_Rle16     Image_Rle16     16-bit   the image's own pixels
#pragma once

#include "base/persistence/PersistentObject.h"
#include "display/images/Image_Rle16.h"
#include "display/images/RunLengthImage.h"

#include <cstdint>

class Canvas;
class PixelBuffer;

class Glyph : public PersistentObject {
public:
    ~Glyph() override;

    int Read(File& file) override;
    int Write(File& file) override;

    std::int32_t Width() const { return GetImage().Width(); }
    std::int32_t Height() const { return GetImage().Height(); }
    // Fills the cell (x, y, width, height) with the background unless it is
    // 257, then draws the image at (x, y).
    virtual void Draw(Canvas& canvas, std::int32_t x, std::int32_t y) = 0;
    // Re-encodes the image from the rectangle of the buffer.
    virtual void CreateFromBuffer(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height) = 0;

    void SetColour(std::int32_t colour) { foreground_ = colour; }
    std::int32_t GetColour() const { return foreground_; }
    void SetBackground(std::int32_t background) { background_ = background; }
    std::int32_t GetBackground() const { return background_; }

    virtual Image& GetImage() = 0;
    virtual const Image& GetImage() const = 0;

protected:
    Glyph() = default;

    std::int32_t foreground_ = 1;
    std::int32_t background_ = 0;
};

// The image of a glyph kind and the calls that only pass on to it.
template <class ImageKind>
class GlyphOf : public Glyph {
public:
    void CreateFromBuffer(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height) override
    {
        image_.Encode(buffer, x, y, width, height);
    }
    Image& GetImage() override { return image_; }
    const Image& GetImage() const override { return image_; }

protected:
    ImageKind image_;
};

class Glyph_Rle : public GlyphOf<Image_Rle> {
public:
    void Draw(Canvas& canvas, std::int32_t x, std::int32_t y) override;
};

class Glyph_Shape : public GlyphOf<Image_Shape> {
public:
    void Draw(Canvas& canvas, std::int32_t x, std::int32_t y) override;
};

class Glyph_Shape16 : public GlyphOf<Image_Shape16> {
public:
    void Draw(Canvas& canvas, std::int32_t x, std::int32_t y) override;
};

class Glyph_Rle16 : public GlyphOf<Image_Rle16> {
public:
    void Draw(Canvas& canvas, std::int32_t x, std::int32_t y) override;
};

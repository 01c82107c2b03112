// Small persistent pictures drawn on a canvas at a position plus their own
// offset, in six kinds:
//
//   kind            tag   pixels                         data
//   Image_Raw       1025  8-bit, opaque                  width x height bytes
//   Image_Rle       1024  8-bit, 0 transparent           run-length lines with pixel bytes
//   Image_Shape     1029  one colour, 8-bit canvases     run-length lines without pixels
//   Image_Shape16   1041  one colour, 16-bit canvases    run-length lines without pixels
//   Image_Rle16     1043  16-bit, 0 transparent          run-length lines with 16-bit pixels
//   Image_Compiled  1040  8-bit, 0 transparent           a list of immediate stores
//
// The tagged record (an .img file) is the 16-bit tag, then width, height,
// offsetX, offsetY (signed 32-bit each), then for Image_Raw the pixel bytes,
// for the other kinds the 32-bit dataSize and the data exactly as held.
//
// A record is checked against its data when it is read: sizes, counts and run
// lengths must agree with the declared dimensions and lie within the record.
// A record that does not is refused (Read answers 0) and the image is left
// empty: every field 0 and no data, so that drawing it draws nothing.
#pragma once

#include "base/persistence/PersistentObject.h"

#include <cstdint>

class Canvas;
class PixelBuffer;

class Image : public TaggedObject {
public:
    ~Image() override;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Draws with the top-left corner at (x + offsetX, y + offsetY) relative to
    // the canvas origin, clipped to the canvas; nothing without data.
    virtual void Draw(Canvas& canvas, std::int32_t x, std::int32_t y) = 0;
    // A new image of the same kind with a private copy of the data.
    virtual Image* Clone() const = 0;
    virtual std::uint8_t* Data() const { return data_; }
    virtual std::uint16_t ClassTag() const = 0;

    int Read(File& file) override;
    int Write(File& file) override;
    int TaggedWrite(File& file) override;
    int TaggedRead(File& file) override;

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    std::int32_t OffsetX() const { return offsetX_; }
    std::int32_t OffsetY() const { return offsetY_; }
    void SetOffset(std::int32_t x, std::int32_t y)
    {
        offsetX_ = x;
        offsetY_ = y;
    }
    // Bytes of data (width x height for Image_Raw).
    std::int32_t DataSize() const { return dataSize_; }

protected:
    Image() = default;

    // Raw images store no dataSize; their data is width x height bytes.
    virtual bool StoresDataSize() const { return true; }
    // Whether data of dataSize bytes is well formed for width and height.
    virtual bool Validate(const std::uint8_t* data, std::int32_t size) const = 0;
    // Called after a successful read (Image_Rle16 resets its pixel format).
    virtual void AfterRead() {}

    // Frees the data and sets every field to 0.
    void MakeEmpty();
    // Replaces the data with a block of size bytes taken over (null for 0).
    void SetData(std::uint8_t* data, std::int32_t size);
    // A counted block with a copy of the data (null for none).
    std::uint8_t* CopyData() const;
    void CopyFieldsTo(Image& other) const;

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t offsetX_ = 0;
    std::int32_t offsetY_ = 0;
    std::uint8_t* data_ = nullptr;
    std::int32_t dataSize_ = 0;
};

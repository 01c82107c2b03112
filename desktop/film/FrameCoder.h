// The picture coders of a film: whole frames (type 1) and changes against
// the previous frame (type 2), of one stored picture size.
//
// A coder keeps the payload of its last encoding and its ratio (payload
// bytes per pixel; 65536 before any encoding), by which the recorder picks
// the shorter coding. Decoding writes into a canvas's pixels as one block of
// width x height bytes, so the target canvas has a pitch equal to its width;
// it never writes past the canvas's buffer.
#pragma once

#include "base/persistence/ByteArray.h"

#include <cstdint>
#include <memory>

class Canvas;

class FrameCoder {
public:
    static constexpr std::int32_t TypeWholeFrame = 1;
    static constexpr std::int32_t TypeChange = 2;

    FrameCoder(std::int32_t type, std::uint32_t width, std::uint32_t height);
    virtual ~FrameCoder();
    FrameCoder(const FrameCoder&) = delete;
    FrameCoder& operator=(const FrameCoder&) = delete;

    // The last encoded payload (null before any).
    virtual ByteArray* Output() const { return output_.get(); }
    virtual float Ratio() const { return ratio_; }
    virtual std::int32_t Type() const { return type_; }

    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }
    // width x height.
    std::uint32_t PixelCount() const { return width_ * height_; }

protected:
    // Sets the output and its ratio.
    void SetOutput(std::unique_ptr<ByteArray> output);
    // The bytes of the canvas's buffer from its origin on.
    static std::uint64_t Room(const Canvas& canvas);

    std::unique_ptr<ByteArray> output_;
    float ratio_ = 65536.0f;
    std::int32_t type_;
    std::uint32_t width_;
    std::uint32_t height_;
};

/*
 * Codes whole frames. Encode packs the set's new frame row by row into a padding-free pixel array,
 * LZW-codes it and records the result as the output. Decode unpacks a payload straight into a
 * canvas, bounded by both the picture size and the canvas's buffer.
 */
#include "desktop/film/FullFrameCoder.h"

#include "desktop/film/FrameSet.h"
#include "display/canvas/Canvas.h"

#include <algorithm>
#include <cstring>

FullFrameCoder::FullFrameCoder(std::uint32_t width, std::uint32_t height)
    : FrameCoder(TypeWholeFrame, width, height), pixels_(width * height, ByteArray::DefaultStep)
{
}

FullFrameCoder::~FullFrameCoder() = default;

void FullFrameCoder::Encode(FrameSet& set)
{
    Canvas& frame = set.NewFrame();
    // Copies row by row because the frame's pitch may exceed the width; pixels_ then holds exactly
    // width x height bytes.
    for (std::uint32_t y = 0; y < height_; ++y)
        std::memcpy(pixels_.Data() + static_cast<std::size_t>(y) * width_,
                    frame.Origin() + static_cast<std::ptrdiff_t>(y) * frame.Pitch(), width_);
    frame.Blit(set.Reconstruction(), 0, 0, static_cast<std::int32_t>(width_), static_cast<std::int32_t>(height_), 0, 0);
    SetOutput(codec_.Encode(pixels_, 0, PixelCount()));
}

bool FullFrameCoder::Decode(const std::uint8_t* payload, std::uint32_t size, Canvas& canvas)
{
    // Example: a 320 x 200 coder decoding into a 64000-byte buffer whose origin is 640 bytes in
    // gets 63360 bytes of room, not 64000.
    const auto room = static_cast<std::uint32_t>(std::min<std::uint64_t>(PixelCount(), Room(canvas)));
    return codec_.Decode(payload, size, canvas.Origin(), room);
}

/*
 * Gives the picture coders their shared bookkeeping. SetOutput stores the latest payload and
 * derives its bytes-per-pixel ratio. Room tells the decoders how many bytes a canvas can take from
 * its origin.
 */
#include "desktop/film/FrameCoder.h"

#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"

FrameCoder::FrameCoder(std::int32_t type, std::uint32_t width, std::uint32_t height)
    : type_(type), width_(width), height_(height)
{
}

FrameCoder::~FrameCoder() = default;

void FrameCoder::SetOutput(std::unique_ptr<ByteArray> output)
{
    output_ = std::move(output);
    // Example: a 16000-byte payload for a 320 x 200 picture (64000 pixels) gives a ratio of 0.25.
    ratio_ = static_cast<float>(output_->Size()) / static_cast<float>(PixelCount());
}

std::uint64_t FrameCoder::Room(const Canvas& canvas)
{
    const PixelBuffer* buffer = canvas.Buffer();
    if (buffer == nullptr || buffer->Pixels() == nullptr || canvas.Origin() == nullptr)
        return 0;
    const std::uint64_t total = static_cast<std::uint64_t>(buffer->Width()) * static_cast<std::uint64_t>(buffer->Height());
    // The origin's distance from the buffer's first pixel. A 320 x 200 buffer with its origin 640
    // bytes in leaves 63360 bytes, and an origin at or past the end leaves 0.
    const auto offset = static_cast<std::uint64_t>(canvas.Origin() - buffer->Pixels());
    return offset < total ? total - offset : 0;
}

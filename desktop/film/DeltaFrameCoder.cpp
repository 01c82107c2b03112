/*
 * Codes and applies change frames. Encode compares the other set's reconstruction with the new
 * frame pixel by pixel. It gathers each differing pixel in row-major order into changed_, sets its
 * mask bit, then LZW-codes the pixel list and the terminated mask separately, keeping each coded
 * form only when shorter. Decode reads the head and decodes any coded blocks into changed_ and
 * maskBuffer_. It checks the mask against the picture size and the pixels available, and only then
 * writes into the canvas through ApplyChangedPixels.
 */
#include "desktop/film/DeltaFrameCoder.h"

#include "desktop/film/ApplyChangedPixels.h"
#include "desktop/film/FrameSet.h"
#include "display/canvas/Canvas.h"
#include "platform/machine/LittleEndian.h"

#include <cstring>

namespace {

// The pixel of a canvas, 0 outside it.
std::uint8_t PixelAt(const Canvas& canvas, std::uint32_t x, std::uint32_t y)
{
    if (x >= static_cast<std::uint32_t>(canvas.GetWidth()) || y >= static_cast<std::uint32_t>(canvas.GetHeight()))
        return 0;
    return canvas.Origin()[static_cast<std::ptrdiff_t>(y) * canvas.Pitch() + x];
}

} // namespace

DeltaFrameCoder::DeltaFrameCoder(std::uint32_t width, std::uint32_t height)
    : FrameCoder(TypeChange, width, height), mask_(width, height),
      changed_(width * height, ByteArray::DefaultStep), maskBuffer_(mask_.ByteSize() + 1, ByteArray::DefaultStep)
{
}

DeltaFrameCoder::~DeltaFrameCoder() = default;

void DeltaFrameCoder::Encode(FrameSet& set)
{
    const std::uint32_t n = PixelCount();
    // Cleared first so that only this frame's differences are marked; a bit left from the last
    // frame would place a pixel wrongly.
    mask_.Clear(0);
    const Canvas& previous = set.Other()->Reconstruction();
    Canvas& frame = set.NewFrame();
    Canvas& changedCanvas = set.Changed();
    std::uint8_t* changed = changed_.Data();
    std::uint32_t count = 0;
    for (std::uint32_t y = 0; y < height_; ++y) {
        for (std::uint32_t x = 0; x < width_; ++x) {
            const std::uint8_t a = PixelAt(previous, x, y);
            const std::uint8_t b = PixelAt(frame, x, y);
            if (a != b) {
                changed[count++] = b;
                changedCanvas.Origin()[static_cast<std::ptrdiff_t>(y) * changedCanvas.Pitch() + x] = b;
                mask_.Set(x, y, 1);
            }
        }
    }
    // The new frame becomes this set's reconstruction, the baseline the next change frame is
    // compared with.
    frame.Blit(set.Reconstruction(), 0, 0, static_cast<std::int32_t>(width_), static_cast<std::int32_t>(height_), 0, 0);

    if (count == 0) {
        // The head alone, all four words 0: the picture stays as it is.
        SetOutput(std::make_unique<ByteArray>(HeadSize, ByteArray::DefaultStep));
        return;
    }
    const std::uint32_t maskRawLength = mask_.ByteSize() + 1;
    ByteArray maskRaw(maskRawLength, ByteArray::DefaultStep);
    mask_.CopyBytesTo(maskRaw.Data());
    // The 0xFF terminator after the (N + 7) / 8 mask bytes is where ApplyChangedPixels stops.
    maskRaw.Data()[maskRawLength - 1] = 0xFF;
    std::unique_ptr<ByteArray> pixelBlock = codec_.Encode(changed, count);
    std::unique_ptr<ByteArray> maskBlock = codec_.Encode(maskRaw, 0, maskRawLength);

    // Each block is stored coded only when that is shorter; raw pixels take
    // the whole picture's room and count as N changed pixels.
    const bool pixelsCoded = pixelBlock->Size() < count || pixelBlock->Size() < n;
    // With N = 1000 and 300 changed pixels coding to 1200 bytes, the raw form is chosen: 1000
    // bytes are stored and pixelCount is written as 1000.
    const std::uint32_t pixelStored = pixelsCoded ? pixelBlock->Size() : n;
    const std::uint32_t pixelCount = pixelsCoded ? count : n;
    const bool maskCoded = maskBlock->Size() < maskRawLength;
    const std::uint32_t maskStored = maskCoded ? maskBlock->Size() : maskRawLength;

    auto payload = std::make_unique<ByteArray>(HeadSize + pixelStored + maskStored, ByteArray::DefaultStep);
    std::uint8_t* p = payload->Data();
    platform::Put32(p, pixelStored);
    platform::Put32(p + 4, pixelCount);
    platform::Put32(p + 8, maskStored);
    platform::Put32(p + 12, maskRawLength);
    std::memcpy(p + HeadSize, pixelsCoded ? pixelBlock->Data() : changed, pixelsCoded ? pixelBlock->Size() : count);
    std::memcpy(p + HeadSize + pixelStored, maskCoded ? maskBlock->Data() : maskRaw.Data(), maskStored);
    SetOutput(std::move(payload));
}

bool DeltaFrameCoder::Decode(const std::uint8_t* payload, std::uint32_t size, Canvas& canvas)
{
    if (payload == nullptr || size < HeadSize)
        return false;
    const std::uint32_t pixelStored = platform::Get32(payload);
    const std::uint32_t pixelCount = platform::Get32(payload + 4);
    const std::uint32_t maskStored = platform::Get32(payload + 8);
    const std::uint32_t maskLength = platform::Get32(payload + 12);
    // A pixelCount of 0 is the no-change frame, accepted before any other field is looked at.
    if (pixelCount == 0)
        return true;
    const std::uint32_t n = PixelCount();
    // The mask length must match this coder's picture exactly. The 64-bit sum keeps two large
    // block sizes from wrapping below size.
    if (pixelCount > n || maskLength != mask_.ByteSize() + 1 ||
        static_cast<std::uint64_t>(HeadSize) + pixelStored + maskStored > size)
        return false;

    const std::uint8_t* pixels = payload + HeadSize;
    std::uint32_t available = 0;
    if (pixelStored < pixelCount || pixelStored < n) {
        // The same test Encode used picks the coded form. Decoding has room for N bytes and
        // reports in available how many came out, the limit CheckChangedPixels holds the set bits
        // to.
        if (!codec_.Decode(pixels, pixelStored, changed_.Data(), n, &available))
            return false;
        pixels = changed_.Data();
    } else {
        // Raw pixels are accepted only at exactly N bytes, as Encode writes them.
        if (pixelStored != n)
            return false;
        available = n;
    }

    const std::uint8_t* mask = payload + HeadSize + pixelStored;
    if (maskStored < maskLength) {
        std::uint32_t decoded = 0;
        // A mask that decodes short is refused, since it would lack its terminator.
        if (!codec_.Decode(mask, maskStored, maskBuffer_.Data(), maskLength, &decoded) || decoded != maskLength)
            return false;
        mask = maskBuffer_.Data();
    }
    // Every check comes before the first write, so a refusal leaves the canvas as it was.
    if (!CheckChangedPixels(mask, maskLength, n, available) || Room(canvas) < n)
        return false;
    ApplyChangedPixels(mask, pixels, canvas.Origin(), maskLength);
    return true;
}

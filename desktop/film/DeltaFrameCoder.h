// Change frames: the pixels that differ from the previous frame and a mask
// of where they are.
//
// Payload: a head of four little-endian words, then the pixel block, then
// the mask block:
//   0 pixelStored  bytes of the pixel block as stored
//   4 pixelCount   changed pixels
//   8 maskStored   bytes of the mask block as stored
//  12 maskLength   bytes of the decoded mask, terminator included:
//                  (N + 7) / 8 + 1 for a picture of N pixels
// The pixel block is an LZW block when pixelStored < N, else the raw pixels
// with pixelStored = pixelCount = N (the changed pixels first, the rest
// meaningless). The mask block is an LZW block when maskStored < maskLength,
// else the raw mask. A frame without changes is the head alone, all zero.
#pragma once

#include "desktop/film/ChangeMask.h"
#include "desktop/film/FrameCoder.h"
#include "desktop/film/LzwCodec.h"

class FrameSet;

class DeltaFrameCoder : public FrameCoder {
public:
    static constexpr std::uint32_t HeadSize = 16;

    DeltaFrameCoder(std::uint32_t width, std::uint32_t height);
    ~DeltaFrameCoder() override;

    // Codes the change from the other set's reconstruction to this set's new
    // frame, fills the set's changed-pixel canvas and copies the new frame
    // into the set's reconstruction.
    void Encode(FrameSet& set);
    // Applies the payload to the canvas's pixels (the previous frame). A
    // payload with pixelCount 0 changes nothing. The payload is checked
    // first, as the original did not: pixelCount at most N, maskLength (N +
    // 7) / 8 + 1, both blocks inside the payload, raw pixels only with
    // pixelStored = N, LZW blocks that decode cleanly, a mask that decodes to
    // its whole length and passes CheckChangedPixels, and a canvas that holds
    // N pixels. A rejected payload (false) leaves the canvas untouched.
    bool Decode(const std::uint8_t* payload, std::uint32_t size, Canvas& canvas);

    const ChangeMask& Mask() const { return mask_; }

private:
    LzwCodec codec_;
    ChangeMask mask_;
    ByteArray changed_;    // changed pixels, capacity N
    ByteArray maskBuffer_; // a decoded mask: (N + 7) / 8 + 1 bytes
};

// Whole frames: the payload is one LZW block of the picture's pixels, row
// after row without padding.
#pragma once

#include "desktop/film/FrameCoder.h"
#include "desktop/film/LzwCodec.h"

class FrameSet;

class FullFrameCoder : public FrameCoder {
public:
    FullFrameCoder(std::uint32_t width, std::uint32_t height);
    ~FullFrameCoder() override;

    // Codes the set's new frame and copies it into the set's reconstruction.
    void Encode(FrameSet& set);
    // Decodes the payload into the canvas's pixels. false for a rejected
    // block (see LzwCodec::Decode): it stops at the picture's size and at the
    // canvas's buffer, whatever rawLength says.
    bool Decode(const std::uint8_t* payload, std::uint32_t size, Canvas& canvas);

private:
    LzwCodec codec_;
    ByteArray pixels_;
};

// What the picture coders encode from: the new frame, its reconstruction (what
// a decoder will have after this frame), the changed pixels of the last change
// coding (the rest 0), and the other set of the pair, whose reconstruction is
// the previous frame. Every canvas has the stored picture size and its own
// buffer, so its pitch equals its width.
#pragma once

#include <cstdint>
#include <memory>

class Canvas;
class PixelBuffer;

class FrameSet {
public:
    FrameSet(std::uint32_t width, std::uint32_t height);
    ~FrameSet();
    FrameSet(const FrameSet&) = delete;
    FrameSet& operator=(const FrameSet&) = delete;

    // Copies the canvas into the new frame and the reconstruction (as far as
    // it reaches) and clears the changed pixels to 0.
    void Load(Canvas& canvas);

    Canvas& NewFrame() { return *newFrame_; }
    Canvas& Reconstruction() { return *reconstruction_; }
    Canvas& Changed() { return *changed_; }
    FrameSet* Other() const { return other_; }
    void SetOther(FrameSet* other) { other_ = other; }

    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }

private:
    std::uint32_t width_;
    std::uint32_t height_;
    std::unique_ptr<PixelBuffer> newBuffer_, reconstructionBuffer_, changedBuffer_;
    std::unique_ptr<Canvas> newFrame_, reconstruction_, changed_;
    FrameSet* other_ = nullptr;
};

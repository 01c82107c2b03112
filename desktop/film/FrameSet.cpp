/*
 * Builds the three zero-filled working canvases of one frame set. Load puts a caller's canvas into
 * the new frame and the reconstruction, and clears the changed pixels for the next change coding.
 */
#include "desktop/film/FrameSet.h"

#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"

namespace {

// Each buffer is cleared to colour 0 through a temporary canvas before use, so unwritten pixels
// start as 0.
std::unique_ptr<PixelBuffer> ZeroBuffer(std::uint32_t width, std::uint32_t height)
{
    auto buffer = std::make_unique<PixelBuffer>(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    Canvas(buffer.get()).Clear(0);
    return buffer;
}

} // namespace

// The buffers are declared before the canvases, so they exist when each canvas is built on one of
// them.
FrameSet::FrameSet(std::uint32_t width, std::uint32_t height)
    : width_(width), height_(height), newBuffer_(ZeroBuffer(width, height)),
      reconstructionBuffer_(ZeroBuffer(width, height)), changedBuffer_(ZeroBuffer(width, height)),
      newFrame_(std::make_unique<Canvas>(newBuffer_.get())),
      reconstruction_(std::make_unique<Canvas>(reconstructionBuffer_.get())),
      changed_(std::make_unique<Canvas>(changedBuffer_.get()))
{
}

FrameSet::~FrameSet() = default;

void FrameSet::Load(Canvas& canvas)
{
    const std::int32_t w = static_cast<std::int32_t>(width_), h = static_cast<std::int32_t>(height_);
    canvas.Blit(*newFrame_, 0, 0, w, h, 0, 0);
    canvas.Blit(*reconstruction_, 0, 0, w, h, 0, 0);
    // Only the changed pixels are cleared; the new frame and the reconstruction are fully
    // overwritten by the two copies above.
    changed_->Clear(0);
}

#include "display/images/Sprite.h"

#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/Image_Compiled.h"
#include "display/images/Image_Raw.h"

#include <algorithm>

Sprite::Sprite(Canvas& canvas, Image& image, std::int32_t x, std::int32_t y)
    : x_(x), y_(y), width_(image.Width()), height_(image.Height()), background_(new Image_Raw()), image_(&image),
      canvas_(&canvas)
{
    SaveBackground();
}

// The original left its background copy behind; the sprite frees it.
Sprite::~Sprite()
{
    delete background_;
}

// The original copied the buffer rectangle at (x, y) in buffer coordinates
// and without regard to the image's offsets or the canvas's edges, while the
// image is drawn relative to the canvas origin at its offsets. The copy here
// is taken where the image lands, cut to the canvas, and the background image
// carries the displacement of that part as its offsets, so that drawing it at
// (x, y) puts every saved pixel back in its place.
void Sprite::SaveBackground()
{
    const bool compiled = dynamic_cast<Image_Compiled*>(image_) != nullptr;
    const std::int64_t left = static_cast<std::int64_t>(x_) + (compiled ? 0 : image_->OffsetX());
    const std::int64_t top = static_cast<std::int64_t>(y_) + (compiled ? 0 : image_->OffsetY());
    const std::int64_t x1 = std::max<std::int64_t>(left, 0);
    const std::int64_t y1 = std::max<std::int64_t>(top, 0);
    const std::int64_t x2 = std::min<std::int64_t>(left + width_, canvas_->GetWidth());
    const std::int64_t y2 = std::min<std::int64_t>(top + height_, canvas_->GetHeight());
    const PixelBuffer* buffer = canvas_->Buffer();
    if (buffer == nullptr || x1 >= x2 || y1 >= y2) {
        static const PixelBuffer none(0, 0, nullptr);
        background_->Capture(none, 0, 0, 0, 0);
        background_->SetOffset(0, 0);
        return;
    }
    background_->Capture(*buffer, static_cast<std::int32_t>(canvas_->GetX() + x1),
                         static_cast<std::int32_t>(canvas_->GetY() + y1), static_cast<std::int32_t>(x2 - x1),
                         static_cast<std::int32_t>(y2 - y1));
    background_->SetOffset(static_cast<std::int32_t>(x1 - x_), static_cast<std::int32_t>(y1 - y_));
}

void Sprite::Restore()
{
    background_->Draw(*canvas_, x_, y_);
}

void Sprite::MoveToAlways(std::int32_t x, std::int32_t y)
{
    x_ = x;
    y_ = y;
    SaveBackground();
    image_->Draw(*canvas_, x_, y_);
}

void Sprite::MoveTo(std::int32_t x, std::int32_t y)
{
    if (x != x_ || y != y_)
        MoveToAlways(x, y);
}

void Sprite::MoveRestoringAlways(std::int32_t x, std::int32_t y)
{
    Restore();
    MoveToAlways(x, y);
}

void Sprite::MoveRestoring(std::int32_t x, std::int32_t y)
{
    if (x != x_ || y != y_)
        MoveRestoringAlways(x, y);
}

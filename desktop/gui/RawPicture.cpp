/*
 * Keeps a picture of 16-bit pixels in a PixelBuffer that is twice as wide in bytes, with a
 * pixel-sized Canvas over it for drawing and presenting. The pixels start zeroed. Load fills them
 * only from a file of exactly the expected size, and Present hands the canvas to the video
 * driver's 16-bit path.
 */
#include "desktop/gui/RawPicture.h"

#include "base/files/File.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/vesa/VideoDriver.h"

#include <algorithm>

RawPicture::RawPicture() : RawPicture(Width, Height)
{
}

// The buffer holds two bytes a pixel, so it is twice as wide in bytes.
RawPicture::RawPicture(std::int32_t width, std::int32_t height)
    : width_(width), height_(height), pixels_(std::make_unique<PixelBuffer>(width * 2, height)),
      canvas_(std::make_unique<Canvas>(pixels_.get(), 0, 0, width, height))
{
    // Zeroed, so a picture that is never loaded presents black.
    if (pixels_->Pixels() != nullptr)
        std::fill_n(pixels_->Pixels(), static_cast<std::size_t>(width) * height * 2, 0);
}

RawPicture::~RawPicture() = default;

bool RawPicture::Usable(const char* name, std::int32_t width, std::int32_t height)
{
    // Computed in 64 bits. 640 x 480 x 2 = 614400 bytes is required.
    return File::Exists(name) && static_cast<std::int64_t>(File::Size(name)) == static_cast<std::int64_t>(width) * height * 2;
}

bool RawPicture::Load(const char* name)
{
    if (!Usable(name, width_, height_) || pixels_->Pixels() == nullptr)
        return false;
    File file;
    file.Open(name);
    const int ok = file.ReadBlock(pixels_->Pixels(), width_ * height_ * 2);
    file.Close();
    // The result is ReadBlock's, given nonzero.
    return ok != 0;
}

void RawPicture::Present()
{
    Present(0, 0);
}

void RawPicture::Present(std::int32_t screenX, std::int32_t screenY)
{
    VideoDriver::Instance().Present16(*canvas_, 0, 0, width_, height_, screenX, screenY);
}

std::uint16_t RawPicture::Pixel(int x, int y) const
{
    // Stored low byte first: bytes 0x34, 0x12 give 0x1234. x and y must be inside the picture.
    const std::uint8_t* p = pixels_->Pixels() + (static_cast<std::size_t>(y) * width_ + x) * 2;
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

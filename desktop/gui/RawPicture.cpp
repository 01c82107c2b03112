#include "desktop/gui/RawPicture.h"

#include "base/files/File.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/vesa/VideoDriver.h"

#include <algorithm>

RawPicture::RawPicture()
    : pixels_(std::make_unique<PixelBuffer>(Width * 2, Height)),
      canvas_(std::make_unique<Canvas>(pixels_.get(), 0, 0, Width, Height))
{
    if (pixels_->Pixels() != nullptr)
        std::fill_n(pixels_->Pixels(), static_cast<std::size_t>(FileSize), 0);
}

RawPicture::~RawPicture() = default;

bool RawPicture::Usable(const char* name)
{
    return File::Exists(name) && File::Size(name) == FileSize;
}

bool RawPicture::Load(const char* name)
{
    if (!Usable(name) || pixels_->Pixels() == nullptr)
        return false;
    File file;
    file.Open(name);
    const int ok = file.ReadBlock(pixels_->Pixels(), FileSize);
    file.Close();
    return ok != 0;
}

void RawPicture::Present()
{
    VideoDriver::Instance().Present16(*canvas_, 0, 0, Width, Height, 0, 0);
}

std::uint16_t RawPicture::Pixel(int x, int y) const
{
    const std::uint8_t* p = pixels_->Pixels() + (static_cast<std::size_t>(y) * Width + x) * 2;
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

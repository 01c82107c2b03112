/*
 * Picks the button's two images and its size, and draws the image that matches bit 0; SetUp and
 * SetDown change the bit and redraw.
 */
#include "display/windows/ImageButton.h"

#include "display/images/Image.h"
#include "display/windows/Window.h"

namespace {

// A null or empty name counts as missing.
bool Named(const char* name)
{
    return name != nullptr && *name != '\0';
}

} // namespace

// Without alwaysTakeImages one missing name drops both images, e.g. an empty down name leaves the
// up image untaken too.
ImageButton::ImageButton(std::int32_t id, std::int32_t x, std::int32_t y, const char* upName, const char* downName,
                         Kind kind, bool alwaysTakeImages)
    : Widget(id, x, y, 0, 0, kind),
      up_(alwaysTakeImages || (Named(upName) && Named(downName)) ? upName : nullptr),
      down_(alwaysTakeImages || (Named(upName) && Named(downName)) ? downName : nullptr)
{
    if (up_)
        SetSize(up_.Get()->Width(), up_.Get()->Height());
    else
        SetSize(1, 1);
    SetUpBit(1);
    Draw();
}

ImageButton::~ImageButton() = default;

void ImageButton::Draw()
{
    if (window_ == nullptr)
        return;
    Image* image = IsUp() ? up_.Get() : down_.Get();
    if (image == nullptr && kind_ == PushKind)
        return;
    if (image != nullptr)
        image->Draw(window_->GetCanvas(), X1(), Y1());
    window_->RedrawWidget(*this);
}

void ImageButton::SetUp()
{
    SetUpBit(1);
    Draw();
}

void ImageButton::SetDown()
{
    SetUpBit(0);
    Draw();
}

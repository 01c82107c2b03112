/*
 * Draws an image button in its up or down image and turns left presses, releases, repeats and
 * leaves into pressed and released states and Reports. IsUp and IsDown come from the base bit that
 * SetUpBit sets.
 */
#include "display/windows/PushButton.h"

#include "display/canvas/Canvas.h"
#include "display/images/Image.h"
#include "display/windows/Window.h"

void PushButton::Draw()
{
    if (window_ == nullptr)
        return;
    // The down image is shown while pressed; a button without the chosen image draws nothing and
    // is not redrawn.
    Image* image = IsUp() ? up_.Get() : down_.Get();
    if (image == nullptr)
        return;
    image->Draw(window_->GetCanvas(), X1(), Y1());
    if (!enabled_)
        window_->GetCanvas().FillRectDithered(X1(), Y1(), image->Width(), image->Height(), 0);
    // Asks the window to redraw the widget after the image and dither are on its canvas.
    window_->RedrawWidget(*this);
}

int PushButton::Enable()
{
    enabled_ = 1;
    Draw();
    return 1;
}

int PushButton::Disable()
{
    enabled_ = 0;
    // A pressed button is released first, so it is drawn up and dithered, and a later LeftUp finds
    // it up and cannot report.
    if (IsDown()) {
        SetUpBit(1);
        Draw();
    }
    Draw();
    return 1;
}

void PushButton::LeftDown(std::int32_t, std::int32_t)
{
    if (!enabled_)
        return;
    SetUpBit(0);
    Draw();
}

void PushButton::LeftUp(std::int32_t, std::int32_t)
{
    // Reports only when the press began on this button and was not cancelled by MouseLeave.
    if (!enabled_ || !IsDown())
        return;
    SetUpBit(1);
    Draw();
    Report();
}

void PushButton::LeftRepeat(std::int32_t, std::int32_t)
{
    if (repeat_ && enabled_ && IsDown())
        Report();
}

int PushButton::MouseLeave(std::int32_t, std::int32_t)
{
    // Returning 1 lets the mouse go, so a held button never keeps the mouse.
    if (IsDown()) {
        SetUpBit(1);
        Draw();
    }
    return 1;
}

/*
 * Lowers the window only when released while pressed; leaving the button pops it up and so cancels
 * the lowering.
 */
#include "display/windows/LowerButton.h"

#include "display/windows/Window.h"

void LowerButton::LeftDown(std::int32_t, std::int32_t)
{
    SetDown();
}

void LowerButton::LeftUp(std::int32_t, std::int32_t)
{
    if (!IsDown())
        return;
    SetUp();
    if (window_ != nullptr)
        window_->Lower();
}

int LowerButton::MouseLeave(std::int32_t, std::int32_t)
{
    if (IsDown())
        SetUp();
    return 1;
}

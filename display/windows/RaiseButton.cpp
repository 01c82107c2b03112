/*
 * Raises its window when a press on it is released over it.
 */
#include "display/windows/RaiseButton.h"

#include "display/windows/Window.h"

void RaiseButton::LeftDown(std::int32_t, std::int32_t)
{
    SetDown();
}

void RaiseButton::LeftUp(std::int32_t, std::int32_t)
{
    if (!IsDown())
        return;
    SetUp();
    // The button goes up before its window is raised.
    if (window_ != nullptr)
        window_->Raise();
}

int RaiseButton::MouseLeave(std::int32_t, std::int32_t)
{
    if (IsDown())
        SetUp();
    return 1;
}

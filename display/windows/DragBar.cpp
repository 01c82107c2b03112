/*
 * Carries out the drag: a left press switches to the grabbed image and records the press point,
 * and each later move or leave while grabbed shifts the window by the pointer's offset from that
 * point.
 */
#include "display/windows/DragBar.h"

#include "display/images/Image.h"
#include "display/windows/Window.h"

DragBar::DragBar(std::int32_t id, std::int32_t x, std::int32_t y, const char* imageName, const char* grabbedName)
    : Widget(id, x, y, 0, 0, DragBarKind), image_(imageName), grabbed_(grabbedName)
{
    // Without an up image the bar keeps the 0 x 0 size given to Widget.
    if (image_)
        SetSize(image_.Get()->Width(), image_.Get()->Height());
    SetUpBit(1);
    Draw();
}

DragBar::~DragBar() = default;

void DragBar::Draw()
{
    if (window_ == nullptr)
        return;
    // A missing image draws nothing and also skips RedrawWidget.
    Image* image = IsUp() ? image_.Get() : grabbed_.Get();
    if (image == nullptr)
        return;
    image->Draw(window_->GetCanvas(), X1(), Y1());
    window_->RedrawWidget(*this);
}

void DragBar::SetUp()
{
    SetUpBit(1);
    Draw();
}

void DragBar::SetDown()
{
    SetUpBit(0);
    Draw();
}

void DragBar::MoveWindow(std::int32_t x, std::int32_t y)
{
    // E.g. grabbed at (10, 4) with the pointer at (15, 2), the window moves by (5, -2).
    if (window_ != nullptr)
        window_->MoveBy(x - grabX_, y - grabY_);
}

void DragBar::LeftDown(std::int32_t x, std::int32_t y)
{
    SetDown();
    grabX_ = x;
    grabY_ = y;
}

void DragBar::LeftUp(std::int32_t, std::int32_t)
{
    if (!IsDown())
        return;
    SetUp();
    grabX_ = 0;
    grabY_ = 0;
}

void DragBar::MouseMove(std::int32_t x, std::int32_t y)
{
    if (IsDown())
        MoveWindow(x, y);
}

int DragBar::MouseLeave(std::int32_t x, std::int32_t y)
{
    if (!IsDown())
        return 1;
    MoveWindow(x, y);
    return 0;
}

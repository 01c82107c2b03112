/*
 * Moves a framed window, and the chain of child windows after it, by the pointer's offset from the
 * grab point. It does this while the strip's button is held, on moves inside the strip and on
 * leaving it.
 */
#include "desktop/gui/FrameEdge.h"

#include "desktop/gui/FramedWindow.h"

FrameEdge::FrameEdge(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
    : DragBar(id, x, y, "", "")
{
    SetSize(width, height);
}

FrameEdge::~FrameEdge() = default;

void FrameEdge::MoveWindows(std::int32_t x, std::int32_t y)
{
    Window* window = GetWindow();
    if (window == nullptr)
        return;
    const std::int32_t dx = x - GrabX();
    const std::int32_t dy = y - GrabY();
    window->MoveBy(dx, dy);
    // The children are reached through Next links. The walk stops at the first window whose parent
    // is another window, so only this window's own children move.
    if (auto* framed = dynamic_cast<FramedWindow*>(window))
        for (FramedWindow* child = framed->Next(); child != nullptr && child->Parent() == framed;
             child = child->Next())
            child->MoveBy(dx, dy);
}

void FrameEdge::MouseMove(std::int32_t x, std::int32_t y)
{
    if (IsDown())
        MoveWindows(x, y);
}

int FrameEdge::MouseLeave(std::int32_t x, std::int32_t y)
{
    if (!IsDown())
        return 1;
    MoveWindows(x, y);
    return 0;
}

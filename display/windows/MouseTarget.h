// A rectangle that receives the mouse: the base of windows and widgets.
//
// The ten handlers take the point relative to the receiver's top-left corner.
// MouseLeave answers 1 to let the mouse go and 0 to keep it (capture): a
// receiver that keeps it goes on receiving every event, with the points
// clamped to its edges, until it lets go.
#pragma once

#include "display/canvas/Rect.h"

#include <cstdint>

class MouseTarget : public Rect {
public:
    using Rect::Rect;
    ~MouseTarget() override = default;

    virtual void MouseEnter(std::int32_t x, std::int32_t y) = 0;
    virtual void MouseMove(std::int32_t x, std::int32_t y) = 0;
    virtual int MouseLeave(std::int32_t x, std::int32_t y) = 0;
    virtual void LeftUp(std::int32_t x, std::int32_t y) = 0;
    virtual void LeftDown(std::int32_t x, std::int32_t y) = 0;
    virtual void LeftRepeat(std::int32_t x, std::int32_t y) = 0;
    virtual void RightUp(std::int32_t x, std::int32_t y) = 0;
    virtual void RightDown(std::int32_t x, std::int32_t y) = 0;
    virtual void MiddleUp(std::int32_t x, std::int32_t y) = 0;
    virtual void MiddleDown(std::int32_t x, std::int32_t y) = 0;

    // The point relative to the top-left corner; Clamped also keeps it within
    // 0..width and 0..height (width, not width - 1: a point just past the
    // right or bottom edge is delivered as width or height).
    void Relative(std::int32_t x, std::int32_t y, std::int32_t& rx, std::int32_t& ry) const
    {
        rx = x - X1();
        ry = y - Y1();
    }
    void Clamped(std::int32_t x, std::int32_t y, std::int32_t& rx, std::int32_t& ry) const
    {
        Relative(x, y, rx, ry);
        rx = rx < 0 ? 0 : (rx > Width() ? Width() : rx);
        ry = ry < 0 ? 0 : (ry > Height() ? Height() : ry);
    }
};

// Hands the mouse from the receiver that holds it (hovered) to the one under
// the point (under); either may be null, the point is in the coordinates of
// their container. The holder gets MouseLeave with the unclamped point; when
// it lets go, under becomes the holder and gets MouseEnter with the clamped
// point. When it keeps the mouse nothing changes. The window system hands
// the mouse between windows this way, a window between its widgets.
template <class Target>
void HandOverMouse(Target*& hovered, Target* under, std::int32_t x, std::int32_t y)
{
    if (under == hovered)
        return;
    std::int32_t rx, ry;
    if (hovered != nullptr) {
        hovered->Relative(x, y, rx, ry);
        if (!hovered->MouseLeave(rx, ry))
            return; // the holder keeps the mouse
    }
    hovered = under;
    if (under != nullptr) {
        under->Clamped(x, y, rx, ry);
        under->MouseEnter(rx, ry);
    }
}

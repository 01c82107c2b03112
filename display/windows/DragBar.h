// A bar that moves its window: a left press grabs it at the pressed point,
// and every movement while grabbed moves the window by the pointer's offset
// from that point. While grabbed it refuses MouseLeave (and moves the window
// on it), so the drag goes on outside the bar and outside the window until
// the button is released. It never reports.
//
// The bar takes its size from its image; without an image it has none.
#pragma once

#include "display/windows/Widget.h"

class DragBar : public Widget {
public:
    DragBar(std::int32_t id, std::int32_t x, std::int32_t y, const char* imageName, const char* grabbedName);
    ~DragBar() override;

    void Draw() override;
    void Update() override {}
    void SetUp();
    void SetDown();

    void LeftDown(std::int32_t x, std::int32_t y) override;
    void LeftUp(std::int32_t x, std::int32_t y) override;
    void MouseMove(std::int32_t x, std::int32_t y) override;
    int MouseLeave(std::int32_t x, std::int32_t y) override;

    std::int32_t GrabX() const { return grabX_; }
    std::int32_t GrabY() const { return grabY_; }

private:
    void MoveWindow(std::int32_t x, std::int32_t y);

    LibraryImage image_;
    LibraryImage grabbed_;
    std::int32_t grabX_ = 0;
    std::int32_t grabY_ = 0;
};

// A drag strip along a framed window's frame: a drag bar without pictures.
// While its button is held every mouse move, also one that leaves the
// strip, moves the window and then each window of its chain of children by
// the move since the grab point; leaving the strip while not held does
// nothing.
#pragma once

#include "display/windows/DragBar.h"

#include <cstdint>

class FrameEdge : public DragBar {
public:
    FrameEdge(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    ~FrameEdge() override;

    void MouseMove(std::int32_t x, std::int32_t y) override;
    int MouseLeave(std::int32_t x, std::int32_t y) override;

private:
    void MoveWindows(std::int32_t x, std::int32_t y);
};

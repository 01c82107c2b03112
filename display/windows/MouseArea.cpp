/*
 * Keeps a fixed ring of Capacity records. The mouse handlers write at write_ and GetEvent reads at
 * read_, both wrapping to 0, and count_ alone tells a full ring from an empty one.
 */
#include "display/windows/MouseArea.h"

MouseArea::MouseArea(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
    : Widget(id, x, y, width, height, MouseAreaKind)
{
}

void MouseArea::Record(std::int32_t code, std::int32_t x, std::int32_t y)
{
    // A full ring returns before Report, so the owner is never told of the dropped event.
    if (count_ >= Capacity)
        return;
    items_[write_] = AreaRecord{code, x, y};
    write_ = (write_ + 1) % Capacity;
    ++count_;
    Report();
}

std::int32_t MouseArea::GetEvent()
{
    if (count_ == 0)
        return 0;
    const AreaRecord& r = items_[read_];
    currentCode_ = r.code;
    currentX_ = r.x;
    currentY_ = r.y;
    read_ = (read_ + 1) % Capacity;
    --count_;
    return currentCode_;
}

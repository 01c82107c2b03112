/*
 * Pieces of a window's visible area; ClipTo cuts one to a rectangle, or leaves it untouched and
 * returns 0 when the two do not overlap.
 */
#include "display/windows/RegionRect.h"

#include <algorithm>

RegionRect::RegionRect() : Rect(0, 0, 1, 1) {}

RegionRect::RegionRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    : Rect(x1, y1, x2, y2)
{
}

RegionRect::RegionRect(const Rect& other) : Rect(other) {}

RegionRect::RegionRect(const RegionRect& other) : Rect(other), ListNode() {}

RegionRect::~RegionRect() = default;

std::unique_ptr<ListNode> RegionRect::Clone() const
{
    return std::make_unique<RegionRect>(*this);
}

int RegionRect::ClipTo(const Rect& rect)
{
    if (!Intersects(rect))
        return 0;
    // The new corners are the larger top-left and the smaller bottom-right: (0,0)-(9,9) cut to
    // (5,5)-(20,20) gives (5,5)-(9,9).
    const std::int32_t x1 = std::max(X1(), rect.X1());
    const std::int32_t y1 = std::max(Y1(), rect.Y1());
    const std::int32_t x2 = std::min(X2(), rect.X2());
    const std::int32_t y2 = std::min(Y2(), rect.Y2());
    Assign(Rect(x1, y1, x2, y2));
    return 1;
}

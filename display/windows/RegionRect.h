// One visible piece of a window on the screen: a rectangle that is also the
// node of its window's piece list (display/windows/RegionList.h).
#pragma once

#include "base/containers/LinkedList.h"
#include "display/canvas/Rect.h"

#include <cstdint>
#include <memory>

class RegionRect : public Rect, public ListNode {
public:
    // Corners (0, 0) and (1, 1).
    RegionRect();
    RegionRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    // Takes all six fields of the rectangle as they are.
    explicit RegionRect(const Rect& other);
    RegionRect(const RegionRect& other);
    ~RegionRect() override;

    // A new piece with the same corners, not linked.
    std::unique_ptr<ListNode> Clone() const override;

    // Cuts the piece to its intersection with the rectangle: 1, or 0 (the
    // piece unchanged) when they do not overlap.
    int ClipTo(const Rect& rect);
};

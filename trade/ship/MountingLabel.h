// The label of a ship mounting: the text that the depot's ship view shows
// beside the mounting's place, with a corner arrow pointing at that place.
// It keeps what a navigation arrow label (ArrowName) is made from: the
// text, the arrow type (0 top left, 1 bottom left, 2 top right, 3 bottom
// right: the corner of the destination in which the label lies), the arrow
// size (every mounting label is medium) and the destination point, in
// pixels of the depot's ship view.
#pragma once

#include "base/strings/TextString.h"

#include <cstdint>

class MountingLabel {
public:
    static constexpr std::int32_t Small = 0, Medium = 1, Large = 2;

    void SetName(const char* name) { name_ = name; }
    const TextString& GetName() const { return name_; }
    void SetArrowType(std::int32_t type) { arrowType_ = type; }
    std::int32_t GetArrowType() const { return arrowType_; }
    void SetSize(std::int32_t size) { size_ = size; }
    std::int32_t GetSize() const { return size_; }
    void SetDestination(std::int32_t x, std::int32_t y)
    {
        x_ = x;
        y_ = y;
    }
    std::int32_t X() const { return x_; }
    std::int32_t Y() const { return y_; }

private:
    TextString name_;
    std::int32_t arrowType_ = 0;
    std::int32_t size_ = Medium;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};

// The rectangle of the display layer: inclusive bounds with the width and
// height kept in step with the corners.
//
// Text extents, windows, widgets, visible pieces and the mouse cursor's
// exclusion area are Rects. The record is the six signed 32-bit values x1, y1,
// x2, y2, width, height, little-endian, without a class tag.
#pragma once

#include "base/persistence/PersistentObject.h"

#include <cstdint>

class Rect : public PersistentObject {
public:
    // (0, 0, 0, 0): one pixel, width and height 1.
    Rect();
    // RectFromCorners: the rectangle with those corners.
    Rect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    Rect(const Rect& other) = default;
    Rect& operator=(const Rect& other) = default;
    ~Rect() override;

    int Contains(std::int32_t x, std::int32_t y) const;
    int Intersects(const Rect& other) const;
    // Copies all six fields as they are.
    void Assign(const Rect& other);

    // Move one edge; the size follows.
    void SetX1(std::int32_t x1);
    void SetY1(std::int32_t y1);
    void SetX2(std::int32_t x2);
    void SetY2(std::int32_t y2);
    void SetTopLeft(std::int32_t x1, std::int32_t y1);
    // Set the size; the right or bottom edge follows.
    void SetWidth(std::int32_t width);
    void SetHeight(std::int32_t height);
    void SetSize(std::int32_t width, std::int32_t height);
    // Moves the top-left corner, keeping the size.
    void MoveTo(std::int32_t x, std::int32_t y);
    // Recompute one field from the others.
    void SetWidthFromRight();
    void SetHeightFromBottom();
    void SetRightFromWidth();
    void SetBottomFromHeight();

    std::int32_t X1() const { return x1_; }
    std::int32_t Y1() const { return y1_; }
    std::int32_t X2() const { return x2_; }
    std::int32_t Y2() const { return y2_; }
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }

    int Read(File& file) override;
    int Write(File& file) override;

private:
    // Sizes follow the corners with 32-bit wrap-around, as the 32-bit program
    // computed them (no undefined overflow on extreme corners).
    static std::int32_t Span(std::int32_t low, std::int32_t high);
    static std::int32_t End(std::int32_t low, std::int32_t size);

    std::int32_t x1_ = 0;
    std::int32_t y1_ = 0;
    std::int32_t x2_ = 0;
    std::int32_t y2_ = 0;
    std::int32_t width_ = 1;
    std::int32_t height_ = 1;
};

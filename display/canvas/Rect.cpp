/*
 * Keeps a rectangle's inclusive corners and its width and height consistent. Each setter changes
 * one side, then recomputes the dependent field through Span or End, which use unsigned arithmetic
 * so extreme values wrap instead of overflowing. Read and Write move the six fields in the order
 * x1, y1, x2, y2, width, height.
 */
#include "display/canvas/Rect.h"

#include "base/files/File.h"

std::int32_t Rect::Span(std::int32_t low, std::int32_t high)
{
    // Inclusive span: low 2, high 5 gives 4; low equal to high gives 1, and high below low gives 0
    // or a negative size.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(high) - static_cast<std::uint32_t>(low) + 1u);
}

std::int32_t Rect::End(std::int32_t low, std::int32_t size)
{
    // The inverse of Span: low 2, size 4 gives 5.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(low) + static_cast<std::uint32_t>(size) - 1u);
}

Rect::Rect() = default;

Rect::Rect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    : x1_(x1), y1_(y1), x2_(x2), y2_(y2), width_(Span(x1, x2)), height_(Span(y1, y2))
{
}

Rect::~Rect() = default;

int Rect::Contains(std::int32_t x, std::int32_t y) const
{
    return x1_ <= x && x <= x2_ && y1_ <= y && y <= y2_ ? 1 : 0;
}

int Rect::Intersects(const Rect& other) const
{
    // Because both bounds are inclusive, rectangles that share only an edge column or row count as
    // intersecting.
    return x1_ <= other.x2_ && other.x1_ <= x2_ && y1_ <= other.y2_ && other.y1_ <= y2_ ? 1 : 0;
}

void Rect::Assign(const Rect& other)
{
    *this = other;
}

void Rect::SetX1(std::int32_t x1)
{
    x1_ = x1;
    SetWidthFromRight();
}

void Rect::SetY1(std::int32_t y1)
{
    y1_ = y1;
    SetHeightFromBottom();
}

void Rect::SetX2(std::int32_t x2)
{
    x2_ = x2;
    SetWidthFromRight();
}

void Rect::SetY2(std::int32_t y2)
{
    y2_ = y2;
    SetHeightFromBottom();
}

void Rect::SetTopLeft(std::int32_t x1, std::int32_t y1)
{
    x1_ = x1;
    y1_ = y1;
    SetWidthFromRight();
    SetHeightFromBottom();
}

void Rect::SetWidth(std::int32_t width)
{
    // The left edge stays fixed and the right edge moves to match the new width.
    width_ = width;
    SetRightFromWidth();
}

void Rect::SetHeight(std::int32_t height)
{
    height_ = height;
    SetBottomFromHeight();
}

void Rect::SetSize(std::int32_t width, std::int32_t height)
{
    SetWidth(width);
    SetHeight(height);
}

void Rect::MoveTo(std::int32_t x, std::int32_t y)
{
    x1_ = x;
    y1_ = y;
    // Width and height stay as they are, so the right and bottom edges move with the corner.
    SetRightFromWidth();
    SetBottomFromHeight();
}

void Rect::SetWidthFromRight()
{
    width_ = Span(x1_, x2_);
}

void Rect::SetHeightFromBottom()
{
    height_ = Span(y1_, y2_);
}

void Rect::SetRightFromWidth()
{
    x2_ = End(x1_, width_);
}

void Rect::SetBottomFromHeight()
{
    y2_ = End(y1_, height_);
}

int Rect::Read(File& file)
{
    // All six values arrive before any field changes: a short record leaves
    // the rectangle as it was.
    std::int32_t v[6];
    for (auto& value : v)
        if (!file.ReadInt(value))
            return 0;
    x1_ = v[0];
    y1_ = v[1];
    x2_ = v[2];
    y2_ = v[3];
    width_ = v[4];
    height_ = v[5];
    return 1;
}

int Rect::Write(File& file)
{
    // The chain stops at the first failing write and answers 0.
    return file.WriteInt(x1_) && file.WriteInt(y1_) && file.WriteInt(x2_) && file.WriteInt(y2_)
                   && file.WriteInt(width_) && file.WriteInt(height_)
               ? 1
               : 0;
}

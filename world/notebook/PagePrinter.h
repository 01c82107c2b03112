// The text of a notebook page being composed: the lines go through
// Notebook::PrintWrapped between two columns of the page's canvas, under
// one pair of counters (lines to skip at the top, lines still to print);
// a button takes the place of the line that follows it.
#pragma once

#include "base/strings/TextString.h"

#include <cstdint>

class Canvas;
class FramedWindow;

class PagePrinter {
public:
    // From the canvas's top left, between left and right (right <= 0:
    // the canvas's width less -right).
    PagePrinter(FramedWindow& window, Canvas& canvas, std::int32_t left = 0, std::int32_t right = 0);

    // Cursor (0, 0) and the counters.
    void Begin(std::int32_t skip, std::int32_t lines);
    // Centred with alignment 1, else from the left column.
    void Line(const TextString& text, std::int32_t alignment);
    void Centred(const TextString& text) { Line(text, 1); }
    void Blanks(int count);
    void Button(std::int32_t id, const TextString& caption);

    std::int32_t& Skip() { return skip_; }
    std::int32_t& Lines() { return lines_; }

private:
    FramedWindow& window_;
    Canvas& canvas_;
    std::int32_t left_;
    std::int32_t right_;
    std::int32_t skip_ = 0;
    std::int32_t lines_ = 0;
};

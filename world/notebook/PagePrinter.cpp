/*
 * Composes a notebook page's text on a canvas. Begin resets the cursor and the skip and line
 * counters, each Line passes them to Notebook::PrintWrapped between the two columns, and Button
 * centres a button on the cursor's current row.
 */
#include "world/notebook/PagePrinter.h"

#include "desktop/gui/FramedWindow.h"
#include "display/canvas/Canvas.h"
#include "world/notebook/Notebook.h"

PagePrinter::PagePrinter(FramedWindow& window, Canvas& canvas, std::int32_t left, std::int32_t right)
    : window_(window), canvas_(canvas), left_(left), right_(right > 0 ? right : canvas.GetWidth() + right)
{
}

void PagePrinter::Begin(std::int32_t skip, std::int32_t lines)
{
    canvas_.SetCursor(0, 0);
    skip_ = skip;
    lines_ = lines;
}

void PagePrinter::Line(const TextString& text, std::int32_t alignment)
{
    Notebook::PrintWrapped(canvas_, text, left_, right_, alignment, skip_, lines_);
}

void PagePrinter::Blanks(int count)
{
    for (int i = 0; i < count; ++i)
        Line(TextString(), 0);
}

void PagePrinter::Button(std::int32_t id, const TextString& caption)
{
    Notebook::AddCentredButton(window_, id, canvas_.GetCursorY(), caption);
}

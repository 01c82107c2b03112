/*
 * A canvas over the framed window's pixels, shifted by the frame margins so that its coordinates
 * are content coordinates. It may own a palette that stands in for the window's while its area is
 * redrawn. Its erasing follows the owner's background flags and picture.
 */
#include "desktop/gui/WindowCanvas.h"

#include "desktop/gui/FramedWindow.h"
#include "display/canvas/Palette.h"

WindowCanvas::WindowCanvas(FramedWindow& owner, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height)
    : Canvas(owner.Pixels(), owner.Left() + x, owner.Top() + y, width, height), owner_(owner)
{
}

WindowCanvas::~WindowCanvas()
{
    delete palette_;
}

std::int32_t WindowCanvas::ContentX() const
{
    return GetX() - owner_.Left();
}

std::int32_t WindowCanvas::ContentY() const
{
    return GetY() - owner_.Top();
}

void WindowCanvas::ShowArea(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    // The area in window coordinates. With the canvas at (9, 15), x 10 and width 20 cover columns
    // 19..38.
    const Rect area(GetX() + x, GetY() + y, GetX() + x + width - 1, GetY() + y + height - 1);
    if (palette_ == nullptr) {
        owner_.RedrawRect(area);
        return;
    }
    // The own palette stands in for the window's while these pixels go out.
    Palette* windowPalette = owner_.TakePalette();
    owner_.Window::SetPalette(palette_);
    owner_.RedrawRect(area);
    // Takes the own palette back out before the window's palette returns, so the canvas stays the
    // owner that deletes it.
    owner_.TakePalette();
    owner_.Window::SetPalette(windowPalette);
}

void WindowCanvas::Show()
{
    ShowArea(0, 0, GetWidth(), GetHeight());
}

void WindowCanvas::ShowRectangle(const Rect& rect)
{
    ShowArea(rect.X1(), rect.Y1(), rect.Width(), rect.Height());
}

void WindowCanvas::SetPalette(Palette* palette)
{
    // Setting the same pointer again keeps it. Any other previous palette is deleted, since the
    // canvas owns it.
    if (palette_ != palette)
        delete palette_;
    palette_ = palette;
    if (palette_ != nullptr)
        FramedWindow::RestoreGuiColours(*palette_);
}

Palette* WindowCanvas::DetachPalette()
{
    // Ownership passes to the caller, and the destructor will no longer delete it.
    Palette* palette = palette_;
    palette_ = nullptr;
    return palette;
}

void WindowCanvas::Erase()
{
    EraseRectangle(Rect(0, 0, GetWidth() - 1, GetHeight() - 1));
}

void WindowCanvas::EraseRectangle(const Rect& rect)
{
    if (owner_.BackgroundFlags() & FramedWindow::NoPicture) {
        FillRect(rect.X1(), rect.Y1(), rect.Width(), rect.Height(), 0);
        return;
    }
    // The rectangle is in this canvas's coordinates. Adding the canvas's offset inside the content
    // turns it into content coordinates for PaintBackground.
    const Rect inContent(ContentX() + rect.X1(), ContentY() + rect.Y1(), ContentX() + rect.X2(),
                         ContentY() + rect.Y2());
    owner_.PaintBackground(&inContent);
}

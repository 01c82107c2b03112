// A canvas over part of a framed window's pixels: at (x, y) of the window's
// content (that is, at the window's left and top margins plus x and y) with
// the given size. It may hold a palette of its own, which is put in place of
// the window's palette while the canvas is copied to the screen (a picture
// with colours of its own inside a window).
#pragma once

#include "display/canvas/Canvas.h"

#include <cstdint>

class FramedWindow;
class Palette;

class WindowCanvas : public Canvas {
public:
    WindowCanvas(FramedWindow& owner, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    ~WindowCanvas();
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;

    // Copies the canvas (or a part of it, in canvas coordinates) of the
    // window to the screen.
    void Show();
    void ShowArea(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void ShowRectangle(const Rect& rect);

    // Takes the palette as its own (the previous one is destroyed) and copies
    // the reserved GUI colours into it.
    void SetPalette(Palette* palette);
    // Returns the own palette and forgets it.
    Palette* DetachPalette();
    Palette* OwnPalette() const { return palette_; }

    // Colour 0 when the window has no picture, else the window's picture:
    // the whole canvas or a rectangle (canvas coordinates).
    void Erase();
    void EraseRectangle(const Rect& rect);

    FramedWindow& Owner() const { return owner_; }

private:
    // The canvas's position in the window's content.
    std::int32_t ContentX() const;
    std::int32_t ContentY() const;

    FramedWindow& owner_;
    Palette* palette_ = nullptr;
};

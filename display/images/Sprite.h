// One image drawn on a canvas at a movable position over a saved copy of the
// canvas pixels it covers, so that it can be taken off again without drawing
// the scene anew.
//
// The saved background is the part of the image's rectangle (where the image
// is actually drawn: its position plus its offsets, none for a compiled image)
// that lies on the canvas, captured in the canvas's coordinates.
#pragma once

#include <cstdint>

class Canvas;
class Image;
class Image_Raw;

class Sprite {
public:
    // Saves the background at (x, y); nothing is drawn yet.
    Sprite(Canvas& canvas, Image& image, std::int32_t x, std::int32_t y);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // Draws the saved background (takes the sprite off).
    void Restore();
    // At a new position (any position for the Always forms): save the
    // background there and draw the image. MoveTo does not restore the old
    // position; MoveRestoring restores it first.
    void MoveTo(std::int32_t x, std::int32_t y);
    void MoveToAlways(std::int32_t x, std::int32_t y);
    void MoveRestoring(std::int32_t x, std::int32_t y);
    void MoveRestoringAlways(std::int32_t x, std::int32_t y);

    std::int32_t X() const { return x_; }
    std::int32_t Y() const { return y_; }
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    const Image_Raw* Background() const { return background_; }

private:
    void SaveBackground();

    std::int32_t x_;
    std::int32_t y_;
    std::int32_t width_;
    std::int32_t height_;
    Image_Raw* background_; // owned
    Image* image_;
    Canvas* canvas_;
};

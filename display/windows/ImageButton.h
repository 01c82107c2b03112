// The common part of the buttons drawn with an up and a down image
// (ToggleButton, PushButton, RadioButton, RaiseButton, LowerButton): the two
// images from the image library, the size of the up image, and the drawing.
//
// Drawing (nothing without a window): the up image when bit 0 is 1, else the
// down image, at the widget's position into the window's canvas, then the
// widget's rectangle to the screen. Without images a push button draws
// nothing at all; the other kinds still copy their rectangle to the screen.
#pragma once

#include "display/windows/Widget.h"

#include <cstdint>

class ImageButton : public Widget {
public:
    // Takes both images when both names are non-empty (always when
    // alwaysTakeImages) and sizes the widget to the up image; otherwise 1 x 1
    // without images. Starts up; draws (nothing before it has a window).
    ImageButton(std::int32_t id, std::int32_t x, std::int32_t y, const char* upName, const char* downName,
                Kind kind, bool alwaysTakeImages = false);
    ~ImageButton() override;

    void Draw() override;
    void Update() override {}

    // Bit 0 := 1 (up) or 0 (down), then Draw.
    virtual void SetUp();
    virtual void SetDown();

    Image* UpImage() const { return up_.Get(); }
    Image* DownImage() const { return down_.Get(); }

protected:
    LibraryImage up_;
    LibraryImage down_;
};

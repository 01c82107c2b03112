// The video demo: sets display mode 7 (640x480, 16 bits), draws a test
// picture with the 2D core (fills, lines, a dimmed panel, images and text
// from generated resource files) into a back buffer, presents it, and writes
// a screenshot ("shoot" + n + ".tga"). On the SDL2 backend the window shows
// it until it is closed, Escape is pressed or the given time has passed.
#pragma once

#include <string>

class Canvas;

struct VideoDemoOptions {
    // Seconds to keep showing the picture (virtual seconds headless); 0:
    // until the window is closed or Escape is pressed, and headless not at
    // all.
    double seconds = 0;
    // When not empty: a TGA file of what the SDL2 window shows.
    std::string windowCapture;
};

// Writes the demo's resources (gfx\fnt\std1.fnt, a 16-bit shape font, and
// gfx\img\demo.img, a 16-bit run-length image) below the current
// directory; false when they cannot be written.
bool WriteVideoDemoFixtures();

// Draws the test picture on a 640 x 480 16-bit canvas (the resources must
// have been written and the display classes registered).
void DrawVideoDemo(Canvas& canvas);

// The whole demo on the machine's current backend: 0 on success, 110 when
// the card has no mode 7, 101 without a VESA BIOS, 1 when the resources or
// the screenshot could not be written.
int RunVideoDemo(const VideoDemoOptions& options);

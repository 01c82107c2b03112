// Where the emulated screen's picture lies in a host window.
//
// The picture is scaled to the window with its aspect kept (square pixels):
// as large as fits, centred, with black bars on the two sides that are left
// over (letterbox or pillarbox). The same rectangle maps the host pointer
// back to picture pixels.
#pragma once

namespace platform {

struct HostViewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest centred rectangle of the picture's aspect inside the window;
// empty when either size is not positive.
HostViewport Letterbox(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// The picture pixel under a window pixel, clamped to the picture (a pointer
// on a bar is at the picture's nearest edge); false when the viewport or the
// picture is empty.
bool WindowToPicture(const HostViewport& viewport, int pictureWidth, int pictureHeight, int windowX,
                     int windowY, int& pictureX, int& pictureY);

} // namespace platform

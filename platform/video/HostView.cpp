#include "platform/video/HostView.h"

#include <algorithm>
#include <cstdint>

namespace platform {

HostViewport Letterbox(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight)
{
    HostViewport v;
    if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return v;
    // Compare windowWidth / windowHeight with pictureWidth / pictureHeight
    // without division: the side that is relatively shorter sets the scale.
    const std::int64_t ww = windowWidth, wh = windowHeight, pw = pictureWidth, ph = pictureHeight;
    if (ww * ph <= wh * pw) {
        v.width = windowWidth;
        v.height = static_cast<int>(std::max<std::int64_t>(1, ww * ph / pw));
    } else {
        v.height = windowHeight;
        v.width = static_cast<int>(std::max<std::int64_t>(1, wh * pw / ph));
    }
    v.x = (windowWidth - v.width) / 2;
    v.y = (windowHeight - v.height) / 2;
    return v;
}

bool WindowToPicture(const HostViewport& viewport, int pictureWidth, int pictureHeight, int windowX,
                     int windowY, int& pictureX, int& pictureY)
{
    if (viewport.width <= 0 || viewport.height <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return false;
    // Pixel centres: window pixel w covers picture x = (w - x0) * pw / vw,
    // which is the nearest-neighbour rule the scaler uses.
    const std::int64_t dx = static_cast<std::int64_t>(windowX) - viewport.x;
    const std::int64_t dy = static_cast<std::int64_t>(windowY) - viewport.y;
    std::int64_t px = dx < 0 ? 0 : dx * pictureWidth / viewport.width;
    std::int64_t py = dy < 0 ? 0 : dy * pictureHeight / viewport.height;
    pictureX = static_cast<int>(std::clamp<std::int64_t>(px, 0, pictureWidth - 1));
    pictureY = static_cast<int>(std::clamp<std::int64_t>(py, 0, pictureHeight - 1));
    return true;
}

} // namespace platform

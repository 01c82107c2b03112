#include "platform/video/PictureScaler.h"

#include "platform/video/HostView.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform {

void PictureScaler::Draw(const std::uint32_t* picture, int pictureWidth, int pictureHeight, std::uint32_t* window,
                         int windowWidth, int windowHeight, int pitchBytes)
{
    const HostViewport v = Letterbox(windowWidth, windowHeight, pictureWidth, pictureHeight);
    if (v.width <= 0 || v.height <= 0 || pitchBytes < windowWidth * 4)
        return;
    // Viewport column x shows picture column x * pictureWidth / viewport
    // width: the pixel centres' rule of WindowToPicture, so that the pointer
    // lands on the pixel it is seen over.
    if (columnsPicture_ != pictureWidth || columnsViewport_ != v.width) {
        columns_.resize(static_cast<std::size_t>(v.width));
        for (int x = 0; x < v.width; ++x)
            columns_[static_cast<std::size_t>(x)] =
                static_cast<int>(static_cast<std::int64_t>(x) * pictureWidth / v.width);
        columnsPicture_ = pictureWidth;
        columnsViewport_ = v.width;
    }
    // At the picture's own width and at twice it, viewport column x shows
    // picture column x and x / 2.
    const int factor = v.width == pictureWidth ? 1 : v.width == 2 * pictureWidth ? 2 : 0;
    const std::size_t pitch = static_cast<std::size_t>(pitchBytes) / 4;
    const std::size_t rowBytes = static_cast<std::size_t>(windowWidth) * 4;
    const std::size_t right = static_cast<std::size_t>(windowWidth - v.x - v.width);
    std::uint32_t* row = window;
    const std::uint32_t* above = nullptr; // the last viewport row drawn
    int aboveSource = -1;
    for (int y = 0; y < windowHeight; ++y, row += pitch) {
        const int inside = y - v.y;
        if (inside < 0 || inside >= v.height) {
            std::memset(row, 0, rowBytes);
            continue;
        }
        const int source = static_cast<int>(static_cast<std::int64_t>(inside) * pictureHeight / v.height);
        if (source == aboveSource) {
            std::memcpy(row, above, rowBytes);
        } else {
            std::fill_n(row, v.x, 0u);
            const std::uint32_t* in = picture + static_cast<std::size_t>(source) * static_cast<std::size_t>(pictureWidth);
            std::uint32_t* out = row + v.x;
            if (factor == 1) {
                std::memcpy(out, in, static_cast<std::size_t>(pictureWidth) * 4);
            } else if (factor == 2) {
                // Twice the picture's width, the usual window: each pixel
                // twice, without the column table.
                for (int x = 0; x < pictureWidth; ++x) {
                    out[2 * x] = in[x];
                    out[2 * x + 1] = in[x];
                }
            } else {
                for (int x = 0; x < v.width; ++x)
                    out[x] = in[columns_[static_cast<std::size_t>(x)]];
            }
            std::fill_n(out + v.width, right, 0u);
        }
        above = row;
        aboveSource = source;
    }
}

} // namespace platform

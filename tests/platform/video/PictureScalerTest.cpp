// The picture drawn into a window's pixels: the letterboxed viewport holds
// the picture nearest-neighbour, the bars are black, and the bytes past a
// row's end (the pitch's padding) are left alone.
#include "platform/video/PictureScaler.h"

#include "platform/video/HostView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t Padding = 0xDEADBEEFu;

// The window after a draw into a buffer of pitch pixels a row, its padding
// and bars set beforehand to values the draw must replace or keep.
std::vector<std::uint32_t> DrawWindow(platform::PictureScaler& scaler, const std::vector<std::uint32_t>& picture,
                                      int pictureWidth, int pictureHeight, int windowWidth, int windowHeight,
                                      int pitch)
{
    std::vector<std::uint32_t> window(static_cast<std::size_t>(pitch) * windowHeight, Padding);
    scaler.Draw(picture.data(), pictureWidth, pictureHeight, window.data(), windowWidth, windowHeight, pitch * 4);
    return window;
}

TEST(PictureScaler, HandWorkedWindows)
{
    constexpr std::uint32_t A = 0x00FF0000u, B = 0x0000FF00u, C = 0x000000FFu, D = 0x00FFFFFFu;
    const std::vector<std::uint32_t> picture = {A, B, C, D}; // 2 x 2
    struct Case {
        int width, height;
        std::vector<std::uint32_t> want; // width x height
    };
    const Case cases[] = {
        // 2x: each pixel a 2 x 2 block.
        {4, 4, {A, A, B, B, A, A, B, B, C, C, D, D, C, C, D, D}},
        // 1.5x: columns and rows 0 0 1 (x * 2 / 3).
        {3, 3, {A, A, B, A, A, B, C, C, D}},
        // Pillarbox: a 2 x 2 viewport at x 1, black on both sides.
        {4, 2, {0, A, B, 0, 0, C, D, 0}},
        // Letterbox: a 2 x 2 viewport at y 1.
        {2, 5, {0, 0, A, B, C, D, 0, 0, 0, 0}},
    };
    platform::PictureScaler scaler;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const int pitch = c.width + 1;
        const std::vector<std::uint32_t> window = DrawWindow(scaler, picture, 2, 2, c.width, c.height, pitch);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(window[static_cast<std::size_t>(y * pitch + x)], c.want[static_cast<std::size_t>(y * c.width + x)])
                    << x << "," << y;
            EXPECT_EQ(window[static_cast<std::size_t>(y * pitch + c.width)], Padding) << "row " << y;
        }
    }
}

// Larger windows against the pointer's mapping (Letterbox, WindowToPicture):
// the pixel drawn at a window position is the one the pointer there is on.
// One scaler draws them in turn, so that a size change remakes its columns;
// the picture's own size and twice it come with bars on either side too.
TEST(PictureScaler, EveryPixelIsThePictureUnderThePointer)
{
    constexpr int Width = 64;
    constexpr int Height = 48;
    std::vector<std::uint32_t> picture(Width * Height);
    for (int i = 0; i < Width * Height; ++i)
        picture[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(i) * 2654435761u >> 8;
    struct Case {
        int width, height;
    };
    const Case cases[] = {{64, 48},   {70, 48},   {64, 60},   {128, 96}, {140, 96}, {192, 144},
                           {144, 108}, {200, 100}, {100, 200}, {97, 61},  {128, 96}, {1, 1}};
    platform::PictureScaler scaler;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const int pitch = c.width + 3;
        const std::vector<std::uint32_t> window = DrawWindow(scaler, picture, Width, Height, c.width, c.height, pitch);
        const platform::HostViewport v = platform::Letterbox(c.width, c.height, Width, Height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                int px = 0;
                int py = 0;
                platform::WindowToPicture(v, Width, Height, x, y, px, py);
                const bool inside = x >= v.x && x < v.x + v.width && y >= v.y && y < v.y + v.height;
                const std::uint32_t want = inside ? picture[static_cast<std::size_t>(py * Width + px)] : 0;
                ASSERT_EQ(window[static_cast<std::size_t>(y * pitch + x)], want) << x << "," << y;
            }
            for (int x = c.width; x < pitch; ++x)
                ASSERT_EQ(window[static_cast<std::size_t>(y * pitch + x)], Padding) << "row " << y;
        }
    }
}

TEST(PictureScaler, NothingIsDrawnWithoutASizeOrWithTooShortAPitch)
{
    const std::vector<std::uint32_t> picture(4, 0x00123456u);
    platform::PictureScaler scaler;
    struct Case {
        int pictureWidth, pictureHeight, width, height, pitch;
    };
    const Case cases[] = {{2, 2, 0, 4, 4}, {2, 2, 4, 0, 4}, {0, 2, 4, 4, 4}, {2, 0, 4, 4, 4}, {2, 2, 4, 4, 3}};
    for (const Case& c : cases) {
        std::vector<std::uint32_t> window(16, Padding);
        scaler.Draw(picture.data(), c.pictureWidth, c.pictureHeight, window.data(), c.width, c.height, c.pitch * 4);
        EXPECT_EQ(window, std::vector<std::uint32_t>(16, Padding));
    }
}

} // namespace

#include "display/canvas/Canvas.h"

#include "display/canvas/PixelBuffer.h"
#include "tests/display/DisplayTest.h"

#include <cstring>
#include <set>
#include <utility>

namespace {

using displaytest::DisplayTest;
using displaytest::Get16;
using displaytest::Put16;

class CanvasLinesTest : public DisplayTest {};

using Points = std::set<std::pair<int, int>>;

// The pixels of a 16-bit buffer (width in pixels) that differ from fill.
Points Written16(const PixelBuffer& b, std::uint16_t fill)
{
    Points points;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width() / 2; ++x)
            if (Get16(b.Pixels() + y * b.Width() + 2 * x) != fill)
                points.insert({x, y});
    return points;
}

constexpr std::int32_t Fx(double v)
{
    return static_cast<std::int32_t>(v * 65536.0);
}

TEST_F(CanvasLinesTest, Line16FlatAndSteep)
{
    PixelBuffer b(2 * 32, 24);
    std::memset(b.Pixels(), 0, b.Width() * b.Height());
    Canvas canvas(&b, 0, 0, 32, 24);
    canvas.DrawLine16(Fx(10), Fx(5), Fx(20), Fx(5), 0xABCD);
    Points flat;
    for (int x = 10; x <= 20; ++x)
        flat.insert({x, 5});
    EXPECT_EQ(Written16(b, 0), flat);
    EXPECT_EQ(Get16(b.Pixels() + 5 * b.Width() + 2 * 10), 0xABCD);

    std::memset(b.Pixels(), 0, b.Width() * b.Height());
    canvas.DrawLine16(0, 0, Fx(2), Fx(10), 0x1111);
    // One pixel per line; the step is a little above 0.2 pixel per line, so x
    // moves at lines 5 and 10.
    Points steep;
    for (int y = 0; y <= 10; ++y)
        steep.insert({y < 5 ? 0 : y < 10 ? 1 : 2, y});
    EXPECT_EQ(Written16(b, 0), steep);

    std::memset(b.Pixels(), 0, b.Width() * b.Height());
    canvas.DrawLine16(Fx(7), Fx(7), Fx(7), Fx(7), 0x2222);
    EXPECT_EQ(Written16(b, 0), (Points{{7, 7}}));

    // Falling x, rising y.
    std::memset(b.Pixels(), 0, b.Width() * b.Height());
    canvas.DrawLine16(Fx(20), Fx(2), Fx(10), Fx(7), 0x3333);
    const Points falling = Written16(b, 0);
    EXPECT_EQ(falling.size(), 11u);
    EXPECT_TRUE(falling.count({20, 2}) == 1 && falling.count({10, 7}) == 1);
}

// The line's pixels are placed from the canvas's first-pixel address (bytes)
// with x in pixels; pixels outside the canvas are not written, and those
// inside are the unclipped line's.
TEST_F(CanvasLinesTest, Line16IsClippedToTheCanvasAndPlacedFromItsOrigin)
{
    const std::int32_t lines[][4] = {
        {Fx(-5.5), Fx(3.25), Fx(40.75), Fx(9.5)},
        {Fx(3.5), Fx(-10), Fx(8.25), Fx(30)},
        {Fx(25), Fx(15), Fx(-3), Fx(-2.5)},
        {Fx(-50), Fx(-50), Fx(-40), Fx(-45)},
    };
    for (const auto& l : lines) {
        // Unclipped reference on a large canvas at the buffer's origin, moved
        // by 100 pixels so that every pixel of the line lies inside it.
        PixelBuffer big(2 * 300, 300);
        std::memset(big.Pixels(), 0, big.Width() * big.Height());
        Canvas bigCanvas(&big, 0, 0, 300, 300);
        const std::int32_t shift = Fx(100);
        bigCanvas.DrawLine16(l[0] + shift, l[1] + shift, l[2] + shift, l[3] + shift, 0x7777);
        // The canvas under test: bytes 6.. of each line (first-pixel address
        // at byte 6, that is pixel 3), 20 x 12 pixels from line 4.
        PixelBuffer b(2 * 40, 20);
        std::memset(b.Pixels(), 0, b.Width() * b.Height());
        Canvas canvas(&b, 6, 4, 20, 12);
        canvas.DrawLine16(l[0], l[1], l[2], l[3], 0x7777);
        Points expected;
        for (const auto& [x, y] : Written16(big, 0)) {
            const int cx = x - 100, cy = y - 100;
            if (cx >= 0 && cx < 20 && cy >= 0 && cy < 12)
                expected.insert({3 + cx, 4 + cy});
        }
        EXPECT_EQ(Written16(b, 0), expected);
    }
}

TEST_F(CanvasLinesTest, DimRect16HalvesChannelsWithinTheCanvas)
{
    PixelBuffer b(2 * 16, 8);
    for (int p = 0; p < 16 * 8; ++p)
        Put16(b.Pixels() + 2 * p, p % 2 == 0 ? 0xFFFF : 0xF800);
    const std::vector<std::uint8_t> before(b.Pixels(), b.Pixels() + b.Width() * b.Height());
    Canvas canvas(&b, 3, 2, 10, 4); // pixels
    canvas.DimRect16(1, 1, 4, 2, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(b.Pixels(), b.Pixels() + b.Width() * b.Height()), before);

    canvas.DimRect16(-2, 1, 100, 100, 1); // cut to the canvas
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const std::uint16_t original = (y * 16 + x) % 2 == 0 ? 0xFFFF : 0xF800;
            const bool inside = x >= 3 && x < 13 && y >= 3 && y < 6;
            const std::uint16_t dimmed = original == 0xFFFF ? (15 << 11 | 31 << 5 | 15) : 0x7800;
            EXPECT_EQ(Get16(b.Pixels() + y * b.Width() + 2 * x), inside ? dimmed : original) << x << "," << y;
        }

    Put16(b.Pixels() + 3 * b.Width() + 2 * 3, 0xFFFF);
    canvas.DimRect16(0, 1, 1, 1, 3);
    EXPECT_EQ(Get16(b.Pixels() + 3 * b.Width() + 6), (3 << 11) | (7 << 5) | 3);
}

TEST_F(CanvasLinesTest, Outcodes)
{
    PixelBuffer b(640, 1, nullptr);
    Canvas canvas(&b, 0, 0, 640, 480);
    EXPECT_EQ(canvas.ClipOutcode(-1, 500), 36);
    EXPECT_EQ(canvas.ClipOutcode(640, -1), 24);
    EXPECT_EQ(canvas.ClipOutcode(0, 479), 0);
}

// A plain reference for 8-bit lines inside the canvas: Bresenham from the
// first end, error starting at half the major length.
Points Bresenham(int x0, int y0, int x1, int y1)
{
    Points points;
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
    const int major = std::max(dx, dy), minor = std::min(dx, dy);
    int error = major / 2, x = x0, y = y0;
    for (int i = 0; i <= major; ++i) {
        points.insert({x, y});
        error -= minor;
        const bool step = error < 0;
        if (step)
            error += major;
        if (dx >= dy) {
            x += sx;
            if (step)
                y += sy;
        } else {
            y += sy;
            if (step)
                x += sx;
        }
    }
    return points;
}

Points Written8(const PixelBuffer& b, int cx, int cy, int cw, int ch, bool& outside)
{
    Points points;
    outside = false;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixels()[y * b.Width() + x] != 0) {
                if (x < cx || x >= cx + cw || y < cy || y >= cy + ch)
                    outside = true;
                points.insert({x - cx, y - cy});
            }
    return points;
}

TEST_F(CanvasLinesTest, Line8DrawsAndClips)
{
    PixelBuffer b(40, 30);
    Canvas canvas(&b, 4, 3, 30, 20);
    struct Case {
        int x0, y0, x1, y1, answer;
        Points points;
    };
    Points row;
    for (int x = 0; x <= 10; ++x)
        row.insert({x, 10});
    Points column;
    for (int y = 2; y <= 9; ++y)
        column.insert({5, y});
    const Case cases[] = {
        {-20, 0, -1, 19, 0, {}},                   // wholly left
        {-10, 10, 10, 10, 1, row},                 // enters from the left
        {5, 9, 5, 2, 1, column},                   // vertical, drawn from its upper end
        {2, 3, 17, 9, 1, Bresenham(2, 3, 17, 9)},  // flat
        {20, 1, 14, 19, 1, Bresenham(20, 1, 14, 19)},
        {-5, -5, 40, 40, 1, {}},                   // through a corner: checked below
        {-10, 25, 0, 40, 0, {}},                   // misses past the corner
    };
    for (const Case& c : cases) {
        std::memset(b.Pixels(), 0, 40 * 30);
        EXPECT_EQ(canvas.DrawLine8(c.x0, c.y0, c.x1, c.y1, 9), c.answer);
        bool outside = false;
        const Points written = Written8(b, 4, 3, 30, 20, outside);
        EXPECT_FALSE(outside);
        if (c.x0 == -5)
            EXPECT_EQ(written, Bresenham(0, 0, 19, 19)); // clipped onto the top and bottom edges
        else
            EXPECT_EQ(written, c.points) << c.x0 << "," << c.y0;
    }
}

} // namespace

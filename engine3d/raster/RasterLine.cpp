/*
 * Draws 8-bit points and lines straight into a surface. DrawPoint and DrawLine take corner indices
 * from a ColourCornerBlock and check them against the points. DrawLine then fills a LineRecord for
 * RasterLine. RasterLine rejects a line lying wholly beyond one border. It moves each endpoint
 * that is outside onto a border with ClipEndpoint, then writes one colour value from RasterColour
 * along a vertical, horizontal or Bresenham run.
 */
#include "engine3d/raster/RasterLine.h"

#include "engine3d/texture/ShadeTable_3D.h"

namespace {

// Outcode bits for the four sides. One outside a given side sets that bit.
constexpr int kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8;

int OutCode(int64_t x, int64_t y, int32_t width, int32_t height)
{
    return (x < 0 ? kLeft : 0) | (x >= width ? kRight : 0) | (y < 0 ? kAbove : 0) | (y >= height ? kBelow : 0);
}

// Moves an endpoint outside the surface onto its border, with the
// differences of the unclipped line; 0 when the moved point misses the
// surface.
bool ClipEndpoint(int64_t& x, int64_t& y, int code, int64_t dx, int64_t dy, int32_t width, int32_t height)
{
    const int64_t ex = x, ey = y;
    auto toX = [&](int64_t bx) {  // onto the vertical border x = bx
        // The crossing is computed from the whole line's dx and dy, so both endpoints move along
        // the same line. The product is formed in 128 bits and truncates toward zero.
        const int64_t ny = ey + static_cast<int64_t>(static_cast<__int128>(bx - ex) * dy / dx);
        if (ny < 0 || ny >= height)
            return false;
        x = bx;
        y = ny;
        return true;
    };
    auto toY = [&](int64_t by) {  // onto the horizontal border y = by
        const int64_t nx = ex + static_cast<int64_t>(static_cast<__int128>(by - ey) * dx / dy);
        if (nx < 0 || nx >= width)
            return false;
        x = nx;
        y = by;
        return true;
    };
    switch (code) {
    case kLeft: return toX(0);
    // The right border is column width - 1, because kRight means x >= width.
    case kRight: return toX(width - 1);
    case kAbove: return toY(0);
    case kBelow: return toY(height - 1);
    // For corner regions, one border is tried first; if its crossing falls outside the surface,
    // the other border is tried.
    case kAbove | kLeft: return toY(0) || toX(0);
    case kAbove | kRight: return toX(width - 1) || toY(0);
    case kBelow | kLeft: return toX(0) || toY(height - 1);
    case kBelow | kRight: return toY(height - 1) || toX(width - 1);
    default: return false;
    }
}

bool SurfaceUsable(const RasterSurface& s)
{
    // A surface whose lines would run past its buffer (rows < height) is refused.
    return s.origin != nullptr && s.width > 0 && s.height > 0 && s.rows >= s.height;
}

} // namespace

int RasterLine(const RasterSurface& surface, const LineRecord& record)
{
    if (!SurfaceUsable(surface))
        return 0;
    int32_t colour = record.colour;
    int32_t light = record.light;
    if (record.highlight) {
        colour = 255;
        // LightRow turns this into row 31.
        light = (31 << 16) | 0xF000;
    }
    int64_t x0 = record.x0, y0 = record.y0, x1 = record.x1, y1 = record.y1;
    const int c0 = OutCode(x0, y0, surface.width, surface.height);
    const int c1 = OutCode(x1, y1, surface.width, surface.height);
    // Both ends lie beyond the same side, so no part of the line can be visible.
    if (c0 & c1)
        return 0;
    if (c0 | c1) {
        const int64_t dx = x1 - x0, dy = y1 - y0;
        // Both endpoints are moved with the differences taken before either moved.
        if (c0 && !ClipEndpoint(x0, y0, c0, dx, dy, surface.width, surface.height))
            return 0;
        if (c1 && !ClipEndpoint(x1, y1, c1, dx, dy, surface.width, surface.height))
            return 0;
    }
    // One byte per pixel: only the low byte of the replicated fill value is written.
    const uint8_t value = static_cast<uint8_t>(RasterColour(colour, light));
    auto plot = [&](int64_t x, int64_t y) { surface.origin[y * surface.pitch + x] = value; };

    const int64_t dx = x1 - x0, dy = y1 - y0;
    if (dx == 0) {
        // Starts from the upper end and writes |dy| + 1 pixels, so both ends are included.
        for (int64_t y = dy < 0 ? y1 : y0, n = (dy < 0 ? -dy : dy) + 1; n > 0; --n, ++y)
            plot(x0, y);
        return 1;
    }
    if (dy == 0) {
        for (int64_t x = dx < 0 ? x1 : x0, n = (dx < 0 ? -dx : dx) + 1; n > 0; --n, ++x)
            plot(x, y0);
        return 1;
    }
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const bool xMajor = adx >= ady;
    const int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    // Starting the error at major / 2 puts each minor step near the middle. For dx 4, dy 2 this
    // gives (0,0), (1,0), (2,1), (3,1), (4,2).
    int64_t error = major / 2;
    int64_t x = x0, y = y0;
    for (int64_t i = 0; i <= major; ++i) {
        plot(x, y);
        if (xMajor)
            x += sx;
        else
            y += sy;
        error -= minor;
        if (error < 0) {
            error += major;
            if (xMajor)
                y += sy;
            else
                x += sx;
        }
    }
    return 1;
}

int DrawPoint(const RasterSurface& surface, const ColourCornerBlock& block, const ScreenPoint* points,
              int32_t pointCount)
{
    const RasterState& state = GetRasterState();
    // Points are drawn in colour mode 0 only.
    if (state.colourMode == 1 || state.colourMode == 2)
        return 0;
    if (!SurfaceUsable(surface) || block.corners.empty() || points == nullptr || block.corners[0].vertex < 0 ||
        block.corners[0].vertex >= pointCount)
        return 0;
    const ScreenPoint& p = points[block.corners[0].vertex];
    if (p.x < 0 || p.x >= surface.width || p.y < 0 || p.y >= surface.height)
        return 0;
    // Shading modes 1 and 2 read the 8-bit table (unlike RasterColour, which
    // reads it in mode 1 only); without one the index is used as it is.
    uint8_t value = static_cast<uint8_t>(block.colour);
    const ShadeTable_3D* table = state.shadeTables[0];
    if (state.shadingMode != 0 && table != nullptr && table->IsDrawable8())
        value = table->LevelData()[LightRow(block.flatLight) * 256 + value];
    // The offset is taken in 64 bits.
    surface.origin[static_cast<int64_t>(p.y) * surface.pitch + p.x] = value;
    return 1;
}

int DrawLine(const RasterSurface& surface, const ColourCornerBlock& block, const ScreenPoint* points,
             int32_t pointCount)
{
    // Only corners 0 and 1 are read; any further corners are ignored.
    if (block.corners.size() < 2 || points == nullptr)
        return 0;
    const int32_t a = block.corners[0].vertex, b = block.corners[1].vertex;
    if (a < 0 || a >= pointCount || b < 0 || b >= pointCount)
        return 0;
    LineRecord line;
    line.highlight = block.outline;
    line.light = block.flatLight;
    line.colour = block.colour;
    line.x0 = points[a].x;
    line.y0 = points[a].y;
    line.x1 = points[b].x;
    line.y1 = points[b].y;
    return RasterLine(surface, line);
}

// The 8-bit point and line drawers of the untextured patches, and the line
// drawer proper that the polygon drawers use for their outlines. Points and
// lines write straight into the canvas, without coverage.
#pragma once

#include <cstdint>

#include "engine3d/raster/RasterState.h"
#include "engine3d/raster/ScreenPoint.h"

struct LineRecord {
    uint32_t highlight = 0;  // nonzero: colour 255 at light 31 + 15/16
    int32_t light = 0;       // 16.16
    int32_t colour = 0;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Clips the line to the surface and draws it with Bresenham; 1 drawn, 0
// rejected.
int RasterLine(const RasterSurface& surface, const LineRecord& line);
// Corner 0 of the block as one pixel; 1 drawn, 0 outside the surface (or a
// corner index outside the points); in colour modes 1 and 2 nothing (0).
int DrawPoint(const RasterSurface& surface, const ColourCornerBlock& block, const ScreenPoint* points,
              int32_t pointCount);
// Corners 0 and 1 with the block's flat light and colour, the outline flag as
// the highlight; 1 drawn, 0 rejected.
int DrawLine(const RasterSurface& surface, const ColourCornerBlock& block, const ScreenPoint* points,
             int32_t pointCount);
// On a canvas (8-bit pixels).
inline int RasterLine(const Canvas& canvas, const LineRecord& line)
{
    return RasterLine(RasterSurfaceOf(canvas), line);
}
inline int DrawPoint(const Canvas& canvas, const ColourCornerBlock& block, const ScreenPoint* points,
                     int32_t pointCount)
{
    return DrawPoint(RasterSurfaceOf(canvas), block, points, pointCount);
}
inline int DrawLine(const Canvas& canvas, const ColourCornerBlock& block, const ScreenPoint* points,
                    int32_t pointCount)
{
    return DrawLine(RasterSurfaceOf(canvas), block, points, pointCount);
}

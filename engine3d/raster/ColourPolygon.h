// The untextured polygon drawers: a polygon filled with one colour index in
// 8-bit pixels, at one light level (flat) or with the light interpolated
// between its corners (gouraud), front to back against the canvas's coverage
// rows like the textured drawers.
#pragma once

#include <cstdint>

#include "engine3d/raster/RasterState.h"
#include "engine3d/raster/ScreenPoint.h"

// The most corners a polygon may bring (the clipping buffers hold 24 after
// four stages that may each add one) and the most edge steps it may make.
// Larger polygons are skipped.
constexpr int kColourPolygonMaxCorners = 19;
constexpr int kColourPolygonMaxSteps = 10;

// 1 once the polygon reached the step stage (even when every line was
// covered), 0 when it was rejected, clipped away or could not be drawn (a
// corner index outside the points, too many corners or steps, a surface
// without coverage rows for its lines); 1 after an outline draw.
int DrawFlatPolygon(const RasterSurface& surface, const ColourCornerBlock& block, const ScreenPoint* points,
                    int32_t pointCount);
int DrawGouraudPolygon(const RasterSurface& surface, const ColourCornerBlock& block, const ScreenPoint* points,
                       int32_t pointCount);
// On a canvas (8-bit pixels; coverage rows from its SpanMask attachment).
inline int DrawFlatPolygon(const Canvas& canvas, const ColourCornerBlock& block, const ScreenPoint* points,
                           int32_t pointCount)
{
    return DrawFlatPolygon(RasterSurfaceOf(canvas), block, points, pointCount);
}
inline int DrawGouraudPolygon(const Canvas& canvas, const ColourCornerBlock& block, const ScreenPoint* points,
                              int32_t pointCount)
{
    return DrawGouraudPolygon(RasterSurfaceOf(canvas), block, points, pointCount);
}

// The fixed-point drawer of textured polygons given in integer screen
// coordinates: it clips the polygon to the canvas in 24.8 fixed point, cuts
// it into edge steps and fills it with 16-bit pixels, front to back against
// the canvas's coverage rows (texture mode 1) or in painter's order.
#pragma once

#include <cstdint>

#include "engine3d/raster/RasterState.h"
#include "engine3d/raster/ScreenPoint.h"

// The most corners a polygon may bring, and the most edge steps it may make.
// Larger polygons are skipped.
constexpr int kDrawPolygonMaxCorners = 20;
constexpr int kDrawPolygonMaxSteps = 12;

// Draws the polygon whose corners' screen positions are points[corner.vertex]
// (pointCount entries). Answers 1 when the step list was walked to its end
// (also when nothing was drawn), 0 when the polygon lay outside the surface,
// clipped to nothing or could not be drawn (no texture block, a texture that
// is not 256 x 256, no usable 16-bit shading table, too few (u, v) pairs, a
// corner index outside the points, too many corners or steps, a surface the
// drawer cannot address), and 1 after an outline draw.
int DrawPolygon(const RasterSurface& surface, const CornerBlock& block, const ScreenPoint* points,
                int32_t pointCount);
// On a canvas (16-bit pixels; coverage rows from its SpanMask attachment).
inline int DrawPolygon(const Canvas& canvas, const CornerBlock& block, const ScreenPoint* points,
                       int32_t pointCount)
{
    return DrawPolygon(RasterSurfaceOf(canvas), block, points, pointCount);
}

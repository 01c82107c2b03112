// The span fillers of the span-buffer renderer: each fills the polygon whose
// left and right edge chains a RasterView operation has just prepared, line
// by line in 16-bit pixels, through CoverSpan on the surface's coverage rows
// (only the open pieces of a span are drawn, and they become covered).
//
// Line F of the chains goes to row F - 1 (half height: 2(F - 1), every
// second row). Each line draws the pixels floor(left x) .. floor(right x) - 1;
// a line starting left of column 0 is skipped. A pixel takes the texel
// (v >> 16 & 255, u >> 16 & 255) through row L of the polygon's shading
// table, L the integer part of the light clamped to 0..31.
#pragma once

#include <cstdint>

#include "engine3d/raster/RasterState.h"

class RasterView;

// Perspective-correct: the exact (u, v) every 2^n pixels of a span, linear in
// between. Flat: the block's flat light; gouraud: the edge lights
// interpolated across each span.
void FillPerspectiveFlat(const CornerBlock& block, RasterView& view, int n);
void FillPerspectiveGouraud(const CornerBlock& block, RasterView& view, int n);
// Affine triangles: the triangle's constant du/dx, dv/dx (and dl/dx) from the
// left edge on.
void FillAffineFlatTriangle(const CornerBlock& block, RasterView& view);
void FillAffineGouraudTriangle(const CornerBlock& block, RasterView& view);
// Affine polygons: per span, the steps from the left edge's values to the
// right edge's.
void FillAffineFlat(const CornerBlock& block, RasterView& view);
void FillAffineGouraud(const CornerBlock& block, RasterView& view);

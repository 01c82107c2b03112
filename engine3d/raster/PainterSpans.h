// Painter's-order textured spans: the fill stage of the fixed-point polygon
// drawer outside front-to-back mode. Every span is drawn whole, with no
// coverage test and no marking, so later polygons overdraw earlier ones.
// Texels turn into 16-bit pixels through row 0 of the shading table, whatever
// the shading mode; u and v run linearly along each span.
#pragma once

#include <cstdint>

struct PolygonStep;

// Runs the step records from the polygon's first line (firstLine, lines
// pitch bytes apart) with the edge biases given. texels: 256 x 256 bytes;
// shadeRow0: 256 little-endian words. transparent: texel 0 leaves the pixel
// as it is. Spans are kept within [0, width). Answers 1.
int DrawPainterSpans(const PolygonStep* steps, uint8_t* firstLine, int32_t pitch, int32_t width,
                     const uint8_t* texels, const uint8_t* shadeRow0, bool transparent, uint16_t leftBias,
                     uint16_t rightBias);

// Shared by the texture and shading-table fuzz targets: one textured
// triangle drawn with what was read, so that the drawers run on it.
#pragma once

#include "display/canvas/SpanMask.h"
#include "engine3d/raster/DrawPolygon.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/Texture_3D.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace fuzzinput {

// Draws the triangle with corners at `at` and texture pairs `pairs` (16.16)
// into a 16-bit surface of width x height pixels with a span mask of its
// own, at the flat light level `flatLight` (16.16), in texture mode 1.
inline void DrawTexturedTriangle(Texture_3D& texture, ShadeTable_3D& table, int32_t width, int32_t height,
                                 const int32_t (&at)[3][2], std::vector<TexturePair> pairs, int32_t flatLight = 0)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 2);
    SpanMask mask(width, height);
    const RasterSurface surface = PackedRasterSurface(pixels.data(), 2, width, height, &mask);
    ScreenPoint points[3];
    for (int i = 0; i < 3; ++i) {
        points[i].x = at[i][0];
        points[i].y = at[i][1];
    }
    TextureBlock block;
    block.texture = &texture;
    block.shadeTable = &table;
    block.pairs = std::move(pairs);
    CornerBlock corners;
    corners.textureBlock = &block;
    corners.flatLight = flatLight;
    corners.corners = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    SetRasterTextureMode(1);
    DrawPolygon(surface, corners, points, 3);
}

} // namespace fuzzinput

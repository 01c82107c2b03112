// SurfaceQuery: the water currents of the scenario, one current code per
// 2 x 2 map cells, and their area test.
#include "terrain/query/SurfaceQuery.h"

#include "engine3d/math/SOB_TerrainReference.h"
#include "terrain/surface/Surface.h"
#include "terrain/surface/SurfaceMaps.h"

void SurfaceQuery::SetCurrent(const SOB_TerrainReference& cell, int32_t direction, int32_t speedClass)
{
    const int32_t x = cell.refx, y = cell.refy;
    // The entry of the 2 x 2 cells, the halves truncating toward zero.
    uint8_t& entry = SurfaceMaps::At(currentMap_, x / 2, y / 2);
    if (direction >= 0 && direction <= 9) {
        if (speedClass == 0)
            entry = static_cast<uint8_t>(direction + 1);
        else if (speedClass == 2)
            entry = static_cast<uint8_t>(direction + 11);
    }
    // The radar marks the cell whatever the direction. (The next cell in
    // unsigned arithmetic: the map wraps, and a cell the scenario gives may
    // lie anywhere a 32-bit value does.)
    if (speedClass == 0 || speedClass == 2) {
        const uint8_t shade = speedClass == 0 ? kSlowCurrentShade : kFastCurrentShade;
        Texture_3D& map = surface_->Maps()->Shade();
        const auto x1 = static_cast<int32_t>(static_cast<uint32_t>(x) + 1u);
        const auto y1 = static_cast<int32_t>(static_cast<uint32_t>(y) + 1u);
        SurfaceMaps::At(map, x, y) = shade;
        SurfaceMaps::At(map, x1, y) = shade;
        SurfaceMaps::At(map, x, y1) = shade;
        SurfaceMaps::At(map, x1, y1) = shade;
    }
}

int SurfaceQuery::HasCurrentInArea(const SOB_TerrainReference& from, const SOB_TerrainReference& to) const
{
    if (from.refx >= to.refx || from.refy >= to.refy)
        return 0;
    // Halved, then compared as unsigned numbers: a start that halves to a
    // negative number lies above every end, and the scan is empty.
    const uint32_t column0 = static_cast<uint32_t>(from.refx / 2), column1 = static_cast<uint32_t>(to.refx / 2);
    const uint32_t row0 = static_cast<uint32_t>(from.refy / 2), row1 = static_cast<uint32_t>(to.refy / 2);
    for (uint32_t row = row0; row < row1; ++row)
        for (uint32_t column = column0; column < column1; ++column)
            if (SurfaceMaps::At(currentMap_, static_cast<int32_t>(column), static_cast<int32_t>(row)) != 0)
                return 1;
    return 0;
}

uint8_t SurfaceQuery::CurrentCodeAt(int32_t x, int32_t y) const
{
    return SurfaceMaps::At(currentMap_, x / 2, y / 2);
}

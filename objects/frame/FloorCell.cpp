/*
 * Maps world points to height-map cells and reads the values of those cells; every call returns
 * zero, a fallback or nothing when the surface or its maps are missing.
 */
#include "objects/frame/FloorCell.h"

#include "engine3d/math/FloatToInt.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "terrain/surface/SurfaceMaps.h"

#include <cmath>

SOB_TerrainReference FloorCell::Under(const Surface* surface, float x, float y)
{
    if (surface == nullptr || surface->Maps() == nullptr)
        return {};
    const Vector& cell = surface->Scale();
    const auto mask = static_cast<std::int32_t>(surface->Maps()->Height().SideMask());
    // floor, not truncation: a point west or south of the origin lies in
    // the cell before it (the map wraps by the mask).
    const std::int32_t cx = TruncateToInt(std::floor(static_cast<double>(x / cell.x)));
    const std::int32_t cy = TruncateToInt(std::floor(static_cast<double>(y / cell.y)));
    return {cx & mask, cy & mask};
}

std::uint8_t FloorCell::HeightValue(const Surface* surface, std::int32_t x, std::int32_t y)
{
    if (surface == nullptr || surface->Maps() == nullptr)
        return 0;
    return SurfaceMaps::At(surface->Maps()->Height(), x, y);
}

std::int32_t FloorCell::ReadReference(DescriptionReader& reader, const Surface* surface, SOB_TerrainReference& cell)
{
    cell.ReadDescription(reader);
    // The cell is read first and then looked up, so cell holds the entry's values even when there
    // is no floor and the height is 0.
    return HeightValue(surface, cell.refx, cell.refy);
}

void FloorCell::RestoreLight(Surface* surface, float x, float y)
{
    if (surface != nullptr)
        surface->Query().RestoreCellNormals(Under(surface, x, y));
}

float FloorCell::HeightStep(const Surface* surface)
{
    return surface != nullptr ? surface->Scale().z : 1.0f;
}

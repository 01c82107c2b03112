// The map cells the structures on the sea floor stand on: the cell under a
// world point and the 8-bit height-map value of a cell, both wrapped by
// the height map's index mask.
#pragma once

#include "engine3d/math/SOB_TerrainReference.h"

#include <cstdint>

class DescriptionReader;
class Surface;

class FloorCell {
public:
    // cx = floor(x / cell width), cy = floor(y / cell depth), each ANDed with
    // the map's index mask; (0, 0) without a floor.
    static SOB_TerrainReference Under(const Surface* surface, float x, float y);
    // The height-map value 0..255 of cell (x AND mask, y AND mask); 0
    // without a floor.
    static std::uint8_t HeightValue(const Surface* surface, std::int32_t x, std::int32_t y);
    // The entry's "refx" and "refy" into cell, and the height-map value of
    // that cell: the reference height of tubes and ground-plan sites.
    static std::int32_t ReadReference(DescriptionReader& reader, const Surface* surface, SOB_TerrainReference& cell);
    // The four corner normals of the cell under (x, y) turned up and
    // normalised again: a structure's darkening undone (nothing without a
    // floor).
    static void RestoreLight(Surface* surface, float x, float y);
    // The surface's height step (world units per height-map value); 1
    // without a floor.
    static float HeightStep(const Surface* surface);
};

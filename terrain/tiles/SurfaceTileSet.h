// The textures of the sea floor. Every map cell shows one square tile
// picture, chosen from 64 tile slots by the cell's byte in the Mapping map
// and turned into one of 8 orientations (four quarter turns, each also
// mirrored) by its byte in the Direction map.
//
// No geometry exists per cell: the set holds 24 textured patches (per
// orientation the quad of a cell and its two triangles A and B), whose
// texture coordinates PreparePatch retargets to a slot right before the
// renderer draws a polygon of a cell. For the cell with lowest corner
// (x, y) the quad's corners are c0 = (x+1, y+1), c1 = (x+1, y), c2 = (x, y),
// c3 = (x, y+1); triangle A is (c0, c1, c3), triangle B (c2, c3, c1).
//
// The tile pictures are quarters of 256 x 256 texture blocks: four
// consecutive slots share one tile name, slot s showing quarter s mod 4. In
// the reduced-memory setting (the texture transformations of
// texture\assign0.txt) tiles are 64-texel squares of shared blocks.
//
// Slot textures and shading tables belong to the render context's
// collections. A slot that was never loaded (52-63, and 36-51 for a patch
// combination other than 0, 1 and 2) holds the empty tile: no texture, so
// its polygons draw nothing (the original left such slots undefined). A
// Mapping byte above 63 selects the empty tile as well, and Direction bytes
// count modulo 8.
#pragma once

#include "engine3d/math/SOB_TerrainReference.h"
#include "engine3d/texture/Texture_3D.h"

#include <array>
#include <cstdint>
#include <memory>

class PatchPatt_3D;
class ShadeTable_3D;

class SurfaceTileSet {
public:
    static constexpr int32_t kSlots = 64;
    static constexpr int32_t kOrientations = 8;
    // The two texture coordinates of the tile meshes (16.16 texels):
    // 1/128 texel and 128 - 1/128 texels.
    static constexpr int32_t kLow = 512;
    static constexpr int32_t kHigh = 0x7FFE00;
    enum Kind { TriangleA = 0, TriangleB = 1, Quad = 2 };

    // The 24 patches with their base coordinates, zeroed maps of 256 x 256,
    // the slots loaded for the patch combination (slots 0-35, then 36-51
    // by the combination).
    explicit SurfaceTileSet(int32_t patchComb);
    // The patches (each with its corners and mapping) and the maps; the
    // slot textures and tables stay in their collections.
    ~SurfaceTileSet();
    SurfaceTileSet(const SurfaceTileSet&) = delete;
    SurfaceTileSet& operator=(const SurfaceTileSet&) = delete;

    // The tile name of a slot for a patch combination; null for a slot that
    // is never loaded.
    static const char* TileName(int32_t slot, int32_t patchComb);

    // The Mapping and Direction maps from two stored (untagged) Texture_3D
    // records. A file that cannot be opened ends the program with the file
    // layer's open error; one that cannot be read (cut short, or not a
    // texture record) with the size error naming it.
    void LoadMaps(const char* mappingName, const char* directionName);
    // The slot's texture, shading table and texel offsets for the tile name.
    void LoadSlot(int32_t slot, const char* tileName);
    // The patch of the kind (0 triangle A, 1 triangle B, 2 or more the quad)
    // and orientation (modulo 8), its mapping retargeted to the slot (any
    // value outside 0..63 is the empty tile).
    PatchPatt_3D* PreparePatch(int32_t slot, int32_t orientation, int32_t kind);

    Texture_3D& MappingMap() { return mapping_; }
    Texture_3D& DirectionMap() { return direction_; }
    const Texture_3D& MappingMap() const { return mapping_; }
    const Texture_3D& DirectionMap() const { return direction_; }
    // The Mapping and Direction bytes of map cell (x, y), wrapped.
    uint8_t SlotAt(int32_t x, int32_t y) const;
    uint8_t OrientationAt(int32_t x, int32_t y) const;

    Texture_3D* SlotTexture(int32_t slot) const { return textures_[static_cast<size_t>(slot)]; }
    ShadeTable_3D* SlotShadeTable(int32_t slot) const { return shadeTables_[static_cast<size_t>(slot)]; }
    const SOB_TerrainReference& SlotOffset(int32_t slot) const { return offsets_[static_cast<size_t>(slot)]; }
    PatchPatt_3D* Patch(int32_t kind, int32_t orientation) const;

private:
    Texture_3D direction_;
    Texture_3D mapping_;
    std::array<ShadeTable_3D*, kSlots> shadeTables_{};
    std::array<Texture_3D*, kSlots> textures_{};
    std::array<SOB_TerrainReference, kSlots> offsets_;
    std::array<std::unique_ptr<PatchPatt_3D>, kOrientations> triangleA_;
    std::array<std::unique_ptr<PatchPatt_3D>, kOrientations> quad_;
    std::array<std::unique_ptr<PatchPatt_3D>, kOrientations> triangleB_;
};

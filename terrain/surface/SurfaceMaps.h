// The three byte maps of the sea floor, each a square Texture_3D used as a
// plain byte array and addressed with its side's mask, so that every
// coordinate wraps (negative ones included): (-1, -1) is (255, 255) of a
// 256 x 256 map and (256, 3) is (0, 3).
//
// - height map: the height byte H(x, y) of grid vertex (x, y);
// - fold map: F(x, y) of cell (x, y), 1 when the two triangles of the cell
//   do not lie in one plane (within a tolerance), so that the renderer must
//   draw the cell as two triangles; 0 when it may draw one quadrilateral;
// - radar shade map: H >> 2 (0..63) for the voxel radar; the water currents
//   overwrite their cells with 65 (slow) or 66 (fast).
//
// Cell (x, y) is the square between the vertices (x, y), (x+1, y), (x, y+1)
// and (x+1, y+1); its triangles are always split along the diagonal from
// (x+1, y) to (x, y+1).
#pragma once

#include "engine3d/texture/Texture_3D.h"

#include <cstdint>

class SurfaceMaps {
public:
    // The tolerance every caller of the fold flag passes.
    static constexpr float kFoldThreshold = 0.00015f;

    // Three maps without texels.
    SurfaceMaps();
    ~SurfaceMaps();
    SurfaceMaps(const SurfaceMaps&) = delete;
    SurfaceMaps& operator=(const SurfaceMaps&) = delete;

    // The maps of a height picture (an 8-bit PCX found through the search
    // path): its top-left 2^n x 2^n pixels are the heights, row y of the
    // picture map row y; the shade map is every height >> 2; every fold flag
    // is computed. A picture that cannot be opened ends the program with the
    // file layer's size error; so does a picture that cannot be read or is
    // smaller than 2^n x 2^n (the heights would otherwise be read from past
    // the picture), naming the file.
    void BuildFromHeightPicture(const char* name, int exponent);
    // Zeroed maps of side 2^n (for maps built in memory).
    void Allocate(int exponent);
    // The heights from side x side bytes, row after row (y outer); the shade
    // map and the fold flags follow from them.
    void SetHeights(const uint8_t* heights);

    // F(x, y) from the four corner heights with unit cell spacing:
    // N1 = normalise(h01 - h11, h10 - h11, 1) of the upper triangle,
    // N2 = normalise(h00 - h10, h00 - h01, 1) of the lower one;
    // F := 1 when N1 . N2 < 1 - threshold.
    void UpdateFoldFlag(int32_t x, int32_t y, float threshold);
    // Every cell of the fold map, y outer, x inner.
    void UpdateAllFoldFlags(float threshold);

    Texture_3D& Height() { return height_; }
    Texture_3D& Fold() { return fold_; }
    Texture_3D& Shade() { return shade_; }
    const Texture_3D& Height() const { return height_; }
    const Texture_3D& Fold() const { return fold_; }
    const Texture_3D& Shade() const { return shade_; }

    // The byte of (x, y) in a map, wrapped by the map's mask.
    static uint8_t& At(Texture_3D& map, int32_t x, int32_t y)
    {
        return map.Texels()[((static_cast<uint32_t>(y) & map.SideMask()) << map.SideExponent()) +
                            (static_cast<uint32_t>(x) & map.SideMask())];
    }
    static uint8_t At(const Texture_3D& map, int32_t x, int32_t y)
    {
        return map.Texels()[((static_cast<uint32_t>(y) & map.SideMask()) << map.SideExponent()) +
                            (static_cast<uint32_t>(x) & map.SideMask())];
    }

private:
    Texture_3D height_;
    Texture_3D fold_;
    Texture_3D shade_;
};

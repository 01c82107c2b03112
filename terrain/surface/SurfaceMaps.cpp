#include "terrain/surface/SurfaceMaps.h"

#include "base/files/File.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/PcxPicture.h"
#include "engine3d/math/Vector.h"

SurfaceMaps::SurfaceMaps() = default;

SurfaceMaps::~SurfaceMaps() = default;

void SurfaceMaps::Allocate(int exponent)
{
    height_.SetSize(exponent);
    fold_.SetSize(exponent);
    shade_.SetSize(exponent);
}

void SurfaceMaps::SetHeights(const uint8_t* heights)
{
    const uint32_t count = height_.Side() * height_.Side();
    uint8_t* height = height_.Texels();
    uint8_t* shade = shade_.Texels();
    for (uint32_t i = 0; i < count; ++i) {
        height[i] = heights[i];
        shade[i] = static_cast<uint8_t>(heights[i] >> 2);
    }
    UpdateAllFoldFlags(kFoldThreshold);
}

void SurfaceMaps::BuildFromHeightPicture(const char* name, int exponent)
{
    PcxPicture picture;
    // LoadFile asks for the size first, so a missing picture ends the program
    // with the size error. The original then copied the top-left square
    // whatever the picture's size; a picture that is refused or smaller than
    // the square is the same size error here, so that no height is read from
    // past the picture.
    const int loaded = picture.LoadFile(name);
    const int32_t side = int32_t{1} << exponent;
    const PixelBuffer* pixels = picture.GetBuffer();
    if (loaded != 1 || pixels == nullptr || picture.Width() < side || picture.Height() < side)
        File::FatalUnusable(File::Error::Size, name);
    Allocate(exponent);
    height_.CreateFromPixels(pixels->Pixels(), pixels->Width(), picture.Width(), picture.Height(), 0, 0, exponent);
    const uint32_t count = shade_.Side() * shade_.Side();
    const uint8_t* height = height_.Texels();
    uint8_t* shade = shade_.Texels();
    for (uint32_t i = 0; i < count; ++i)
        shade[i] = static_cast<uint8_t>(height[i] >> 2);
    UpdateAllFoldFlags(kFoldThreshold);
}

namespace {

// The fold flag of a cell from its corner heights (see UpdateFoldFlag).
uint8_t FoldFlag(float h00, float h10, float h01, float h11, float threshold)
{
    // The normals of the two triangles on raw height bytes with unit cell
    // spacing: the scale does not enter.
    Vector upper(h01 - h11, h10 - h11, 1.0f);
    Vector lower(h00 - h10, h00 - h01, 1.0f);
    upper.Normalize();
    lower.Normalize();
    return Dot(upper, lower) < 1.0f - threshold ? 1 : 0;
}

} // namespace

void SurfaceMaps::UpdateFoldFlag(int32_t x, int32_t y, float threshold)
{
    At(fold_, x, y) = FoldFlag(At(height_, x, y), At(height_, x + 1, y), At(height_, x, y + 1),
                               At(height_, x + 1, y + 1), threshold);
}

void SurfaceMaps::UpdateAllFoldFlags(float threshold)
{
    // Row by row with both rows' bytes at hand (the corners of cell (x, y)
    // are its own vertex, the next one east and the two north of them,
    // wrapped): UpdateFoldFlag's arithmetic without looking up and wrapping
    // four coordinates per cell.
    const int32_t side = static_cast<int32_t>(fold_.Side());
    if (height_.Side() != fold_.Side()) {
        // Maps of two sizes (only ever made by hand): cell by cell.
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
                UpdateFoldFlag(x, y, threshold);
        return;
    }
    const uint32_t mask = height_.SideMask();
    const uint8_t* heights = height_.Texels();
    uint8_t* fold = fold_.Texels();
    for (int32_t y = 0; y < side; ++y) {
        const uint8_t* row = heights + static_cast<size_t>(y) * static_cast<size_t>(side);
        const uint8_t* north = heights + static_cast<size_t>((static_cast<uint32_t>(y + 1) & mask) * height_.Side());
        uint8_t* flags = fold + static_cast<size_t>(y) * static_cast<size_t>(side);
        for (int32_t x = 0; x < side; ++x) {
            const uint32_t east = static_cast<uint32_t>(x + 1) & mask;
            flags[x] = FoldFlag(row[x], row[east], north[x], north[east], threshold);
        }
    }
}

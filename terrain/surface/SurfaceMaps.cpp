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
    for (uint32_t i = 0; i < count; ++i) {
        height_.Texels()[i] = heights[i];
        shade_.Texels()[i] = static_cast<uint8_t>(heights[i] >> 2);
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
        File::Fatal(File::Error::Size, name, 0);
    Allocate(exponent);
    height_.CreateFromPixels(pixels->Pixels(), pixels->Width(), picture.Width(), picture.Height(), 0, 0, exponent);
    const uint32_t count = shade_.Side() * shade_.Side();
    for (uint32_t i = 0; i < count; ++i)
        shade_.Texels()[i] = static_cast<uint8_t>(height_.Texels()[i] >> 2);
    UpdateAllFoldFlags(kFoldThreshold);
}

void SurfaceMaps::UpdateFoldFlag(int32_t x, int32_t y, float threshold)
{
    const float h00 = At(height_, x, y);
    const float h10 = At(height_, x + 1, y);
    const float h01 = At(height_, x, y + 1);
    const float h11 = At(height_, x + 1, y + 1);
    // The normals of the two triangles on raw height bytes with unit cell
    // spacing: the scale does not enter.
    Vector upper(h01 - h11, h10 - h11, 1.0f);
    Vector lower(h00 - h10, h00 - h01, 1.0f);
    upper.Normalize();
    lower.Normalize();
    At(fold_, x, y) = Dot(upper, lower) < 1.0f - threshold ? 1 : 0;
}

void SurfaceMaps::UpdateAllFoldFlags(float threshold)
{
    const int32_t side = static_cast<int32_t>(fold_.Side());
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
            UpdateFoldFlag(x, y, threshold);
}

// Drawing surfaces for the rasteriser tests: pixel memory pre-filled with a
// sentinel, a coverage mask, textures whose texel is its column (or row), and
// shading tables whose 16-bit entry (L, c) is (L << 8) | c, so that every
// pixel shows which texel and which light level it took.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "display/canvas/SpanMask.h"
#include "engine3d/math/Random.h"
#include "engine3d/raster/RasterState.h"
#include "engine3d/raster/ScreenPoint.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/Texture_3D.h"

namespace rastertest {

constexpr uint16_t kSentinel16 = 0xBEEF;
constexpr uint8_t kSentinel8 = 0xEE;

// A surface of bytesPerPixel x width bytes per line and `lines` lines,
// addressed as width x height (lines may be more, for half-height drawing).
class Surface {
public:
    Surface(int bytesPerPixel, int32_t width, int32_t height, int32_t lines = -1)
        : bpp_(bytesPerPixel), width_(width), lines_(lines < 0 ? height : lines),
          memory_(static_cast<size_t>(bytesPerPixel * width * lines_)), mask_(width, lines_)
    {
        Clear();
        surface_ = PackedRasterSurface(memory_.data(), bytesPerPixel, width, height, &mask_);
        surface_.rows = lines_;  // the buffer may hold more lines than the clip height
    }

    void Clear()
    {
        for (int32_t i = 0; i < width_ * lines_; ++i) {
            if (bpp_ == 2) {
                memory_[2 * i] = kSentinel16 & 0xFF;
                memory_[2 * i + 1] = kSentinel16 >> 8;
            } else {
                memory_[i] = kSentinel8;
            }
        }
    }

    uint32_t At(int32_t x, int32_t y) const
    {
        const uint8_t* p = memory_.data() + static_cast<size_t>(y) * bpp_ * width_ + bpp_ * x;
        return bpp_ == 2 ? static_cast<uint32_t>(p[0] | p[1] << 8) : p[0];
    }
    bool Untouched(int32_t x, int32_t y) const { return At(x, y) == (bpp_ == 2 ? kSentinel16 : kSentinel8); }
    // Columns of line y that differ from the sentinel, as [first, last] pairs.
    std::vector<std::pair<int32_t, int32_t>> Runs(int32_t y) const
    {
        std::vector<std::pair<int32_t, int32_t>> runs;
        for (int32_t x = 0; x < width_; ++x) {
            if (Untouched(x, y))
                continue;
            if (!runs.empty() && runs.back().second == x - 1)
                runs.back().second = x;
            else
                runs.push_back({x, x});
        }
        return runs;
    }
    int32_t TouchedCount() const
    {
        int32_t n = 0;
        for (int32_t y = 0; y < lines_; ++y)
            for (int32_t x = 0; x < width_; ++x)
                n += Untouched(x, y) ? 0 : 1;
        return n;
    }
    std::vector<uint8_t> Bytes() const { return memory_; }
    const RasterSurface& Raster() const { return surface_; }
    RasterSurface& Raster() { return surface_; }
    SpanMask& Mask() { return mask_; }

private:
    int bpp_;
    int32_t width_;
    int32_t lines_;
    std::vector<uint8_t> memory_;
    SpanMask mask_;
    RasterSurface surface_;
};

// A 256 x 256 texture with texel (x, y) = pattern(x, y).
template <class Pattern>
std::unique_ptr<Texture_3D> MakeTexture(Pattern pattern)
{
    auto t = std::make_unique<Texture_3D>(8);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            t->Texels()[y * 256 + x] = static_cast<uint8_t>(pattern(x, y));
    return t;
}

// A 16-bit table whose entry (L, c) is (L << 8) | c.
inline std::unique_ptr<ShadeTable_3D> MakeLevelTable16()
{
    auto t = std::make_unique<ShadeTable_3D>(2, new Palette());
    for (int level = 0; level < 32; ++level)
        for (int c = 0; c < 256; ++c) {
            const uint16_t e = static_cast<uint16_t>(level << 8 | c);
            t->LevelData()[level * 512 + 2 * c] = e & 0xFF;
            t->LevelData()[level * 512 + 2 * c + 1] = e >> 8;
        }
    return t;
}

// An 8-bit table whose entry (L, c) is (c + L) & 255.
inline std::unique_ptr<ShadeTable_3D> MakeLevelTable8()
{
    auto t = std::make_unique<ShadeTable_3D>(0, new Palette());
    for (int level = 0; level < 32; ++level)
        for (int c = 0; c < 256; ++c)
            t->LevelData()[level * 256 + c] = static_cast<uint8_t>(c + level);
    return t;
}

// The raster state as the running program has it: InitRaster, then the
// render context's edge biases 0xFFFF and 0.
inline void ResetRaster()
{
    InitRaster();
    SetRasterEdgeBias(0xFFFF, 0x0000);
    SetRasterHalfHeight(0);
    SetSpanHalfHeight(0);
    SetRasterTextureMode(1);
    SetRasterShadeTables(nullptr, nullptr, nullptr);
}

// A polygon's corners as points 0..n-1.
struct Polygon {
    std::vector<ScreenPoint> points;
    std::vector<RasterCorner> corners;

    Polygon(std::initializer_list<std::pair<int32_t, int32_t>> xy)
    {
        for (auto [x, y] : xy) {
            ScreenPoint p;
            p.x = x;
            p.y = y;
            RasterCorner c;
            c.vertex = static_cast<int32_t>(points.size());
            points.push_back(p);
            corners.push_back(c);
        }
    }
    int32_t Count() const { return static_cast<int32_t>(points.size()); }
};

// The 64-bit FNV-1a hash of a picture's bytes, for pinning scenes.
inline uint64_t Fnv1a(const std::vector<uint8_t>& bytes)
{
    uint64_t h = 0xCBF29CE484222325ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001B3ull;
    }
    return h;
}

// A number in lo..hi from the system's generator.
inline int32_t Between(int32_t lo, int32_t hi)
{
    return lo + Rand() % (hi - lo + 1);
}

// A fixed-point value: a whole part drawn in lo..hi shifted up by `shift`,
// then a drawn low part times `lowScale` or'ed in. The two draws are
// separate statements, so that every compiler makes them in this order (the
// operands of | are evaluated in an order the language leaves open).
inline int32_t DrawFixed(int32_t lo, int32_t hi, int shift, int32_t lowScale)
{
    const int32_t high = Between(lo, hi);
    return high << shift | Rand() * lowScale;
}

} // namespace rastertest

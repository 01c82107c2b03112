// Half-height drawing (polygon line y on row 2y, coverage row 2y) through
// every family of the fixed-point drawers, on ordinary surfaces whose buffer
// and coverage mask end at the clip height: each line whose doubled row
// exists is drawn exactly as the same polygon's line y drawn at full height;
// the lines whose row lies past the end are skipped, and nothing is written
// outside the buffer (the buffers are allocated to the byte, so the
// sanitizers see any stray write).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine3d/raster/ColourPolygon.h"
#include "engine3d/raster/DrawPolygon.h"
#include "tests/engine3d/support/RasterFixture.h"

using namespace rastertest;

namespace {

constexpr int32_t kWidth = 40;

struct Family {
    const char* name;
    bool textured;     // DrawPolygon (16-bit) or the untextured drawers (8-bit)
    int textureMode;   // 1 front to back, 0 painter's order
    int shadingMode;   // 2 gouraud
    int kind;          // 4: texel 0 transparent
};

const Family kFamilies[] = {
    {"textured flat", true, 1, 1, 0},
    {"textured gouraud", true, 1, 2, 0},
    {"textured transparent", true, 1, 1, 4},
    {"painter's", true, 0, 1, 0},
    {"painter's transparent", true, 0, 2, 4},
    {"untextured flat", false, 1, 1, 0},
    {"untextured gouraud", false, 1, 2, 0},
};

struct Shape {
    const char* name;
    Polygon polygon;
};

// Clockwise on the screen. On a surface of 30 (31) rows, half height keeps
// lines 0..14 (0..15).
const Shape kShapes[] = {
    {"upper half", Polygon{{8, 2}, {25, 3}, {33, 9}, {20, 13}, {4, 10}}},
    {"reaching past the end", Polygon{{5, 4}, {30, 8}, {26, 28}, {3, 22}}},
    {"clipped at the left and the bottom", Polygon{{-5, 10}, {20, 5}, {35, 40}, {0, 35}}},
    {"lower half", Polygon{{10, 17}, {25, 18}, {18, 27}}},
};

class HalfHeight : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRaster();
        texture = MakeTexture([](int x, int y) { return (x * 3 + y * 5 + (x ^ y)) & 255; });
        holes = MakeTexture([](int x, int y) { return (x / 3 + y / 5) % 3 == 0 ? 0 : (x ^ (y * 3)) & 255; });
        table16 = MakeLevelTable16();
        table8 = MakeLevelTable8();
        SetRasterShadeTables(table8.get(), nullptr, nullptr);
        SetRasterColourMode(0);
    }
    void TearDown() override { SetRasterHalfHeight(0); }

    int Draw(const Family& f, Surface& s, const Polygon& p)
    {
        SetRasterTextureMode(f.textureMode);
        SetRasterShadingMode(f.shadingMode);
        const int n = p.Count();
        std::vector<RasterCorner> corners = p.corners;
        for (int i = 0; i < n; ++i)
            corners[i].light = (3 + 9 * i) << 16 | (i * 0x3A5B & 0xFFFF);
        if (!f.textured) {
            ColourCornerBlock block;
            block.colour = 60;
            block.flatLight = 5 << 16;
            block.corners = corners;
            return f.shadingMode == 2 ? DrawGouraudPolygon(s.Raster(), block, p.points.data(), n)
                                      : DrawFlatPolygon(s.Raster(), block, p.points.data(), n);
        }
        tb.texture = f.kind == 4 ? holes.get() : texture.get();
        tb.shadeTable = table16.get();
        tb.kind = f.kind;
        tb.pairs.clear();
        for (int i = 0; i < n; ++i)
            tb.pairs.push_back({(17 + 41 * i) << 16 | 0x1234 * i, (5 + 29 * i) << 16 | 0x4321 * i});
        CornerBlock block;
        block.textureBlock = &tb;
        block.flatLight = 9 << 16;
        block.corners = corners;
        return DrawPolygon(s.Raster(), block, p.points.data(), n);
    }

    std::unique_ptr<Texture_3D> texture, holes;
    std::unique_ptr<ShadeTable_3D> table16, table8;
    TextureBlock tb;
};

std::vector<uint8_t> RowBytes(const Surface& s, int bytesPerPixel, int32_t row)
{
    const std::vector<uint8_t> all = s.Bytes();
    const size_t size = static_cast<size_t>(bytesPerPixel) * kWidth;
    return std::vector<uint8_t>(all.begin() + static_cast<ptrdiff_t>(size * row),
                                all.begin() + static_cast<ptrdiff_t>(size * (row + 1)));
}

std::vector<int32_t> MaskRow(Surface& s, int32_t row)
{
    const int32_t* cells = s.Mask().Row(row);
    return std::vector<int32_t>(cells, cells + s.Mask().RowCells());
}

// Covers a few pixels of the coverage row, differently on every line.
void CoverSome(Surface& s, int32_t row, int32_t line)
{
    int32_t list[kWidth + 2];
    s.Mask().CoverLine(row, list, (line * 7) % 30, 4 + line % 5, true);
}

} // namespace

TEST_F(HalfHeight, DoubledRowsMatchTheFullHeightLines)
{
    for (const int32_t height : {30, 31}) {
        const int32_t keptLines = (height + 1) / 2;  // lines y with 2y < height
        for (const Family& f : kFamilies) {
            for (const Shape& shape : kShapes) {
                SCOPED_TRACE(testing::Message() << f.name << ", " << shape.name << ", height " << height);
                const int bpp = f.textured ? 2 : 1;
                Surface full(bpp, kWidth, height);
                Surface half(bpp, kWidth, height);
                Surface open(bpp, kWidth, height);
                // The same coverage on full-height line y and on row 2y.
                for (int32_t y = 0; y < keptLines; ++y) {
                    CoverSome(full, y, y);
                    CoverSome(half, 2 * y, y);
                }
                SetRasterHalfHeight(0);
                const int fullResult = Draw(f, full, shape.polygon);
                SetRasterHalfHeight(1);
                EXPECT_EQ(Draw(f, half, shape.polygon), fullResult);
                EXPECT_EQ(fullResult, 1);

                int32_t drawnRows = 0;
                for (int32_t row = 0; row < height; ++row) {
                    if (row % 2 == 0) {
                        EXPECT_EQ(RowBytes(half, bpp, row), RowBytes(full, bpp, row / 2)) << "row " << row;
                        EXPECT_EQ(MaskRow(half, row), MaskRow(full, row / 2)) << "row " << row;
                        drawnRows += half.Runs(row).empty() ? 0 : 1;
                    } else {
                        EXPECT_TRUE(half.Runs(row).empty()) << "row " << row;
                        EXPECT_EQ(MaskRow(half, row), MaskRow(open, row)) << "row " << row;
                    }
                }
                // The lines that keep a row are drawn there; a polygon below
                // them draws nothing and still answers 1.
                if (shape.polygon.points[0].y < keptLines)
                    EXPECT_GT(drawnRows, 4);
                else
                    EXPECT_EQ(half.TouchedCount(), 0);
            }
        }
    }
}

TEST_F(HalfHeight, TheBufferAndTheMaskLimitTheRows)
{
    // A buffer of 50 lines under a clip height of 30: lines up to 24 (row 48)
    // are drawn, the rest skipped. With a coverage mask of only 21 rows, the
    // front-to-back families stop at line 10 (row 20); the painter's families
    // read no mask and go on to the buffer's end.
    const Polygon tall{{5, 2}, {30, 3}, {28, 29}, {6, 29}};
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        const int bpp = f.textured ? 2 : 1;
        for (const int32_t maskRows : {50, 21}) {
            Surface s(bpp, kWidth, 30, 50);
            SpanMask mask(kWidth, maskRows);
            s.Raster().mask = &mask;
            SetRasterHalfHeight(1);
            EXPECT_EQ(Draw(f, s, tall), 1);
            const int32_t lastRow = maskRows == 50 || f.textureMode == 0 ? 48 : 20;
            for (int32_t row = 0; row < 50; ++row) {
                const bool drawn = row % 2 == 0 && row >= 4 && row <= lastRow;
                EXPECT_EQ(s.Runs(row).empty(), !drawn) << "mask rows " << maskRows << ", row " << row;
            }
        }
    }
}

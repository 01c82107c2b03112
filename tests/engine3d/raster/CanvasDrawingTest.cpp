// One frame's coverage cycle on real canvases: a mask picture compiled into
// its restore routine, a polygon drawn front to back on a 16-bit canvas with
// the mask attached, the open pixels filled, the chain restored; and the
// 8-bit drawers, textures from bitmaps and shading tables from pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/SpanMask.h"
#include "display/images/PcxPicture.h"
#include "display/images/ResourceLibrary.h"
#include "engine3d/raster/ColourPolygon.h"
#include "engine3d/raster/DrawPolygon.h"
#include "engine3d/raster/RasterLine.h"
#include "tests/engine3d/support/RasterFixture.h"
#include "tests/support/MachineTest.h"

using namespace rastertest;

namespace {

class CanvasDrawing : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        testsupport::MachineTest::SetUp();
        ResetRaster();
    }
    void TearDown() override
    {
        DestroyResourceLibraries();
        testsupport::MachineTest::TearDown();
    }
};

uint16_t Pixel16(const PixelBuffer& b, int x, int y)
{
    const uint8_t* p = b.Pixels() + y * b.Width() + 2 * x;
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

} // namespace

TEST_F(CanvasDrawing, FrontToBackFrameOnACanvasWithItsMask)
{
    // The view: 40 x 20 pixels at line 5 of a 16-bit buffer of 30 lines.
    PixelBuffer screen(80, 30);
    std::memset(screen.Pixels(), 0, 80 * 30);
    Canvas view(&screen, 0, 5, 40, 20);
    // The mask picture: columns 30.. covered (the cockpit), the rest open.
    PixelBuffer maskPixels(40, 20);
    std::memset(maskPixels.Pixels(), 0, 40 * 20);
    for (int y = 0; y < 20; ++y)
        std::memset(maskPixels.Pixels() + y * 40 + 30, 1, 10);
    Canvas maskCanvas(&maskPixels);
    auto* mask = new SpanMask(40, 20);
    view.SetAttachment(mask);
    const MaskSpanCode code = mask->Compile(maskCanvas);
    EXPECT_EQ(code.Size(), mask->CodeSize(maskCanvas));
    ASSERT_EQ(MaskSpanCode::Run(code, *mask), 1);

    auto texture = MakeTexture([](int x, int) { return x; });
    auto table = MakeLevelTable16();
    TextureBlock tb;
    tb.texture = texture.get();
    tb.shadeTable = table.get();
    tb.pairs = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    const Polygon square{{20, 2}, {35, 2}, {35, 10}, {20, 10}};
    CornerBlock block;
    block.textureBlock = &tb;
    block.flatLight = 7 << 16;
    block.corners = square.corners;
    ASSERT_EQ(DrawPolygon(view, block, square.points.data(), square.Count()), 1);
    // Drawn up to the covered columns only, at buffer line 5 + y.
    EXPECT_EQ(Pixel16(screen, 20, 7), 7u << 8);
    EXPECT_EQ(Pixel16(screen, 29, 7), 7u << 8);
    EXPECT_EQ(Pixel16(screen, 30, 7), 0u);
    EXPECT_EQ(Pixel16(screen, 19, 7), 0u);

    // The background fill paints the open pixels left, not the polygon's.
    mask->Fill(view, 1, 0x1234);
    EXPECT_EQ(Pixel16(screen, 20, 7), 7u << 8);
    EXPECT_EQ(Pixel16(screen, 0, 5), 0x1234u);
    EXPECT_EQ(Pixel16(screen, 29, 24), 0x1234u);
    EXPECT_EQ(Pixel16(screen, 30, 10), 0u);
    EXPECT_EQ(Pixel16(screen, 0, 4), 0u);
    EXPECT_EQ(Pixel16(screen, 0, 25), 0u);

    // Restored for the next frame: the same polygon draws again.
    ASSERT_EQ(MaskSpanCode::Run(code, *mask), 1);
    block.flatLight = 9 << 16;
    ASSERT_EQ(DrawPolygon(view, block, square.points.data(), square.Count()), 1);
    EXPECT_EQ(Pixel16(screen, 25, 10), 9u << 8);

    // Half height: line y on row 2y of the view. The mask's 20 rows end the
    // drawing although the buffer goes on below the view: lines 2..9 land on
    // rows 4..18, line 10 (row 20) is skipped. The cockpit columns stay
    // covered.
    ASSERT_EQ(MaskSpanCode::Run(code, *mask), 1);
    std::memset(screen.Pixels(), 0, 80 * 30);
    SetRasterHalfHeight(1);
    EXPECT_EQ(DrawPolygon(view, block, square.points.data(), square.Count()), 1);
    for (int row = 0; row < 25; ++row) {
        const bool drawn = row % 2 == 0 && row >= 4 && row <= 18;
        EXPECT_EQ(Pixel16(screen, 25, 5 + row), drawn ? 9u << 8 : 0u) << row;
        EXPECT_EQ(Pixel16(screen, 30, 5 + row), 0u) << row;
    }
    SetRasterHalfHeight(0);
}

TEST_F(CanvasDrawing, EightBitDrawersOnACanvas)
{
    auto table8 = MakeLevelTable8();
    SetRasterShadeTables(table8.get(), nullptr, nullptr);
    SetRasterShadingMode(1);
    PixelBuffer buffer(32, 16);
    std::memset(buffer.Pixels(), 0, 32 * 16);
    Canvas canvas(&buffer);
    canvas.SetAttachment(new SpanMask(32, 16));
    const Polygon triangle{{4, 2}, {12, 2}, {4, 10}};
    ColourCornerBlock block;
    block.colour = 40;
    block.flatLight = 2 << 16;
    block.corners = triangle.corners;
    EXPECT_EQ(DrawFlatPolygon(canvas, block, triangle.points.data(), 3), 1);
    EXPECT_EQ(buffer.Pixels()[2 * 32 + 4], 42);
    EXPECT_EQ(buffer.Pixels()[2 * 32 + 12], 42);
    LineRecord line;
    line.colour = 5;
    line.x0 = 0;
    line.y0 = 15;
    line.x1 = 31;
    line.y1 = 15;
    EXPECT_EQ(RasterLine(canvas, line), 1);
    EXPECT_EQ(buffer.Pixels()[15 * 32 + 31], 5);  // row 0 of the table (light 0)
}

TEST_F(CanvasDrawing, TextureFromABitmap)
{
    PixelBuffer bitmap(300, 260);
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 300; ++x)
            bitmap.Pixels()[y * 300 + x] = static_cast<uint8_t>(x + 3 * y);
    Texture_3D texture(bitmap, 10, 2, 8);
    EXPECT_TRUE(texture.IsDrawable());
    // Row r of the texture is bitmap line 2 + r, one pitch (300) further each.
    EXPECT_EQ(texture.Texel(0, 0), static_cast<uint8_t>(10 + 6));
    EXPECT_EQ(texture.Texel(5, 200), static_cast<uint8_t>(15 + 3 * 202));
    Texture_3D past;
    EXPECT_EQ(past.CreateFromBitmap(bitmap, 100, 10, 8), 0);
    EXPECT_EQ(past.Texel(199, 0), static_cast<uint8_t>(299 + 30));
    EXPECT_EQ(past.Texel(200, 0), 0);
}

TEST_F(CanvasDrawing, ShadingLevelsFollowACurveInAPicture)
{
    // A 12 x 10 picture: row 0 frame colour 5 up to x = 9, then 7 (graph
    // width 10 - 2 = 8); column 0 frame colour up to y = 7, then the
    // background 9 (graph height 8 - 2 = 6). Graph column x has its curve at
    // row min(x, 6), so column x gives the value (6 - (min(x, 6) - 1)) / 6.
    auto* pixels = new PixelBuffer(12, 10);
    std::memset(pixels->Pixels(), 9, 120);
    for (int x = 0; x < 10; ++x)
        pixels->Pixels()[x] = 5;
    pixels->Pixels()[10] = 7;
    for (int y = 0; y < 8; ++y)
        pixels->Pixels()[y * 12] = 5;
    for (int x = 1; x <= 8; ++x)
        pixels->Pixels()[std::min(x, 6) * 12 + x] = 3;
    PcxPicture picture;
    picture.Adopt(pixels, new Palette());
    ASSERT_EQ(picture.SaveFile("curve.pcx"), 1);

    auto* palette = new Palette();
    palette->SetColour(1, 128, 64, 255);
    ShadeTable_3D table(2, palette);
    table.BuildFromPicture(0.0f, 0.0f, 0.0f, "curve.pcx", 1.0f);
    // 32 / 8 = 4 ramp entries per column: levels 0..3 take column 1 (value 1),
    // levels 28..31 column 8 (value 1/6).
    EXPECT_EQ(table.Entry(0, 1), table.PackColour(0.5f, 0.25f, 255.0f / 256));
    EXPECT_EQ(table.Entry(4, 1), table.PackColour(0.5f * 5 / 6, 0.25f * 5 / 6, 255.0f / 256 * 5 / 6));
    EXPECT_EQ(table.Entry(31, 1), table.PackColour(0.5f / 6, 0.25f / 6, 255.0f / 256 / 6));
    EXPECT_EQ(table.Entry(31, 0), 0);

    // A picture without a graph leaves the table as it was.
    auto* flat = new PixelBuffer(4, 4);
    std::memset(flat->Pixels(), 5, 16);
    PcxPicture none;
    none.Adopt(flat, new Palette());
    ASSERT_EQ(none.SaveFile("flat.pcx"), 1);
    const int32_t before = table.Entry(31, 1);
    table.BuildFromPicture(0.0f, 0.0f, 0.0f, "flat.pcx", 1.0f);
    EXPECT_EQ(table.Entry(31, 1), before);
}

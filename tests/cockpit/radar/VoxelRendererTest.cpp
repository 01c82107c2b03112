// The voxel radar's renderer against hand-worked figures: the geometry of a
// 64 x 48 picture over a square of 32 cells, the column drawer on small
// tables, the wrapped sampling and the markers.
#include "cockpit/radar/VoxelRenderer.h"

#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "tests/support/MachineTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class VoxelRendererTest : public testsupport::MachineTest {};

// The picture of the figures below: 64 x 48 pixels, horizon at row 8, the
// square from 0 to 32 cells ahead, the eye 16 cells behind the ship. By
// hand: S = (32 - 0.599) x 16 / 16 = 31.401; the eye Z1 = 39.401 x 16 / S =
// 20.0763; the near edge projects to rows -38.902 (picture row 46) and
// columns -30.902 .. 31.9, the far edge (48 cells from the eye) to -12.635
// (row 20) and columns -9.968 .. 10.966. So 27 rows, row 0 from column 1
// with 63 columns, row 26 from column 22 with 21 columns.
constexpr int Width = 64;
constexpr int Height = 48;
constexpr int Flight = 8;
constexpr float MinY = 0.0f;
constexpr float MaxY = 32.0f;
constexpr float Projection = 16.0f;

constexpr std::uint16_t Background = 0xFFFF;
constexpr std::uint16_t Ground = 0x1234;
constexpr std::uint16_t Marker = 0x0F0F;

struct Picture {
    PixelBuffer buffer{2 * Width, Height};
    Canvas canvas{&buffer, 0, 0, Width, Height};
    Picture() { Clear(); }
    void Clear()
    {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                Set(x, y, Background);
    }
    std::uint16_t At(int x, int y) const
    {
        const std::uint8_t* p = buffer.Pixels() + y * buffer.Width() + 2 * x;
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    void Set(int x, int y, std::uint16_t c)
    {
        std::uint8_t* p = buffer.Pixels() + y * buffer.Width() + 2 * x;
        p[0] = static_cast<std::uint8_t>(c);
        p[1] = static_cast<std::uint8_t>(c >> 8);
    }
    int Count(std::uint16_t c) const
    {
        int n = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                n += At(x, y) == c ? 1 : 0;
        return n;
    }
};

// A 16-bit shading table whose every colour is Ground.
std::unique_ptr<ShadeTable_3D> GroundShading()
{
    auto table = std::make_unique<ShadeTable_3D>(2, new Palette());
    std::uint8_t* data = table->LevelData();
    for (std::uint32_t i = 0; i + 1 < table->LevelBytes(); i += 2) {
        data[i] = Ground & 0xFF;
        data[i + 1] = Ground >> 8;
    }
    return table;
}

struct Maps {
    std::vector<std::uint8_t> height = std::vector<std::uint8_t>(256 * 256, 0);
    std::vector<std::uint8_t> shade = std::vector<std::uint8_t>(256 * 256, 0);
    void SetRowsOfY(int y0, int y1, std::uint8_t h)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = 0; x < 256; ++x)
                height[static_cast<std::size_t>((y & 255) * 256 + x)] = h;
    }
    void SetColumnsOfX(int x0, int x1, std::uint8_t h)
    {
        for (int y = 0; y < 256; ++y)
            for (int x = x0; x <= x1; ++x)
                height[static_cast<std::size_t>(y * 256 + (x & 255))] = h;
    }
};

VoxelRenderer::View ShipAt(float x, float y)
{
    VoxelRenderer::View view;
    view.x = x;
    view.y = y;
    return view;
}

TEST_F(VoxelRendererTest, GeometryOfTheSquare)
{
    Picture picture;
    VoxelRenderer renderer(&picture.canvas, MinY, MaxY, Projection, Flight);
    Maps maps;
    renderer.BuildHeightTables(maps.height.data(), maps.shade.data());
    EXPECT_NEAR(renderer.Scale(), 31.401f, 1e-3f);
    EXPECT_NEAR(renderer.EyeHeight(), 20.0763f, 1e-3f);
    ASSERT_EQ(renderer.RowCount(), 27);
    struct RowCase {
        int row, x, columns, y;
    };
    for (const RowCase& r : {RowCase{0, 1, 63, 46}, RowCase{1, 1, 63, 45}, RowCase{2, 2, 61, 44}, RowCase{26, 22, 21, 20}}) {
        EXPECT_EQ(renderer.RowX(r.row), r.x) << "row " << r.row;
        EXPECT_EQ(renderer.ColumnCount(r.row), r.columns) << "row " << r.row;
        EXPECT_EQ(renderer.RowY(r.row), r.y) << "row " << r.row;
    }
    // The near row lies at the square's near edge, the far row at its far
    // edge: bands 31 and 21 (32 x (0.99999 - 1/3)), height factors 0.2 and
    // 0.2 x 16 / 48.
    EXPECT_NEAR(renderer.RowDepth(0), 0.0f, 1e-4f);
    EXPECT_NEAR(renderer.RowDepth(26), 32.0f, 1e-3f);
    EXPECT_EQ(renderer.Band(0), 31);
    EXPECT_EQ(renderer.Band(26), 21);
    EXPECT_FLOAT_EQ(renderer.HeightFactor(0), 0.2f);
    EXPECT_NEAR(renderer.HeightFactor(26), 0.0666667f, 1e-6f);
    // Height tables: a band's table keeps its farthest row's values. Band
    // 31 ends with row 6 (2.909 cells deep, the next 3.5, band 30): byte
    // 255 lifts trunc(0.2 x 16 / 18.909 x 255) = 43 rows; band 21 is the far
    // row's alone: 17.
    EXPECT_EQ(renderer.Band(6), 31);
    EXPECT_EQ(renderer.Band(7), 30);
    EXPECT_EQ(renderer.HeightTables().Row(31)[255], 43);
    EXPECT_EQ(renderer.HeightTables().Row(21)[255], 17);
    // Coverage: the edge columns only by the near rows (rows 0 and 1 reach
    // columns 1 and 63, row 2 starts at 2 and ends at 62), the middle
    // (column 32) by all 27.
    EXPECT_EQ(renderer.Coverage(0), 2);
    EXPECT_EQ(renderer.Coverage(1), 3);
    EXPECT_EQ(renderer.Coverage(31), 27);
    EXPECT_EQ(renderer.Coverage(62), 2);
}

TEST_F(VoxelRendererTest, RowCountIsClampedToTheDrawersRows)
{
    // A picture 1000 rows high asks for more ground rows than the drawer
    // holds: 480, and no row index past them.
    PixelBuffer buffer(2 * 64, 1000);
    Canvas canvas(&buffer, 0, 0, 64, 1000);
    VoxelRenderer renderer(&canvas, 0.0f, 400.0f, 1.0f, 8);
    EXPECT_EQ(renderer.RowCount(), 480);
    Maps maps;
    maps.SetRowsOfY(0, 255, 200);
    renderer.BuildHeightTables(maps.height.data(), maps.shade.data());
    const auto shading = GroundShading();
    std::memset(buffer.Pixels(), 0, static_cast<std::size_t>(buffer.Width()) * 1000);
    renderer.Render(ShipAt(10.0f, 10.0f), 0, *shading, 0);
    for (int c = 0; c < renderer.ColumnCount(0); ++c)
        EXPECT_LE(renderer.Coverage(c), 480);
    renderer.DrawMarker(Vector(10.0f, 200.0f, 0.0f), Marker);
}

// --- the column drawer ----------------------------------------------------------

struct ColumnCase {
    const char* what;
    std::uint8_t heights[4];
    int room;
    int firstRowColour;
    // Per pixel above the bottom (0..11): the row whose colour it shows, -1
    // none, 9 the first-row colour.
    int pixels[12];
    int tops[4];
};

TEST_F(VoxelRendererTest, ColumnDrawerFrontToBack)
{
    // Height table: byte h lifts h rows; row i's colour is 0x1000 + i.
    std::uint8_t heightTable[256];
    for (int h = 0; h < 256; ++h)
        heightTable[h] = static_cast<std::uint8_t>(h);
    std::uint8_t colours[4][512] = {};
    for (int i = 0; i < 4; ++i) {
        colours[i][0] = static_cast<std::uint8_t>(i);
        colours[i][1] = 0x10;
    }
    const ColumnCase cases[] = {
        {"the nearest row only sets the start height", {3, 0, 0, 0}, 12, 0,
         {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {3, 3, 3, 3}},
        {"a first-row colour draws the nearest row", {2, 0, 0, 0}, 12, 0x0999,
         {9, 9, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {2, 2, 2, 3}},
        {"height 0 draws nothing, higher ground further on", {0, 0, 2, 0}, 12, 0,
         {-1, -1, 2, 2, 2, -1, -1, -1, -1, -1, -1, -1}, {0, 1, 4, 4}},
        {"height 0 lifts the top to its own row", {0, 0, 0, 1}, 12, 0,
         {-1, -1, -1, 3, 3, -1, -1, -1, -1, -1, -1, -1}, {0, 1, 2, 4}},
        {"samples behind higher ground write nothing", {0, 5, 2, 1}, 12, 0,
         {-1, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1, -1}, {0, 6, 6, 6}},
        {"nothing past the picture's top", {0, 9, 0, 0}, 4, 0,
         {-1, 1, 1, 1, -1, -1, -1, -1, -1, -1, -1, -1}, {0, 10, 10, 10}},
    };
    std::vector<std::uint8_t> heightMap(256 * 256, 0);
    std::vector<std::uint8_t> shadeMap(256 * 256, 0);
    for (const ColumnCase& k : cases) {
        // Cells 0..3 hold the rows' heights; the samples of the column.
        for (int i = 0; i < 4; ++i)
            heightMap[static_cast<std::size_t>(i)] = k.heights[i];
        VoxelColumnDrawer drawer;
        drawer.Setup(heightMap.data(), shadeMap.data());
        drawer.SetPitch(4, 2);
        for (int i = 0; i < 4; ++i)
            drawer.SetRowTables(i, colours[i], heightTable);
        std::int32_t samples[4] = {0, 1, 2, 3};
        // One pixel wide, 16 high; the bottom pixel is row 15.
        std::vector<std::uint8_t> bytes(32);
        for (std::size_t b = 0; b < bytes.size(); ++b)
            bytes[b] = 0xFF;
        drawer.DrawColumn(samples, bytes.data() + 30, 4, k.room, k.firstRowColour, 0);
        for (int up = 0; up < 12; ++up) {
            const int at = 30 - 2 * up;
            const int value = bytes[static_cast<std::size_t>(at)] | (bytes[static_cast<std::size_t>(at) + 1] << 8);
            const int expected = k.pixels[up] < 0 ? Background : k.pixels[up] == 9 ? k.firstRowColour
                                                                                 : 0x1000 + k.pixels[up];
            EXPECT_EQ(value, expected) << k.what << ", pixel " << up;
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(samples[i], k.tops[i]) << k.what << ", row " << i;
    }
    // Rows from 480 on are refused.
    VoxelColumnDrawer drawer;
    drawer.SetRowTables(480, colours[0], heightTable);
    drawer.SetRowTables(-1, colours[0], heightTable);
}

TEST_F(VoxelRendererTest, StepTableWrapsAt256)
{
    std::int32_t words[4];
    // From cell (254.5, -0.5) one cell to the right each step: v is cell
    // 255, u runs 254, 255, 0, 1.
    VoxelColumnDrawer::BuildAffineStepTable(254 * 65536 + 32768, -32768, 65536, 0, words, 4);
    EXPECT_EQ(words[0], 255 * 256 + 254);
    EXPECT_EQ(words[1], 255 * 256 + 255);
    EXPECT_EQ(words[2], 255 * 256 + 0);
    EXPECT_EQ(words[3], 255 * 256 + 1);
    // Half steps carry into the integer byte; v going down wraps below 0.
    VoxelColumnDrawer::BuildAffineStepTable(0, 65536, 32768, -65536, words, 4);
    EXPECT_EQ(words[0], 1 * 256 + 0);
    EXPECT_EQ(words[1], 0 * 256 + 0);
    EXPECT_EQ(words[2], 255 * 256 + 1);
    EXPECT_EQ(words[3], 254 * 256 + 1);
}

TEST_F(VoxelRendererTest, MapWrapsBeyondCell255)
{
    // A ridge on cells x 0 and 1; the ship half a cell before the map's
    // edge (255.5) and at -0.5 sees the same picture: the ridge just right
    // of the middle column, nothing left of it.
    Maps maps;
    maps.SetColumnsOfX(0, 1, 60);
    const auto shading = GroundShading();
    std::vector<std::uint16_t> first;
    for (float x : {255.5f, -0.5f}) {
        Picture picture;
        VoxelRenderer renderer(&picture.canvas, MinY, MaxY, Projection, Flight);
        renderer.BuildHeightTables(maps.height.data(), maps.shade.data());
        renderer.Render(ShipAt(x, 100.0f), 0, *shading, 0);
        int drawn = 0;
        std::vector<std::uint16_t> pixels;
        for (int y = 0; y < Height; ++y)
            for (int px = 0; px < Width; ++px) {
                pixels.push_back(picture.At(px, y));
                if (picture.At(px, y) == Ground) {
                    ++drawn;
                    EXPECT_GE(px, 33) << "ship at " << x << ", pixel " << px << "," << y;
                    EXPECT_LE(px, 40) << "ship at " << x << ", pixel " << px << "," << y;
                }
            }
        EXPECT_GT(drawn, 0) << "ship at " << x;
        if (first.empty())
            first = pixels;
        else
            EXPECT_EQ(pixels, first);
    }
}

TEST_F(VoxelRendererTest, MarkerStandsOnTheVisibleGround)
{
    // Flat ground of height 0 draws nothing. An object 16 cells ahead on
    // the floor: g = 31.401 / 32, column trunc(32.499) = 32, ground row
    // trunc(8 + g x 20.0763 + 0.499) = 28, so ground row 18; its top
    // trunc(8 + 19.7005 - trunc(0.10769 x 20.0763)) = 25. The line runs from
    // row 26 down to the row above the ground, 27.
    Maps maps;
    const auto shading = GroundShading();
    Picture picture;
    VoxelRenderer renderer(&picture.canvas, MinY, MaxY, Projection, Flight);
    renderer.BuildHeightTables(maps.height.data(), maps.shade.data());
    renderer.Render(ShipAt(128.0f, 128.0f), 0, *shading, 0);
    EXPECT_EQ(picture.Count(Ground), 0);
    renderer.DrawMarker(Vector(128.0f, 144.0f, 0.0f), Marker);
    EXPECT_EQ(picture.Count(Marker), 2);
    EXPECT_EQ(picture.At(32, 26), Marker);
    EXPECT_EQ(picture.At(32, 27), Marker);

    // Outside the square (behind, beside, beyond) nothing.
    for (const Vector& p : {Vector(128.0f, 127.0f, 0.0f), Vector(145.0f, 140.0f, 0.0f), Vector(128.0f, 161.0f, 0.0f)}) {
        picture.Clear();
        renderer.DrawMarker(p, Marker);
        EXPECT_EQ(picture.Count(Marker), 0) << p.x << "," << p.y;
    }

    // A ridge of full height 4 cells ahead hides the object behind it.
    maps.SetRowsOfY(132, 133, 255);
    picture.Clear();
    renderer.Render(ShipAt(128.0f, 128.0f), 0, *shading, 0);
    EXPECT_GT(picture.Count(Ground), 0);
    renderer.DrawMarker(Vector(128.0f, 144.0f, 0.0f), Marker);
    EXPECT_EQ(picture.Count(Marker), 0);
}

TEST_F(VoxelRendererTest, ShipsOwnMarkerOnlyInsideTheSquare)
{
    // The ship lies at 0 ahead of itself: in the square only when its near
    // edge is behind the ship.
    Maps maps;
    const auto shading = GroundShading();
    struct Case {
        float minY, maxY;
        bool drawn;
    };
    for (const Case& k : {Case{0.0f, 32.0f, false}, Case{-4.0f, 28.0f, true}, Case{2.0f, 34.0f, false}}) {
        Picture picture;
        VoxelRenderer renderer(&picture.canvas, k.minY, k.maxY, Projection, Flight);
        renderer.BuildHeightTables(maps.height.data(), maps.shade.data());
        renderer.Render(ShipAt(50.0f, 50.0f), 0, *shading, 0);
        renderer.DrawMarker(Vector(50.0f, 50.0f, 0.0f), Marker);
        EXPECT_EQ(picture.Count(Marker) > 0, k.drawn) << "square from " << k.minY;
    }
}

} // namespace

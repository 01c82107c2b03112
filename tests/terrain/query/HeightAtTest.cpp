// The floor's height at a 16.16 map position and at a world position.
#include "terrain/query/SurfaceQuery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/terrain/support/SurfaceFixture.h"

using namespace terraintest;

namespace {

// Cell (10, 20) with h00 = 10, h10 = 20, h01 = 30, h11 = 60; the rest 0.
std::unique_ptr<Surface> CellSurface(const Vector& scale = {1, 1, 1})
{
    return SurfaceOf(Heights([](int x, int y) {
                         if (x == 10 && y == 20)
                             return 10;
                         if (x == 11 && y == 20)
                             return 20;
                         if (x == 10 && y == 21)
                             return 30;
                         if (x == 11 && y == 21)
                             return 60;
                         return 0;
                     }),
                     scale);
}

struct HeightCase {
    const char* name;
    int32_t x, y;
    int32_t height;
};

void PrintTo(const HeightCase& c, std::ostream* os)
{
    *os << c.name;
}

class HeightAtTable : public ::testing::TestWithParam<HeightCase> {};

TEST_P(HeightAtTable, IsThePlaneOfTheTriangle)
{
    auto surface = CellSurface();
    const HeightCase c = GetParam();
    EXPECT_EQ(surface->Query().HeightAt(c.x, c.y), c.height);
}

// Worked by hand from the planes h00 + (h10 - h00) fx + (h01 - h00) fy below
// the diagonal and h10 + (h11 - h10) fy + (h01 - h11)(1 - fx) above it.
INSTANTIATE_TEST_SUITE_P(
    Cell, HeightAtTable,
    ::testing::Values(HeightCase{"Vertex00", 10 * kOne, 20 * kOne, 10 * kOne},
                      HeightCase{"Vertex10", 11 * kOne, 20 * kOne, 20 * kOne},
                      HeightCase{"Vertex01", 10 * kOne, 21 * kOne, 30 * kOne},
                      HeightCase{"Vertex11", 11 * kOne, 21 * kOne, 60 * kOne},
                      // 10 + 10 x 0.5 + 20 x 0.25 = 20
                      HeightCase{"Lower", 10 * kOne + 32768, 20 * kOne + 16384, 20 * kOne},
                      // 20 + 40 x 0.5 - 30 x 0.25 = 32.5
                      HeightCase{"Upper", 10 * kOne + 49152, 20 * kOne + 32768, 32 * kOne + 32768},
                      // On the diagonal both planes give 20 + 10 fy.
                      HeightCase{"Diagonal", 10 * kOne + 40000, 20 * kOne + 25536, 20 * kOne + 10 * 25536},
                      HeightCase{"DiagonalMiddle", 10 * kOne + 32768, 20 * kOne + 32768, 25 * kOne},
                      // Outside the cell the floor is 0; west of it the
                      // cell (9, 20) rises toward (10, 20).
                      HeightCase{"NeighbourCell", 9 * kOne + 16384, 20 * kOne, 10 * 16384}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeightAt, BothTrianglesMeetOnTheDiagonal)
{
    auto surface = CellSurface();
    const SurfaceQuery& q = surface->Query();
    for (int32_t fy = 1; fy < kOne; fy += 997) {
        const int32_t fx = kOne - fy;
        const int32_t on = q.HeightAt(10 * kOne + fx, 20 * kOne + fy);
        // The plane of the diagonal: 20 + (30 - 20) fy.
        EXPECT_EQ(on, 20 * kOne + 10 * fy) << fy;
        // One unit west, in the lower triangle, whose plane falls 10 steps
        // a cell toward the west: 10 units less.
        EXPECT_NEAR(q.HeightAt(10 * kOne + fx - 1, 20 * kOne + fy), on - 10, 1) << fy;
    }
}

TEST(HeightAt, DivisionTruncatesTowardZero)
{
    // A falling cell: h00 = 30, the others 0; at fx = 1, fy = 1 the plane is
    // 30 (1 - 2 / 65536) = 29.99908..: 1966020 in 16.16, where flooring the
    // quotient would give one less.
    auto surface = SurfaceOf(Heights([](int x, int y) { return x == 3 && y == 3 ? 30 : 0; }));
    EXPECT_EQ(surface->Query().HeightAt(3 * kOne + 1, 3 * kOne + 1), 1966020);
}

TEST(HeightAt, EveryPositionWraps)
{
    auto surface = SurfaceOf(Heights([](int x, int y) { return (x * 37 + y * 11) & 255; }));
    const SurfaceQuery& q = surface->Query();
    EXPECT_EQ(q.HeightAt(-kOne, 0), q.HeightAt(255 * kOne, 0));
    EXPECT_EQ(q.HeightAt(256 * kOne, 0), q.HeightAt(0, 0));
    EXPECT_EQ(q.HeightAt(-kOne / 2, -3 * kOne / 4), q.HeightAt(255 * kOne + kOne / 2, 255 * kOne + kOne / 4));
    EXPECT_EQ(q.HeightAt(1000 * kOne + 123, 77), q.HeightAt((1000 - 768) * kOne + 123, 77));
    // Cell (255, 255) interpolates toward the vertices of column and row 0.
    EXPECT_EQ(q.HeightAt(255 * kOne + kOne / 2, 255 * kOne), (((255 * 37 + 255 * 11) & 255) * kOne +
                                                              ((0 * 37 + 255 * 11) & 255) * kOne) / 2);
}

TEST(GroundHeight, WorldPositionThroughTheScale)
{
    auto surface = CellSurface({640, 512, 36});
    SurfaceQuery& q = surface->Query();
    q.SetHeightData(nullptr); // GroundHeight sets it itself
    EXPECT_FLOAT_EQ(q.GroundHeight(10 * 640.0f, 20 * 512.0f), 360.0f);
    EXPECT_FLOAT_EQ(q.GroundHeight(10.5f * 640.0f, 20.25f * 512.0f), 20.0f * 36.0f);
    // Truncation toward zero: just west of the vertex (10, 20) lies cell 9.
    EXPECT_LT(q.GroundHeight(10 * 640.0f - 0.001f, 20 * 512.0f), 360.0f);
    // The floor repeats every 256 cells, west of 0 too.
    EXPECT_FLOAT_EQ(q.GroundHeight((10.5f - 256) * 640.0f, (20.25f + 512) * 512.0f), 20.0f * 36.0f);
}

TEST(GroundHeight, PositionsBeyondTheFixedRangeGiveTheX86Result)
{
    // Beyond +-32768 cells the 16.16 form does not fit: the conversion gives
    // 0x80000000 as the processor does, which is cell 0 (mod 256) with no
    // fraction. No undefined arithmetic on the way.
    auto surface = SurfaceOf(Heights([](int x, int y) { return x == 0 ? 50 + y % 7 : 3; }));
    SurfaceQuery& q = surface->Query();
    const float y = 5 * 1.0f;
    EXPECT_FLOAT_EQ(q.GroundHeight(1e12f, y), 55.0f);
    EXPECT_FLOAT_EQ(q.GroundHeight(-1e12f, y), 55.0f);
    EXPECT_FLOAT_EQ(q.GroundHeight(std::numeric_limits<float>::quiet_NaN(), y), 55.0f);
    EXPECT_FLOAT_EQ(q.GroundHeight(std::numeric_limits<float>::infinity(), y), 55.0f);
    // Just inside the range the position is converted as usual.
    EXPECT_FLOAT_EQ(q.GroundHeight(32767.0f, y), 3.0f);
}

} // namespace

// The water currents: the 21 current vectors, SetCurrent's map entries and
// radar marks, and the area test.
#include "terrain/query/SurfaceQuery.h"

#include <gtest/gtest.h>

#include "engine3d/math/SOB_TerrainReference.h"
#include "tests/terrain/support/SurfaceFixture.h"

using namespace terraintest;

namespace {

using Cell = SOB_TerrainReference;

// Codes 11 to 20 repeat the directions of codes 1 to 10 at twice the length, 400 instead of 200.
// Each diagonal component of 141.42 is 200 / sqrt 2, so every listed vector but code 0 has length
// 200 or 400.
TEST(CurrentVectors, TwentyOneCodes)
{
    auto surface = SurfaceOf(Heights([](int, int) { return 0; }));
    const SurfaceQuery& q = surface->Query();
    struct Expected {
        int code;
        float x, y, z;
    } table[] = {
        {0, 0, 0, 0},           {1, 0, 200, 0},         {2, 141.42136f, 141.42136f, 0}, {3, 200, 0, 0},
        {4, 141.42136f, -141.42136f, 0}, {5, 0, -200, 0}, {6, -141.42136f, -141.42136f, 0}, {7, -200, 0, 0},
        {8, -141.42136f, 141.42136f, 0}, {9, 0, 0, 200}, {10, 0, 0, -200},                {11, 0, 400, 0},
        {14, 282.84271f, -282.84271f, 0}, {17, -400, 0, 0}, {19, 0, 0, 400},              {20, 0, 0, -400},
    };
    for (const Expected& e : table) {
        const Vector& v = q.CurrentVector(e.code);
        EXPECT_NEAR(v.x, e.x, 1e-3f) << e.code;
        EXPECT_NEAR(v.y, e.y, 1e-3f) << e.code;
        EXPECT_NEAR(v.z, e.z, 1e-3f) << e.code;
    }
}

class Currents : public ::testing::Test {
protected:
    // Heights rise with x, so a shade byte that SetCurrent left alone reads x >> 2; the tests
    // compare against that to see where writing stopped.
    std::unique_ptr<Surface> surface = SurfaceOf(Heights([](int x, int) { return x; }));
    SurfaceQuery& q = surface->Query();
    uint8_t R(int x, int y) { return SurfaceMaps::At(surface->Maps()->Shade(), x, y); }
};

TEST_F(Currents, SlowEastCurrentMarksItsEntryAndFourShadeBytes)
{
    // Direction 2 at speed class 0 gives code 3 (direction + 1), stored in the map entry (10 / 2,
    // 20 / 2), which covers cells 10..11 by 20..21.
    q.SetCurrent(Cell(10, 20), 2, 0);
    EXPECT_EQ(q.CurrentCodeAt(10, 20), 3);
    EXPECT_EQ(q.CurrentCodeAt(11, 21), 3); // the same 2 x 2 entry
    EXPECT_EQ(q.CurrentCodeAt(12, 20), 0);
    EXPECT_FLOAT_EQ(q.CurrentAt(10, 21).x, 200.0f);
    // Speed class 0 marks the 2 x 2 shade bytes starting at the given cell with 65.
    EXPECT_EQ(R(10, 20), 65);
    EXPECT_EQ(R(11, 20), 65);
    EXPECT_EQ(R(10, 21), 65);
    EXPECT_EQ(R(11, 21), 65);
    EXPECT_EQ(R(12, 20), 12 >> 2);
    EXPECT_EQ(R(9, 20), 9 >> 2);
}

TEST_F(Currents, FastUpCurrent)
{
    // Speed class 2 adds 10 to the code: 8 + 1 + 10 = 19. The entry (15, 3) covers cells 30..31 by
    // 6..7, while the shade marks start at (31, 7) itself and reach (32, 8).
    q.SetCurrent(Cell(31, 7), 8, 2);
    EXPECT_EQ(q.CurrentCodeAt(31, 7), 19);
    EXPECT_EQ(q.CurrentCodeAt(30, 6), 19);
    EXPECT_FLOAT_EQ(q.CurrentAt(31, 7).z, 400.0f);
    EXPECT_EQ(R(31, 7), 66);
    EXPECT_EQ(R(32, 8), 66);
}

TEST_F(Currents, SpeedClassOneWritesNothing)
{
    // A copy of all 65536 shade bytes, compared after the calls to show that none changed.
    const std::vector<uint8_t> shade(surface->Maps()->Shade().Texels(), surface->Maps()->Shade().Texels() + 65536);
    q.SetCurrent(Cell(10, 20), 2, 1);
    q.SetCurrent(Cell(10, 20), 2, 3);
    q.SetCurrent(Cell(10, 20), 2, -1);
    EXPECT_EQ(q.CurrentCodeAt(10, 20), 0);
    EXPECT_TRUE(std::equal(shade.begin(), shade.end(), surface->Maps()->Shade().Texels()));
}

TEST_F(Currents, DirectionOutsideZeroToNineOnlyMarksTheRadar)
{
    // The code map stays 0, yet the shade marks still follow the speed class: 65 for class 0 and
    // 66 for class 2.
    q.SetCurrent(Cell(40, 40), 12, 0);
    q.SetCurrent(Cell(44, 40), -1, 2);
    EXPECT_EQ(q.CurrentCodeAt(40, 40), 0);
    EXPECT_EQ(q.CurrentCodeAt(44, 40), 0);
    EXPECT_EQ(R(41, 41), 65);
    EXPECT_EQ(R(45, 41), 66);
}

TEST_F(Currents, HalvesTruncateTowardZeroAndWrapAt128)
{
    // -3 / 2 = -1: entry 127; -4 / 2 = -2: entry 126.
    q.SetCurrent(Cell(-3, 5), 0, 0);
    // Cell y 5 halves to row 2; x -3 halves to -1, which wraps to column 127.
    EXPECT_EQ(SurfaceMaps::At(q.CurrentMap(), 127, 2), 1);
    EXPECT_EQ(q.CurrentCodeAt(-3, 5), 1);
    EXPECT_EQ(q.CurrentCodeAt(-2, 5), 1);
    EXPECT_EQ(q.CurrentCodeAt(-4, 5), 0);
    // Cell 254 halves to column 127, the same entry that -3 reached.
    EXPECT_EQ(q.CurrentCodeAt(254, 4), 1);
    // The shade bytes of (-3, 5) .. (-2, 6) are (253, 5) .. (254, 6).
    EXPECT_EQ(R(253, 5), 65);
    EXPECT_EQ(R(254, 6), 65);
}

TEST_F(Currents, AreaTest)
{
    // As the cases show, each axis is scanned from from / 2 up to but not including to / 2, and an
    // empty or reversed range finds nothing.
    q.SetCurrent(Cell(2, 2), 4, 0); // entry (1, 1)
    struct Case {
        Cell from, to;
        int result;
    } cases[] = {
        {Cell(0, 0), Cell(4, 4), 1},   // rows and columns 0..1
        {Cell(2, 2), Cell(4, 4), 1},   // rows and columns 1..1
        {Cell(2, 2), Cell(3, 3), 0},   // 1 / 2 = 3 / 2 = 1: no entry scanned
        {Cell(0, 0), Cell(2, 2), 0},   // entry 0 only
        {Cell(4, 4), Cell(4, 9), 0},   // empty in x
        {Cell(5, 5), Cell(1, 1), 0},   // from above to
        {Cell(-4, -4), Cell(5, 5), 0}, // -2 compares above 2 as unsigned
    };
    for (const Case& c : cases)
        EXPECT_EQ(q.HasCurrentInArea(c.from, c.to), c.result)
            << c.from.refx << "," << c.from.refy << " - " << c.to.refx << "," << c.to.refy;
    // Whatever the map holds, (-4, -4) .. (5, 5) finds nothing.
    for (int y = -6; y < 8; y += 2)
        for (int x = -6; x < 8; x += 2)
            q.SetCurrent(Cell(x, y), 1, 2);
    EXPECT_EQ(q.HasCurrentInArea(Cell(-4, -4), Cell(5, 5)), 0);
    EXPECT_EQ(q.HasCurrentInArea(Cell(0, 0), Cell(5, 5)), 1);
}

} // namespace

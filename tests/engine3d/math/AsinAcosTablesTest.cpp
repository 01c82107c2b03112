/*
 * Checks the shared tables from MathTables and the static helpers on AsinAcosTables: table
 * endpoints, integer and float interpolation, ranged and unit random draws, sign and byte
 * comparison, gathering non-zero cells around a point on a wrapping 256x256 grid, and a callback
 * forwarder. Each random test calls SeedRand first, because its expected values are the
 * generator's first outputs after that seed.
 */
#include "engine3d/math/AsinAcosTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine3d/math/Random.h"

TEST(AsinAcosTables, TablesRunFromMinusOneToOne)
{
    // Entry i stands for x = (i - 1024) / 1024, so entries 0, 1024 and 2048 are x = -1, 0 and 1.
    // The checks are exact, so each entry must equal the float-cast constant bit for bit.
    const AsinAcosTables& t = MathTables();
    const float halfPi = static_cast<float>(M_PI / 2);
    EXPECT_EQ(t.AsinEntry(0), -halfPi);
    EXPECT_EQ(t.AsinEntry(1024), 0.0f);
    EXPECT_EQ(t.AsinEntry(2048), halfPi);
    EXPECT_EQ(t.AcosEntry(0), static_cast<float>(M_PI));
    EXPECT_EQ(t.AcosEntry(1024), halfPi);
    EXPECT_EQ(t.AcosEntry(2048), 0.0f);
    // Entry 1536 is x = 0.5.
    EXPECT_EQ(t.AsinEntry(1536), static_cast<float>(std::asin(0.5)));
}

TEST(AsinAcosTables, LerpIntTruncatesTowardZero)
{
    struct Case {
        float t;
        int a, b, out;
    };
    // The result is a + t * (b - a) truncated toward zero: for {0.5, 0, -3} that is -1.5, which
    // gives -1, not the floored -2, and 0.999 of 100 is 99.9, which gives 99.
    const Case cases[] = {
        {0.5f, 0, 3, 1},
        {0.5f, 0, -3, -1},
        {1.0f, 7, -20, -20},
        {0.0f, 7, -20, 7},
        {0.25f, 10, 13, 10},
        {0.999f, 0, 100, 99},
        // The difference is formed in integers and the product in double
        // precision: 2^24 + 1 survives.
        {1.0f, 0, 16777217, 16777217},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AsinAcosTables::LerpInt(c.t, c.a, c.b), c.out) << c.t << " " << c.a << " " << c.b;
    // 2 + 0.25 * (6 - 2) = 3, with no truncation.
    EXPECT_EQ(AsinAcosTables::LerpFloat(0.25f, 2.0f, 6.0f), 3.0f);
}

TEST(AsinAcosTables, RandomIntDrawsOnlyForARange)
{
    SeedRand(1);
    // Equal bounds return the bound itself, and the unchanged state on the next line shows that
    // the generator was not called.
    EXPECT_EQ(AsinAcosTables::RandomInt(5, 5), 5);
    EXPECT_EQ(GetRandState(), 1u);  // no number drawn
    // 16838 mod 2 = 0, 5758 mod 11 = 5 -> 10 + 5.
    EXPECT_EQ(AsinAcosTables::RandomInt(0, 1), 0);
    EXPECT_EQ(AsinAcosTables::RandomInt(10, 20), 15);
    // Both bounds are inclusive, and the range crosses zero.
    for (int i = 0; i < 1000; ++i) {
        int r = AsinAcosTables::RandomInt(-3, 4);
        ASSERT_GE(r, -3);
        ASSERT_LE(r, 4);
    }
    // The whole 32-bit span does not overflow.
    int r = AsinAcosTables::RandomInt(INT32_MIN, INT32_MAX);
    // This passes only if the offset added to INT32_MIN is at most 32767, so the span's width
    // never has to fit in an int.
    EXPECT_LE(r, INT32_MIN + 32767);
}

TEST(AsinAcosTables, RandomUnitIsAStepOf1Over32768)
{
    SeedRand(1);
    // The first draw after seed 1 divided by 32768. With seed 0 the first draw is 0, so the unit
    // value is exactly 0.
    EXPECT_EQ(AsinAcosTables::RandomUnit(), 16838.0f / 32768.0f);
    SeedRand(0);
    EXPECT_EQ(AsinAcosTables::RandomUnit(), 0.0f);
}

TEST(AsinAcosTables, SignOfAndCompareBytes)
{
    // Only values strictly below zero give -1. Negative zero and NaN are not less than zero, so
    // they give 1.
    EXPECT_EQ(AsinAcosTables::SignOf(0.0f), 1.0);
    EXPECT_EQ(AsinAcosTables::SignOf(-0.0f), 1.0);
    EXPECT_EQ(AsinAcosTables::SignOf(std::nanf("")), 1.0);
    EXPECT_EQ(AsinAcosTables::SignOf(-1e-30f), -1.0);
    EXPECT_EQ(AsinAcosTables::SignOf(2.0f), 1.0);

    const uint8_t a[] = {1, 2, 0x01};
    const uint8_t b[] = {1, 2, 0xFF};
    EXPECT_EQ(AsinAcosTables::CompareBytes(a, b, 3), -1);  // unsigned comparison
    EXPECT_EQ(AsinAcosTables::CompareBytes(b, a, 3), 1);
    // Only the first n bytes count: with n = 2 the differing third byte is never read, and n = 0
    // compares nothing.
    EXPECT_EQ(AsinAcosTables::CompareBytes(a, b, 2), 0);
    EXPECT_EQ(AsinAcosTables::CompareBytes(a, b, 0), 0);
}

TEST(AsinAcosTables, GatherGridNeighbourhoodWrapsAtTheEdges)
{
    // The grid is stored row by row at y * 256 + x, and x = -1 and y = -1 wrap to 255.
    std::vector<uint8_t> grid(256 * 256, 0);
    auto cell = [&](int x, int y) -> uint8_t& { return grid[y * 256 + x]; };
    // The 3x3 square around (0, 0): rows 255, 0, 1 and columns 255, 0, 1.
    cell(255, 255) = 1;
    cell(0, 255) = 2;
    cell(1, 255) = 3;
    cell(255, 0) = 4;
    cell(1, 0) = 6;  // (0, 0) stays zero and is skipped
    cell(255, 1) = 7;
    cell(0, 1) = 8;
    cell(1, 1) = 9;
    cell(2, 0) = 50;  // outside the 3x3 square
    uint8_t out[81] = {};
    // Non-zero cells are written row by row from the wrapped top row, left to right. The centre
    // cell is zero, so 8 of the 9 cells are counted.
    ASSERT_EQ(AsinAcosTables::GatherGridNeighbourhood(grid.data(), 0, 0, 1, out), 8);
    const uint8_t expected[] = {1, 2, 3, 4, 6, 7, 8, 9};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
    // Code 2 is the same square; code 3 reaches (2, 0).
    EXPECT_EQ(AsinAcosTables::GatherGridNeighbourhood(grid.data(), 0, 0, 2, out), 8);
    // Code 3 widens the square far enough to take in (2, 0), adding the ninth non-zero cell.
    EXPECT_EQ(AsinAcosTables::GatherGridNeighbourhood(grid.data(), 0, 0, 3, out), 9);
    // Code 0 writes nothing.
    out[0] = 0xAA;
    EXPECT_EQ(AsinAcosTables::GatherGridNeighbourhood(grid.data(), 0, 0, 0, out), 0);
    EXPECT_EQ(out[0], 0xAA);
    // A 9x9 square inside the grid.
    std::vector<uint8_t> full(256 * 256, 5);
    // Every cell is non-zero, so the count is the full size of the square that code 8 covers: 9 by
    // 9, or 81.
    EXPECT_EQ(AsinAcosTables::GatherGridNeighbourhood(full.data(), 100, 100, 8, out), 81);
}

TEST(AsinAcosTables, CallWithArgument)
{
    // The forwarder returns the callback's result for the argument: 20 + 1.
    EXPECT_EQ(AsinAcosTables::CallWithArgument(20, [](int v) { return v + 1; }), 21);
}

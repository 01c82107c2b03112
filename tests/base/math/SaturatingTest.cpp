/*
 * Checks 32-bit arithmetic that stops at the int32 limit the exact result passed instead of
 * wrapping. It also checks clamping of 64-bit values and of pixel places, and CutToRange, which
 * cuts a start and a length in place to the span from 0 to a limit.
 */
#include "base/math/Saturating.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

TEST(SaturatingTest, SumsThatFitAreExactAndTheOthersStopAtTheExtremeTheyPassed)
{
    // Products saturate by their true sign: Min * -4 goes to Max, Max * -1 is -Max and fits, Min *
    // -1 is 2^31 and does not, and 65536 * 65536 is 2^32, so Max.
    struct Case {
        std::int32_t a, b;
        std::int32_t sum, difference, product;
    } cases[] = {
        {3500, 2000, 5500, 1500, 7000000},
        {-7, 5, -2, -12, -35},
        {Max, 3500, Max, Max - 3500, Max},
        {Min, -4, Min, Min + 4, Max},
        {Max, Max, Max, 0, Max},
        {Min, Max, -1, Min, Min},
        {Max, -1, Max - 1, Max, -Max},
        {Min, -1, Min, Min + 1, Max}, // -Min does not fit
        {65536, 65536, 131072, 0, Max},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(SaturatingSubtract(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(SaturatingMultiply(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
    EXPECT_EQ(ClampToInt32(std::int64_t{1} << 40), Max);
    EXPECT_EQ(ClampToInt32(-(std::int64_t{1} << 40)), Min);
    EXPECT_EQ(ClampToInt32(-5), -5);
}

// The bound is 2^20, 1048576, on both sides, so 1048577 loses one pixel.
TEST(SaturatingTest, PixelPlacesStayWithinAMillionPixels)
{
    EXPECT_EQ(ClampToPixels(640), 640);
    EXPECT_EQ(ClampToPixels(-64), -64);
    EXPECT_EQ(ClampToPixels(Max), 1048576);
    EXPECT_EQ(ClampToPixels(Min), -1048576);
    EXPECT_EQ(ClampToPixels(1048577), 1048576);
}

// The part before 0 is dropped and the end is cut at the limit: -20 with 100 keeps 0 to 80, and
// 600 with 100 keeps 40. A start past the limit moves to the limit with length 0, and a negative
// length becomes 0. Max with Max and -1 with Max end beyond int32, yet the cut stays exact.
TEST(SaturatingTest, ARangeIsCutToTheLimit)
{
    struct Case {
        std::int32_t start, length, limit;
        std::int32_t cutStart, cutLength;
    } cases[] = {
        {0, 320, 640, 0, 320},
        {600, 100, 640, 600, 40},
        {-20, 100, 640, 0, 80},
        {-200, 100, 640, 0, 0},
        {700, 10, 640, 640, 0},
        {10, -5, 640, 10, 0},
        {Max, Max, 640, 640, 0},     // the sum of the original wrapped
        {Min, Max, 640, 0, 0},
        {-1, Max, 640, 0, 640},
    };
    for (const Case& c : cases) {
        // Copies, because CutToRange rewrites both arguments.
        std::int32_t start = c.start, length = c.length;
        CutToRange(start, length, c.limit);
        EXPECT_EQ(start, c.cutStart) << c.start << ", " << c.length;
        EXPECT_EQ(length, c.cutLength) << c.start << ", " << c.length;
    }
}

} // namespace

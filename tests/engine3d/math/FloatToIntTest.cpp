/*
 * Checks TruncateToInt and RoundToInt on doubles and floats. Values whose integer result fits in
 * int32 truncate toward zero or round halves to even. Any value whose result does not fit, as well
 * as both infinities and NaN, returns INT32_MIN.
 */
#include "engine3d/math/FloatToInt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(FloatToInt, TruncatesTowardZeroAndGivesIntegerIndefiniteOutOfRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double in;
        int32_t out;
    };
    // -2147483648.9 truncates to exactly -2^31, which fits, so INT32_MIN is its real value here.
    // 2147483648.0 is one past INT32_MAX, so it gets the out-of-range result.
    const Case cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {1.9, 1},
        {-1.9, -1},
        {-0.7, 0},
        {3.9, 3},
        {2147483647.0, 2147483647},
        {2147483647.9, 2147483647},
        {-2147483648.0, INT32_MIN},
        {-2147483648.9, INT32_MIN},  // truncates to -2^31, in range
        {2147483648.0, INT32_MIN},   // out of range
        {-2147483649.0, INT32_MIN},
        {1e10, INT32_MIN},
        {-1e10, INT32_MIN},
        {inf, INT32_MIN},
        {-inf, INT32_MIN},
        {std::nan(""), INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TruncateToInt(c.in), c.out) << c.in;
    // A float argument converts the same way.
    EXPECT_EQ(TruncateToInt(3.0e9f), INT32_MIN);
    // -2.5 truncates toward zero to -2, not -3.
    EXPECT_EQ(TruncateToInt(-2.5f), -2);
}

TEST(FloatToInt, RoundsHalvesToEvenAndGivesIntegerIndefiniteOutOfRange)
{
    struct Case {
        double in;
        int32_t out;
    };
    // Halves go to the even neighbour: 2.5 gives 2 and -1.5 gives -2. 2147483647.5 is a tie whose
    // even neighbour is 2^31, which does not fit, so it returns INT32_MIN.
    const Case cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.6, -3},
        {2147483647.4, 2147483647},
        {-2147483648.4, INT32_MIN},
        {2147483647.5, INT32_MIN},  // rounds to 2^31: out of range
        {-2147483649.0, INT32_MIN},
        {std::nan(""), INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
    // Constant arguments, which a compiler may fold, give the same answers.
    EXPECT_EQ(RoundToInt(3.0e9f), INT32_MIN);
    // -7.5 is a tie and goes to the even -8.
    EXPECT_EQ(RoundToInt(-7.5f), -8);
}

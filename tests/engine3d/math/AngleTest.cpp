/*
 * Checks that Angle wraps values into the half-open range [-pi, pi) and caches the sine, cosine,
 * negated sine and a second cosine of each value. It also checks that DeltaTo gives the shortest
 * signed turn and covers the add, subtract, assign and clear operations. Exact float expressions
 * are compared with EXPECT_EQ, while separate EXPECT_NEAR checks record the approximate decimals.
 */
#include "engine3d/math/Angle.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Angle, SetWrapsIntoMinusPiToPi)
{
    struct Case {
        float in;
        float out;
    };
    const float pi = Angle::kPi;
    const float twoPi = Angle::kTwoPi;
    // Inputs beyond one turn are compared with the double-precision fmod of the input; for
    // example, 20 - 3 x 6.2832 gives about 1.1504.
    const Case cases[] = {
        {0.0f, 0.0f},
        {1.0f, 1.0f},
        {pi, -pi},   // pi itself becomes -pi
        {-pi, -pi},  // -pi stays
        {4.0f, 4.0f - twoPi},
        {7.0f, static_cast<float>(std::fmod(7.0, static_cast<double>(Angle::kTwoPi)))},
        {-7.0f, static_cast<float>(std::fmod(-7.0, static_cast<double>(Angle::kTwoPi)))},
        {20.0f, static_cast<float>(std::fmod(20.0, static_cast<double>(Angle::kTwoPi)))},
        {-4.0f, -4.0f + twoPi},
        {twoPi, 0.0f},
    };
    for (const Case& c : cases) {
        Angle a(c.in);
        EXPECT_EQ(a.value, c.out) << c.in;
        // Every result lies in the half-open range, where -pi is included and pi is not.
        EXPECT_GE(a.value, -pi);
        EXPECT_LT(a.value, pi);
        // The cached numbers are those of the input angle.
        EXPECT_NEAR(a.sine, std::sin(c.in), 1e-6) << c.in;
        // Sine and cosine have period 2 pi, so comparing them with the unwrapped input still holds
        // after the wrap.
        EXPECT_NEAR(a.cosine, std::cos(c.in), 1e-6) << c.in;
        EXPECT_EQ(a.negSine, -a.sine);
        EXPECT_EQ(a.cosine2, a.cosine);
    }
    // The approximate values of the table above.
    EXPECT_NEAR(Angle(4.0f).value, -2.2832f, 1e-4);
    EXPECT_NEAR(Angle(7.0f).value, 0.7168f, 1e-4);
    EXPECT_NEAR(Angle(-7.0f).value, -0.7168f, 1e-4);
    EXPECT_NEAR(Angle(20.0f).value, 1.1504f, 1e-4);
}

TEST(Angle, DeltaToGivesTheShortestTurn)
{
    struct Case {
        float from, to, delta;
    };
    // From 3 to -3 the direct difference is -6, more than half a turn, so the shorter turn is -6 +
    // 2 pi, about 0.2832, the other way round.
    const Case cases[] = {
        {3.0f, -3.0f, -3.0f - 3.0f + Angle::kTwoPi},  // ~ 0.2832
        {-3.0f, 3.0f, 3.0f + 3.0f - Angle::kTwoPi},   // ~ -0.2832
        {0.5f, -0.5f, -1.0f},
        {-0.5f, 0.5f, 1.0f},
        {1.0f, 2.0f, 1.0f},
        {-1.0f, -2.0f, -1.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Angle(c.from).DeltaTo(c.to), c.delta) << c.from << " -> " << c.to;
    EXPECT_NEAR(Angle(3.0f).DeltaTo(-3.0f), 0.2832f, 1e-4);
}

TEST(Angle, ArithmeticClearAndAssign)
{
    Angle a(3.0f);
    // 3.5 is past pi and wraps to 3.5 - 2 pi, about -2.7832; subtracting 0.5 then brings it back
    // near 3.
    a.Add(0.5f);  // 3.5 wraps
    EXPECT_EQ(a.value, 3.5f - Angle::kTwoPi);
    a.Subtract(0.5f);
    EXPECT_NEAR(a.value, 3.0f, 1e-6);
    Angle b(1.0f);
    a.AddAngle(b);
    EXPECT_NEAR(a.value, 4.0f - Angle::kTwoPi, 1e-6);
    a.SubtractAngle(b);
    EXPECT_NEAR(a.value, 3.0f, 1e-6);

    Angle c;
    c.Assign(b);
    EXPECT_EQ(c.value, b.value);
    EXPECT_EQ(c.sine, b.sine);
    EXPECT_EQ(c.cosine2, b.cosine2);
    // Clear gives angle zero with matching cached values, sine 0 and cosine 1.
    c.Clear();
    EXPECT_EQ(c.value, 0.0f);
    EXPECT_EQ(c.sine, 0.0f);
    EXPECT_EQ(c.negSine, 0.0f);
    EXPECT_EQ(c.cosine, 1.0f);
    EXPECT_EQ(c.cosine2, 1.0f);
}

#include "mission/objects/SOB_State.h"

#include <gtest/gtest.h>

namespace {

TEST(SOB_StateTest, StartsAtCodeZeroAtTimeZero)
{
    const SOB_State s;
    EXPECT_EQ(s.previousTime, 0.0f);
    EXPECT_EQ(s.previousMode, 0);
    EXPECT_EQ(s.previousCode, 0);
    EXPECT_EQ(s.time, 0.0f);
    EXPECT_EQ(s.mode, 0);
    EXPECT_EQ(s.code, 0);
}

TEST(SOB_StateTest, SetKeepsTheStateItLeaves)
{
    SOB_State s;
    s.Set(2.0f, 0x0100);
    s.Set(5.0f, 0x0403);
    EXPECT_EQ(s.previousTime, 2.0f);
    EXPECT_EQ(s.previousMode, 1);
    EXPECT_EQ(s.previousCode, 0x0100);
    EXPECT_EQ(s.time, 5.0f);
    EXPECT_EQ(s.mode, 4);
    EXPECT_EQ(s.code, 0x0403);
}

TEST(SOB_StateTest, SettingTheSameCodeRestartsItsTime)
{
    SOB_State s;
    s.Set(1.0f, 1025);
    s.Set(3.5f, 1025);
    EXPECT_EQ(s.time, 3.5f);
    EXPECT_EQ(s.previousTime, 1.0f);
    EXPECT_EQ(s.previousCode, 1025);
    EXPECT_EQ(s.mode, 4); // codes 1024..1033 are mode 4
}

TEST(SOB_StateTest, TheModeIsALogicalShift)
{
    SOB_State s;
    s.Set(0.0f, -1); // 0xFFFFFFFF
    EXPECT_EQ(s.mode, 0x00FFFFFF);
}

} // namespace

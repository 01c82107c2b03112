/*
 * Tests a state record where each Set moves the current time, mode and code into the previous
 * fields and stores the new ones. The mode is the code shifted right by eight bits as unsigned, so
 * 0x0403 gives 4 and 1025 gives 4.
 */
#include "mission/objects/SOB_State.h"

#include <gtest/gtest.h>

namespace {

// The six fields in their order: previous time, mode and code; time, mode
// and code.
void ExpectState(const SOB_State& s, float previousTime, std::int32_t previousMode, std::int32_t previousCode,
                 float time, std::int32_t mode, std::int32_t code)
{
    EXPECT_EQ(s.previousTime, previousTime);
    EXPECT_EQ(s.previousMode, previousMode);
    EXPECT_EQ(s.previousCode, previousCode);
    EXPECT_EQ(s.time, time);
    EXPECT_EQ(s.mode, mode);
    EXPECT_EQ(s.code, code);
}

TEST(SOB_StateTest, StartsAtCodeZeroAtTimeZero)
{
    ExpectState(SOB_State(), 0.0f, 0, 0, 0.0f, 0, 0);
}

TEST(SOB_StateTest, SetKeepsTheStateItLeaves)
{
    SOB_State s;
    // After the second call the previous fields hold time 2, code 0x0100 and its mode 0x0100 >> 8
    // = 1.
    s.Set(2.0f, 0x0100);
    s.Set(5.0f, 0x0403);
    ExpectState(s, 2.0f, 1, 0x0100, 5.0f, 4, 0x0403);
}

TEST(SOB_StateTest, SettingTheSameCodeRestartsItsTime)
{
    SOB_State s;
    // A repeated code is not skipped: the record shifts as for any new code.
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
    // Zeros, not sign bits, come in from the left, giving 0x00FFFFFF rather than -1.
    s.Set(0.0f, -1); // 0xFFFFFFFF
    EXPECT_EQ(s.mode, 0x00FFFFFF);
}

} // namespace

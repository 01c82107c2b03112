// The clicks' text that the roads are written in (runner::ClickText): the
// items in their order, each time in its shortest form, "/r" after a right
// click's point; desktop's runner reads it back.
#include "tests/runner/DesktopRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ClickTextTest, WritesTheItemsAsTheRunnerReadsThem)
{
    const std::string text = runner::ClickText(
        {{1, {320, 295}}, {7.5, {270, 398}}, {23, {200, 200}, runner::RightClick}, {64.25, {21, 73}}});
    EXPECT_EQ(text, "1:320,295 7.5:270,398 23:200,200/r 64.25:21,73");
    std::string error;
    EXPECT_TRUE(runner::ParseClicks(text, nullptr, error)) << error;
    EXPECT_EQ(runner::ClickText({}), "");
}

} // namespace

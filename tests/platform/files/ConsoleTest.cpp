#include "platform/files/Console.h"

#include "tests/support/ExitCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(ConsoleTest, TextModeOutputGoesToStandardOutput)
{
    ::testing::internal::CaptureStdout();
    platform::Console::Print("FILE %s %d\n", "x", 2);
    platform::Console::Write(std::string_view("\x8e\0!", 3));
    platform::Console::Flush();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string("FILE x 2\n\x8e\0!", 12));
}

TEST(ConsoleTest, CaptureCollectsInsteadOfWriting)
{
    ::testing::internal::CaptureStdout();
    std::string captured;
    {
        testsupport::ConsoleCapture capture;
        platform::Console::Print("%4.4d/%4.4X", 42, 42u);
        captured = capture.Text();
    }
    platform::Console::Flush();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(captured, "0042/002A");
    EXPECT_FALSE(platform::Console::Capturing());
}

} // namespace

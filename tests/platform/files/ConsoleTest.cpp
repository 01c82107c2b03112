/*
 * Print formats its arguments like printf and Write passes raw bytes through to standard output. A
 * testsupport::ConsoleCapture kept in scope collects that output instead of writing it. A text
 * screen, started by BeginTextScreen and ended by EndTextScreen, keeps a copy of the output up to
 * TextScreenLimit bytes.
 */
#include "platform/files/Console.h"

#include "tests/support/ExitCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(ConsoleTest, TextModeOutputGoesToStandardOutput)
{
    ::testing::internal::CaptureStdout();
    platform::Console::Print("FILE %s %d\n", "x", 2);
    // The explicit length keeps the zero byte, which would end a C string; the expected text is
    // also built with its length: 9 bytes of "FILE x 2\n" plus these 3.
    platform::Console::Write(std::string_view("\x8e\0!", 3));
    // Flush before reading the capture so that no buffered bytes are missing from it.
    platform::Console::Flush();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string("FILE x 2\n\x8e\0!", 12));
}

TEST(ConsoleTest, CaptureCollectsInsteadOfWriting)
{
    ::testing::internal::CaptureStdout();
    std::string captured;
    {
        testsupport::ConsoleCapture capture;
        // %4.4d pads 42 with zeros to four digits, giving 0042, and %4.4X writes 42 in hex, 2A,
        // padded as 002A.
        platform::Console::Print("%4.4d/%4.4X", 42, 42u);
        captured = capture.Text();
    }
    // Flushing after the capture has ended shows that the text was not just held in a buffer on
    // its way to standard output.
    platform::Console::Flush();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(captured, "0042/002A");
    // Capturing ends when the capture object leaves its scope.
    EXPECT_FALSE(platform::Console::Capturing());
}

} // namespace

namespace {

// The text screen keeps what is written while it is on, as well as writing
// it; a long text keeps its last bytes.
TEST(ConsoleTest, TextScreenKeepsWhatIsWrittenWhileItIsOn)
{
    testsupport::ConsoleCapture capture;
    platform::Console::Write("before\n");
    platform::Console::BeginTextScreen();
    EXPECT_TRUE(platform::Console::TextScreenOn());
    platform::Console::Print("FILE OPEN ERROR: %s ERRNO: %d\n", "a.fnt", 22);
    EXPECT_EQ(platform::Console::TextScreen(), "FILE OPEN ERROR: a.fnt ERRNO: 22\n");
    EXPECT_EQ(capture.Text(), "before\nFILE OPEN ERROR: a.fnt ERRNO: 22\n");

    platform::Console::BeginTextScreen(); // begun again: empty again
    // A block exactly TextScreenLimit long fills the screen, and "end" then pushes out its first
    // three bytes: the size stays at the limit and the screen ends in "xend".
    const std::string block(platform::Console::TextScreenLimit, 'x');
    platform::Console::Write(block);
    platform::Console::Write("end");
    const std::string& screen = platform::Console::TextScreen();
    EXPECT_EQ(screen.size(), platform::Console::TextScreenLimit);
    EXPECT_EQ(screen.substr(screen.size() - 4), "xend");

    platform::Console::EndTextScreen();
    EXPECT_FALSE(platform::Console::TextScreenOn());
    // Ending the screen empties it, and later writes are no longer kept.
    EXPECT_EQ(platform::Console::TextScreen(), "");
    platform::Console::Write("after");
    EXPECT_EQ(platform::Console::TextScreen(), "");
}

} // namespace

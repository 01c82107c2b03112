/*
 * Exercises the error stack through its C interface: entries are pushed with a text callback, a
 * library name and up to 16 data bytes, then read back either through TakeErrors from the test
 * base or through ERROR_PrintErrorStack, which hands each formatted line to an output function.
 * The stack holds 20 entries, and a push onto a full stack turns the newest into an internal STACK
 * FULL record. Both printing and TakeErrors leave the stack empty. Tests that print register
 * Output with ERROR_Init so the lines land in gSent, which SetUp clears.
 */
#include "setup/support/ErrorStack.h"

#include "tests/setup/SetupTest.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Lines handed to Output by ERROR_PrintErrorStack, in the order sent; cleared in SetUp and again
// before each print case.
std::vector<std::string> gSent;

// Keeps each line exactly as given, so the line breaks the printer adds stay visible to the
// asserts.
void Output(const char* line)
{
    gSent.emplace_back(line);
}

// Prints the first data byte as a number.
void NumberText(char* out, std::size_t room, const std::uint8_t* data)
{
    // With a data byte of 7 the text is "entry 7", and the printed line becomes "TEST: entry 7".
    std::snprintf(out, room, "entry %d", data[0]);
}

// Prints the 16 data bytes in hex.
void HexText(char* out, std::size_t room, const std::uint8_t* data)
{
    std::string text;
    char two[3];
    // Reads ERROR_DATA_SIZE bytes whatever length was pushed, so the 16-byte entry shows every
    // stored byte: a0 through af become 32 hex digits.
    for (int i = 0; i < ERROR_DATA_SIZE; ++i) {
        std::snprintf(two, sizeof two, "%02x", data[i]);
        text += two;
    }
    std::snprintf(out, room, "%s", text.c_str());
}

// Fills all the room it is given.
void GreedyText(char* out, std::size_t room, const std::uint8_t*)
{
    // Writes room - 1 'x's and a terminator, so the text reaches the buffer's last byte and the
    // line-size test can see where the line is cut.
    std::memset(out, 'x', room - 1);
    out[room - 1] = '\0';
}

class ErrorStackTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        gSent.clear();
    }

    static int PushNumber(int n, const char* name = "TEST")
    {
        // Only the low byte of n is kept, as the single data byte NumberText prints.
        const std::uint8_t data = static_cast<std::uint8_t>(n);
        return ERROR_PushError(NumberText, name, 1, &data);
    }
};

TEST_F(ErrorStackTest, TwentyOnePushesKeepTheNineteenOldestAndStackFull)
{
    // Twenty pushes fill the stack. The 21st adds no line: it overwrites the newest entry with
    // STACK FULL, so entry 19 is lost and entries 0 through 18 remain.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(PushNumber(i), ERROR_PUSHED) << i;
    EXPECT_EQ(PushNumber(20), ERROR_STACK_FULL);
    EXPECT_EQ(PushNumber(21), ERROR_STACK_FULL) << "a further push replaces the STACK FULL entry";

    const std::vector<std::string> lines = TakeErrors();
    ASSERT_EQ(lines.size(), 20u);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(i)], "TEST: entry " + std::to_string(i));
    EXPECT_EQ(lines[19], "KZERROR Library: INTERNAL ERROR: STACK FULL");
    EXPECT_EQ(ERROR_IsStackEmpty(), 1);
}

TEST_F(ErrorStackTest, SixteenDataBytesAreStoredSeventeenAreTooMuch)
{
    std::uint8_t data[17];
    for (int i = 0; i < 17; ++i)
        data[i] = static_cast<std::uint8_t>(0xA0 + i);
    EXPECT_EQ(ERROR_PushError(HexText, "TEST", 16, data), ERROR_PUSHED);
    EXPECT_EQ(ERROR_PushError(HexText, "TEST", 17, data), ERROR_TOO_MUCH_DATA);

    const std::vector<std::string> lines = TakeErrors();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "TEST: a0a1a2a3a4a5a6a7a8a9aaabacadaeaf");
    EXPECT_EQ(lines[1], "KZERROR Library: INTERNAL ERROR: TOO MUCH DATA");
}

TEST_F(ErrorStackTest, AFullStackIsTestedBeforeTheDataLength)
{
    for (int i = 0; i < 20; ++i)
        PushNumber(i);
    std::uint8_t data[17] = {};
    // The stack is full and the data too long at once: STACK FULL is reported, not TOO MUCH DATA,
    // and entry 19 is replaced as before.
    EXPECT_EQ(ERROR_PushError(HexText, "TEST", 17, data), ERROR_STACK_FULL);
    const std::vector<std::string> lines = TakeErrors();
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[18], "TEST: entry 18");
    EXPECT_EQ(lines[19], "KZERROR Library: INTERNAL ERROR: STACK FULL");
}

TEST_F(ErrorStackTest, PrintingSendsTheLinesTheFlagsAskFor)
{
    struct Case {
        std::uint32_t flags;
        std::vector<std::string> sent;
    };
    // As the cases show, nothing is sent unless 20h is set (07h and 1Fh send nothing). 08h adds
    // the START line, 10h the END line and 01h the callback text. 02h and 04h together give the
    // name prefix and the line break. An entry with nothing to show still sends an empty line, as
    // the third line of 31h shows.
    const Case cases[] = {
        {0x2F,
         {"KZERROR: ERRORSTACK START:--------------\n", "ONE: entry 1\n", "entry 2\n", "THREE: \n"}},
        {0x3F,
         {"KZERROR: ERRORSTACK START:--------------\n", "ONE: entry 1\n", "entry 2\n", "THREE: \n",
          "KZERROR: ERRORSTACK END-----------------\n"}},
        {0x31, {"entry 1", "entry 2", "", "KZERROR: ERRORSTACK END-----------------\n"}},
        {0x26, {"ONE: \n", "\n", "THREE: \n"}},
        {0x07, {}},
        {0x1F, {}},
    };
    for (const Case& c : cases) {
        ERROR_Init(Output);
        gSent.clear();
        PushNumber(1, "ONE");
        // An entry without a name shows none; one without a callback no text.
        const std::uint8_t two = 2;
        ERROR_PushError(NumberText, nullptr, 1, &two);
        ERROR_PushError(nullptr, "THREE", 0, nullptr);
        ERROR_PrintErrorStack(c.flags);
        EXPECT_EQ(gSent, c.sent) << std::hex << c.flags;
        EXPECT_EQ(ERROR_IsStackEmpty(), 1) << "printing empties the stack";
    }
}

TEST_F(ErrorStackTest, NothingIsSentWithoutAnOutputFunctionOrEntries)
{
    ERROR_Init(Output);
    ERROR_PrintErrorStack(0x3F);
    EXPECT_TRUE(gSent.empty()) << "an empty stack sends not even the start and end lines";

    // Without an output function, printing still drops the entry: nothing reaches gSent and the
    // stack ends empty.
    ERROR_SetOutputFunc(nullptr);
    PushNumber(1);
    ERROR_PrintErrorStack(0x3F);
    EXPECT_TRUE(gSent.empty());
    EXPECT_EQ(ERROR_IsStackEmpty(), 1);
}

TEST_F(ErrorStackTest, PopDropsTheNewestAndLeavesAnEmptyStackEmpty)
{
    ERROR_PopError();
    EXPECT_EQ(ERROR_IsStackEmpty(), 1);
    PushNumber(1);
    PushNumber(2);
    ERROR_PopError();
    // Only entry 1 is left, because the pop removed entry 2, the newest.
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"TEST: entry 1"});
    ERROR_PopError();
    EXPECT_EQ(ERROR_IsStackEmpty(), 1);
    PushNumber(3);
    EXPECT_EQ(ERROR_IsStackEmpty(), 0);
    ERROR_ClearErrorStack();
    EXPECT_EQ(ERROR_IsStackEmpty(), 1);
}

TEST_F(ErrorStackTest, ALineNeverPassesItsBuffer)
{
    // A library name and a callback text that would fill the buffer many
    // times over: the line is cut, and the line break still fits.
    static const std::string longName(1000, 'N');
    ERROR_Init(Output);
    ERROR_PushError(GreedyText, longName.c_str(), 0, nullptr);
    ERROR_PushError(GreedyText, "SHORT", 0, nullptr);
    ERROR_PrintErrorStack(0x27);
    ASSERT_EQ(gSent.size(), 2u);
    for (const std::string& line : gSent) {
        // The line sent is the whole buffer less its terminator, and it still ends in the line
        // break.
        EXPECT_EQ(line.size(), ERROR_LINE_SIZE - 1);
        EXPECT_EQ(line.back(), '\n');
    }
    // The short name is kept whole; the cut falls inside the callback text.
    EXPECT_EQ(gSent[1].substr(0, 8), "SHORT: x");
}

TEST_F(ErrorStackTest, InternalTextReadsNoMoreThanTheSixteenDataBytes)
{
    std::uint8_t data[20];
    std::memset(data, 'A', sizeof data);
    data[19] = '\0';
    char out[64];
    // There are nineteen 'A's before the NUL, but only 16 appear, so the text takes exactly the
    // data bytes rather than a string up to the terminator.
    ERROR_InternalErrorText(out, sizeof out, data);
    EXPECT_STREQ(out, "INTERNAL ERROR: AAAAAAAAAAAAAAAA");
}

} // namespace

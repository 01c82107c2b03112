/*
 * Tests for TextString, a text value that carries a cursor position. The tests cover construction,
 * copying and the cursor rules of each operation, unsigned byte comparison, search, number
 * conversion in both directions with 32-bit limits, case changes, editing at an index, and a file
 * record that holds the length, the cursor and the characters. The file tests run on the
 * MachineTest fixture with its scratch directory. Record builds the exact bytes a record should
 * have on disk, and the tests check that what Save writes and what Load accepts match those bytes.
 */
#include "base/strings/TextString.h"

#include "base/files/File.h"
#include "base/memory/MemoryManager.h"
#include "tests/support/MachineTest.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

using testsupport::ScratchDirectory;

namespace {

// Copies View() into a std::string so that EXPECT_EQ compares the whole byte content, embedded
// zeros included: "a\0b" keeps its length of 3.
std::string Str(const TextString& s)
{
    return std::string(s.View());
}

// A start at or past the end gives an empty string, and a count past the end is cut to what is
// left, so (hello, 2, 99) gives "llo". A null pointer acts as empty text, and a new string's
// cursor starts at 0.
TEST(TextStringTest, Construction)
{
    EXPECT_EQ(Str(TextString()), "");
    EXPECT_EQ(Str(TextString("hello")), "hello");
    EXPECT_EQ(Str(TextString("hello", 3)), "hel");
    EXPECT_EQ(Str(TextString(nullptr)), "");
    EXPECT_EQ(Str(TextString("a\0b", 3)), std::string("a\0b", 3));
    const TextString hello("hello");
    EXPECT_EQ(Str(TextString(hello, 1, 3)), "ell");
    EXPECT_EQ(Str(TextString(hello, 2)), "llo");
    EXPECT_EQ(Str(TextString(hello, 2, 99)), "llo");
    EXPECT_EQ(Str(TextString(hello, 5)), "");
    EXPECT_EQ(Str(TextString(hello, 9)), "");
    EXPECT_EQ(Str(TextString('x', 3)), "xxx");
    EXPECT_EQ(Str(TextString('x', 0)), "");
    EXPECT_EQ(TextString("abc").Cursor(), 0);
}

// Assigning another TextString copies its cursor, but assigning a char pointer resets it to 0.
// Appending keeps the cursor, and Clear keeps it too, which leaves cursor 3 on an empty text.
TEST(TextStringTest, AssignmentAppendAndCursorKeeping)
{
    TextString a("abc");
    a.CursorEnd();
    TextString b;
    b = a;
    EXPECT_EQ(Str(b), "abc");
    EXPECT_EQ(b.Cursor(), 3) << "assignment copies the cursor";
    b += "de";
    b += TextString();
    // Appending an empty TextString or a null pointer leaves the text unchanged.
    b += static_cast<const char*>(nullptr);
    EXPECT_EQ(Str(b), "abcde");
    EXPECT_EQ(b.Cursor(), 3);
    EXPECT_EQ(Str(a), "abc") << "a change never shows through another string";
    b = "xy";
    EXPECT_EQ(b.Cursor(), 0);
    b = static_cast<const char*>(nullptr);
    EXPECT_EQ(Str(b), "");
    a.Clear();
    EXPECT_EQ(Str(a), "");
    EXPECT_EQ(a.Cursor(), 3) << "Clear keeps the cursor";

    TextString s("ab");
    s.CursorEnd();
    EXPECT_EQ(Str(s + TextString("c")), "abc");
    EXPECT_EQ(Str(s + "c"), "abc");
    EXPECT_EQ(Str("c" + s), "cab");
    EXPECT_EQ(Str(s + 'c'), "abc");
    EXPECT_EQ(Str('c' + s), "cab");
    // A concatenation starts with cursor 0, whatever cursor its operands had.
    EXPECT_EQ((s + "c").Cursor(), 0);
}

TEST(TextStringTest, AccessAndSubstrings)
{
    TextString s("abc");
    EXPECT_EQ(s.Length(), 3);
    EXPECT_STREQ(s.CStr(), "abc");
    EXPECT_STREQ(TextString().CStr(), "");
    // CStr hands out a separate copy, so the kept pointer still reads "abc" after SetChar changes
    // the string.
    const char* kept = s.CStr();
    s.SetChar(0, 'X');
    EXPECT_STREQ(kept, "abc") << "CStr is a copy, valid until the next CStr call";
    EXPECT_STREQ(s.CStr(), "Xbc");

    TextString copy(s);
    copy.CharAt(1) = 'Y';
    EXPECT_EQ(Str(copy), "XYc");
    EXPECT_EQ(Str(s), "Xbc");
    // CharAt at index 3 (the length) or at -1 returns a scratch character, so these writes never
    // reach the text.
    s.CharAt(3) = 'Z';
    s.CharAt(-1) = 'Z';
    EXPECT_EQ(Str(s), "Xbc") << "outside the text a scratch character is written";

    EXPECT_EQ(TextString("q").FirstChar(), 'q');
    EXPECT_EQ(TextString().FirstChar(), '\0');

    TextString t("abc");
    // SetChar at index == length appends a character. At index 5, past the new length of 4,
    // nothing happens.
    t.SetChar(3, 'x');
    EXPECT_EQ(Str(t), "abcx");
    t.SetChar(5, 'y');
    EXPECT_EQ(Str(t), "abcx");

    const TextString hello("hello");
    // Substring(start, count): a count of -1 runs to the end. A start at or past the length, or a
    // negative start, gives empty text.
    EXPECT_EQ(Str(hello.Substring(1, 3)), "ell");
    EXPECT_EQ(Str(hello.Substring(1, -1)), "ello");
    EXPECT_EQ(Str(hello.Substring(1, 0)), "");
    EXPECT_EQ(Str(hello.Substring(5, 2)), "");
    EXPECT_EQ(Str(hello.Substring(-1, 2)), "");
}

// Bytes compare as unsigned, so "\xe1" sorts after "z" because 0xE1 > 0x7A, and 'B' (0x42) sorts
// before 'a' (0x61). When one string is a prefix of the other, the shorter one is smaller.
TEST(TextStringTest, ComparisonIsByteExactWithUnsignedBytes)
{
    struct Row {
        const char* a;
        const char* b;
        int order; // sign of a compared with b
    } rows[] = {
        {"abc", "abd", -1}, {"ab", "abc", -1}, {"B", "a", -1}, {"\xe1", "z", 1},
        {"abc", "abc", 0},  {"", "", 0},       {"", "a", -1},  {"a", "A", 1},
    };
    // Each row checks all six operators, plus the mixed forms with a char pointer on either side.
    for (const Row& r : rows) {
        const TextString a(r.a), b(r.b);
        SCOPED_TRACE(std::string(r.a) + " vs " + r.b);
        EXPECT_EQ(a == b, r.order == 0);
        EXPECT_EQ(a != b, r.order != 0);
        EXPECT_EQ(a < b, r.order < 0);
        EXPECT_EQ(a <= b, r.order <= 0);
        EXPECT_EQ(a > b, r.order > 0);
        EXPECT_EQ(a >= b, r.order >= 0);
        EXPECT_EQ(a < r.b, r.order < 0);
        EXPECT_EQ(r.a < b, r.order < 0);
        EXPECT_EQ(a == r.b, r.order == 0);
    }
    // A single char compares as a one-character string, so "ab" > 'a' holds because of the extra
    // byte.
    EXPECT_TRUE(TextString("a") == 'a');
    EXPECT_TRUE('a' == TextString("a"));
    EXPECT_TRUE(TextString("ab") > 'a');
    EXPECT_TRUE('b' > TextString("ab"));
    // The explicit length keeps the zero byte, which makes "a\0b" longer, and so greater, than
    // "a".
    EXPECT_TRUE(TextString(std::string("a\0b", 3).c_str(), 3) > TextString("a"));
}

TEST(TextStringTest, Search)
{
    const TextString hello("hello");
    // Find returns the index of the match or -1. A start past the end gives -1. An empty pattern
    // matches at the start itself, even at the length 5.
    EXPECT_EQ(hello.Find("lo", 0), 3);
    EXPECT_EQ(hello.Find("lo", 4), -1);
    EXPECT_EQ(hello.Find("lo", 9), -1);
    EXPECT_EQ(hello.Find(TextString("l"), 3), 3);
    EXPECT_EQ(hello.Find("", 2), 2);
    EXPECT_EQ(hello.Find("", 5), 5);
    EXPECT_EQ(hello.Find("hello!", 0), -1);
    EXPECT_EQ(hello.FindLast('l'), 3);
    EXPECT_EQ(hello.FindLast('z'), -1);
    EXPECT_EQ(TextString().FindLast('a'), -1);

    // FirstDifference treats the end of the shorter text as a difference, so "ab" against "abc"
    // gives 2. Identical texts give -1.
    EXPECT_EQ(TextString("abc").FirstDifference("abd"), 2);
    EXPECT_EQ(TextString("ab").FirstDifference("abc"), 2);
    EXPECT_EQ(TextString("abc").FirstDifference(TextString("ab")), 2);
    EXPECT_EQ(TextString("abc").FirstDifference("abc"), -1);
    EXPECT_EQ(TextString("").FirstDifference("x"), 0);
}

// The radix 0 lets the prefix choose the base: "0x" means hex and a leading 0 means octal. A
// result of 1 is success and 0 is failure.
struct IntRow {
    const char* text;
    int radix;
    std::int32_t value;
    int result;
};

// Overflow is judged against 32 bits: "4294967296" fails and clamps to INT32_MAX. An invalid radix
// gives 0 with result 0, while text with no digits gives 0 with result 1.
TEST(TextStringConversion, SignedTableWith32BitOverflow)
{
    const IntRow rows[] = {
        {"010", 0, 8, 1},
        {"0x1F", 0, 31, 1},
        {"0X1f", 16, 31, 1},
        {"abc", 0, 0, 1},          // no digits
        {"abc", 16, 0xabc, 1},
        {"  -42xyz", 10, -42, 1},
        {"\t+7", 10, 7, 1},
        {"0x", 0, 0, 1},           // "0" and the stop at 'x'
        {"09", 0, 0, 1},           // octal stops at 9
        {"z", 36, 35, 1},
        {"101", 2, 5, 1},
        {"2147483647", 10, INT32_MAX, 1},
        {"-2147483648", 10, INT32_MIN, 1},
        {"2147483648", 10, INT32_MAX, 0},   // one past: clamps with the error result
        {"-2147483649", 10, INT32_MIN, 0},
        {"4294967296", 10, INT32_MAX, 0},   // would fit a 64-bit long
        {"99999999999999999999", 10, INT32_MAX, 0},
        {"0xFFFFFFFF", 0, INT32_MAX, 0},
        {"-0x80000000", 0, INT32_MIN, 1},
        {"12", 1, 0, 0},           // invalid radix
        {"12", 37, 0, 0},
    };
    for (const IntRow& r : rows) {
        SCOPED_TRACE(std::string(r.text) + " radix " + std::to_string(r.radix));
        // The value starts at 12345, so each row proves that the conversion writes the value, on
        // failure too.
        std::int32_t value = 12345;
        EXPECT_EQ(TextString(r.text).ToInt(value, r.radix), r.result);
        EXPECT_EQ(value, r.value);
        // The same of the bare text.
        value = 12345;
        // The static form on bare text must give the same value and result as the member form.
        EXPECT_EQ(TextString::ToInt(r.text, value, r.radix), r.result);
        EXPECT_EQ(value, r.value);
    }
    std::int32_t value = 12345;
    EXPECT_EQ(TextString::ToInt(nullptr, value, 10), 1) << "a null text is the empty one";
    EXPECT_EQ(value, 0);
}

// "-1" is negated in the unsigned type and gives 0xFFFFFFFF with success. A magnitude beyond 32
// bits clamps to 0xFFFFFFFF with result 0, and empty text gives 0 with success.
TEST(TextStringConversion, UnsignedTableWith32BitOverflow)
{
    struct Row {
        const char* text;
        int radix;
        std::uint32_t value;
        int result;
    } rows[] = {
        {"4294967295", 10, 0xFFFFFFFFu, 1},
        {"0xffffffff", 0, 0xFFFFFFFFu, 1},
        {"4294967296", 10, 0xFFFFFFFFu, 0},
        {"-1", 10, 0xFFFFFFFFu, 1},        // negated in the unsigned type
        {"-4294967296", 10, 0xFFFFFFFFu, 0},
        {"777", 8, 511u, 1},
        {"", 10, 0u, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        std::uint32_t value = 7;
        EXPECT_EQ(TextString(r.text).ToUnsigned(value, r.radix), r.result);
        EXPECT_EQ(value, r.value);
    }
}

// errno is set to an error code before each valid conversion. The result must not depend on an
// errno left over from earlier calls.
TEST(TextStringConversion, StaleErrorDoesNotFailAGoodConversion)
{
    errno = ERANGE;
    std::int32_t i = 0;
    EXPECT_EQ(TextString("5").ToInt(i), 1);
    EXPECT_EQ(i, 5);
    errno = EDOM;
    std::uint32_t u = 0;
    EXPECT_EQ(TextString("6").ToUnsigned(u), 1);
    errno = ERANGE;
    float f = 0;
    EXPECT_EQ(TextString("1.5").ToFloat(f), 1);
    EXPECT_EQ(f, 1.5f);
}

// "1e999" overflows even a double and fails with infinity. "1e39" fits a double, so it succeeds
// although the float it becomes is infinite. The value starts at 99, so every row must overwrite
// it.
TEST(TextStringConversion, FloatTable)
{
    struct Row {
        const char* text;
        float value;
        int result;
    } rows[] = {
        {"1.5", 1.5f, 1},
        {"  -2.25e2x", -225.0f, 1},
        {".5", 0.5f, 1},
        {"7.", 7.0f, 1},
        {"1e", 1.0f, 1},       // an exponent without digits is not taken
        {"abc", 0.0f, 1},
        {"inf", 0.0f, 1},      // no such form in the DOS library
        {"nan", 0.0f, 1},
        {"0x10", 0.0f, 1},     // "0" and the stop at 'x'
        {"1e999", INFINITY, 0},
        {"1e39", INFINITY, 1}, // fits a double; the float is infinite
        {"3.4028235e38", 3.4028235e38f, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        float value = 99.0f;
        EXPECT_EQ(TextString(r.text).ToFloat(value), r.result);
        EXPECT_EQ(value, r.value);
    }
}

// A negative value in a non-decimal radix is written as its 32-bit pattern: -1 gives "ffffffff" in
// radix 16 and "37777777777" in radix 8. A radix of 1 or 37 gives empty text. The cursor stays at
// 3 in every case.
TEST(TextStringConversion, FromIntAndFromLong)
{
    struct Row {
        std::int32_t value;
        int radix;
        const char* text;
    } rows[] = {
        {-5, 10, "-5"},  {-1, 16, "ffffffff"}, {255, 2, "11111111"}, {0, 10, "0"},
        {INT32_MIN, 10, "-2147483648"}, {35, 36, "z"}, {-1, 8, "37777777777"}, {10, 1, ""}, {10, 37, ""},
    };
    for (const auto& r : rows) {
        TextString s("old");
        s.CursorEnd();
        s.FromInt(r.value, r.radix);
        EXPECT_EQ(Str(s), r.text);
        EXPECT_EQ(s.Cursor(), 3) << "the cursor keeps its value";
        s.FromLong(r.value, r.radix);
        EXPECT_EQ(Str(s), r.text);
    }
}

// The rows show the rules: an exponent form appears below 0.0001 or at 10^digits and above, with
// an upper-case E, a sign and at least three exponent digits, and trailing zeros are dropped. For
// example, 99.96 with 3 digits rounds to 100, which still fits, so it prints "100". 1234567 with 6
// digits needs the exponent: "1.23457E+006".
TEST(TextStringConversion, FromFloatShortestForm)
{
    struct Row {
        double value;
        int digits;
        const char* text;
    } rows[] = {
        {1.5, 6, "1.5"},       {100.0, 6, "100"},        {0.0001, 6, "0.0001"},
        {0.00001, 6, "1E-005"}, {123456.0, 6, "123456"}, {1234567.0, 6, "1.23457E+006"},
        {-2.5e10, 3, "-2.5E+010"}, {0.0, 6, "0"},        {3.14159265, 3, "3.14"},
        {99.96, 3, "100"},     {1e100, 6, "1E+100"},     {-0.5, 1, "-0.5"},
    };
    for (const auto& r : rows) {
        TextString s;
        s.FromFloat(r.value, r.digits);
        EXPECT_EQ(Str(s), r.text) << r.value;
    }
}

TEST(TextStringTest, CaseTouchesAsciiLettersOnly)
{
    TextString s("aB\x84z1");
    s.CursorEnd();
    // Upper and Lower return copies with cursor 0. MakeUpper and MakeLower change the string in
    // place and keep its cursor of 5. The byte above 0x7F is left untouched.
    TextString upper = s.Upper();
    EXPECT_EQ(Str(upper), "AB\x84Z1");
    EXPECT_EQ(upper.Cursor(), 0);
    EXPECT_EQ(Str(s.Lower()), "ab\x84z1");
    s.MakeUpper();
    EXPECT_EQ(Str(s), "AB\x84Z1");
    EXPECT_EQ(s.Cursor(), 5);
    s.MakeLower();
    EXPECT_EQ(Str(s), "ab\x84z1");

    // CopyUpper writes at most size - 1 characters and then a terminator: a size of 3 gives "AB",
    // and a size of 1 gives only the terminator.
    char buffer[3] = {'#', '#', '#'};
    TextString("abc").CopyUpper(buffer, 3);
    EXPECT_STREQ(buffer, "AB");
    char one[1] = {'#'};
    TextString("abc").CopyUpper(one, 1);
    EXPECT_EQ(one[0], '\0');
}

// The cursor runs from 0 to the length, inclusive. Each move returns 1 if the cursor changed and 0
// if it was already at its bound. SetCursor rejects 7, returning 0 and keeping the old position.
TEST(TextStringTest, CursorMovement)
{
    TextString s("ab");
    EXPECT_EQ(s.CursorLeft(), 0);
    EXPECT_EQ(s.CursorRight(), 1);
    EXPECT_EQ(s.CursorRight(), 1);
    EXPECT_EQ(s.CursorRight(), 0);
    EXPECT_EQ(s.Cursor(), 2);
    EXPECT_EQ(s.CursorEnd(), 0);
    EXPECT_EQ(s.CursorLeft(), 1);
    EXPECT_EQ(s.CursorEnd(), 1);
    EXPECT_EQ(s.CursorHome(), 1);
    EXPECT_EQ(s.CursorHome(), 0);
    EXPECT_EQ(s.SetCursor(1), 1);
    EXPECT_EQ(s.Cursor(), 1);
    EXPECT_EQ(s.SetCursor(2), 0);
    EXPECT_EQ(s.Cursor(), 2);
    EXPECT_EQ(s.SetCursor(7), 0);
    EXPECT_EQ(s.Cursor(), 2);

    TextString empty;
    EXPECT_EQ(empty.CursorEnd(), 0);
    EXPECT_EQ(empty.Cursor(), 0);
}

TEST(TextStringTest, EditingInsideTheText)
{
    TextString s("abc");
    s.CursorEnd();
    // DeleteChar returns the length after the call, and it pulls a cursor that lies past the new
    // length back to it.
    EXPECT_EQ(s.DeleteChar(2), 2);
    EXPECT_EQ(Str(s), "ab");
    EXPECT_EQ(s.Cursor(), 2);
    EXPECT_EQ(s.DeleteChar(0), 1);
    EXPECT_EQ(Str(s), "b");
    EXPECT_EQ(s.Cursor(), 1) << "pulled back to the new length";

    // InsertChar accepts indexes 0 through the length. It does not shift the cursor, even when it
    // inserts in front of it.
    s.InsertChar(0, 'a');
    s.InsertChar(2, 'c');
    EXPECT_EQ(Str(s), "abc");
    EXPECT_EQ(s.Cursor(), 1) << "insert does not move the cursor";
    TextString empty;
    empty.InsertChar(0, 'q');
    EXPECT_EQ(Str(empty), "q");

    s.CursorEnd();
    // A cursor equal to the length is already in range, so ClampCursor leaves it at 3.
    s.ClampCursor();
    EXPECT_EQ(s.Cursor(), 3);
}

TEST(TextStringTest, EditingOutsideTheTextDoesNothing)
{
    TextString s("abc");
    s.SetCursor(1);
    // Indexes 4 and -1 lie outside 0..3, so both inserts are ignored. DeleteChar outside the text
    // reports the unchanged length of 3.
    s.InsertChar(4, 'x');
    s.InsertChar(-1, 'x');
    EXPECT_EQ(Str(s), "abc");
    EXPECT_EQ(s.DeleteChar(3), 3);
    EXPECT_EQ(s.DeleteChar(-1), 3);
    EXPECT_EQ(Str(s), "abc");
    EXPECT_EQ(s.SetCursor(-2), 0);
    EXPECT_EQ(s.Cursor(), 1);
    s.CursorHome();
    EXPECT_EQ(s.CursorLeft(), 0);
    EXPECT_EQ(s.Cursor(), 0);
}

// A fixture that gives each test a MachineTest environment with a scratch directory.
class TextStringFileTest : public testsupport::MachineTest {};

// Writes the length and then the cursor as four bytes each, lowest byte first, followed by the
// characters with no terminator. For example, Record(2, 2, "hi") is 02 00 00 00 02 00 00 00 'h'
// 'i'. The uint32 cast turns -1 into four 0xFF bytes.
std::vector<std::uint8_t> Record(std::int32_t length, std::int32_t cursor, std::string_view chars)
{
    std::vector<std::uint8_t> bytes;
    for (std::int32_t v : {length, cursor})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    bytes.insert(bytes.end(), chars.begin(), chars.end());
    return bytes;
}

// SaveTagged writes the plain record after two tag bytes. LoadTagged restores the text and the
// cursor, and afterwards the memory manager holds no blocks.
TEST_F(TextStringFileTest, WriteGivesTheRecordAndTaggedWriteTheTag)
{
    TextString s("hi");
    s.CursorEnd();
    s.Save("plain.str");
    EXPECT_EQ(ScratchDirectory::ReadBytes("plain.str"), Record(2, 2, "hi"));
    s.SaveTagged("tagged.str");
    std::vector<std::uint8_t> tagged = {0x08, 0x04};
    const auto record = Record(2, 2, "hi");
    tagged.insert(tagged.end(), record.begin(), record.end());
    EXPECT_EQ(ScratchDirectory::ReadBytes("tagged.str"), tagged);

    TextString back;
    EXPECT_EQ(back.LoadTagged("tagged.str"), 1);
    EXPECT_EQ(Str(back), "hi");
    EXPECT_EQ(back.Cursor(), 2);
    EXPECT_EQ(MemoryManager::Instance().Current(), 0) << "scratch blocks are released";
}

TEST_F(TextStringFileTest, ReadStopsAtAZeroAndKeepsTheCursorAsWritten)
{
    // The record declares 5 bytes, but the text ends at the first zero byte. The stored cursor of
    // 9 is restored as it is, beyond the length of 2.
    ScratchDirectory::WriteBytes("zero.str", Record(5, 9, std::string_view("ab\0cd", 5)));
    TextString s;
    EXPECT_EQ(s.Load("zero.str"), 1);
    EXPECT_EQ(Str(s), "ab");
    EXPECT_EQ(s.Cursor(), 9);
    // The cursor beyond the text moves back, never further out.
    EXPECT_EQ(s.CursorRight(), 0);
    EXPECT_EQ(s.CursorLeft(), 1);
    EXPECT_EQ(s.Cursor(), 8);
}

// A negative length, a length larger than the bytes that remain, or a header shorter than eight
// bytes makes Load return 0 and leaves the old text and cursor untouched.
TEST_F(TextStringFileTest, ReadRejectsNegativeOrImpossibleLengths)
{
    struct Row {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } rows[] = {
        {"negative.str", Record(-1, 0, "abc")},
        {"huge.str", Record(INT32_MAX, 0, "abc")},
        {"short.str", Record(4, 0, "abc")},
        {"header.str", {0x03, 0x00}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ScratchDirectory::WriteBytes(r.name, r.bytes);
        TextString s("keep");
        s.SetCursor(2);
        EXPECT_EQ(s.Load(r.name), 0);
        EXPECT_EQ(Str(s), "keep");
        EXPECT_EQ(s.Cursor(), 2);
    }
    EXPECT_EQ(MemoryManager::Instance().Current(), 0);
    // A record that ends exactly at the end of the file is fine.
    ScratchDirectory::WriteBytes("exact.str", Record(3, 0, "abc"));
    TextString s;
    EXPECT_EQ(s.Load("exact.str"), 1);
    EXPECT_EQ(Str(s), "abc");
}

// Several tagged records in one file are read back in order, the empty one included. A read after
// the last record returns 0.
TEST_F(TextStringFileTest, SeveralRecordsInOneStream)
{
    {
        File f;
        f.Create("many.str");
        for (const char* text : {"one", "", "three"}) {
            TextString s(text);
            EXPECT_EQ(s.TaggedWrite(f), 1);
        }
        f.Close();
    }
    File f;
    f.Open("many.str");
    for (const char* text : {"one", "", "three"}) {
        TextString s("x");
        EXPECT_EQ(s.TaggedRead(f), 1);
        EXPECT_EQ(Str(s), text);
    }
    TextString s;
    EXPECT_EQ(s.TaggedRead(f), 0) << "end of the stream";
}

} // namespace

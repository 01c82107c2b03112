#include "platform/video/TextScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using platform::TextScreen;

namespace {

// The screen's row as text, trailing blanks cut.
std::string Row(const std::vector<std::uint8_t>& cells, int row)
{
    std::string text(cells.begin() + row * TextScreen::Columns, cells.begin() + (row + 1) * TextScreen::Columns);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Where the text lands, as the BIOS's teletype output puts it on a cleared
// 80 x 25 screen: rows given top down (the rest are blank).
TEST(TextScreenTest, TextIsWrittenAsTheTeletypeWritesIt)
{
    const std::string eighty(80, 'x');
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"a line at the top left", "FILE OPEN ERROR: gfx\\fnt\\dplarge.fnt ERRNO: 22\n",
         {"FILE OPEN ERROR: gfx\\fnt\\dplarge.fnt ERRNO: 22"}},
        {"empty lines first", "\n\nInterner Fehler 1004 !\nDisk\n", {"", "", "Interner Fehler 1004 !", "Disk"}},
        {"carriage return and backspace", "abc\rX\n12\b3", {"Xbc", "13"}},
        {"tabs to multiples of eight", "a\tb\t\tc", {"a       b               c"}},
        {"a full line goes on in the next", eighty + "yz", {eighty, "yz"}},
        {"code page bytes stay bytes", "\x8e\xdb", {"\x8e\xdb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> cells = TextScreen::Cells(c.text);
        ASSERT_EQ(cells.size(), 80u * 25u);
        for (int row = 0; row < TextScreen::Rows; ++row)
            EXPECT_EQ(Row(cells, row), row < static_cast<int>(c.rows.size()) ? c.rows[row] : "") << "row " << row;
    }
}

TEST(TextScreenTest, BelowTheLastRowTheScreenScrollsUp)
{
    std::string text;
    for (int line = 1; line <= 30; ++line)
        text += "line " + std::to_string(line) + "\n";
    text += "last";
    const std::vector<std::uint8_t> cells = TextScreen::Cells(text);
    // 31 lines written on 25 rows: the first six went off the top.
    EXPECT_EQ(Row(cells, 0), "line 7");
    EXPECT_EQ(Row(cells, 23), "line 30");
    EXPECT_EQ(Row(cells, 24), "last");
}

// Code page 437's full block (DBh) fills its 8 x 16 cell; the space leaves
// it black. Light grey on black, as attribute 07h shows it.
TEST(TextScreenTest, PictureDrawsTheGlyphsOfTheRomFontInLightGrey)
{
    const std::vector<std::uint32_t> picture = TextScreen::Picture("\n \xdb");
    ASSERT_EQ(picture.size(), 640u * 400u);
    int grey = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool block = y >= 16 && y < 32 && x >= 8 && x < 16;
            const std::uint32_t p = picture[static_cast<std::size_t>(y * 640 + x)];
            EXPECT_EQ(p, block ? 0x00AAAAAAu : 0u) << x << "," << y;
            grey += p != 0 ? 1 : 0;
            if (::testing::Test::HasFailure())
                return;
        }
    }
    EXPECT_EQ(grey, 8 * 16);
    // A letter sets some of its cell's pixels, never all.
    const std::vector<std::uint32_t> letter = TextScreen::Picture("E");
    int set = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            set += letter[static_cast<std::size_t>(y * 640 + x)] == 0x00AAAAAAu ? 1 : 0;
    EXPECT_GT(set, 10);
    EXPECT_LT(set, 8 * 16);
}

} // namespace

// setup's word-wrapped and centred text against references drawn word by
// word at the places the wrapping rules give.
#include "setup/kit/Text.h"
#include "tests/setup/SetupTest.h"
#include "tests/setup/kit/KitTestSupport.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

using setuptest::Filled;
using setuptest::Pixels;

namespace {

constexpr std::uint8_t kInk = 7;

class TextTest : public setuptest::SetupTest {
protected:
    void TearDown() override
    {
        for (OPM& map : maps_)
            OPM_Del(&map);
        SetupTest::TearDown();
    }
    OPM& Map()
    {
        maps_.push_back(Filled(160, 60, 1));
        return maps_.back();
    }

    // The reference: each piece drawn with the 8x8 font at its place.
    OPM& Reference(const std::vector<std::pair<std::string, std::pair<int, int>>>& pieces)
    {
        OPM& map = Map();
        for (const auto& piece : pieces)
            OPM_Text(&map, piece.first.c_str(), piece.second.first, piece.second.second, kInk);
        return map;
    }

private:
    std::deque<OPM> maps_;
};

TEST_F(TextTest, AJoinedWordBreaksWithAHyphen)
{
    // "Daten" (40 pixels) and its hyphen fit the box 0-60, "träger" does
    // not fit after it: the first line ends with Daten and a hyphen.
    OPM& map = Map();
    EXPECT_EQ(SETUP_DrawText("Daten~tr\x84ger", kInk, &map, 0, 0, 60, 30), 1);
    EXPECT_EQ(Pixels(map), Pixels(Reference({{"Daten", {0, 0}}, {"-", {40, 0}}, {"tr\x84ger", {0, 8}}})));

    // In a box wide enough the parts are joined without a blank.
    OPM& wide = Map();
    EXPECT_EQ(SETUP_DrawText("Daten~tr\x84ger", kInk, &wide, 0, 0, 100, 30), 1);
    EXPECT_EQ(Pixels(wide), Pixels(Reference({{"Daten", {0, 0}}, {"tr\x84ger", {40, 0}}})));
}

TEST_F(TextTest, AWordWiderThanTheBoxDrawsNothing)
{
    OPM& map = Map();
    EXPECT_EQ(SETUP_DrawText("Installation", kInk, &map, 10, 10, 60, 40), 0);
    EXPECT_EQ(Pixels(map), Pixels(Map()));
    // The first word fitted and stays drawn when a later one cannot fit.
    OPM& partial = Map();
    EXPECT_EQ(SETUP_DrawText("ab Installation", kInk, &partial, 0, 0, 60, 40), 0);
    EXPECT_EQ(Pixels(partial), Pixels(Reference({{"ab", {0, 0}}})));
}

TEST_F(TextTest, BlanksLineFeedsAndHardBlanksPlaceTheWords)
{
    struct Case {
        const char* name;
        const char* text;
        int x2, y2;
        int result;
        std::vector<std::pair<std::string, std::pair<int, int>>> pieces;
    };
    const Case cases[] = {
        {"one blank", "ab cd", 150, 50, 1, {{"ab", {0, 0}}, {"cd", {24, 0}}}},
        {"two blanks give 16 pixels", "ab  cd", 150, 50, 1, {{"ab", {0, 0}}, {"cd", {32, 0}}}},
        {"a line feed", "ab\ncd", 150, 50, 1, {{"ab", {0, 0}}, {"cd", {0, 8}}}},
        {"words wrap at the box", "aaaa bbbb cccc", 80, 50, 1,
         {{"aaaa", {0, 0}}, {"bbbb", {40, 0}}, {"cccc", {0, 8}}}},
        {"'_' is a blank that never breaks", "aa bb_cc", 60, 50, 1, {{"aa", {0, 0}}, {"bb cc", {0, 8}}}},
        {"more lines than the box holds", "aa bb cc", 30, 20, 0, {{"aa", {0, 0}}, {"bb", {0, 8}}}},
        {"a box of one line at most", "x", 30, 8, 0, {}},
        {"x1 >= x2", "x", 0, 50, 0, {}},
    };
    for (const Case& c : cases) {
        OPM& map = Map();
        EXPECT_EQ(SETUP_DrawText(c.text, kInk, &map, 0, 0, c.x2, c.y2), c.result) << c.name;
        EXPECT_EQ(Pixels(map), Pixels(Reference(c.pieces))) << c.name;
    }
}

TEST_F(TextTest, CentredTextStartsHalfItsWidthLeftOfTheMiddle)
{
    OPM& map = Map();
    EXPECT_EQ(SETUP_DrawCentredText("abc", kInk, &map, 0, 0, 100, 20), 1);
    EXPECT_EQ(Pixels(map), Pixels(Reference({{"abc", {38, 0}}}))); // 50 - 24 / 2
    EXPECT_EQ(SETUP_TextWidth("Daten~tr_ger"), 96);
}

} // namespace

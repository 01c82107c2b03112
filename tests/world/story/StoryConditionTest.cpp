#include "world/story/StoryCondition.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ParseCase {
    const char* text;
    int area, station, room, person;
};

TEST(StoryConditionTest, ParseReadsFourNumbersSeparatedByOneCharacterEach)
{
    const ParseCase cases[] = {
        {"12/7/3/1", 12, 7, 3, 1},
        {"3 2 1 4", 3, 2, 1, 4},      // any single non-digit separates
        {"12//3/1", 12, 0, 3, 1},     // an empty field is 0
        {"12, 7, 3, 1", 12, 0, 7, 0}, // two-character separators shift the fields
        {"-1/2/3/4", 0, 1, 2, 3},     // a sign is not part of a number: it separates
        {"1/3/0/20", 1, 3, 0, 20},
        {"0/0/0/99", 0, 0, 0, 99},
        {"200/300/0/0", -56, 44, 0, 0}, // each value keeps its low 8 bits
        // The text's end stops the parse: the numbers not reached are 0.
        {"5", 5, 0, 0, 0},
        {"5/", 5, 0, 0, 0},
        {"5/6", 5, 6, 0, 0},
        {"", 0, 0, 0, 0},
        // A number too long for 32 bits is the 32-bit extreme (low byte FF).
        {"99999999999999999999/1/1/1", -1, 1, 1, 1},
    };
    for (const ParseCase& c : cases) {
        StoryCondition p(9, 9, 9, 9);
        p.Parse(c.text);
        EXPECT_EQ(p, StoryCondition(c.area, c.station, c.room, c.person)) << c.text;
    }
}

TEST(StoryConditionTest, FormatWritesTheSaveGamesForm)
{
    EXPECT_EQ(StoryCondition(1, 3, 2, 20).Format(), "1/3/2/20");
    EXPECT_EQ(StoryCondition(-56, 0, 0, 99).Format(), "-56/0/0/99");
    StoryCondition back;
    back.Parse(StoryCondition(12, 7, 3, 1).Format());
    EXPECT_EQ(back, StoryCondition(12, 7, 3, 1));
}

struct MatchCase {
    StoryCondition a, b;
    int matches;
};

TEST(StoryConditionTest, MatchesTreatsZeroAsWildcardAnd20And99AsThemselvesOnly)
{
    const MatchCase cases[] = {
        {{1, 0, 0, 0}, {1, 3, 2, 5}, 1},   // wildcards
        {{1, 0, 0, 0}, {1, 3, 2, 20}, 0},  // 20 only matches 20
        {{1, 0, 0, 0}, {1, 3, 2, 99}, 0},  // 99 only matches 99
        {{1, 3, 0, 20}, {1, 3, 2, 20}, 1}, // any room, the room's conversation
        {{0, 0, 0, 99}, {4, 5, 6, 99}, 1}, // every notebook message
        {{0, 0, 0, 99}, {4, 5, 6, 20}, 0},
        {{2, 3, 2, 5}, {1, 3, 2, 5}, 0},
        {{1, 3, 2, 5}, {1, 3, 2, 5}, 1},
        {{1, 3, 2, 5}, {1, 3, 2, 6}, 0},
        {{0, 0, 0, 0}, {7, 7, 7, 7}, 1},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(StoryCondition::Matches(c.a, c.b), c.matches) << c.a.Format() << " ~ " << c.b.Format();
        EXPECT_EQ(StoryCondition::Matches(c.b, c.a), c.matches) << "symmetric " << c.a.Format();
        EXPECT_EQ(StoryCondition::Differs(c.a, c.b), 1 - c.matches);
    }
}

} // namespace

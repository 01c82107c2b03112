/*
 * Checks how the radio log screen turns a logged time and text into one line and a font: minutes
 * and whole seconds, then the text, with a leading '#' or '~' dropped to choose font 1 or 2.
 */
#include "cockpit/screens/CPIT_ScreenRadioLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CPIT_ScreenRadioLogTest, EntryLinesTheirTimeAndFont)
{
    struct Case {
        float time;
        const char* text;
        const char* line;
        int font;
    };
    // 3725.9 s is 62 min 5.9 s, printed "62:05"; the fraction is dropped, so 59.99 gives "00:59".
    const Case cases[] = {
        {3725.9f, "hello", "62:05 : hello", 0},
        {0.0f, "#priority", "00:00 : priority", 1},
        {59.99f, "~squadron", "00:59 : squadron", 2},
        {6000.0f, "x", "100:00 : x", 0}, // minutes are not limited to two digits
    };
    for (const Case& c : cases) {
        // Starts at -1 so that a call leaving the font unset fails the check.
        int font = -1;
        EXPECT_EQ(CPIT_ScreenRadioLog::EntryLine(c.time, c.text, font), c.line);
        EXPECT_EQ(font, c.font) << c.text;
    }
    // Mended: a line keeps 127 characters.
    int font = 0;
    EXPECT_EQ(CPIT_ScreenRadioLog::EntryLine(1.0f, std::string(200, 'z').c_str(), font).size(), 127u);
}

} // namespace

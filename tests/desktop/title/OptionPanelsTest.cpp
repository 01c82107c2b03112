/*
 * Checks the optionpanels functions behind the title's option screens. Press steps one option by
 * that option's own rule, Caption builds a button's text from the current value and the text
 * table, and Heading and Lines describe a panel's layout. Each case starts from a fresh Options,
 * so the defaults are the starting point. Captions are compared with entries of the demo text
 * table.
 */
#include "desktop/title/OptionPanels.h"

#include "mission/shared/DesktopText.h"
#include "desktop/options/Options.h"
#include "tests/desktop/DesktopFixture.h"
#include "tools/fixturegen/DesktopData.h"

#include <vector>

using desktoptest::DesktopTest;
using fixturegen::DesktopDemoText;

namespace {

class OptionPanelsTest : public DesktopTest {};

// A new DesktopText is made for each call, and the caption's view is copied into a std::string
// before that table goes out of scope.
std::string Caption(const Options& o, std::int32_t id)
{
    DesktopText texts;
    return std::string(optionpanels::Caption(o, id, texts).View());
}

TEST_F(OptionPanelsTest, VolumeStepsByTenAndWrapsToZeroAbove100)
{
    Options o;
    std::vector<int> seen;
    for (int i = 0; i < 12; ++i) {
        optionpanels::Press(o, optionpanels::Volume);
        seen.push_back(o.volume);
    }
    // Starting from the default of 100, a value above 100 wraps to 0, so the first press gives 0;
    // the presses then add 10 each up to 100, and the twelfth wraps to 0 again.
    EXPECT_EQ(seen, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0}));
    o.volume = 30;
    // The caption is text entry 60 followed by the number and a percent sign.
    EXPECT_EQ(Caption(o, optionpanels::Volume), DesktopDemoText(60) + " 30%");
}

TEST_F(OptionPanelsTest, VoicesGoFromEightToFourThenUp)
{
    Options o;
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        optionpanels::Press(o, optionpanels::Voices);
        seen.push_back(o.numOfVoices);
    }
    // From the default of 8 the first press drops to 4, and each later press adds one until 8 is
    // reached again.
    EXPECT_EQ(seen, (std::vector<int>{4, 5, 6, 7, 8}));
    EXPECT_EQ(Caption(o, optionpanels::Voices), DesktopDemoText(65) + " 8");
}

TEST_F(OptionPanelsTest, ValuesOutOfRangeReadAndStepAsTheTableSays)
{
    struct Case {
        std::int32_t id;
        // A pointer to member lets one loop set and read any Options field.
        std::int32_t Options::*field;
        std::int32_t value;
        int captionText;
        std::int32_t afterPress;
    };
    // captionText is the text entry expected for value, and afterPress is the value after one
    // press. Out-of-range values still get a caption and a next value: cockpit 5 reads like 0 and
    // steps to 1, halfline 7 reads like 1 and steps to 0, difficulty -3 reads like 2 and steps to
    // 0, and shading 3 reads 71 and steps to 1.
    const Case cases[] = {
        {optionpanels::Cockpit, &Options::cockpit, 5, 99, 1},
        {optionpanels::Cockpit, &Options::cockpit, 0, 99, 1},
        {optionpanels::Cockpit, &Options::cockpit, 1, 100, 2},
        {optionpanels::Cockpit, &Options::cockpit, 2, 187, 0},
        {optionpanels::Halfline, &Options::halfline, 0, 69, 1},
        {optionpanels::Halfline, &Options::halfline, 1, 68, 2},
        {optionpanels::Halfline, &Options::halfline, 2, 188, 0},
        {optionpanels::Halfline, &Options::halfline, 7, 68, 0},
        {optionpanels::Difficulty, &Options::difficulty, 0, 107, 1},
        {optionpanels::Difficulty, &Options::difficulty, 2, 109, 0},
        {optionpanels::Difficulty, &Options::difficulty, -3, 109, 0},
        {optionpanels::Shading, &Options::shading, 0, 70, 1},
        {optionpanels::Shading, &Options::shading, 3, 71, 1},
        {optionpanels::Perspective, &Options::perspective, 1, 89, 0},
        {optionpanels::FlipStereo, &Options::flipStereo, 1, 61, 0},
        {optionpanels::FlipStereo, &Options::flipStereo, 2, 62, 1},
        {optionpanels::CdMusic, &Options::cdMusic, 0, 64, 1},
        {optionpanels::Steering, &Options::steering, 1, 81, 0},
        {optionpanels::Joystick, &Options::joystick, 0, 82, 1},
    };
    for (const Case& c : cases) {
        Options o;
        o.*c.field = c.value;
        EXPECT_EQ(Caption(o, c.id), DesktopDemoText(c.captionText)) << c.id << " " << c.value;
        // Press returns true for every id in this table, because each one changes a value.
        EXPECT_TRUE(optionpanels::Press(o, c.id));
        EXPECT_EQ(o.*c.field, c.afterPress) << c.id << " " << c.value;
    }
}

TEST_F(OptionPanelsTest, PanelsHaveTheirLinesAndHeadings)
{
    DesktopText texts;
    EXPECT_EQ(std::string(optionpanels::Heading(OptionPanel::Graphics, texts).View()),
              DesktopDemoText(112) + "\\" + DesktopDemoText(6));
    const std::vector<OptionLine>& graphics = optionpanels::Lines(OptionPanel::Graphics);
    // The graphics panel has six lines; the last one, id 329 at y 428, is its back button.
    ASSERT_EQ(graphics.size(), 6u);
    EXPECT_EQ(graphics[4].id, 319);
    EXPECT_EQ(graphics[4].y, 354);
    EXPECT_EQ(graphics[5].id, 329);
    EXPECT_EQ(graphics[5].y, 428);
    EXPECT_TRUE(graphics[5].back);
    Options o;
    EXPECT_FALSE(optionpanels::Press(o, 314)); // a back button changes nothing
}

} // namespace

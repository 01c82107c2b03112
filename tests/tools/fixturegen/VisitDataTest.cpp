// The station visits' demo data as the player sees it: the notebook's page
// ruled between the lines of its font, and the notebook's and the
// conversation window's texts standing out from what lies behind them.
#include "tools/fixturegen/VisitData.h"

#include "tests/tools/fixturegen/ScreenColours.h"
#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/StoryData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fg = fixturegen;
namespace sc = screencolours;

// The colours a notebook page prints in, by the screens that use them: the
// window's canvas colour 1 (the main page's headings and every button),
// the pages' text colour 190, and the conversation's colours (its title 48,
// the spoken text tinted down the ramps 16..143, the answers 111 and 143).
std::vector<int> ConversationColours()
{
    std::vector<int> colours;
    for (int c = 16; c < 144; ++c)
        colours.push_back(c);
    return colours;
}

class VisitDataTest : public ::testing::Test {
protected:
    static const fg::DataSet& Set()
    {
        static const fg::DataSet set = fg::DesktopDataSet();
        return set;
    }
    static std::vector<sc::Rgb> Gui() { return sc::PaletteOf(Set(), "gfx\\pal\\gui\\border.pal"); }
};

// The pages print a line of nfont1b after the other from their top, so the
// rules lie at the top row of every line (under the descenders of the line
// above): a ruled row is one colour across, a colour found in no other row.
TEST_F(VisitDataTest, TheNotebookPageIsRuledBetweenTheLinesOfItsFont)
{
    const std::vector<std::uint8_t>& font = sc::Bytes(Set(), "gfx\\fnt\\nfont1b.fnt");
    ASSERT_GE(font.size(), 18u);
    const std::int32_t line = sc::I32(font, 14); // tag, first code, count, width, height
    ASSERT_GT(line, 0);
    const sc::RawImage page = sc::RawImageOf(Set(), "gfx\\img\\desktop\\notebook\\noteback.img");
    ASSERT_EQ(page.width, 304);
    ASSERT_EQ(page.height, 284);
    std::vector<std::set<std::uint8_t>> rows(static_cast<std::size_t>(page.height));
    for (std::int32_t y = 0; y < page.height; ++y)
        for (std::int32_t x = 0; x < page.width; ++x)
            rows[static_cast<std::size_t>(y)].insert(page.At(x, y));
    for (std::int32_t y = 0; y < page.height; ++y) {
        const std::set<std::uint8_t>& row = rows[static_cast<std::size_t>(y)];
        bool ruled = row.size() == 1;
        for (std::int32_t other = 0; ruled && other < page.height; ++other)
            ruled = other == y || rows[static_cast<std::size_t>(other)] == row ||
                    rows[static_cast<std::size_t>(other)].count(*row.begin()) == 0;
        EXPECT_EQ(ruled, y % line == 0) << "row " << y << " of lines of " << line;
    }
}

// The notebook's windows show its page with the notebook palette, keeping
// the GUI colours: every text colour stands out from the paper, and the
// rules are seen on it.
TEST_F(VisitDataTest, TheNotebooksTextsStandOutFromItsPage)
{
    const std::vector<sc::Rgb> gui = Gui();
    const std::vector<sc::Rgb> palette = sc::PaletteOf(Set(), fg::kNotebookPalette, &gui);
    const sc::RawImage page = sc::RawImageOf(Set(), "gfx\\img\\desktop\\notebook\\noteback.img");
    ASSERT_FALSE(page.pixels.empty());
    const std::uint8_t rule = page.At(0, 0);
    std::set<std::uint8_t> paper;
    for (std::int32_t y = 1; y < page.height; ++y)
        for (std::int32_t x = 0; x < page.width; ++x)
            if (page.At(x, y) != rule)
                paper.insert(page.At(x, y));
    std::vector<int> texts = ConversationColours();
    texts.push_back(1);
    texts.push_back(190);
    for (const std::uint8_t p : paper) {
        for (const int t : texts)
            EXPECT_GE(sc::Contrast(palette[static_cast<std::size_t>(t)], palette[p]), sc::TextContrast)
                << "text " << t << " on paper " << int(p);
        EXPECT_GE(sc::Contrast(palette[rule], palette[p]), 1.5) << "the rule on paper " << int(p);
    }
}

// The room's conversation window shows its background picture with the
// conversation palette: the spoken text in every shade of its ramps and the
// answers stand out from every colour of both backgrounds.
TEST_F(VisitDataTest, TheConversationsTextsStandOutFromItsBackgrounds)
{
    const std::vector<sc::Rgb> gui = Gui();
    const std::vector<sc::Rgb> palette = sc::PaletteOf(Set(), "gfx\\pal\\dialog\\diapal.pal", &gui);
    for (const char* background : {"gfx\\img\\desktop\\bground\\d_r0101.img", "gfx\\img\\desktop\\bground\\d_ew1.img"}) {
        const sc::RawImage picture = sc::RawImageOf(Set(), background);
        ASSERT_FALSE(picture.pixels.empty()) << background;
        for (const std::uint8_t b : sc::ColoursOf(picture.pixels))
            for (const int t : ConversationColours())
                EXPECT_GE(sc::Contrast(palette[static_cast<std::size_t>(t)], palette[b]), sc::TextContrast)
                    << background << ": text " << t << " on " << int(b);
    }
}

// The notebook's area map names the three stations and the mission sites
// where they lie: each name wholly on the map, apart from the others, drawn
// in its colour on a black ring that parts it from the chart, and no pixel
// of a name's colour outside the names.
TEST_F(VisitDataTest, TheAreaMapNamesTheStations)
{
    const std::vector<std::uint16_t> map = sc::Raw16Of(Set(), "gfx\\pic\\notebook\\map1.r16");
    ASSERT_EQ(map.size(), static_cast<std::size_t>(fg::AreaMapWidth) * fg::AreaMapHeight);
    const auto at = [&](std::int32_t x, std::int32_t y) {
        return map[static_cast<std::size_t>(y) * fg::AreaMapWidth + static_cast<std::size_t>(x)];
    };
    const std::vector<fg::MapLabel> labels = fg::AreaMapLabels();
    std::set<std::string> stations;
    for (const fg::MapLabel& l : labels)
        if (l.station)
            stations.insert(l.text);
    EXPECT_EQ(stations, (std::set<std::string>{fg::DemoStationTitle(1), fg::DemoStationTitle(2), fg::DemoStationTitle(3)}));
    const auto inside = [](const fg::MapLabel& l, std::int32_t x, std::int32_t y, std::int32_t margin) {
        return x >= l.x - margin && y >= l.y - margin && x < l.x + l.width + margin && y < l.y + l.height + margin;
    };
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const fg::MapLabel& l = labels[i];
        SCOPED_TRACE(l.text);
        EXPECT_TRUE(l.x >= 1 && l.y >= 1 && l.x + l.width < fg::AreaMapWidth && l.y + l.height < fg::AreaMapHeight);
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const fg::MapLabel& o = labels[j];
            EXPECT_TRUE(l.x + l.width + 1 < o.x - 1 || o.x + o.width + 1 < l.x - 1 || l.y + l.height + 1 < o.y - 1 ||
                        o.y + o.height + 1 < l.y - 1)
                << "touches " << o.text;
        }
        EXPECT_GE(sc::Contrast(sc::FromRgb565(fg::MapNameColour(l.station)), sc::Rgb{0, 0, 0}), sc::TextContrast);
    }
    std::map<std::string, int> inked;
    for (std::int32_t y = 1; y < fg::AreaMapHeight - 1; ++y)
        for (std::int32_t x = 1; x < fg::AreaMapWidth - 1; ++x) {
            const std::uint16_t pixel = at(x, y);
            const fg::MapLabel* owner = nullptr;
            for (const fg::MapLabel& l : labels)
                if (pixel == fg::MapNameColour(l.station) && inside(l, x, y, 0))
                    owner = &l;
            if (owner == nullptr) {
                EXPECT_TRUE(pixel != fg::MapNameColour(true) && pixel != fg::MapNameColour(false))
                    << "a name's colour at " << x << ", " << y;
                continue;
            }
            ++inked[owner->text];
            for (std::int32_t dy = -1; dy <= 1; ++dy)
                for (std::int32_t dx = -1; dx <= 1; ++dx)
                    EXPECT_TRUE(at(x + dx, y + dy) == pixel || at(x + dx, y + dy) == 0)
                        << owner->text << " at " << x + dx << ", " << y + dy;
        }
    for (const fg::MapLabel& l : labels)
        EXPECT_GE(inked[l.text], 8 * static_cast<int>(l.text.size())) << l.text << " is not written out";
}

} // namespace

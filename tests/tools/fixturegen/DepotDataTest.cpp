// The depot's demo data as the player sees it: the texts printed on the
// depot's panels and films (the GUI's text colour 1 and the description's
// colour 3) stand out from what lies behind them.
#include "tools/fixturegen/DepotData.h"

#include "tests/tools/fixturegen/ScreenColours.h"
#include "tools/fixturegen/DesktopData.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace fg = fixturegen;
namespace sc = screencolours;

// Every window keeps the GUI colours, and the depot's panels and films are
// drawn in them: the texts are judged against the GUI palette.
void ExpectTextsReadableOn(const std::set<std::uint8_t>& colours, const char* what)
{
    static const fg::DataSet set = [] {
        fg::DesktopDataOptions options;
        options.films = false;
        return fg::DesktopDataSet(options);
    }();
    const std::vector<sc::Rgb> gui = sc::PaletteOf(set, "gfx\\pal\\gui\\border.pal");
    for (const std::uint8_t b : colours)
        for (const int text : {1, 3})
            EXPECT_GE(sc::Contrast(gui[static_cast<std::size_t>(text)], gui[b]), sc::TextContrast)
                << what << ": text " << text << " on " << int(b);
}

// The background behind the repair panel, the strips and the info panel.
TEST(DepotDataTest, TheTextsStandOutFromTheDepotsBackground)
{
    fg::DataSet set;
    fg::AddDepotData(set, false);
    const sc::RawImage back = sc::RawImageOf(set, "gfx\\img\\desktop\\depot\\depoback.img");
    ASSERT_EQ(back.width, 555);
    ExpectTextsReadableOn(sc::ColoursOf(back.pixels), "depoback");
}

// The films behind the texts: the turning ship behind its name (row 0 on)
// and the credit line (the last 16 rows); the item behind its name, price
// and description (rows 0 to 69), in every frame.
TEST(DepotDataTest, TheTextsStandOutFromTheFilmsBehindThem)
{
    for (int i = 0; i < 2; ++i)
        for (std::int32_t t = 0; t < fg::TurningFilmFrames; ++t) {
            const fg::Picture8 p = fg::TurningFilmPicture(i, t);
            std::set<std::uint8_t> behind;
            for (std::int32_t y = 0; y < p.height; ++y)
                if (y < 16 || y >= p.height - 16)
                    for (std::int32_t x = 0; x < p.width; ++x)
                        behind.insert(p.At(x, y));
            ExpectTextsReadableOn(behind, "turning film");
        }
    for (std::int32_t t = 0; t < fg::ThingFilmFrames; ++t) {
        const fg::Picture8 p = fg::ItemFilmPicture(t);
        ASSERT_EQ(p.width, fg::ThingFilmWidth);
        std::set<std::uint8_t> behind;
        for (std::int32_t y = 0; y < 70; ++y)
            for (std::int32_t x = 0; x < p.width; ++x)
                behind.insert(p.At(x, y));
        ExpectTextsReadableOn(behind, "item film");
    }
}

} // namespace

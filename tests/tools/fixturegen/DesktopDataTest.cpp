// The desktop's demo data: the words of its text table and of its credits.
#include "tools/fixturegen/DesktopData.h"

#include "tests/tools/fixturegen/ScreenColours.h"
#include "tools/fixturegen/GameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

namespace {

namespace fg = fixturegen;
namespace sc = screencolours;

// Every number of the table has a word of its own: none is empty, none a
// numbered filler, no two alike (the tests tell screens apart by them).
TEST(DesktopDataTest, EveryTextIsAWordOfItsOwn)
{
    std::set<std::string> seen;
    for (int n = 0; n < 191; ++n) {
        const std::string text = fg::DesktopDemoText(n);
        EXPECT_FALSE(text.empty()) << n;
        EXPECT_EQ(text.find("Wort"), std::string::npos) << n << ": " << text;
        EXPECT_TRUE(seen.insert(text).second) << n << ": " << text << " twice";
    }
    EXPECT_EQ(fg::DesktopDemoText(191), "");
}

// Texts 42 and 43 are the two buttons of every confirmation: loading a game
// on the title and in the notebook, and quitting the game in the notebook.
// Their words confirm and cancel; they name none of the actions.
TEST(DesktopDataTest, TheConfirmationsButtonsFitEveryConfirmation)
{
    for (const int n : {42, 43})
        for (const char* action : {"LADEN", "SPEICHERN", "BEENDEN", "VERLASSEN", "QUIT", "LOAD"})
            EXPECT_EQ(fg::DesktopDemoText(n).find(action), std::string::npos) << n << ": " << fg::DesktopDemoText(n);
    EXPECT_NE(fg::DesktopDemoText(42), fg::DesktopDemoText(43));
}

// The whole game's data (what `datagen game` writes) holds no numbered
// filler caption in any file: every text a screen draws has its words. The
// fillers were the German "Wort <n>" of the desktop's text table and the
// Russian "Predmet <n>" (code page 866) of the item texts.
TEST(DesktopDataTest, TheGameDataHoldsNoFillerWord)
{
    const std::string fillers[] = {"Wort ", "\x8f\xe0\xa5\xa4\xac\xa5\xe2 "};
    const fg::DataSet game = fg::GameDataSet();
    ASSERT_GT(game.Files().size(), 100u);
    for (const std::string& filler : fillers)
        for (const fg::DataFile& f : game.Files())
            EXPECT_EQ(std::search(f.bytes.begin(), f.bytes.end(), filler.begin(), filler.end()), f.bytes.end())
                << f.dosPath << " holds \"" << filler << "\"";
}

// The credits are lines of words: each picture a heading and at least three
// more lines, none empty, none twice in the credits, every role followed
// by its names.
TEST(DesktopDataTest, EveryCreditsPictureHasAHeadingAndLinesOfWords)
{
    std::set<std::string> seen;
    for (int page = 0; page < fg::CreditsPictures; ++page) {
        const auto lines = fg::CreditsLines(page);
        ASSERT_GE(lines.size(), 4u) << page;
        EXPECT_EQ(lines.front().first, fg::CreditsStyle::Heading) << page;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_FALSE(lines[i].second.empty()) << page;
            EXPECT_TRUE(seen.insert(lines[i].second).second) << lines[i].second << " twice";
            if (lines[i].first == fg::CreditsStyle::Role) {
                EXPECT_TRUE(i + 1 < lines.size() && lines[i + 1].first == fg::CreditsStyle::Name) << lines[i].second;
            }
        }
    }
    EXPECT_TRUE(fg::CreditsLines(fg::CreditsPictures).empty());
}

// The credits as the title shows them (the raw pictures, whole screen):
// every line is drawn, each in a band of rows of its own and wholly inside
// the picture, and the lines' colours stand out from every colour of the
// background.
TEST(DesktopDataTest, TheCreditsLinesAreDrawnReadably)
{
    for (int page = 0; page < fg::CreditsPictures; ++page) {
        SCOPED_TRACE(page);
        std::set<std::uint16_t> text;
        for (const auto& line : fg::CreditsLines(page))
            text.insert(fg::CreditsColour(line.first));
        std::set<std::uint16_t> background;
        int bands = 0;
        bool inBand = false;
        for (std::int32_t y = 0; y < 480; ++y) {
            bool textRow = false;
            for (std::int32_t x = 0; x < 640; ++x) {
                const std::uint16_t pixel = fg::RawPicturePixel(page, x, y);
                if (text.count(pixel) != 0) {
                    textRow = true;
                    EXPECT_TRUE(x > 0 && x < 639 && y > 0 && y < 479) << "a line runs off the picture";
                } else {
                    background.insert(pixel);
                }
            }
            bands += textRow && !inBand ? 1 : 0;
            inBand = textRow;
        }
        EXPECT_EQ(bands, static_cast<int>(fg::CreditsLines(page).size()));
        for (const std::uint16_t t : text)
            for (const std::uint16_t b : background)
                EXPECT_GE(sc::Contrast(sc::FromRgb565(t), sc::FromRgb565(b)), sc::TextContrast) << std::hex << t << " on " << b;
    }
}

} // namespace

// The desktop's demo data: the words of its text table.
#include "tools/fixturegen/DesktopData.h"

#include "tools/fixturegen/GameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

namespace fg = fixturegen;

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
// filler text in any file: every text a screen draws has its words.
TEST(DesktopDataTest, TheGameDataHoldsNoFillerWord)
{
    const std::string filler = "Wort ";
    const fg::DataSet game = fg::GameDataSet();
    for (const fg::DataFile& f : game.Files())
        EXPECT_EQ(std::search(f.bytes.begin(), f.bytes.end(), filler.begin(), filler.end()), f.bytes.end())
            << f.dosPath;
}

} // namespace

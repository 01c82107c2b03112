#include "mission/shared/NumberedTextTable.h"

#include "mission/shared/DesktopText.h"
#include "mission/shared/FightText.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/MachineTest.h"
#include "tests/support/ScratchDirectory.h"

#include <filesystem>
#include <string>

using testsupport::ScratchDirectory;

namespace {

class NumberedTextTableTest : public testsupport::MachineTest {
protected:
    void TearDown() override
    {
        FightText::DestroyTable();
        DesktopText::DestroyTable();
        MachineTest::TearDown();
    }
};

TEST_F(NumberedTextTableTest, MissingKeysRepeatTheNearestLowerTextOrStayEmpty)
{
    // Text0 is missing: entry 0 empty. Text5 is missing: entry 5 repeats
    // entry 4. Keys match without regard to case.
    ScratchDirectory::WriteText("txt/table.des", "[Text]\r\nText1 = one\r\nTEXT2 = two\r\nText3 = three\r\n"
                                                 "text4 = four\r\nText6 = six\r\n");
    NumberedTextTable table("txt\\table.des", 8);
    EXPECT_FALSE(table.Loaded());
    EXPECT_EQ(table.Entry(1), "");
    table.EnsureLoaded();
    EXPECT_TRUE(table.Loaded());
    const char* want[8] = {"", "one", "two", "three", "four", "four", "six", "six"};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(table.Entry(n), want[n]) << n;
    EXPECT_EQ(table.Entry(-1), "");
    EXPECT_EQ(table.Entry(8), "");
}

TEST_F(NumberedTextTableTest, AMissingFileLeavesEveryEntryEmpty)
{
    NumberedTextTable table("txt\\nowhere.des", 3);
    table.EnsureLoaded();
    EXPECT_TRUE(table.Loaded());
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(table.Entry(n), "");
}

TEST_F(NumberedTextTableTest, TheFirstAccessorLoadsAndLaterOnesReadNothing)
{
    ScratchDirectory::WriteText("txt/fightext.des", "[Text]\r\nText0 = first\r\nText89 = last\r\n");
    FightText::CreateTable();
    EXPECT_FALSE(FightText::Table().Loaded());
    {
        const FightText texts;
        EXPECT_EQ(texts[0], "first");
        EXPECT_EQ(texts[88], "first");
        EXPECT_EQ(texts[89], "last");
        EXPECT_EQ(texts.Text(90), "");
    }
    // A changed file takes effect only at the next start of the program.
    ScratchDirectory::WriteText("txt/fightext.des", "[Text]\r\nText0 = changed\r\n");
    const FightText again;
    EXPECT_EQ(again[0], "first");
    EXPECT_EQ(FightText::Table().Count(), 90);
    // The program's end destroys the table; a new run loads anew.
    FightText::DestroyTable();
    EXPECT_EQ(FightText()[0], "changed");
}

TEST_F(NumberedTextTableTest, DesktopTextsComeFromTheirOwnFile)
{
    ScratchDirectory::WriteText("txt/vorntext.des", "[Text]\r\nText0 = Titel\r\nText190 = Film 43\r\n");
    ScratchDirectory::WriteText("txt/fightext.des", "[Text]\r\nText0 = Kampf\r\n");
    const DesktopText desktop;
    const FightText fight;
    EXPECT_EQ(DesktopText::Count, 191);
    EXPECT_EQ(desktop[0], "Titel");
    EXPECT_EQ(desktop[190], "Film 43");
    EXPECT_EQ(fight[0], "Kampf");
}

// A program that cannot show its screens without its texts requires them:
// a table that found none ends the program naming its file, with the
// reason the file layer gives; one that found its section goes on, though
// keys are missing.
TEST_F(NumberedTextTableTest, ATableAProgramNeedsEndsItNamingTheFileWhenItFoundNoTexts)
{
    ScratchDirectory::WriteText("txt/one.des", "[Text]\r\nText1 = one\r\n");
    ScratchDirectory::WriteText("txt/empty.des", "");
    ScratchDirectory::WriteText("txt/other.des", "[Texts]\r\nText0 = zero\r\n");
    std::filesystem::create_directory("txt/folder.des");
    const struct {
        const char* name;
        const char* console; // empty: the program goes on
    } cases[] = {
        {"txt\\one.des", ""},
        {"txt\\gone.des", "FILE OPEN ERROR: txt\\gone.des ERRNO: 2\n"},
        {"txt\\folder.des", "FILE OPEN ERROR: txt\\folder.des ERRNO: 13\n"},
        {"txt\\empty.des", "FILE SIZE ERROR: txt\\empty.des ERRNO: 22\n"},
        {"txt\\other.des", "FILE SIZE ERROR: txt\\other.des ERRNO: 22\n"},
    };
    for (const auto& c : cases) {
        NumberedTextTable table(c.name, 3);
        const auto outcome = testsupport::RunCapturingExit([&] { table.RequireFound(); });
        EXPECT_EQ(outcome.exited, c.console[0] != '\0') << c.name;
        EXPECT_EQ(outcome.code, outcome.exited ? 0 : -1) << c.name;
        EXPECT_EQ(outcome.console, c.console) << c.name;
        EXPECT_TRUE(table.Loaded()) << c.name;
    }
}

} // namespace

// setup's dialogs: the growing boxes, the question, the menu, the drive
// grid, the path entry, the status box and the text viewer.
#include "setup/dialogs/Dialogs.h"
#include "setup/messages/FatalError.h"
#include "tests/setup/dialogs/DialogTestSupport.h"
#include "tests/support/ExitCapture.h"

#include "platform/files/FileSystem.h"

#include <cstring>
#include <string>

using setuptest::ScreenSnapshot;

namespace {

// Each test starts on DialogTest's open 320x200 screen with the bevelled background drawn, so Type
// and At count milliseconds from the moment that background was shown.
class DialogsTest : public setuptest::DialogTest {};

// SETUP_MessageBox returns the half-height i it settled on, so each expectation below pins down
// one step of the growth rule worked out in the comments.
TEST_F(DialogsTest, MessageBoxesGrowUntilTheirTextFits)
{
    // One word: the smallest box whose text panel (y1 + 17 to y2 - 36) takes
    // one line of 8 pixels with room below it: 2i - 53 > 8, i = 31.
    const std::vector<std::uint8_t> before = Screen();
    // Enter, scripted 50 ms in, is the answer the waiting box needs before the call can return.
    Type(50, {13});
    EXPECT_EQ(SETUP_MessageBox("Word", "Hinweis", "O.K.", SETUP_InfoColours), 31);
    EXPECT_EQ(Screen(), before) << "the picture below is back";
    // Three lines need 16 more pixels: i = 39.
    Later();
    // Escape closes the second box and Space the third, so every closing key is exercised once.
    Type(50, {0x1b});
    EXPECT_EQ(SETUP_MessageBox("one\ntwo\nthree", "Hinweis", "O.K.", SETUP_InfoColours), 39);
    // A title wider than the box waits for the box: 15 characters need a
    // half-width of at least 66 (i x 1.6), i = 42.
    Later();
    Type(50, {' '});
    // Worked: 15 characters take 120 pixels; i = 41 gives a half-width of 41 x 16 / 10 = 65, too
    // narrow, while 42 gives 67.
    EXPECT_EQ(SETUP_MessageBox("x", "A rather long t", "O.K.", SETUP_InfoColours), 42);
}

TEST_F(DialogsTest, ATextThatFitsNoBoxIsFatal1026)
{
    // 200 copies of "word " make 1000 characters, more than the largest box can hold.
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "word ";
    // RunCapturingExit lets the test read the exit code and console text of the fatal end.
    const auto outcome = testsupport::RunCapturingExit([&] { SETUP_ErrorBox(text.c_str()); });
    EXPECT_EQ(outcome.code, 255);
    EXPECT_EQ(outcome.console, "\n\nInterner Fehler 1026 !\n<ERROR>-Text zu lang\n");
}

TEST_F(DialogsTest, TheErrorBoxHasItsColoursAndTitle)
{
    SETUP_State.language = 1;
    // The copy is taken at 40 ms, while the box still waits for the Enter at 50 ms; once the call
    // returns the background is back, so only the snapshot shows the box.
    ScreenSnapshot shot(At(40));
    Type(50, {13});
    SETUP_ErrorBox("Disk");
    // "Disk" is one word like "Word" above, so i is 31 again; m = 31 x 16 / 10 = 49 puts the box
    // at x 111 to 209 and y 69 to 131.
    const int i = 31;
    const int m = i * 16 / 10;
    EXPECT_EQ(shot.At(160 - m, 100 - i), 245) << "light edge";
    EXPECT_EQ(shot.At(160 - m + 5, 100 - i + 5), 242) << "title bar";
    EXPECT_GT(shot.Count(160 - m + 6, 100 - i + 5, 160 + m - 6, 100 - i + 13, 255), 0) << "the title in white";
    EXPECT_GT(shot.Count(160 - m + 7, 100 - i + 17, 160 + m - 7, 100 + i - 36, 0), 0) << "the text in black";
}

TEST_F(DialogsTest, TheQuestionAnswersYesOrNo)
{
    const struct {
        std::initializer_list<std::uint8_t> keys;
        int answer;
    } cases[] = {{{'y'}, 1}, {{'J'}, 1}, {{13}, 1}, {{'n'}, 0}, {{0x1b}, 0}, {{0, 0x4D}, 0}};
    for (const auto& c : cases) {
        Later();
        std::uint64_t ms = 50;
        Type(ms, c.keys); // Right moves the focus to No
        // The two-byte case is the extended Right key; the Enter 20 ms later confirms No, where
        // the focus now stands.
        if (c.keys.size() == 2)
            Type(ms + 20, {13});
        EXPECT_EQ(SETUP_AskYesNo("Go on?"), c.answer);
    }
}

TEST_F(DialogsTest, AMenuShowsOnlyItsLastTitle)
{
    static char first[] = "AB";
    static char second[] = "SECOND";
    static char one[] = "One";
    static char two[] = "Two";
    // The two sets differ only in the leading title "AB"; both then hold the empty entry and the
    // choices returning 7 and 9.
    const auto menu = [](bool twoTitles) {
        SetupButtonSet m;
        if (twoTitles)
            m.buttons[m.count++] = SetupButton{first, nullptr, -1};
        m.buttons[m.count++] = SetupButton{second, nullptr, -1};
        m.buttons[m.count++] = SetupButton{nullptr, nullptr, -1};
        m.buttons[m.count++] = SetupButton{one, nullptr, 7};
        m.buttons[m.count++] = SetupButton{two, nullptr, 9};
        return m;
    };
    const SetupButtonSet both = menu(true);
    const SetupButtonSet last = menu(false);
    ScreenSnapshot withBoth(At(40));
    Type(50, {13});
    EXPECT_EQ(SETUP_Menu(&both), 7) << "the focus starts on the first choice";
    Later();
    ScreenSnapshot withLast(At(40));
    Type(50, {0, 0x50});
    Type(70, {13});
    EXPECT_EQ(SETUP_Menu(&last), 9);
    // Equal pictures show that the earlier title leaves no trace, neither its text nor a change in
    // the box's size.
    EXPECT_EQ(withBoth.pixels, withLast.pixels);
}

class DriveGridTest : public setuptest::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // E is never added, so the grid has no drive E to offer.
        Sandbox().AddDrive('D');
        Sandbox().AddDrive('F');
        platform::FileSystem& fs = platform::FileSystem::Instance();
        // Free space is given in bytes: C 512000, D none, F 2048000, which SETUP_SelectTargetDrive
        // compares against its kilobyte figure.
        fs.OverrideDriveFreeSpace('C', std::uint64_t{500} * 1024);
        fs.OverrideDriveFreeSpace('D', std::uint64_t{0});
        fs.OverrideDriveFreeSpace('F', std::uint64_t{2000} * 1024);
    }
};

TEST_F(DriveGridTest, DrivesCDAndFWithAGreyAbAndE)
{
    SetupButtonSet list;
    list.buttons[list.count++] = SetupButton{"Choose a drive:", nullptr, -1};
    list.buttons[list.count++] = SetupButton{"C:", "C", 'C'};
    list.buttons[list.count++] = SetupButton{"D:", "D", 'D'};
    list.buttons[list.count++] = SetupButton{"F:", "F", 'F'};
    ScreenSnapshot shot(At(40));
    // E is typed first and does nothing, because the list has no E; the F 20 ms later picks F.
    Type(50, {'E'});
    Type(70, {'F'});
    EXPECT_EQ(SETUP_DriveGrid(&list), 'F') << "E cannot be chosen";
    // The box: width 15 x 8 + 42 = 162, height 108; cells in rows from
    // y1 + 29, five columns 45 pixels apart.
    const int y1 = 100 - 54;
    const int row = y1 + 29;
    // Cells run A to E in one row at x 70, 115, 160, 205 and 250; l / 5 moves F to the next row,
    // 16 pixels down at x 70. Listed drives C, D and F show black text, the others grey 254.
    for (int l = 0; l < 6; ++l) {
        const int x = 160 - 90 + 45 * (l % 5);
        const int y = row + 16 * (l / 5);
        const bool listed = l == 2 || l == 3 || l == 5;
        EXPECT_EQ(shot.Count(x - 19, y + 3, x + 19, y + 11, 0) > 0, listed) << char('A' + l);
        EXPECT_EQ(shot.Count(x - 19, y + 3, x + 19, y + 11, 254) > 0, !listed) << char('A' + l);
    }
    Later();
    Type(50, {'D'});
    EXPECT_EQ(SETUP_DriveGrid(&list), 'D');
    Later();
    // Left from the focused C wraps round to Cancel, and Enter there returns -1.
    Type(50, {0, 0x4B}); // from C round to Cancel
    Type(70, {13});
    EXPECT_EQ(SETUP_DriveGrid(&list), -1);
}

TEST_F(DriveGridTest, TheTargetDriveNeedsMoreThanTheKilobytes)
{
    Type(50, {'F'});
    // With 1000 KB needed, C's 500 KB keeps it off the list while F's 2000 KB qualifies.
    EXPECT_EQ(SETUP_SelectTargetDrive(1000), 1) << "C has 500 KB, F 2000";
    EXPECT_EQ(SETUP_State.targetDrive, 'F');
    Later();
    Type(50, {'C'});
    // Left then Enter lands on Cancel, so the call returns 0 and targetDrive keeps the F chosen
    // before.
    Type(80, {0, 0x4B});
    Type(100, {13});
    EXPECT_EQ(SETUP_SelectTargetDrive(2000), 0) << "C is not listed; Cancel";
    EXPECT_EQ(SETUP_State.targetDrive, 'F');
    Later();
    ScreenSnapshot shot(At(40));
    // With 5000 KB needed no drive qualifies; Enter closes the error box that appears instead of
    // the grid.
    Type(50, {13});
    EXPECT_EQ(SETUP_SelectTargetDrive(5000), 0) << "no room: the error box";
    // Colour 242 is the error box's title bar, as in TheErrorBoxHasItsColoursAndTitle; the check
    // accepts it at the one-word box's title or anywhere on the screen.
    EXPECT_EQ(shot.At(160, 100 - 31 + 8) == 242 || shot.Count(0, 0, 319, 199, 242) > 0, true);
}

TEST_F(DriveGridTest, TheCdRomDriveGoesIntoSetupIni)
{
    Sandbox().WriteText("C:\\SETUP.INI", "[SYSTEM]\r\n");
    // The program path and the source path both point at C:\, where the prepared SETUP.INI lies.
    platform::FileSystem::Instance().SetProgramPath("C:\\SETUP.EXE");
    std::snprintf(SETUP_State.sourcePath, sizeof SETUP_State.sourcePath, "C:\\");
    // Set beforehand, so the expectation below shows that choosing a drive clears it.
    SETUP_State.diskErrorSeen = 1;
    Type(50, {'C'}); // not offered: D to Z only
    Type(70, {'F'});
    EXPECT_EQ(SETUP_SelectCdRomDrive(), 1);
    EXPECT_EQ(SETUP_State.cdRomDrive, 'F');
    EXPECT_EQ(SETUP_State.diskErrorSeen, 0);
    const std::vector<std::uint8_t> ini = Sandbox().ReadBytes("C:\\SETUP.INI");
    EXPECT_EQ(std::string(ini.begin(), ini.end()), "[SYSTEM]\r\nCD_ROM_DRIVE=F\r\n");
}

TEST_F(DialogsTest, NoCdRomDriveIsFatal1032)
{
    // With D: unmapped no CD drive is left, and the choice ends setup with code 255 and error
    // 1032.
    platform::FileSystem::Instance().Drives().Unmap('D');
    const auto outcome = testsupport::RunCapturingExit([] { SETUP_SelectCdRomDrive(); });
    EXPECT_EQ(outcome.code, 255);
    EXPECT_EQ(outcome.console, "\n\nInterner Fehler 1032 !\nKein CD-Laufwerk installiert!\n");
}

TEST_F(DialogsTest, ThePathEntry)
{
    // The default path is built from this drive and the given "GAME": "D:\GAME".
    SETUP_State.targetDrive = 'D';
    const struct {
        const char* name;
        std::vector<std::uint8_t> keys;
        const char* text;
    } cases[] = {
        {"the default as it stands", {13}, "D:\\GAME"},
        {"Backspace keeps the drive", {8, 8, 8, 8, 8, 8, 8, 13}, "D:\\"},
        {"lower case becomes upper case", {8, 8, 8, 8, 'a', 'b', '_', '1', '.', 'x', 13}, "D:\\AB_1.X"},
        {"other characters and extended keys do nothing", {' ', ':', '/', 0, 'H', 0, 'K', 'z', 13}, "D:\\GAMEZ"},
        {"35 characters at most",
         {'\\', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T',
          'U', 'V', 'W', 'X', 'Y', 'Z', '0', '1', '2', '3', '4', 13},
         "D:\\GAME\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0"},
    };
    for (const auto& c : cases) {
        Later();
        std::uint64_t ms = 50;
        // Keys go in 10 ms apart; a 0 byte is sent together with the following scan code as one
        // key, and that code is skipped.
        for (std::size_t k = 0; k < c.keys.size(); ++k) {
            // An extended key: 00h and its scan code as one key.
            if (c.keys[k] == 0) {
                Type(ms, {0, c.keys[k + 1]});
                ++k;
            } else {
                Type(ms, {c.keys[k]});
            }
            ms += 10;
        }
        const std::vector<std::uint8_t> before = Screen();
        EXPECT_STREQ(SETUP_EnterPath("Path:", "GAME"), c.text) << c.name;
        // The entry puts back the picture it covered.
        EXPECT_EQ(Screen(), before) << c.name;
    }
}

TEST_F(DialogsTest, TheStatusBoxStaysUntilTakenAway)
{
    const std::vector<std::uint8_t> before = Screen();
    SETUP_StatusBox("Copying files...");
    EXPECT_EQ(SETUP_StatusBoxShown(), 1);
    const std::vector<std::uint8_t> first = Screen();
    EXPECT_NE(first, before);
    // Two lines ("Copying", "files..."): the smallest box whose text width
    // (2m - 11) holds 64 pixels, m = 38, i = 24; it is centred on line 66.
    EXPECT_EQ(first[static_cast<std::size_t>((66 - 24) * 320 + 160)], 249);
    EXPECT_EQ(first[static_cast<std::size_t>((66 - 25) * 320 + 160)], 246);
    // A second text replaces the first; nullptr takes the box away and leaves the background
    // exactly as it was.
    SETUP_StatusBox("Done.");
    SETUP_StatusBox(nullptr);
    EXPECT_EQ(SETUP_StatusBoxShown(), 0);
    EXPECT_EQ(Screen(), before);
    SETUP_StatusBox("Again");
    Type(50, {13});
    // Enter at 50 ms closes the info box, which has already removed the status box.
    SETUP_InfoBox("A dialog takes the status box away");
    EXPECT_EQ(SETUP_StatusBoxShown(), 0);
    EXPECT_EQ(Screen(), before);
}

TEST_F(DialogsTest, TheViewerPagesByTwentyLines)
{
    const struct {
        int count;
        int top;
        int button; // 0 line up, 1 line down, 2 page up, 3 page down
        int next;
        int page;
        int pages;
    } cases[] = {
        {45, 0, 3, 20, 2, 2},  {45, 20, 3, 25, 2, 2}, {45, 25, 3, 25, 2, 2}, {45, 25, 2, 5, 1, 2},
        {45, 0, 0, 0, 1, 2},   {45, 24, 1, 25, 2, 2}, {45, 25, 1, 25, 2, 2}, {10, 0, 3, 0, 1, 1},
        {10, 0, 1, 0, 1, 1},   {20, 0, 1, 0, 1, 1},   {21, 0, 3, 1, 1, 1},   {0, 0, 3, 0, 1, 0},
    };
    for (const auto& c : cases) {
        // The new top is fed to SETUP_ViewerPage, so each row checks both the move and the page
        // numbers it leads to; for 45 lines, a page down from 20 stops at 25, the last top that
        // still fills 20 lines.
        const int next = SETUP_ViewerTop(c.top, c.button, c.count);
        EXPECT_EQ(next, c.next) << c.count << " lines from " << c.top << " button " << c.button;
        int page = 0, pages = 0;
        SETUP_ViewerPage(next, c.count, page, pages);
        EXPECT_EQ(page, c.page) << c.count << " " << next;
        EXPECT_EQ(pages, c.pages) << c.count;
    }
}

TEST_F(DialogsTest, TheViewerCutsLongLinesAt38)
{
    // Words of two letters: 17 of them wrap onto the second row unless the
    // line is cut at 38 characters (13 words).
    std::string line;
    for (int i = 0; i < 17; ++i)
        line += "ab ";
    Sandbox().WriteText("C:\\LONG.TXT", line + "\r\n\r\nlast\r\n");
    const std::vector<std::uint8_t> before = Screen();
    ScreenSnapshot shot(At(40));
    Type(50, {0x1b});
    SETUP_ShowTextFile("LONG.TXT");
    // The first row is the 51-character line; the second is the file's empty line, so wrapped text
    // from the long line would show there.
    EXPECT_GT(shot.Count(8, 16, 311, 23, 0), 0) << "the first line";
    EXPECT_EQ(shot.Count(8, 24, 311, 31, 0), 0) << "the second row stays empty";
    EXPECT_GT(shot.Count(8, 32, 311, 39, 0), 0) << "the third line";
    EXPECT_EQ(shot.Count(8 + 38 * 8, 16, 311, 23, 0), 0);
    EXPECT_EQ(Screen(), before);
}

TEST_F(DialogsTest, TextFilesLoseLineEndsButKeepBlanks)
{
    SetupTextFile text;
    // Line feeds and the Ctrl-Z are dropped, each CR ends a line, and the text after the last CR
    // is not kept as a line.
    std::string raw = "\n  one \t\r\n\ntwo\x1a\n\r\r tail without CR";
    char* buffer = static_cast<char*>(SETUP_Alloc(static_cast<std::uint32_t>(raw.size() + 1)));
    std::memcpy(buffer, raw.c_str(), raw.size() + 1);
    SETUP_CleanTextFile(&text, buffer, static_cast<std::uint32_t>(raw.size()));
    ASSERT_EQ(text.lineCount, 3);
    EXPECT_STREQ(text.buffer + text.lines[0], "  one \t");
    EXPECT_STREQ(text.buffer + text.lines[1], "two");
    EXPECT_STREQ(text.buffer + text.lines[2], "");
    SETUP_FreeTextFile(&text);
    // A missing file ends setup with error 1029, naming the file.
    const auto outcome = testsupport::RunCapturingExit([] { SETUP_ShowTextFile("MISSING.TXT"); });
    EXPECT_EQ(outcome.console, "\n\nInterner Fehler 1029 !\nKann MISSING.TXT nicht anzeigen.\n");
}

} // namespace

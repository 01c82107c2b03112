// The notebook's save and load page on the desktop's road: Triton from the
// autosave, the notebook, save, slot 3, the name typed as console keys,
// Enter; then load, slot 3, confirm: the visit ends with 303 and the game
// goes on from the save; the notebook's quit ends it. The area's news
// opening the book by itself once m01 is flown, and a film of the archive
// replayed.
#include "tests/runner/DesktopRun.h"

#include "tests/desktop/game/GameFixture.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/DemoPlaces.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The places of the demo set's screens: the notebook's book at (210, 121),
// lines of 10 rows.
namespace place = fixturegen::place;
// The eighth named slot of the load list: on the load button's line.
constexpr fixturegen::ScreenPlace kEighthSlot = {place::BookX, place::BookLoadFirst.y + 7 * place::BookLineRows};
static_assert(kEighthSlot.y - 4 == place::BookConfirmLoad.y - 5, "the slot's line is the load button's");
// In the answer pane of a conversation over the book (its content at
// (16, 122) of the window at (210, 121)): the first answer's line.
constexpr int kAnswerX = 210 + 16 + 40, kAnswerY = 121 + 122 + 4;

class NotebookRoadTest : public testsupport::MachineTest {};

// The desktop's run on the autosave road: Triton, from the save's bytes in
// the autosave slot (98).
runner::ProgramRun AutosaveRun(const std::vector<std::uint8_t>& save)
{
    runner::ProgramRun run = runner::DesktopRun("autosave");
    run.data.Add("dat\\save\\save98.des", save);
    return run;
}

// From the time on, a second apart: Triton's guard's pulled conversation
// held and left, then the notebook's icon.
void PassTheGuardAndOpenTheBook(platform::MouseScript& mouse, std::uint64_t from,
                                std::uint64_t hold = platform::MouseScript::DefaultHold)
{
    runner::ClickAt(mouse, from, place::FirstRoomAnswer, hold);
    runner::ClickAt(mouse, from + 1000000, place::FirstRoomAnswer, hold);
    runner::ClickAt(mouse, from + 2000000, place::OfficeExit, hold);
    runner::ClickAt(mouse, from + 3000000, place::NotebookIcon, hold);
}

// From 30 s, the visit of a game loaded from the save of the golden slot:
// the guard's conversation again (the save was made before it was held),
// the notebook's quit, then the title's. The closing picture waits for a key
// at 38 s.
void QuitTheLoadedVisit(platform::MouseScript& mouse)
{
    PassTheGuardAndOpenTheBook(mouse, 30000000);
    runner::ClickAt(mouse, 34000000, place::BookQuit);
    runner::ClickAt(mouse, 35000000, place::BookConfirmQuit);
    runner::ClickAt(mouse, 37000000, place::TitleQuit);
}

// The pixels that differ in Triton's lower right, beside the guard's pulled
// conversation (which opens at once in the loaded game's visit).
int DifferingInTheLowerRight(const runner::ScreenPicture& a, const runner::ScreenPicture& b)
{
    int differing = 0;
    for (int y = 330; y < 420; ++y)
        for (int x = 440; x < 570; ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                ++differing;
    return differing;
}

TEST_F(NotebookRoadTest, ASaveNamedOnTheKeyboardIsLoadedAgainFromTheNotebook)
{
    runner::ProgramRun run = AutosaveRun(fixturegen::TextBytes(desktoptest::Golden("saves/save3.des")));
    // Triton's guard's pulled conversation first (as the autosave road).
    run.mouse = [](platform::MouseScript& mouse) {
        PassTheGuardAndOpenTheBook(mouse, 6000000);
        runner::ClickAt(mouse, 10000000, place::BookSaveLoad);
        runner::ClickAt(mouse, 11000000, place::BookMenuSave);
        runner::ClickAt(mouse, 12000000, place::BookSaveSlot3);
        // The keys from 13 s; Enter at 19 s.
        runner::ClickAt(mouse, 21000000, place::BookSaveLoad);
        runner::ClickAt(mouse, 22000000, place::BookMenuLoad);
        runner::ClickAt(mouse, 23000000, place::BookLoadFirst);
        runner::ClickAt(mouse, 24000000, place::BookConfirmLoad);
        QuitTheLoadedVisit(mouse);
    };
    // The slot's caption deleted, then "Erste Reise" and Enter.
    std::string keys;
    double t = 13.0;
    auto tap = [&](const std::string& key) {
        // Appended piece by piece: gcc 12, optimising, takes a literal
        // joined to a temporary string for an overlapping copy (-Wrestrict).
        if (!keys.empty())
            keys += ' ';
        keys += std::to_string(t);
        keys += ':';
        keys += key;
        t += 0.15;
    };
    for (int i = 0; i < 24; ++i)
        tap("del");
    tap("shift+e");
    for (const char* key : {"r", "s", "t", "e", "space", "shift+r", "e", "i", "s", "e"})
        tap(key);
    t = 19.0;
    tap("enter");
    // The closing picture waits for a key.
    t = 38.0;
    tap("space");
    run.keys = keys;
    // Triton before the notebook opened, and twice again once the loaded
    // game's visit has begun (the load is confirmed at 24 s).
    run.marks = {{"before", 8.9}, {"loaded", 24.3}, {"pulled", 26.0}};
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 0);
    // The loaded game goes on at once at the slot's station, without an
    // arrival film: the lower right of Triton's screen (beside the guard's
    // pulled conversation, which opens at once) as before.
    ASSERT_EQ(result.marks.size(), 3u);
    for (std::size_t m = 1; m < 3; ++m)
        EXPECT_EQ(DifferingInTheLowerRight(result.marks[0], result.marks[m]), 0) << result.marks[m].name;
    const std::string save = result.Text("dat\\save\\save3.des");
    EXPECT_NE(save.find("[Global]\r\nName = Erste Reise\r\n"), std::string::npos) << save;
    // The loaded game's visit wrote its autosave: the same chapter and
    // station as the slot's.
    const std::string autosave = result.Text("dat\\save\\save98.des");
    const std::size_t chapter = save.find("[Chapter]");
    ASSERT_NE(chapter, std::string::npos);
    EXPECT_NE(autosave.find(save.substr(chapter, save.find("\r\n\r\n", chapter) - chapter)), std::string::npos);
    EXPECT_NE(autosave.find("Name = autosave"), std::string::npos);
}

// Clicks of no length (press and release in one poll, as a host tool makes
// them) all along the load: eight named slots, so that the eighth's line is
// where the confirmation's load button comes, under the resting pointer.
TEST_F(NotebookRoadTest, ClicksOfNoLengthLoadASlotWhoseConfirmationComesUnderThePointer)
{
    const auto save = fixturegen::TextBytes(desktoptest::Golden("saves/save3.des"));
    runner::ProgramRun run = AutosaveRun(save);
    for (int slot = 0; slot < 8; ++slot)
        run.data.Add("dat\\save\\save" + std::to_string(slot) + ".des", save);
    run.mouse = [](platform::MouseScript& mouse) {
        PassTheGuardAndOpenTheBook(mouse, 6000000, 0);
        runner::ClickAt(mouse, 10000000, place::BookSaveLoad, 0);
        runner::ClickAt(mouse, 11000000, place::BookMenuLoad, 0);
        runner::ClickAt(mouse, 12000000, kEighthSlot, 0);
        // The pointer rests: the load button came under it.
        mouse.Press(13000000);
        mouse.Release(13000000);
        QuitTheLoadedVisit(mouse);
    };
    run.keys = "38:space";
    run.marks = {{"before", 8.9}, {"confirmation", 12.5}, {"loaded", 13.5}};
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_EQ(result.marks.size(), 3u);
    // The book over Triton's lower right while the load is asked for, gone
    // once it is confirmed: the loaded game's visit as before.
    EXPECT_GT(DifferingInTheLowerRight(result.marks[0], result.marks[1]), 0);
    EXPECT_EQ(DifferingInTheLowerRight(result.marks[0], result.marks[2]), 0);
}

// The autosave of a game that has flown m01, at Triton without the guard's
// pulled conversation: the area's news waits for the notebook.
std::string NewsSave()
{
    std::string save = desktoptest::Golden("saves/save3.des");
    auto replace = [&save](const std::string& from, const std::string& to) {
        const std::size_t at = save.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            save.replace(at, from.size(), to);
    };
    replace("Dialogue8 = guard\r\nDialogue9 = gossip\r\nDialogue10 = captain\r\n",
            "Dialogue8 = gossip\r\nDialogue9 = captain\r\n");
    replace("[SuccessMissions]\r\nClearMissions = yes\r\n", "[SuccessMissions]\r\nClearMissions = yes\r\nMission1 = m01\r\n");
    return save;
}

TEST_F(NotebookRoadTest, TheNewsOpensTheBookByItselfAndItsMessageIsInTheNextSave)
{
    runner::ProgramRun run = AutosaveRun(fixturegen::TextBytes(NewsSave()));
    run.marks = {{"news", 5.5}, {"closed", 9.5}};
    run.mouse = [](platform::MouseScript& mouse) {
        // The news's one answer, then its continue mark, in the answer pane
        // of the conversation over the book.
        mouse.Click(6000000, kAnswerX, kAnswerY);
        mouse.Click(7000000, kAnswerX, kAnswerY);
        // Saved in slot 3 under the slot's caption; then the notebook's
        // quit and the title's.
        runner::ClickAt(mouse, 10000000, place::NotebookIcon);
        runner::ClickAt(mouse, 11000000, place::BookSaveLoad);
        runner::ClickAt(mouse, 12000000, place::BookMenuSave);
        runner::ClickAt(mouse, 13000000, place::BookSaveSlot3);
        // Enter at 14 s.
        runner::ClickAt(mouse, 16000000, place::NotebookIcon);
        runner::ClickAt(mouse, 17000000, place::BookQuit);
        runner::ClickAt(mouse, 18000000, place::BookConfirmQuit);
        runner::ClickAt(mouse, 20000000, place::TitleQuit);
    };
    run.keys = "14:enter 21:space";
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_EQ(result.marks.size(), 2u);
    // The conversation's heading over the book, then the station again.
    EXPECT_NE(result.marks[0].Pixel(kAnswerX, kAnswerY), result.marks[1].Pixel(kAnswerX, kAnswerY));
    const std::string save = result.Text("dat\\save\\save3.des");
    // Okeanos's approach film replaced, the news consumed.
    EXPECT_NE(save.find("[Station3]\r\nApproachMovieReplacement = d05.mvi\r\n"), std::string::npos) << save;
    EXPECT_EQ(save.find("= news\r\n"), std::string::npos) << save;
}

TEST_F(NotebookRoadTest, AFilmOfTheArchiveIsReplayedAndTheBookComesBackOverTheStation)
{
    // The archive's page: the slot's films seen, 2, 5, 36 and 2 again, one
    // button a line from the page's fifth line; its back button on line 9.
    static constexpr fixturegen::ScreenPlace kFilm5 = place::BookLine(5), kArchiveBack = place::BookLine(9);
    runner::ProgramRun run = AutosaveRun(fixturegen::TextBytes(desktoptest::Golden("saves/save3.des")));
    run.mouse = [](platform::MouseScript& mouse) {
        PassTheGuardAndOpenTheBook(mouse, 6000000);
        runner::ClickAt(mouse, 10000000, place::BookOptions);
        runner::ClickAt(mouse, 11000000, place::BookArchive);
        runner::ClickAt(mouse, 12000000, kFilm5);
        // During the film, on the page's back button: it ends the film and
        // goes nowhere else.
        runner::ClickAt(mouse, 12200000, kArchiveBack);
        // The pointer back where it was before the film.
        mouse.MoveTo(13000000, place::BookArchive.x, place::BookArchive.y);
        // Back to the options' menu, then by the right button to the main
        // page.
        runner::ClickAt(mouse, 15000000, kArchiveBack);
        runner::ClickAt(mouse, 15700000, place::BookPageLow, platform::MouseScript::DefaultHold,
                        platform::HostMouse::RightButton);
        runner::ClickAt(mouse, 16500000, place::BookQuit);
        runner::ClickAt(mouse, 17500000, place::BookConfirmQuit);
        runner::ClickAt(mouse, 19500000, place::TitleQuit);
    };
    run.keys = "20:space";
    run.marks = {{"archive", 11.9}, {"film", 12.15}, {"replayed", 14.0}, {"menu", 15.5}};
    run.soundLog = true;
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_EQ(result.marks.size(), 4u);
    const runner::ScreenPicture& archive = result.marks[0];
    const runner::ScreenPicture& film = result.marks[1];
    const runner::ScreenPicture& replayed = result.marks[2];
    // The film's screen: black beside the logo, above the upper rule.
    EXPECT_EQ(film.Pixel(20, 20), 0u);
    EXPECT_NE(archive.Pixel(20, 20), 0u);
    // Afterwards the same screen as before the film (the station darkened
    // once, the book, the page), the pointer where it was; but for the
    // line of the film's button, which the click has drawn again.
    int differing = 0;
    for (int y = 0; y < archive.height; ++y)
        for (int x = 0; x < archive.width; ++x)
            if ((y < kFilm5.y - 5 || y >= kFilm5.y + 8) && archive.Pixel(x, y) != replayed.Pixel(x, y))
                ++differing;
    EXPECT_EQ(differing, 0);
    // The archive stayed until its back button was clicked after the film.
    EXPECT_NE(result.marks[3].Pixel(kFilm5.x, kFilm5.y), replayed.Pixel(kFilm5.x, kFilm5.y));
}

} // namespace

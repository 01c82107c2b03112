// The notebook's film archive during a visit of Nereus on the demo set: the
// list of the films seen (none, more than 22, numbers without a title or
// outside the buttons' range), the page's way back, and a film replayed:
// the notebook over the station darkened once afterwards, clicks made
// during the film dropped, a missing or damaged film passed over.
#include "world/notebook/FilmArchive.h"

#include "base/containers/RingBuffer.h"
#include "base/files/File.h"
#include "desktop/game/Game.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/TextButton.h"
#include "desktop/gui/WindowCanvas.h"
#include "display/canvas/Rect.h"
#include "display/vesa/VideoDriver.h"
#include "display/images/Font.h"
#include "display/windows/Mouse.h"
#include "display/windows/WindowSystem.h"
#include "mission/shared/DesktopText.h"
#include "tests/world/StoryFixture.h"
#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/DesktopData.h"
#include "world/notebook/Notebook.h"
#include "world/notebook/OptionsPage.h"
#include "world/station/Station.h"
#include "world/story/Chapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

class FilmArchiveTest : public storytest::StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        // The desktop's display mode, to which a film returns.
        ASSERT_EQ(TheGame().InitGraphics(), 1);
        WindowSystem::Instance().SetVideoMode(TheGame().DisplayMode());
    }
    void TearDown() override
    {
        EndVisit();
        StoryTest::TearDown();
    }
    // A visit of Nereus with the films seen; the book open on the options
    // page's film archive (the main page's button 9, then the menu's
    // archive entry).
    Notebook& OpenArchive(const std::vector<std::int32_t>& films)
    {
        InstallStory();
        TheChapter().RemoveDialogue("dockhand");
        TheGame().SetFilms(films.data(), static_cast<std::int32_t>(films.size()));
        station_ = StationOf("st01");
        TheGame().SetCurrentStation(station_);
        station_->Enter(TheGame());
        station_->BeginRun();
        Notebook& book = *station_->GetNotebook();
        Press(*book.IconWindow(), Notebook::IconButton);
        book.Run();
        Press(*book.Window(), Notebook::OptionsButton);
        book.Run();
        EXPECT_EQ(book.GetState(), Notebook::OptionsState);
        Press(Page(book), OptionsPage::ArchiveEntry);
        book.Run();
        EXPECT_EQ(book.GetOptionsPage()->GetPage(), OptionsPage::ArchivePage);
        return book;
    }
    void EndVisit()
    {
        if (station_ == nullptr)
            return;
        station_->EndRun();
        station_->Leave();
        station_ = nullptr;
    }
    static void Press(FramedWindow& window, std::int32_t id)
    {
        Widget* widget = window.FindWidget(id);
        ASSERT_NE(widget, nullptr) << id;
        window.Events().Put(widget);
    }
    static FramedWindow& Page(Notebook& book) { return *book.GetOptionsPage()->Window(); }
    // The film buttons in the order of their lines, with their captions.
    struct Entry {
        std::int32_t id;
        TextString caption;
        std::int32_t y;
    };
    static std::vector<Entry> Entries(FramedWindow& window)
    {
        std::vector<Entry> entries;
        for (std::int32_t id = FilmArchive::FirstButton; id <= FilmArchive::LastButton; ++id)
            if (auto* button = static_cast<TextButton*>(window.FindWidget(id)))
                entries.push_back({id, button->Caption(), button->Y1()});
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.y < b.y; });
        return entries;
    }
    static std::vector<std::int32_t> Ids(const std::vector<Entry>& entries)
    {
        std::vector<std::int32_t> ids;
        for (const Entry& e : entries)
            ids.push_back(e.id);
        return ids;
    }
    Station* station_ = nullptr;
};

TEST(FilmArchiveNames, OneDigitGetsALeadingZero)
{
    EXPECT_EQ(FilmArchive::FilmName(2), "d02.mvi");
    EXPECT_EQ(FilmArchive::FilmName(0), "d00.mvi");
    EXPECT_EQ(FilmArchive::FilmName(36), "d36.mvi");
    EXPECT_EQ(FilmArchive::FilmName(47), "d47.mvi");
}

TEST_F(FilmArchiveTest, TheListOffersTheFirst22TitledFilmsInTheOrderSeen)
{
    std::vector<std::int32_t> many;
    for (std::int32_t n = 0; n < 30; ++n)
        many.push_back(n);
    struct Case {
        const char* what;
        std::vector<std::int32_t> films;
        std::vector<std::int32_t> buttons; // in the order of their lines
    } const cases[] = {
        {"no film seen", {}, {}},
        {"three films, in the order seen", {36, 5, 2}, {141, 110, 107}},
        {"more than 22: the first 22 entries", many,
         {105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125,
          126}},
        // A save game may name films without a title (44..47) or without a
        // button (60, -1): they are not listed, but they are entries.
        {"a save naming film 60", {2, 60, 5}, {107, 110}},
        {"numbers without a title or button", {44, 47, -1, 43, 0}, {148, 105}},
    };
    DesktopText texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Notebook& book = OpenArchive(c.films);
        OptionsPage& page = *book.GetOptionsPage();
        const std::vector<Entry> entries = Entries(Page(book));
        EXPECT_EQ(Ids(entries), c.buttons);
        const Font* font = Page(book).Content().GetFont();
        ASSERT_NE(font, nullptr);
        const std::int32_t line = font->GetLineHeight();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].caption, texts[FilmArchive::FirstTitle + entries[i].id - FilmArchive::FirstButton]);
            // Below a blank, the two headings and a blank; one line apart
            // (a button stands on the line of the blank after it).
            EXPECT_EQ(entries[i].y, line * (4 + static_cast<std::int32_t>(i))) << i;
        }
        // The text area leaves the window's 16 bottom rows free: a list of
        // up to 20 titles keeps the back button inside it; with 22 the back
        // button stands in those rows, still inside the window.
        if (entries.size() <= 20) {
            EXPECT_LE(4 + static_cast<std::int32_t>(entries.size()) + 2, page.LinesPerPage());
        }
        // The back button after two blanks below the list: on the line of
        // its last button, or below a blank and text 146.
        Widget* back = Page(book).FindWidget(OptionsPage::BackButton);
        ASSERT_NE(back, nullptr);
        const std::int32_t listEnd = c.films.empty() ? 4 + 2 : 4 + static_cast<std::int32_t>(entries.size()) - 1;
        EXPECT_EQ(static_cast<TextButton*>(back)->Y1(), line * (listEnd + 2));
        EXPECT_LT(static_cast<TextButton*>(back)->Y1(), Page(book).Content().GetHeight());
        EndVisit();
    }
}

TEST_F(FilmArchiveTest, TheBackButtonAndTheRightButtonReturnToTheMainPage)
{
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "right button" : "button 55");
        Notebook& book = OpenArchive({2});
        // Back once to the options' menu, back again to the book's main
        // page.
        for (std::int32_t expected : {OptionsPage::Menu, OptionsPage::Closed}) {
            if (right) {
                RunUntil(ScriptRightClick(230, 395));
            } else {
                Press(Page(book), OptionsPage::BackButton);
            }
            book.Run();
            if (expected == OptionsPage::Menu) {
                ASSERT_NE(book.GetOptionsPage(), nullptr);
                EXPECT_EQ(book.GetOptionsPage()->GetPage(), OptionsPage::Menu);
                EXPECT_EQ(Entries(Page(book)).size(), 0u) << "the film buttons go with the archive";
            }
        }
        EXPECT_EQ(book.GetState(), Notebook::MainPage);
        EXPECT_EQ(book.GetOptionsPage(), nullptr);
        EXPECT_NE(book.Window()->FindWidget(Notebook::OptionsButton), nullptr);
        EndVisit();
        RunFor(0.2);
    }
}

TEST_F(FilmArchiveTest, AReplayedFilmLeavesTheBookOverTheStationDarkenedOnce)
{
    struct Case {
        const char* what;
        enum { Present, Missing, Damaged } film;
    } const cases[] = {{"the film", Case::Present}, {"a missing film", Case::Missing}, {"a damaged film", Case::Damaged}};
    const char* file = "gfx\\mvi\\film\\d05.mvi";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.film == Case::Missing) {
            ASSERT_EQ(File::Delete(file), 0);
        } else if (c.film == Case::Damaged) {
            fixturegen::DataSet set;
            set.Add(file, std::vector<std::uint8_t>(600, 0xA5));
            WriteData(set);
        }
        Notebook& book = OpenArchive({2, 5});
        FramedWindow& page = Page(book);
        // The station beside the book (darkened once), the book's picture
        // beside the page, the page's back button.
        const std::vector<std::uint32_t> before = Screen();
        const double start = Seconds();
        // A click on the back button while the film runs: a press ends a
        // film, and the click is not delivered afterwards.
        Widget* back = page.FindWidget(OptionsPage::BackButton);
        ASSERT_NE(back, nullptr);
        const Rect& r = static_cast<TextButton&>(*back);
        const int backX = Notebook::BookX + r.X1() + 4, backY = Notebook::BookY + r.Y1() + 4;
        if (c.film == Case::Present)
            ClickAt(start + 0.1, backX, backY);
        Press(page, FilmArchive::FirstButton + 5);
        book.Run();
        const double took = Seconds() - start;
        // Played, the film runs until the click; passed over, it takes no
        // time (the notebook's return takes the ambience's 0.05 s).
        if (c.film == Case::Present)
            EXPECT_GT(took, 0.1);
        else
            EXPECT_LT(took, 0.1);
        EXPECT_EQ(VideoDriver::Instance().CurrentDisplayMode(), TheGame().DisplayMode());
        EXPECT_EQ(book.GetState(), Notebook::OptionsState);
        ASSERT_NE(book.GetOptionsPage(), nullptr);
        EXPECT_EQ(book.GetOptionsPage()->GetPage(), OptionsPage::ArchivePage);
        // The pointer went to (32, 32) before the film; the return to the
        // game's display mode put it at (1, 1), where it shows again.
        EXPECT_EQ(WindowSystem::Instance().GetMouse().X(), 1);
        EXPECT_EQ(WindowSystem::Instance().GetMouse().Y(), 1);
        // The screen as before the film, but for the pointer's corner.
        const std::vector<std::uint32_t> after = Screen();
        ASSERT_EQ(after.size(), before.size());
        int differing = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            const int x = static_cast<int>(i % 640), y = static_cast<int>(i / 640);
            if (!(x < 64 && y < 64) && !(x >= backX - 20 && x < backX + 20 && y >= backY - 20 && y < backY + 24) &&
                after[i] != before[i])
                ++differing;
        }
        EXPECT_EQ(differing, 0);
        // The click made during the film went nowhere: the page stays.
        for (int i = 0; i < 5; ++i) {
            book.Run();
            RunFor(0.05);
        }
        ASSERT_EQ(book.GetState(), Notebook::OptionsState);
        ASSERT_EQ(book.GetOptionsPage()->GetPage(), OptionsPage::ArchivePage);
        EXPECT_FALSE(Page(book).Events().IsNotEmpty());
        // The films seen are not added to.
        EXPECT_EQ(TheGame().FilmCount(), 2);
        EndVisit();
        WriteData(fixturegen::DesktopDataSet());
    }
}

} // namespace

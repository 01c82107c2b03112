// The notebook's conversations on the demo set: the area's news opens the
// book by itself once its precondition holds, a visit that ends during the
// conversation applies none of its consequences, the right button does not
// end it, and a message that adds another notebook message is followed by
// that one on the station's next idle pass.
#include "world/notebook/Notebook.h"

#include "desktop/game/Game.h"
#include "desktop/gui/FramedWindow.h"
#include "display/canvas/Canvas.h"
#include "display/windows/MouseArea.h"
#include "display/windows/WindowSystem.h"
#include "tests/support/ExitCapture.h"
#include "tests/world/StoryFixture.h"
#include "tools/fixturegen/StoryData.h"
#include "world/notebook/ConversationPage.h"
#include "world/notebook/NotebookDialogue.h"
#include "world/station/Station.h"
#include "world/story/Chapter.h"
#include "world/story/DialogueDescription.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class NotebookConversationTest : public storytest::StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        WindowSystem::Instance().SetVideoMode(7);
    }
    void TearDown() override
    {
        EndVisit();
        StoryTest::TearDown();
    }
    // A visit of the station without the dock hand's pulled conversation.
    Station& Visit(const char* key)
    {
        TheChapter().RemoveDialogue("dockhand");
        station_ = StationOf(key);
        TheGame().SetCurrentStation(station_);
        station_->Enter(TheGame());
        station_->BeginRun();
        return *station_;
    }
    void EndVisit()
    {
        if (station_ == nullptr)
            return;
        station_->EndRun();
        station_->Leave();
        station_ = nullptr;
    }
    // Runs the book's idle pass until its conversation window is in the
    // state; false when the conversation is gone or never gets there.
    bool RunUntilDialogue(Notebook& book, std::int32_t state)
    {
        for (int i = 0; i < 200; ++i) {
            ConversationPage* page = book.GetConversationPage();
            if (page == nullptr)
                return false;
            if (page->Dialogue()->GetState() == state)
                return true;
            book.Run();
            RunFor(0.05);
        }
        return false;
    }
    // A left press in the answer pane, as the window system reports it.
    static void PressAnswers(Notebook& book)
    {
        Widget* area = book.GetConversationPage()->Dialogue()->GetWindow()->FindWidget(DialogueWindow::AnswerAreaId);
        ASSERT_NE(area, nullptr);
        static_cast<MouseArea*>(area)->LeftDown(10, 2);
    }
    // The screen point of the answer pane's middle row (left part), found
    // through the window system's own hit test.
    static bool AnswerPoint(Notebook& book, int& x, int& y)
    {
        Widget* area = book.GetConversationPage()->Dialogue()->GetWindow()->FindWidget(DialogueWindow::AnswerAreaId);
        for (y = 0; y < 480; y += 2)
            for (x = 0; x < 640; x += 2) {
                std::int32_t wx = 0, wy = 0;
                if (area != nullptr && area->HitTest(x, y, wx, wy) == 1) {
                    x += 20;
                    y += 2;
                    return true;
                }
            }
        return false;
    }
    Station* station_ = nullptr;
};

TEST_F(NotebookConversationTest, TheNewsOpensTheBookOnlyOnceItsMissionIsFlown)
{
    struct Case {
        const char* station;
        bool missionFlown;
        bool opens;
    } const cases[] = {
        // A new game: the book stays closed, the first visit goes on.
        {"st01", false, false},
        // After m01 the news waits at every station of area 1.
        {"st01", true, true},
        {"st02", true, true},
    };
    for (const Case& c : cases) {
        InstallStory();
        if (c.missionFlown)
            TheChapter().AddSuccessMission("m01");
        Notebook& book = *Visit(c.station).GetNotebook();
        EXPECT_EQ(book.StartPendingConversation(), c.opens ? 1 : 0) << c.station;
        DialogueDescription* news = TheChapter().FindPending("news");
        ASSERT_NE(news, nullptr) << c.station;
        if (c.opens) {
            EXPECT_EQ(book.GetState(), Notebook::ConversationState) << c.station;
            ASSERT_NE(book.GetConversationPage(), nullptr) << c.station;
            EXPECT_EQ(book.GetConversationPage()->IsOpen(), 1) << c.station;
            EXPECT_EQ(book.ConversationSlot().dialogue, news) << c.station;
            EXPECT_EQ(news->inUse, 1) << c.station;
            // The dialogue keeps its name once its conversation is open.
            EXPECT_EQ(news->name, TextString("news")) << c.station;
            // A second look while it runs opens nothing more.
            EXPECT_EQ(book.StartPendingConversation(), 0) << c.station;
        } else {
            EXPECT_EQ(book.GetState(), Notebook::Icon) << c.station;
            EXPECT_EQ(book.GetConversationPage(), nullptr) << c.station;
            EXPECT_EQ(news->inUse, 0) << c.station;
            // The idle pass goes on without a book to wait for.
            EXPECT_TRUE(station_->Step()) << c.station;
        }
        EndVisit();
    }
}

TEST_F(NotebookConversationTest, TheBuildUpBufferStartsWithItsCursorOnItsLastLine)
{
    InstallStory();
    TheChapter().AddSuccessMission("m01");
    Notebook& book = *Visit("st02").GetNotebook();
    ASSERT_EQ(book.StartPendingConversation(), 1);
    // 272 x 36 in dpsmamon.fnt, whose lines are 10 pixels: x 0, y 26.
    const Canvas& buffer = book.GetConversationPage()->Dialogue()->Buffer();
    EXPECT_EQ(buffer.GetWidth(), 272);
    EXPECT_EQ(buffer.GetHeight(), 36);
    EXPECT_EQ(buffer.GetCursorX(), 0);
    EXPECT_EQ(buffer.GetCursorY(), 26);
}

TEST_F(NotebookConversationTest, AMessageWhoseTreeDoesNotReadWholeEndsTheProgramNamingIt)
{
    // The news's tree cut short: the idle pass that opens the book for it
    // ends the program with the size error naming the tree (read as it
    // was, the message was never held and the story stood still).
    const std::string tree = std::string(fixturegen::kDemoDialogueDirectory) + "news.dia";
    const std::filesystem::path file = Scratch().Path() / "txt/dia/001/news.dia";
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 9);
    InstallStory();
    TheChapter().AddSuccessMission("m01");
    Notebook& book = *Visit("st02").GetNotebook();
    const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { book.StartPendingConversation(); });
    // The program's end took the game, with its area and the visit.
    station_ = nullptr;
    EXPECT_TRUE(out.exited);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.console, "FILE SIZE ERROR: " + tree + " ERRNO: 22\n");
}

TEST_F(NotebookConversationTest, AVisitEndingDuringTheConversationAppliesNothing)
{
    InstallStory();
    TheChapter().AddSuccessMission("m01");
    Station* okeanos = StationOf("st03");
    ASSERT_NE(okeanos, nullptr);
    const TextString before = okeanos->Replacement();
    Notebook& book = *Visit("st01").GetNotebook();
    ASSERT_EQ(book.StartPendingConversation(), 1);
    // The visit's end closes the book and its conversation (CloseAll).
    EndVisit();
    // Its approach film replacement is not applied, the news not consumed.
    EXPECT_EQ(okeanos->Replacement(), before);
    EXPECT_NE(TheChapter().FindPending("news"), nullptr);
}

TEST_F(NotebookConversationTest, AFinishedConversationAppliesItsMessagesAndClosesTheBook)
{
    InstallStory();
    TheChapter().AddSuccessMission("m01");
    Notebook& book = *Visit("st02").GetNotebook();
    ASSERT_EQ(book.StartPendingConversation(), 1);
    // The one answer, then the continue mark.
    ASSERT_TRUE(RunUntilDialogue(book, DialogueWindow::Answers));
    // Past the guard against a choice within 0.25 s of the last one.
    RunFor(0.3);
    PressAnswers(book);
    ASSERT_TRUE(RunUntilDialogue(book, DialogueWindow::Ended));
    PressAnswers(book);
    // The consequences first, then the book back to its icon: 0 lets the
    // station's idle pass go on.
    EXPECT_EQ(book.Run(), 0);
    EXPECT_EQ(book.GetState(), Notebook::Icon);
    EXPECT_EQ(book.GetConversationPage(), nullptr);
    EXPECT_NE(book.IconWindow(), nullptr);
    EXPECT_EQ(StationOf("st03")->Replacement(), TextString("d05.mvi"));
    // A STORY dialogue ended with 99991 is consumed: the next idle pass of
    // the same visit finds nothing.
    EXPECT_EQ(TheChapter().FindPending("news"), nullptr);
    EXPECT_EQ(book.StartPendingConversation(), 0);
}

TEST_F(NotebookConversationTest, TheRightButtonDoesNotEndAConversation)
{
    InstallStory();
    TheChapter().AddSuccessMission("m01");
    Notebook& book = *Visit("st02").GetNotebook();
    ASSERT_EQ(book.StartPendingConversation(), 1);
    // A right click on the book page, held for 0.1 s.
    ScriptRightClick(230, 395);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(book.Run(), 1);
        RunFor(0.05);
    }
    EXPECT_EQ(book.GetState(), Notebook::ConversationState);
    ASSERT_NE(book.GetConversationPage(), nullptr);
    EXPECT_EQ(book.GetConversationPage()->IsOpen(), 1);
    EXPECT_NE(TheChapter().FindPending("news"), nullptr);
}

TEST_F(NotebookConversationTest, AMessageThatAddsAnotherIsFollowedByItOnTheNextIdlePass)
{
    // Chapter 8 at Proteus: memo1 adds memo2 at the same place.
    InstallStory("ch8");
    ASSERT_NE(TheChapter().FindPending("memo1"), nullptr);
    ASSERT_EQ(TheChapter().FindPending("memo2"), nullptr);
    const std::int32_t credit = TheGame().Credit();
    Notebook& book = *Visit("st04").GetNotebook();
    ASSERT_EQ(book.StartPendingConversation(), 1);
    EXPECT_EQ(book.ConversationSlot().dialogue->name, TextString("memo1"));
    int x = 0, y = 0;
    ASSERT_TRUE(AnswerPoint(book, x, y));
    ASSERT_TRUE(RunUntilDialogue(book, DialogueWindow::Answers));
    RunFor(0.3);
    PressAnswers(book);
    ASSERT_TRUE(RunUntilDialogue(book, DialogueWindow::Ended));
    PressAnswers(book);
    EXPECT_EQ(book.Run(), 0);
    EXPECT_EQ(book.GetState(), Notebook::Icon);
    EXPECT_EQ(TheChapter().FindPending("memo1"), nullptr);
    ASSERT_NE(TheChapter().FindPending("memo2"), nullptr);
    EXPECT_EQ(TheGame().Credit(), credit);

    // The station's next idle pass opens the book with memo2 and stays in
    // it until that conversation has ended: clicks on the answer pane every
    // half second answer it.
    const double now = Seconds();
    for (int i = 1; i <= 16; ++i)
        ClickAt(now + 0.5 * i, x, y);
    EXPECT_TRUE(station_->Step());
    EXPECT_EQ(book.GetState(), Notebook::Icon);
    EXPECT_EQ(TheChapter().FindPending("memo2"), nullptr);
    EXPECT_EQ(TheGame().Credit(), credit + 50);
    // Nothing more is pending: the pass after opens no book.
    EXPECT_EQ(book.StartPendingConversation(), 0);
}

} // namespace

// The notebook's frame: the icon that opens the book (unless greyed), the
// main page and its buttons, the quit confirmation, the background sound
// and the buttons' waiting events when a page goes.
#include "world/notebook/Notebook.h"

#include "base/containers/RingBuffer.h"
#include "desktop/gui/FramedWindow.h"
#include "display/windows/Widget.h"
#include "display/windows/WindowSystem.h"
#include "tests/world/StoryFixture.h"
#include "world/station/Station.h"

#include <gtest/gtest.h>

namespace {

class NotebookFrameTest : public storytest::StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        WindowSystem::Instance().SetVideoMode(7);
        InstallStory();
        station_ = StationOf("st01");
        ASSERT_NE(station_, nullptr);
    }
    // The icon's button as if it had been clicked.
    static void ClickIcon(Notebook& notebook)
    {
        notebook.IconWindow()->Events().Put(notebook.IconWindow()->FindWidget(Notebook::IconButton));
    }
    static void Press(Notebook& notebook, std::int32_t id)
    {
        Widget* widget = notebook.Window()->FindWidget(id);
        ASSERT_NE(widget, nullptr) << id;
        notebook.Window()->Events().Put(widget);
    }
    Station* station_ = nullptr;
};

TEST_F(NotebookFrameTest, AGreyedIconTakesItsClickAndStaysClosed)
{
    Notebook notebook(*station_);
    notebook.ShowIcon();
    notebook.DisableIcon();
    EXPECT_EQ(notebook.IconEnabled(), 0);
    ClickIcon(notebook);
    EXPECT_EQ(notebook.Run(), 0);
    EXPECT_EQ(notebook.GetState(), Notebook::Icon);
    EXPECT_FALSE(notebook.IconWindow()->Events().IsNotEmpty());
    // Restored, the next click opens the book with its sound.
    notebook.EnableIcon();
    ClickIcon(notebook);
    EXPECT_EQ(notebook.Run(), 1);
    EXPECT_EQ(notebook.GetState(), Notebook::MainPage);
    EXPECT_NE(notebook.BackgroundSample(), nullptr);
    for (std::int32_t id : {Notebook::TaskButton, Notebook::SaveLoadButton, Notebook::OptionsButton,
                            Notebook::AreaMapButton, Notebook::CloseButton, Notebook::QuitButton})
        EXPECT_NE(notebook.Window()->FindWidget(id), nullptr) << id;
    // Button 12 closes it again: the icon, no sound.
    Press(notebook, Notebook::CloseButton);
    EXPECT_EQ(notebook.Run(), 0);
    EXPECT_EQ(notebook.GetState(), Notebook::Icon);
    EXPECT_EQ(notebook.Window(), nullptr);
    EXPECT_EQ(notebook.BackgroundSample(), nullptr);
    notebook.CloseAll();
}

TEST_F(NotebookFrameTest, TheQuitConfirmationEndsTheVisitOrGoesBack)
{
    for (const bool confirm : {false, true}) {
        station_->SetExitFlag(0);
        station_->SetResult(-1);
        Notebook notebook(*station_);
        notebook.ShowIcon();
        ClickIcon(notebook);
        notebook.Run();
        Press(notebook, Notebook::QuitButton);
        EXPECT_EQ(notebook.Run(), 1);
        EXPECT_EQ(notebook.GetState(), Notebook::QuitConfirmation);
        EXPECT_EQ(notebook.Window()->FindWidget(Notebook::TaskButton), nullptr);
        Press(notebook, confirm ? Notebook::ConfirmQuit : Notebook::CancelQuit);
        notebook.Run();
        if (confirm) {
            EXPECT_EQ(notebook.GetState(), Notebook::Icon);
            EXPECT_EQ(station_->ExitFlag(), 1);
        } else {
            EXPECT_EQ(notebook.GetState(), Notebook::MainPage);
            EXPECT_NE(notebook.Window()->FindWidget(Notebook::QuitButton), nullptr);
            EXPECT_EQ(notebook.Window()->FindWidget(Notebook::ConfirmQuit), nullptr);
            EXPECT_EQ(station_->ExitFlag(), 0);
        }
        // The quit leaves the station's next state as it was.
        EXPECT_EQ(station_->Result(), -1);
        notebook.CloseAll();
    }
}

TEST_F(NotebookFrameTest, ButtonsThatGoTakeTheirWaitingEventsWithThem)
{
    Notebook notebook(*station_);
    notebook.ShowIcon();
    ClickIcon(notebook);
    notebook.Run();
    // Two clicks queued at once: quit, then the task page's button, which
    // the quit confirmation takes away before its event is read.
    Press(notebook, Notebook::QuitButton);
    Press(notebook, Notebook::TaskButton);
    notebook.Run();
    EXPECT_EQ(notebook.GetState(), Notebook::QuitConfirmation);
    EXPECT_FALSE(notebook.Window()->Events().IsNotEmpty());
    notebook.Run(); // nothing left to read
    EXPECT_EQ(notebook.GetState(), Notebook::QuitConfirmation);
    notebook.CloseAll();
}

} // namespace

// What the tests of the notebook's pages share: the story's fixture in
// video mode 7 with the sound kit's voices, so that the effects are heard
// (logged); a visit of a station without its chapter's pulled conversation;
// a button press queued on a window as the window system queues a click;
// and the visit ended and left at the end.
#pragma once

#include "base/containers/RingBuffer.h"
#include "base/sound/SoundSystem.h"
#include "desktop/game/Game.h"
#include "desktop/gui/FramedWindow.h"
#include "display/windows/WindowSystem.h"
#include "tests/world/StoryFixture.h"
#include "world/notebook/Notebook.h"
#include "world/station/Station.h"
#include "world/story/Chapter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace storytest {

class NotebookTest : public StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        WindowSystem::Instance().SetVideoMode(7);
        SoundSystem::Instance().Init();
        SoundSystem::Instance().AllocateVoices(8);
    }
    void TearDown() override
    {
        LeaveVisit();
        StoryTest::TearDown();
    }
    // The running visit, if any, ended and left.
    void LeaveVisit()
    {
        if (station_ != nullptr) {
            station_->EndRun();
            station_->Leave();
        }
    }
    // The chapter installed without its pulled conversation, and the
    // station of the key entered as the current one (its run not begun).
    Station& EnterStation(const char* chapter, const char* station)
    {
        InstallStory(chapter);
        TheChapter().RemoveDialogue("dockhand");
        station_ = StationOf(station);
        TheGame().SetCurrentStation(station_);
        station_->Enter(TheGame());
        return *station_;
    }
    // The notebook opened from its icon: the icon's button, then the book's
    // step.
    static void OpenFromIcon(Notebook& book)
    {
        Press(*book.IconWindow(), Notebook::IconButton);
        book.Run();
    }
    // A click on the button as the window system reports it.
    static void Press(FramedWindow& window, std::int32_t id)
    {
        Widget* widget = window.FindWidget(id);
        ASSERT_NE(widget, nullptr) << id;
        window.Events().Put(widget);
    }

    Station* station_ = nullptr;
};

} // namespace storytest

// The notebook's options page during a visit of Nereus on the demo set: the
// menu and its pages, the option buttons' captions and steps (values out of
// range included), the volume applied at once, and the way back by the back
// button and by the right button. Button presses are queued on the page's
// window as the window system queues a click.
#include "world/notebook/OptionsPage.h"

#include "base/containers/RingBuffer.h"
#include "base/sound/SoundSystem.h"
#include "desktop/game/Game.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/TextButton.h"
#include "desktop/options/Options.h"
#include "display/windows/WindowSystem.h"
#include "mission/shared/DesktopText.h"
#include "platform/input/HostMouse.h"
#include "platform/sound/SoundKit.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/world/NotebookFixture.h"
#include "world/notebook/Notebook.h"
#include "world/station/Station.h"
#include "world/story/Chapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Id = OptionsPage::Id;

class NotebookOptionsTest : public storytest::NotebookTest {
protected:
    // A visit of Nereus without its pulled conversation; the notebook open
    // on the options page's menu.
    OptionsPage& OpenOptions()
    {
        EnterStation("ch1", "st01");
        station_->BeginRun();
        book_ = station_->GetNotebook();
        OpenFromIcon(*book_);
        Press(*book_->Window(), Notebook::OptionsButton);
        book_->Run();
        EXPECT_EQ(book_->GetState(), Notebook::OptionsState);
        OptionsPage* page = book_->GetOptionsPage();
        EXPECT_NE(page, nullptr);
        EXPECT_EQ(page->GetPage(), OptionsPage::Menu);
        return *page;
    }
    // A click on the page's button and the book's step.
    void Click(std::int32_t id)
    {
        Press(*book_->GetOptionsPage()->Window(), id);
        book_->Run();
    }
    // A right click on the page (pressed, then released 0.1 s later); the
    // book's step is taken while the button is held, so that it waits for
    // the release.
    void RightClick()
    {
        const double at = Seconds() + 0.05;
        Mouse().MoveTo(static_cast<std::uint64_t>(at * 1e6), 230, 395);
        Mouse().Press(static_cast<std::uint64_t>((at + 0.05) * 1e6), platform::HostMouse::RightButton);
        Mouse().Release(static_cast<std::uint64_t>((at + 0.15) * 1e6), platform::HostMouse::RightButton);
        RunUntil(at + 0.1);
        book_->Run();
        RunFor(0.1);
    }
    std::string CaptionOf(std::int32_t id)
    {
        auto* button = static_cast<TextButton*>(book_->GetOptionsPage()->Window()->FindWidget(id));
        return button != nullptr ? button->Caption().CStr() : "(none)";
    }
    static std::string Text(int n) { return DesktopText()[n].CStr(); }
    static std::vector<std::int32_t> Buttons(FramedWindow& window)
    {
        std::vector<std::int32_t> ids;
        for (std::int32_t id = 1; id <= 160; ++id)
            if (window.FindWidget(id) != nullptr)
                ids.push_back(id);
        return ids;
    }
    Options& GameOptions() { return TheGame().GetOptions(); }

    Notebook* book_ = nullptr;
};

TEST_F(NotebookOptionsTest, TheMenuLeadsToEachPageAndBack)
{
    OptionsPage& page = OpenOptions();
    EXPECT_EQ(Buttons(*page.Window()), (std::vector<std::int32_t>{55, 65, 66, 67, 68, 69}));
    EXPECT_EQ(CaptionOf(Id::ArchiveEntry), Text(143));
    const struct {
        std::int32_t entry;
        std::int32_t page;
        std::vector<std::int32_t> buttons;
        bool byRightButton;
    } cases[] = {
        {Id::SoundEntry, OptionsPage::SoundPage, {5, 6, 7, 8, 55}, false},
        {Id::GraphicsEntry, OptionsPage::GraphicsPage, {25, 26, 27, 28, 29, 55}, true},
        {Id::FilmsEntry, OptionsPage::FilmsPage, {35, 36, 37, 55}, false},
        {Id::ControlsEntry, OptionsPage::ControlsPage, {45, 46, 55}, true},
        {Id::ArchiveEntry, OptionsPage::ArchivePage, {55}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        Click(c.entry);
        EXPECT_EQ(page.GetPage(), c.page);
        EXPECT_EQ(Buttons(*page.Window()), c.buttons);
        if (c.byRightButton)
            RightClick();
        else
            Click(Id::BackButton);
        EXPECT_EQ(page.GetPage(), OptionsPage::Menu);
        EXPECT_EQ(Buttons(*page.Window()), (std::vector<std::int32_t>{55, 65, 66, 67, 68, 69}));
        EXPECT_EQ(book_->GetState(), Notebook::OptionsState);
    }
}

TEST_F(NotebookOptionsTest, LeavingTheMenuReturnsToTheMainPage)
{
    for (bool byRightButton : {false, true}) {
        SCOPED_TRACE(byRightButton);
        if (station_ == nullptr)
            OpenOptions();
        else {
            Press(*book_->Window(), Notebook::OptionsButton);
            book_->Run();
        }
        FramedWindow* pageWindow = book_->GetOptionsPage()->Window();
        if (byRightButton)
            RightClick();
        else
            Click(Id::BackButton);
        EXPECT_EQ(book_->GetState(), Notebook::MainPage);
        EXPECT_EQ(book_->GetOptionsPage(), nullptr);
        EXPECT_NE(WindowSystem::Instance().WindowAt(362, 236), pageWindow);
        // The main page's buttons take clicks again.
        EXPECT_NE(book_->Window()->FindWidget(Notebook::SaveLoadButton), nullptr);
    }
}

TEST_F(NotebookOptionsTest, ElevenVolumeClicksGoFromAHundredBackToAHundredAppliedAtOnce)
{
    OptionsPage& page = OpenOptions();
    Click(Id::SoundEntry);
    ASSERT_EQ(GameOptions().volume, 100);
    EXPECT_EQ(CaptionOf(Id::Volume), Text(60) + " 100%");
    // The master volume of each step: Volume / 10 times 12.6, truncated.
    const int master[] = {0, 12, 25, 37, 50, 63, 75, 88, 100, 113, 126};
    for (int click = 1; click <= 11; ++click) {
        Click(Id::Volume);
        const int volume = click == 11 ? 100 : (click - 1) * 10;
        EXPECT_EQ(GameOptions().volume, volume) << click;
        EXPECT_EQ(CaptionOf(Id::Volume), Text(60) + " " + std::to_string(volume) + "%") << click;
        EXPECT_EQ(AIL_digital_master_volume(SoundSystem::Instance().Driver()), master[volume / 10]) << click;
        EXPECT_EQ(page.GetPage(), OptionsPage::SoundPage);
    }
}

TEST_F(NotebookOptionsTest, TheVoicesCycleFromFourToEight)
{
    OpenOptions();
    Click(Id::SoundEntry);
    GameOptions().numOfVoices = 4;
    std::vector<int> seen;
    for (int click = 0; click < 5; ++click) {
        Click(Id::Voices);
        seen.push_back(GameOptions().numOfVoices);
        EXPECT_EQ(CaptionOf(Id::Voices), Text(65) + " " + std::to_string(seen.back()));
    }
    EXPECT_EQ(seen, (std::vector<int>{5, 6, 7, 8, 4}));
}

// Each option button from config.des: its caption, one click, the value and
// caption after it. Values outside the ranges show the caption for other
// values and step as the table says.
TEST_F(NotebookOptionsTest, EveryOptionButtonShowsAndStepsItsValue)
{
    const struct {
        const char* file;   // the config.des line
        std::int32_t entry; // the menu entry of its page
        std::int32_t id;
        int captionBefore;  // its text, -1: not a plain text
        int after;          // the value after a click
        int captionAfter;
        std::int32_t Options::*field;
    } cases[] = {
        {"[Sound]\nFlipStereo = 0", Id::SoundEntry, Id::FlipStereo, 62, 1, 61, &Options::flipStereo},
        {"[Sound]\nFlipStereo = 2", Id::SoundEntry, Id::FlipStereo, 62, 1, 61, &Options::flipStereo},
        {"[Sound]\nCDMusic = 1", Id::SoundEntry, Id::CdMusic, 63, 0, 64, &Options::cdMusic},
        {"[Vgfx]\nHalfline = 0", Id::GraphicsEntry, Id::Halfline, 69, 1, 68, &Options::halfline},
        {"[Vgfx]\nHalfline = 1", Id::GraphicsEntry, Id::Halfline, 68, 2, 188, &Options::halfline},
        {"[Vgfx]\nHalfline = 2", Id::GraphicsEntry, Id::Halfline, 188, 0, 69, &Options::halfline},
        {"[Vgfx]\nHalfline = 5", Id::GraphicsEntry, Id::Halfline, 68, 1, 68, &Options::halfline},
        {"[Vgfx]\nHalfline = -1", Id::GraphicsEntry, Id::Halfline, 68, 1, 68, &Options::halfline},
        {"[Vgfx]\nShading = 0", Id::GraphicsEntry, Id::Shading, 70, 1, 71, &Options::shading},
        {"[Vgfx]\nPerspective = 1", Id::GraphicsEntry, Id::Perspective, 89, 0, 90, &Options::perspective},
        {"[Vgfx]\nCockpit = 0", Id::GraphicsEntry, Id::Cockpit, 99, 1, 100, &Options::cockpit},
        {"[Vgfx]\nCockpit = 1", Id::GraphicsEntry, Id::Cockpit, 100, 2, 187, &Options::cockpit},
        {"[Vgfx]\nCockpit = 2", Id::GraphicsEntry, Id::Cockpit, 187, 0, 99, &Options::cockpit},
        {"[Vgfx]\nCockpit = 5", Id::GraphicsEntry, Id::Cockpit, 99, 0, 99, &Options::cockpit},
        {"[Vgfx]\nCockpit = -2", Id::GraphicsEntry, Id::Cockpit, 99, 0, 99, &Options::cockpit},
        {"[Vgfx]\nDifficulty = 1", Id::GraphicsEntry, Id::Difficulty, 108, 2, 109, &Options::difficulty},
        {"[Vgfx]\nDifficulty = 7", Id::GraphicsEntry, Id::Difficulty, 109, 0, 107, &Options::difficulty},
        {"[Movie]\nAutopilot = 1", Id::FilmsEntry, Id::Autopilot, 74, 0, 75, &Options::autopilot},
        {"[Movie]\nApproach = 0", Id::FilmsEntry, Id::Approach, 77, 1, 76, &Options::approach},
        {"[Movie]\nHarbour = 1", Id::FilmsEntry, Id::Harbour, 96, 0, 97, &Options::harbour},
        {"[Input]\nSteering = 0", Id::ControlsEntry, Id::Steering, 80, 1, 81, &Options::steering},
        {"[Input]\nJoystick = 3", Id::ControlsEntry, Id::Joystick, 83, 1, 83, &Options::joystick},
        {"[Sound]\nNumOfVoices = 12", Id::SoundEntry, Id::Voices, -1, 13, -1, &Options::numOfVoices},
        {"[Sound]\nVolume = 105", Id::SoundEntry, Id::Volume, -1, 115, -1, &Options::volume},
    };
    OptionsPage& page = OpenOptions();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        testsupport::ScratchDirectory::WriteText("config.des", std::string(c.file) + "\n");
        ASSERT_EQ(GameOptions().Load("config.des"), 1);
        Click(c.entry);
        if (c.captionBefore >= 0) {
            EXPECT_EQ(CaptionOf(c.id), Text(c.captionBefore));
        }
        Click(c.id);
        EXPECT_EQ(GameOptions().*c.field, c.after);
        if (c.captionAfter >= 0) {
            EXPECT_EQ(CaptionOf(c.id), Text(c.captionAfter));
        }
        EXPECT_EQ(page.GetPage(), c.entry - Id::SoundEntry + OptionsPage::SoundPage);
        Click(Id::BackButton);
    }
    EXPECT_EQ(CaptionOf(Id::Voices), "(none)");
}

// The page's captions and steps without a window: the out-of-range values
// of the volume and the voices show their numbers.
TEST_F(NotebookOptionsTest, TheNumbersOfVolumeAndVoicesAreShownAsTheyAre)
{
    Options options;
    options.volume = 105;
    options.numOfVoices = 12;
    EXPECT_EQ(std::string(OptionsPage::Caption(options, Id::Volume).CStr()), Text(60) + " 105%");
    EXPECT_EQ(std::string(OptionsPage::Caption(options, Id::Voices).CStr()), Text(65) + " 12");
    EXPECT_FALSE(OptionsPage::Press(options, Id::BackButton));
    EXPECT_EQ(std::string(OptionsPage::Caption(options, Id::BackButton).CStr()), "");
}

} // namespace

// The title screen's panels, driven through its events.
#include "desktop/title/TitleScreen.h"

#include "desktop/game/Game.h"
#include "desktop/gui/Cursor.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/RawPicture.h"
#include "desktop/gui/TextButton.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/DesktopData.h"

#include <filesystem>
#include <memory>
#include <string>

using desktoptest::DesktopTest;
using testsupport::ScratchDirectory;

namespace {

// Before any TitleScreen opens, each test has the engine, graphics, fonts and the desktop cursor
// ready.
class TitleScreenTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        StartEngine();
        Game& game = Game::Instance();
        ASSERT_EQ(game.InitGraphics(), 1);
        game.LoadFonts();
        game.SetPresentShown(2);
        CreateDesktopCursor();
    }
    void TearDown() override
    {
        // The screen is destroyed first, so it is gone before the cursor and the base fixture are
        // torn down.
        title_.reset();
        DestroyDesktopCursor();
        DesktopTest::TearDown();
    }
    // Replaces any earlier screen; Find and CaptionOf look only in the window of the screen opened
    // last.
    TitleScreen& Open()
    {
        title_ = std::make_unique<TitleScreen>(Game::Instance());
        title_->Open();
        return *title_;
    }
    Widget* Find(std::int32_t id) { return title_->Window()->FindWidget(id); }
    // Answers "(none)" when the id is absent or is not a TextButton, so a missing entry fails the
    // comparison with a readable value instead of a null dereference.
    std::string CaptionOf(std::int32_t id)
    {
        auto* button = dynamic_cast<TextButton*>(Find(id));
        return button != nullptr ? std::string(button->Caption().View()) : "(none)";
    }

    std::unique_ptr<TitleScreen> title_;
};

TEST_F(TitleScreenTest, EightTrainingMissionsShowSixWithTheDownArrowOnly)
{
    fixturegen::DesktopDataOptions options;
    options.trainingMissions = 8;
    WriteData(options);
    TitleScreen& title = Open();
    title.Handle(TitleScreen::Training);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(CaptionOf(355 + k), fixturegen::TrainingMissionName(k)) << k;
    EXPECT_EQ(Find(355 + 6), nullptr);
    EXPECT_EQ(Find(TitleScreen::TrainingUp)->Enabled(), 0);
    EXPECT_EQ(Find(TitleScreen::TrainingDown)->Enabled(), 1);
    EXPECT_EQ(Find(TitleScreen::Training), nullptr); // the main menu went

    // Down twice: entries 2..7, the down arrow off, the up arrow on.
    title.Handle(TitleScreen::TrainingDown);
    title.Handle(TitleScreen::TrainingDown);
    EXPECT_EQ(Find(355 + 1), nullptr);
    EXPECT_EQ(CaptionOf(355 + 2), fixturegen::TrainingMissionName(2));
    EXPECT_EQ(CaptionOf(355 + 7), fixturegen::TrainingMissionName(7));
    // Rows start at y 282 and are 20 apart, so entry 7 in the sixth row sits at 282 + 5 x 20 =
    // 382.
    EXPECT_EQ(Find(355 + 7)->Y1(), 282 + 20 * 5);
    EXPECT_EQ(Find(TitleScreen::TrainingUp)->Enabled(), 1);
    EXPECT_EQ(Find(TitleScreen::TrainingDown)->Enabled(), 0);
    title.Handle(TitleScreen::TrainingDown); // nothing more below
    EXPECT_NE(Find(355 + 2), nullptr);

    // An entry opens its mission panel.
    title.Handle(355 + 4);
    EXPECT_EQ(Find(355 + 4), nullptr);
    EXPECT_EQ(Find(TitleScreen::TrainingUp), nullptr);
    EXPECT_NE(Find(TitleScreen::StartMission), nullptr);
    // Without a hand-over the start leads back to the main menu.
    title.Handle(TitleScreen::StartMission);
    EXPECT_NE(Find(TitleScreen::NewGame), nullptr);
    // Pass stays true here, unlike the tests below, where a chosen result makes it false.
    EXPECT_TRUE(title.Pass());
}

TEST_F(TitleScreenTest, OptionPanelsEditTheTrainingOptionsAndGoBackToTheMission)
{
    TitleScreen& title = Open();
    title.Handle(TitleScreen::Training);
    // 355 is the first training entry; it opens the mission panel whose graphics button leads to
    // the panel holding 318.
    title.Handle(355);
    title.Handle(TitleScreen::GraphicsPanel);
    EXPECT_EQ(CaptionOf(318), fixturegen::DesktopDemoText(99));
    title.Handle(318);
    // The press changes the title's training options, which GetTitleOptions returns.
    EXPECT_EQ(Game::Instance().GetTitleOptions().cockpit, 1);
    EXPECT_EQ(CaptionOf(318), fixturegen::DesktopDemoText(100));
    EXPECT_EQ(Game::Instance().GetOptions().cockpit, 0); // the story's options stay
    // 329 is the graphics panel's back line, graphics[5] in the panel table, and it leads back to
    // the mission panel.
    title.Handle(329);
    EXPECT_EQ(Find(318), nullptr);
    EXPECT_NE(Find(TitleScreen::SoundPanel), nullptr);
    title.Handle(TitleScreen::MissionBack);
    EXPECT_NE(Find(TitleScreen::Quit), nullptr);
}

TEST_F(TitleScreenTest, NewGameEndsWith201)
{
    TitleScreen& title = Open();
    title.Handle(TitleScreen::NewGame);
    EXPECT_FALSE(title.Pass());
    EXPECT_EQ(title.Result(), 201);
    EXPECT_EQ(Find(TitleScreen::NewGame), nullptr);
}

// A save slot's file with its [Global] name.
void WriteSlot(int slot, const std::string& name)
{
    // Writes the file with \r\n line ends as dat/save/save<slot>.des; the Name key is what marks a
    // slot as present.
    ScratchDirectory::WriteText("dat/save/save" + std::to_string(slot) + ".des",
                                "[Global]\r\nName = " + name + "\r\nCredit = 1\r\n");
}

TEST_F(TitleScreenTest, TheLoadPanelListsThePresentSlotsAndItsConfirmationEndsWithTheirState)
{
    WriteSlot(0, "Zero");
    WriteSlot(3, "Three");
    WriteSlot(15, "Fifteen");
    // Slots 98 and 99 are written too, yet only three entries appear below, so these slots are not
    // listed.
    WriteSlot(98, "autosave");
    WriteSlot(99, "autosave");
    ScratchDirectory::WriteText("dat/save/save5.des", "[Global]\r\nCredit = 1\r\n"); // no name: not present
    TitleScreen& title = Open();
    title.Handle(TitleScreen::Load);
    EXPECT_EQ(Find(TitleScreen::Load), nullptr); // the main menu went
    const char* const names[] = {"Zero", "Three", "Fifteen"};
    for (int k = 0; k < 3; ++k) {
        // Present slots get consecutive ids from 215 in slot order, with no gaps for absent slots,
        // so slot 15 is entry 217.
        EXPECT_EQ(CaptionOf(215 + k), names[k]) << k;
        EXPECT_EQ(Find(215 + k)->Y1(), 282 + 20 * k);
    }
    EXPECT_EQ(Find(218), nullptr);
    EXPECT_EQ(Find(TitleScreen::LoadUp)->Enabled(), 0);
    // All three entries fit, so both arrows are off.
    EXPECT_EQ(Find(TitleScreen::LoadDown)->Enabled(), 0);
    EXPECT_EQ(CaptionOf(TitleScreen::LoadBack), fixturegen::DesktopDemoText(118));

    // An entry asks first; cancel returns to the main menu.
    title.Handle(216);
    EXPECT_EQ(Find(216), nullptr);
    EXPECT_EQ(Find(TitleScreen::LoadUp), nullptr);
    EXPECT_EQ(CaptionOf(TitleScreen::LoadConfirm), fixturegen::DesktopDemoText(42));
    EXPECT_EQ(CaptionOf(TitleScreen::LoadCancel), fixturegen::DesktopDemoText(43));
    title.Handle(TitleScreen::LoadCancel);
    EXPECT_EQ(Find(TitleScreen::LoadConfirm), nullptr);
    EXPECT_NE(Find(TitleScreen::NewGame), nullptr);

    // Back from the list, then slot 15 loaded: state 315.
    title.Handle(TitleScreen::Load);
    title.Handle(TitleScreen::LoadBack);
    EXPECT_EQ(Find(215), nullptr);
    EXPECT_NE(Find(TitleScreen::NewGame), nullptr);
    title.Handle(TitleScreen::Load);
    title.Handle(217);
    EXPECT_TRUE(title.Pass());
    title.Handle(TitleScreen::LoadConfirm);
    EXPECT_EQ(Find(TitleScreen::LoadCancel), nullptr);
    // Only the confirmation ends the screen; choosing the entry alone left Pass true.
    EXPECT_FALSE(title.Pass());
    EXPECT_EQ(title.Result(), 315);
}

TEST_F(TitleScreenTest, TenSlotsScrollFourStepsDownAndASlotThatWentLeadsBackToTheMainMenu)
{
    for (int slot = 0; slot < 10; ++slot)
        WriteSlot(slot, "Game " + std::to_string(slot));
    TitleScreen& title = Open();
    title.Handle(TitleScreen::Load);
    EXPECT_NE(Find(215 + 5), nullptr);
    EXPECT_EQ(Find(215 + 6), nullptr);
    EXPECT_EQ(Find(TitleScreen::LoadUp)->Enabled(), 0);
    // Ten entries in six rows: the list can step down 10 - 6 = 4 times.
    EXPECT_EQ(Find(TitleScreen::LoadDown)->Enabled(), 1);
    title.Handle(TitleScreen::LoadDown);
    EXPECT_EQ(Find(TitleScreen::LoadUp)->Enabled(), 1); // on at the first step
    for (int step = 2; step <= 4; ++step) {
        EXPECT_EQ(Find(TitleScreen::LoadDown)->Enabled(), 1) << step;
        title.Handle(TitleScreen::LoadDown);
    }
    // Entries 4 to 9; the down arrow off; a fifth step changes nothing.
    EXPECT_EQ(Find(215 + 3), nullptr);
    EXPECT_EQ(CaptionOf(215 + 4), "Game 4");
    // After four steps, entry 4 fills the first row at y 282.
    EXPECT_EQ(Find(215 + 4)->Y1(), 282);
    EXPECT_EQ(CaptionOf(215 + 9), "Game 9");
    EXPECT_EQ(Find(TitleScreen::LoadDown)->Enabled(), 0);
    title.Handle(TitleScreen::LoadDown);
    EXPECT_NE(Find(215 + 4), nullptr);
    title.Handle(TitleScreen::LoadUp);
    EXPECT_EQ(CaptionOf(215 + 3), "Game 3");
    EXPECT_EQ(Find(215 + 9), nullptr);
    EXPECT_EQ(Find(TitleScreen::LoadDown)->Enabled(), 1);

    // Slot 7's file goes while the list is shown: its entry asks nothing.
    std::filesystem::remove("dat/save/save7.des");
    // All ten slots exist, so entry 222 is slot 7. With its file gone, the press leads straight
    // back to the main menu and the screen keeps running.
    title.Handle(215 + 7);
    EXPECT_EQ(Find(TitleScreen::LoadConfirm), nullptr);
    EXPECT_NE(Find(TitleScreen::NewGame), nullptr);
    EXPECT_TRUE(title.Pass());
}

TEST_F(TitleScreenTest, RawPicturesOfAnotherSizeAreMissing)
{
    // One byte short, one byte long: neither is read.
    std::vector<std::uint8_t> bytes(RawPicture::FileSize - 1, 0xAB);
    ScratchDirectory::WriteBytes("gfx/pic/title/credits0.r16", bytes);
    bytes.resize(RawPicture::FileSize + 1, 0xAB);
    ScratchDirectory::WriteBytes("gfx/pic/title/upsell.r16", bytes);
    RawPicture picture;
    EXPECT_FALSE(RawPicture::Usable("gfx\\pic\\title\\credits0.r16"));
    EXPECT_FALSE(picture.Load("gfx\\pic\\title\\upsell.r16"));
    // After a failed Load the picture reads 0.
    EXPECT_EQ(picture.Pixel(0, 0), 0);
    // credits1.r16 comes from the demo data set and has the right size.
    EXPECT_TRUE(picture.Load("gfx\\pic\\title\\credits1.r16"));
    EXPECT_EQ(picture.Pixel(300, 100), fixturegen::RawPicturePixel(1, 300, 100));
    // A file that does not exist is not usable either.
    EXPECT_FALSE(RawPicture::Usable("gfx\\pic\\title\\none.r16"));
}

} // namespace

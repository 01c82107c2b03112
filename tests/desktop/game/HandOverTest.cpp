// The mission hand-over fightin.des as desktop writes it: a story mission
// and a training mission against the golden files that fight's tests read
// too, the option lines, and what a hand-over that cannot be written or a
// template without its keys leaves.
#include "desktop/game/Game.h"

#include "base/files/SafeFileWriter.h"
#include "mission/shared/HandOverKeys.h"
#include "mission/shared/Mission.h"
#include "platform/files/FileSystem.h"
#include "tests/desktop/game/GameFixture.h"
#include "tests/support/ExitCapture.h"
#include "tools/fixturegen/DesktopData.h"
#include "trade/ship/Thing_Ship.h"
#include "world/station/Station.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using desktoptest::GameTest;
using desktoptest::Golden;
using platform::FileSystem;

namespace {

constexpr const char* kFightIn = handover::FightInFile;

class HandOverTest : public GameTest {
protected:
    // The demo chapter at its start station st01, ready to fly m01 from there.
    void AtTheStartStation()
    {
        InstallStory("ch1");
        TheGame().SetCurrentStation(StationOf("st01"));
        mission_.ParseDescription("m01");
    }
    std::string WriteStory()
    {
        EXPECT_EQ(TheGame().WriteFightInput(kFightIn, mission_), 1);
        return FileText(kFightIn);
    }
    // The value of a line "key = value" of the file ("(none)" when missing).
    static std::string ValueOf(const std::string& text, const std::string& key)
    {
        const std::string head = "\r\n" + key + " = ";
        const std::size_t at = text.find(head);
        if (at == std::string::npos)
            return "(none)";
        const std::size_t start = at + head.size();
        const std::size_t end = text.find('\r', start);
        return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }

    Mission mission_;
};

TEST_F(HandOverTest, AStoryMissionIsWrittenByteForByte)
{
    AtTheStartStation();
    EXPECT_EQ(WriteStory(), Golden("handover/story-m01.des"));
    EXPECT_EQ(SaveDirectoryListing(), "fightin.des ftrai0.des");
}

// Without txt\german.lan the game's language is 1.
class HandOverLanguageTest : public HandOverTest {
protected:
    void BeforeStart() override { std::filesystem::remove("txt/german.lan"); }
};

TEST_F(HandOverLanguageTest, EveryLanguageButGermanIsSentAsOne)
{
    AtTheStartStation();
    EXPECT_EQ(TheGame().Language(), 1);
    EXPECT_EQ(WriteStory(), Golden("handover/story-m01-lang1.des"));
}

TEST_F(HandOverTest, AShipWithoutMagazineSendsTheNoneMarker)
{
    AtTheStartStation();
    TheGame().Ship()->MagazineMounting()->Clear();
    EXPECT_EQ(WriteStory(), Golden("handover/story-m01-no-magazine.des"));
}

TEST_F(HandOverTest, OptionsBecomeTheDisplayAndSoundLinesOfBothKinds)
{
    struct Case {
        int shading, perspective, halfline, cockpit, flipStereo, cdMusic;
        const char* storyFlat;
        const char* storyPerspective;
        const char* trainingFlat;
        const char* trainingPerspective;
        const char* trainingFlip;
        const char* trainingCd;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 0, 1, "no", "yes", "no", "yes", "0", "1"},
        {0, 0, 2, 1, 1, 0, "yes", "no", "yes", "no", "1", "0"},
        // Only 1 is "yes" for a story; any value but 0 for a training.
        {5, 2, 1, 2, 2, 7, "no", "no", "no", "yes", "0", "0"},
    };
    AtTheStartStation();
    for (const Case& c : cases) {
        for (Options* o : {&TheGame().GetOptions(), &TheGame().GetTitleOptions()}) {
            o->shading = c.shading;
            o->perspective = c.perspective;
            o->halfline = c.halfline;
            o->cockpit = c.cockpit;
            o->flipStereo = c.flipStereo;
            o->cdMusic = c.cdMusic;
        }
        const std::string story = WriteStory();
        EXPECT_EQ(ValueOf(story, "Flat"), c.storyFlat) << c.shading;
        EXPECT_EQ(ValueOf(story, "Perspective"), c.storyPerspective) << c.perspective;
        EXPECT_EQ(ValueOf(story, "Arcade"), std::to_string(c.halfline));
        EXPECT_EQ(ValueOf(story, "Cockpit"), std::to_string(c.cockpit));
        EXPECT_EQ(ValueOf(story, "FlipStereo"), std::to_string(c.flipStereo));
        EXPECT_EQ(ValueOf(story, "CDMusic"), std::to_string(c.cdMusic));

        ASSERT_EQ(TheGame().WriteTrainingFightInput(0), 1);
        const std::string training = FileText(kFightIn).substr(fixturegen::TrainingTemplateText(0).size());
        EXPECT_EQ(ValueOf(training, "Flat"), c.trainingFlat) << c.shading;
        EXPECT_EQ(ValueOf(training, "Perspective"), c.trainingPerspective) << c.perspective;
        EXPECT_EQ(ValueOf(training, "FlipStereo"), c.trainingFlip) << c.flipStereo;
        EXPECT_EQ(ValueOf(training, "CDMusic"), c.trainingCd) << c.cdMusic;
    }
}

TEST_F(HandOverTest, TheVolumeGoesInTenthsInBothKinds)
{
    // fight reads [Sound] Volume as 0..10 (x 12.7, above 127 taken as 127):
    // the options' 0..100 go as their tenths, truncated.
    struct Case {
        int volume;
        const char* sent;
    } const cases[] = {{0, "0"}, {9, "0"}, {10, "1"}, {55, "5"}, {99, "9"}, {100, "10"}};
    AtTheStartStation();
    for (const Case& c : cases) {
        TheGame().GetOptions().volume = c.volume;
        TheGame().GetTitleOptions().volume = c.volume;
        EXPECT_EQ(ValueOf(WriteStory(), "Volume"), c.sent) << c.volume;
        ASSERT_EQ(TheGame().WriteTrainingFightInput(0), 1);
        const std::string training = FileText(kFightIn).substr(fixturegen::TrainingTemplateText(0).size());
        EXPECT_EQ(ValueOf(training, "Volume"), c.sent) << c.volume;
    }
}

TEST_F(HandOverTest, ATrainingMissionCopiesItsTemplateAndAppendsTheTitlesOptions)
{
    TheGame().GetTitleOptions().volume = 40;
    TheGame().GetOptions().volume = 90; // the story's options are not used
    EXPECT_EQ(TheGame().WriteTrainingFightInput(0), 1);
    const std::string written = FileText(kFightIn);
    EXPECT_EQ(written, Golden("handover/training-0.des"));
    // The template's bytes as they were (its bare line feed too), and the
    // last line without a line end.
    const std::string copied = fixturegen::TrainingTemplateText(0);
    EXPECT_EQ(written.substr(0, copied.size()), copied);
    EXPECT_EQ(written.substr(written.size() - 16), "\nNumOfVoices = 8");
    EXPECT_EQ(TheGame().CockpitName(), "000\\cockpit");
    EXPECT_EQ(SaveDirectoryListing(), "fightin.des ftrai0.des") << "no autosave, no temporary file";
}

// A template that a DOS editor or COPY ended with Ctrl-Z after its last line
// end is copied without the mark: fight's reader stops at it, and would miss
// the lines appended after it. What follows a mark is no part of the text.
TEST_F(HandOverTest, ATrainingTemplateEndedByACtrlZIsCopiedWithoutTheMark)
{
    TheGame().GetTitleOptions().volume = 40;
    const std::string whole = fixturegen::TrainingTemplateText(0);
    for (const std::string& after : {std::string(), std::string("[Ship]\r\nCockpit = 999\r\n")}) {
        WriteFile("dat\\save\\ftrai0.des", whole + "\x1A" + after);
        EXPECT_EQ(TheGame().WriteTrainingFightInput(0), 1);
        EXPECT_EQ(FileText(kFightIn), Golden("handover/training-0.des")) << after;
    }
}

TEST_F(HandOverTest, ATrainingTemplateWithoutOneOfItsKeysWritesNothing)
{
    const std::string old = "an older hand-over";
    const std::string full = fixturegen::TrainingTemplateText(0);
    struct Case {
        std::string from, to;
    };
    const Case cases[] = {
        {"[Training]", "[Exercise]"}, {"Map = ", "Chart = "},     {"Mission = mtrai0\r\nDramaturgy", "Dramaturgy"},
        {"Dramaturgy = ", "Drama = "}, {"[Ship]", "[Boat]"},       {"Cockpit = ", "Pit = "},
    };
    for (const Case& c : cases) {
        std::string text = full;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        WriteFile("dat\\save\\ftrai0.des", text);
        WriteFile(kFightIn, old);
        TheGame().CockpitName() = "before";
        EXPECT_EQ(TheGame().WriteTrainingFightInput(0), 0) << c.from;
        EXPECT_EQ(FileText(kFightIn), old) << c.from;
        EXPECT_EQ(TheGame().CockpitName(), "before");
    }
    // No template at all.
    EXPECT_EQ(TheGame().WriteTrainingFightInput(7), 0);
    EXPECT_EQ(SaveDirectoryListing(), "fightin.des ftrai0.des");
}

TEST_F(HandOverTest, AHandOverThatCannotBeWrittenEndsTheProgramAndKeepsTheOldFile)
{
    AtTheStartStation();
    for (FileSystem::Fault fault : {FileSystem::Fault::Create, FileSystem::Fault::Write}) {
        for (bool training : {false, true}) {
            WriteFile(kFightIn, "old");
            FileSystem::Instance().ClearFaults();
            FileSystem::Instance().SetFault(SafeFileWriter::TemporaryNameFor(kFightIn), fault);
            const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([&] {
                if (training)
                    TheGame().WriteTrainingFightInput(0);
                else
                    TheGame().WriteFightInput(kFightIn, mission_);
            });
            EXPECT_TRUE(outcome.exited);
            EXPECT_EQ(outcome.code, 0);
            EXPECT_EQ(outcome.console, std::string("FILE CREATE ERROR: dat\\save\\fightin.des ERRNO: ") +
                                           (fault == FileSystem::Fault::Create ? "13" : "28") + "\n");
            EXPECT_EQ(FileText(kFightIn), "old");
            EXPECT_EQ(SaveDirectoryListing(), "fightin.des ftrai0.des");
            // The fatal error stopped the program: start it again.
            RestartGame();
            AtTheStartStation();
        }
    }
}

} // namespace

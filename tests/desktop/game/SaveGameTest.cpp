// Save games: the demo game saved in its block order against the golden
// file, installed and saved again to the same bytes, the films seen, the
// autosaves and what a save that cannot be written leaves.
#include "desktop/game/Game.h"

#include "base/files/SafeFileWriter.h"
#include "platform/files/FileSystem.h"
#include "tests/desktop/game/GameFixture.h"
#include "tests/support/ExitCapture.h"
#include "trade/ship/Thing_Ship.h"
#include "world/story/Chapter.h"

#include <gtest/gtest.h>

#include <string>

using desktoptest::GameTest;
using desktoptest::Golden;
using platform::FileSystem;

namespace {

class SaveGameTest : public GameTest {
protected:
    // The demo game played a little: at station st02, four films seen, the
    // hull hit.
    void PlayTheDemoGame()
    {
        InstallStory("ch1");
        TheGame().SetCurrentStation(StationOf("st02"));
        for (const char* film : {"d02.mvi", "d05.mvi", "d36.mvi", "d02.mvi"})
            TheGame().AddMovie(film);
        TheGame().SetCredit(4321);
        TheGame().Ship()->SetCondition(Thing_Ship::LArm, 0.25f);
    }
};

TEST_F(SaveGameTest, TheDemoGameIsSavedInItsBlockOrderWithNameCreditAndFilmsInPlayOrder)
{
    PlayTheDemoGame();
    ASSERT_EQ(TheGame().SaveGame("dat\\save\\save3.des", "Slot three"), 1);
    const std::string saved = FileText("dat\\save\\save3.des");
    EXPECT_EQ(saved, Golden("saves/save3.des"));
    // Written in text mode: the block starts the file, the four films close it.
    EXPECT_EQ(saved.rfind("[Global]\r\nName = Slot three\r\nCredit = 4321\r\n\r\n[Chapter]\r\n", 0), 0u);
    const std::string movies = "\r\n[Movies]\r\nMovie0 = 2\r\nMovie1 = 5\r\nMovie2 = 36\r\nMovie3 = 2\r\n";
    ASSERT_GE(saved.size(), movies.size());
    EXPECT_EQ(saved.substr(saved.size() - movies.size()), movies);
    EXPECT_EQ(SaveDirectoryListing(), "ftrai0.des save3.des") << "no temporary file stays";
}

TEST_F(SaveGameTest, ASlotSavedInstalledAndSavedAgainGivesTheSameBytes)
{
    PlayTheDemoGame();
    ASSERT_EQ(TheGame().SaveGame(Game::SaveFileName(3).CStr(), "Slot three"), 1);
    const std::string first = FileText("dat\\save\\save3.des");

    // Another game in between (the first chapter afresh); the load restores
    // every block.
    InstallStory("ch1");
    TheGame().SetCredit(1);
    TheGame().SetFilms(nullptr, 0);
    TheGame().AddMovie("d11.mvi");
    TheChapter().Uninstall();
    TheChapter().Install(Game::SaveStem(3).CStr(), 0, 1, 1);
    EXPECT_EQ(TheGame().Credit(), 4321);
    EXPECT_EQ(TheGame().FilmCount(), 4);
    EXPECT_FLOAT_EQ(TheGame().Ship()->GetCondition(Thing_Ship::LArm), 0.25f);
    // The save's start station is the station where it was written.
    TheGame().SetCurrentStation(StationOf(TheChapter().StartStation().CStr()));
    ASSERT_EQ(TheGame().SaveGame(Game::SaveFileName(3).CStr(), "Slot three"), 1);
    EXPECT_EQ(FileText("dat\\save\\save3.des"), first);
}

TEST_F(SaveGameTest, FortyEightFilmsAreKeptAndWrittenAndNoneAfterThem)
{
    InstallStory("ch1");
    for (int i = 0; i < 50; ++i)
        TheGame().AddMovie(i % 2 == 0 ? "d17.mvi" : "d40.mvi");
    ASSERT_EQ(TheGame().SaveGame("dat\\save\\save0.des", "Films"), 1);
    const std::string saved = FileText("dat\\save\\save0.des");
    std::string expected = "\r\n[Movies]\r\n";
    for (int i = 0; i < 48; ++i)
        expected += "Movie" + std::to_string(i) + " = " + (i % 2 == 0 ? "17" : "40") + "\r\n";
    ASSERT_GE(saved.size(), expected.size());
    EXPECT_EQ(saved.substr(saved.size() - expected.size()), expected);
    // Read back: 48 again, and a further film is not entered.
    TheGame().SetFilms(nullptr, 0);
    TheChapter().Install("dat\\save\\save0", 0, 1, 1);
    EXPECT_EQ(TheGame().FilmCount(), 48);
    TheGame().AddMovie("d02.mvi");
    EXPECT_EQ(TheGame().FilmCount(), 48);
    EXPECT_EQ(TheGame().FilmAt(47), 40);
}

TEST_F(SaveGameTest, TheAutosavesAreNamedAutosaveAndASaveThatFailsKeepsTheOldFile)
{
    InstallStory("ch1");
    TheGame().SetCurrentStation(StationOf("st01"));
    TheGame().WriteStationAutosave();
    TheGame().WriteMissionAutosave();
    for (const char* name : {"dat\\save\\save98.des", "dat\\save\\save99.des"})
        EXPECT_EQ(FileText(name).rfind("[Global]\r\nName = autosave\r\n", 0), 0u) << name;

    // Creating the temporary file fails, or writing it, or renaming it over
    // the old save: the old one stays byte for byte, no temporary file stays.
    const std::string old = "[Global]\r\nName = Old game\r\n";
    struct Case {
        FileSystem::Fault fault;
        bool onTemporary;
        int error;
    };
    const Case cases[] = {
        {FileSystem::Fault::Create, true, 13},
        {FileSystem::Fault::Write, true, 28},
        {FileSystem::Fault::Rename, false, 13},
    };
    for (const Case& c : cases) {
        WriteFile("dat\\save\\save5.des", old);
        FileSystem::Instance().ClearFaults();
        FileSystem::Instance().SetFault(c.onTemporary ? SafeFileWriter::TemporaryNameFor("dat\\save\\save5.des")
                                                      : std::string("dat\\save\\save5.des"),
                                        c.fault);
        int error = 0;
        EXPECT_EQ(TheGame().SaveGame("dat\\save\\save5.des", "New game", &error), 0);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(FileText("dat\\save\\save5.des"), old);
        EXPECT_EQ(SaveDirectoryListing(), "ftrai0.des save5.des save98.des save99.des");
    }
}

TEST_F(SaveGameTest, AnAutosaveThatCannotBeWrittenEndsTheProgramNamingItAndKeepsTheOldOne)
{
    const struct {
        void (Game::*write)() const;
        const char* name;
    } cases[] = {
        {&Game::WriteStationAutosave, "dat\\save\\save98.des"},
        {&Game::WriteMissionAutosave, "dat\\save\\save99.des"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstallStory("ch1");
        WriteFile("dat\\save\\save98.des", "old 98");
        WriteFile("dat\\save\\save99.des", "old 99");
        FileSystem::Instance().SetFault(SafeFileWriter::TemporaryNameFor(c.name), FileSystem::Fault::Create);
        const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([&] { (TheGame().*c.write)(); });
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.code, 0);
        EXPECT_EQ(outcome.console, std::string("FILE CREATE ERROR: ") + c.name + " ERRNO: 13\n");
        EXPECT_EQ(FileText("dat\\save\\save98.des"), "old 98");
        EXPECT_EQ(FileText("dat\\save\\save99.des"), "old 99");
        // The fatal error stopped the program: start it again.
        RestartGame();
    }
}

} // namespace

/*
 * Exercises the game's station list against chapter ch1, which is installed afresh before each
 * test. The tests cover Rebuild from a visited station's code, the list of disabled codes with its
 * order and limit, the save block and the fight hand-over block, and the reset that Install
 * performs. The list is reached through TheGame().Stations(), so it reflects what the installed
 * chapter set up.
 */
#include "desktop/game/Game.h"
#include "mission/shared/HandOverText.h"
#include "tests/world/StoryFixture.h"
#include "world/autopilot/StationList.h"
#include "world/station/Area.h"
#include "world/station/Station.h"
#include "world/story/Chapter.h"

#include <gtest/gtest.h>

namespace {

class StationListTest : public storytest::StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        InstallStory("ch1"); // stations 1, 2, 3 (3 disabled), mission m01
    }
    StationList& List() { return TheGame().Stations(); }
};

TEST_F(StationListTest, RebuildListsTheOtherEnabledStationsAndTheAreasMissions)
{
    // Visiting station 2 with station 3 disabled: station 1 only.
    EXPECT_EQ(List().Rebuild(2), 2);
    ASSERT_EQ(List().ReachableCount(), 1);
    EXPECT_EQ(List().ReachableAt(0), StationOf("st01"));
    EXPECT_EQ(List().CurrentStation(), StationOf("st02"));
    EXPECT_EQ(List().CurrentCode(), 2);
    ASSERT_EQ(List().MissionCount(), 1);
    EXPECT_EQ(List().IndexOf(StationOf("st01")), 0);
    // The visited station is kept as the current one, not among the reachable ones.
    EXPECT_EQ(List().IndexOf(StationOf("st02")), -1);

    // Code 0 (a chapter's start): every enabled station.
    List().EnableStation(3);
    EXPECT_EQ(List().Rebuild(0), 4);
    EXPECT_EQ(List().IndexOf(StationOf("st03")), 2);
    // Code 0 leaves no current station.
    EXPECT_EQ(List().CurrentStation(), nullptr);
}

TEST_F(StationListTest, DisablingTwiceKeepsOneEntryAndEnablingAnAbsentCodeChangesNothing)
{
    List().DisableStation(1);
    List().DisableStation(1);
    // The second DisableStation(1) adds nothing, because the code is already in the list.
    EXPECT_EQ(List().DisabledCount(), 2); // 3 and 1
    List().EnableStation(7);
    EXPECT_EQ(List().DisabledCount(), 2);
    List().DisableStation(2);
    // Removing 3 from slot 0 moves the last code, 2, into that slot: [3, 1, 2] becomes [2, 1].
    List().EnableStation(3); // the last code takes its place
    ASSERT_EQ(List().DisabledCount(), 2);
    EXPECT_EQ(List().DisabledAt(0), 2);
    EXPECT_EQ(List().DisabledAt(1), 1);
    EXPECT_EQ(List().IsEnabled(3), 1);
    // At most 8 codes are kept.
    for (int code = 10; code < 20; ++code)
        List().DisableStation(code);
    // With 2 codes already held, 10 to 15 fill the list to 8, and codes from 16 on are dropped.
    EXPECT_EQ(List().DisabledCount(), StationList::MaxDisabled);
    EXPECT_EQ(List().IsDisabled(16), 0);
    List().DisableAll();
    EXPECT_EQ(List().DisabledCount(), 3);
    EXPECT_EQ(List().DisabledAt(2), 3);
}

TEST_F(StationListTest, TheSaveBlockAndTheHandOverBlocks)
{
    List().DisableStation(1);
    HandOverText save;
    List().SaveGame(save);
    // Entries are written in list order: the chapter's 3 first, then the 1 added above.
    EXPECT_EQ(save.Text(), "[DisabledStations]\nStation0 = 3\nStation1 = 1\n\n");

    List().EnableStation(3);
    List().Rebuild(2);
    HandOverText fight;
    List().WriteFightInput(fight);
    EXPECT_EQ(fight.Text(), "[Station]\nName0 = Okeanos\nNameCode0 = st03\nName1 = Triton\nNameCode1 = st02\n\n"
                            "[Mission]\nMission0 = m01\n\n");

    // A visited station that is itself disabled is not written.
    List().DisableStation(2);
    List().Rebuild(2);
    HandOverText without;
    List().WriteFightInput(without);
    EXPECT_EQ(without.Text(), "[Station]\nName0 = Okeanos\nNameCode0 = st03\n\n[Mission]\nMission0 = m01\n\n");
}

TEST_F(StationListTest, InstallResetsTheListBeforeReadingTheDisabledStations)
{
    List().DisableStation(1);
    List().DisableStation(2);
    // Reinstalling drops the codes disabled by the test and keeps only the chapter's own disabled
    // station 3.
    InstallStory("ch1");
    EXPECT_EQ(List().DisabledCount(), 1);
    EXPECT_EQ(List().DisabledAt(0), 3);
}

} // namespace

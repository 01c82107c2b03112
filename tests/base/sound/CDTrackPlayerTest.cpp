/*
 * Tests CDTrackPlayer against a simulated drive holding a disc with one data track and two music
 * tracks. Play asks the drive to play a track's millisecond range. Update is the keep-alive: from
 * six seconds before the track ends, it queries the drive's status every half second, and once the
 * drive has stopped it plays the track again. Playing while a track is playing stops it first. A
 * missing track or disc makes Play answer 0. Destroying the player stops the drive and closes its
 * redbook handle.
 */
#include "base/sound/CDTrackPlayer.h"

#include "base/devices/GameClock.h"
#include "platform/sound/CdDrive.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundKit.h"
#include "tests/support/MachineTest.h"

#include <vector>

using testsupport::TheMachine;

namespace {

class CDTrackPlayerTest : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        // Track 1: data; track 2: 3 minutes of music; track 3: 1 minute.
        TheMachine().Cd().InsertDisc({{0, 2000}, {2000, 182000}, {182000, 242000}});
        GameClock::Instance();
    }

    platform::CdDrive& Drive() { return TheMachine().Cd(); }

    // Runs frames of 5 ms with the keep-alive; the game times of the drive's
    // status queries the keep-alive made.
    std::vector<float> RunFrames(CDTrackPlayer& player, float seconds)
    {
        std::vector<float> checks;
        // Rounds to the nearest frame so float error cannot drop one; 180.6 s gives 36120 frames.
        const int frames = static_cast<int>(seconds * 200.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            // 5000 machine units make one 5 ms frame, so RunFor counts microseconds.
            TheMachine().RunFor(5000);
            const int before = Drive().StatusQueries();
            player.Update();
            // A check is counted only when Update actually raised the query count.
            if (Drive().StatusQueries() != before)
                checks.push_back(GameClock::Instance().Now());
        }
        return checks;
    }
};

TEST_F(CDTrackPlayerTest, ChecksFromSixSecondsBeforeTheEndAndRestarts)
{
    CDTrackPlayer player;
    ASSERT_EQ(player.Play(2), 1);
    EXPECT_EQ(player.Length(), 180.0f);
    // 180 s length minus 6 gives the first check at 174 s.
    EXPECT_EQ(player.NextCheck(), 174.0f);
    ASSERT_EQ(Drive().Plays().size(), 1u);
    EXPECT_EQ(Drive().Plays()[0].startMs, 2000u);
    EXPECT_EQ(Drive().Plays()[0].endMs, 182000u);

    std::vector<float> checks = RunFrames(player, 180.6f);
    // 174, 174.5, ..., 180.0: at 180 the drive has stopped and the track
    // starts again.
    ASSERT_EQ(checks.size(), 13u);
    for (std::size_t i = 0; i < checks.size(); ++i)
        EXPECT_FLOAT_EQ(checks[i], 174.0f + 0.5f * static_cast<float>(i));
    ASSERT_EQ(Drive().Plays().size(), 2u);
    // The restart's time is 180 s at the microsecond scale that RunFor uses.
    EXPECT_EQ(Drive().Plays()[1].time, 180000000u);
    // The next check is one full length later: 180 plus 174.
    EXPECT_FLOAT_EQ(player.NextCheck(), 180.0f + 174.0f);
    EXPECT_EQ(AIL_redbook_status(nullptr), 0u);
}

TEST_F(CDTrackPlayerTest, ShiftTimeMovesTheFirstCheck)
{
    CDTrackPlayer player;
    ASSERT_EQ(player.Play(3), 1); // 60 s: first check at 54 s
    EXPECT_EQ(player.NextCheck(), 54.0f);
    // Moves the first check from 54 s to 64 s, so 63.9 s of frames make no query and the next 0.2
    // s contains exactly the one at 64 s.
    player.ShiftTime(10.0f);
    std::vector<float> checks = RunFrames(player, 63.9f);
    EXPECT_TRUE(checks.empty());
    checks = RunFrames(player, 0.2f);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_FLOAT_EQ(checks[0], 64.0f);
}

TEST_F(CDTrackPlayerTest, PlayWhilePlayingStopsFirst)
{
    CDTrackPlayer player;
    ASSERT_EQ(player.Play(2), 1);
    ASSERT_EQ(player.Play(3), 1);
    // Switching tracks stopped the first track once; Stop below adds the second stop.
    EXPECT_EQ(Drive().Stops(), 1);
    EXPECT_EQ(player.Track(), 3);
    player.Stop();
    EXPECT_EQ(player.Track(), -1);
    EXPECT_EQ(Drive().Stops(), 2);
    player.Update(); // no track: nothing
    // Still two plays, one per Play call.
    EXPECT_EQ(Drive().Plays().size(), 2u);
}

TEST_F(CDTrackPlayerTest, MissingTrackAndMissingDisc)
{
    CDTrackPlayer player;
    EXPECT_EQ(player.HasCD(), 1);
    // The disc has only three tracks.
    EXPECT_EQ(player.Play(9), 0);
    EXPECT_EQ(player.Track(), -1);
    EXPECT_TRUE(Drive().Plays().empty());

    Drive().EjectDisc();
    EXPECT_EQ(player.HasCD(), 0);
    EXPECT_EQ(player.Play(2), 0);
    EXPECT_EQ(player.Track(), -1);
}

TEST_F(CDTrackPlayerTest, DestructionStopsAndCloses)
{
    {
        CDTrackPlayer player;
        player.Play(2);
        // Exactly one redbook handle is open while the player lives.
        EXPECT_EQ(TheMachine().Kit().OpenRedbooks(), 1);
    }
    EXPECT_EQ(Drive().Stops(), 1);
    EXPECT_EQ(TheMachine().Kit().OpenRedbooks(), 0);
}

} // namespace

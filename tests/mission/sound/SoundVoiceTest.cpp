// A voice's requests: Start and Stop through the states, the slot's
// defaults, and the own voices of Play.
#include "engine3d/math/Random.h"
#include "tests/mission/sound/SoundTest.h"

namespace soundtest {
namespace {

TEST_F(SoundTest, AVoiceStartsOnlyWhenIdleAndOnlyASlotWithASample)
{
    SoundDaemon& daemon = MakeDaemon(8);
    SoundVoice voice(nullptr);
    EXPECT_EQ(voice.state, SoundVoice::Idle);
    EXPECT_EQ(voice.hardwareVoice, -1);
    EXPECT_EQ(voice.priority, 1);
    EXPECT_EQ(voice.once, 1);
    // Empty slots and numbers outside the map are refused and change nothing.
    for (int n : {0, 36, -1, 84, 1000}) {
        EXPECT_EQ(voice.Start(daemon, n, 0, 50, 9000, 3), 0) << n;
        EXPECT_EQ(voice.state, SoundVoice::Idle);
        EXPECT_EQ(voice.priority, 1);
    }
    ASSERT_EQ(voice.Start(daemon, 11, 0, 50, 9000, 3), 1);
    EXPECT_EQ(voice.state, SoundVoice::StartRequested);
    EXPECT_EQ(voice.sampleNumber, 11);
    EXPECT_EQ(voice.once, 0);
    EXPECT_EQ(voice.volume, 50);
    EXPECT_EQ(voice.rate, 9000);
    EXPECT_EQ(voice.priority, 3);
    // A busy voice refuses another start.
    EXPECT_EQ(voice.Start(daemon, 12, 1, 60, 8000, 4), 0);
    EXPECT_EQ(voice.sampleNumber, 11);
    EXPECT_EQ(voice.volume, 50);
}

TEST_F(SoundTest, VolumeAndRateMinusOneTakeTheSlotsDefaults)
{
    SoundDaemon& daemon = MakeDaemon(8);
    // Slot 5: volume 60, no spread: the base rate exactly (a draw is
    // still made).
    SoundVoice voice(nullptr);
    SeedRand(7);
    voice.Start(daemon, 5, 1, -1, -1, 4);
    EXPECT_EQ(voice.volume, 60);
    EXPECT_EQ(voice.rate, 11025);
    EXPECT_NE(GetRandState(), 7u);
    // An explicit rate draws nothing.
    SeedRand(7);
    voice.Stop();
    voice.Start(daemon, 5, 1, -1, 10000, 4);
    EXPECT_EQ(GetRandState(), 7u);
    EXPECT_EQ(voice.rate, 10000);
    // Slot 23: spread 0.1, so the rate lies in [9922.5, 12127.5), and the
    // draw decides where: the lowest draw gives 9922, one just below 1 gives
    // 12127.
    int lowest = 1 << 30, highest = 0;
    for (std::uint32_t seed = 1; seed < 400; ++seed) {
        SeedRand(seed);
        voice.Stop();
        ASSERT_EQ(voice.Start(daemon, 23, 0, -1, -1, 0), 1);
        lowest = std::min(lowest, voice.rate);
        highest = std::max(highest, voice.rate);
        EXPECT_EQ(voice.volume, 110);
    }
    EXPECT_GE(lowest, 9922);
    EXPECT_LE(highest, 12127);
    EXPECT_LT(lowest, 10100);
    EXPECT_GT(highest, 11900);
}

TEST_F(SoundTest, StopEndsAWaitingOrRequestedVoiceAtOnceAndAPlayingOneAtTheNextPass)
{
    SoundDaemon& daemon = MakeDaemon(8);
    const struct {
        std::int32_t state;
        int result;
        std::int32_t after;
        std::int32_t sample;
    } cases[] = {
        {SoundVoice::Idle, 1, SoundVoice::Idle, 0},
        {SoundVoice::StartRequested, 1, SoundVoice::Idle, 0},
        {SoundVoice::Waiting, 1, SoundVoice::Idle, 0},
        {SoundVoice::Playing, 0, SoundVoice::StopRequested, 11},
        {SoundVoice::StopRequested, 0, SoundVoice::StopRequested, 11},
    };
    for (const auto& c : cases) {
        SoundVoice voice(nullptr);
        voice.Start(daemon, 11, 0, -1, -1, 4);
        voice.state = c.state;
        EXPECT_EQ(voice.Stop(), c.result) << c.state;
        EXPECT_EQ(voice.state, c.after) << c.state;
        EXPECT_EQ(voice.sampleNumber, c.sample) << c.state;
    }
}

TEST_F(SoundTest, PlayTakesTheHighestIdleOwnVoiceAndNeverRestartsASound)
{
    SoundDaemon& daemon = MakeDaemon(8);
    // Sample 0 is refused while an own voice is idle (idle voices hold 0).
    EXPECT_EQ(daemon.Play(0), 0);
    EXPECT_EQ(daemon.Play(5, 1, -1, -1, 1), 1);
    EXPECT_EQ(daemon.OwnVoice(2).sampleNumber, 5);
    EXPECT_EQ(daemon.OwnVoice(2).priority, 1);
    EXPECT_EQ(daemon.OwnVoice(2).state, SoundVoice::StartRequested);
    // The same sample again: refused, requested or playing.
    EXPECT_EQ(daemon.Play(5), 0);
    EXPECT_EQ(daemon.Play(22), 1);
    EXPECT_EQ(daemon.OwnVoice(1).sampleNumber, 22);
    EXPECT_EQ(daemon.OwnVoice(1).priority, 4);
    EXPECT_EQ(daemon.Play(36), 0) << "an empty slot";
    EXPECT_EQ(daemon.OwnVoice(0).state, SoundVoice::Idle);
    EXPECT_EQ(daemon.Play(68), 1);
    EXPECT_EQ(daemon.OwnVoice(0).sampleNumber, 68);
    // Three busy voices: the request is lost and nothing changes.
    EXPECT_EQ(daemon.Play(81), 0);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(daemon.OwnVoice(k).state, SoundVoice::StartRequested);
    EXPECT_EQ(daemon.OwnVoice(0).sampleNumber, 68);
    // Out of the map: refused.
    daemon.OwnVoice(0).Stop();
    EXPECT_EQ(daemon.Play(84), 0);
    EXPECT_EQ(daemon.Play(-5), 0);
    EXPECT_EQ(daemon.OwnVoice(0).state, SoundVoice::Idle);
    // With no idle voice left, sample 0 is still refused.
    EXPECT_EQ(daemon.Play(10), 1);
    EXPECT_EQ(daemon.Play(0), 0);
}

} // namespace
} // namespace soundtest

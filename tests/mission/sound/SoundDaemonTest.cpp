// The daemon's frame: loudness and pan of positional sources, the buckets,
// the hardware pass and the assignment of the hardware voices, checked on
// the sound kit's voices with the machine's virtual clock.
#include "base/sound/SoundSystem.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundKit.h"
#include "platform/sound/SoundLog.h"
#include "platform/sound/VoiceMixer.h"
#include "tests/mission/sound/SoundTest.h"

namespace soundtest {
namespace {

SoundPlace Place(float x, float y)
{
    return SoundPlace{x * x + y * y, x, y};
}

std::int32_t LoopCount(int mixerVoice)
{
    return platform::Machine::Instance().Kit().Mixer().LoopCount(mixerVoice);
}

TEST_F(SoundTest, WithNoPositionalSourceTheOwnVoicesStillPlay)
{
    StartSound(8);
    SoundDaemon& daemon = MakeDaemon(8);
    ASSERT_EQ(daemon.Play(5, 1, -1, -1, 1), 1);
    Frame({});
    const SoundVoice& voice = daemon.OwnVoice(2);
    EXPECT_EQ(voice.state, SoundVoice::Playing);
    EXPECT_EQ(voice.hardwareVoice, 0);
    EXPECT_EQ(daemon.HardwareVoice(0), &voice);
    EXPECT_EQ(Status(0), ail::SamplePlaying);
    EXPECT_EQ(Data(0), SlotData(5));
    EXPECT_EQ(Pan(0), 64);
    EXPECT_EQ(Volume(0), 60) << "the slot's volume";
    EXPECT_EQ(Rate(0), 11025);
    EXPECT_EQ(LoopCount(MixerVoice(0)), 1) << "played once";
    // The tone lasts 0.2 s; the frame after it the voice is idle again.
    RunFor(0.1);
    Frame({});
    EXPECT_EQ(voice.state, SoundVoice::Playing);
    RunFor(0.15);
    Frame({});
    EXPECT_EQ(voice.state, SoundVoice::Idle);
    EXPECT_EQ(voice.sampleNumber, 0);
    EXPECT_EQ(daemon.HardwareVoice(0), nullptr);
}

TEST_F(SoundTest, PositionalSourcesLoseVolumeWithDistanceAndArePannedByBearing)
{
    StartSound(8);
    SoundDaemon& daemon = MakeDaemon(8);
    // Volume 100: 1 % less for every 32 units of horizontal distance from
    // 64 units on; 0 full left, 64 centre, 128 full right.
    const struct {
        SoundPlace place;
        int volume;
        int pan;
        int flipped;
    } cases[] = {
        {Place(0, 0), 100, 64, 64},
        {Place(63, 0), 100, 64, 64},      // d < 4: full and centred whatever the side
        {Place(0, 63), 100, 64, 64},
        {Place(0, 64), 98, 64, 64},       // d = 4: sqrt 2, 2 % less
        {Place(0, 320), 90, 64, 64},
        {Place(1600, 0), 50, 128, 0},     // 90 degrees right
        {Place(-1600, 0), 50, 0, 128},    // 90 degrees left
        {Place(0, -1600), 50, 64, 64},    // straight behind: centred like ahead
        {Place(1000, 1000), 56, 96, 32},  // 45 degrees right: 1414 units
        {Place(1000, -1000), 56, 96, 32}, // 135 degrees right, mirrored to 45
        {Place(-1000, -1000), 56, 32, 96},
        {Place(0, 3199), 1, 64, 64},
        {Place(0, 3200), 0, 64, 64},      // silent from 3200 on
        {Place(2400, 2400), 0, 96, 32},
        {Place(0, 100000), 0, 64, 64},
        {Place(0, 1e20f), 0, 64, 64},     // beyond the float range: silent
    };
    for (int flip = 0; flip <= 1; ++flip) {
        daemon.SetFlipStereo(flip);
        for (const auto& c : cases) {
            Source source(c.place);
            ASSERT_EQ(source.voice.Start(daemon, 11, 0, 100, 11025, 4), 1);
            Frame({&source});
            const int expectedPan = flip ? c.flipped : c.pan;
            EXPECT_EQ(source.voice.effectiveVolume, c.volume) << c.place.x << ", " << c.place.y;
            EXPECT_EQ(source.voice.loudness, 4.0f * c.volume);
            EXPECT_EQ(daemon.Pan(c.place), expectedPan) << c.place.x << ", " << c.place.y << " flip " << flip;
            ASSERT_EQ(source.voice.state, SoundVoice::Playing);
            const int h = source.voice.hardwareVoice;
            EXPECT_EQ(Volume(h), c.volume);
            EXPECT_EQ(Pan(h), expectedPan);
            source.voice.Stop();
            Frame({&source});
            ASSERT_EQ(source.voice.state, SoundVoice::Idle);
        }
    }
}

TEST_F(SoundTest, APlayingSourceFollowsItsOwnerAndAnOwnVoiceIsLeftAlone)
{
    StartSound(8);
    SoundDaemon& daemon = MakeDaemon(8);
    Source engine(Place(0, 320));
    engine.voice.Start(daemon, 11, 0, 100, 11025, 4);
    daemon.Play(22);
    Frame({&engine});
    const int h = engine.voice.hardwareVoice;
    ASSERT_EQ(h, 1) << "the own voice first";
    EXPECT_EQ(daemon.OwnVoice(2).hardwareVoice, 0);
    EXPECT_EQ(Pan(h), 64);
    EXPECT_EQ(Volume(h), 90);
    EXPECT_EQ(LoopCount(MixerVoice(h)), 0) << "looping";
    // The owner moves to the right and changes its pitch.
    engine.place = Place(1600, 0);
    engine.voice.rate = 15000;
    daemon.OwnVoice(2).volume = 10;
    daemon.OwnVoice(2).rate = 5000;
    Frame({&engine});
    EXPECT_EQ(engine.voice.state, SoundVoice::Playing);
    EXPECT_EQ(Pan(h), 128);
    EXPECT_EQ(Volume(h), 50);
    EXPECT_EQ(Rate(h), 15000);
    EXPECT_EQ(Volume(0), 100);
    EXPECT_EQ(Rate(0), 11025);
    // A looping sound plays on past its length.
    RunFor(1.0);
    Frame({&engine});
    EXPECT_EQ(engine.voice.state, SoundVoice::Playing);
    EXPECT_EQ(Status(h), ail::SamplePlaying);
    // A stop ends the hardware voice at the next pass.
    EXPECT_EQ(engine.voice.Stop(), 0);
    EXPECT_EQ(Status(h), ail::SamplePlaying);
    Frame({&engine});
    EXPECT_EQ(engine.voice.state, SoundVoice::Idle);
    EXPECT_EQ(engine.voice.sampleNumber, 0);
    EXPECT_EQ(Status(h), ail::SampleDone);
    EXPECT_EQ(daemon.HardwareVoice(h), nullptr);
}

TEST_F(SoundTest, OwnVoicesAreServedFirstAndNeverDisplaced)
{
    StartSound(1);
    SoundDaemon& daemon = MakeDaemon(1);
    Source loud(Place(0, 0));
    loud.voice.Start(daemon, 24, 0, 127, 11025, 4);
    daemon.Play(5, 1, -1, -1, 1);
    Frame({&loud});
    EXPECT_EQ(daemon.OwnVoice(2).state, SoundVoice::Playing);
    EXPECT_EQ(loud.voice.state, SoundVoice::StartRequested);
    EXPECT_EQ(Data(0), SlotData(5));
    // The own voice is as loud as the loudest source: never displaced.
    RunFor(0.1);
    Frame({&loud});
    EXPECT_EQ(daemon.OwnVoice(2).state, SoundVoice::Playing);
    EXPECT_EQ(loud.voice.state, SoundVoice::StartRequested);
    // Once it is over the source gets the hardware voice in the same frame.
    RunFor(0.15);
    Frame({&loud});
    EXPECT_EQ(daemon.OwnVoice(2).state, SoundVoice::Idle);
    EXPECT_EQ(loud.voice.state, SoundVoice::Playing);
    EXPECT_EQ(Data(0), SlotData(24));
    // The own voices are only as loud as the loudest source, which is never
    // displaced: a new own sound waits for it.
    daemon.Play(68);
    Frame({&loud});
    EXPECT_EQ(daemon.OwnVoice(2).state, SoundVoice::StartRequested);
    EXPECT_EQ(loud.voice.state, SoundVoice::Playing);
}

TEST_F(SoundTest, ALoopingSoundThatGivesWayWaitsAndStartsAgainFromItsBeginning)
{
    StartSound(1);
    SoundDaemon& daemon = MakeDaemon(1);
    platform::Machine::Instance().Kit().Log().SetEnabled(true);
    Source engine(Place(0, 1600)); // effective volume 50: loudness 200
    engine.voice.Start(daemon, 23, 0, 100, 11025, 4);
    Frame({&engine});
    ASSERT_EQ(engine.voice.state, SoundVoice::Playing);
    RunFor(0.1);
    const std::uint32_t before = Position(0);
    EXPECT_GT(before, 1000u);
    Source blast(Place(0, 0)); // loudness 400
    blast.voice.Start(daemon, 1, 1, 100, 11025, 4);
    Frame({&engine, &blast});
    EXPECT_EQ(engine.voice.state, SoundVoice::Waiting);
    EXPECT_EQ(engine.voice.sampleNumber, 23);
    EXPECT_EQ(blast.voice.state, SoundVoice::Playing);
    EXPECT_EQ(Data(0), SlotData(1));
    // While the louder sound plays the engine waits.
    RunFor(0.1);
    Frame({&engine, &blast});
    EXPECT_EQ(engine.voice.state, SoundVoice::Waiting);
    RunFor(0.15);
    Frame({&engine, &blast});
    EXPECT_EQ(blast.voice.state, SoundVoice::Idle);
    EXPECT_EQ(engine.voice.state, SoundVoice::Playing);
    EXPECT_EQ(Data(0), SlotData(23));
    EXPECT_LT(Position(0), 100u) << "from the beginning";
    EXPECT_EQ(LoopCount(MixerVoice(0)), 0);
    // The kit saw three starts: the engine, the blast, the engine again.
    int starts = 0;
    for (const std::string& line : platform::Machine::Instance().Kit().Log().Lines())
        starts += line.find(" start voice ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(starts, 3);
}

TEST_F(SoundTest, AOnceSoundThatGivesWayIsDroppedAndEqualLoudnessNeverDisplaces)
{
    StartSound(1);
    SoundDaemon& daemon = MakeDaemon(1);
    Source shot(Place(0, 1600));
    shot.voice.Start(daemon, 13, 1, 100, 11025, 4);
    Frame({&shot});
    ASSERT_EQ(shot.voice.state, SoundVoice::Playing);
    Source other(Place(1600, 0)); // as loud
    other.voice.Start(daemon, 3, 1, 100, 11025, 4);
    Frame({&shot, &other});
    EXPECT_EQ(shot.voice.state, SoundVoice::Playing);
    EXPECT_EQ(other.voice.state, SoundVoice::StartRequested);
    Source blast(Place(0, 320)); // louder
    blast.voice.Start(daemon, 2, 1, 100, 11025, 4);
    Frame({&shot, &other, &blast});
    EXPECT_EQ(shot.voice.state, SoundVoice::Idle);
    EXPECT_EQ(shot.voice.sampleNumber, 0);
    EXPECT_EQ(blast.voice.state, SoundVoice::Playing);
    EXPECT_EQ(other.voice.state, SoundVoice::StartRequested);
    EXPECT_EQ(Data(0), SlotData(2));
}

TEST_F(SoundTest, TheQuietestVoiceBelowGivesWayTheLowestIndexAmongEquals)
{
    StartSound(3);
    SoundDaemon& daemon = MakeDaemon(3);
    Source a(Place(0, 0)), b(Place(0, 1600)), c(Place(0, 1600));
    a.voice.Start(daemon, 11, 0, 100, 11025, 3); // 300
    b.voice.Start(daemon, 23, 0, 100, 11025, 2); // 100
    c.voice.Start(daemon, 24, 0, 100, 11025, 2); // 100
    Frame({&a, &b, &c});
    ASSERT_EQ(a.voice.hardwareVoice, 0);
    ASSERT_EQ(b.voice.hardwareVoice, 1);
    ASSERT_EQ(c.voice.hardwareVoice, 2);
    Source d(Place(0, 0));
    d.voice.Start(daemon, 34, 0, 50, 11025, 4); // 200
    Frame({&a, &b, &c, &d});
    EXPECT_EQ(d.voice.state, SoundVoice::Playing);
    EXPECT_EQ(d.voice.hardwareVoice, 1);
    EXPECT_EQ(b.voice.state, SoundVoice::Waiting);
    EXPECT_EQ(c.voice.state, SoundVoice::Playing);
    EXPECT_EQ(Data(1), SlotData(34));
    // The waiting one is as loud as the quietest playing one: it waits.
    Frame({&a, &b, &c, &d});
    EXPECT_EQ(b.voice.state, SoundVoice::Waiting);
    EXPECT_EQ(c.voice.hardwareVoice, 2);
}

TEST_F(SoundTest, SourcesFallIntoBucketsByLoudnessAndThe17thOfABucketWaits)
{
    StartSound(16);
    SoundDaemon& daemon = MakeDaemon(16);
    daemon.Play(5);
    daemon.Play(22);
    // Loudness 89 is the maximum (2047 = 89 x 23, so the scale is 23 and
    // exact); 23 goes to bucket 529.
    Source quiet(Place(0, 0));
    quiet.voice.Start(daemon, 11, 0, 23, 11025, 1);
    std::vector<std::unique_ptr<Source>> loud;
    std::vector<Source*> frame;
    for (int i = 0; i < 17; ++i) {
        loud.push_back(std::make_unique<Source>(Place(0, 0)));
        loud.back()->voice.Start(daemon, 23, 0, 89, 11025, 1);
        frame.push_back(loud.back().get());
    }
    frame.push_back(&quiet);
    Frame(frame);
    // The sounding own voices in voice order (1 and 2: ids -2, -3), then the
    // sources in snapshot order, 16 in all.
    const SoundDaemon::Bucket& top = daemon.BucketAt(2047);
    ASSERT_EQ(top.count, 16);
    EXPECT_EQ(top.ids[0], -2);
    EXPECT_EQ(top.ids[1], -3);
    for (int j = 2; j < 16; ++j)
        EXPECT_EQ(top.ids[j], j - 2);
    ASSERT_EQ(daemon.BucketAt(529).count, 1);
    EXPECT_EQ(daemon.BucketAt(529).ids[0], 17);
    EXPECT_EQ(daemon.OwnVoice(1).hardwareVoice, 0);
    EXPECT_EQ(daemon.OwnVoice(2).hardwareVoice, 1);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(loud[i]->voice.hardwareVoice, i + 2) << i;
    EXPECT_EQ(loud[14]->voice.state, SoundVoice::StartRequested);
    EXPECT_EQ(loud[16]->voice.state, SoundVoice::StartRequested);
    EXPECT_EQ(quiet.voice.state, SoundVoice::StartRequested);
    // A negative priority (no caller gives one) ranks in the lowest bucket.
    Source odd(Place(0, 0));
    odd.voice.Start(daemon, 12, 1, 50, 11025, -2);
    frame.push_back(&odd);
    Frame(frame);
    ASSERT_EQ(daemon.BucketAt(0).count, 1);
    EXPECT_EQ(daemon.BucketAt(0).ids[0], 18);
    EXPECT_EQ(odd.voice.state, SoundVoice::StartRequested);
    // Once two sources stop, the next two of the top bucket get their
    // hardware voices.
    loud[0]->voice.Stop();
    loud[1]->voice.Stop();
    Frame(frame);
    EXPECT_EQ(loud[14]->voice.hardwareVoice, 2);
    EXPECT_EQ(loud[15]->voice.hardwareVoice, 3);
    EXPECT_EQ(loud[16]->voice.state, SoundVoice::StartRequested);
}

TEST_F(SoundTest, WithVoiceCountZeroNothingIsAssigned)
{
    StartSound(8);
    SoundDaemon& daemon = MakeDaemon(0);
    daemon.Play(5);
    Source source(Place(0, 0));
    source.voice.Start(daemon, 11, 0, 100, 11025, 4);
    for (int frame = 0; frame < 3; ++frame)
        Frame({&source});
    EXPECT_EQ(daemon.OwnVoice(2).state, SoundVoice::StartRequested);
    EXPECT_EQ(source.voice.state, SoundVoice::StartRequested);
    EXPECT_EQ(Status(0), ail::SampleDone);
}

TEST_F(SoundTest, OnlyLiveSourcesWithASoundingVoiceAreRanked)
{
    StartSound(8);
    SoundDaemon& daemon = MakeDaemon(8);
    Source dead(Place(0, 0)), idle(Place(0, 0)), live(Place(0, 0));
    dead.voice.Start(daemon, 11, 0, 100, 11025, 4);
    dead.alive = false;
    live.voice.Start(daemon, 23, 0, 89, 11025, 1);
    Frame({&dead, &idle, &live});
    EXPECT_EQ(dead.voice.state, SoundVoice::StartRequested);
    EXPECT_EQ(live.voice.state, SoundVoice::Playing);
    EXPECT_EQ(live.voice.hardwareVoice, 0);
    // The live one alone sets the maximum: it is the top bucket's.
    ASSERT_EQ(daemon.BucketAt(2047).count, 1);
    EXPECT_EQ(daemon.BucketAt(2047).ids[0], 2);
}

TEST_F(SoundTest, WithSoundOffAStartedSoundHoldsAVoiceForOneFrame)
{
    SoundDaemon& daemon = MakeDaemon(8);
    ASSERT_FALSE(SoundSystem::Instance().Enabled());
    daemon.Play(5);
    Source engine(Place(0, 0));
    engine.voice.Start(daemon, 11, 0, 100, 11025, 4);
    Frame({&engine});
    EXPECT_EQ(daemon.OwnVoice(2).state, SoundVoice::Playing);
    EXPECT_EQ(engine.voice.state, SoundVoice::Playing);
    // A disabled sound system's voices read as free.
    Frame({&engine});
    EXPECT_EQ(daemon.OwnVoice(2).state, SoundVoice::Idle);
    EXPECT_EQ(engine.voice.state, SoundVoice::Idle);
}

} // namespace
} // namespace soundtest

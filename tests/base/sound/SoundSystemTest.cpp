/*
 * Tests the SoundSystem singleton over the headless backend, which captures the mixed output as
 * interleaved stereo frames. Init reads DIG.INI from the sfx\drv directory. Without that file
 * sound stays disabled, voices are not allocated and Play does nothing; with it the output opens
 * at 22,050 Hz. AllocateVoices replaces the voices and caps them at 16. Play takes a voice index,
 * a sample and a priority, and a lower priority does not displace a playing voice. Destroying a
 * sample that is playing ends its voice.
 */
#include "base/sound/SoundSystem.h"

#include "base/sound/SoundSample.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundKit.h"
#include "platform/sound/VoiceMixer.h"
#include "tests/support/MachineTest.h"

#include <memory>
#include <vector>

using testsupport::Headless;
using testsupport::ScratchDirectory;
using testsupport::TheMachine;

namespace {

// The line starting with ';' precedes the key=value settings that Init parses.
constexpr const char* kDigIni = "; written by the test\nDRIVER=SB16.DIG\nDEVICE=Test card\nIO=220\nIRQ=5\nDMA=1\n";

// A sample of n bytes of the value v (signed), rate 22,050, volume 127.
std::unique_ptr<SoundSample> Constant(std::uint32_t n, std::int8_t v, bool loop)
{
    std::vector<std::int8_t> bytes(n, v);
    // A loop end of 0 makes the sample one-shot; a loop end of n repeats the whole sample.
    auto s = std::make_unique<SoundSample>(bytes.data(), n, 0, loop ? n : 0);
    s->SetVolume(127);
    return s;
}

class SoundSystemTest : public testsupport::MachineTest {
protected:
    SoundSystem& Enabled(int voices)
    {
        // Writing this file before Init is what turns sound on.
        ScratchDirectory::WriteText("sfx/drv/DIG.INI", kDigIni);
        SoundSystem& sound = SoundSystem::Instance();
        EXPECT_EQ(sound.Init(), 1);
        EXPECT_EQ(sound.Enabled(), 1);
        sound.AllocateVoices(voices);
        return sound;
    }

    // Left channel of captured frame f.
    static int Left(std::uint64_t f) { return Headless().Captured().at(2 * f); }
    // Frame f's left sample is at index 2f and its right sample at 2f+1.
    static int Right(std::uint64_t f) { return Headless().Captured().at(2 * f + 1); }
};

TEST_F(SoundSystemTest, WithoutDigIniSoundStaysOff)
{
    SoundSystem& sound = SoundSystem::Instance();
    EXPECT_EQ(sound.Init(), 1);
    EXPECT_EQ(sound.Enabled(), 0);
    sound.AllocateVoices(4);
    EXPECT_EQ(sound.VoiceCount(), 0u);
    auto s = Constant(100, 10, false);
    sound.Play(0, s.get(), 5); // does nothing
    EXPECT_FALSE(TheMachine().GetBackend().AudioOpen());
    EXPECT_EQ(TheMachine().Kit().Preference(ail::PreferenceDigitalRate), 22050);
    // Even with sound off, Init sets the digital rate preference and the driver directory.
    EXPECT_STREQ(TheMachine().Kit().DriverDirectory(), "sfx\\drv");
}

TEST_F(SoundSystemTest, InitReadsTheSettingsAndOpensTheOutput)
{
    SoundSystem& sound = Enabled(4);
    EXPECT_STREQ(sound.DriverSettings().driverFile, "SB16.DIG");
    EXPECT_STREQ(sound.DriverSettings().deviceName, "Test card");
    EXPECT_EQ(sound.DriverSettings().ioPort, 0x220);
    EXPECT_EQ(sound.DriverSettings().irq, 5);
    EXPECT_EQ(sound.DriverSettings().dma, 1);
    EXPECT_TRUE(TheMachine().GetBackend().AudioOpen());
    EXPECT_EQ(TheMachine().GetBackend().OutputRate(), 22050);
    EXPECT_EQ(sound.VoiceCount(), 4u);
    sound.Shutdown();
    EXPECT_EQ(sound.Enabled(), 0);
    EXPECT_FALSE(TheMachine().GetBackend().AudioOpen());
}

TEST_F(SoundSystemTest, VoiceCountIsLimitedToSixteen)
{
    SoundSystem& sound = Enabled(20);
    // 20 requested voices are capped at 16.
    EXPECT_EQ(sound.VoiceCount(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_NE(sound.VoiceHandle(i), nullptr);
    sound.AllocateVoices(2); // replaces the voices wholesale
    EXPECT_EQ(sound.VoiceCount(), 2u);
    // Handles past the current count are null.
    EXPECT_EQ(sound.VoiceHandle(2), nullptr);
    // A negative request leaves no voices.
    sound.AllocateVoices(-1);
    EXPECT_EQ(sound.VoiceCount(), 0u);
}

TEST_F(SoundSystemTest, VoiceOutOfRangeIsIgnored)
{
    SoundSystem& sound = Enabled(2);
    auto s = Constant(100, 10, false);
    for (int voice : {-1, 2, 16, 1000})
        sound.Play(voice, s.get(), 5);
    EXPECT_EQ(sound.VoiceSample(0), nullptr);
    EXPECT_EQ(sound.VoiceSample(1), nullptr);
    sound.Play(1, s.get(), 5);
    EXPECT_EQ(sound.VoiceSample(1), s.get());
}

TEST_F(SoundSystemTest, LowerPriorityWaitsUntilTheVoiceIsDone)
{
    SoundSystem& sound = Enabled(1);
    auto high = Constant(2205, 10, false); // 0.1 s
    auto low = Constant(2205, 20, false);
    sound.Play(0, high.get(), 10);
    // Priority 5 is lower than the playing 10, so this call is dropped.
    sound.Play(0, low.get(), 5);
    EXPECT_EQ(sound.VoiceSample(0), high.get());
    EXPECT_EQ(sound.VoicePriority(0), 10);
    // 150 ms covers the 0.1 s sample, so the voice is done.
    TheMachine().RunFor(150000);
    EXPECT_EQ(AIL_sample_status(sound.VoiceHandle(0)), ail::SampleDone);
    sound.Play(0, low.get(), 5);
    EXPECT_EQ(sound.VoiceSample(0), low.get());
    EXPECT_EQ(sound.VoicePriority(0), 5);
    // Equal or higher priority always takes the voice.
    sound.Play(0, high.get(), 5);
    EXPECT_EQ(sound.VoiceSample(0), high.get());
}

TEST_F(SoundSystemTest, OneShotAndLoopingVoicesInTheCapturedAudio)
{
    SoundSystem& sound = Enabled(2);
    auto once = Constant(2205, 64, false); // 0.1 s at 22,050 Hz
    once->SetPan(0);                       // left only
    auto loop = Constant(441, -32, true);  // 20 ms, repeated
    loop->SetPan(128);                     // right only
    sound.Play(0, once.get(), 1);
    sound.Play(1, loop.get(), 1);
    TheMachine().RunFor(300000);
    // 0.3 s at 22,050 Hz gives 6615 frames.
    ASSERT_EQ(Headless().CapturedFrames(), 6615u);
    const int full = (64 * 127 * 64) >> 5;
    // 64*127*64 >> 5 = 16256 for the left voice, and -32*127*64 >> 5 = -8128 for the right.
    const int half = (-32 * 127 * 64) >> 5;
    EXPECT_EQ(Left(0), full);
    EXPECT_EQ(Left(2204), full);
    // The one-shot sample covers frames 0 to 2204, so frame 2205 is the first silent one.
    EXPECT_EQ(Left(2205), 0) << "the one-shot voice ended after 0.1 s";
    EXPECT_EQ(Left(6000), 0);
    for (std::uint64_t f : {0u, 440u, 441u, 3000u, 6614u})
        EXPECT_EQ(Right(f), half) << f;
    EXPECT_EQ(AIL_sample_status(sound.VoiceHandle(0)), ail::SampleDone);
    EXPECT_EQ(AIL_sample_status(sound.VoiceHandle(1)), ail::SamplePlaying);
    AIL_end_sample(sound.VoiceHandle(1));
    TheMachine().RunFor(10000);
    // Once the loop is ended, the newest frame is silent on the right.
    EXPECT_EQ(Right(Headless().CapturedFrames() - 1), 0);
}

TEST_F(SoundSystemTest, PlayStartsWithTheSampleSettings)
{
    SoundSystem& sound = Enabled(1);
    auto s = Constant(100, 1, true);
    s->SetRate(11025);
    s->SetVolume(90);
    s->SetPan(164);
    sound.Play(0, s.get(), 3);
    AilSample* handle = sound.VoiceHandle(0);
    EXPECT_EQ(AIL_sample_playback_rate(handle), 11025);
    EXPECT_EQ(AIL_sample_volume(handle), 90);
    EXPECT_EQ(AIL_sample_pan(handle), 128) << "the kit's pan ends at 128";
    EXPECT_EQ(AIL_sample_status(handle), ail::SamplePlaying);
}

TEST_F(SoundSystemTest, DestroyingAPlayingSampleEndsItsVoice)
{
    SoundSystem& sound = Enabled(2);
    auto loop = Constant(1000, 50, true);
    sound.Play(0, loop.get(), 1);
    TheMachine().RunFor(10000);
    loop.reset();
    // The sample's destruction cleared the voice's sample pointer and ended the voice.
    EXPECT_EQ(sound.VoiceSample(0), nullptr);
    EXPECT_EQ(AIL_sample_status(sound.VoiceHandle(0)), ail::SampleDone);
    const std::uint64_t frames = Headless().CapturedFrames();
    TheMachine().RunFor(50000); // mixing goes on without the freed data
    EXPECT_EQ(Left(Headless().CapturedFrames() - 1), 0);
    // Frames are still captured after the voice ends.
    EXPECT_GT(Headless().CapturedFrames(), frames);
}

} // namespace

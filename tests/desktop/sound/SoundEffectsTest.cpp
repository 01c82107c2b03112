/*
 * Checks SoundEffects, the shared set of desktop effect samples: which voices Play takes, each
 * sample's loop points and volume, the use count that loads and frees the set, silent play when no
 * sound driver is found, and the exit when a file is missing. The set is held either by an
 * instance or by matching Acquire and Release calls, and Sample answers nullptr while nobody holds
 * it. Most tests first go through StartSound, which starts the engine, the sound system and eight
 * voices, in that order.
 */
#include "desktop/sound/SoundEffects.h"

#include "base/sound/SoundSample.h"
#include "base/sound/SoundSystem.h"
#include "platform/sound/SoundKit.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/ExitCapture.h"
#include "tools/fixturegen/DesktopData.h"

#include <filesystem>

using desktoptest::DesktopTest;

namespace {

class SoundEffectsTest : public DesktopTest {
protected:
    void StartSound()
    {
        StartEngine();
        SoundSystem::Instance().Init();
        SoundSystem::Instance().AllocateVoices(8);
        // Inside a void helper a failed ASSERT only returns from the helper, but it still marks
        // the test as failed when no driver came up.
        ASSERT_TRUE(SoundSystem::Instance().Enabled());
    }
};

TEST_F(SoundEffectsTest, SixEffectsAtOnceTakeVoicesThreeToSevenAndTheSixthIsDropped)
{
    StartSound();
    SoundEffects effects;
    const int played[6] = {SoundEffects::Click, SoundEffects::Error, SoundEffects::WindowOpen,
                           SoundEffects::WindowClose, SoundEffects::Woop, SoundEffects::AreaMap};
    for (int effect : played)
        EXPECT_EQ(SoundEffects::Play(effect), 1);
    SoundSystem& sound = SoundSystem::Instance();
    // Effects fill voices 3 to 7 in play order, so voice v holds played[v - 3]; effects never took
    // voices 0 to 2 here.
    for (int voice = 3; voice <= 7; ++voice) {
        EXPECT_EQ(sound.VoiceSample(voice), SoundEffects::Sample(played[voice - 3])) << voice;
        EXPECT_EQ(AIL_sample_status(sound.VoiceHandle(voice)), ail::SamplePlaying) << voice;
    }
    // AreaMap, the sixth effect, is on no voice at all: with all five effect voices busy it was
    // dropped instead of replacing one of them.
    for (int voice = 0; voice < 8; ++voice)
        EXPECT_NE(sound.VoiceSample(voice), SoundEffects::Sample(SoundEffects::AreaMap)) << voice;
    // Once the first ones are over, the next effect takes voice 3 again.
    RunFor(0.2);
    // After 0.2 s the earlier effects have ended, so voice 3 is free again and is the first one
    // chosen.
    SoundEffects::Play(SoundEffects::Button);
    EXPECT_EQ(sound.VoiceSample(3), SoundEffects::Sample(SoundEffects::Button));
}

TEST_F(SoundEffectsTest, EffectsPlayOnceWithTheirVolumes)
{
    StartSound();
    SoundEffects effects;
    for (int e = 0; e < SoundEffects::Count; ++e) {
        const SoundSample* sample = SoundEffects::Sample(e);
        ASSERT_NE(sample, nullptr);
        // The demo files loop over their whole length; the set plays once.
        EXPECT_EQ(sample->LoopStart(), sample->Size()) << e;
        EXPECT_EQ(sample->LoopEnd(), sample->Size()) << e;
    }
    EXPECT_EQ(SoundEffects::Sample(SoundEffects::Click)->Volume(), 100); // the file's
    // The other four volumes are fixed values rather than the ones stored in their files.
    EXPECT_EQ(SoundEffects::Sample(SoundEffects::WindowOpen)->Volume(), 16);
    EXPECT_EQ(SoundEffects::Sample(SoundEffects::WindowClose)->Volume(), 16);
    EXPECT_EQ(SoundEffects::Sample(SoundEffects::Woop)->Volume(), 24);
    EXPECT_EQ(SoundEffects::Sample(SoundEffects::AreaMap)->Volume(), 32);
    SoundEffects::Play(SoundEffects::Click);
    RunFor(1.0);
    // One second later the click has finished and voice 3 is no longer playing, so the sample did
    // not loop.
    EXPECT_NE(AIL_sample_status(SoundSystem::Instance().VoiceHandle(3)), ail::SamplePlaying);
}

TEST_F(SoundEffectsTest, TheSetIsLoadedByTheFirstUserAndFreedByTheLast)
{
    StartEngine();
    EXPECT_EQ(SoundEffects::UseCount(), 0);
    SoundEffects::Acquire();
    const SoundSample* first = SoundEffects::Sample(SoundEffects::Click);
    ASSERT_NE(first, nullptr);
    // A second Acquire only raises the count; the same samples are kept, as the pointer comparison
    // below checks.
    SoundEffects::Acquire();
    SoundEffects::Release();
    EXPECT_EQ(SoundEffects::UseCount(), 1);
    EXPECT_EQ(SoundEffects::Sample(SoundEffects::Click), first); // still the same set
    SoundEffects::Release();
    EXPECT_EQ(SoundEffects::UseCount(), 0);
    // With the count back at zero the set is freed, and Sample answers nullptr.
    EXPECT_EQ(SoundEffects::Sample(SoundEffects::Click), nullptr);
    {
        SoundEffects holder; // loads the twelve again
        EXPECT_EQ(SoundEffects::UseCount(), 1);
        EXPECT_NE(SoundEffects::Sample(SoundEffects::AreaMap), nullptr);
    }
    // Leaving the block destroys the holder, which drops the count just as Release does.
    EXPECT_EQ(SoundEffects::UseCount(), 0);
}

TEST_F(SoundEffectsTest, WithoutSoundThePlaysAreSilent)
{
    fixturegen::DesktopDataOptions options;
    options.soundDriver = false;
    fixturegen::DataSet set = fixturegen::DesktopDataSet(options);
    WriteData(set);
    // The data set is written without a sound driver and DIG.INI is removed, so Init cannot enable
    // sound.
    std::filesystem::remove(Scratch().Path() / "sfx" / "drv" / "DIG.INI");
    StartEngine();
    SoundSystem::Instance().Init();
    SoundSystem::Instance().AllocateVoices(8);
    ASSERT_FALSE(SoundSystem::Instance().Enabled());
    SoundEffects effects;
    EXPECT_EQ(SoundEffects::Play(SoundEffects::Click), 1);
    // Play still reports 1, but voice 3 gets no sample.
    EXPECT_EQ(SoundSystem::Instance().VoiceSample(3), nullptr);
}

TEST_F(SoundEffectsTest, AMissingEffectIsFatal)
{
    std::filesystem::remove(Scratch().Path() / "sfx" / "snd" / "desktop" / "woop.pcm");
    StartEngine();
    // Acquire is expected to end the program, so it runs inside RunCapturingExit, which records
    // the exit code and the console text instead.
    const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([] { SoundEffects::Acquire(); });
    EXPECT_TRUE(outcome.exited);
    // The exit code is 0 even for this error; only the console message, which uses the backslash
    // path, shows what failed.
    EXPECT_EQ(outcome.code, 0);
    EXPECT_NE(outcome.console.find("FILE OPEN ERROR: sfx\\snd\\desktop\\woop.pcm"), std::string::npos);
}

} // namespace

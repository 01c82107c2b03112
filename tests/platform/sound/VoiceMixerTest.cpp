/*
 * Tests VoiceMixer on its own, with no machine. Each test allocates voices, gives each signed
 * 8-bit data, a rate, volume, pan and loop count, starts it, and calls Mix for a number of stereo
 * frames at a given output rate. The checks read the interleaved 16-bit results. An output value
 * is the byte × volume × side weight / 32, scaled further by the master volume; each side's weight
 * is at most 64, so full volume at centre gives 254 per unit. The voices are summed with
 * saturation to the 16-bit range.
 */
#include "platform/sound/VoiceMixer.h"

#include <gtest/gtest.h>

#include <vector>

using platform::VoiceMixer;

namespace {

std::vector<std::int16_t> Mix(VoiceMixer& mixer, std::size_t frames, int rate = 22050)
{
    std::vector<std::int16_t> out(frames * 2, 12345);
    mixer.Mix(out.data(), frames, rate);
    return out;
}

// A loop count of 1, the default, plays the data once; 0 loops forever.
int StartVoice(VoiceMixer& mixer, const std::vector<std::int8_t>& data, int rate, int volume, int pan, int loops = 1)
{
    const int v = mixer.Allocate();
    mixer.SetData(v, data.data(), static_cast<std::uint32_t>(data.size()));
    mixer.SetRate(v, rate);
    mixer.SetVolume(v, volume);
    mixer.SetPan(v, pan);
    mixer.SetLoopCount(v, loops);
    mixer.Start(v);
    return v;
}

TEST(VoiceMixerTest, VolumeAndPanTable)
{
    struct Case {
        int volume, pan;
        int left, right;
    };
    // Pan 32 gives the right side weight 32 and the left side weight 64, so 12,700 and 25,400.
    // Out-of-range inputs are clamped: pan -5 acts as 0, pan 164 as 128, and volume 300 as 127.
    const Case cases[] = {
        {127, 64, 25400, 25400}, {127, 0, 25400, 0},     {127, 128, 0, 25400}, {127, 32, 25400, 12700},
        {127, 96, 12700, 25400}, {64, 64, 12800, 12800}, {0, 64, 0, 0},        {127, -5, 25400, 0},
        {127, 164, 0, 25400},    {300, 64, 25400, 25400},
    };
    const std::vector<std::int8_t> data(100, 100);
    for (const Case& c : cases) {
        VoiceMixer mixer;
        StartVoice(mixer, data, 22050, c.volume, c.pan);
        const auto out = Mix(mixer, 4);
        EXPECT_EQ(out[0], c.left) << c.volume << "/" << c.pan;
        EXPECT_EQ(out[1], c.right) << c.volume << "/" << c.pan;
    }
}

TEST(VoiceMixerTest, MasterVolumeScalesEveryVoice)
{
    // Byte 100 (and -100), volume 127, centre: 100 x 127 x 64 / 32 = 25,400
    // at full master volume; master 64 is 64/127 of it before the shift:
    // 100 x 8,128 x 64 / 127 = 409,600, / 32 = 12,800; master 1: 6,400 / 32.
    struct Case {
        int master;
        int plus, minus;
    };
    // Master 500 acts as 127 and -3 as 0. Master 1: 100 × 8,128 × 64 / 127 = 6,400, and 6,400 / 32
    // = 200.
    const Case cases[] = {
        {127, 25400, -25400}, {64, 12800, -12800}, {1, 200, -200}, {0, 0, 0}, {500, 25400, -25400}, {-3, 0, 0},
    };
    const std::vector<std::int8_t> plus(100, 100);
    const std::vector<std::int8_t> minus(100, -100);
    for (const Case& c : cases) {
        VoiceMixer mixer;
        EXPECT_EQ(mixer.MasterVolume(), 127) << "full by default";
        mixer.SetMasterVolume(c.master);
        // The two voices are panned to opposite sides, so each channel carries only one of them.
        StartVoice(mixer, plus, 22050, 127, 0);   // left only
        StartVoice(mixer, minus, 22050, 127, 128); // right only
        const auto out = Mix(mixer, 2);
        EXPECT_EQ(out[0], c.plus) << c.master;
        EXPECT_EQ(out[1], c.minus) << c.master;
    }
    VoiceMixer mixer;
    mixer.SetMasterVolume(10);
    // Reset brings the master volume back to full.
    mixer.Reset();
    EXPECT_EQ(mixer.MasterVolume(), 127);
}

TEST(VoiceMixerTest, ResamplesToTheOutputRate)
{
    const std::vector<std::int8_t> ramp = {32, 64, 96, 127};
    VoiceMixer half;
    // At half the output rate each byte is held for two output frames with no interpolation; after
    // the four bytes come out as eight frames, the rest is silent.
    StartVoice(half, ramp, 11025, 127, 0);
    auto out = Mix(half, 10);
    std::vector<int> left;
    for (std::size_t f = 0; f < 10; ++f)
        left.push_back(out[2 * f] / 254);
    EXPECT_EQ(left, (std::vector<int>{32, 32, 64, 64, 96, 96, 127, 127, 0, 0}));
    EXPECT_EQ(half.StatusOf(0), VoiceMixer::Done);

    VoiceMixer twice;
    // At twice the output rate every second byte is played, giving 32 then 96; the third frame is
    // already past the end and silent.
    StartVoice(twice, ramp, 44100, 127, 0);
    out = Mix(twice, 3);
    EXPECT_EQ(out[0] / 254, 32);
    EXPECT_EQ(out[2] / 254, 96);
    EXPECT_EQ(out[4], 0);
}

TEST(VoiceMixerTest, SumSaturates)
{
    VoiceMixer mixer;
    const std::vector<std::int8_t> loud(50, 127), quiet(50, -128);
    // Sixteen voices at 127 sum to 16 × 127 × 254 = 516,128, which saturates to 32,767. With -128,
    // the sum of -520,192 saturates to -32,768.
    for (int i = 0; i < 16; ++i)
        StartVoice(mixer, i < 8 ? loud : loud, 22050, 127, 0);
    auto out = Mix(mixer, 2);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], 0);
    VoiceMixer negative;
    for (int i = 0; i < 16; ++i)
        StartVoice(negative, quiet, 22050, 127, 128);
    out = Mix(negative, 2);
    EXPECT_EQ(out[1], -32768);
}

TEST(VoiceMixerTest, LoopCounts)
{
    const std::vector<std::int8_t> data = {10, 20, 30};
    VoiceMixer twice;
    // Two loops play the three bytes twice, then the voice is silent and Done.
    StartVoice(twice, data, 22050, 127, 0, 2);
    auto out = Mix(twice, 8);
    std::vector<int> left;
    for (std::size_t f = 0; f < 8; ++f)
        left.push_back(out[2 * f] / 254);
    EXPECT_EQ(left, (std::vector<int>{10, 20, 30, 10, 20, 30, 0, 0}));
    EXPECT_EQ(twice.StatusOf(0), VoiceMixer::Done);

    VoiceMixer forever;
    const int v = StartVoice(forever, data, 22050, 127, 0, 0);
    for (int block = 0; block < 100; ++block)
        Mix(forever, 1000);
    EXPECT_EQ(forever.StatusOf(v), VoiceMixer::Playing);
    // After 100,000 frames of endless looping, the position is 100,000 mod 3 = 1.
    EXPECT_EQ(forever.Position(v), 100000u % 3u);
    // Stop silences the voice but keeps its place, and Resume plays on from there. End finishes
    // the voice with status Done.
    forever.Stop(v);
    EXPECT_EQ(Mix(forever, 1)[0], 0);
    forever.Resume(v);
    EXPECT_NE(Mix(forever, 1)[0], 0);
    forever.End(v);
    EXPECT_EQ(forever.StatusOf(v), VoiceMixer::Done);
}

TEST(VoiceMixerTest, AllocationAndEmptyVoices)
{
    VoiceMixer mixer;
    // Voices are handed out in index order until all VoiceCount are taken, after which Allocate
    // returns -1.
    for (int i = 0; i < VoiceMixer::VoiceCount; ++i)
        EXPECT_EQ(mixer.Allocate(), i);
    EXPECT_EQ(mixer.Allocate(), -1);
    EXPECT_EQ(mixer.StatusOf(3), VoiceMixer::Done);
    mixer.Start(3); // no data: over at once
    EXPECT_EQ(mixer.StatusOf(3), VoiceMixer::Done);
    mixer.Release(3);
    EXPECT_EQ(mixer.StatusOf(3), VoiceMixer::Free);
    // An index that names no voice reads as Free.
    EXPECT_EQ(mixer.StatusOf(-1), VoiceMixer::Free);
    // Voice 3 is the only free slot, so it is handed out again.
    EXPECT_EQ(mixer.Allocate(), 3);
    // Voices that are allocated but not playing mix to 0 over the 12345 fill.
    const auto out = Mix(mixer, 5);
    for (std::int16_t v : out)
        EXPECT_EQ(v, 0);
}

} // namespace

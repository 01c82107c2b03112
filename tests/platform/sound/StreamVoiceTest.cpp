// Stereo voices and the double-buffered stream voice: the mixer's buffer
// queue, and the sound kit's calls on it as the film player uses them.
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundKit.h"
#include "platform/sound/SoundLog.h"
#include "platform/sound/VoiceMixer.h"
#include "tests/support/MachineTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using platform::VoiceMixer;
using testsupport::Headless;
using testsupport::ScratchDirectory;
using testsupport::TheMachine;

namespace {

// Full volume, centre: a byte s comes out as s x 127 x 64 / 32 = 254 s.
constexpr int Gain = 254;

// The buffer is pre-filled with 12345, so any frame the mixer failed to write would show up.
// Silence comes out as 0. At an output rate of 22050, a 22050 Hz voice moves one frame per output
// frame.
std::vector<std::int16_t> Mix(VoiceMixer& mixer, std::size_t frames)
{
    std::vector<std::int16_t> out(frames * 2, 12345);
    mixer.Mix(out.data(), frames, 22050);
    return out;
}

// Left and right values of each frame divided by the gain.
std::vector<int> Side(const std::vector<std::int16_t>& out, int side)
{
    // side 0 picks left and 1 picks right from the interleaved pairs. The division is exact
    // because every played value is a multiple of Gain.
    std::vector<int> values;
    for (std::size_t f = 0; 2 * f + 1 < out.size(); ++f)
        values.push_back(out[2 * f + side] / Gain);
    return values;
}

// The voice gets no data here; its sound comes only from the stream buffers loaded later.
int StreamVoice(VoiceMixer& mixer)
{
    const int v = mixer.Allocate();
    mixer.SetRate(v, 22050);
    mixer.SetStereo(v, true);
    return v;
}

TEST(StreamVoiceTest, StereoFramesGoLeftAndRight)
{
    VoiceMixer mixer;
    // Six bytes make three stereo frames, each left then right.
    const std::vector<std::int8_t> frames = {10, -20, 30, -40, 50, -60};
    const int v = mixer.Allocate();
    mixer.SetData(v, frames.data(), 6);
    mixer.SetRate(v, 22050);
    mixer.SetStereo(v, true);
    mixer.Start(v);
    // A fourth frame is asked for: it is silent, and by then the voice has run out and is Done.
    const auto out = Mix(mixer, 4);
    EXPECT_EQ(Side(out, 0), (std::vector<int>{10, 30, 50, 0}));
    EXPECT_EQ(Side(out, 1), (std::vector<int>{-20, -40, -60, 0}));
    EXPECT_EQ(mixer.StatusOf(v), VoiceMixer::Done);

    // Pan weighs the two channels as it weighs a mono byte.
    VoiceMixer panned;
    const int p = panned.Allocate();
    panned.SetData(p, frames.data(), 6);
    panned.SetRate(p, 22050);
    panned.SetStereo(p, true);
    // Pan 0 keeps the left channel at the same weight as the centre (10 × 254) and drops the right
    // channel entirely.
    panned.SetPan(p, 0);
    panned.Start(p);
    const auto left = Mix(panned, 1);
    EXPECT_EQ(left[0], 10 * Gain);
    EXPECT_EQ(left[1], 0);

    // A single byte is no stereo frame: nothing to play.
    VoiceMixer odd;
    const int o = odd.Allocate();
    // With only one byte, Start finds no whole frame and the voice ends at once.
    odd.SetData(o, frames.data(), 1);
    odd.SetStereo(o, true);
    odd.Start(o);
    EXPECT_EQ(odd.StatusOf(o), VoiceMixer::Done);
}

TEST(StreamVoiceTest, BuffersPlayInTurnWithoutAGap)
{
    VoiceMixer mixer;
    const int v = StreamVoice(mixer);
    const std::vector<std::int8_t> a = {1, -1, 2, -2, 3, -3};
    const std::vector<std::int8_t> b = {4, -4, 5, -5};
    const std::vector<std::int8_t> c = {6, -6};

    // BufferReady returns the index of the buffer to fill next, or -1 when both are queued. The
    // first load starts the voice playing without a call to Start.
    EXPECT_EQ(mixer.BufferReady(v), 0);
    mixer.LoadBuffer(v, 0, a.data(), 6);
    EXPECT_EQ(mixer.StatusOf(v), VoiceMixer::Playing);
    EXPECT_EQ(mixer.BufferReady(v), 1);
    mixer.LoadBuffer(v, 1, b.data(), 4);
    EXPECT_EQ(mixer.BufferReady(v), -1);
    EXPECT_EQ(mixer.BuffersQueued(v), 2);

    // Two frames of a: buffer 0 still plays.
    auto out = Mix(mixer, 2);
    EXPECT_EQ(Side(out, 0), (std::vector<int>{1, 2}));
    EXPECT_EQ(mixer.BufferReady(v), -1);
    // Its last frame: free at once, and b follows on the next frame.
    out = Mix(mixer, 1);
    EXPECT_EQ(Side(out, 0), (std::vector<int>{3}));
    // Buffer 0 is reported free as soon as its last frame is mixed, even though buffer 1 is now
    // the one playing.
    EXPECT_EQ(mixer.BufferReady(v), 0);
    // Loading c into buffer 0 while b plays queues it behind b.
    mixer.LoadBuffer(v, 0, c.data(), 2);
    out = Mix(mixer, 5);
    // b's two frames and c's one follow each other with no silent frame between, then silence.
    EXPECT_EQ(Side(out, 0), (std::vector<int>{4, 5, 6, 0, 0}));
    EXPECT_EQ(Side(out, 1), (std::vector<int>{-4, -5, -6, 0, 0}));
    // Everything played: done, and the next load starts it again.
    EXPECT_EQ(mixer.StatusOf(v), VoiceMixer::Done);
    EXPECT_EQ(mixer.BuffersQueued(v), 0);
    // The buffers alternate: since 0 was filled last, 1 is offered next even though both are
    // empty.
    EXPECT_EQ(mixer.BufferReady(v), 1);
    mixer.LoadBuffer(v, 1, a.data(), 6);
    EXPECT_EQ(mixer.StatusOf(v), VoiceMixer::Playing);
    EXPECT_EQ(Side(Mix(mixer, 1), 0), (std::vector<int>{1}));
}

TEST(StreamVoiceTest, RefusedLoadsAndTheEndOfAStream)
{
    VoiceMixer mixer;
    const int v = StreamVoice(mixer);
    const std::vector<std::int8_t> a = {1, 1, 2, 2};
    // None of the four loads below queues anything or starts the voice. Since v is the only voice
    // allocated, v + 1 is not.
    mixer.LoadBuffer(v, 2, a.data(), 4);      // no such buffer
    mixer.LoadBuffer(v, 0, a.data(), 0);      // nothing
    mixer.LoadBuffer(v, 0, nullptr, 4);       // nothing
    mixer.LoadBuffer(v + 1, 0, a.data(), 4);  // a voice not allocated
    EXPECT_EQ(mixer.BuffersQueued(v), 0);
    EXPECT_EQ(mixer.StatusOf(v), VoiceMixer::Done);

    // Released while playing: the voice is free and plays nothing.
    mixer.LoadBuffer(v, 0, a.data(), 4);
    mixer.Release(v);
    EXPECT_EQ(mixer.StatusOf(v), VoiceMixer::Free);
    // Two frames give four values, all written as 0 over the 12345 fill.
    EXPECT_EQ(Mix(mixer, 2), std::vector<std::int16_t>(4, 0));

    // A sample given directly ends the stream.
    const int w = StreamVoice(mixer);
    mixer.LoadBuffer(w, 0, a.data(), 4);
    const std::vector<std::int8_t> mono = {9};
    mixer.SetStereo(w, false);
    // SetData drops the queued stream buffer, as the zero count shows, and the voice goes back to
    // playing a plain sample.
    mixer.SetData(w, mono.data(), 1);
    EXPECT_EQ(mixer.BuffersQueued(w), 0);
    mixer.Start(w);
    EXPECT_EQ(Side(Mix(mixer, 2), 0), (std::vector<int>{9, 0}));
}

// Install writes the INI, points the kit at its directory and installs the driver. A failure is
// only recorded by the EXPECT, and null is returned.
class StreamKitTest : public testsupport::MachineTest {
protected:
    AilDigitalDriver* Install()
    {
        ScratchDirectory::WriteText("sfx/drv/DIG.INI", "DRIVER=SB16.DIG\n");
        AIL_set_driver_directory("sfx\\drv");
        AilDigitalDriver* driver = nullptr;
        EXPECT_EQ(AIL_install_DIG_INI(&driver), ail::InstallOk);
        return driver;
    }
};

TEST_F(StreamKitTest, StereoStreamPlaysOnTheMachineClock)
{
    AilDigitalDriver* driver = Install();
    ASSERT_NE(driver, nullptr);
    AilSample* sample = AIL_allocate_sample_handle(driver);
    ASSERT_NE(sample, nullptr);
    AIL_init_sample(sample);
    // Signed 8-bit stereo is the streamed type the kit accepts; the next test shows other types
    // are turned away.
    AIL_set_sample_type(sample, ail::Format8BitStereo, ail::FlagSigned);
    AIL_set_sample_playback_rate(sample, 22050);
    AIL_set_sample_volume(sample, 127);

    // Two buffers of 2205 frames (0.1 s each): left i mod 100, right -(i mod 100).
    std::vector<std::int8_t> buffers[2];
    for (auto& buffer : buffers) {
        buffer.resize(2 * 2205);
        for (int i = 0; i < 2205; ++i) {
            buffer[2 * i] = static_cast<std::int8_t>(i % 100);
            buffer[2 * i + 1] = static_cast<std::int8_t>(-(i % 100));
        }
    }
    // Clearing the capture makes index 0 the first frame mixed from here on; CaptureStart is
    // checked against start below.
    Headless().ClearCapture();
    const std::uint64_t start = TheMachine().Now();
    EXPECT_EQ(AIL_sample_buffer_ready(sample), 0);
    // 4410 bytes are 2205 stereo frames.
    AIL_load_sample_buffer(sample, 0, buffers[0].data(), 4410);
    EXPECT_EQ(AIL_sample_status(sample), ail::SamplePlaying);
    EXPECT_EQ(AIL_sample_buffer_ready(sample), 1);
    AIL_load_sample_buffer(sample, 1, buffers[1].data(), 4410);
    EXPECT_EQ(AIL_sample_buffer_ready(sample), -1);

    // Buffer 0 is free again once 0.1 s have played, not before.
    TheMachine().RunFor(99000);
    EXPECT_EQ(AIL_sample_buffer_ready(sample), -1);
    TheMachine().RunFor(2000);
    EXPECT_EQ(AIL_sample_buffer_ready(sample), 0);
    // About 201 ms have passed in all, more than the 200 ms the two buffers hold, so the voice has
    // ended.
    TheMachine().RunFor(100000);
    EXPECT_EQ(AIL_sample_status(sample), ail::SampleDone);

    // What was played: both buffers back to back, left and right apart.
    const std::vector<std::int16_t>& captured = Headless().Captured();
    ASSERT_GE(captured.size(), 2u * 4410);
    EXPECT_EQ(Headless().CaptureStart(), start);
    // The frames chosen sit at the start, inside, and on both sides of the join between the
    // buffers; i is the frame's index within its own buffer.
    for (int f : {0, 1, 99, 2204, 2205, 2206, 4409}) {
        const int i = f % 2205;
        EXPECT_EQ(captured[2 * f], (i % 100) * Gain) << f;
        EXPECT_EQ(captured[2 * f + 1], -(i % 100) * Gain) << f;
    }
    // The left value right after the second buffer is silent.
    EXPECT_EQ(captured[2 * 4410], 0);

    AIL_release_sample_handle(sample);
    // A released handle reports no free buffer, just as a handle with no driver does.
    EXPECT_EQ(AIL_sample_buffer_ready(sample), -1);
    EXPECT_EQ(AIL_sample_status(sample), ail::SampleFree);
}

TEST_F(StreamKitTest, TypesTheKitDoesNotPlayTakeNoBuffers)
{
    AilDigitalDriver* driver = Install();
    AilSample* sample = AIL_allocate_sample_handle(driver);
    ASSERT_NE(sample, nullptr);
    static const std::int8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    AIL_init_sample(sample);
    AIL_set_sample_playback_rate(sample, 22050);
    AIL_set_sample_type(sample, ail::Format8BitStereo, 0); // unsigned
    AIL_load_sample_buffer(sample, 0, data, 8);
    // The load is ignored and nothing is queued, so buffer 0 is still the one offered.
    EXPECT_EQ(AIL_sample_status(sample), ail::SampleDone);
    EXPECT_EQ(AIL_sample_buffer_ready(sample), 0);
    AIL_set_sample_type(sample, 3, ail::FlagSigned); // 16-bit stereo
    AIL_load_sample_buffer(sample, 0, data, 8);
    EXPECT_EQ(AIL_sample_status(sample), ail::SampleDone);
    AIL_set_sample_type(sample, ail::Format8BitStereo, ail::FlagSigned);
    // Buffer index 5 is refused in the same way.
    AIL_load_sample_buffer(sample, 5, data, 8);
    EXPECT_EQ(AIL_sample_status(sample), ail::SampleDone);
    AIL_load_sample_buffer(sample, 0, data, 8);
    EXPECT_EQ(AIL_sample_status(sample), ail::SamplePlaying);
    // A handle of no driver answers -1.
    EXPECT_EQ(AIL_sample_buffer_ready(nullptr), -1);
}

TEST_F(StreamKitTest, TheSoundLogShowsHandlesAndStreamBuffers)
{
    AilDigitalDriver* driver = Install();
    platform::SoundLog& log = TheMachine().Kit().Log();
    log.SetEnabled(true);
    AilSample* sample = AIL_allocate_sample_handle(driver);
    AIL_init_sample(sample);
    AIL_set_sample_type(sample, ail::Format8BitStereo, ail::FlagSigned);
    AIL_set_sample_playback_rate(sample, 22050);
    AIL_set_sample_volume(sample, 90);
    const std::vector<std::int8_t> frames = {1, 2, 3, -4};
    TheMachine().RunFor(2000);
    AIL_load_sample_buffer(sample, 0, frames.data(), 4);
    // A load of zero bytes leaves no log line.
    AIL_load_sample_buffer(sample, 1, frames.data(), 0); // nothing handed over
    AIL_release_sample_handle(sample);
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", platform::SoundLog::DataHash(frames.data(), 4));
    const std::vector<std::string> expected = {
        "0 allocate voice 0",
        "2000 stream voice 0 buffer 0 size 4 data " + std::string(hex) + " rate 22050 volume 90 stereo 1",
        "2000 release voice 0",
    };
    EXPECT_EQ(log.Lines(), expected);
}

} // namespace
